// Writing a page of freshly drawn pen strokes: every stroke's picture goes into the page
// file. Strokes are drawn with the pen engine as a teacher draws them; the figure is the
// page write that follows.
#include "board/PageMgr.h"
#include "board/Work.h"
#include "items/Pencil.h"
#include "bench/BenchPenStrokes.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <memory>

#if __has_include("items/StrokePicture.h")
#include "items/StrokePicture.h"
#define KOVA_STROKE_ENCODER 1
#endif

namespace {

using namespace BenchSupport;

// A page of real pen strokes.
struct PenPage : BenchBoard
{
    PenPage()
        : BenchBoard(QString())
        , ink(160, 160, QImage::Format_ARGB32)
    {
        canvas->setPageColour(Qt::white);
        canvas->clearToPageColour();
        drawPenStrokes(*this, ink, tiny() ? 100 : 10000, 2024);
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
