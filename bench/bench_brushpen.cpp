// Cost of the brush-pen engine on the ink image while a stroke is drawn: the pieces one
// pointer move renders, at the largest pen width, and a long line walk.
#include "items/BrushPenEngine.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

bool tiny()
{
    return qEnvironmentVariableIntValue("KOVA_BENCH_TINY") == 1;
}

// Screen-size ink image, as the drawing surface makes it.
QImage inkImage()
{
    QImage image = tiny() ? QImage(160, 120, QImage::Format_ARGB32)
                          : QImage(1920, 1080, QImage::Format_ARGB32);
    return image;
}

void prepare(BrushPenEngine &engine, QImage &image, int mode, int width)
{
    engine.attach(image.bits(), image.width(), image.height());
    engine.setColor(0x3050D0);
    engine.fill(0x646464);
    engine.setMode(mode);
    engine.setWidth(width);
}

// One pointer move's worth of stroke: pieces of at most about 7.5 pixels (the
// subdivision's limit) along a gentle curve, totalling the move's length.
template<typename Draw>
void drawMove(const QImage &image, int move, float length, Draw &&draw)
{
    const float cx = image.width() / 2.0f;
    const float cy = image.height() / 2.0f;
    const float radius = qMin(cx, cy) * 0.6f;
    const int pieces = qMax(1, int(std::ceil(length / 7.0f)));
    const float arc = length / radius;
    const float start = float(move % 64) * arc;
    float px = cx + radius * std::cos(start);
    float py = cy + radius * std::sin(start);
    for (int i = 1; i <= pieces; ++i) {
        const float a = start + arc * float(i) / float(pieces);
        const float qx = cx + radius * std::cos(a);
        const float qy = cy + radius * std::sin(a);
        draw(px, py, qx, qy, i);
        px = qx;
        py = qy;
    }
}

void BM_BrushPenMoveWidth20(benchmark::State &state)
{
    QImage image = inkImage();
    BrushPenEngine engine;
    prepare(engine, image, 3, 20);
    const float length = tiny() ? 8.0f : float(state.range(0));
    int move = 0;
    for (auto _ : state) {
        // Running speed factors between the floor (about 0.41) and 1.
        drawMove(image, move++, length, [&](float x0, float y0, float x1, float y1, int i) {
            const float c0 = 0.41f + 0.59f * float((i - 1) % 8) / 8.0f;
            const float c1 = 0.41f + 0.59f * float(i % 8) / 8.0f;
            engine.drawVarLine(x0, y0, c0, x1, y1, c1);
        });
        benchmark::ClobberMemory();
    }
    state.counters["px_per_move"] = length;
}
BENCHMARK(BM_BrushPenMoveWidth20)->Arg(8)->Arg(32)->Arg(128)->Unit(benchmark::kMicrosecond);

void BM_PlainPenMoveWidth20(benchmark::State &state)
{
    QImage image = inkImage();
    BrushPenEngine engine;
    prepare(engine, image, 2, 20);
    const float length = tiny() ? 8.0f : float(state.range(0));
    int move = 0;
    for (auto _ : state) {
        drawMove(image, move++, length, [&](float x0, float y0, float x1, float y1, int) {
            engine.drawLine(x0, y0, x1, y1);
        });
        benchmark::ClobberMemory();
    }
    state.counters["px_per_move"] = length;
}
BENCHMARK(BM_PlainPenMoveWidth20)->Arg(8)->Arg(32)->Arg(128)->Unit(benchmark::kMicrosecond);

// One long straight piece across the image: the walk itself, a stamp per pixel step.
void BM_LongLineWalk(benchmark::State &state)
{
    QImage image = inkImage();
    BrushPenEngine engine;
    const bool brush = state.range(0) == 3;
    prepare(engine, image, int(state.range(0)), int(state.range(1)));
    const float length = tiny() ? 100.0f : 1000.0f;
    const float y0 = image.height() * 0.3f;
    const float y1 = y0 + length * 0.4f;
    for (auto _ : state) {
        if (brush)
            engine.drawVarLine(10, y0, 0.41f, 10 + length, y1, 1);
        else
            engine.drawLine(10, y0, 10 + length, y1);
        benchmark::ClobberMemory();
    }
    state.counters["steps"] = length;
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(length));
}
BENCHMARK(BM_LongLineWalk)
    ->Args({2, 2})
    ->Args({2, 20})
    ->Args({3, 20})
    ->Args({5, 20})
    ->ArgNames({"mode", "width"})
    ->Unit(benchmark::kMicrosecond);

// A wild point far outside the image: the piece is cut to the image's reach.
void BM_FarPiece(benchmark::State &state)
{
    QImage image = inkImage();
    BrushPenEngine engine;
    prepare(engine, image, 3, 20);
    for (auto _ : state) {
        engine.drawVarLine(-1e9f, 40, 0.5f, 1e9f, 60, 1);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FarPiece)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
