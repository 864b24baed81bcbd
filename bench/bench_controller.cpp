// Cost of the board controller per pointer event: a recorded 10-second pen session (pointer
// events at 120 Hz, strokes of half a second) replayed through BoardManage with the pen
// tools, on a full-HD board whose window is hidden. A second run also paints the window
// each time the controller asks for it, which the window system would otherwise coalesce
// to the screen's frame rate.
#include "bench/BenchMain.h"
#include "board/BoardItemOrder.h"
#include "board/BoardManage.h"
#include "board/ItemClassTable.h"
#include "board/PageMgr.h"
#include "board/Widget.h"
#include "board/Work.h"
#include "board/ezCanvas.h"
#include "board/ezItemStore.h"
#include "board/prepareTmpFolder.h"
#include "main/ProgramGlobals.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace {

bool tiny()
{
    return qEnvironmentVariableIntValue("KOVA_BENCH_TINY") == 1;
}

const int EventsPerSecond = 120;
const int EventsPerStroke = 60;   // half a second of writing

struct PointerEvent
{
    QEvent::Type type;
    QPoint pos;
};

// Handwriting-like strokes laid out in lines across the board: each a loop drifting to the
// right, pressed, moved at every tick and released.
std::vector<PointerEvent> recordSession(int seconds, int width, int height)
{
    std::vector<PointerEvent> events;
    const int total = seconds * EventsPerSecond;
    const int strokes = total / EventsPerStroke;
    const int columns = std::max(1, (width - 100) / 120);
    for (int s = 0; s < strokes; ++s) {
        const int x0 = 50 + (s % columns) * 120;
        const int y0 = 80 + ((s / columns) * 110) % std::max(1, height - 160);
        for (int i = 0; i < EventsPerStroke; ++i) {
            const double t = double(i);
            const QPoint p(x0 + int(1.5 * t + 25 * std::sin(t / 4.0)),
                           y0 + int(35 * std::cos(t / 5.0)));
            const QEvent::Type type = i == 0 ? QEvent::MouseButtonPress
                                      : i == EventsPerStroke - 1 ? QEvent::MouseButtonRelease
                                                                 : QEvent::MouseMove;
            events.push_back({type, p});
        }
    }
    return events;
}

// One board for the whole program, as the board window keeps one.
struct Board
{
    QTemporaryDir dir;
    std::unique_ptr<Widget> window;
    BoardManage *board = nullptr;
    std::vector<PointerEvent> session;
    QImage screen;

    Board()
    {
        ScreenWidth = tiny() ? 320 : 1920;
        ScreenHeight = tiny() ? 240 : 1080;
        AppDirPath = dir.path();
        WorkDirPath = dir.path() + QLatin1Char('/');
        prepareTmpFolder(WorkDirPath);
        window = std::make_unique<Widget>();
        board = window->board();
        QPixmap page(ScreenWidth, ScreenHeight);
        page.fill(Qt::white);
        board->setBackgroundPicture(page);
        session = recordSession(tiny() ? 1 : 10, ScreenWidth, ScreenHeight);
        screen = QImage(ScreenWidth, ScreenHeight, QImage::Format_ARGB32_Premultiplied);
    }

    // The page emptied again between runs, so every run writes on the same board.
    void clearPage()
    {
        board->canvas()->clear();
        board->store()->reset(true);
        board->history().reset();
        QPixmap page(ScreenWidth, ScreenHeight);
        page.fill(Qt::white);
        board->setBackgroundPicture(page);
    }
};

Board &theBoard()
{
    static Board board;
    return board;
}

bool send(BoardManage &board, const PointerEvent &e)
{
    const Qt::MouseButtons buttons = e.type == QEvent::MouseButtonRelease ? Qt::NoButton
                                                                          : Qt::LeftButton;
    QMouseEvent event(e.type, QPointF(e.pos), QPointF(e.pos), QPointF(e.pos), Qt::LeftButton,
                      buttons, Qt::NoModifier);
    switch (e.type) {
    case QEvent::MouseButtonPress:
        return board.mousePress(&event);
    case QEvent::MouseMove:
        return board.mouseMove(&event);
    default:
        return board.mouseRelease(&event);
    }
}

void replay(benchmark::State &state, bool paint)
{
    Board &b = theBoard();
    BoardManage &board = *b.board;
    board.setToolMode(BoardManage::DrawingTools);
    board.setToolCode(int(state.range(0)));
    const bool landed = ItemClassTable::joined(400) != nullptr;
    // Time spent in each kind of event, to show the dearest one beside the mean.
    double spent[3] = {0, 0, 0};
    double counted[3] = {0, 0, 0};
    for (auto _ : state) {
        for (const PointerEvent &e : b.session) {
            const auto start = std::chrono::steady_clock::now();
            const bool repaint = send(board, e);
            if (paint && repaint) {
                QPainter painter(&b.screen);
                board.paint(&painter);
            }
            const int kind = e.type == QEvent::MouseButtonPress ? 0
                             : e.type == QEvent::MouseMove ? 1 : 2;
            spent[kind] += std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
                               .count();
            counted[kind] += 1;
        }
        state.PauseTiming();
        if (board.store()->items().size() != int(b.session.size()) / EventsPerStroke)
            state.SkipWithError("the strokes were not all committed");
        b.clearPage();
        state.ResumeTiming();
    }
    const double events = double(b.session.size());
    state.counters["events"] = events;
    state.counters["per_event"] = benchmark::Counter(
        events, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    const char *names[3] = {"press", "move", "release"};
    for (int kind = 0; kind < 3; ++kind) {
        if (counted[kind] > 0)
            state.counters[names[kind]] = benchmark::Counter(spent[kind] / counted[kind]);
    }
    state.SetLabel(landed ? "pen item" : "no pen item joined");
}

void BM_PenSession(benchmark::State &state)
{
    replay(state, false);
}

void BM_PenSessionPaintingEachEvent(benchmark::State &state)
{
    replay(state, true);
}

} // namespace

// 211 the pen of constant width, 210 the brush pen.
BENCHMARK(BM_PenSession)->Arg(211)->Arg(210)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PenSessionPaintingEachEvent)->Arg(211)->Arg(210)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runGuiBenchmarks<QApplication>(argc, argv, nullptr, [] {
        theBoard().board = nullptr;
        theBoard().window.reset();
        resetItemOrders();
    });
}
