// The teaching tools at full-screen size: one pointer move through the manager, one
// overlay draw, and a tool panel click to the tool's first painted frame.
#include "bench/BenchBoard.h"
#include "bench/BenchMain.h"
#include "bench/BenchTools.h"

#include "board/BoardManage.h"
#include "board/QPanel.h"
#include "board/Widget.h"
#include "main/ProgramGlobals.h"
#include "main/ProgramResources.h"
#include "tools/Camera_full.h"
#include "tools/Deform.h"
#include "tools/SpotLight.h"
#include "tools/ezToolsMgr.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>


#include <benchmark/benchmark.h>

using namespace BenchSupport;

namespace {
// A move while the tool is dragged: the spotlight's hole, the magnifier's frame, the
// region snapshot's rectangle; the whole-board snapshot takes no pointer.
void BM_PointerMove(benchmark::State &state)
{
    ScreenWidth = toolBoardWidth();
    ScreenHeight = toolBoardHeight();
    ezToolsMgr manager;
    const int code = int(state.range(0));
    manager.createTool(code, BoardArea{toolBoardWidth(), toolBoardHeight()});
    QMouseEvent press = toolMouse(QEvent::MouseButtonPress, toolBoardWidth() / 4, toolBoardHeight() / 4);
    manager.mouseEvent(&press);
    int i = 0;
    for (auto _ : state) {
        QMouseEvent move = toolMouse(QEvent::MouseMove, toolBoardWidth() / 4 + (i % 400), toolBoardHeight() / 4 + (i % 300));
        manager.mouseEvent(&move);
        ++i;
    }
    QMouseEvent release = toolMouse(QEvent::MouseButtonRelease, toolBoardWidth() / 2, toolBoardHeight() / 2);
    manager.mouseEvent(&release);
}
BENCHMARK(BM_PointerMove)->Arg(205)->Arg(209)->Arg(312)->Arg(313)->Unit(benchmark::kMicrosecond);

// One overlay draw as the surface does it: the composed page, a copy of it, the tool.
void drawLoop(benchmark::State &state, ezTools &tool)
{
    const QPixmap board = toolPage();
    QPixmap layer = board;
    for (auto _ : state) {
        QPainter p(&layer);
        p.drawPixmap(0, 0, board);
        tool.draw(&p, layer.copy());
    }
}

void BM_DrawSpotlight(benchmark::State &state)
{
    SpotLight spot(toolBoardWidth(), toolBoardHeight());
    spot.radius = 200;
    drawLoop(state, spot);
}
BENCHMARK(BM_DrawSpotlight)->Unit(benchmark::kMillisecond);

void BM_DrawMagnifierZoom4(benchmark::State &state)
{
    Deform lens(toolBoardWidth(), toolBoardHeight());
    lens.startDrag(toolBoardWidth() / 4, toolBoardHeight() / 4);
    lens.pressAt(toolBoardWidth() / 4, toolBoardHeight() / 4);
    lens.dragTo(toolBoardWidth() * 3 / 4, toolBoardHeight() * 3 / 4);
    lens.zoom = 4;
    drawLoop(state, lens);
}
BENCHMARK(BM_DrawMagnifierZoom4)->Unit(benchmark::kMillisecond);

void BM_DrawShutterFrame(benchmark::State &state)
{
    Camera_full camera(toolBoardWidth(), toolBoardHeight());
    const QPixmap board = toolPage();
    {
        QPixmap first = board;
        QPainter p(&first);
        camera.draw(&p, first.copy());   // takes the picture
    }
    camera.shutter.stop();
    camera.frame = camera.frameCount / 2 > 0 ? camera.frameCount / 2 : 1;
    drawLoop(state, camera);
}
BENCHMARK(BM_DrawShutterFrame)->Unit(benchmark::kMillisecond);

// A click on the panel's spotlight to the board window's first frame with it.
void BM_PanelClickToFirstFrame(benchmark::State &state)
{
    QTemporaryDir dir;
    ScreenWidth = toolBoardWidth();
    ScreenHeight = toolBoardHeight();
    AppDirPath = dir.path();
    WorkDirPath = dir.path() + QLatin1Char('/');
    prepareTmpFolder(WorkDirPath);
    {
        Widget window;
        window.setQuitAction([] {});
        window.show();
        QPanel *panel = window.toolPanel();
        QAbstractButton *teach = panel->button(QStringLiteral("teach"));
        QAbstractButton *spot = panel->button(QStringLiteral("teach_spotlight"));
        QAbstractButton *exit = panel->button(QStringLiteral("exit"));
        teach->click();
        for (auto _ : state) {
            spot->click();
            window.repaint();
            state.PauseTiming();
            exit->click();
            teach->click();
            window.repaint();
            state.ResumeTiming();
        }
    }
    resetItemOrders();
    WorkDirPath.clear();
    AppDirPath.clear();
}
BENCHMARK(BM_PanelClickToFirstFrame)->Unit(benchmark::kMillisecond);
}

int main(int argc, char **argv)
{
    registerProgramResources();
    return runGuiBenchmarks<QApplication>(argc, argv);
}
