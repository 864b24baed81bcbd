// Saving and loading a whole board file: 50 pages of 500 pen strokes each with their
// page pictures, against copying the same bytes as a plain file.
#include "board/BoardFile.h"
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
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPolygon>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

// Where the other pages are unpacked in the background, a load ends with page 0 shown;
// the rest of the unpack is waited for outside the timing.
#if __has_include("board/BoardUnpacker.h")
#define KOVA_BACKGROUND_UNPACK 1
#endif

#include <memory>

#include <sys/resource.h>

namespace {

using namespace BenchSupport;

// A saved board of many pages in a temporary working folder, written once to two board
// files so that loads can alternate (the open file is not read again).
struct SavedBoard : BenchBoard
{
    SavedBoard()
        : BenchBoard(QStringLiteral("work/"))
    {
        file = std::make_unique<BoardFile>(pages.get(), WorkDirPath);
        QPixmap paper(size);
        paper.fill(Qt::white);
        canvas->setBackground(paper, false);

        const int pageCount = tiny() ? 3 : 50;
        const int strokes = tiny() ? 20 : 500;
        quint32 seed = 4711;
        for (int page = 0; page < pageCount; ++page) {
            if (page > 0 && !pages->newPage(page))
                qFatal("new page refused");
            addStrokes(strokes, seed, 20);
        }
        canvas->redraw(false);
        if (file->save(pathA()) != 0 || file->save(pathB()) != 0)
            qFatal("board not saved");
        pages->waitForPictures();
    }

    ~SavedBoard() { file.reset(); }

    QString pathA() const { return dir.path() + QStringLiteral("/a.wbb"); }
    QString pathB() const { return dir.path() + QStringLiteral("/b.wbb"); }
    qint64 fileBytes() const { return QFileInfo(pathA()).size(); }

    std::unique_ptr<BoardFile> file;
};

// CPU time of every thread of the process and the pages of memory it mapped: the load
// spreads over several threads, and on a virtual machine fresh memory costs much.
struct ProcessUse
{
    double cpuMs = 0;
    double faults = 0;

    static ProcessUse now()
    {
        rusage use{};
        getrusage(RUSAGE_SELF, &use);
        return {use.ru_utime.tv_sec * 1e3 + use.ru_utime.tv_usec / 1e3
                    + use.ru_stime.tv_sec * 1e3 + use.ru_stime.tv_usec / 1e3,
                double(use.ru_minflt)};
    }
    ProcessUse operator-(const ProcessUse &o) const { return {cpuMs - o.cpuMs, faults - o.faults}; }
    ProcessUse &operator+=(const ProcessUse &o)
    {
        cpuMs += o.cpuMs;
        faults += o.faults;
        return *this;
    }
    void report(benchmark::State &state) const
    {
        const double n = double(qMax<benchmark::IterationCount>(state.iterations(), 1));
        state.counters["process_cpu_ms"] = cpuMs / n;
        state.counters["page_faults"] = faults / n;
    }
};

void report(benchmark::State &state, const SavedBoard &board)
{
    state.SetBytesProcessed(state.iterations() * board.fileBytes());
    state.counters["MB"] = double(board.fileBytes()) / 1e6;
}

// Save As of the whole board: history, page list and every file of "tmp/" packed into a
// new board file that replaces the old one once whole.
void BM_SaveBoard(benchmark::State &state)
{
    SavedBoard board;
    int turn = 0;
    for (auto _ : state) {
        const QString path = (turn++ % 2) ? board.pathB() : board.pathA();
        if (board.file->save(path) != 0)
            state.SkipWithError("save failed");
    }
    report(state, board);
}
BENCHMARK(BM_SaveBoard)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reading a board file: "tmp/" emptied, the file checked, unpacked and page 0 shown.
void BM_LoadBoard(benchmark::State &state)
{
    SavedBoard board;
    int turn = 0;
    ProcessUse used;
    for (auto _ : state) {
        const QString path = (turn++ % 2) ? board.pathB() : board.pathA();
        const ProcessUse before = ProcessUse::now();
        if (board.file->load(path) != 0)
            state.SkipWithError("load failed");
        used += ProcessUse::now() - before;
#ifdef KOVA_BACKGROUND_UNPACK
        state.PauseTiming();
        board.file->waitForUnpack();
        state.ResumeTiming();
#endif
    }
    report(state, board);
    used.report(state);
}
BENCHMARK(BM_LoadBoard)->Unit(benchmark::kMillisecond)->UseRealTime();

// Opening a board of one empty page, alternating between two such files.
void BM_LoadEmptyBoard(benchmark::State &state)
{
    BenchBoard board(QStringLiteral("work/"));
    BoardFile file(board.pages.get(), WorkDirPath);
    QPixmap paper(board.size);
    paper.fill(Qt::white);
    board.canvas->setBackground(paper, false);
    const QString a = board.dir.path() + QStringLiteral("/empty-a.wbb");
    const QString b = board.dir.path() + QStringLiteral("/empty-b.wbb");
    if (file.save(a) != 0 || file.save(b) != 0)
        qFatal("empty board not saved");
    board.pages->waitForPictures();
    int turn = 0;
    for (auto _ : state) {
        if (file.load((turn++ % 2) ? b : a) != 0)
            state.SkipWithError("load failed");
    }
}
BENCHMARK(BM_LoadEmptyBoard)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same bytes copied as a plain file.
void BM_CopyBoardFile(benchmark::State &state)
{
    SavedBoard board;
    const QString target = board.dir.path() + QStringLiteral("/copy.wbb");
    for (auto _ : state) {
        QFile::remove(target);
        if (!QFile::copy(board.pathA(), target))
            state.SkipWithError("copy failed");
    }
    report(state, board);
}
BENCHMARK(BM_CopyBoardFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// The board file's trace lines would bury the figures.
void dropDebugLines(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type != QtDebugMsg)
        qt_message_output(type, context, text);
}

} // namespace

int main(int argc, char *argv[])
{
    return runGuiBenchmarks(argc, argv, dropDebugLines);
}
