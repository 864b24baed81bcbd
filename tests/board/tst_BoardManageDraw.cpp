/*
 * Sends presses, moves and releases to a board and checks where the resulting item ends up: in the
 * store's list, in the drawing order, in the record history and in the canvas layer. A test
 * usually picks a tool with useTool, plays the pointer events and then reads the board back. Items
 * come from probe classes that log the calls they get, except in the last test, which joins two
 * other item classes in their place. The class table, the probe settings, the death counter and
 * BoardItemOrder are shared beyond a single test, so init and cleanup have to bracket each one.
 */
#include "tests/support/KovaTest.h"

#include "tests/board/BoardManageFixture.h"
#include "tools/TextEdit.h"

#include <QSignalSpy>
#include <QTimerEvent>

// The board controller's draw mode: pens, shapes over several presses, erasers, the
// recognition pen and the window painted through the drawing surface.
class tst_BoardManageDraw : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void penStrokeIsCommittedAndRecorded();
    void clickWithoutStrokeLeavesNothing();
    void toolWithoutItemClassDrawsNothing();
    void pressWhileDrawingFeedsTheItem();
    void shapeContinuedOverPresses_data();
    void shapeContinuedOverPresses();
    void doubleClickOnOtherShapesEndsNothing();
    void unfinishedShapeIsDroppedAfterDoubleClick();
    void directShapeGoesIntoTheLayer();
    void erasers_data();
    void erasers();
    void eraserWithoutStrokeIsDiscarded();
    void objectEraser();
    void otherEraserCodesMakeNothing();
    void recognisedShapesGoToTheWindow_data();
    void recognisedShapesGoToTheWindow();
    void timerTicksReachTheSpray();
    void cancelDrawing();
    void penSettingsReachTheItemBeingDrawn();
    void boardIsPaintedThroughTheSurface();
    void fillIsPaintedIntoTheLayer();
    void otherToolModesMakeNothing();
    void landedPenAndLineItems();

private:
    std::unique_ptr<BoardFixture> m_f;
};

// The join functions of item classes the build has.
void kovaJoinItemTable_Pencil();
// Declared by hand and not through a header, so a renamed function shows up when linking, not when
// compiling.
void kovaJoinItemTable_ezPaintLine();

void tst_BoardManageDraw::init()
{
    joinBoardProbes();
    m_f = std::make_unique<BoardFixture>();
    // Zeroed last, so a probe destroyed while the fixture is built does not count towards the
    // deaths a test expects.
    probeDeaths() = 0;
}

void tst_BoardManageDraw::cleanup()
{
    // The board goes while the probe classes are still joined, the reverse of the order in init.
    m_f.reset();
    leaveAllProbes();
}

// Follows one stroke through its whole life. The press makes an item that store and canvas both
// hold as current; the release moves that same object into the item list and the order, adds one
// record and clears both current pointers.
void tst_BoardManageDraw::penStrokeIsCommittedAndRecorded()
{
    BoardManage &b = m_f->board;
    m_f->useTool(BoardManage::DrawingTools, 211);
    b.setPenColor(Qt::blue);
    const int records = m_f->recordCount();

    // The press returns false although it has started an item, so the result does not tell whether
    // something was created. The eraser test calls the same value pressRepaints.
    QVERIFY(!m_f->press(QPoint(10, 10)));
    // The fixture's clock moves on with later events, so the time has to be kept here to compare
    // it with the start of the record.
    const QTime pressed = m_f->clock;
    QCOMPARE(b.drawing(), 1);
    auto *stroke = dynamic_cast<StrokeProbe *>(b.store()->currentItem());
    QVERIFY(stroke);
    QCOMPARE(b.canvas()->currentItem(), stroke);
    QCOMPARE(stroke->tool, 211);
    // No width is set in this test, so 2 is the width the board or the fixture starts with.
    QCOMPARE(stroke->style.penWidth, 2);
    QCOMPARE(stroke->colour(), QColor(Qt::blue));
    QCOMPARE(stroke->startPoint(), QPoint(10, 10));
    QVERIFY(m_f->move(QPoint(20, 15)));
    QVERIFY(m_f->move(QPoint(30, 25)));
    QVERIFY(m_f->release(QPoint(30, 25)));

    QCOMPARE(b.drawing(), 0);
    QVERIFY(!b.store()->currentItem());
    QVERIFY(!b.canvas()->currentItem());
    QCOMPARE(b.store()->items(), QList<ezPaint *>{stroke});
    QCOMPARE(BoardItemOrder, QList<ezPaint *>{stroke});
    // Ids start at 0 on an empty page, and records name their items by id and not by pointer.
    QCOMPARE(stroke->itemId(), 0);
    QCOMPARE(stroke->log, (QStringList{"create press 10,10", "create move 20,15",
                                       "create move 30,25", "create release 30,25"}));
    QCOMPARE(m_f->recordCount(), records + 1);
    const WorkRecord &r = m_f->lastRecord();
    QCOMPARE(r.action, int(Work::ItemDrawn));
    QCOMPARE(r.items, QVector<int>{0});
    QCOMPARE(r.pageId, 0);
    // The pixel 20,20 is inside the bounds 10,10 to 30,25 but about 3.5 pixels off the path from
    // 20,15 to 30,25, so the check counts on the probe painting its area and not just a thin line.
    QCOMPARE(r.start, pressed);
    // The finished stroke is in the layer the window shows.
    QCOMPARE(b.canvas()->drawingLayer()->toImage().pixelColor(20, 20), QColor(Qt::blue));
}

// With no move between press and release the item made at the press is destroyed at the release.
// List, order and history must then look as if it had never existed, though the release still
// returns true.
void tst_BoardManageDraw::clickWithoutStrokeLeavesNothing()
{
    BoardManage &b = m_f->board;
    m_f->useTool(BoardManage::DrawingTools, 210);
    const int records = m_f->recordCount();
    m_f->press(QPoint(40, 40));
    QVERIFY(m_f->release(QPoint(40, 40)));
    QVERIFY(b.store()->items().isEmpty());
    QVERIFY(!b.store()->currentItem());
    QVERIFY(!b.canvas()->currentItem());
    QVERIFY(BoardItemOrder.isEmpty());
    QCOMPARE(m_f->recordCount(), records);
    QCOMPARE(probeDeaths(), 1);
    QCOMPARE(b.drawing(), 0);
}

void tst_BoardManageDraw::toolWithoutItemClassDrawsNothing()
{
    BoardManage &b = m_f->board;
    // With type 406 out of the table, tool 200 has no class to make its item from. The entry comes
    // back when the next init joins the probes.
    ItemClassTable::leave(406);
    m_f->useTool(BoardManage::DrawingTools, 200);
    const int records = m_f->recordCount();
    QVERIFY(!m_f->press(QPoint(10, 10)));
    QVERIFY(m_f->move(QPoint(20, 20)));
    QVERIFY(!m_f->release(QPoint(20, 20)));
    QCOMPARE(b.drawing(), 0);
    QVERIFY(b.store()->items().isEmpty());
    QCOMPARE(m_f->recordCount(), records);

    // The board is not left waiting: the next tool draws.
    m_f->useTool(BoardManage::DrawingTools, 210);
    m_f->stroke({QPoint(10, 10), QPoint(30, 30)});
    QCOMPARE(b.store()->items().size(), 1);
    QCOMPARE(m_f->lastRecord().action, int(Work::ItemDrawn));
}

void tst_BoardManageDraw::pressWhileDrawingFeedsTheItem()
{
    BoardManage &b = m_f->board;
    // A pen release that does not end the item keeps the board drawing it.
    m_f->useTool(BoardManage::DrawingTools, 303);
    // Two presses cannot supply 99 corners, so the shape cannot finish in this test.
    ShapeProbe::minCorners = 99;
    m_f->press(QPoint(10, 10));
    auto *shape = dynamic_cast<ShapeProbe *>(b.store()->currentItem());
    QVERIFY(shape);
    QVERIFY(!m_f->release(QPoint(10, 10)));
    QCOMPARE(b.drawing(), 1);
    // Because drawing is still 1, this press goes to the current item and adds a second point; it
    // does not create another item.
    QVERIFY(!m_f->press(QPoint(50, 50)));
    QCOMPARE(b.store()->currentItem(), shape);
    QCOMPARE(shape->points, (QVector<QPoint>{QPoint(10, 10), QPoint(50, 50)}));
    // The context follows the latest press, not the one that started the item.
    QCOMPARE(QPoint(b.context().pressX, b.context().pressY), QPoint(50, 50));
}

// Each row gives the group, the shape picked in it and the type the item must report. The shape,
// not the group, becomes the item's tool: 303 in group 201 gives tool 303 and type 409.
void tst_BoardManageDraw::shapeContinuedOverPresses_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("shape");
    QTest::addColumn<int>("type");
    QTest::newRow("triangle") << 201 << 303 << 409;
    QTest::newRow("free polygon") << 204 << 311 << 417;
    QTest::newRow("angle") << 228 << 321 << 423;
}

// Two flags carry a shape across presses. A release clears drawing but sets shapeContinues, which
// makes the next press resume the current item; a double click sets doubleClicked, and the release
// after it commits the shape and clears both.
void tst_BoardManageDraw::shapeContinuedOverPresses()
{
    QFETCH(int, group);
    QFETCH(int, shape);
    QFETCH(int, type);
    BoardManage &b = m_f->board;
    m_f->useTool(BoardManage::ShapeTools, group, shape);
    const int records = m_f->recordCount();

    m_f->press(QPoint(10, 10));
    // Taken at the first press, since the record must start there however many presses follow.
    const QTime started = m_f->clock;
    auto *item = dynamic_cast<ShapeProbe *>(b.store()->currentItem());
    QVERIFY(item);
    QCOMPARE(item->typeCode(), type);
    QCOMPARE(item->tool, shape);
    m_f->move(QPoint(40, 10));
    QVERIFY(m_f->release(QPoint(40, 10)));
    QCOMPARE(b.shapeContinues(), 1);
    // Between presses drawing is 0 while the open shape is still the store's current item, so a
    // zero here does not mean that there is nothing to continue or cancel.
    QCOMPARE(b.drawing(), 0);
    QVERIFY(b.store()->items().isEmpty());

    // Each further press adds to the same shape.
    for (const QPoint &p : {QPoint(40, 10), QPoint(40, 50)}) {
        QVERIFY(!m_f->press(p));
        QCOMPARE(b.store()->currentItem(), item);
        QCOMPARE(b.canvas()->currentItem(), item);
        QVERIFY(m_f->release(p));
        QCOMPARE(b.shapeContinues(), 1);
    }
    // The three presses at 10,10, 40,10 and 40,50 account for the three points; the move to 40,10
    // left no extra corner.
    QCOMPARE(item->points.size(), 3);

    // The double click ends it: the release after it commits the shape.
    QVERIFY(!m_f->doubleClick(QPoint(40, 50)));
    // The double click by itself commits nothing. It only raises the flag that the following
    // release acts on.
    QVERIFY(b.doubleClicked());
    QVERIFY(m_f->release(QPoint(40, 50)));
    QCOMPARE(b.store()->items(), QList<ezPaint *>{item});
    QCOMPARE(BoardItemOrder, QList<ezPaint *>{item});
    QCOMPARE(b.shapeContinues(), 0);
    QVERIFY(!b.doubleClicked());
    QCOMPARE(b.drawing(), 0);
    QVERIFY(!b.canvas()->currentItem());
    QCOMPARE(m_f->recordCount(), records + 1);
    QCOMPARE(m_f->lastRecord().action, int(Work::ItemDrawn));
    QCOMPARE(m_f->lastRecord().start, started);
    QVERIFY(item->log.contains(QStringLiteral("create double 40,50")));

    // The next press starts a new shape.
    m_f->press(QPoint(100, 100));
    // The committed item is still alive in the store, so its address cannot have been reused and
    // the comparison is meaningful.
    QVERIFY(b.store()->currentItem() != item);
}

void tst_BoardManageDraw::doubleClickOnOtherShapesEndsNothing()
{
    BoardManage &b = m_f->board;
    // A rectangle is done at its first release.
    m_f->useTool(BoardManage::ShapeTools, 201, 306);
    m_f->press(QPoint(10, 10));
    m_f->release(QPoint(10, 10));
    m_f->doubleClick(QPoint(10, 10));
    QVERIFY(!b.doubleClicked());
}

void tst_BoardManageDraw::unfinishedShapeIsDroppedAfterDoubleClick()
{
    BoardManage &b = m_f->board;
    // Three corners are required and the single press gives one, so the shape is still incomplete
    // when the double click ends it. The flags must be reset as after a commit, but nothing is
    // stored or recorded.
    ShapeProbe::minCorners = 3;
    m_f->useTool(BoardManage::ShapeTools, 204, 311);
    const int records = m_f->recordCount();
    m_f->press(QPoint(10, 10));
    m_f->release(QPoint(10, 10));
    m_f->doubleClick(QPoint(10, 10));
    QVERIFY(!m_f->release(QPoint(10, 10)));
    QCOMPARE(b.shapeContinues(), 0);
    QVERIFY(!b.doubleClicked());
    QCOMPARE(b.drawing(), 0);
    QVERIFY(b.store()->items().isEmpty());
    QCOMPARE(m_f->recordCount(), records);
    // The next press begins again rather than adding to the dropped shape.
    QCOMPARE(probeDeaths(), 0);
    m_f->press(QPoint(60, 60));
    // The dropped shape outlives its release and is destroyed only when this press replaces it.
    QCOMPARE(probeDeaths(), 1);
    QCOMPARE(dynamic_cast<ShapeProbe *>(b.store()->currentItem())->points,
             QVector<QPoint>{QPoint(60, 60)});
}

// Shape 320 is complete at its first release. It needs no double click and leaves shapeContinues
// at 0, so the next press would not resume it.
void tst_BoardManageDraw::directShapeGoesIntoTheLayer()
{
    BoardManage &b = m_f->board;
    b.setPenColor(Qt::red);
    m_f->useTool(BoardManage::ShapeTools, 200, 320);
    m_f->stroke({QPoint(50, 50), QPoint(90, 80)});
    QCOMPARE(b.store()->items().size(), 1);
    auto *line = dynamic_cast<StrokeProbe *>(b.store()->itemAt(0));
    QCOMPARE(line->tool, 320);
    QCOMPARE(line->typeCode(), 406);
    QCOMPARE(BoardItemOrder.size(), 1);
    QCOMPARE(b.shapeContinues(), 0);
    QCOMPARE(m_f->lastRecord().action, int(Work::ItemDrawn));
    QCOMPARE(b.canvas()->drawingLayer()->toImage().pixelColor(70, 70), QColor(Qt::red));
}

// The small flag changes the state of the stroke eraser but neither its record action nor its
// type. Only code 221 makes the press itself return true.
void tst_BoardManageDraw::erasers_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("small");
    QTest::addColumn<bool>("pressRepaints");
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("type");
    QTest::newRow("stroke eraser") << 221 << false << true << 11 << 418;
    QTest::newRow("small stroke eraser") << 221 << true << true << 11 << 418;
    QTest::newRow("rectangle eraser") << 222 << false << false << 12 << 419;
}

void tst_BoardManageDraw::erasers()
{
    QFETCH(int, code);
    QFETCH(bool, small);
    QFETCH(bool, pressRepaints);
    QFETCH(int, action);
    QFETCH(int, type);
    BoardManage &b = m_f->board;
    // Lies under the whole eraser path from 20,20 to 30,30, so the checks below can show that
    // erasing over an item neither removes it nor changes the order.
    TableProbe *below = m_f->addItem(406, QRect(10, 10, 50, 50));
    m_f->useTool(BoardManage::EraserTools, code);
    QCOMPARE(m_f->press(QPoint(20, 20), small), pressRepaints);
    const QTime pressed = m_f->clock;
    auto *eraser = dynamic_cast<StrokeProbe *>(b.store()->currentItem());
    QVERIFY(eraser);
    QCOMPARE(eraser->typeCode(), type);
    QCOMPARE(eraser->smallEraser, small);
    QCOMPARE(b.canvas()->currentItem(), eraser);
    QCOMPARE(b.drawing(), 1);
    QVERIFY(m_f->move(QPoint(30, 30)));
    QVERIFY(m_f->release(QPoint(30, 30)));
    // One point from the press and one from the move; the release at 30,30 adds none.
    QCOMPARE(eraser->points.size(), 2);
    // The eraser joins the page's items and history, never the drawing order.
    QCOMPARE(b.store()->items().size(), 2);
    QCOMPARE(b.store()->items().last(), eraser);
    QCOMPARE(BoardItemOrder, QList<ezPaint *>{below});
    QCOMPARE(m_f->lastRecord().action, action);
    // The record names the eraser itself, not the item it passed over.
    QCOMPARE(m_f->lastRecord().items, QVector<int>{eraser->itemId()});
    QCOMPARE(m_f->lastRecord().start, pressed);
    QVERIFY(!b.canvas()->currentItem());
    QCOMPARE(b.drawing(), 0);
}

// Erasers follow the same rule as pens: without a move the item is destroyed at the release and no
// record is written.
void tst_BoardManageDraw::eraserWithoutStrokeIsDiscarded()
{
    BoardManage &b = m_f->board;
    m_f->useTool(BoardManage::EraserTools, 221);
    const int records = m_f->recordCount();
    m_f->press(QPoint(20, 20));
    QVERIFY(m_f->release(QPoint(20, 20)));
    QVERIFY(b.store()->items().isEmpty());
    QCOMPARE(m_f->recordCount(), records);
    QCOMPARE(probeDeaths(), 1);
}

// This eraser makes no item of its own. On release it takes the topmost item under the pointer out
// of the drawing order and marks it deleted, but leaves it in the store's list, so records that
// name its id can still find it.
void tst_BoardManageDraw::objectEraser()
{
    BoardManage &b = m_f->board;
    // The two squares share the area from 40,40 to 69,69, so a tap at 50,50 hits both and one at
    // 200,200 hits neither. The one added later is on top.
    TableProbe *low = m_f->addItem(406, QRect(10, 10, 60, 60));
    TableProbe *top = m_f->addItem(406, QRect(40, 40, 60, 60));
    m_f->useTool(BoardManage::EraserTools, 223);

    // A tap on empty board takes nothing away.
    const int records = m_f->recordCount();
    QVERIFY(!m_f->press(QPoint(200, 200)));
    QVERIFY(m_f->release(QPoint(200, 200)));
    QCOMPARE(m_f->recordCount(), records);
    QCOMPARE(BoardItemOrder.size(), 2);

    // A tap where both lie takes the topmost.
    m_f->press(QPoint(50, 50));
    const QTime pressed = m_f->clock;
    QVERIFY(m_f->release(QPoint(50, 50)));
    QCOMPARE(BoardItemOrder, QList<ezPaint *>{low});
    QCOMPARE(m_f->recordCount(), records + 1);
    QCOMPARE(m_f->lastRecord().action, int(Work::ItemsDeleted));
    QCOMPARE(m_f->lastRecord().items, QVector<int>{top->itemId()});
    QVERIFY(m_f->lastRecord().start > pressed);   // the time of the release, not the press
    // A deletion is noted twice: in the board's records by id, and as the last entry of the item's
    // own history.
    const ezOpRecord *last = top->history().record(top->history().count() - 1);
    QCOMPARE(last->kind, int(ezOpRecord::Deleted));
    QVERIFY(top->isDeleted());
    QCOMPARE(b.store()->items().size(), 2);
    QCOMPARE(b.drawing(), 0);
}

void tst_BoardManageDraw::otherEraserCodesMakeNothing()
{
    BoardManage &b = m_f->board;
    // The press at 20,20 lands on this item, so its survival shows that code 224 erases nothing.
    m_f->addItem(406, QRect(10, 10, 60, 60));
    m_f->useTool(BoardManage::EraserTools, 224);
    const int records = m_f->recordCount();
    QVERIFY(!m_f->press(QPoint(20, 20)));
    QVERIFY(m_f->move(QPoint(30, 30)));
    QVERIFY(!m_f->release(QPoint(30, 30)));
    QVERIFY(!b.store()->currentItem());
    QCOMPARE(m_f->recordCount(), records);
    QCOMPARE(BoardItemOrder.size(), 1);
}

void tst_BoardManageDraw::recognisedShapesGoToTheWindow_data()
{
    QTest::addColumn<int>("recognises");
    QTest::addColumn<int>("polygons");
    QTest::addColumn<int>("circles");
    QTest::newRow("triangle") << 1 << 1 << 0;
    QTest::newRow("circle") << 2 << 0 << 1;
    QTest::newRow("nothing") << 0 << 0 << 0;
}

void tst_BoardManageDraw::recognisedShapesGoToTheWindow()
{
    QFETCH(int, recognises);
    QFETCH(int, polygons);
    QFETCH(int, circles);
    BoardManage &b = m_f->board;
    // Makes the global board the same one whose tool signals are watched below.
    CurrentBoard = &b;
    RecognizerProbe::recognises = recognises;
    // A spy counts only what is emitted after it is created, so both must exist before the stroke.
    QSignalSpy polygon(b.tools(), &ezToolsMgr::GraphScript_AddPolygon);
    QSignalSpy circle(b.tools(), &ezToolsMgr::GraphScript_AddCircle);
    m_f->useTool(BoardManage::RecognitionTools, 342);
    const int records = m_f->recordCount();
    m_f->press(QPoint(10, 70));
    auto *pen = dynamic_cast<RecognizerProbe *>(b.store()->currentItem());
    QVERIFY(pen);
    m_f->move(QPoint(60, 70));
    QVERIFY(m_f->release(QPoint(35, 20)));
    QCOMPARE(polygon.count(), polygons);
    QCOMPARE(circle.count(), circles);
    if (polygons) {
        // The expected corners 10,20 and 60,70 match the box around the three pointer positions
        // 10,70, 60,70 and 35,20.
        QCOMPARE(polygon.at(0).at(0).toPoint(), QPoint(10, 20));
        QCOMPARE(polygon.at(0).at(1).toPoint(), QPoint(60, 70));
        QCOMPARE(polygon.at(0).at(4).toInt(), 4);
    }
    if (circles)
        QCOMPARE(circle.at(0).at(0).toPoint(), QPoint(40, 50));
    // Checked on each row, so neither a recognised shape nor a failed recognition may leave
    // something pending.
    QVERIFY(!b.tools()->polygonPending());
    QVERIFY(!b.tools()->circlePending());
    // The recogniser's own item is never part of the page.
    QVERIFY(b.store()->items().isEmpty());
    // Unlike a pen stroke, this item stays current in the store after its release, while the
    // canvas lets go of it and drawing drops to 0.
    QCOMPARE(b.store()->currentItem(), pen);
    QVERIFY(!b.canvas()->currentItem());
    QCOMPARE(b.drawing(), 0);
    QCOMPARE(m_f->recordCount(), records);
    QVERIFY(pen->log.contains(QStringLiteral("create move 60,70")));
}

// A tick is passed on only in draw mode with the drawing tools active. Three ticks are sent while
// the spray item exists and one arrives: the second comes with the shape tools, the third in
// select mode.
void tst_BoardManageDraw::timerTicksReachTheSpray()
{
    BoardManage &b = m_f->board;
    m_f->useTool(BoardManage::DrawingTools, 214);
    m_f->press(QPoint(10, 10));
    auto *spray = dynamic_cast<StrokeProbe *>(b.store()->currentItem());
    // The event is handed over directly, so no timer or event loop has to run.
    QTimerEvent tick(1);
    b.timerTick(&tick);
    QCOMPARE(spray->log.last(), QStringLiteral("create timer"));
    b.setToolMode(BoardManage::ShapeTools);
    b.timerTick(&tick);
    b.setMode(BoardManage::SelectMode);
    b.setToolMode(BoardManage::DrawingTools);
    b.timerTick(&tick);
    QCOMPARE(spray->log.count(QStringLiteral("create timer")), 1);
}

void tst_BoardManageDraw::cancelDrawing()
{
    BoardManage &b = m_f->board;
    // The return value tells whether there was something to cancel; on an idle board it is false.
    QVERIFY(!b.cancelDrawing());
    m_f->useTool(BoardManage::DrawingTools, 210);
    m_f->press(QPoint(10, 10));
    m_f->move(QPoint(30, 30));
    QVERIFY(b.cancelDrawing());
    QCOMPARE(probeDeaths(), 1);
    QVERIFY(!b.store()->currentItem());
    QVERIFY(!b.canvas()->currentItem());
    QCOMPARE(b.drawing(), 0);
    // The release that ends a cancelled gesture still arrives, and it must find nothing to commit.
    QVERIFY(!m_f->release(QPoint(30, 30)));
    QVERIFY(b.store()->items().isEmpty());

    // An open shape is dropped too, and the next press starts afresh.
    m_f->useTool(BoardManage::ShapeTools, 204, 311);
    m_f->press(QPoint(10, 10));
    m_f->release(QPoint(10, 10));
    // Here drawing is already 0 and only shapeContinues marks the open shape, so cancelling cannot
    // depend on drawing alone.
    QVERIFY(b.cancelDrawing());
    QCOMPARE(b.shapeContinues(), 0);
    QVERIFY(!b.store()->currentItem());

    m_f->press(QPoint(10, 10));
    b.setMode(BoardManage::SelectMode);
    // In select mode the answer is false even though a press has just begun a shape.
    QVERIFY(!b.cancelDrawing());
}

void tst_BoardManageDraw::penSettingsReachTheItemBeingDrawn()
{
    BoardManage &b = m_f->board;
    m_f->useTool(BoardManage::DrawingTools, 210);
    m_f->press(QPoint(10, 10));
    ezPaint *item = b.store()->currentItem();
    b.setPenColor(Qt::magenta);
    QCOMPARE(item->colour(), QColor(Qt::magenta));
    QFont font(QStringLiteral("Times"), 12);
    b.setTextFont(font);
    QCOMPARE(item->font(), font);
    TextEdit box;
    // While the context holds an editor, a new font also goes to the editor's tool bar. The board
    // only borrows this local object.
    b.context().textEdit = &box;
    QFont other(QStringLiteral("Courier"), 14);
    b.setTextFont(other);
    QCOMPARE(box.toolBarFont(), other);
    // The board lives until cleanup but box ends with this function, so the pointer has to be
    // taken back here.
    b.context().textEdit = nullptr;

    // Once the item is done, the settings only change the board's pen.
    m_f->move(QPoint(20, 20));
    // The move before this release keeps item alive. A click without a stroke would be destroyed,
    // and the checks below would read a dead object.
    m_f->release(QPoint(20, 20));
    b.setPenColor(Qt::cyan);
    QCOMPARE(item->colour(), QColor(Qt::magenta));
    QCOMPARE(b.penStyle().colour, QColor(Qt::cyan));
}

void tst_BoardManageDraw::boardIsPaintedThroughTheSurface()
{
    BoardManage &b = m_f->board;
    b.setPenColor(Qt::blue);
    m_f->useTool(BoardManage::DrawingTools, 210);
    m_f->stroke({QPoint(20, 20), QPoint(40, 40)});
    QImage shown = m_f->paintWindow();
    QCOMPARE(shown.pixelColor(30, 30), QColor(Qt::blue));

    // While a stroke is drawn the window shows the layer and the ink, not the item: the
    // pen draws its own ink.
    b.setPenColor(Qt::red);
    m_f->press(QPoint(100, 100));
    m_f->move(QPoint(140, 140));
    shown = m_f->paintWindow();
    QCOMPARE(shown.pixelColor(30, 30), QColor(Qt::blue));
    QVERIFY(shown.pixelColor(120, 120) != QColor(Qt::red));
    // Ink reaches the window where it is said to have changed, as the pen says it.
    b.canvas()->inkImage()->setPixelColor(120, 120, Qt::green);
    b.canvas()->addInkDirty(QRect(120, 120, 1, 1));
    shown = m_f->paintWindow();
    QCOMPARE(shown.pixelColor(120, 120), QColor(Qt::green));
    m_f->release(QPoint(140, 140));
    shown = m_f->paintWindow();
    // The green ink no longer covers this pixel: after the release the window shows the committed
    // stroke from the layer.
    QCOMPARE(shown.pixelColor(120, 120), QColor(Qt::red));

    // A panned page is painted at its offset.
    b.setMode(BoardManage::PanMode);
    m_f->press(QPoint(0, 0));
    m_f->move(QPoint(50, 0));
    m_f->release(QPoint(50, 0));
    shown = m_f->paintWindow();
    // The drag from 0,0 to 50,0 shifts the page by 50, so the blue pixel at 30,30 now appears at
    // 80,30.
    QCOMPARE(shown.pixelColor(80, 30), QColor(Qt::blue));
}

void tst_BoardManageDraw::fillIsPaintedIntoTheLayer()
{
    BoardManage &b = m_f->board;
    b.setPenColor(Qt::darkGreen);
    m_f->useTool(BoardManage::DrawingTools, 212);
    m_f->press(QPoint(10, 10));
    m_f->move(QPoint(50, 50));
    // The fill has its box only at its release; give it one to paint now.
    static_cast<StrokeProbe *>(b.store()->currentItem())->setBox(QPoint(10, 10), QPoint(50, 50));
    // Called for its effect on the layer, not for the image. A fill goes into the layer while it
    // is still being drawn, unlike the pen stroke in the test above.
    m_f->paintWindow();
    QCOMPARE(b.canvas()->drawingLayer()->toImage().pixelColor(30, 30), QColor(Qt::darkGreen));
}

void tst_BoardManageDraw::otherToolModesMakeNothing()
{
    BoardManage &b = m_f->board;
    // Tool 210 draws when the drawing tools are active, so here the tool mode alone stops it. The
    // board is shared by all passes, so an item left by one would fail the next.
    for (int toolMode : {0, 102, 104, 105, 107}) {
        m_f->useTool(toolMode, 210);
        QVERIFY(!m_f->press(QPoint(10, 10)));
        m_f->move(QPoint(30, 30));
        QVERIFY(!m_f->release(QPoint(30, 30)));
        QVERIFY(!b.store()->currentItem());
        QVERIFY(b.store()->items().isEmpty());
    }
}

void tst_BoardManageDraw::landedPenAndLineItems()
{
    // The probes must leave first so that the types used below come from the joined classes. This
    // works with a board already built, because an item's class is needed only at the press.
    leaveAllProbes();
    kovaJoinItemTable_Pencil();
    kovaJoinItemTable_ezPaintLine();
    BoardManage &b = m_f->board;
    b.setPenColor(Qt::blue);
    m_f->useTool(BoardManage::DrawingTools, 211);
    m_f->press(QPoint(20, 20));
    // Forty steps of one pixel give a diagonal from 20,20 to 60,60 that passes through the tested
    // pixel 40,40.
    for (int i = 1; i <= 40; ++i)
        m_f->move(QPoint(20 + i, 20 + i));
    // The pen renders into the surface's ink, which the window shows while it draws.
    QImage shown = m_f->paintWindow();
    // Ranges and not an exact colour, so a pixel blended at the edge of the stroke still passes.
    QVERIFY(shown.pixelColor(40, 40).blue() > 200);
    QVERIFY(shown.pixelColor(40, 40).red() < 100);
    QVERIFY(m_f->release(QPoint(60, 60)));
    ezPaint *pen = b.store()->itemAt(0);
    QVERIFY(pen);
    QCOMPARE(pen->typeCode(), 400);
    QCOMPARE(BoardItemOrder, QList<ezPaint *>{pen});
    QCOMPARE(m_f->lastRecord().action, int(Work::ItemDrawn));
    // The ink must be transparent again once the stroke is in the layer, or the window would paint
    // it from both.
    QCOMPARE(qAlpha(b.canvas()->inkImage()->pixel(40, 40)), 0);
    shown = m_f->paintWindow();
    QVERIFY(shown.pixelColor(40, 40).blue() > 200);
    QVERIFY(shown.pixelColor(40, 40).red() < 100);

    m_f->useTool(BoardManage::ShapeTools, 200, 320);
    m_f->stroke({QPoint(100, 100), QPoint(150, 120), QPoint(200, 150)});
    ezPaint *line = b.store()->itemAt(1);
    QVERIFY(line);
    QCOMPARE(line->typeCode(), 406);
    QCOMPARE(BoardItemOrder, (QList<ezPaint *>{pen, line}));
    QCOMPARE(m_f->lastRecord().items, QVector<int>{1});
    QCOMPARE(b.shapeContinues(), 0);
}

// The class with Q_OBJECT is declared in a source file, so its moc output has to be included at
// the end; without it the meta-object code would be undefined at link time.
KOVA_TEST_MAIN(tst_BoardManageDraw)
#include "tst_BoardManageDraw.moc"
