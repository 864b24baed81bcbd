// The screen curtains and the compass at full-screen size: one compass move while an arc
// is drawn, and one overlay draw of each curtain and of the compass.
#include "bench/BenchBoard.h"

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
int width()
{
    return tiny() ? 320 : 1920;
}
int height()
{
    return tiny() ? 240 : 1080;
}

QMouseEvent mouse(QEvent::Type type, QPoint p)
{
    const QPointF at(p);
    return QMouseEvent(type, at, at, at, Qt::LeftButton,
                       type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                       Qt::NoModifier);
}

QPixmap page()
{
    QImage image(width(), height(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 3));
    for (int i = 0; i < 40; ++i)
        p.drawLine(i * 40, 0, width() - i * 20, height());
    return QPixmap::fromImage(image);
}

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
        manager.createCompass(ezToolsMgr::Compass, BoardArea{width(), height()}));
    const QPoint needle = compass->centre;
    QMouseEvent press = mouse(QEvent::MouseButtonPress, compass->pencilPoint + QPoint(24, 0));
    manager.mouseEvent(&press);
    int i = 0;
    for (auto _ : state) {
        // Three quarters at most, so the turn never closes into a full circle.
        QMouseEvent move = mouse(QEvent::MouseMove, onCircle(needle, 150, 5 + (i % 260)));
        manager.mouseEvent(&move);
        ++i;
    }
    QMouseEvent release = mouse(QEvent::MouseButtonRelease, onCircle(needle, 150, 90));
    manager.mouseEvent(&release);
}
BENCHMARK(BM_CompassMoveWhileDrawing)->Unit(benchmark::kMicrosecond);

// One overlay draw as the surface does it: the composed page, a copy, the curtain.
void BM_DrawCurtain(benchmark::State &state)
{
    const int code = int(state.range(0));
    std::unique_ptr<Screen> curtain;
    if (code == ezToolsMgr::FreeCurtain)
        curtain = std::make_unique<Screen_free>(width(), height());
    else if (code == ezToolsMgr::OneSidedCurtain)
        curtain = std::make_unique<Screen_unila>(width(), height());
    else
        curtain = std::make_unique<Screen_volunt>(width(), height());
    curtain->left = width() / 5;
    curtain->top = height() / 5;
    curtain->right = width() * 4 / 5;
    curtain->bottom = height() * 4 / 5;
    curtain->side = code == ezToolsMgr::MovableCurtain ? Screen::Inside : Screen::LeftSide;
    const QPixmap board = page();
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
    jhGui compass(400, 400, width(), height());
    if (drawing) {
        const QPoint needle = compass.centre;
        QMouseEvent press = mouse(QEvent::MouseButtonPress, compass.pencilPoint + QPoint(24, 0));
        compass.mouseInput(&press, jhGui::PencilKnob);
        QMouseEvent move = mouse(QEvent::MouseMove, onCircle(needle, 150, 120));
        compass.mouseInput(&move, jhGui::PencilKnob);
    }
    const QPixmap board = page();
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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerProgramResources();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
