// Cost of drawing pen strokes on a screen-size ink image: one pointer move of the plain
// pen and of the brush pen at width 20 (smoothing, refining and stamping the segment it
// completes), and a whole 1,000-point brush-pen stroke from press to release.
#include "items/Pencil.h"

#include <QImage>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

bool tiny()
{
    return qEnvironmentVariableIntValue("KOVA_BENCH_TINY") == 1;
}

QImage inkImage()
{
    QImage image = tiny() ? QImage(160, 120, QImage::Format_ARGB32)
                          : QImage(1920, 1080, QImage::Format_ARGB32);
    image.fill(0);
    return image;
}

// The i-th pen position of a looping handwriting-like path: a wobbling circle travelled
// at about step pixels per event.
QPoint pathPoint(const QImage &image, int i, double step)
{
    const double cx = image.width() / 2.0;
    const double cy = image.height() / 2.0;
    const double radius = std::min(cx, cy) * 0.6;
    const double a = i * step / radius;
    const double wobble = 1 + 0.15 * std::sin(a * 7);
    return QPoint(int(std::lround(cx + radius * wobble * std::cos(a))),
                  int(std::lround(cy + radius * wobble * std::sin(a))));
}

void send(Pencil &stroke, QEvent::Type type, const QPoint &p)
{
    QMouseEvent e(type, QPointF(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    stroke.creationInput(&e);
}

PenStyle penOf(int width)
{
    PenStyle style;
    style.colour = QColor(20, 40, 200);
    style.penWidth = width;
    return style;
}

// One move event of a stroke being drawn. A fresh stroke is started, untimed, every
// thousand moves so the point list stays the size of a real stroke.
void penMove(benchmark::State &state, int tool, int penWidth)
{
    QImage image = inkImage();
    const double step = double(state.range(0));
    const PenStyle style = penOf(penWidth);
    std::unique_ptr<Pencil> stroke;
    int i = 0;
    for (auto _ : state) {
        if (i % 1000 == 0) {
            state.PauseTiming();
            stroke = std::make_unique<Pencil>(style, pathPoint(image, i, step).x(),
                                              pathPoint(image, i, step).y(), tool, &image);
            send(*stroke, QEvent::MouseButtonPress, pathPoint(image, i, step));
            state.ResumeTiming();
        }
        ++i;
        send(*stroke, QEvent::MouseMove, pathPoint(image, i, step));
        benchmark::ClobberMemory();
    }
    state.counters["px_per_move"] = step;
}

void BM_PenMove(benchmark::State &state)
{
    penMove(state, Pencil::PenTool, int(state.range(1)));
}
BENCHMARK(BM_PenMove)
    ->Args({8, 2})
    ->Args({24, 2})
    ->Args({8, 20})
    ->Args({24, 20})
    ->ArgNames({"px", "width"})
    ->Unit(benchmark::kMicrosecond);

// The brush pen's engine width is the pen width plus 3: pen width 17 draws at 20.
void BM_BrushPenMoveWidth20(benchmark::State &state)
{
    penMove(state, Pencil::BrushPenTool, 17);
}
BENCHMARK(BM_BrushPenMoveWidth20)->Arg(4)->Arg(8)->Arg(24)->Arg(64)->ArgName("px")
    ->Unit(benchmark::kMicrosecond);

// Press, 1,000 moves and the release: clearing the ink image, every segment and the
// cut-out of the finished stroke's picture.
void BM_BrushPenStroke1000(benchmark::State &state)
{
    QImage image = inkImage();
    const int points = tiny() ? 50 : 1000;
    const double step = 8;
    const PenStyle style = penOf(17);
    for (auto _ : state) {
        const QPoint start = pathPoint(image, 0, step);
        Pencil stroke(style, start.x(), start.y(), Pencil::BrushPenTool, &image);
        send(stroke, QEvent::MouseButtonPress, start);
        for (int i = 1; i < points; ++i)
            send(stroke, QEvent::MouseMove, pathPoint(image, i, step));
        send(stroke, QEvent::MouseButtonRelease, pathPoint(image, points - 1, step));
        benchmark::DoNotOptimize(stroke.strokePicture().constBits());
    }
    state.counters["points"] = points;
    state.SetItemsProcessed(int64_t(state.iterations()) * points);
}
BENCHMARK(BM_BrushPenStroke1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
