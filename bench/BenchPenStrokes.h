#ifndef BENCHPENSTROKES_H
#define BENCHPENSTROKES_H

// Real pen strokes for the board benchmarks: each drawn with the pen engine into a small
// ink picture (a fresh stroke clears its whole target), then placed somewhere on the
// page and committed to the board's current page.
#include "items/Pencil.h"
#include "bench/BenchBoard.h"

#include <QMouseEvent>

#include <cmath>
#include <memory>

namespace BenchSupport {

inline void feedPen(ezPaint &item, QEvent::Type type, const QPoint &p)
{
    QMouseEvent event(type, p, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    item.creationInput(&event);
}

// One handwriting-like stroke, the i-th of a run, drawn into the ink picture at its
// middle; `seed` moves on as the stroke draws.
inline std::unique_ptr<Pencil> drawPenStroke(QImage &ink, int i, quint32 &seed)
{
    auto next = [&seed](int n) {
        seed = seed * 1664525u + 1013904223u;
        return int((seed >> 8) % quint32(n));
    };
    PenStyle style;
    style.colour = Qt::black;
    style.penWidth = 3;
    QPoint p(80, 80);
    auto stroke = std::make_unique<Pencil>(style, p.x(), p.y(),
                                           i % 2 ? int(Pencil::PenTool) : int(Pencil::BrushPenTool),
                                           &ink);
    feedPen(*stroke, QEvent::MouseButtonPress, p);
    double heading = next(628) / 100.0;
    for (int k = 0; k < 20; ++k) {
        heading += (next(100) - 50) / 120.0;
        p += QPoint(int(3 * std::cos(heading)), int(3 * std::sin(heading)));
        feedPen(*stroke, QEvent::MouseMove, p);
    }
    feedPen(*stroke, QEvent::MouseButtonRelease, p);
    return stroke;
}

inline void drawPenStrokes(BenchBoard &board, QImage &ink, int count, quint32 seed)
{
    auto next = [&seed](int n) {
        seed = seed * 1664525u + 1013904223u;
        return int((seed >> 8) % quint32(n));
    };
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<Pencil> stroke = drawPenStroke(ink, i, seed);
        stroke->moveTo(next(qMax(1, board.size.width() - 100)),
                       next(qMax(1, board.size.height() - 100)));
        ezPaint *raw = stroke.get();
        const int id = board.store->addItem(std::move(stroke));
        board.canvas->addItem(raw);
        board.history->record(board.pages->currentPageId(), id, Work::ItemDrawn, false);
    }
}

}

#endif
