// The mouse input panel at full-screen size: one pen move with its paint, and showing
// the panel with the desktop grab. Run under an X server of the screen's size (xvfb-run
// -s "-screen 0 1920x1080x24", QT_QPA_PLATFORM=xcb) to grab through X shared memory;
// offscreen the grab is the platform's.
#include "bench/BenchMain.h"
#include "bench/BenchTools.h"

#include "board/BoardItemOrder.h"
#include "main/ProgramGlobals.h"
#include "main/ProgramResources.h"
#include "tools/MouseInputWid.h"

#include <QApplication>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

using namespace BenchSupport;

namespace {
QPixmap benchDesktop()
{
    return toolPage();
}

void settle()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void sendTo(QWidget &w, QEvent::Type type, const QPoint &at)
{
    QMouseEvent e = toolMouse(type, at);
    QCoreApplication::sendEvent(&w, &e);
}

// A pencil move on the shown panel and the paint of what it changed.
void BM_PanelPenMove(benchmark::State &state)
{
    ScreenWidth = toolBoardWidth();
    ScreenHeight = toolBoardHeight();
    MouseInputWid::setDesktopSource(benchDesktop);
    {
        MouseInputWid panel;
        MouseInputPanel = &panel;
        panel.setBakImg();
        panel.show();
        settle();
        const int w = toolBoardWidth(), h = toolBoardHeight();
        sendTo(panel, QEvent::MouseButtonPress, QPoint(w / 4, h / 4));
        settle();
        int i = 0;
        for (auto _ : state) {
            // A zigzag, so each move draws a fresh segment.
            const int x = w / 4 + (i * 3) % (w / 2);
            const int y = h / 4 + ((i / 50) % 2 ? 40 - i % 50 : i % 50);
            sendTo(panel, QEvent::MouseMove, QPoint(x, y));
            settle();
            ++i;
        }
        sendTo(panel, QEvent::MouseButtonRelease, QPoint(w / 2, h / 2));
        settle();
        MouseInputPanel = nullptr;
    }
    MouseInputWid::setDesktopSource(nullptr);
    resetItemOrders();
}
BENCHMARK(BM_PanelPenMove)->Unit(benchmark::kMicrosecond);

// What the tool panel's button does: grab the desktop, show the panel, its first paint.
void BM_ShowPanelWithGrab(benchmark::State &state)
{
    ScreenWidth = toolBoardWidth();
    ScreenHeight = toolBoardHeight();
    MouseInputWid panel;
    for (auto _ : state) {
        panel.setBakImg();
        panel.show();
        panel.repaint();
        settle();
        state.PauseTiming();
        panel.hide();
        settle();
        state.ResumeTiming();
    }
    state.counters["grabbed_width"] = panel.desktop().width();
}
BENCHMARK(BM_ShowPanelWithGrab)->Unit(benchmark::kMillisecond);
}

int main(int argc, char **argv)
{
    registerProgramResources();
    return runGuiBenchmarks<QApplication>(argc, argv);
}
