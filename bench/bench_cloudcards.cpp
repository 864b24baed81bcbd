// An information card's detail window against localcloud: time from the press on the
// card's detail button to the window shown (its page loads afterwards), for the first
// opening of a run, which pays QtWebKit's first use, and for a later one.
#include "bench/BenchCloud.h"
#include "bench/BenchMain.h"
#include "cloud/CloudApi.h"
#include "desktop/manageInfoWin.h"
#include "main/ProgramGlobals.h"
#include "main/ProgramResources.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPushButton>

#include <memory>

namespace {

// The addresses and screen sizes are globals, so they are set before the card is constructed and
// hold for everything it opens later. The card is handed a pointer to the list, so the destructor
// drops it while the list still exists.
struct CardPlace
{
    CardPlace()
    {
        registerProgramResources();
        CloudApi::setDomainName(benchCloud().url());
        PortalBaseUrl = benchCloud().url();
        ScreenWidth = 1280;
        ScreenHeight = 1024;
        ScreenAvailableHeight = 984;
        list.resize(200, 80);
        card = std::make_unique<manageInfoWin>(0, QStringLiteral("r0001"), QStringLiteral("res"),
                                               QStringLiteral("三角形的面积"), &list);
        list.show();
    }
    ~CardPlace() { card.reset(); }
    QWidget list;
    std::unique_ptr<manageInfoWin> card;
};

// Widgets must go while the application lives.
std::unique_ptr<CardPlace> s_cardPlace;

// Built on the first call and shared by both benchmarks, so the later openings press the same card
// as the first one.
CardPlace &cardPlace()
{
    if (!s_cardPlace)
        s_cardPlace = std::make_unique<CardPlace>();
    return *s_cardPlace;
}

// Press to shown, in milliseconds.
double pressToShown()
{
    // Fetched before the clock starts, so building the card is not part of the first figure.
    CardPlace &place = cardPlace();
    QPushButton *button = place.card->detailButton();
    const QPoint centre = button->rect().center();
    QElapsedTimer clock;
    clock.start();
    // sendEvent runs the button's handler before it returns, and processEvents then delivers what
    // that queued, so both fall inside the time: 12,500,000 ns reads as 12.5 ms.
    QMouseEvent press(QEvent::MouseButtonPress, centre, button->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(button, &press);
    QCoreApplication::processEvents();
    const double ms = clock.nsecsElapsed() / 1e6;
    // Sent after the reading, so it costs nothing in the figure and the button is up again for the
    // next press.
    QMouseEvent release(QEvent::MouseButtonRelease, centre, button->mapToGlobal(centre), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(button, &release);
    // A time cannot be negative, so -1 tells the callers that no window is visible.
    if (!place.card->detailWindow() || !place.card->detailWindow()->isVisible())
        return -1;
    return ms;
}

void BM_DetailWindowFirstOpening(benchmark::State &state)
{
    // Checked before the first press, because the card place takes the address once and keeps it.
    if (benchCloud().url().isEmpty()) {
        state.SkipWithError("localcloud did not start");
        return;
    }
    for (auto _ : state) {
        const double ms = pressToShown();
        if (ms < 0) {
            state.SkipWithError("no detail window");
            return;
        }
        state.counters["first_ms"] = ms;
    }
}

void BM_DetailWindowLaterOpening(benchmark::State &state)
{
    if (benchCloud().url().isEmpty()) {
        state.SkipWithError("localcloud did not start");
        return;
    }
    double total = 0;
    for (auto _ : state) {
        const double ms = pressToShown();
        if (ms < 0) {
            state.SkipWithError("no detail window");
            return;
        }
        total += ms;
    }
    // The mean per opening: 30 openings totalling 600 ms give 20.
    state.counters["later_ms"] = total / double(state.iterations());
}

}

// The first opening must run first in the process.
BENCHMARK(BM_DetailWindowFirstOpening)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DetailWindowLaterOpening)->Unit(benchmark::kMillisecond)->Iterations(benchTiny() ? 1 : 30);

int main(int argc, char *argv[])
{
    // The empty handler discards log output; the last callback destroys the widgets, which as a
    // static would otherwise outlast main.
    return runGuiBenchmarks<QApplication>(argc, argv, [](QtMsgType, const QMessageLogContext &, const QString &) {},
                                          [] { s_cardPlace.reset(); });
}
