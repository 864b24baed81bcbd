// Writing a page of freshly drawn pen strokes: every stroke's picture goes into the page
// file. Strokes are drawn with the pen engine as a teacher draws them; the figure is the
// page write that follows.
#include "board/PageMgr.h"
#include "board/Work.h"
#include "items/Pencil.h"
#include "bench/BenchBoard.h"

#include <QGuiApplication>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#if __has_include("items/StrokePicture.h")
#include "items/StrokePicture.h"
#define KOVA_STROKE_ENCODER 1
#endif

namespace {

using namespace BenchSupport;

void feed(ezPaint &item, QEvent::Type type, const QPoint &p)
{
    QMouseEvent event(type, p, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    item.creationInput(&event);
}

// A page of pen strokes, each drawn into a small ink picture (a fresh stroke clears its
// whole target) and then placed somewhere on the page.
struct PenPage : BenchBoard
{
    PenPage()
        : BenchBoard(QString())
        , ink(160, 160, QImage::Format_ARGB32)
    {
        canvas->setPageColour(Qt::white);
        canvas->clearToPageColour();
        const int count = tiny() ? 100 : 10000;
        quint32 seed = 2024;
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
            feed(*stroke, QEvent::MouseButtonPress, p);
            double heading = next(628) / 100.0;
            for (int k = 0; k < 20; ++k) {
                heading += (next(100) - 50) / 120.0;
                p += QPoint(int(3 * std::cos(heading)), int(3 * std::sin(heading)));
                feed(*stroke, QEvent::MouseMove, p);
            }
            feed(*stroke, QEvent::MouseButtonRelease, p);
            stroke->moveTo(next(size.width() - 100), next(size.height() - 100));
            ezPaint *raw = stroke.get();
            const int id = store->addItem(std::move(stroke));
            canvas->addItem(raw);
            history->record(pages->currentPageId(), id, Work::ItemDrawn, false);
        }
        canvas->redraw(false);
#ifdef KOVA_STROKE_ENCODER
        // Strokes are drawn over minutes; their pictures are encoded as each is finished.
        StrokePicture::waitForEncoder();
#endif
    }

    QImage ink;
};

// The page written to its file, as leaving it or saving the board does.
void BM_WritePageOfNewStrokes(benchmark::State &state)
{
    PenPage page;
    for (auto _ : state) {
        page.history->record(page.pages->currentPageId(), 0, Work::ItemsMoved, false);
        page.pages->takeWriteCopies();
        if (page.pages->flushPage(page.pages->currentIndex(), false) != 0)
            state.SkipWithError("page not written");
        state.PauseTiming();
        page.pages->waitForPictures();
        state.ResumeTiming();
    }
    state.counters["strokes"] = double(page.store->items().size());
}
BENCHMARK(BM_WritePageOfNewStrokes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char *argv[])
{
    return runGuiBenchmarks(argc, argv);
}
