/*
 * Builds a working board inside a temporary folder and fills it with repeatable synthetic strokes.
 * BenchBoard sets the global screen size and working folder, registers type code 400 for
 * BenchStroke, then creates store, canvas and history before the page manager that takes pointers
 * to all three. addStrokes gets random polylines from strokePoints, hands each stroke to the store
 * and passes a raw pointer to the canvas and the id to the history. The globals and the 400 entry
 * are process-wide, and the destructor clears them, so two boards must not overlap in time.
 */
#ifndef BENCHBOARD_H
#define BENCHBOARD_H

// What the board benchmarks share: the tiny-size switch, a pen stroke as a page holds
// it (so page and file costs are measured without the pen's own drawing) and a board
// of such strokes in a temporary working folder.
#include "board/BoardItemOrder.h"
#include "board/EraseBuffers.h"
#include "board/ItemClassTable.h"
#include "board/PageMgr.h"
#include "board/Work.h"
#include "board/ezCanvas.h"
#include "board/ezItemStore.h"
#include "board/ezPaint.h"
#include "board/prepareTmpFolder.h"
#include "main/ProgramGlobals.h"
#include "BenchMain.h"

#include <QDataStream>
#include <QGuiApplication>
#include <QPainter>
#include <QPolygon>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace BenchSupport {

inline bool tiny()
{
    // An unset or non-numeric variable reads as 0, which means full size.
    return qEnvironmentVariableIntValue("KOVA_BENCH_TINY") == 1;
}

// A pen stroke as a page holds it: a polyline of 20 points written before the base record.
class BenchStroke : public ezPaint
{
public:
    // Starts with no points; readFrom fills them in. The type code has to equal the one BenchBoard
    // joins to the class table.
    BenchStroke() : ezPaint(0, 0) { m_typeCode = 400; }
    BenchStroke(const BenchStroke &other) : ezPaint(other), m_points(other.m_points) {}
    // `points` must not be empty, since its first point becomes the base item's start.
    BenchStroke(const QPolygon &points, const QColor &colour)
        : ezPaint(points.first().x(), points.first().y())
        , m_points(points)
    {
        m_typeCode = 400;
        m_colour = colour;
        m_penWidth = 2;
        const QRect bounds = points.boundingRect();
        m_topLeft = bounds.topLeft();
        m_bottomRight = bounds.bottomRight();
        recentre();
        updateFrame();
        recordCreation();
    }

    void paint(QPainter *painter, int dx, int dy) override
    {
        painter->save();
        painter->translate(dx, dy);
        painter->setPen(QPen(m_colour, m_penWidth));
        painter->drawPolyline(m_points);
        painter->restore();
    }
    void writeTo(QDataStream &out) const override
    {
        out << m_points;
        ezPaint::writeTo(out);
    }
    // Reads in the order writeTo wrote, points first; the stream carries no field names, so
    // another order would misread both parts.
    void readFrom(QDataStream &in) override
    {
        in >> m_points;
        ezPaint::readFrom(in);
    }

private:
    QPolygon m_points;
};

inline QPolygon strokePoints(quint32 &seed, const QSize &page, int step)
{
    // The high bits are used because the low bits of such a generator repeat quickly. The shift
    // also keeps the result below 2^24, so the casts to int stay non-negative.
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    QPolygon points;
    int x = int(next() % quint32(page.width()));
    int y = int(next() % quint32(page.height()));
    for (int i = 0; i < 20; ++i) {
        // Only the stored point is clamped, not the walk itself, so a stroke that strays outside
        // runs along the page edge until it returns. With step 20 a move is next() % 41 - 20, from
        // -20 to 20.
        points << QPoint(qBound(0, x, page.width() - 1), qBound(0, y, page.height() - 1));
        x += int(next() % quint32(2 * step + 1)) - step;
        y += int(next() % quint32(2 * step + 1)) - step;
    }
    return points;
}


// The board's working parts on a screen of the bench's size; strokes are drawn onto the
// current page as committed items.
struct BenchBoard
{
    explicit BenchBoard(const QString &workSubfolder)
        : size(tiny() ? QSize(160, 120) : QSize(1920, 1080))
    {
        ScreenWidth = size.width();
        ScreenHeight = size.height();
        // No separator is added after the subfolder, so callers pass it with its slash, as in
        // "work/".
        WorkDirPath = dir.path() + QLatin1Char('/') + workSubfolder;
        prepareTmpFolder(WorkDirPath);
        ItemClassTable::join(400, itemClassOf<BenchStroke>());
        store = std::make_unique<ezItemStore>();
        canvas = std::make_unique<ezCanvas>();
        history = std::make_unique<Work>();
        pages = std::make_unique<PageMgr>(store.get(), canvas.get(), history.get(), WorkDirPath);
        pages->setSnapshotPause(0);
    }

    ~BenchBoard()
    {
        // The page manager goes first because it was given pointers to the others, and the class
        // leaves the table only after the store has been released.
        pages.reset();
        resetItemOrders();
        store.reset();
        canvas.reset();
        resetEraseBuffers();
        ItemClassTable::leave(400);
        ScreenWidth = 0;
        ScreenHeight = 0;
        WorkDirPath.clear();
    }

    void addStrokes(int count, quint32 &seed, int step)
    {
        for (int i = 0; i < count; ++i) {
            auto item = std::make_unique<BenchStroke>(strokePoints(seed, size, step), Qt::black);
            // The pointer is taken before the move empties `item`; from then on the store holds
            // the stroke.
            ezPaint *raw = item.get();
            const int id = store->addItem(std::move(item));
            canvas->addItem(raw);
            history->record(pages->currentPageId(), id, Work::ItemDrawn, false);
        }
    }

    const QSize size;
    // Declared before the parts, so it is destroyed after them and the folder outlasts whatever
    // still uses it.
    QTemporaryDir dir;
    std::unique_ptr<ezItemStore> store;
    std::unique_ptr<ezCanvas> canvas;
    std::unique_ptr<Work> history;
    std::unique_ptr<PageMgr> pages;
};

}

#endif
