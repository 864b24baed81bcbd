/*
 * Runs the stroke eraser and the rectangle eraser over probe items with known boxes and counts
 * what is left on them. Items are registered with a fake view and a global order list, where the
 * erasers find them by position and later by id. A stroke collects squares in a shared stencil and
 * turns them into item masks at the release, while a rectangle is added to an item's list in the
 * item's own coordinates. Undo, redo and replay go from the eraser's touched ids to those items,
 * so the ids in a record must match the ones on the board. The globals set here have to be reset
 * between tests.
 */
#include "tests/support/KovaTest.h"

#include "board/BoardItemOrder.h"
#include "board/EraseBuffers.h"
#include "board/ezCanvas.h"
#include "items/EraseMask.h"
#include "items/ezPaintEraser.h"
#include "items/ezPaintEraserRect.h"
#include "board/ezItemStore.h"
#include "main/ProgramGlobals.h"
#include "tools/MouseInputWid.h"
#include "tests/items/ItemRecordBytes.h"
#include "tests/items/ShapeTestKit.h"
#include "tests/support/FakeBoardView.h"

// The stroke and rectangle erasers: the line walk, what they pass over, the masks and
// rectangles they leave on items, undo, redo and replay through the touched items, and
// their records.
class tst_erasers : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void lineWalk_data();
    void lineWalk();
    void strokeStoresEveryPositionPerItem();
    void skipLists_data();
    void skipLists();
    void releaseAndsTheStencilIntoEachMask();
    void changedBoxGetsAFreshMask();
    void releaseBeforeAPaintKeepsTheLastSquares();
    void eraserThatTouchedNothing();
    void strokeUndoRedoAndReplay();
    void strokeRecordBytes();

    void rectangleDrag();
    void rectangleInsideAnErasedOneAddsNothing();
    void rectangleUndoRedoAndReplay();
    void rectangleRecordBytes();

    void damagedRecordsAreRefused_data();
    void damagedRecordsAreRefused();
    void erasedPixelsShowThePageBackground();
    void shownPanelIsErasedInsteadOfTheBoard();

private:
    ItemProbe *addItem(const QRect &box, int type = 499);

    std::unique_ptr<FakeBoardView> m_view;
    std::vector<std::unique_ptr<ItemProbe>> m_items;
};

namespace {
bool feedAt(ezPaint &item, QEvent::Type type, const QPoint &p)
{
    return feed(item, type, p.x(), p.y());
}

// A stroke eraser pressed at the first point, moved through the rest and released there.
std::unique_ptr<ezPaintEraser> stroke(int radius, const QVector<QPoint> &path)
{
    // The constructor already meets items at the first point, so the press at the same place adds
    // no position and only the later points extend the walk.
    auto eraser = std::make_unique<ezPaintEraser>(radius, path.first().x(), path.first().y());
    feedAt(*eraser, QEvent::MouseButtonPress, path.first());
    for (const QPoint &p : path.mid(1))
        feedAt(*eraser, QEvent::MouseMove, p);
    // The squares are cleared from the stencil as they are painted.
    QPixmap layer(ScreenWidth, ScreenHeight);
    QImage screen(ScreenWidth, ScreenHeight, QImage::Format_ARGB32);
    {
        // Painting needs its own scope so that the painter has let go of the image before the
        // release is fed.
        QPainter painter(&screen);
        eraser->paintReplay(&painter, &layer, QPoint());
    }
    feedAt(*eraser, QEvent::MouseButtonRelease, path.last());
    return eraser;
}

// The drag is finished when this returns, so the items already carry the rectangle and its history
// record.
std::unique_ptr<ezPaintEraserRect> rectangle(const QPoint &from, const QPoint &to)
{
    auto eraser = std::make_unique<ezPaintEraserRect>(from.x(), from.y());
    feedAt(*eraser, QEvent::MouseButtonPress, from);
    feedAt(*eraser, QEvent::MouseMove, to);
    feedAt(*eraser, QEvent::MouseButtonRelease, to);
    return eraser;
}

// A mask record keeps the width and height as x and y of its first step and the run words beside
// it. A record without steps gives an empty array, which equals no real mask.
QByteArray decoded(const ezOpRecord &r)
{
    if (r.steps.isEmpty())
        return QByteArray();
    QByteArray bytes(r.steps[0].x * r.steps[0].y, char(1));
    decodeEraseMask(bytes, r.maskWords);
    return bytes;
}

// A mask byte of 0 is an erased pixel, so this is the erased area in pixels.
int zeros(const QByteArray &mask)
{
    return int(mask.count(char(0)));
}
}

// The id is the item's index in m_items, taken before the push, so the first item of a test is 0,
// the next 1. m_items owns the probe. The view and BoardItemOrder get the bare pointer and must be
// emptied before it is used again. The box includes its bottom-right corner: (10,10)-(59,39) is 50
// by 30 pixels.
ItemProbe *tst_erasers::addItem(const QRect &box, int type)
{
    auto item = std::make_unique<ItemProbe>(box.left(), box.top());
    item->setBox(box.topLeft(), box.bottomRight());
    item->setTypeCode(type);
    item->setItemId(int(m_items.size()));
    ItemProbe *raw = item.get();
    m_view->items << raw;
    BoardItemOrder << raw;
    m_items.push_back(std::move(item));
    return raw;
}

// The screen size is set before an eraser or layer is made, because the helpers size their pixmaps
// from it. The yellow background tells an erased pixel from the black that screens are filled
// with.
void tst_erasers::init()
{
    ScreenWidth = 400;
    ScreenHeight = 300;
    m_view = std::make_unique<FakeBoardView>();
    m_view->background = QPixmap(400, 300);
    m_view->background.fill(Qt::yellow);
}

// The order lists still hold pointers to the probes just freed, and the erase buffers are shared
// between erasers. Without these resets the next test would start with dead items and a used
// stencil.
void tst_erasers::cleanup()
{
    m_view.reset();
    m_items.clear();
    resetItemOrders();
    resetEraseBuffers();
    resetProgramGlobals();
}

void tst_erasers::lineWalk_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QVector<QPoint>>("walk");
    // A walk leaves out its start and includes its end, with one position per pixel of the longer
    // axis. Here y grows 0.4 a step: 0.4, 0.8, 1.2, 1.6, 2.0 round to 0, 1, 1, 2, 2.
    QTest::newRow("flat") << QPoint(0, 0) << QPoint(5, 2)
                          << QVector<QPoint>{{1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}};
    // Now y is the longer axis, five steps up, and x falls 0.4 a step: 4.6, 4.2, 3.8, 3.4, 3.0
    // round to 5, 4, 4, 3, 3.
    QTest::newRow("steep backwards") << QPoint(5, 2) << QPoint(3, -3)
                                     << QVector<QPoint>{{5, 1}, {4, 0}, {4, -1}, {3, -2}, {3, -3}};
    QTest::newRow("diagonal") << QPoint(5, 5) << QPoint(2, 2)
                              << QVector<QPoint>{{4, 4}, {3, 3}, {2, 2}};
    QTest::newRow("one pixel") << QPoint(7, 7) << QPoint(8, 6) << QVector<QPoint>{{8, 6}};
    // Nothing to walk, so an eraser held still stores no further position.
    QTest::newRow("no motion") << QPoint(7, 7) << QPoint(7, 7) << QVector<QPoint>{};
}

void tst_erasers::lineWalk()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QVector<QPoint>, walk);
    QCOMPARE(eraserWalk(from.x(), from.y(), to.x(), to.y()), walk);
    // The eraser itself, over an item that meets every position.
    addItem(QRect(QPoint(-20, -20), QPoint(40, 40)));
    ezPaintEraser eraser(1, from.x(), from.y());
    feedAt(eraser, QEvent::MouseButtonPress, from);
    feedAt(eraser, QEvent::MouseMove, to);
    // The start comes from the constructor and the rest from the move. A position is stored only
    // where it meets an item, hence the large box around all the walks.
    QCOMPARE(eraser.points(), QVector<QPoint>{from} + walk);
    QCOMPARE(QPoint(eraser.lastX(), eraser.lastY()), to);
}

void tst_erasers::strokeStoresEveryPositionPerItem()
{
    addItem(QRect(QPoint(40, 40), QPoint(60, 60)));
    addItem(QRect(QPoint(55, 30), QPoint(90, 52)));
    addItem(QRect(QPoint(0, 0), QPoint(50, 50)));
    addItem(QRect(QPoint(200, 200), QPoint(220, 220)));
    ezPaintEraser eraser(3, 52, 50);
    // One position is stored once for each item it meets, so three items at (52, 50) give three
    // equal points. The second item begins at x 55, exactly one radius to the right, and still
    // counts as met. The fourth is far away and adds nothing.
    QCOMPARE(eraser.points(), QVector<QPoint>(3, QPoint(52, 50)));
    QCOMPARE(eraser.touchedItems(), QVector<int>({0, 1, 2}));
    // Further on only the second item is met, which is not listed again.
    feedAt(eraser, QEvent::MouseMove, QPoint(80, 40));
    QCOMPARE(eraser.touchedItems(), QVector<int>({0, 1, 2}));
    const QByteArray record = recordOf(eraser);
    // The record starts with the last position, the radius, the number of touched items and their
    // ids. The point count follows, then x, y and radius for each point.
    const QByteArray head = Bytes().i32(80).i32(40).i32(3).i32(3).i32(0).i32(1).i32(2).b;
    QVERIFY(record.startsWith(head));
    const int count = int(eraser.points().size());
    QVERIFY(count > 3);
    Bytes points;
    points.i32(count);
    for (int i = 0; i < 3; ++i)
        points.i32(52).i32(50).i32(3);
    QCOMPARE(record.mid(head.size(), points.b.size()), points.b);
}

void tst_erasers::skipLists_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<bool>("strokeErases");
    QTest::addColumn<bool>("rectangleErases");
    QTest::newRow("line") << 406 << false << true << true;
    QTest::newRow("picture") << 420 << false << true << true;
    QTest::newRow("media") << 421 << false << false << false;
    QTest::newRow("Flash") << 422 << false << false << false;
    QTest::newRow("group") << 427 << false << false << false;
    // The two erasers do not pass over the same items: the rectangle eraser works on a multiple
    // selection and on a locked item, while the stroke eraser skips both.
    QTest::newRow("multiple selection") << 428 << false << false << true;
    QTest::newRow("animated picture") << 429 << false << false << false;
    QTest::newRow("office") << 434 << false << false << false;
    QTest::newRow("locked line") << 406 << true << false << true;
}

void tst_erasers::skipLists()
{
    QFETCH(int, type);
    QFETCH(bool, locked);
    QFETCH(bool, strokeErases);
    QFETCH(bool, rectangleErases);
    ItemProbe *item = addItem(QRect(QPoint(10, 10), QPoint(100, 100)), type);
    item->setLocked(locked);
    // Constructing it is enough to meet the item. It is never released, so no mask is left to
    // disturb the rectangle check below.
    ezPaintEraser eraser(5, 50, 50);
    QCOMPARE(!eraser.touchedItems().isEmpty(), strokeErases);
    QCOMPARE(!eraser.points().isEmpty(), strokeErases);
    const auto rect = rectangle(QPoint(20, 20), QPoint(40, 40));
    QCOMPARE(!rect->touchedItems().isEmpty(), rectangleErases);
    QCOMPARE(item->erasedRects().size(), rectangleErases ? 1 : 0);
}

void tst_erasers::releaseAndsTheStencilIntoEachMask()
{
    ItemProbe *a = addItem(QRect(QPoint(10, 10), QPoint(59, 39)));
    ItemProbe *b = addItem(QRect(QPoint(40, 20), QPoint(99, 49)));
    // Radius 2 makes a square of 4 by 4 pixels, from the position minus 2 to the position plus 1.
    // Positions 45 to 55 therefore cover x 43 to 56, 14 columns by 4 rows, 56 pixels in each mask.
    const auto eraser = stroke(2, {QPoint(45, 25), QPoint(55, 25)});
    QCOMPARE(eraser->touchedItems(), QVector<int>({0, 1}));
    // Squares x 43..56, y 23..26.
    QCOMPARE(a->maskWidth(), 50);
    QCOMPARE(a->maskHeight(), 30);
    QVERIFY(a->hasMask());
    QCOMPARE(zeros(a->mask()), (56 - 43 + 1) * 4);
    // A mask index is row times mask width plus column, both counted from the box corner. Board
    // (43, 23) is row 13, column 33 in a mask 50 wide, so 683. Row 27 is the first one below the
    // squares.
    QCOMPARE(a->mask().at((23 - 10) * 50 + (43 - 10)), char(0));
    QCOMPARE(a->mask().at((27 - 10) * 50 + (43 - 10)), char(1));
    QCOMPARE(zeros(b->mask()), (56 - 43 + 1) * 4);
    // The item's history keeps the whole new mask.
    for (ItemProbe *item : {a, b}) {
        const ezOpRecord *r = item->history().current();
        QCOMPARE(r->kind, int(ezOpRecord::MaskErase));
        QCOMPARE(decoded(*r), item->mask());
    }
    // A second stroke adds to the mask.
    stroke(2, {QPoint(20, 35), QPoint(22, 35)});
    // The new squares cover x 18 to 23 and y 33 to 36, away from the old ones, so 56 + 24 = 80.
    // The second item starts at x 40 and is not met this time.
    QCOMPARE(zeros(a->mask()), (56 - 43 + 1) * 4 + (23 - 18 + 1) * 4);
    QCOMPARE(decoded(*a->history().current()), a->mask());
}

void tst_erasers::changedBoxGetsAFreshMask()
{
    ItemProbe *item = addItem(QRect(QPoint(10, 10), QPoint(59, 39)));
    stroke(2, {QPoint(20, 20), QPoint(30, 20)});
    QVERIFY(zeros(item->mask()) > 0);
    // The box grows from 50 to 60 columns, so the old mask no longer fits it byte for byte.
    item->setBox(QPoint(10, 10), QPoint(69, 39));
    stroke(2, {QPoint(50, 30), QPoint(51, 30)});
    QCOMPARE(item->maskWidth(), 60);
    // Only the second stroke counts: x 48 to 52 by y 28 to 31 is 5 * 4 = 20. The pixel at (20,
    // 20), erased under the old box, is back to 1 below.
    QCOMPARE(zeros(item->mask()), 4 * 4 + 4);
    QCOMPARE(item->mask().at((20 - 10) * 60 + (20 - 10)), char(1));
}

void tst_erasers::releaseBeforeAPaintKeepsTheLastSquares()
{
    ItemProbe *item = addItem(QRect(QPoint(10, 10), QPoint(59, 39)));
    ezPaintEraser eraser(2, 20, 20);
    feedAt(eraser, QEvent::MouseButtonPress, QPoint(20, 20));
    feedAt(eraser, QEvent::MouseMove, QPoint(25, 20));
    QPixmap layer(400, 300);
    QImage screen(400, 300, QImage::Format_ARGB32);
    {
        QPainter painter(&screen);
        eraser.paintReplay(&painter, &layer, QPoint());
    }
    // The paint before this has already dealt with the squares up to x 25, and positions 26 to 30
    // are still waiting. The release has to put them in the stencil itself, or the mask would end
    // at x 26 instead of 31.
    feedAt(eraser, QEvent::MouseMove, QPoint(30, 20));
    feedAt(eraser, QEvent::MouseButtonRelease, QPoint(30, 20));
    // Squares x 18..31, y 18..21, the last five never painted.
    QCOMPARE(zeros(item->mask()), 14 * 4);
}

void tst_erasers::eraserThatTouchedNothing()
{
    addItem(QRect(QPoint(200, 200), QPoint(250, 250)));
    const auto eraser = stroke(4, {QPoint(10, 10), QPoint(60, 20)});
    QVERIFY(eraser->touchedItems().isEmpty());
    QVERIFY(!eraser->canReplay());
    // The stroke is still in the history as drawn, but with no item to act on it has nothing to
    // replay.
    QCOMPARE(recordKindsOf(*eraser), QVector<int>({ezOpRecord::Drawn}));
    const auto rect = rectangle(QPoint(10, 10), QPoint(60, 20));
    QVERIFY(!rect->canReplay());
}

void tst_erasers::strokeUndoRedoAndReplay()
{
    ItemProbe *a = addItem(QRect(QPoint(10, 10), QPoint(109, 39)));
    // Gives the item a creation record in front of the erasure, which is the state undo goes back
    // to.
    a->recordCreation();
    // 25 positions, each meeting the item.
    QVector<QPoint> path{QPoint(20, 25)};
    for (int i = 1; i < 25; ++i)
        path << QPoint(20 + i, 25);
    auto eraser = stroke(2, path);
    const QByteArray erased = a->mask();
    QCOMPARE(eraser->points().size(), 25);
    QVERIFY(zeros(erased) > 0);

    // The eraser's undo steps the touched item back as well as its own history, which then stands
    // at its root. Redo has to bring the same mask back, byte for byte.
    QVERIFY(eraser->undoRedo(true));
    QVERIFY(!a->hasMask());
    QCOMPARE(eraser->history().current()->kind, int(ezOpRecord::Root));
    QVERIFY(eraser->undoRedo(false));
    QCOMPARE(a->mask(), erased);

    // A touched id that names no item is passed over.
    QByteArray ghostBytes = recordOf(*eraser);
    // Bytes 0 to 15 are the last position, the radius and the touched count, so the first touched
    // id sits at 16. With its only id pointing at no item, undo answers false and the real item
    // keeps its mask.
    ghostBytes.replace(16, 4, Bytes().i32(99).b);
    ezPaintEraser ghost;
    QCOMPARE(readRecord(ghost, ghostBytes), QDataStream::Ok);
    QVERIFY(!ghost.undoRedo(true));
    QCOMPARE(a->mask(), erased);

    // Replay from the start: 10 more points per step, then the item takes its mask.
    a->clearErasure();
    ezPaintEraser replayed;
    QCOMPARE(readRecord(replayed, recordOf(*eraser)), QDataStream::Ok);
    // Takes the item back to its unerased state, so the mask can only come from the eraser's
    // replay.
    a->replayStep(2);
    QVERIFY(!a->hasMask());
    QPixmap screen(400, 300);
    screen.fill(Qt::black);
    QVector<bool> answers;
    // The loop stops at the first true, with a limit of six calls in case that never comes. The 25
    // points go by as 10, 10 and 5, and the fourth call finishes.
    for (int i = 0; i < 6 && (answers.isEmpty() || !answers.last()); ++i) {
        answers << replayed.replayStep(11);
        QPainter painter(&screen);
        // Painted after each step onto the same pixmap, so the squares of all steps add up. Both
        // ends of the path are checked below, and a pixel at y 60, well off the path, must stay
        // black.
        replayed.paint(&painter, 0, 0);
    }
    QCOMPARE(answers, QVector<bool>({false, false, false, true}));
    QCOMPARE(a->mask(), erased);
    // Every square was shown on the background.
    const QImage shown = screen.toImage();
    QCOMPARE(shown.pixel(path.first()), QColor(Qt::yellow).rgb());
    QCOMPARE(shown.pixel(path.last()), QColor(Qt::yellow).rgb());
    QCOMPARE(shown.pixel(20, 60), QColor(Qt::black).rgb());
}

void tst_erasers::strokeRecordBytes()
{
    addItem(QRect(QPoint(10, 10), QPoint(50, 50)));
    addItem(QRect(QPoint(45, 10), QPoint(90, 50)));
    const auto eraser = stroke(4, {QPoint(47, 20), QPoint(48, 21)});
    Bytes b;
    b.i32(48).i32(21).i32(4).i32(2).i32(0).i32(1);
    // Two positions, (47, 20) and (48, 21), each meeting both items, make four points.
    b.i32(4).i32(47).i32(20).i32(4).i32(47).i32(20).i32(4).i32(48).i32(21).i32(4)
        .i32(48).i32(21).i32(4);
    b.raw(baseRecordOf(*eraser));
    const QByteArray bytes = recordOf(*eraser);
    QCOMPARE(bytes, b.b);
    std::unique_ptr<ezPaint> read = ItemClassTable::create(418, ItemClassTable::StoreCreates);
    QVERIFY(read);
    qint64 left = -1;
    QCOMPARE(readRecord(*read, bytes, 1024, &left), QDataStream::Ok);
    // Nothing is left over, so the reader took exactly what the writer wrote. Writing the item
    // again must give the same bytes.
    QCOMPARE(left, 0);
    QCOMPARE(recordOf(*read), bytes);
    QVERIFY(read->canReplay());
}

void tst_erasers::rectangleDrag()
{
    ezPaintEraserRect eraser(10, 10);
    feedAt(eraser, QEvent::MouseButtonPress, QPoint(10, 10));
    feedAt(eraser, QEvent::MouseMove, QPoint(5, 20));
    // The free corner is kept one pixel beyond the pointer, away from the start: (5, 20) dragged
    // left and down from (10, 10) gives (4, 21). The box puts the corners in order, whichever way
    // the drag went.
    QCOMPARE(eraser.currentCorner(), QPoint(4, 21));
    QCOMPARE(eraser.box(), QRect(QPoint(4, 10), QPoint(10, 21)));
    QVERIFY(eraser.isPainting());
    // While it is drawn it shows the background over its box.
    QImage screen(100, 100, QImage::Format_ARGB32);
    screen.fill(Qt::black);
    {
        QPainter painter(&screen);
        eraser.paint(&painter, 0, 0);
    }
    QCOMPARE(screen.pixel(5, 15), QColor(Qt::yellow).rgb());
    QCOMPARE(screen.pixel(20, 15), QColor(Qt::black).rgb());
}

void tst_erasers::rectangleInsideAnErasedOneAddsNothing()
{
    ItemProbe *item = addItem(QRect(QPoint(100, 100), QPoint(200, 200)));
    const auto first = rectangle(QPoint(110, 110), QPoint(160, 170));
    // Kept relative to the item's corner at (100, 100). The drag to (160, 170) ends at (161, 171),
    // hence (10, 10)-(61, 71).
    QCOMPARE(item->erasedRects(), QVector<QRect>({QRect(QPoint(10, 10), QPoint(61, 71))}));
    QCOMPARE(item->history().current()->kind, int(ezOpRecord::RectErase));
    const int records = item->history().count();
    const auto inside = rectangle(QPoint(120, 120), QPoint(150, 160));
    // The second rectangle lies wholly within the first. The item is not listed as touched and
    // gets no record, so undoing this eraser cannot take the first erasure away.
    QVERIFY(inside->touchedItems().isEmpty());
    QCOMPARE(item->erasedRects().size(), 1);
    QCOMPARE(item->history().count(), records);
}

void tst_erasers::rectangleUndoRedoAndReplay()
{
    ItemProbe *item = addItem(QRect(QPoint(100, 100), QPoint(200, 200)));
    item->recordCreation();
    // Reaches past the item's left and bottom sides, so undo and replay also cover a rectangle
    // that only partly lies on the item.
    const auto eraser = rectangle(QPoint(90, 150), QPoint(150, 250));
    const QVector<QRect> erased = item->erasedRects();
    QCOMPARE(erased.size(), 1);
    QVERIFY(eraser->undoRedo(true));
    QVERIFY(item->erasedRects().isEmpty());
    QVERIFY(eraser->undoRedo(false));
    QCOMPARE(item->erasedRects(), erased);

    // Clears the rectangles and returns the item to its creation, so that what it has after the
    // replay was put there by the replay.
    item->clearErasure();
    item->replayStep(2);
    ezPaintEraserRect replayed;
    QCOMPARE(readRecord(replayed, recordOf(*eraser)), QDataStream::Ok);
    QVector<bool> answers;
    for (int i = 0; i < 5 && (answers.isEmpty() || !answers.last()); ++i)
        answers << replayed.replayStep(12);
    // The drag was three events, press, move and release, and the third call is the one that
    // finishes.
    QCOMPARE(answers, QVector<bool>({false, false, true}));
    QCOMPARE(replayed.box(), eraser->box());
    QCOMPARE(item->erasedRects(), erased);
}

void tst_erasers::rectangleRecordBytes()
{
    addItem(QRect(QPoint(100, 100), QPoint(200, 200)));
    addItem(QRect(QPoint(0, 0), QPoint(20, 20)));
    addItem(QRect(QPoint(140, 140), QPoint(300, 260)));
    const auto eraser = rectangle(QPoint(150, 150), QPoint(120, 180));
    Bytes b;
    // The corners are written as both x values, then both y values: 150 and 119, 150 and 181. The
    // touched ids are 0 and 2, since the second item lies outside the rectangle.
    b.i32(150).i32(119).i32(150).i32(181).i32(2).i32(0).i32(2);
    b.raw(baseRecordOf(*eraser));
    const QByteArray bytes = recordOf(*eraser);
    QCOMPARE(bytes, b.b);
    std::unique_ptr<ezPaint> read = ItemClassTable::create(419, ItemClassTable::StoreCreates);
    qint64 left = -1;
    QCOMPARE(readRecord(*read, bytes, 1024, &left), QDataStream::Ok);
    QCOMPARE(left, 0);
    QCOMPARE(recordOf(*read), bytes);
}

void tst_erasers::damagedRecordsAreRefused_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("at");
    QTest::addColumn<qint64>("value");
    // The offsets count on a stroke that touched one item: touched count at 12, its id at 16,
    // point count at 20, first point's x at 24. In a rectangle record four corner values come
    // first, so its count is at 16.
    QTest::newRow("stroke: touched count beyond the data") << 418 << 12 << qint64(0x10000000);
    QTest::newRow("stroke: negative touched count") << 418 << 12 << qint64(-1);
    QTest::newRow("stroke: point count beyond the data") << 418 << 20 << qint64(0x7fffffff);
    QTest::newRow("stroke: point far off the board") << 418 << 24 << qint64(0x40000000);
    QTest::newRow("rectangle: touched count beyond the data") << 419 << 16 << qint64(0x1000000);
}

void tst_erasers::damagedRecordsAreRefused()
{
    QFETCH(int, type);
    QFETCH(int, at);
    QFETCH(qint64, value);
    addItem(QRect(QPoint(10, 10), QPoint(50, 50)));
    std::unique_ptr<ezPaint> eraser;
    if (type == 418)
        eraser = stroke(4, {QPoint(20, 20)});
    else
        eraser = rectangle(QPoint(20, 20), QPoint(30, 30));
    QByteArray bytes = recordOf(*eraser);
    // Overwrites one 32-bit field and keeps the length, so the record is refused for what it says
    // and not for being short.
    bytes.replace(at, 4, Bytes().i32(value).b);
    std::unique_ptr<ezPaint> read = ItemClassTable::create(type, ItemClassTable::StoreCreates);
    QVERIFY(readRecord(*read, bytes) != QDataStream::Ok);
}

void tst_erasers::erasedPixelsShowThePageBackground()
{
    ezCanvas canvas;
    QPixmap page(400, 300);
    page.fill(Qt::yellow);
    canvas.setBackground(page, false);
    std::unique_ptr<ezPaint> line = pressTool(200, 50, 100, 6);
    // A line along y 100 from x 50 to 350, long enough for two erased gaps with ink left between
    // and after them.
    dragOut(*line, QPoint(50, 100), QPoint(350, 100));
    line->setItemId(0);
    m_view->items << line.get();
    canvas.addItem(line.get());
    canvas.redraw(false);
    // Fetches the layer on each call, so the same helper sees the state before and after the
    // redraw.
    auto at = [&canvas](int x, int y) { return canvas.composedLayer().toImage().pixel(x, y); };
    QVERIFY(isInk(at(100, 100)));

    stroke(5, {QPoint(100, 100), QPoint(110, 100)});
    rectangle(QPoint(250, 90), QPoint(270, 110));
    canvas.redraw(false);
    const QRgb yellow = QColor(Qt::yellow).rgb();
    QCOMPARE(at(100, 100), yellow);
    // The last position is 110 and radius 5 reaches to x 114, so 112 is erased though the pointer
    // never got there.
    QCOMPARE(at(112, 100), yellow);
    QCOMPARE(at(260, 100), yellow);
    QVERIFY(isInk(at(200, 100)));
    QVERIFY(isInk(at(300, 100)));
    // The line is a local and dies before the view does, so the view must not keep its pointer.
    m_view->items.clear();
}

void tst_erasers::shownPanelIsErasedInsteadOfTheBoard()
{
    ItemProbe *boardItem = addItem(QRect(QPoint(10, 10), QPoint(100, 100)));
    MouseInputWid panel;
    // The global points at a local, so it is reset before the panel goes out of scope.
    MouseInputPanel = &panel;
    panel.backgroundPicture() = QPixmap(400, 300);
    panel.backgroundPicture().fill(Qt::blue);
    auto probe = std::make_unique<ItemProbe>(10, 10);
    probe->setBox(QPoint(10, 10), QPoint(100, 100));
    ItemProbe *panelItem = probe.get();
    // The store takes ownership, which is why the bare pointer was taken first. The order list
    // only borrows it.
    panel.itemStore()->addItem(std::move(probe));
    PanelItemOrder << panelItem;

    // Hidden: the board's items.
    stroke(3, {QPoint(20, 20), QPoint(30, 20)});
    QVERIFY(boardItem->hasMask());
    QVERIFY(!panelItem->hasMask());
    // Leaves the board item clean, so a mask found on it later would come from the second stroke.
    boardItem->clearErasure();

    panel.show();
    const auto eraser = stroke(3, {QPoint(50, 50), QPoint(60, 50)});
    // Both the board's item and the panel's go by id 0, so the id alone does not tell which one
    // was erased. The masks do.
    QCOMPARE(eraser->touchedItems(), QVector<int>({0}));
    QVERIFY(panelItem->hasMask());
    // Radius 3 covers x 47 to 62 and six rows, 16 * 6 = 96 pixels.
    QCOMPARE(zeros(panelItem->mask()), (62 - 47 + 1) * 6);
    QVERIFY(!boardItem->hasMask());
    // The panel's snapshot shows its own background under the squares.
    QCOMPARE(panel.snapshotImage().size(), QSize(400, 300));
    QCOMPARE(panel.snapshotImage().pixel(55, 50), QColor(Qt::blue).rgb());
    panel.hide();
    resetMouseInputPanel();
    resetItemOrders();
}

KOVA_TEST_MAIN(tst_erasers)
#include "tst_erasers.moc"
