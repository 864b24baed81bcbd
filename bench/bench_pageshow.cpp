// Showing a page of 10,000 pen strokes again: the time until the window shows the page
// and until its full render is in place. With kept pictures (kept:1) the window shows the
// picture the page was left with before the page is read; without them (kept:0, the
// page show as it always was) the window shows the page once its render is done.
#include "board/ItemClassTable.h"
#include "bench/BenchPenStrokes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include <time.h>

#if __has_include("items/StrokePicture.h")
#include "items/StrokePicture.h"
#endif
#if __has_include("items/StrokePngDecoder.h")
#include "items/StrokePngDecoder.h"
#endif

namespace {

using namespace BenchSupport;

// CPU time of every thread of the process: the render and the page read spread over
// several.
double processCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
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
        drawPenStrokes(*this, ink, tiny() ? 300 : 10000, seed);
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
    double cpuSum = 0;
    for (auto _ : state) {
        const int target = 1 - board.pages->currentIndex();
        toPicture = -1;
        const double cpuBefore = processCpuMs();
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
        cpuSum += processCpuMs() - cpuBefore;
        state.PauseTiming();
        board.pages->waitForPictures();
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["to_picture_ms"] = pictureSum / n;
    state.counters["to_render_ms"] = renderSum / n;
    state.counters["process_cpu_ms"] = cpuSum / n;
    state.counters["strokes"] = double(BoardItemOrder.size());
}
BENCHMARK(BM_ShowPageOfPenStrokes)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("kept")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(6);

#if __has_include("items/StrokePngDecoder.h")
// One thread decoding a page's stroke pictures to painted form: through Qt (quick:0) or
// the quick decoder (quick:1). The pool spreads this over the cores in a page show.
void BM_DecodeStrokePictures(benchmark::State &state)
{
    const bool quick = state.range(0) != 0;
    QImage ink(160, 160, QImage::Format_ARGB32);
    quint32 seed = 99;
    std::vector<QByteArray> stored;
    for (int i = 0; i < (tiny() ? 20 : 1000); ++i) {
        const std::unique_ptr<Pencil> stroke = drawPenStroke(ink, i, seed);
        stored.push_back(storedPictureBytes(stroke->strokePicture(), QDataStream::Qt_4_4,
                                            QDataStream::BigEndian));
    }
    qint64 pixels = 0;
    for (auto _ : state) {
        for (const QByteArray &bytes : stored) {
            QImage picture;
            if (quick) {
                picture = StrokePngDecoder::decode(bytes.constData() + 4, size_t(bytes.size() - 4));
                picture.convertTo(QImage::Format_ARGB32_Premultiplied);
            } else {
                QDataStream in(bytes);
                in.setVersion(QDataStream::Qt_4_4);
                in >> picture;
                picture = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            }
            pixels += qint64(picture.width()) * picture.height();
            benchmark::DoNotOptimize(picture.constBits());
        }
    }
    state.counters["us_per_picture"] = benchmark::Counter(
        double(stored.size()) * double(state.iterations()) / 1e6,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["ns_per_pixel"] = benchmark::Counter(
        double(pixels) / 1e9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DecodeStrokePictures)->Arg(0)->Arg(1)->ArgName("quick")->Unit(benchmark::kMillisecond);
#endif

} // namespace

int main(int argc, char *argv[])
{
    return runGuiBenchmarks(argc, argv);
}
