// The geometry instruments at full-screen size: one rotation step while the pointer turns
// an instrument by its rotate zone, from the move event through the new angle and mask
// to the repainted window.
#include "bench/BenchBoard.h"
#include "bench/BenchMain.h"

#include "main/ProgramGlobals.h"
#include "main/ProgramResources.h"
#include "tools/Liangjiaoqi.h"
#include "tools/Sanjiaochi.h"
#include "tools/Zhichi.h"

#include <QApplication>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <cmath>

using namespace BenchSupport;

namespace {
void measureScreen()
{
    ScreenWidth = tiny() ? 320 : 1920;
    ScreenHeight = tiny() ? 240 : 1080;
}

void sendPointer(QWidget &w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    const QPointF local(at);
    const QPointF global(w.mapToGlobal(at));
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, local, local, global, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

// Hover and press on the rotate zone, then each step one move a degree further round
// the pivot and the repaint it asks for.
template <class Tool, class Centre>
void rotationSteps(benchmark::State &state, Tool &tool, QPoint grip, Centre pivotOf)
{
    tool.show();
    QApplication::processEvents();
    sendPointer(tool, QEvent::MouseMove, grip, Qt::NoButton);
    sendPointer(tool, QEvent::MouseButtonPress, grip, Qt::LeftButton);
    const QPoint pivot = pivotOf(tool);
    int step = 0;
    for (auto _ : state) {
        const double a = (step++ % 360) * 3.1415926 / 180;
        const QPoint at = pivot + QPoint(int(250 * std::cos(a)), int(250 * std::sin(a)));
        sendPointer(tool, QEvent::MouseMove, at, Qt::LeftButton);
        QApplication::processEvents();
    }
    sendPointer(tool, QEvent::MouseButtonRelease, pivot, Qt::NoButton);
    state.counters["angle"] = tool.currentAngle();
}

void BM_RulerRotationStep(benchmark::State &state)
{
    measureScreen();
    Zhichi ruler;
    rotationSteps(state, ruler, ruler.rotateArea().center(),
                  [](Zhichi &r) { return r.pivotPoint(); });
}
BENCHMARK(BM_RulerRotationStep)->Unit(benchmark::kMillisecond);

void BM_SetSquareRotationStep(benchmark::State &state)
{
    measureScreen();
    Sanjiaochi square;
    rotationSteps(state, square, square.rotateArea().center(),
                  [](Sanjiaochi &s) { return s.pivotPoint(); });
}
BENCHMARK(BM_SetSquareRotationStep)->Unit(benchmark::kMillisecond);

void BM_ProtractorRotationStep(benchmark::State &state)
{
    measureScreen();
    Liangjiaoqi protractor;
    rotationSteps(state, protractor, protractor.rotateArea().center(),
                  [](Liangjiaoqi &p) { return p.centrePoint(); });
}
BENCHMARK(BM_ProtractorRotationStep)->Unit(benchmark::kMillisecond);
}

int main(int argc, char **argv)
{
    registerProgramResources();
    return runGuiBenchmarks<QApplication>(argc, argv);
}
