// Showing a page of 10,000 pen strokes again: the time until the window shows the page
// and until its full render is in place. With kept pictures (kept:1) the window shows the
// picture the page was left with before the page is read; without them (kept:0, the
// page show as it always was) the window shows the page once its render is done.
#include "board/ItemClassTable.h"
#include "items/Pencil.h"
#include "bench/BenchBoard.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#if __has_include("items/StrokePicture.h")
#include "items/StrokePicture.h"
#endif

namespace {

using namespace BenchSupport;

void feedPen(ezPaint &item, QEvent::Type type, const QPoint &p)
{
    QMouseEvent event(type, p, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    item.creationInput(&event);
}

// Two pages of real pen strokes, each left once (so each has been written and, with
// kept pictures, has its picture); page 0 is shown.
struct TwoPenPages : BenchBoard
{
    TwoPenPages()
        : BenchBoard(QString())
        , ink(160, 160, QImage::Format_ARGB32)
        , window(size, QImage::Format_ARGB32_Premultiplied)
    {
        ItemClassTable::join(Pencil::TypeCode, itemClassOf<Pencil>());
        canvas->setPageColour(Qt::white);
        canvas->clearToPageColour();
        drawPage(2024);
        pages->newPage(1);
        drawPage(4048);
        pages->switchPage(0);
        canvas->finishPendingRender();
        pages->waitForPictures();
    }

    void drawPage(quint32 seed)
    {
        const int count = tiny() ? 300 : 10000;
        auto next = [&seed](int n) {
            seed = seed * 1664525u + 1013904223u;
            return int((seed >> 8) % quint32(n));
        };
        PenStyle style;
        style.colour = Qt::black;
        style.penWidth = 3;
        for (int i = 0; i < count; ++i) {
            QPoint p(80, 80);
            auto stroke = std::make_unique<Pencil>(style, p.x(), p.y(),
                                                   i % 2 ? int(Pencil::PenTool)
                                                         : int(Pencil::BrushPenTool),
                                                   &ink);
            feedPen(*stroke, QEvent::MouseButtonPress, p);
            double heading = next(628) / 100.0;
            for (int k = 0; k < 20; ++k) {
                heading += (next(100) - 50) / 120.0;
                p += QPoint(int(3 * std::cos(heading)), int(3 * std::sin(heading)));
                feedPen(*stroke, QEvent::MouseMove, p);
            }
            feedPen(*stroke, QEvent::MouseButtonRelease, p);
            stroke->moveTo(next(qMax(1, size.width() - 100)), next(qMax(1, size.height() - 100)));
            ezPaint *raw = stroke.get();
            const int id = store->addItem(std::move(stroke));
            canvas->addItem(raw);
            history->record(pages->currentPageId(), id, Work::ItemDrawn, false);
        }
        canvas->redraw(false);
#if __has_include("items/StrokePicture.h")
        StrokePicture::waitForEncoder();
#endif
    }

    // The board window's paint in drawing mode.
    void paintWindow()
    {
        QPainter painter(&window);
        canvas->paint(&painter, 1, 0, 0, false);
    }

    QImage ink;
    QImage window;
};

void BM_ShowPageOfPenStrokes(benchmark::State &state)
{
    const bool kept = state.range(0) != 0;
    TwoPenPages board;
    board.pages->setKeptPictureLimit(kept ? 4 : 0);
    QElapsedTimer clock;
    double toPicture = 0;
    board.canvas->setRepaintHandler([&](bool now) {
        if (!now)
            return;
        board.paintWindow();
        toPicture = clock.nsecsElapsed() / 1e6;
    });
    double pictureSum = 0;
    double renderSum = 0;
    for (auto _ : state) {
        const int target = 1 - board.pages->currentIndex();
        toPicture = -1;
        clock.start();
        // What a page button does: the switch and the strip's picture of the page.
        board.pages->switchPage(target);
        board.pages->snapshot(1);
        if (toPicture < 0) {
            board.paintWindow();
            toPicture = clock.nsecsElapsed() / 1e6;
        }
        while (board.canvas->renderPending())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        board.paintWindow();
        const double toRender = clock.nsecsElapsed() / 1e6;
        state.SetIterationTime(toRender / 1e3);
        pictureSum += toPicture;
        renderSum += toRender;
        state.PauseTiming();
        board.pages->waitForPictures();
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["to_picture_ms"] = pictureSum / n;
    state.counters["to_render_ms"] = renderSum / n;
    state.counters["strokes"] = double(BoardItemOrder.size());
}
BENCHMARK(BM_ShowPageOfPenStrokes)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("kept")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(6);

} // namespace

int main(int argc, char *argv[])
{
    return runGuiBenchmarks(argc, argv);
}
