/*
 * Checks how an item records what is done to it, and how undo, redo and replay read those records
 * back. The tests mostly feed mouse events or record calls into an ItemProbe, step it with
 * undoRedo() or replayStep(), and compare the item, its history and BoardItemOrder. The history is
 * a tree kept in a growing list: undo and redo append a mark and move the current record, and no
 * committed record is taken out. Replay walks the same list from the front with a cursor of its
 * own and appends nothing.
 */
#include "tests/support/KovaTest.h"

#include "board/BoardItemOrder.h"
#include "board/ezPaint.h"
#include "items/EraseMask.h"
#include "tests/board/ItemProbe.h"
#include "tests/support/FakeBoardView.h"

// An item's operation history: commits, the undo and redo tree, what undo and redo do to
// the item for each kind of record, the replay cursor and the timed replay.
class tst_ezophistory : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void commitRules();
    void workedExample();
    void nothingToUndoOrRedo();
    void drawnItemLeavesAndReturnsToTheOrder();
    void placedItemReturnsAtItsPosition();
    void deletionUndoAndRedo();
    void rotationUndoRestoresTheAngle();
    void resizeUndoAndRedo();
    void eraseMaskUndoBringsBackThePreviousMask();
    void eraseRectUndoAndRedo();
    void creationSnapshotAndApply();
    void applyWithoutCreationRecord();
    void replayCursorFollowsCurrent();
    void replayOfFourStepMove();
    void replayOfPointCount_data();
    void replayOfPointCount();
    void replayOfResize();
    void replayOfResizeWithoutReleaseStep();
    void replayOfPlacement();
    void replayOfUndoAndRedo();
    void replayOfErasure();

private:
    void drag(ezPaint &item, const QPoint &from, const QPoint &to);
};

void tst_ezophistory::cleanup()
{
    // BoardItemOrder is shared and holds plain pointers to items that are local to a test, so no
    // entry may last into the next one.
    resetItemOrders();
}

void tst_ezophistory::drag(ezPaint &item, const QPoint &from, const QPoint &to)
{
    // Shifts the item by to - from and adds one record: (5,5) to (25,5) moves it 20 to the right.
    sendMouse(item, &ezPaint::dragEvent, QEvent::MouseButtonPress, from.x(), from.y());
    sendMouse(item, &ezPaint::dragEvent, QEvent::MouseMove, to.x(), to.y());
    sendMouse(item, &ezPaint::dragEvent, QEvent::MouseButtonRelease, to.x(), to.y());
}

void tst_ezophistory::commitRules()
{
    // A new history already holds record 0, the root, so count() starts at 1 and operations start
    // at index 1.
    ezOpHistory h;
    QVERIFY(!h.commitRecord());
    h.addStep(1, 2, 5);   // nothing open: ignored
    h.beginRecord(3);
    h.beginRecord(4);     // one open record at a time
    QCOMPARE(h.openRecord()->kind, 3);
    // 2 and 3 are the values of QEvent::MouseButtonPress and QEvent::MouseButtonRelease.
    h.addStep(7, 8, 2);
    h.addStep(7, 8, 3);
    QVERIFY(!h.commitRecord());   // a press and a release at one spot
    QVERIFY(!h.openRecord());
    // The refused commit has closed the open record and used up no index.
    QCOMPARE(h.count(), 1);

    h.beginRecord(3);
    h.addStep(7, 8, 2);
    h.addStep(9, 8, 3);
    QVERIFY(h.commitRecord());
    // A single step is enough for this kind; the rule about one spot does not drop it.
    h.beginRecord(12);
    h.addStep(70000, -1, 0);   // stored as 16 bits
    QVERIFY(h.commitRecord());
    QCOMPARE(h.count(), 3);
    // link is the index of the parent and branches holds the indexes of the children, so 0, 1 and
    // 2 form a chain.
    QCOMPARE(h.record(1)->link, 0);
    QCOMPARE(h.record(2)->link, 1);
    QCOMPARE(h.record(0)->branches, QVector<qint16>({1}));
    QCOMPARE(h.record(1)->branches, QVector<qint16>({2}));
    QCOMPARE(h.current(), h.record(2));
    QCOMPARE(h.record(2)->steps.first().x, qint16(70000 - 65536));
    // True asks about undo, false about redo. Record 2 has no children yet, so there is nothing to
    // redo.
    QVERIFY(h.canStep(true));
    QVERIFY(!h.canStep(false));

    h.beginRecord(3);
    h.discardRecord();
    QVERIFY(!h.openRecord());
    QCOMPARE(h.count(), 3);
}

void tst_ezophistory::workedExample()
{
    FakeBoardView view;
    ItemProbe a;
    a.setBox(QPoint(0, 0), QPoint(10, 10));
    a.history().beginRecord(ezOpRecord::Drawn);   // record 1: drawn
    a.history().addStep(3, 0, 0);
    QVERIFY(a.history().commitRecord());
    BoardItemOrder << &a;

    drag(a, QPoint(5, 5), QPoint(25, 5));          // record 2: moved
    QCOMPARE(a.topLeft(), QPoint(20, 0));
    QVERIFY(a.undoRedo(true));                     // record 3: undo mark
    QCOMPARE(a.topLeft(), QPoint(0, 0));
    QCOMPARE(a.history().record(3)->kind, int(ezOpRecord::UndoMark));
    // A mark has no parent and stays outside the tree; it just takes its place in the list. Undo
    // has made the parent of record 2 current again without removing record 2.
    QCOMPARE(a.history().record(3)->link, -1);
    QCOMPARE(a.history().current()->index, 1);

    // Current is 1, so this move becomes its second child, next to 2. Record 4 has no children, so
    // redo is refused, and a refused redo leaves no mark.
    drag(a, QPoint(5, 5), QPoint(5, 45));          // record 4: child of 1
    QCOMPARE(a.history().count(), 5);
    QCOMPARE(a.history().current()->index, 4);
    QCOMPARE(a.history().record(4)->link, 1);
    QCOMPARE(a.history().record(1)->branches, QVector<qint16>({2, 4}));
    QVERIFY(!a.history().canStep(false));
    QVERIFY(!a.undoRedo(false));
    QCOMPARE(a.history().count(), 5);

    QVERIFY(a.undoRedo(true));                     // record 5, back at 1
    QCOMPARE(a.topLeft(), QPoint(0, 0));
    // Record 1 has the children 2 and 4. Redo goes to 4, which gives the shift of 40 down, and
    // record 2 stays in the list without being chosen.
    QVERIFY(a.undoRedo(false));                    // record 6: redo takes the newest branch
    QCOMPARE(a.history().current()->index, 4);
    QCOMPARE(a.history().record(6)->kind, int(ezOpRecord::RedoMark));
    QCOMPARE(a.topLeft(), QPoint(0, 40));
    // The root, three operations (1, 2, 4) and three marks (3, 5, 6).
    QCOMPARE(a.history().count(), 7);
    QCOMPARE(BoardItemOrder, QList<ezPaint *>({&a}));
}

void tst_ezophistory::nothingToUndoOrRedo()
{
    ItemProbe item;
    // The root cannot be undone and has no children here. Refused steps add no mark, so the count
    // stays at 1.
    QVERIFY(!item.undoRedo(true));
    QVERIFY(!item.undoRedo(false));
    QVERIFY(!item.history().pushStepMark(true));
    QVERIFY(!item.history().pushStepMark(false));
    QCOMPARE(item.history().count(), 1);
}

void tst_ezophistory::drawnItemLeavesAndReturnsToTheOrder()
{
    ItemProbe other, item;
    item.history().beginRecord(ezOpRecord::Drawn);
    QVERIFY(item.history().commitRecord());
    // The item starts at the bottom. Its Drawn record holds no position, so redo puts it on top,
    // above the other one.
    BoardItemOrder << &item << &other;

    QVERIFY(item.undoRedo(true));
    QVERIFY(item.isDeleted());
    QCOMPARE(BoardItemOrder, QList<ezPaint *>({&other}));
    QVERIFY(item.undoRedo(false));
    QVERIFY(!item.isDeleted());
    QCOMPARE(BoardItemOrder, QList<ezPaint *>({&other, &item}));
}

void tst_ezophistory::placedItemReturnsAtItsPosition()
{
    ItemProbe a, b, c, item;
    BoardItemOrder << &a << &b;
    item.recordCreation();
    const ezOpRecord *r = item.history().current();
    QCOMPARE(r->kind, int(ezOpRecord::Placed));
    // The position is the length of the order at the time of recording, 2, taken before the item
    // is in it. Redo goes by that number: the item is inserted at 1 below but comes back at 2,
    // between b and c.
    QCOMPARE(stepTexts(r).first(), QStringLiteral("0:2,-999"));
    BoardItemOrder.insert(1, &item);

    QVERIFY(item.undoRedo(true));
    QCOMPARE(BoardItemOrder, QList<ezPaint *>({&a, &b}));
    BoardItemOrder << &c;
    QVERIFY(item.undoRedo(false));
    QCOMPARE(BoardItemOrder, QList<ezPaint *>({&a, &b, &item, &c}));

    // A position past the end of a shorter order puts the item on top.
    QVERIFY(item.undoRedo(true));
    BoardItemOrder = {&a};
    QVERIFY(item.undoRedo(false));
    QCOMPARE(BoardItemOrder, QList<ezPaint *>({&a, &item}));
}

void tst_ezophistory::deletionUndoAndRedo()
{
    ItemProbe a, b, item;
    BoardItemOrder << &a << &item << &b;
    item.setSelected(true);
    // The caller takes the item out of the order and passes the index it had. recordDeletion
    // stores that index, sets the deleted flag and drops the selection.
    BoardItemOrder.removeOne(&item);
    item.recordDeletion(1);
    QVERIFY(item.isDeleted());
    QVERIFY(!item.isSelected());
    QCOMPARE(stepTexts(item.history().current()), QStringList({"0:1,-999"}));

    // Undo inserts the item at the stored index 1, between a and b. Redo takes it out of the order
    // itself, without help from a caller.
    QVERIFY(item.undoRedo(true));
    QVERIFY(!item.isDeleted());
    QCOMPARE(BoardItemOrder, QList<ezPaint *>({&a, &item, &b}));
    QVERIFY(item.undoRedo(false));
    QVERIFY(item.isDeleted());
    QCOMPARE(BoardItemOrder, QList<ezPaint *>({&a, &b}));

    // While re-running the flag is set but nothing is recorded.
    ItemProbe rerun;
    rerun.setRerunning(true);
    rerun.recordDeletion(0);
    QVERIFY(rerun.isDeleted());
    QCOMPARE(rerun.history().count(), 1);
}

void tst_ezophistory::rotationUndoRestoresTheAngle()
{
    ItemProbe item;
    item.setBox(QPoint(0, 0), QPoint(100, 50));
    // The centre is (50,25) and the handle stands straight above it at (50,-60). Dragging it to
    // (150,25), straight to the right, makes a quarter turn.
    sendMouse(item, &ezPaint::rotateEvent, QEvent::MouseButtonPress, 50, -60);
    sendMouse(item, &ezPaint::rotateEvent, QEvent::MouseMove, 150, 25);
    sendMouse(item, &ezPaint::rotateEvent, QEvent::MouseButtonRelease, 150, 25);
    QVERIFY(qAbs(item.angle() - 90) < 1e-4);
    QVERIFY(item.undoRedo(true));
    // Undo has to bring back exactly 0, while the turned angle is compared with a tolerance for
    // rounding.
    QCOMPARE(item.angle(), 0.0);
    QCOMPARE(item.framePoint(ezPaint::FrameRotateHandle), QPoint(50, -60));
    QVERIFY(item.undoRedo(false));
    QVERIFY(qAbs(item.angle() - 90) < 1e-4);
    QVERIFY(!item.hasMoved());
}

void tst_ezophistory::resizeUndoAndRedo()
{
    ItemProbe item;
    item.setBox(QPoint(10, 10), QPoint(50, 30));
    item.setStart(QPoint(11, 12));
    QMouseEvent press = mouse(QEvent::MouseButtonPress, 50, 30);
    QMouseEvent move1 = mouse(QEvent::MouseMove, 60, 35);
    QMouseEvent move2 = mouse(QEvent::MouseMove, 70, 40);
    QMouseEvent release = mouse(QEvent::MouseButtonRelease, 70, 40);
    // The probe logs the resize input but leaves its box alone, which is why the test sets the new
    // box itself.
    item.cornerResizeEvent(&press, 2);
    item.cornerResizeEvent(&move1, 2);
    item.cornerResizeEvent(&move2, 2);
    item.cornerResizeEvent(&release, 2);
    QCOMPARE(item.history().count(), 2);

    // What a resizing subclass would have done to the box.
    item.setBox(QPoint(10, 10), QPoint(70, 40));
    // Changed so that the undo has to restore the start point along with the box.
    item.setStart(QPoint(0, 0));
    QVERIFY(item.undoRedo(true));
    QCOMPARE(item.box(), QRect(QPoint(10, 10), QPoint(50, 30)));
    QCOMPARE(item.startPoint(), QPoint(11, 12));
    QCOMPARE(item.rotationCentre(), QPoint(30, 20));

    // Undo has put the corner back to (50,30). As the probe does not grow during the redo, the
    // release is logged there and not at 70,40.
    item.log.clear();
    QVERIFY(item.undoRedo(false));
    // The moves and then the final handle point as the release, not the control points.
    QCOMPARE(item.log, QStringList({"corner2 move 60,35", "corner2 move 70,40",
                                    "corner2 release 50,30"}));
    QCOMPARE(item.history().count(), 4);   // nothing recorded by the re-fed events
    QVERIFY(!item.isRerunning());
}

void tst_ezophistory::eraseMaskUndoBringsBackThePreviousMask()
{
    ItemProbe item;
    item.setBox(QPoint(0, 0), QPoint(2, 1));
    // Six bytes for a box 3 wide and 2 high.
    const QByteArray first("\x01\x00\x01\x01\x01\x01", 6);
    const QByteArray second("\x00\x00\x01\x01\x01\x00", 6);
    // Recording does not put the mask on the item; undo, redo and replay do that from the record.
    item.recordEraseMask(3, 2, encodeEraseMask(first, 3, 2));    // record 1
    // The two moves cancel out. They stand between the erasures so that the search for an earlier
    // mask has to pass records of another kind.
    drag(item, QPoint(0, 0), QPoint(4, 0));                      // record 2
    drag(item, QPoint(4, 0), QPoint(0, 0));                      // record 3
    item.recordEraseMask(3, 2, encodeEraseMask(second, 3, 2));   // record 4
    // The walk back stops at record 1, which is never taken as an earlier mask.
    QCOMPARE(stepTexts(item.history().record(1)), QStringList({"0:3,2", "0:0,-999"}));
    // The first step is the size of the mask, the second the index of the erasure before it: 1
    // here, and 0 for record 1, which has none.
    QCOMPARE(stepTexts(item.history().record(4)), QStringList({"0:3,2", "0:1,-999"}));
    // The top bit of a word is the value and the rest the length of a run: two zeros, three ones,
    // one zero. 2 + 3 + 1 covers the 6 bytes.
    QCOMPARE(item.history().record(4)->maskWords, QVector<quint16>({0x0002, 0x8003, 0x0001}));

    QVERIFY(item.undoRedo(true));
    QVERIFY(!item.hasMask());
    QCOMPARE(item.maskWidth(), 0);
    QVERIFY(item.undoRedo(false));
    QCOMPARE(item.mask(), second);
    QCOMPARE(item.maskWidth(), 3);
    QCOMPARE(item.maskHeight(), 2);

    // A further erasure points back at record 4, and its undo restores that mask.
    item.recordEraseMask(3, 2, encodeEraseMask(QByteArray(6, 0), 3, 2));
    QCOMPARE(stepTexts(item.history().current()).last(), QStringLiteral("0:4,-999"));
    // The new record has index 7, behind the marks 5 and 6, but its parent is record 4.
    QCOMPARE(item.history().current()->link, 4);
    QVERIFY(item.undoRedo(true));
    QCOMPARE(item.mask(), second);

    // Runs that do not cover the box leave the item unerased, never half defined.
    item.recordEraseMask(3, 2, {});
    // This undo brings back the mask of record 4, so the redo starts from an erased item and has
    // to clear it.
    QVERIFY(item.undoRedo(true));
    QVERIFY(item.undoRedo(false));
    QVERIFY(!item.hasMask());
}

void tst_ezophistory::eraseRectUndoAndRedo()
{
    ItemProbe item;
    const QRect rect(QPoint(2, 3), QPoint(8, 9));
    item.recordEraseRect(rect);
    QCOMPARE(stepTexts(item.history().current()), QStringList({"0:2,3", "0:8,9"}));
    item.addErasedRect(rect);
    QVERIFY(item.undoRedo(true));
    QVERIFY(item.erasedRects().isEmpty());
    QVERIFY(item.undoRedo(false));
    QCOMPARE(item.erasedRects(), QVector<QRect>({rect}));
    // Redo never adds a rectangle twice.
    QVERIFY(item.undoRedo(true));
    // The rectangle is already there when the redo comes, so redo has to look before it adds.
    item.addErasedRect(rect);
    QVERIFY(item.undoRedo(false));
    QCOMPARE(item.erasedRects(), QVector<QRect>({rect}));
}

void tst_ezophistory::creationSnapshotAndApply()
{
    ItemProbe item(1, 2);
    item.setBox(QPoint(10, 20), QPoint(40, 50));
    // The 64 bits are cut into four words. 0x4040 is 16448 and 0xC000 read as signed is -16384, so
    // the angle fills the two steps 16448,-16384 and 0,0.
    item.setAngle(33.5);   // 0x4040C00000000000
    const QByteArray mask("\x01\x01\x00\x00\x01\x01", 6);
    item.setMask(3, 2, mask);
    item.addErasedRect(QRect(QPoint(1, 2), QPoint(3, 4)));
    item.addErasedRect(QRect(QPoint(5, 6), QPoint(7, 8)));
    ItemProbe below;
    BoardItemOrder << &below;
    item.recordCreation();

    const ezOpRecord *r = item.history().record(1);
    QCOMPARE(r->kind, int(ezOpRecord::Placed));
    // In this order: position, start point, two box corners, centre, two steps of angle, mask
    // size, number of erased rectangles, and two corners for each rectangle. That makes 9 steps
    // plus 2 * 2, the 13 that applyRecord returns below.
    QCOMPARE(stepTexts(r), QStringList({"0:1,-999", "0:1,2", "0:10,20", "0:40,50", "0:25,35",
                                        "0:16448,-16384", "0:0,0", "0:3,2", "0:2,-999",
                                        "0:1,2", "0:3,4", "0:5,6", "0:7,8"}));
    QCOMPARE(r->maskWords, QVector<quint16>({0x8002, 0x0002, 0x8002}));

    // The move becomes record 2 and current, yet applyRecord still reads the creation in record 1.
    drag(item, QPoint(0, 0), QPoint(9, 9));
    item.setAngle(0);
    item.clearErasure();
    QCOMPARE(item.applyRecord(), 13);
    QCOMPARE(item.startPoint(), QPoint(1, 2));
    QCOMPARE(item.box(), QRect(QPoint(10, 20), QPoint(40, 50)));
    QCOMPARE(item.rotationCentre(), QPoint(25, 35));
    QCOMPARE(item.angle(), 33.5);
    QCOMPARE(item.mask(), mask);
    QCOMPARE(item.maskWidth(), 3);
    QCOMPARE(item.erasedRects().size(), 2);
    QCOMPARE(item.erasedRects().at(1), QRect(QPoint(5, 6), QPoint(7, 8)));
    // A twin with the same box and no angle shows that the frame points were turned too, and not
    // just the angle value set.
    ItemProbe unturned;
    unturned.setBox(QPoint(10, 20), QPoint(40, 50));
    QVERIFY(item.framePoint(ezPaint::FrameTopLeft) != unturned.framePoint(ezPaint::FrameTopLeft));
}

void tst_ezophistory::applyWithoutCreationRecord()
{
    ItemProbe item;
    item.setBox(QPoint(1, 1), QPoint(5, 5));
    // 0 means that nothing was restored. First there is no record 1 at all; after the drag there
    // is one, but it is a move and not a creation.
    QCOMPARE(item.applyRecord(), 0);
    drag(item, QPoint(0, 0), QPoint(3, 3));
    QCOMPARE(item.applyRecord(), 0);
    QCOMPARE(item.box(), QRect(QPoint(4, 4), QPoint(8, 8)));

    // A creation record cut short restores nothing.
    ItemProbe cut;
    cut.setBox(QPoint(1, 1), QPoint(5, 5));
    // Three steps, where a creation without rectangles has nine. The length has to be checked
    // before the first change, or the item would be left half restored.
    cut.history().beginRecord(ezOpRecord::Placed);
    cut.history().addStep(0, -999, 0);
    cut.history().addStep(100, 100, 0);
    cut.history().addStep(100, 100, 0);
    QVERIFY(cut.history().commitRecord());
    QCOMPARE(cut.applyRecord(), 0);
    QCOMPARE(cut.box(), QRect(QPoint(1, 1), QPoint(5, 5)));

    // Nor one whose angle words make no number (NaN, infinity) or one past any turn.
    const qint16 notFinite[][2] = {{0x7ff8, 0}, {0x7ff0, 0}, {-16, 0}, {0x4200, 0}};
    // The values fill the top 16 bits of the angle. 0x7ff8 gives NaN, 0x7ff0 and -16 (0xfff0) give
    // plus and minus infinity, and 0x4200 gives 2 to the power of 33, which is finite but refused
    // as well.
    for (const auto &high : notFinite) {
        ItemProbe turned;
        turned.setBox(QPoint(1, 1), QPoint(5, 5));
        // Apart from the angle the record is complete with its nine steps, so the angle alone is
        // the reason for the refusal.
        turned.history().beginRecord(ezOpRecord::Placed);
        turned.history().addStep(0, -999, 0);
        for (int i = 0; i < 4; ++i)
            turned.history().addStep(100 + i, 100, 0);
        turned.history().addStep(high[0], high[1], 0);
        turned.history().addStep(0, 0, 0);
        turned.history().addStep(0, 0, 0);
        turned.history().addStep(0, -999, 0);
        QVERIFY(turned.history().commitRecord());
        QCOMPARE(turned.applyRecord(), 0);
        QCOMPARE(turned.angle(), 0.0);
        QCOMPARE(turned.box(), QRect(QPoint(1, 1), QPoint(5, 5)));
    }
}

void tst_ezophistory::replayCursorFollowsCurrent()
{
    ItemProbe item;
    item.setBox(QPoint(0, 0), QPoint(10, 10));
    QList<int> currents;
    auto note = [&] { currents << item.history().current()->index; };
    drag(item, QPoint(0, 0), QPoint(1, 0)); note();   // 1
    drag(item, QPoint(0, 0), QPoint(1, 0)); note();   // 2
    item.undoRedo(true); note();                      // 3: back to 1
    item.undoRedo(true); note();                      // 4: back to root
    item.undoRedo(false); note();                     // 5: 1
    drag(item, QPoint(0, 0), QPoint(1, 0)); note();   // 6: second child of 1
    item.undoRedo(true); note();                      // 7: 1
    item.undoRedo(false); note();                     // 8: 6, the newest child
    QCOMPARE(currents, QList<int>({1, 2, 1, 0, 1, 6, 1, 6}));

    ezOpHistory &h = item.history();
    QList<int> cursors;
    // The cursor moves on only while an advance is pending. The flag set at the end of the loop
    // body plays the part of a record that has been replayed in full.
    while (h.advanceReplay()) {
        cursors << h.replayCursor()->index;
        QVERIFY(h.advanceReplay());   // no advance pending: stays
        h.setAdvancePending(true);
    }
    // At a mark the cursor goes to the record that became current then, so mark 3 leads to record
    // 1. replayIndex counts through the marks as well and ends at 8.
    QCOMPARE(cursors, currents);
    QCOMPARE(h.replayIndex(), 8);
}

void tst_ezophistory::replayOfFourStepMove()
{
    ItemProbe item;
    item.setBox(QPoint(0, 0), QPoint(10, 10));
    sendMouse(item, &ezPaint::dragEvent, QEvent::MouseButtonPress, 1, 1);
    sendMouse(item, &ezPaint::dragEvent, QEvent::MouseMove, 4, 1);
    sendMouse(item, &ezPaint::dragEvent, QEvent::MouseMove, 6, 3);
    sendMouse(item, &ezPaint::dragEvent, QEvent::MouseButtonRelease, 6, 3);
    // Back to where the recorded drag began, or its shift of (5,2) would be added twice.
    item.setBox(QPoint(0, 0), QPoint(10, 10));
    item.log.clear();

    QList<bool> answers;
    // One recorded step is fed in per call, and true comes with the last one.
    for (int i = 0; i < 4; ++i)
        answers << item.replayStep(3);
    QCOMPARE(answers, QList<bool>({false, false, false, true}));
    QCOMPARE(item.log, QStringList({"drag press 1,1", "drag move 4,1", "drag move 6,3",
                                    "drag release 6,3"}));
    QCOMPARE(item.box(), QRect(QPoint(5, 2), QPoint(15, 12)));
    QVERIFY(!item.isRerunning());
    // The record is finished, but the cursor moves on only with the next call. The step index is
    // already back at 0 for the next record.
    QVERIFY(item.history().advancePending());
    QCOMPARE(item.history().stepIndex(), 0);
    QCOMPARE(item.history().count(), 2);

    // An exhausted history writes this message and still answers true, so that a caller waiting
    // for the end is not held up.
    QTest::ignoreMessage(QtDebugMsg, "over");
    QVERIFY(item.replayStep(3));
}

void tst_ezophistory::replayOfPointCount_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<int>("calls");
    // The cursor starts at 2 and goes up by one per call, so four points take three calls. A
    // single point leaves nothing to build up.
    QTest::newRow("four points") << 4 << QStringList({"cursor 2", "create plain", "cursor 3", "cursor 4"}) << 3;
    QTest::newRow("one point") << 1 << QStringList() << 1;
}

void tst_ezophistory::replayOfPointCount()
{
    QFETCH(int, points);
    QFETCH(QStringList, log);
    QFETCH(int, calls);
    ItemProbe item;
    item.history().beginRecord(ezOpRecord::Drawn);
    item.history().addStep(points, 0, 0);
    QVERIFY(item.history().commitRecord());
    // Set so that the checks below can tell whether the creation input cleared them.
    item.setAngle(20);
    item.setMask(1, 1, QByteArray(1, 0));

    int made = 0;
    bool done = false;
    // The limit ends the loop if the replay never reports that it is done.
    while (!done && made < 10) {
        done = item.replayStep(1);
        ++made;
    }
    QCOMPARE(made, calls);
    QCOMPARE(item.log, log);
    QCOMPARE(item.replayCounter(), 1);
    // Feeding the creation input also takes the item back to unturned and unerased.
    QCOMPARE(item.angle(), points > 1 ? 0.0 : 20.0);
    QCOMPARE(item.hasMask(), points <= 1);
}

void tst_ezophistory::replayOfResize()
{
    ItemProbe item;
    item.setBox(QPoint(10, 10), QPoint(50, 30));
    QMouseEvent press = mouse(QEvent::MouseButtonPress, 50, 30);
    QMouseEvent move = mouse(QEvent::MouseMove, 60, 35);
    QMouseEvent release = mouse(QEvent::MouseButtonRelease, 60, 35);
    item.cornerResizeEvent(&press, 2);
    item.cornerResizeEvent(&move, 2);
    item.cornerResizeEvent(&release, 2);
    item.log.clear();

    QList<bool> answers;
    for (int i = 0; i < 3; ++i)
        answers << item.replayStep(6);
    QCOMPARE(answers, QList<bool>({false, false, true}));
    // The release lands on the item's own corner, because the probe has not followed the move to
    // 60,35.
    QCOMPARE(item.log, QStringList({"corner2 press 50,30", "corner2 move 60,35",
                                    "corner2 release 50,30"}));
    QCOMPARE(item.history().count(), 2);
    QVERIFY(!item.isRerunning());
}

void tst_ezophistory::replayOfResizeWithoutReleaseStep()
{
    ItemProbe item;
    item.setBox(QPoint(10, 10), QPoint(50, 30));
    QMouseEvent press = mouse(QEvent::MouseButtonPress, 0, 0);
    QMouseEvent move = mouse(QEvent::MouseMove, 60, 35);
    QMouseEvent release = mouse(QEvent::MouseButtonRelease, 60, 35);
    item.edgeResizeEvent(&press, 1);
    item.edgeResizeEvent(&move, 1);
    item.edgeResizeEvent(&release, 1);
    // The press and the move are two of the six steps; the other four are not fed in as input.
    QCOMPARE(item.history().current()->steps.size(), 6);
    item.log.clear();

    // Handle 1 records no release; the replay ends with the record's last step.
    int calls = 0;
    // Counts the unfinished calls: four answer false and the fifth true. The limit of 20 guards
    // against a replay without an end.
    while (!item.replayStep(7) && calls < 20)
        ++calls;
    QCOMPARE(calls, 4);
    QCOMPARE(item.log, QStringList({"edge1 press 0,0", "edge1 move 60,35"}));
    QCOMPARE(item.history().stepIndex(), 0);
}

void tst_ezophistory::replayOfPlacement()
{
    ItemProbe item;
    item.setBox(QPoint(10, 10), QPoint(20, 20));
    item.recordCreation();
    item.setBox(QPoint(0, 0), QPoint(1, 1));
    item.setDeleted(true);
    item.log.clear();
    // A placement is replayed in a single call, which also takes back the deleted flag.
    QVERIFY(item.replayStep(2));
    QCOMPARE(item.log, QStringList({"apply"}));
    QCOMPARE(item.box(), QRect(QPoint(10, 10), QPoint(20, 20)));
    QVERIFY(!item.isDeleted());
    QVERIFY(item.replayStep(2));   // exhausted: nothing more
    QCOMPARE(item.log.size(), 1);
}

void tst_ezophistory::replayOfUndoAndRedo()
{
    ItemProbe item;
    item.setBox(QPoint(0, 0), QPoint(10, 10));
    drag(item, QPoint(0, 0), QPoint(5, 0));   // 1
    item.undoRedo(true);                      // 2
    item.undoRedo(false);                     // 3
    // The move is replayed as a shift from wherever the item stands, so it has to start from the
    // old place.
    item.setBox(QPoint(0, 0), QPoint(10, 10));
    BoardItemOrder << &item;

    while (!item.replayStep(3)) {
    }
    QCOMPARE(item.topLeft(), QPoint(5, 0));
    // Replays the undo mark. The replay cursor goes back to the root, while the current record of
    // the history stays at 1.
    QVERIFY(item.replayStep(9));
    QCOMPARE(item.topLeft(), QPoint(0, 0));
    QCOMPARE(item.history().replayCursor()->index, 0);
    QVERIFY(item.replayStep(10));
    QCOMPARE(item.topLeft(), QPoint(5, 0));
    QCOMPARE(item.history().replayCursor()->index, 1);
    // The root, the move and two marks: replaying an undo and a redo appends no new ones.
    QCOMPARE(item.history().count(), 4);
    QCOMPARE(item.history().current()->index, 1);
    // A replayed redo of a move must not put the item into the order a second time.
    QCOMPARE(BoardItemOrder, QList<ezPaint *>({&item}));
    QVERIFY(!item.isRerunning());
}

void tst_ezophistory::replayOfErasure()
{
    ItemProbe item;
    const QByteArray mask("\x00\x01", 2);
    item.recordEraseMask(2, 1, encodeEraseMask(mask, 2, 1));
    const QRect rect(QPoint(1, 1), QPoint(4, 4));
    item.recordEraseRect(rect);
    // Recording alone has not erased anything, so the mask checked next comes from the replay.
    QVERIFY(!item.hasMask());

    QVERIFY(item.replayStep(11));
    QCOMPARE(item.mask(), mask);
    QVERIFY(item.replayStep(12));
    QCOMPARE(item.erasedRects(), QVector<QRect>({rect}));
    QVERIFY(item.replayStep(12));   // exhausted
    QCOMPARE(item.erasedRects().size(), 1);
    QVERIFY(item.replayStep(99));
}

KOVA_TEST_MAIN(tst_ezophistory)
#include "tst_ezophistory.moc"
