/*
 * Feeds mouse events and direct calls to an ezItemStore filled with TableProbe items, then checks
 * the integer codes it answers and the state it leaves in the store, the items and their
 * histories. The add helper puts an item both into the store, which owns it, and into the global
 * BoardItemOrder, which holds plain pointers. Codes such as 19 or 20 are requests to a controller,
 * so the tests carry out the controller's part themselves: copying, pasting, or exchanging members
 * for their group in BoardItemOrder. Item ids count up from 0 in the order of adding, which is why
 * literal ids appear in the expectations. Each test function and data row starts with a new store
 * and newly joined probe classes.
 */
#include "tests/support/KovaTest.h"

#include "board/BoardItemOrder.h"
#include "board/ItemClassTable.h"
#include "board/ezItemStore.h"
#include "board/ezPaint_Mulit.h"
#include "main/ProgramGlobals.h"
#include "tests/board/ItemTableProbes.h"

// Select mode of the item store: what a press, move and release hit and answer, the
// rubber band, arming a clone, the clipboard, groups, alignment and the questions about
// the selection.
class tst_selection : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test finds private slots by name: it runs init and cleanup around each test function and
    // each data row, and calls a slot ending in _data first to fill the table for its partner.
    void init();
    void cleanup();

    void selectMouseEvent_data();
    void selectMouseEvent();
    void pressesAroundAMultipleSelection();
    void rubberBandPicksOneOrSeveral();
    void rubberBandDraggedBackwards();
    void clonePressArmsAndDisarms();
    void cloneIsDraggedAndDropped();
    void clipboardModes();
    void clipboardRefusesWhatCannotBeCopied();
    void alignment_data();
    void alignment();
    void alignmentOfAMultipleSelectionSkipsLockedMembers();
    void questions_data();
    void questions();
    void centreMarksAndPictureAlpha();
    void hitTestingAndDragAll();
    void selectedIds();
    void groupAndUngroup();
    void ungroupRebuildsAnInnerGroup();

private:
    // Kept out of the slots section, since Qt Test would otherwise take a private slot for a test
    // of its own.
    TableProbe *add(int type, const QRect &box);

    // Owned by the fixture: created in init, deleted in cleanup and null in between.
    ezItemStore *m_store = nullptr;
};

namespace {
// The box every single-item case uses, and the spots of its handles.
const QRect Box(QPoint(100, 100), QPoint(200, 160));
// Four handles sit on the corners of Box. The rotate handle is centred 60 pixels above the top
// edge: x = (100 + 200) / 2 = 150, y = 100 - 60 = 40. FrameSpot is the middle of the box, away
// from the handles. These points must be changed together with Box.
const QPoint CloneSpot(100, 100);
const QPoint DeleteSpot(200, 100);
const QPoint ResizeSpot(200, 160);
const QPoint MenuSpot(100, 160);
const QPoint RotateSpot(150, 40);
const QPoint FrameSpot(150, 130);
const QPoint EmptySpot(500, 500);

// Returns the store's answer to one event. The event lives on the stack, so it exists just for the
// duration of the call.
int send(ezItemStore &store, QEvent::Type type, const QPoint &p)
{
    QMouseEvent event = mouse(type, p.x(), p.y());
    return store.selectMouseEvent(&event);
}

// Press at one spot; when the release is elsewhere, a move there first.
QPair<int, int> click(ezItemStore &store, const QPoint &press, const QPoint &release)
{
    // The press is sent in a statement of its own, so it comes before the move and the release.
    // The pair holds the press code, then the release code; the answer to the move is dropped.
    const int pressed = send(store, QEvent::MouseButtonPress, press);
    if (release != press)
        send(store, QEvent::MouseMove, release);
    return {pressed, send(store, QEvent::MouseButtonRelease, release)};
}

// Gives null when the item is not a TableProbe.
TableProbe *probeOf(ezPaint *item)
{
    return dynamic_cast<TableProbe *>(item);
}

// Counts the history records of one kind. Index 0 is left out because the operations start at 1: a
// freshly pasted item has two records, and its Placed record is number 1.
int recordKinds(const ezPaint &item, int kind)
{
    int n = 0;
    for (int i = 1; i < item.history().count(); ++i)
        n += item.history().record(i)->kind == kind;
    return n;
}
}

void tst_selection::init()
{
    // The item classes must be on the table before a test adds or copies items, and some tests
    // take a class off it, so they are joined anew each time.
    joinAllProbes();
    m_store = new ezItemStore;
    m_store->setAlignPause(0);
}

void tst_selection::cleanup()
{
    // Qt Test runs this after a failed check too, so globals changed halfway through a test do not
    // reach the next one. Once the store is deleted, the pointers in BoardItemOrder are stale;
    // nothing may follow them before the orders are reset.
    delete m_store;
    m_store = nullptr;
    leaveAllProbes();
    resetItemOrders();
    resetProgramGlobals();
}

// Creates a probe, hands it to the store and puts it on top of the drawing order. The returned
// pointer is not owning and stays good as long as the store keeps the item.
TableProbe *tst_selection::add(int type, const QRect &box)
{
    std::unique_ptr<TableProbe> item;
    // Type 427 needs a GroupProbe, because tests reach its members and its resizable flag through
    // a cast. It starts out resizable; questions() sets the flag per row.
    if (type == 427) {
        auto group = std::make_unique<GroupProbe>();
        group->resizable = true;
        item = std::move(group);
    } else {
        item = std::make_unique<TableProbe>(type);
    }
    item->setBox(box.topLeft(), box.bottomRight());
    // Taken before the move, which leaves the unique_ptr null.
    TableProbe *raw = item.get();
    m_store->addItem(std::move(item));
    BoardItemOrder.append(raw);
    return raw;
}

// Each row is one press and release on a single item. A press answers 4097 when it takes the item,
// 4098 on empty board and 0 when the handle hit is refused. A release answers what was done: 3
// move, 4 rotate, 6 corner resize, 7 edge resize, 8 delete, 13 re-edit, 18 open, 19 clone armed,
// 99 menu, and 0 when nothing comes of it.
void tst_selection::selectMouseEvent_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<bool>("cornerMode");
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<int>("pressCode");
    QTest::addColumn<int>("releaseCode");
    QTest::addColumn<bool>("selectedFlag");

    const QPoint far = FrameSpot + QPoint(30, 7);
    QTest::newRow("frame click") << 406 << false << true << FrameSpot << FrameSpot << 4097 << 0 << true;
    QTest::newRow("frame drag moves") << 406 << false << true << FrameSpot << far << 4097 << 3 << true;
    // A lock does not stop the press from selecting the item; it stops the change, so the release
    // answers 0. The delete handle of a locked item still answers 8, as a later row shows.
    QTest::newRow("locked frame drag") << 406 << true << true << FrameSpot << far << 4097 << 0 << true;
    QTest::newRow("clone handle arms") << 406 << false << true << CloneSpot << CloneSpot << 4097 << 19 << true;
    QTest::newRow("clone handle of rich text re-edits") << 432 << false << true << CloneSpot << CloneSpot << 4097 << 13 << true;
    QTest::newRow("clone handle of media") << 421 << false << true << CloneSpot << CloneSpot << 4097 << 0 << true;
    QTest::newRow("clone handle of flash") << 422 << false << true << CloneSpot << CloneSpot << 4097 << 0 << true;
    QTest::newRow("clone handle of office") << 434 << false << true << CloneSpot << CloneSpot << 4097 << 0 << true;
    QTest::newRow("delete handle") << 406 << false << true << DeleteSpot << DeleteSpot << 4097 << 8 << true;
    QTest::newRow("delete handle of a locked item") << 406 << true << true << DeleteSpot << DeleteSpot << 4097 << 8 << true;
    QTest::newRow("corner resize") << 406 << false << true << ResizeSpot << ResizeSpot + QPoint(20, 20) << 4097 << 6 << true;
    QTest::newRow("edge resize") << 406 << false << false << ResizeSpot << ResizeSpot + QPoint(20, 20) << 4097 << 7 << true;
    QTest::newRow("resize handle without a drag") << 406 << false << true << ResizeSpot << ResizeSpot << 4097 << 0 << true;
    QTest::newRow("resize handle of a pen stroke") << 400 << false << true << ResizeSpot << ResizeSpot + QPoint(20, 20) << 0 << 0 << false;
    // A group is refused in corner mode even though add() made it resizable; the same gesture in
    // edge mode, in the next row, is accepted with 7.
    QTest::newRow("resize handle of a group in corner mode") << 427 << false << true << ResizeSpot << ResizeSpot + QPoint(20, 20) << 0 << 0 << false;
    QTest::newRow("edge resize of a group") << 427 << false << false << ResizeSpot << ResizeSpot + QPoint(20, 20) << 4097 << 7 << true;
    QTest::newRow("locked resize") << 406 << true << true << ResizeSpot << ResizeSpot + QPoint(20, 20) << 4097 << 0 << true;
    QTest::newRow("menu click") << 406 << false << true << MenuSpot << MenuSpot << 4097 << 99 << true;
    QTest::newRow("menu click drifting 4 pixels") << 406 << false << true << MenuSpot << MenuSpot + QPoint(4, 0) << 4097 << 99 << true;
    // Here each axis stays below 5, but the distance is sqrt(9 + 16) = 5, and that already spoils
    // the click. A limit of 4 pixels per axis would wrongly let this row pass as a menu click.
    QTest::newRow("menu click drifting 3,4 (5 pixels)") << 406 << false << true << MenuSpot << MenuSpot + QPoint(3, 4) << 4097 << 0 << true;
    QTest::newRow("menu click drifting 5 pixels") << 406 << false << true << MenuSpot << MenuSpot + QPoint(0, 5) << 4097 << 0 << true;
    // The open handle has no such drift limit: 9 pixels away it still answers 18.
    QTest::newRow("open handle of media") << 421 << false << true << MenuSpot << MenuSpot + QPoint(9, 0) << 4097 << 18 << true;
    QTest::newRow("open handle of office") << 434 << false << true << MenuSpot << MenuSpot << 4097 << 18 << true;
    QTest::newRow("rotate") << 406 << false << true << RotateSpot << RotateSpot + QPoint(40, 0) << 4097 << 4 << true;
    QTest::newRow("rotate without a turn") << 406 << false << true << RotateSpot << RotateSpot << 4097 << 0 << true;
    QTest::newRow("locked rotate") << 406 << true << true << RotateSpot << RotateSpot + QPoint(40, 0) << 4097 << 0 << true;
    QTest::newRow("empty board") << 406 << false << true << EmptySpot << EmptySpot + QPoint(5, 5) << 4098 << 4098 << false;
}

void tst_selection::selectMouseEvent()
{
    QFETCH(int, type);
    QFETCH(bool, locked);
    QFETCH(bool, cornerMode);
    QFETCH(QPoint, press);
    QFETCH(QPoint, release);
    QFETCH(int, pressCode);
    QFETCH(int, releaseCode);
    QFETCH(bool, selectedFlag);

    TableProbe *item = add(type, Box);
    item->setLocked(locked);
    m_store->setCornerResize(cornerMode);
    // Read before the press, so the later comparison counts just what this gesture records,
    // whatever the item's history held from its creation.
    const int historyBefore = item->history().count();

    QCOMPARE(send(*m_store, QEvent::MouseButtonPress, press), pressCode);
    QCOMPARE(item->isSelected(), selectedFlag);
    // The store's selection and the item's own flag can differ. In the refused resize rows the
    // press answers 0 and the item is not flagged as selected, yet selection() is that item. It is
    // null just for 4098.
    QCOMPARE(m_store->selection(), pressCode == 4098 ? nullptr : item);
    if (release != press)
        send(*m_store, QEvent::MouseMove, release);
    QCOMPARE(send(*m_store, QEvent::MouseButtonRelease, release), releaseCode);

    // What the item did is in its own history: one record for a move, rotation or resize.
    const bool changed = releaseCode == 3 || releaseCode == 4 || releaseCode == 6
                         || releaseCode == 7;
    // Requests such as delete, menu or clone leave the history alone at this point.
    QCOMPARE(item->history().count(), historyBefore + (changed ? 1 : 0));
    // For the frame drag by (30, 7) the top left goes from (100, 100) to (130, 107).
    if (releaseCode == 3)
        QCOMPARE(item->topLeft(), Box.topLeft() + (release - press));
    if (releaseCode == 19)
        QVERIFY(item->isCloneArmed());
}

void tst_selection::pressesAroundAMultipleSelection()
{
    TableProbe *a = add(406, QRect(QPoint(10, 10), QPoint(60, 40)));
    TableProbe *b = add(407, QRect(QPoint(80, 10), QPoint(120, 40)));
    TableProbe *c = add(408, QRect(QPoint(300, 300), QPoint(340, 330)));
    QCOMPARE(click(*m_store, QPoint(-50, -50), QPoint(130, 50)).second, 4098);
    // Answers 0 on success. The band reached a and b but not c, which starts at (300, 300).
    QCOMPARE(m_store->makeMultiSelection(), 0);
    // The multiple selection takes the place of its members in the drawing order, as the store
    // leaves that order to its caller.
    BoardItemOrder.removeAll(a);
    BoardItemOrder.removeAll(b);
    BoardItemOrder.append(m_store->multiSelection());

    // x = 70 lies in the gap between a, ending at 60, and b, starting at 80, so this hit can come
    // only from the joint frame.
    QCOMPARE(send(*m_store, QEvent::MouseButtonPress, QPoint(70, 25)), 4097);
    QCOMPARE(m_store->selection(), m_store->multiSelection());
    QCOMPARE(m_store->hitPart(), 5);
    send(*m_store, QEvent::MouseButtonRelease, QPoint(70, 25));
    // While a multiple selection exists, a press elsewhere has codes of its own: 4105 on another
    // item and 4106 on empty board, in place of 4097 and 4098. The 4106 press starts a rubber band
    // all the same.
    QCOMPARE(send(*m_store, QEvent::MouseButtonPress, QPoint(320, 315)), 4105);
    QCOMPARE(m_store->selection(), c);
    send(*m_store, QEvent::MouseButtonRelease, QPoint(320, 315));
    QCOMPARE(send(*m_store, QEvent::MouseButtonPress, QPoint(600, 600)), 4106);
    QVERIFY(m_store->rubberBandActive());
}

void tst_selection::rubberBandPicksOneOrSeveral()
{
    TableProbe *picture = add(420, QRect(QPoint(10, 10), QPoint(50, 50)));
    TableProbe *stroke = add(400, QRect(QPoint(60, 10), QPoint(100, 50)));
    add(432, QRect(QPoint(200, 10), QPoint(240, 50)));
    TableProbe *locked = add(406, QRect(QPoint(300, 10), QPoint(340, 50)));
    locked->setLocked(true);
    add(421, QRect(QPoint(400, 10), QPoint(440, 50)));
    add(429, QRect(QPoint(500, 10), QPoint(540, 50)));
    add(434, QRect(QPoint(600, 10), QPoint(640, 50)));

    // Around a picture and a stroke: both.
    QCOMPARE(send(*m_store, QEvent::MouseButtonPress, QPoint(-50, -50)), 4098);
    QVERIFY(m_store->rubberBandActive());
    QCOMPARE(send(*m_store, QEvent::MouseMove, QPoint(90, 40)), 4098);
    // The rectangle runs from the press point to the latest move, so it can be read while the band
    // is still being dragged.
    QCOMPARE(m_store->rubberBandRect(), QRect(QPoint(-50, -50), QPoint(90, 40)));
    QCOMPARE(send(*m_store, QEvent::MouseButtonRelease, QPoint(110, 60)), 4098);
    // Several caught items are kept in the list and flagged as selected, while selection() stays
    // null. Code that wants everything selected has to ask selectedIds().
    QCOMPARE(m_store->rubberBandList(), (QList<ezPaint *>{picture, stroke}));
    QVERIFY(picture->isSelected() && stroke->isSelected());
    QVERIFY(!m_store->rubberBandActive());
    QVERIFY(!m_store->selection());

    // A new press lets go of them.
    QCOMPARE(click(*m_store, QPoint(190, -50), QPoint(250, 60)).second, 4098);
    // This band covers just the rich text item, so the old catch is dropped and nothing replaces
    // it.
    QVERIFY(!picture->isSelected() && !stroke->isSelected());
    QVERIFY(m_store->rubberBandList().isEmpty());

    // Locked, media, animated pictures, rich text and office items are never caught.
    QCOMPARE(click(*m_store, QPoint(190, -50), QPoint(700, 60)).second, 4098);
    QVERIFY(m_store->rubberBandList().isEmpty());

    // Exactly one: it becomes the selection.
    QCOMPARE(click(*m_store, QPoint(-50, -50), QPoint(55, 55)).second, 0);
    // With one item caught the release answers 0 instead of 4098 and the list stays empty; the id
    // then comes from the selection.
    QCOMPARE(m_store->selection(), picture);
    QVERIFY(picture->isSelected());
    QVERIFY(m_store->rubberBandList().isEmpty());
    QCOMPARE(m_store->selectedIds(), QVector<int>{picture->itemId()});
}

void tst_selection::rubberBandDraggedBackwards()
{
    TableProbe *a = add(406, QRect(QPoint(10, 10), QPoint(50, 50)));
    TableProbe *b = add(407, QRect(QPoint(60, 10), QPoint(100, 50)));
    QCOMPARE(click(*m_store, QPoint(120, 70), QPoint(0, 0)).second, 4098);
    // The rectangle is not normalised: its top left is the press point, so dragging back from
    // (120, 70) to (0, 0) gives a QRect with a negative width. Anyone using it as an area must
    // normalise it first. It remains readable after the release.
    QCOMPARE(m_store->rubberBandRect(), QRect(QPoint(120, 70), QPoint(0, 0)));
    // Catching works in spite of the reversed corners, and the order of the list does not depend
    // on the drag direction.
    QCOMPARE(m_store->rubberBandList(), (QList<ezPaint *>{a, b}));
    QCOMPARE(m_store->selectedIds(), (QVector<int>{a->itemId(), b->itemId()}));
}

void tst_selection::clonePressArmsAndDisarms()
{
    const QRect boxB(QPoint(300, 100), QPoint(400, 160));
    TableProbe *a = add(406, Box);
    TableProbe *b = add(407, boxB);

    QCOMPARE(click(*m_store, CloneSpot, CloneSpot).second, 19);
    QVERIFY(a->isCloneArmed());
    // A press on another item disarms the first; its clone handle arms it alone.
    QCOMPARE(send(*m_store, QEvent::MouseButtonPress, boxB.topLeft()), 4097);
    QVERIFY(!a->isCloneArmed());
    QCOMPARE(send(*m_store, QEvent::MouseButtonRelease, boxB.topLeft()), 19);
    QVERIFY(b->isCloneArmed());
    // A second click disarms.
    QCOMPARE(click(*m_store, boxB.topLeft(), boxB.topLeft()).second, 21);
    QVERIFY(!b->isCloneArmed());
    // Another handle disarms too.
    click(*m_store, boxB.topLeft(), boxB.topLeft());
    QVERIFY(b->isCloneArmed());
    // (300, 160) is the menu handle of b. The click still gives its usual 99, with the disarming
    // as a side effect.
    QCOMPARE(click(*m_store, QPoint(300, 160), QPoint(300, 160)).second, 99);
    QVERIFY(!b->isCloneArmed());
    click(*m_store, boxB.topLeft(), boxB.topLeft());
    // The resize handle of b, without a drag: it changes no size but disarms.
    click(*m_store, QPoint(400, 160), QPoint(400, 160));
    QVERIFY(!b->isCloneArmed());

    // While a multiple selection exists the clone handle only disarms.
    QCOMPARE(click(*m_store, QPoint(-50, -50), QPoint(450, 200)).second, 4098);
    QCOMPARE(m_store->makeMultiSelection(), 0);
    // Neither a nor b was armed before this click, so 21 shows that the multiple selection decides
    // the answer and not an earlier arming.
    QCOMPARE(click(*m_store, CloneSpot, CloneSpot).second, 21);
}

void tst_selection::cloneIsDraggedAndDropped()
{
    TableProbe *a = add(406, Box);
    QCOMPARE(click(*m_store, CloneSpot, CloneSpot).second, 19);
    // The clipboard item is what an armed item's drag moves, so the copy has to be made before the
    // next press.
    m_store->copySelection();   // the controller's answer to 19
    ezPaint *clone = m_store->clipboardItem();
    QVERIFY(clone);

    // A press on the frame and a release at the same spot drop nothing.
    QCOMPARE(click(*m_store, FrameSpot, FrameSpot).second, 0);
    // The press point is kept in a global, even when the release comes to nothing.
    QCOMPARE(ClonePressPoint, FrameSpot);
    QCOMPARE(a->topLeft(), Box.topLeft());

    // Dragged elsewhere: the clone moves, the item stays.
    const QPoint drop = FrameSpot + QPoint(200, 50);
    // 20 reports a drop. The offset is (200, 50), so the clone goes from (100, 100) to (300, 150),
    // while the original keeps its place and stays armed for another drag.
    QCOMPARE(click(*m_store, FrameSpot, drop).second, 20);
    QCOMPARE(a->topLeft(), Box.topLeft());
    QCOMPARE(clone->topLeft(), Box.topLeft() + QPoint(200, 50));
    QVERIFY(a->isCloneArmed());

    // The controller then pastes the clone.
    m_store->setCloneMode();
    std::unique_ptr<ezPaint> placed = m_store->paste();
    QVERIFY(placed);
    QCOMPARE(placed->topLeft(), clone->topLeft());
    QCOMPARE(m_store->clipboardMode(), 0);
}

void tst_selection::clipboardModes()
{
    TableProbe *a = add(406, Box);
    a->text = QStringLiteral("original");
    // Copies carry the death flag along, so the counter also rises when a copy made from this item
    // is destroyed. The check at the end of the test depends on that.
    a->deathFlag = &probeDeaths();
    probeDeaths() = 0;
    QVERIFY(!m_store->paste());
    QVERIFY(!m_store->canPaste());

    // Copy without a selection: the mode changes, the clipboard stays empty.
    m_store->copySelection();
    // The mode alone is not enough for a paste; canPaste() also needs an item on the clipboard.
    QCOMPARE(m_store->clipboardMode(), 1);
    QVERIFY(!m_store->clipboardItem());
    QVERIFY(!m_store->canPaste());
    QVERIFY(!m_store->paste());

    // Copy, paste, paste: two copies.
    m_store->setSelection(a);
    m_store->copySelection();
    QVERIFY(m_store->canPaste());
    // Switched on here so that the check below shows paste() switching it off.
    m_store->setRaising(true);
    std::unique_ptr<ezPaint> first = m_store->paste();
    std::unique_ptr<ezPaint> second = m_store->paste();
    QVERIFY(first && second && first != second);
    QCOMPARE(probeOf(first.get())->text, QStringLiteral("original"));
    QVERIFY(!m_store->raising());
    QCOMPARE(m_store->clipboardMode(), 1);
    // Each paste is placed in its own fresh history.
    QCOMPARE(first->history().count(), 2);
    QCOMPARE(first->history().record(1)->kind, int(ezOpRecord::Placed));

    // Cut, paste, paste: one.
    m_store->cutSelection();
    // Mode 2 is used up by one paste, while the copy mode 1 above survives any number made here.
    // The cut leaves the item selected, and the copies further down rely on it.
    QCOMPARE(m_store->clipboardMode(), 2);
    QVERIFY(m_store->canPaste());
    // The pasted item is a temporary and dies at the end of the statement, which also raises the
    // death counter.
    QVERIFY(m_store->paste());
    QCOMPARE(m_store->clipboardMode(), 0);
    QVERIFY(!m_store->paste());
    QVERIFY(!m_store->canPaste());

    // Clone: one paste, and never offered as paste.
    m_store->copySelection();
    m_store->setCloneMode();
    // canPaste() says no in clone mode although paste() would deliver, so the one cannot be used
    // to predict the other.
    QVERIFY(!m_store->canPaste());
    QVERIFY(m_store->paste());
    QVERIFY(!m_store->paste());

    // A new copy replaces (deletes) the clipboard item.
    first.reset();
    second.reset();
    // The baseline is read after the earlier pastes are gone, so the one further death can come
    // only from the replaced clipboard item.
    const int deaths = probeDeaths();
    m_store->copySelection();
    QCOMPARE(probeDeaths(), deaths + 1);
    QVERIFY(m_store->clipboardItem());
}

void tst_selection::clipboardRefusesWhatCannotBeCopied()
{
    TableProbe *a = add(406, Box);
    TableProbe *gif = add(429, QRect(QPoint(300, 300), QPoint(340, 340)));
    m_store->setSelection(a);
    m_store->copySelection();
    QVERIFY(m_store->clipboardItem());

    // An animated picture cannot be copied: the clipboard is emptied, paste gives none.
    m_store->setSelection(gif);
    m_store->copySelection();
    // The line copied before must not survive a refused copy, or the paste would bring back
    // something the user did not just pick.
    QVERIFY(!m_store->clipboardItem());
    QVERIFY(!m_store->paste());

    // A clipboard item whose class left the table pastes nothing.
    m_store->setSelection(a);
    m_store->copySelection();
    // The class is looked up when pasting, not when copying: the clipboard item exists, but no
    // copy can be made of it. The mode stays 1, so the failed paste does not use it up.
    ItemClassTable::leave(406);
    QVERIFY(!m_store->paste());
    QCOMPARE(m_store->clipboardMode(), 1);
}

void tst_selection::alignment_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<QRect>("expected");
    // The item spans 100 pixels from corner to corner and the board is 1000 wide. With a margin of
    // 10, left gives x = 10, centre (1000 - 100) / 2 = 450 and right 1000 - 100 - 10 = 890. In
    // each row the item also goes down one pixel, from y = 50 to 51.
    QTest::newRow("left") << 0 << QRect(QPoint(10, 51), QPoint(110, 91));
    QTest::newRow("centre") << 1 << QRect(QPoint(450, 51), QPoint(550, 91));
    QTest::newRow("right") << 2 << QRect(QPoint(890, 51), QPoint(990, 91));
}

void tst_selection::alignment()
{
    QFETCH(int, side);
    QFETCH(QRect, expected);
    TableProbe *item = add(406, QRect(QPoint(200, 50), QPoint(300, 90)));
    // Without a selection there is nothing to align, and the answer is an empty list.
    QVERIFY(m_store->alignLeft().isEmpty());
    m_store->setSelection(item);
    const QVector<int> ids = side == 0   ? m_store->alignLeft()
                             : side == 1 ? m_store->alignCentre(1000, 800)
                                         : m_store->alignRight(1000, 800);
    QCOMPARE(ids, QVector<int>{item->itemId()});
    QCOMPARE(item->box(), expected);
    // The frame points are kept apart from the box check, since both have to follow the move.
    QCOMPARE(item->framePoint(ezPaint::FrameTopLeft), expected.topLeft());
    QCOMPARE(recordKinds(*item, ezOpRecord::Moved), 1);
}

void tst_selection::alignmentOfAMultipleSelectionSkipsLockedMembers()
{
    TableProbe *a = add(406, QRect(QPoint(200, 50), QPoint(300, 90)));
    TableProbe *b = add(407, QRect(QPoint(400, 200), QPoint(420, 260)));
    TableProbe *locked = add(408, QRect(QPoint(500, 300), QPoint(560, 320)));
    locked->setLocked(true);
    click(*m_store, QPoint(150, 0), QPoint(600, 400));
    // A locked item is not caught by the band. It therefore has to be unlocked for the second band
    // and locked again once the multiple selection holds it.
    QCOMPARE(m_store->rubberBandList().size(), 2);
    locked->setLocked(false);
    click(*m_store, QPoint(150, 0), QPoint(600, 400));
    QCOMPARE(m_store->rubberBandList().size(), 3);
    QCOMPARE(m_store->makeMultiSelection(), 0);
    locked->setLocked(true);

    // The answer names just the items that moved, so the locked member's id is missing.
    QCOMPARE(m_store->alignLeft(), (QVector<int>{a->itemId(), b->itemId()}));
    QCOMPARE(a->topLeft(), QPoint(10, 51));
    QCOMPARE(b->topLeft(), QPoint(10, 201));
    QCOMPARE(locked->topLeft(), QPoint(500, 300));
    // The multiple selection's frame follows its members.
    QCOMPARE(m_store->multiSelection()->topLeft(), QPoint(10, 51));
    // The left and top come from the moved member a, the right and bottom from the locked member,
    // which stayed at (500, 300) to (560, 320).
    QCOMPARE(m_store->multiSelection()->bottomRight(), QPoint(560, 320));
}

void tst_selection::questions_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QString>("content");
    QTest::addColumn<bool>("resizableGroup");
    // delete, copy, single, plain, rich text, text box, text, image, office, web, local
    QTest::addColumn<QString>("answers");
    QTest::addColumn<int>("groupKind");
    QTest::addColumn<int>("cornerResizeKind");
    QTest::addColumn<int>("edgeResizeKind");

    // The letters follow the order of the list built in questions(); adding a question means
    // extending both. The group kind is 2 for a group and 1 for a multiple selection. The resize
    // kind is 0 for none and 1 for an ordinary resize.
    QTest::newRow("nothing selected") << 0 << false << "" << false << "NNNNNNNNNNN" << 0 << 0 << 0;
    QTest::newRow("pen stroke") << 400 << false << "" << false << "YYYYNNNNNNN" << 0 << 0 << 0;
    QTest::newRow("text box") << 405 << false << "" << false << "YYYYNYYNNNN" << 0 << 0 << 0;
    QTest::newRow("line") << 406 << false << "" << false << "YYYYNNNNNNN" << 0 << 1 << 1;
    // A lock turns each answer to N except the third, that there is a single selection; compare
    // the row above.
    QTest::newRow("locked line") << 406 << true << "" << false << "NNYNNNNNNNN" << 0 << 0 << 0;
    QTest::newRow("stroke eraser") << 418 << false << "" << false << "YYYYNNNNNNN" << 0 << 1 << 1;
    QTest::newRow("picture") << 420 << false << "" << false << "YYYYNNNYNNN" << 0 << 1 << 1;
    QTest::newRow("locked picture") << 420 << true << "" << false << "NNYNNNNNNNN" << 0 << 0 << 0;
    QTest::newRow("web media") << 421 << false << "http://host/a.mp4" << false << "YNYYNNNNNYN" << 0 << 0 << 0;
    QTest::newRow("local media") << 421 << false << "C:/v/a.mp4" << false << "YNYYNNNNNNY" << 0 << 0 << 0;
    // The test for a web link ignores case but wants the plain http scheme; media with other
    // content counts as local, as the next row shows.
    QTest::newRow("web flash, capitals") << 422 << false << "HTTP://host/a.swf" << false << "YNYYNNNNNYN" << 0 << 0 << 0;
    QTest::newRow("secure address is not web") << 422 << false << "https://host/a.swf" << false << "YNYYNNNNNNY" << 0 << 0 << 0;
    QTest::newRow("locked media") << 421 << true << "http://host/a.mp4" << false << "NNYNNNNNNNN" << 0 << 0 << 0;
    // Corner mode gives kind 2 here, the same combination in which a press on the resize handle of
    // a group is refused with 0.
    QTest::newRow("resizable group") << 427 << false << "" << true << "YYYNNNNNNNN" << 2 << 2 << 1;
    QTest::newRow("group of strokes") << 427 << false << "" << false << "YYYNNNNNNNN" << 2 << 0 << 0;
    QTest::newRow("locked group") << 427 << true << "" << true << "NNYNNNNNNNN" << 0 << 0 << 0;
    QTest::newRow("multiple selection") << 428 << false << "" << false << "YNNNNNNNNNN" << 1 << 0 << 0;
    QTest::newRow("animated picture") << 429 << false << "" << false << "YNYNNNNNNNN" << 0 << 0 << 0;
    QTest::newRow("sector") << 431 << false << "" << false << "YYYYNNNNNNN" << 0 << 1 << 1;
    QTest::newRow("rich text") << 432 << false << "" << false << "YYYYYNYNNNN" << 0 << 1 << 1;
    QTest::newRow("office") << 434 << false << "" << false << "YNYYNNNNYNN" << 0 << 0 << 0;
}

void tst_selection::questions()
{
    QFETCH(int, type);
    QFETCH(bool, locked);
    QFETCH(QString, content);
    QFETCH(bool, resizableGroup);
    QFETCH(QString, answers);
    QFETCH(int, groupKind);
    QFETCH(int, cornerResizeKind);
    QFETCH(int, edgeResizeKind);

    // Type 0 stands for a row without an item, so the questions are put to a store with no
    // selection.
    if (type) {
        TableProbe *item = add(type, Box);
        item->setLocked(locked);
        item->text = content;
        if (auto *group = dynamic_cast<GroupProbe *>(item))
            group->resizable = resizableGroup;
        m_store->setSelection(item);
    }
    const ezItemStore &s = *m_store;
    const QList<bool> got = {s.canDeleteSelection(), s.canCopySelection(), s.hasSingleSelection(),
                             s.selectionIsPlainItem(), s.selectionIsRichText(),
                             s.selectionIsTextBox(), s.selectionIsText(), s.selectionIsImage(),
                             s.selectionIsOffice(), s.selectionIsWebLink(),
                             s.selectionIsLocalMedia()};
    QString text;
    for (bool b : got)
        text += b ? QLatin1Char('Y') : QLatin1Char('N');
    QCOMPARE(text, answers);
    QCOMPARE(s.canRaiseSelection(), s.canCopySelection());
    QCOMPARE(s.hasUnlockedSelection(), s.canDeleteSelection());
    QCOMPARE(s.selectionGroupKind(), groupKind);
    // Nothing has set the resize mode yet, so this reads the corner mode in which a new store
    // starts.
    QCOMPARE(s.selectionResizeKind(), cornerResizeKind);
    m_store->setCornerResize(false);
    QCOMPARE(s.selectionResizeKind(), edgeResizeKind);
    // The answers for these types depend on callbacks in the item class, which
    // centreMarksAndPictureAlpha supplies.
    if (type != 407 && type != 408)
        QCOMPARE(s.selectionCentreMarkKind(), -1);
    if (type != 420)
        QCOMPARE(s.selectionAlphaState(), -1);
}

void tst_selection::centreMarksAndPictureAlpha()
{
    // Stands in for the alpha stored in a picture. A picture not yet in the table reads as 0, the
    // lowest value. The callbacks hold references to these locals, so nothing may call them after
    // the test function has returned.
    QHash<const ezPaint *, int> alpha;
    QStringList saved;
    ItemClass picture = probeClass(420);
    picture.pictureAlpha = [&alpha](const ezPaint &item) { return alpha.value(&item); };
    picture.setPictureAlpha = [&alpha](ezPaint &item, int value) { alpha[&item] = value; };
    picture.savePicture = [&saved](const ezPaint &, const QString &path) {
        saved << path;
        return true;
    };
    // Replaces the class joined by init, before the first picture is added.
    ItemClassTable::join(420, picture);
    ItemClass circle = probeClass(407);
    circle.axisMarksShown = [](const ezPaint &item) {
        return static_cast<const TableProbe &>(item).text == QLatin1String("marks");
    };
    ItemClassTable::join(407, circle);

    TableProbe *image = add(420, Box);
    m_store->setSelection(image);
    QCOMPARE(m_store->selectionAlphaState(), 1);
    // A step is 51, a fifth of 255: 0, 51, 102, 153, 204, 255. The value stops at either end, so
    // the second step up at 255 changes nothing. The state is 1 at 0, 2 at 255 and 0 in between.
    const QList<QPair<bool, int>> steps = {{true, 51}, {true, 102}, {false, 51}, {true, 102},
                                           {true, 153}, {true, 204}, {true, 255}, {true, 255},
                                           {false, 204}};
    for (const auto &step : steps) {
        m_store->stepPictureAlpha(step.first);
        QCOMPARE(alpha.value(image), step.second);
        QCOMPARE(m_store->selectionAlphaState(), step.second == 255 ? 2 : 0);
    }
    alpha[image] = 0;
    m_store->stepPictureAlpha(false);
    QCOMPARE(alpha.value(image), 0);
    QVERIFY(m_store->saveSelectedPicture(QStringLiteral("/tmp/x.png")));
    QCOMPARE(saved, QStringList{"/tmp/x.png"});

    image->setLocked(true);
    QCOMPARE(m_store->selectionAlphaState(), -1);
    QVERIFY(!m_store->saveSelectedPicture(QStringLiteral("/tmp/y.png")));
    // The count is still 1, so the store refused the locked picture before calling the class.
    QCOMPARE(saved.size(), 1);

    TableProbe *ring = add(407, QRect(QPoint(300, 300), QPoint(340, 340)));
    m_store->setSelection(ring);
    // Kind 2 means the marks are hidden and 1 that they are shown; the probe's text serves as the
    // switch. A lock hides the question altogether with -1.
    QCOMPARE(m_store->selectionCentreMarkKind(), 2);
    ring->text = QStringLiteral("marks");
    QCOMPARE(m_store->selectionCentreMarkKind(), 1);
    ring->setLocked(true);
    QCOMPARE(m_store->selectionCentreMarkKind(), -1);
    // An ellipse whose class tells nothing of its marks.
    m_store->setSelection(add(408, Box));
    QCOMPARE(m_store->selectionCentreMarkKind(), -1);
    // With an ellipse selected there is no value to compare; the call just has to return.
    m_store->stepPictureAlpha(true);
}

void tst_selection::hitTestingAndDragAll()
{
    TableProbe *below = add(406, QRect(QPoint(100, 100), QPoint(180, 200)));
    TableProbe *above = add(407, QRect(QPoint(150, 150), QPoint(250, 250)));
    // A gap in the drawing order: hit testing and dragging both have to step over null entries.
    BoardItemOrder.insert(1, nullptr);

    // (170, 170) lies in both boxes, and the item later in the drawing order wins. (120, 120) is
    // inside the lower one alone.
    QCOMPARE(m_store->itemAtPoint(170, 170), above);
    QCOMPARE(m_store->itemAtPoint(120, 120), below);
    QCOMPARE(m_store->itemAtPoint(600, 600), nullptr);
    // The rotate handle above the top item does not count.
    QCOMPARE(above->handleAt(200, 90), 4);
    QCOMPARE(m_store->itemAtPoint(200, 90), nullptr);

    // The press at (0, 0) touches neither item; dragAll moves the whole board without needing a
    // hit. The offset at release is (30, 40).
    QMouseEvent press = mouse(QEvent::MouseButtonPress, 0, 0);
    QMouseEvent move = mouse(QEvent::MouseMove, 30, 40);
    QMouseEvent release = mouse(QEvent::MouseButtonRelease, 30, 40);
    QCOMPARE(m_store->dragAll(&press), (QVector<int>{below->itemId(), above->itemId()}));
    m_store->dragAll(&move);
    QCOMPARE(m_store->dragAll(&release), (QVector<int>{below->itemId(), above->itemId()}));
    QCOMPARE(below->topLeft(), QPoint(130, 140));
    QCOMPARE(above->topLeft(), QPoint(180, 190));
    // Press, move and release together leave one Moved record, so the drag counts as a single
    // operation.
    QCOMPARE(recordKinds(*below, ezOpRecord::Moved), 1);
}

void tst_selection::selectedIds()
{
    TableProbe *a = add(406, QRect(QPoint(10, 10), QPoint(50, 50)));
    TableProbe *b = add(407, QRect(QPoint(60, 10), QPoint(100, 50)));
    QVERIFY(m_store->selectedIds().isEmpty());
    click(*m_store, QPoint(30, 30), QPoint(30, 30));
    QCOMPARE(m_store->selectedIds(), QVector<int>{a->itemId()});

    click(*m_store, QPoint(-50, -50), QPoint(120, 60));
    QCOMPARE(m_store->makeMultiSelection(), 0);
    BoardItemOrder = {m_store->multiSelection()};
    QCOMPARE(m_store->selectedIds(), (QVector<int>{a->itemId(), b->itemId()}));
    // Pressed on: the rubber-band list is gone, the members still answer.
    QCOMPARE(send(*m_store, QEvent::MouseButtonPress, QPoint(55, 30)), 4097);
    QVERIFY(m_store->rubberBandList().isEmpty());
    QCOMPARE(m_store->selectedIds(), (QVector<int>{a->itemId(), b->itemId()}));
}

void tst_selection::groupAndUngroup()
{
    TableProbe *a = add(406, QRect(QPoint(10, 10), QPoint(50, 50)));
    TableProbe *b = add(407, QRect(QPoint(60, 10), QPoint(100, 50)));
    TableProbe *c = add(400, QRect(QPoint(10, 60), QPoint(50, 90)));
    QCOMPARE(m_store->groupSelection(), -1);
    click(*m_store, QPoint(-50, -50), QPoint(40, 40));
    // The band ends at (40, 40), inside a, whose box goes on to (50, 50): an item need not be
    // fully enclosed to be caught.
    QCOMPARE(m_store->selection(), a);
    QCOMPARE(m_store->groupSelection(), -1);

    click(*m_store, QPoint(-50, -50), QPoint(120, 100));
    QCOMPARE(m_store->rubberBandList().size(), 3);
    ItemClassTable::leave(427);
    // Without a class for groups nothing can be built. The failed attempt must keep the three
    // caught items, because the next call groups them without a new band.
    QCOMPARE(m_store->groupSelection(), -1);
    ItemClassTable::join(427, groupProbeClass());

    const int groupId = m_store->groupSelection();
    QCOMPARE(groupId, 3);
    auto *group = dynamic_cast<GroupProbe *>(m_store->itemAt(3));
    QVERIFY(group);
    QCOMPARE(m_store->selection(), group);
    QVERIFY(group->isSelected());
    // The list now holds the group in place of its members.
    QCOMPARE(m_store->rubberBandList(), QList<ezPaint *>{group});
    QCOMPARE(group->memberIds, (QVector<qint16>{0, 1, 2}));
    QCOMPARE(group->history().record(1)->kind, int(ezOpRecord::Placed));
    QCOMPARE(m_store->selectionResizeKind(), 0);   // a stroke is among the members

    // Another selection dissolves nothing.
    m_store->setSelection(a);
    // An empty list is the answer when the selection is not a group.
    QVERIFY(m_store->ungroupSelection(0).isEmpty());

    m_store->setSelection(group);
    const QVector<int> ids = m_store->ungroupSelection(5);
    // The first id is the deleted group, followed by the new items in member order.
    QCOMPARE(ids, (QVector<int>{3, 4, 5, 6}));
    QVERIFY(group->isDeleted());
    const ezOpRecord *deletion = group->history().record(group->history().count() - 1);
    QCOMPARE(deletion->kind, int(ezOpRecord::Deleted));
    // The argument passed to ungroupSelection ends up in the first step of the deletion record.
    QCOMPARE(deletion->steps.first().x, qint16(5));
    const QList<TableProbe *> originals = {a, b, c};
    for (int i = 0; i < 3; ++i) {
        // The members come back as new items with new ids, not as a, b and c. They are matched
        // with the originals by type and box.
        ezPaint *made = m_store->itemAt(4 + i);
        QCOMPARE(made->itemId(), 4 + i);
        QCOMPARE(made->typeCode(), originals[i]->typeCode());
        QCOMPARE(made->box(), originals[i]->box());
        QCOMPARE(made->history().record(1)->kind, int(ezOpRecord::Placed));
        QVERIFY(!made->isDeleted());
    }
    // The controller puts these in the drawing order.
    QCOMPARE(m_store->rubberBandList(),
             (QList<ezPaint *>{m_store->itemAt(4), m_store->itemAt(5), m_store->itemAt(6)}));
}

void tst_selection::ungroupRebuildsAnInnerGroup()
{
    TableProbe *a = add(406, QRect(QPoint(10, 10), QPoint(50, 50)));
    TableProbe *b = add(407, QRect(QPoint(60, 10), QPoint(100, 50)));
    TableProbe *c = add(408, QRect(QPoint(10, 60), QPoint(50, 90)));
    // Inner group of a and b (id 3), then outer of the inner group and c (id 4).
    click(*m_store, QPoint(-50, -50), QPoint(120, 55));
    // The band stops at y = 55, short of c, which starts at 60, so the inner group holds just a
    // and b.
    QCOMPARE(m_store->groupSelection(), 3);
    ezPaint *inner = m_store->itemAt(3);
    // After the exchange the drawing order is c, then inner, and the next band lists its catch in
    // that order.
    BoardItemOrder.removeAll(a);
    BoardItemOrder.removeAll(b);
    BoardItemOrder.append(inner);
    click(*m_store, QPoint(-50, -50), QPoint(120, 100));
    QCOMPARE(m_store->rubberBandList(), (QList<ezPaint *>{c, inner}));
    QCOMPARE(m_store->groupSelection(), 4);
    auto *outer = static_cast<GroupProbe *>(m_store->itemAt(4));
    QCOMPARE(outer->memberIds, (QVector<qint16>{2, 3}));
    // memberIds names the direct members, c and the inner group, while members holds the three
    // single items a, b and c.
    QCOMPARE(int(outer->members.size()), 3);

    m_store->setSelection(outer);
    // One level is dissolved: 4 is the deleted outer group, 5 the new c and 6 the new inner group.
    // The members of the inner group get no ids of their own.
    QCOMPARE(m_store->ungroupSelection(0), (QVector<int>{4, 5, 6}));
    QCOMPARE(m_store->itemAt(5)->typeCode(), 408);
    auto *rebuilt = dynamic_cast<GroupProbe *>(m_store->itemAt(6));
    QVERIFY(rebuilt);
    // The rebuilt group still names a and b by their first ids, 0 and 1.
    QCOMPARE(rebuilt->memberIds, (QVector<qint16>{0, 1}));
    QCOMPARE(int(rebuilt->members.size()), 2);
    QCOMPARE(rebuilt->history().record(1)->kind, int(ezOpRecord::Placed));
}

// The class with Q_OBJECT is declared in a .cpp file, so the moc output has to be included at the
// end of it; otherwise its meta-object code would be missing when linking.
KOVA_TEST_MAIN(tst_selection)
#include "tst_selection.moc"
