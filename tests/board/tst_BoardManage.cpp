/*
 * Builds a real board in its window for each test and works it from outside. Simulated presses,
 * moves and releases go in through the fixture, and the tests read back the mode, offsets, items,
 * work records and tool state. The board registers itself in global pointers, so init() makes a
 * new fixture and cleanup() destroys it before the next test. Pointer positions are given in
 * window coordinates, and much of the checking is about how the pan offset turns them into board
 * positions. The table-driven tests near the end mostly call free functions that take plain tool
 * codes and modes.
 */
#include "tests/support/KovaTest.h"

#include "board/BoardFile.h"
#include "board/OfficeExport.h"
#include "board/ezReview.h"
#include "items/EditMenu.h"
#include "items/RichTextEditWin.h"
#include "items/TextEditMenu.h"
#include "tests/board/BoardManageFixture.h"
#include "tools/Character.h"
#include "board/QPanel.h"
#include "tools/Camera_field.h"
#include "tools/Camera_full.h"
#include "tools/Deform.h"
#include "tools/SpotLight.h"
#include "tools/ezTools.h"
#include "tools/ezToolsMgr.h"
#include "tools/jhGui.h"

#include <QDir>

// The board controller: what it is made of and starts with, its modes, the page offset,
// the teaching-tool mode, its state operations and its decisions on their own.
class tst_BoardManage : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void startingValues();
    void workingParts();
    void isTheBoardViewWhileItLives();
    void layersWaitForTheirFirstUse();

    void panModeMovesThePage();
    void resetPanKeepsTheMode();
    void movePageModeDragsEveryItem();
    void enteringMovePageModeDropsThePan();
    void leavingForDrawOrSelectClearsTheSelection_data();
    void leavingForDrawOrSelectClearsTheSelection();
    void blockedInputChangesNothing_data();
    void blockedInputChangesNothing();
    void teachingToolTakesTheBoardPosition();
    void teachingToolValues();
    void leavingTeachingTools();
    void penAndCornerSettings();
    void templateBecomesThePageBackground();

    void offsetEventKeepsEverythingButThePosition();
    void pressItemCodes_data();
    void pressItemCodes();
    void movesThatFeedTheItem_data();
    void movesThatFeedTheItem();
    void doubleClickShapesAndEraserActions();
    void paintRoutes_data();
    void paintRoutes();
    void windowCommandsAreCalledOnlyWhenThere();

private:
    // Held by pointer so that a test can destroy the board halfway through and look at what is
    // left; the reset in cleanup() then finds it empty and does nothing.
    std::unique_ptr<BoardFixture> m_f;
};

void tst_BoardManage::init()
{
    // The probes are joined before the board is built and left after it is destroyed, so they
    // cover its whole life. Keep the two functions mirrored.
    joinBoardProbes();
    // Set to false first, so that startingValues() can tell that building the board turned it to
    // true.
    ReplayStepDone.store(false);
    m_f = std::make_unique<BoardFixture>();
}

void tst_BoardManage::cleanup()
{
    m_f.reset();
    leaveAllProbes();
}

void tst_BoardManage::startingValues()
{
    BoardManage &b = m_f->board;
    QVERIFY(!b.textBusy());
    QCOMPARE(b.textFont().family(), QStringLiteral("新宋体"));
    QCOMPARE(b.textFont().pointSize(), 36);
    QCOMPARE(b.textFont().weight(), 75);
    QVERIFY(!b.textFont().italic());

    const PenStyle &pen = b.penStyle();
    QCOMPARE(pen.colour, QColor(Qt::black));
    // The pen style carries a font of its own, which has to start equal to the board's text font.
    QCOMPARE(pen.font, b.textFont());
    QCOMPARE(pen.penStyle, 1);
    QCOMPARE(pen.fillStyle, 0);
    QCOMPARE(pen.penWidth, 2);
    QCOMPARE(pen.alpha, 128);
    QCOMPARE(b.toolColour(), QColor(Qt::blue));
    QCOMPARE(b.textColour(), QColor(Qt::black));
    QCOMPARE(b.compassColour(), QColor(Qt::black));
    QCOMPARE(b.lineColour(), QColor(Qt::red));
    QCOMPARE(b.boardColourMode(), 0);

    const ToolContext &c = b.context();
    QCOMPARE(QPoint(c.offsetX, c.offsetY), QPoint(0, 0));
    // The context must follow the window, and the next check ties the window to the fixture's
    // constants, on which the expected sizes in other tests rest.
    QCOMPARE(QSize(c.width, c.height), m_f->window.size());
    QCOMPARE(QSize(c.width, c.height), QSize(BoardFixture::Width, BoardFixture::Height));
    QCOMPARE(QPoint(c.pressX, c.pressY), QPoint(0, 0));
    QCOMPARE(c.layer, b.canvas()->drawingLayer());
    QVERIFY(!c.textEdit);
    QVERIFY(c.character);
    // QCOMPARE needs both sides to have the same type, hence the cast to the base class here and
    // in similar checks.
    QCOMPARE(c.character->parentWidget(), static_cast<QWidget *>(&m_f->window));
    QVERIFY(c.character->characters().isEmpty());
    QCOMPARE(c.owner, static_cast<QObject *>(&m_f->window));
    QVERIFY(c.panel);
    QCOMPARE(c.panel, m_f->window.toolPanel());
    QCOMPARE(c.eraserCursor, QStringLiteral(":/images/b_eraser.bmp"));
    QCOMPARE(c.eraserSize, 15);

    QCOMPARE(b.drawing(), 0);
    // The same value that the "draw" row uses further down: a new board is ready for drawing.
    QCOMPARE(b.mode(), 1);
    QVERIFY(!b.inputBlocked());
    QVERIFY(!b.cutPending());
    QCOMPARE(b.shapeContinues(), 0);
    QVERIFY(!b.doubleClicked());
    for (const QPoint &p : {b.panStart(), b.pageOffset(), b.panBase(), b.moveStart(),
                            b.moveOffset(), b.moveBase()})
        QCOMPARE(p, QPoint(0, 0));
    QCOMPARE(b.owner(), static_cast<Widget *>(&m_f->window));
    // The replay's step-done flag starts true with the board.
    QVERIFY(ReplayStepDone.load());
}

void tst_BoardManage::workingParts()
{
    BoardManage &b = m_f->board;
    QCOMPARE(b.pageManager()->pageCount(), 1);
    QCOMPARE(b.pageManager()->currentPageId(), 0);
    QCOMPARE(b.pageManager()->workDir(), WorkDirPath);
    QVERIFY(QFile::exists(WorkDirPath + QStringLiteral("tmp/.0.tpg")));
    // The page manager asks the board-file manager for the annotated document's suffix.
    b.boardFile()->setOfficeSuffix(QStringLiteral("pptx"));
    QCOMPARE(b.pageManager()->officeSuffix(), QStringLiteral("pptx"));
    QVERIFY(b.store()->items().isEmpty());
    QCOMPARE(b.canvas()->screenSize(), QSize(BoardFixture::Width, BoardFixture::Height));
    // A new board's history is not empty; it starts with one entry.
    QCOMPARE(b.history().count(), 1);
    QCOMPARE(b.review()->kind(), int(ezReview::PageReplay));
    QVERIFY(!b.review()->parent());
    QVERIFY(!b.review()->isRunning());
    QVERIFY(b.officeExport());
    QVERIFY(!b.dictThread().isRunning());
    QVERIFY(!b.calcThread().isRunning());

    // The seven teaching tools are made on first use, in the board's size, without
    // changing the tool in use; the compass stays current.
    const int codes[7] = {205, 209, 312, 313, 322, 323, 324};
    // All slots must be empty here, or the loop below could not show that asking for a tool is
    // what creates it.
    for (ezTools *tool : b.teachingTools())
        QVERIFY(!tool);
    // Remembered so that the checks after the loop can show that creating tools does not switch to
    // them.
    ezTools *usedBefore = b.tools()->currentTool;
    const int codeBefore = b.tools()->toolCode;
    // The codes are listed in slot order, so codes[2], 312, must fill slot 2. The second request
    // has to return the same pointer: a tool is made once and then reused.
    for (int i = 0; i < 7; ++i) {
        ezTools *tool = b.teachingTool(codes[i]);
        QVERIFY(tool);
        QCOMPARE(b.teachingTools()[size_t(i)], tool);
        QCOMPARE(b.teachingTool(codes[i]), tool);
        QCOMPARE(tool->boardWidth, BoardFixture::Width);
        QCOMPARE(tool->boardHeight, BoardFixture::Height);
    }
    QCOMPARE(b.tools()->currentTool, usedBefore);
    QCOMPARE(b.tools()->toolCode, codeBefore);
    // An unknown code gives null, so a caller has to check the result before using it.
    QVERIFY(!b.teachingTool(999));
    // qobject_cast returns null for an object of another class, so these lines check which class
    // stands behind each code.
    QVERIFY(qobject_cast<SpotLight *>(b.teachingTool(205)));
    QVERIFY(qobject_cast<Deform *>(b.teachingTool(209)));
    QVERIFY(qobject_cast<Camera_full *>(b.teachingTool(312)));
    QVERIFY(qobject_cast<Camera_field *>(b.teachingTool(313)));
    QVERIFY(b.compass());
    QCOMPARE(static_cast<jhTool *>(b.compass()), b.tools()->compass);
    QCOMPARE(QSize(b.compass()->width(), b.compass()->height()),
             QSize(BoardFixture::Width, BoardFixture::Height));
    QCOMPARE(b.compass()->pivot, QPoint(419, 465));
    // The compass draws with the board's pen, so its colour and width must match the pen style
    // from the start.
    QCOMPARE(b.compass()->penParams().colour, b.penStyle().colour);
    QCOMPARE(b.compass()->penWidth, b.penStyle().penWidth);
    QCOMPARE(b.tools()->toolCode, 317);

    // The bars and the editor belong to the board window and start hidden.
    for (QWidget *w : {static_cast<QWidget *>(b.editMenu()),
                       static_cast<QWidget *>(b.textEditMenu()),
                       static_cast<QWidget *>(b.richTextEditor())}) {
        QVERIFY(w);
        QCOMPARE(w->parentWidget(), static_cast<QWidget *>(&m_f->window));
        // isHidden() tells of the widget's own state. A check for !isVisible() would also pass for
        // a child that is merely inside a window not yet shown.
        QVERIFY(w->isHidden());
    }
    QVERIFY(!b.richTextEditor()->creatingNew);
}

// The board window is built at start behind the desktop panel: a board that has not been
// drawn on holds no screen-size layers yet.
void tst_BoardManage::layersWaitForTheirFirstUse()
{
    // A second window is built here so that nothing, not even the fixture, has used its board yet.
    auto window = std::make_unique<CommandWindow>();
    const ToolContext &c = window->board()->context();
    // Asked before size(), so the answer cannot depend on what the later queries do. The layer
    // object itself exists and is the one the canvas holds.
    QVERIFY(c.layer->isNull());
    QCOMPARE(c.layer, window->board()->canvas()->drawingLayer());
    QCOMPARE(c.layer->size(), QSize(BoardFixture::Width, BoardFixture::Height));
}

void tst_BoardManage::isTheBoardViewWhileItLives()
{
    BoardManage &b = m_f->board;
    QCOMPARE(CurrentBoardView, static_cast<BoardView *>(&b));
    QCOMPARE(CurrentBoard, &b);   // set by the board window that built it
    b.setBoardColourMode(1);
    b.setLinkKind(2);
    // Set on the board and read through boardView(), which shows that both reach the same object.
    QCOMPARE(boardView().boardColourMode(), 1);
    QCOMPARE(boardView().linkKind(), 2);
    QCOMPARE(boardView().pageIdAt(0), 0);
    // The board has one page, so position 1 is past the end and gives -1 instead of a page id.
    QCOMPARE(boardView().pageIdAt(1), -1);
    b.setLineColour(Qt::darkYellow);
    QCOMPARE(boardView().lineColour(), QColor(Qt::darkYellow));
    QCOMPARE(boardView().inkImage(), b.canvas()->inkImage());
    // Checked with nothing selected first, so that the true result below is known to come from the
    // selection.
    QVERIFY(!boardView().canDeleteSelection());
    TableProbe *item = m_f->addItem(406, QRect(10, 10, 20, 20));
    b.store()->setSelection(item);
    QVERIFY(boardView().canDeleteSelection());
    QCOMPARE(boardView().selectionResizeKind(), 1);

    CurrentBoard = &b;
    // This destroys the board, so b refers to nothing from here on. What follows may look at
    // globals only: both pointers must be null and the item order empty.
    m_f.reset();
    QVERIFY(!CurrentBoardView);
    QVERIFY(!CurrentBoard);
    QVERIFY(BoardItemOrder.isEmpty());
}

void tst_BoardManage::panModeMovesThePage()
{
    BoardManage &b = m_f->board;
    b.setMode(BoardManage::PanMode);
    QVERIFY(!m_f->press(QPoint(100, 100)));
    QVERIFY(m_f->move(QPoint(130, 110)));
    // The offset is the pointer's way since the press: (130,110) - (100,100) = (30,10). The
    // context must be updated with it, because the tools take their offset from there.
    QCOMPARE(b.pageOffset(), QPoint(30, 10));
    QCOMPARE(QPoint(b.context().offsetX, b.context().offsetY), QPoint(30, 10));
    QVERIFY(!m_f->release(QPoint(130, 110)));
    // The base keeps the offset reached so far; the next drag is added to it.
    QCOMPARE(b.panBase(), QPoint(30, 10));

    // A second pan goes on from where the first left the page.
    m_f->press(QPoint(50, 50));
    m_f->move(QPoint(40, 45));
    m_f->release(QPoint(40, 45));
    // Base (30,10) plus the drag (40,45) - (50,50) = (-10,-5) gives (20,5).
    QCOMPARE(b.pageOffset(), QPoint(20, 5));

    // Drawing afterwards works in board positions: window position minus the offset.
    b.setMode(BoardManage::DrawMode);
    m_f->useTool(BoardManage::DrawingTools, 210);
    m_f->stroke({QPoint(60, 60), QPoint(80, 70)});
    auto *stroke = dynamic_cast<StrokeProbe *>(b.store()->itemAt(0));
    QVERIFY(stroke);
    // Window (60,60) minus the offset (20,5) is (40,55), and (80,70) becomes (60,65). Without the
    // subtraction the ink would land away from the pointer on a panned page.
    QCOMPARE(stroke->startPoint(), QPoint(40, 55));
    QCOMPARE(stroke->points, (QVector<QPoint>{QPoint(40, 55), QPoint(60, 65)}));
    QCOMPARE(QPoint(b.context().pressX, b.context().pressY), QPoint(40, 55));
}

void tst_BoardManage::resetPanKeepsTheMode()
{
    BoardManage &b = m_f->board;
    b.setMode(BoardManage::PanMode);
    m_f->press(QPoint(10, 10));
    m_f->move(QPoint(25, 40));
    m_f->release(QPoint(25, 40));
    // ResetPanMode acts as a command, not as a mode to stay in. The drag left the offset at
    // (15,30); this clears it with its start and base, and the board goes on in PanMode. A base
    // left behind would make the next drag jump.
    b.setMode(BoardManage::ResetPanMode);
    QCOMPARE(b.mode(), int(BoardManage::PanMode));
    QCOMPARE(b.pageOffset(), QPoint(0, 0));
    QCOMPARE(b.panBase(), QPoint(0, 0));
    QCOMPARE(b.panStart(), QPoint(0, 0));
    QCOMPARE(QPoint(b.context().offsetX, b.context().offsetY), QPoint(0, 0));
    QCOMPARE(b.savedMode(), int(BoardManage::PanMode));
}

void tst_BoardManage::movePageModeDragsEveryItem()
{
    BoardManage &b = m_f->board;
    TableProbe *a = m_f->addItem(406, QRect(10, 10, 20, 20));
    TableProbe *c = m_f->addItem(406, QRect(100, 50, 20, 20));
    b.setMode(BoardManage::MovePageMode);
    QVERIFY(!m_f->press(QPoint(50, 50)));
    // Read right after the press, because the record made on release must carry the time at which
    // the drag began.
    const QTime pressed = m_f->clock;
    QVERIFY(m_f->move(QPoint(60, 55)));
    QCOMPARE(b.moveOffset(), QPoint(10, 5));
    QVERIFY(!m_f->release(QPoint(60, 55)));
    QCOMPARE(b.moveBase(), QPoint(10, 5));
    // Each item moves by the drag (10,5): (10,10) becomes (20,15) and (100,50) becomes (110,55).
    QCOMPARE(a->topLeft(), QPoint(20, 15));
    QCOMPARE(c->topLeft(), QPoint(110, 55));
    QCOMPARE(m_f->lastRecord().action, int(Work::ItemsMoved));
    // One record covers the whole drag and lists the ids of both items in the order they were
    // added.
    QCOMPARE(m_f->lastRecord().items, (QVector<int>{a->itemId(), c->itemId()}));
    QCOMPARE(m_f->lastRecord().start, pressed);

    // The page is painted at the move offset from the picture of all items.
    const QImage shown = m_f->paintWindow();
    QCOMPARE(shown.size(), QSize(BoardFixture::Width, BoardFixture::Height));

    // A second move continues from the first.
    m_f->press(QPoint(0, 0));
    m_f->move(QPoint(5, 0));
    m_f->release(QPoint(5, 0));
    // The offset adds up, (10,5) + (5,0) = (15,5), but the items move by the new drag alone:
    // (20,15) becomes (25,15). Applying the whole offset again would put the item at (35,20).
    QCOMPARE(b.moveOffset(), QPoint(15, 5));
    QCOMPARE(a->topLeft(), QPoint(25, 15));
}

void tst_BoardManage::enteringMovePageModeDropsThePan()
{
    BoardManage &b = m_f->board;
    b.setMode(BoardManage::PanMode);
    m_f->press(QPoint(10, 10));
    m_f->move(QPoint(30, 30));
    m_f->release(QPoint(30, 30));
    QCOMPARE(b.pageOffset(), QPoint(20, 20));
    // The page was panned by (20,20). Entering this mode must clear the offset, the base and the
    // context's copy together, or pointer positions and the picture would no longer agree.
    b.setMode(BoardManage::MovePageMode);
    QCOMPARE(b.pageOffset(), QPoint(0, 0));
    QCOMPARE(b.panBase(), QPoint(0, 0));
    QCOMPARE(QPoint(b.context().offsetX, b.context().offsetY), QPoint(0, 0));
    // Gives the mode that was in use before the switch.
    QCOMPARE(b.savedMode(), int(BoardManage::PanMode));
}

void tst_BoardManage::leavingForDrawOrSelectClearsTheSelection_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("cleared");
    QTest::newRow("draw") << 1 << true;
    QTest::newRow("select") << 2 << true;
    // Pan mode clears the selection as well, although the test's name speaks of draw and select.
    QTest::newRow("pan") << 4 << true;
    QTest::newRow("move page") << 3 << false;
    QTest::newRow("teaching tool") << 5 << false;
}

void tst_BoardManage::leavingForDrawOrSelectClearsTheSelection()
{
    QFETCH(int, mode);
    QFETCH(bool, cleared);
    BoardManage &b = m_f->board;
    TableProbe *item = m_f->addItem(406, QRect(10, 10, 20, 20));
    // The selection is known in three places: the store, the canvas's selected item and its ghost
    // item. A mode change has to clear all three or keep all three, so they are set together here.
    b.store()->setSelection(item);
    b.canvas()->setSelectedItem(item);
    b.canvas()->setGhostItem(item);
    b.setMode(mode);
    QCOMPARE(b.mode(), mode);
    // Comparing the null test with the expected flag lets one line serve the rows that clear and
    // the rows that keep.
    QCOMPARE(b.store()->selection() == nullptr, cleared);
    QCOMPARE(b.canvas()->selectedItem() == nullptr, cleared);
    QCOMPARE(b.canvas()->ghostItem() == nullptr, cleared);
}

void tst_BoardManage::blockedInputChangesNothing_data()
{
    QTest::addColumn<int>("mode");
    for (int mode : {1, 2, 3, 4, 5})
        QTest::newRow(qPrintable(QStringLiteral("mode %1").arg(mode))) << mode;
}

void tst_BoardManage::blockedInputChangesNothing()
{
    QFETCH(int, mode);
    BoardManage &b = m_f->board;
    // Lies under the press at (50,50), so input that was let through could select or move it.
    TableProbe *item = m_f->addItem(406, QRect(40, 40, 40, 40));
    m_f->useTool(BoardManage::DrawingTools, 210);
    b.setMode(mode);
    b.setInputBlocked(true);
    // Counted after the set-up, so that a difference later can come only from the blocked events.
    const int records = m_f->recordCount();
    QVERIFY(!m_f->press(QPoint(50, 50)));
    QVERIFY(!m_f->move(QPoint(70, 60)));
    QVERIFY(!m_f->release(QPoint(70, 60)));
    QVERIFY(!m_f->doubleClick(QPoint(70, 60)));
    QCOMPARE(m_f->recordCount(), records);
    QCOMPARE(b.store()->items().size(), 1);
    QVERIFY(!b.store()->currentItem());
    QCOMPARE(item->topLeft(), QPoint(40, 40));
    QVERIFY(!b.store()->selection());
    QCOMPARE(b.pageOffset(), QPoint(0, 0));
    QCOMPARE(b.moveOffset(), QPoint(0, 0));
    // In the teaching-tool mode the press would go to the compass, so its last position shows
    // whether anything slipped through.
    QCOMPARE(b.compass()->lastPos, QPoint(0, 0));
    QCOMPARE(b.drawing(), 0);
}

void tst_BoardManage::teachingToolTakesTheBoardPosition()
{
    BoardManage &b = m_f->board;
    b.setMode(BoardManage::PanMode);
    m_f->press(QPoint(0, 0));
    m_f->move(QPoint(10, 20));
    m_f->release(QPoint(10, 20));

    // The compass, made last, has the pointer first.
    b.setMode(BoardManage::TeachingToolMode);
    QVERIFY(m_f->press(QPoint(100, 100)));
    // The pan left the offset at (10,20), so the window position (100,100) reaches the compass as
    // (90,80).
    QCOMPARE(b.compass()->lastPos, QPoint(90, 80));

    QVERIFY(b.useTeachingTool(205));
    ezTools *spotlight = b.teachingTool(205);
    QVERIFY(m_f->press(QPoint(50, 60)));
    QVERIFY(b.tools()->pressed);
    QVERIFY(m_f->move(QPoint(70, 60)));
    // The spotlight follows the pointer in board coordinates too: (70,60) - (10,20) = (60,40).
    QCOMPARE(spotlight->centre, QPoint(60, 40));
    QVERIFY(m_f->release(QPoint(70, 60)));
    QVERIFY(!b.tools()->pressed);
    QCOMPARE(spotlight->history.count(), 2);
    // Still the position from before the spotlight was chosen: events go to the tool in use and
    // not to the compass as well.
    QCOMPARE(b.compass()->lastPos, QPoint(90, 80));
    QVERIFY(b.store()->items().isEmpty());
}

void tst_BoardManage::teachingToolValues()
{
    BoardManage &b = m_f->board;
    QVERIFY(b.useTeachingTool(205));
    auto *spotlight = qobject_cast<SpotLight *>(b.teachingTool(205));
    // One setter serves different tools: the value becomes the radius of the spotlight here and
    // the preset of the magnifier below.
    b.setToolValue(30);
    b.setToolShade(90);
    QCOMPARE(spotlight->radius, 30.0);
    QCOMPARE(spotlight->shade, 90);
    QVERIFY(b.useTeachingTool(209));
    auto *magnifier = qobject_cast<Deform *>(b.teachingTool(209));
    b.setToolValue(6);
    // The value 6 given above arrives as 5, and LastMagnifierValue takes the same 5.
    QCOMPARE(magnifier->preset, 5.0);
    QCOMPARE(LastMagnifierValue, 5);
    b.setToolShade(10);
    // The shade of 10 was set while the magnifier was in use, so the spotlight keeps its 90.
    QCOMPARE(spotlight->shade, 90);
}

void tst_BoardManage::leavingTeachingTools()
{
    BoardManage &b = m_f->board;
    QVERIFY(b.useTeachingTool(209));
    ezTools *magnifier = b.teachingTool(209);
    QCOMPARE(b.canvas()->toolOverlay(), magnifier);
    QCOMPARE(b.mode(), int(BoardManage::TeachingToolMode));
    // Moved away from 2.0 so that the check below can see exitTools() put it back.
    magnifier->zoom = 7;
    b.exitTools();
    QCOMPARE(magnifier->zoom, 2.0);
    QVERIFY(!b.canvas()->toolOverlay());
    QCOMPARE(b.mode(), 1);

    // leaveCompass() is tested apart from exitTools(): it has to take off the compass overlay,
    // which is set by hand here, and return to mode 1.
    b.canvas()->setCompassOverlay(b.compass());
    b.setMode(BoardManage::TeachingToolMode);
    b.leaveCompass();
    QVERIFY(!b.canvas()->compassOverlay());
    QCOMPARE(b.mode(), 1);
    // Without an overlay leaving only goes back to drawing.
    b.setMode(BoardManage::TeachingToolMode);
    b.exitTools();
    QCOMPARE(b.mode(), 1);
}

void tst_BoardManage::penAndCornerSettings()
{
    BoardManage &b = m_f->board;
    b.setPenAlpha(40);
    QCOMPARE(b.penStyle().alpha, 40);
    b.setCornerResize(0);
    QVERIFY(!b.store()->cornerResize());
    // The setting is passed as an int: 0 turns it off, and 3 shows that a nonzero value other than
    // 1 turns it on.
    b.setCornerResize(3);
    QVERIFY(b.store()->cornerResize());
    b.setPenColor(Qt::green);
    QCOMPARE(b.penStyle().colour, QColor(Qt::green));
    QFont font(QStringLiteral("Times"), 20);
    b.setTextFont(font);
    QCOMPARE(b.textFont(), font);
}

void tst_BoardManage::templateBecomesThePageBackground()
{
    BoardManage &b = m_f->board;
    QPixmap picture(16, 16);
    picture.fill(Qt::darkCyan);
    b.useTemplate(picture);
    // The picture is 16 x 16, so a coloured pixel at (100,100) shows that the background reaches
    // beyond the picture's own size.
    QCOMPARE(b.canvas()->background().toImage().pixelColor(100, 100), QColor(Qt::darkCyan));
    // The page manager may still be writing the pictures, so the files can be read back only after
    // this wait has succeeded.
    QVERIFY(b.pageManager()->waitForPictures(5000));
    const QImage saved(WorkDirPath + QStringLiteral("tmp/background0.png"));
    QVERIFY(!saved.isNull());
    QCOMPARE(saved.pixelColor(5, 5), QColor(Qt::darkCyan));
    QVERIFY(QFile::exists(WorkDirPath + QStringLiteral("tmp/backgroundView0.png")));

    // Another colour, so that the check cannot pass on the background left by the template.
    picture.fill(Qt::yellow);
    b.setBackgroundPicture(picture);
    QCOMPARE(b.canvas()->background().toImage().pixelColor(0, 0), QColor(Qt::yellow));
}

void tst_BoardManage::offsetEventKeepsEverythingButThePosition()
{
    // The three positions differ from each other, so a mix-up between them would show. Half a
    // pixel in x checks that positions are not rounded.
    QMouseEvent e(QEvent::MouseMove, QPointF(50.5, 40), QPointF(52, 44), QPointF(500, 400),
                  Qt::NoButton, Qt::LeftButton | Qt::RightButton, Qt::ShiftModifier,
                  Qt::MouseEventSynthesizedByQt);
    // The constructor used above takes no timestamp, so a copy of the event has to carry it over
    // separately.
    e.setTimestamp(1234);
    const QMouseEvent moved = offsetEvent(e, QPoint(20, -10));
    QCOMPARE(moved.type(), QEvent::MouseMove);
    // The offset is subtracted: 50.5 - 20 = 30.5 and 40 - (-10) = 50. The window position shifts
    // likewise, while the screen position stays, as it does not depend on the page.
    QCOMPARE(moved.localPos(), QPointF(30.5, 50));
    QCOMPARE(moved.windowPos(), QPointF(32, 54));
    QCOMPARE(moved.screenPos(), QPointF(500, 400));
    QCOMPARE(moved.button(), Qt::NoButton);
    QCOMPARE(moved.buttons(), Qt::LeftButton | Qt::RightButton);
    QCOMPARE(moved.modifiers(), Qt::ShiftModifier);
    QCOMPARE(moved.source(), Qt::MouseEventSynthesizedByQt);
    QCOMPARE(moved.timestamp(), ulong(1234));
}

void tst_BoardManage::pressItemCodes_data()
{
    QTest::addColumn<int>("toolCode");
    QTest::addColumn<int>("shapeCode");
    QTest::addColumn<int>("made");
    QTest::addColumn<bool>("savesLayer");
    // In these rows the layer is saved exactly where the item made has the tool's own code; where
    // the shape code takes over, it is not.
    QTest::newRow("pen") << 210 << 0 << 210 << true;
    QTest::newRow("group 201, triangle") << 201 << 303 << 303 << false;
    QTest::newRow("group 204, free polygon") << 204 << 311 << 311 << false;
    QTest::newRow("group 228, circle") << 228 << 326 << 326 << false;
    // Code 200 gives way to shape 320 but not to 303, as the "direct line, other shape" row shows.
    // The pair of codes decides, not the tool code alone.
    QTest::newRow("line by shape code") << 200 << 320 << 320 << false;
    QTest::newRow("angle by shape code") << 219 << 321 << 321 << false;
    QTest::newRow("direct line, other shape") << 200 << 303 << 200 << true;
    QTest::newRow("recognition pen") << 342 << 0 << 342 << true;
}

void tst_BoardManage::pressItemCodes()
{
    QFETCH(int, toolCode);
    QFETCH(int, shapeCode);
    QFETCH(int, made);
    QFETCH(bool, savesLayer);
    QCOMPARE(pressItemCode(toolCode, shapeCode), made);
    QCOMPARE(pressSavesLayer(toolCode, shapeCode), savesLayer);
}

void tst_BoardManage::movesThatFeedTheItem_data()
{
    QTest::addColumn<int>("toolMode");
    QTest::addColumn<int>("toolCode");
    QTest::addColumn<bool>("feeds");
    QTest::newRow("pen") << 100 << 210 << true;
    QTest::newRow("shape") << 101 << 204 << true;
    QTest::newRow("handwriting") << 106 << 217 << true;
    // In mode 106 the tool code decides: 217 and 342 feed the item, 218 does not.
    QTest::newRow("shape recognition") << 106 << 342 << true;
    QTest::newRow("other recognition pen") << 106 << 218 << false;
    QTest::newRow("stroke eraser") << 103 << 221 << true;
    QTest::newRow("rectangle eraser") << 103 << 222 << true;
    // Erasers share mode 103, yet just 221 and 222 build up an item from the moves; 223 and 224 do
    // not.
    QTest::newRow("object eraser") << 103 << 223 << false;
    QTest::newRow("page eraser") << 103 << 224 << false;
    QTest::newRow("text") << 105 << 0 << false;
}

void tst_BoardManage::movesThatFeedTheItem()
{
    QFETCH(int, toolMode);
    QFETCH(int, toolCode);
    QFETCH(bool, feeds);
    QCOMPARE(moveFeedsItem(toolMode, toolCode), feeds);
}

void tst_BoardManage::doubleClickShapesAndEraserActions()
{
    // The whole range is swept, so a shape added to the rule by mistake fails here as surely as
    // one left out.
    for (int shape = 300; shape < 362; ++shape)
        QCOMPARE(doubleClickEndsShape(shape), shape == 303 || shape == 311 || shape == 321);
    QCOMPARE(eraserAction(221), 11);
    QCOMPARE(eraserAction(222), 12);
    // Starts below 201 and ends above 228, so both edges of the run 201 to 204 and both neighbours
    // of 228 are covered.
    for (int code = 199; code < 230; ++code)
        QCOMPARE(isShapeGroupCode(code), (code >= 201 && code <= 204) || code == 228);
}

void tst_BoardManage::paintRoutes_data()
{
    QTest::addColumn<int>("toolMode");
    QTest::addColumn<int>("toolCode");
    QTest::addColumn<bool>("drawing");
    QTest::addColumn<int>("route");
    // Routes go into the table as int, so the enum need not be declared as a metatype for QFETCH.
    const int surface = int(PaintRoute::Surface);
    QTest::newRow("pen drawing") << 100 << 210 << true << int(PaintRoute::Ink);
    // Differs from the row above in the drawing flag alone: the same pen is painted by another
    // route once it rests.
    QTest::newRow("pen resting") << 100 << 210 << false << surface;
    QTest::newRow("fill") << 100 << 212 << true << int(PaintRoute::SurfaceThenLayer);
    QTest::newRow("stroke eraser") << 103 << 221 << true << int(PaintRoute::CurrentStep);
    QTest::newRow("recogniser") << 106 << 342 << true << int(PaintRoute::CurrentStep);
    QTest::newRow("rectangle eraser") << 103 << 222 << true << surface;
    QTest::newRow("page eraser") << 103 << 224 << true << int(PaintRoute::WholePage);
    QTest::newRow("handwriting") << 106 << 217 << true << int(PaintRoute::Ink);
    QTest::newRow("shape") << 101 << 204 << true << surface;
    QTest::newRow("text") << 105 << 215 << true << surface;
}

void tst_BoardManage::paintRoutes()
{
    QFETCH(int, toolMode);
    QFETCH(int, toolCode);
    QFETCH(bool, drawing);
    QFETCH(int, route);
    QCOMPARE(int(paintRoute(toolMode, toolCode, drawing)), route);
    // Mode 3, which moves the page, takes the first point as its offset; mode 1 takes the second.
    QCOMPARE(paintOffset(3, QPoint(1, 2), QPoint(3, 4)), QPoint(1, 2));
    QCOMPARE(paintOffset(1, QPoint(1, 2), QPoint(3, 4)), QPoint(3, 4));
}

void tst_BoardManage::windowCommandsAreCalledOnlyWhenThere()
{
    QVERIFY(invokeWindowCommand(&m_f->window, "slotPlay"));
    QCOMPARE(m_f->window.commands, QStringList{QStringLiteral("play")});
    QObject plain;
    // A plain QObject has no such slot, and null has no object to ask. Both must give false, so a
    // caller can issue a command without knowing what kind of window it has.
    QVERIFY(!invokeWindowCommand(&plain, "slotPlay"));
    QVERIFY(!invokeWindowCommand(nullptr, "slotPlay"));
}

KOVA_TEST_MAIN(tst_BoardManage)
#include "tst_BoardManage.moc"
