// The screen curtains and the compass at full-screen size: one compass move while an arc
// is drawn, and one overlay draw of each curtain and of the compass.
#include "bench/BenchTools.h"

#include "main/ProgramGlobals.h"
#include "main/ProgramResources.h"
#include "tools/Screen_free.h"
#include "tools/Screen_unila.h"
#include "tools/Screen_volunt.h"
#include "tools/ezToolsMgr.h"
#include "tools/jhGui.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>

using namespace BenchSupport;

namespace {
QPoint onCircle(QPoint c, double r, double degrees)
{
    const double rad = degrees * M_PI / 180;
    return QPoint(int(std::lround(c.x() + r * std::cos(rad))),
                  int(std::lround(c.y() + r * std::sin(rad))));
}

// The pencil knob held and turned: each iteration one pointer move through the manager.
void BM_CompassMoveWhileDrawing(benchmark::State &state)
{
    ezToolsMgr manager;
    auto *compass = dynamic_cast<jhGui *>(
        manager.createCompass(ezToolsMgr::Compass, BoardArea{toolBoardWidth(), toolBoardHeight()}));
    const QPoint needle = compass->centre;
    QMouseEvent press = toolMouse(QEvent::MouseButtonPress, compass->pencilPoint + QPoint(24, 0));
    manager.mouseEvent(&press);
    int i = 0;
    for (auto _ : state) {
        // Three quarters at most, so the turn never closes into a full circle.
        QMouseEvent move = toolMouse(QEvent::MouseMove, onCircle(needle, 150, 5 + (i % 260)));
        manager.mouseEvent(&move);
        ++i;
    }
    QMouseEvent release = toolMouse(QEvent::MouseButtonRelease, onCircle(needle, 150, 90));
    manager.mouseEvent(&release);
}
BENCHMARK(BM_CompassMoveWhileDrawing)->Unit(benchmark::kMicrosecond);

// One overlay draw as the surface does it: the composed page, a copy, the curtain.
void BM_DrawCurtain(benchmark::State &state)
{
    const int code = int(state.range(0));
    std::unique_ptr<Screen> curtain;
    if (code == ezToolsMgr::FreeCurtain)
        curtain = std::make_unique<Screen_free>(toolBoardWidth(), toolBoardHeight());
    else if (code == ezToolsMgr::OneSidedCurtain)
        curtain = std::make_unique<Screen_unila>(toolBoardWidth(), toolBoardHeight());
    else
        curtain = std::make_unique<Screen_volunt>(toolBoardWidth(), toolBoardHeight());
    curtain->left = toolBoardWidth() / 5;
    curtain->top = toolBoardHeight() / 5;
    curtain->right = toolBoardWidth() * 4 / 5;
    curtain->bottom = toolBoardHeight() * 4 / 5;
    curtain->side = code == ezToolsMgr::MovableCurtain ? Screen::Inside : Screen::LeftSide;
    const QPixmap board = toolPage();
    QPixmap layer = board;
    for (auto _ : state) {
        QPainter p(&layer);
        p.drawPixmap(0, 0, board);
        curtain->draw(&p, layer.copy());
    }
}
BENCHMARK(BM_DrawCurtain)
    ->Arg(ezToolsMgr::OneSidedCurtain)
    ->Arg(ezToolsMgr::FreeCurtain)
    ->Arg(ezToolsMgr::MovableCurtain)
    ->Unit(benchmark::kMillisecond);

// The compass over the page: standing (its layer redrawn) and swinging while it draws.
void BM_DrawCompass(benchmark::State &state)
{
    const bool drawing = state.range(0) == 1;
    jhGui compass(400, 400, toolBoardWidth(), toolBoardHeight());
    if (drawing) {
        const QPoint needle = compass.centre;
        QMouseEvent press = toolMouse(QEvent::MouseButtonPress, compass.pencilPoint + QPoint(24, 0));
        compass.mouseInput(&press, jhGui::PencilKnob);
        QMouseEvent move = toolMouse(QEvent::MouseMove, onCircle(needle, 150, 120));
        compass.mouseInput(&move, jhGui::PencilKnob);
    }
    const QPixmap board = toolPage();
    QPixmap shown = board;
    for (auto _ : state) {
        QPainter p(&shown);
        p.drawPixmap(0, 0, board);
        compass.paint(&p);
    }
}
BENCHMARK(BM_DrawCompass)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
}

int main(int argc, char **argv)
{
    registerProgramResources();
    return runGuiBenchmarks<QApplication>(argc, argv);
}
