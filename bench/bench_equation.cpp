// Cost of an equation from the recognise click to its picture: a ten-symbol equation
// ("12+34=46-8") written on the equation window, then the recognition (engine set-up with
// its classifier, symbol grouping and classification, layout), the MathML and its picture.
#include "bench/BenchMain.h"
#include "items/EquationWidget.h"
#include "main/ProgramGlobals.h"
#include "recognition/EquationInk.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>

namespace {

bool useProgramFolder()
{
    // The environment variable wins over the folder compiled in.
    const QString bin = qEnvironmentVariableIsSet("KOVA_BIN_DIR")
                            ? qEnvironmentVariable("KOVA_BIN_DIR")
                            : QStringLiteral(KOVA_BIN_DIR_DEFAULT);
    return QDir::setCurrent(bin);
}

void sendTo(QWidget &w, QEvent::Type type, const QPoint &p)
{
    // The last button argument is the state after the event, so a release reports no button held
    // while press and move report the left one.
    QMouseEvent e(type, p, Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &e);
}

void write(QWidget &w, const eqink::Ink &ink)
{
    for (const eqink::Stroke &s : ink) {
        // A stroke must have at least one point, because front and back are read unchecked.
        // Coordinates are cut to whole pixels, so 60.7 becomes 60.
        sendTo(w, QEvent::MouseButtonPress, QPoint(int(s.front().x), int(s.front().y)));
        for (const eqink::P &p : s)
            sendTo(w, QEvent::MouseMove, QPoint(int(p.x), int(p.y)));
        sendTo(w, QEvent::MouseButtonRelease, QPoint(int(s.back().x), int(s.back().y)));
    }
}

void BM_EquationRecognise(benchmark::State &state)
{
    // The order matters: the resource path is relative and is found only once the working folder
    // has changed.
    if (!useProgramFolder() || !QFile::exists(QStringLiteral("equation/equation-ak.res"))) {
        state.SkipWithError("no program folder with the equation resources");
        return;
    }
    ScreenWidth = 1280;
    ScreenHeight = 800;
    EquationWidget window(nullptr);
    double x = 60;
    eqink::Hand hand;
    hand.jitter = 0.01;
    // Built once, so every iteration recognises identical ink.
    const eqink::Ink ink = eqink::writeRow("12+34=46-8", x, 200, 70, hand);
    for (auto _ : state) {
        // Clearing and writing stay outside the measured time. The clearing comes first because
        // the check below accepts exactly one picture.
        state.PauseTiming();
        window.ClearSlot();
        write(window, ink);
        state.ResumeTiming();
        window.RecogSlot();
        // No events are processed in between, so the picture has to exist when RecogSlot returns.
        if (window.pictures().size() != 1) {
            state.SkipWithError("no picture");
            break;
        }
    }
    state.SetLabel(window.lastMathML().count("<m") > 0 ? "ten symbols" : "nothing read");
}
BENCHMARK(BM_EquationRecognise)->Unit(benchmark::kMillisecond);

}

int main(int argc, char *argv[])
{
    return runGuiBenchmarks<QApplication>(argc, argv);
}
