// The item commands on a full page: 2,000 pen strokes on a full-HD board. How long the
// right-button menu and the edit bar take to come up for a selected stroke, and how long
// the board window's cut, paste and delete take on a group of 200 strokes, each with the
// redraw the window does after it and the window's next paint.
#include "bench/BenchMain.h"
#include "board/BoardItemOrder.h"
#include "board/BoardManage.h"
#include "board/ItemTypeCodes.h"
#include "board/Widget.h"
#include "board/ezCanvas.h"
#include "board/ezItemStore.h"
#include "board/ezPaint.h"
#include "board/prepareTmpFolder.h"
#include "items/EditMenu.h"
#include "main/ProgramGlobals.h"

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

bool tiny()
{
    return qEnvironmentVariableIntValue("KOVA_BENCH_TINY") == 1;
}

const int Columns = 50;
const int GroupRows = 4;   // the first four rows: 200 strokes
const int Margin = 60;

void send(BoardManage &board, QEvent::Type type, const QPoint &p)
{
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton
                                                                         : Qt::LeftButton;
    QMouseEvent event(type, QPointF(p), QPointF(p), QPointF(p), Qt::LeftButton, buttons,
                      Qt::NoModifier);
    if (type == QEvent::MouseButtonPress)
        board.mousePress(&event);
    else if (type == QEvent::MouseMove)
        board.mouseMove(&event);
    else
        board.mouseRelease(&event);
}

void drag(BoardManage &board, const QPoint &from, const QPoint &to)
{
    send(board, QEvent::MouseButtonPress, from);
    for (int k = 1; k <= 4; ++k)
        send(board, QEvent::MouseMove, from + (to - from) * k / 4);
    send(board, QEvent::MouseButtonRelease, to);
}

// One board for the whole program with its page of strokes in a grid.
struct Board
{
    QTemporaryDir dir;
    std::unique_ptr<Widget> window;
    BoardManage *board = nullptr;
    int items = 0;
    int cellWidth = 0;
    int cellHeight = 0;
    QImage screen;

    // The window's next paint, which shows the command's result.
    void paint()
    {
        QPainter painter(&screen);
        board->paint(&painter);
    }

    Board()
    {
        ScreenWidth = tiny() ? 640 : 1920;
        ScreenHeight = tiny() ? 480 : 1080;
        AppDirPath = dir.path();
        WorkDirPath = dir.path() + QLatin1Char('/');
        prepareTmpFolder(WorkDirPath);
        window = std::make_unique<Widget>();
        board = window->board();
        items = tiny() ? 400 : 2000;
        const int rows = items / Columns;
        // A free margin round the grid, where the rubber band starts.
        cellWidth = (ScreenWidth - 2 * Margin) / Columns;
        cellHeight = (ScreenHeight - 2 * Margin) / rows;
        board->setMode(BoardManage::DrawMode);
        board->setToolMode(BoardManage::DrawingTools);
        board->setToolCode(211);
        for (int i = 0; i < items; ++i) {
            const QPoint cell(Margin + (i % Columns) * cellWidth, Margin + (i / Columns) * cellHeight);
            drag(*board, cell + QPoint(3, 3), cell + QPoint(cellWidth - 6, cellHeight - 6));
        }
        board->setMode(BoardManage::SelectMode);
        screen = QImage(ScreenWidth, ScreenHeight, QImage::Format_ARGB32_Premultiplied);
    }

    ezPaint *selectOne()
    {
        const int row = items / Columns / 2 + 1;
        const QPoint centre(Margin + cellWidth * 25 + cellWidth / 2,
                            Margin + cellHeight * row + cellHeight / 2);
        send(*board, QEvent::MouseButtonPress, centre);
        send(*board, QEvent::MouseButtonRelease, centre);
        return board->store()->selection();
    }

    // The first four rows rubber-banded and combined once: a group of 200. Later runs
    // take the group where the last one left it (the last item, after a paste).
    ezPaint *groupSelected()
    {
        if (!grouped) {
            grouped = true;
            drag(*board, QPoint(2, 2),
                 QPoint(ScreenWidth - 2, Margin + GroupRows * cellHeight - 2));
            window->slotcombin();
            return board->store()->selection();
        }
        ezPaint *last = board->store()->items().last();
        board->store()->setSelection(last);
        board->canvas()->setSelectedItem(last);
        return last;
    }
    bool grouped = false;
};

Board &theBoard()
{
    static Board board;
    return board;
}

void BM_ContextMenuShown(benchmark::State &state)
{
    Board &b = theBoard();
    if (!b.selectOne()) {
        state.SkipWithError("no stroke selected");
        return;
    }
    QMenu *menu = b.window->contextMenu();
    for (auto _ : state) {
        QEvent request{QEvent::Type(ContextMenuEvent)};
        QApplication::sendEvent(b.window.get(), &request);
        if (!menu->isVisible())
            state.SkipWithError("the menu did not show");
        state.PauseTiming();
        menu->hide();
        state.ResumeTiming();
    }
    state.counters["page_items"] = BoardItemOrder.size();
}

void BM_EditBarShown(benchmark::State &state)
{
    Board &b = theBoard();
    if (!b.selectOne()) {
        state.SkipWithError("no stroke selected");
        return;
    }
    EditMenu *bar = b.board->editMenu();
    for (auto _ : state) {
        b.board->showEditMenu(QPoint(400, 300));
        if (!bar->isVisible())
            state.SkipWithError("the edit bar did not show");
        state.PauseTiming();
        bar->hide();
        state.ResumeTiming();
    }
    state.counters["page_items"] = BoardItemOrder.size();
}

// Makes the group the selection again after it came back through a paste.
bool reselectPasted(Board &b)
{
    ezPaint *pasted = b.board->store()->items().last();
    if (!pasted || pasted->typeCode() != GroupType)
        return false;
    b.board->store()->setSelection(pasted);
    b.board->canvas()->setSelectedItem(pasted);
    return true;
}

void BM_GroupCommand(benchmark::State &state)
{
    Board &b = theBoard();
    const int command = int(state.range(0));
    ezPaint *group = b.groupSelected();
    if (!group || group->typeCode() != GroupType) {
        state.SkipWithError("no group");
        return;
    }
    state.counters["members"] = Columns * GroupRows;
    for (auto _ : state) {
        switch (command) {
        case 23:   // cut, then the paste brings it back untimed
            b.window->cutobject();
            b.paint();
            state.PauseTiming();
            b.window->pasteobject();
            break;
        case 22:   // paste of a cut group, the cut untimed
            state.PauseTiming();
            b.window->cutobject();
            state.ResumeTiming();
            b.window->pasteobject();
            b.paint();
            state.PauseTiming();
            break;
        default:   // delete, the group pasted back untimed
            state.PauseTiming();
            b.window->copyobject();
            state.ResumeTiming();
            b.window->deleteobject();
            b.paint();
            state.PauseTiming();
            b.window->pasteobject();
            break;
        }
        if (!reselectPasted(b))
            state.SkipWithError("the group did not come back");
        state.ResumeTiming();
    }
    state.counters["page_items"] = BoardItemOrder.size();
}

} // namespace

BENCHMARK(BM_ContextMenuShown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditBarShown)->Unit(benchmark::kMillisecond);
// 23 cut, 22 paste, 25 delete; every run leaves copies in the store, so the runs are few.
BENCHMARK(BM_GroupCommand)->Arg(23)->Arg(22)->Arg(25)->Iterations(15)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runGuiBenchmarks<QApplication>(argc, argv, nullptr, [] {
        theBoard().board = nullptr;
        theBoard().window.reset();
        resetItemOrders();
    });
}
