// Cost of switching between two full board pages: the page being left is written to its
// page file and its items freed, the other page is read back and shown.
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
#include "bench/BenchBoard.h"

#include <QDataStream>
#include <QGuiApplication>
#include <QPainter>
#include <QPolygon>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace BenchSupport;

// A board of two pages of strokes in a temporary working folder; page 1 is current.
struct TwoPageBoard : BenchBoard
{
    TwoPageBoard()
        : BenchBoard(QString())
    {
        canvas->setPageColour(Qt::white);
        canvas->clearToPageColour();

        const int count = tiny() ? 50 : 2000;
        quint32 seed = 4711;
        for (int page = 0; page < 2; ++page) {
            if (page == 1)
                pages->newPage(1);
            addStrokes(count, seed, 4);
        }
        canvas->redraw(false);
        pages->waitForPictures();
    }

    // The current page gets one more edit, so leaving it writes it.
    void touchCurrentPage()
    {
        history->record(pages->currentPageId(), 0, Work::ItemsMoved, false);
    }
    void switchToOther()
    {
        if (!pages->switchPage(1 - pages->currentIndex()))
            qFatal("page switch refused");
    }
};

// Leaving a changed page for the other one: its file written and items freed, the other
// page read and redrawn. The page pictures queued meanwhile are saved outside the timing.
void BM_SwitchChangedPage(benchmark::State &state)
{
    TwoPageBoard board;
    for (auto _ : state) {
        board.touchCurrentPage();
        board.switchToOther();
        state.PauseTiming();
        board.pages->waitForPictures();
        state.ResumeTiming();
    }
    state.counters["items"] = double(board.store->items().size());
}
BENCHMARK(BM_SwitchChangedPage)->Unit(benchmark::kMillisecond)->UseRealTime();

// Leaving an unchanged page: nothing is written, the other page is read.
void BM_SwitchUnchangedPage(benchmark::State &state)
{
    TwoPageBoard board;
    board.switchToOther();
    board.switchToOther();
    board.pages->waitForPictures();
    for (auto _ : state) {
        board.switchToOther();
        state.PauseTiming();
        board.pages->waitForPictures();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SwitchUnchangedPage)->Unit(benchmark::kMillisecond)->UseRealTime();

// A changed page left and its pictures (snapshot, view, thumbnail) on disk before the
// next switch: what a teacher paging back and forth keeps the machine busy with.
void BM_SwitchChangedPageWithPictures(benchmark::State &state)
{
    TwoPageBoard board;
    for (auto _ : state) {
        board.touchCurrentPage();
        board.switchToOther();
        board.pages->waitForPictures();
    }
}
BENCHMARK(BM_SwitchChangedPageWithPictures)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char *argv[])
{
    return runGuiBenchmarks(argc, argv);
}
