/*
 * Checks the item that stands for several selected items: first alone, then in the item store,
 * then through the reactions that turn the store's answers into changes of canvas, drawing order
 * and history. In the controller tests a mouse event goes to the store through send, and the code
 * it returns is handed to the matching press, move or release reaction together with a canvas and
 * a FakeHost. The store owns its items, while BoardItemOrder and the group are given plain
 * pointers. The order, the screen size and the death counter are global, so init and cleanup set
 * and reset them around each test.
 */
#include "tests/support/KovaTest.h"

#include "board/BoardItemOrder.h"
#include "board/EraseBuffers.h"
#include "board/SelectionHost.h"
#include "board/Work.h"
#include "board/ezCanvas.h"
#include "board/ezItemStore.h"
#include "board/ezPaint_Mulit.h"
#include "main/ProgramGlobals.h"
#include "tests/board/ItemTableProbes.h"

#include <QPainter>

// The multiple-selection item on its own, in the item store, and the board controller's
// reactions to what select mode answers.
class tst_multiselect : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void construction();
    void boundsCoverRotatedMembers();
    void dragMovesEveryMember();
    void destructionLeavesMembersAlive();
    void paintsMembersAsTheSurfaceDoes();
    void erasureStopsShortOfTheScreenEdge();

    void storeBuildsAndDissolves();
    void resetTakesItOutOfTheOrder();

    void rubberBandBuildsAMultipleSelection();
    void rubberBandCatchingNoneOrOne();
    void draggingRecordsOneMoveWithAllIds();
    void pressOutsideDissolves_data();
    void pressOutsideDissolves();
    void releaseReactions_data();
    void releaseReactions();
};

namespace {
// Size of the test images and, through init, of the screen. The erasure test needs both to be
// equal, so that the screen edge falls on the last column and row of the image.
const int W = 64;
const int H = 48;

// A solid block over its box that turns with its own angle, as real items paint.
class Block : public TableProbe
{
public:
    // Both corners belong to the box: (4, 4) to (23, 19) is 20 wide and 16 high, which is the size
    // the mask in the painting test must have.
    Block(const QRect &box, const QColor &colour) : TableProbe(406)
    {
        setBox(box.topLeft(), box.bottomRight());
        setColor(colour);
    }
    void paint(QPainter *painter, int dx, int dy) override
    {
        // Several items are drawn with the same painter, so the shift and the turn must be undone
        // before the next one.
        painter->save();
        painter->translate(dx, dy);
        if (angle() != 0) {
            // Turns about the centre of the box instead of the origin. The painter applies the
            // last transform to a point first: the centre goes to the origin, the turn happens
            // there, and the point is moved back.
            const QPoint c = rotationCentre();
            painter->translate(c);
            painter->rotate(angle());
            painter->translate(-c);
        }
        painter->fillRect(box(), colour());
        painter->restore();
    }
};

// Stands in for the board and notes each request as text in `calls`, so a test can compare both
// what was asked for and in which order. The history is a real Work, because the tests read its
// records.
class FakeHost : public SelectionHost
{
public:
    Work &history() override { return work; }
    int currentPageId() const override { return 0; }
    void hideEditMenus() override { calls << QStringLiteral("hide menus"); }
    void deleteSelection() override { calls << QStringLiteral("delete"); }
    void editRichText() override { calls << QStringLiteral("edit rich text"); }
    void openOffice() override { calls << QStringLiteral("open office"); }
    void playMedia() override { calls << QStringLiteral("play media"); }
    void pasteClone() override { calls << QStringLiteral("paste clone"); }
    void playStrokes() override { calls << QStringLiteral("play strokes"); }
    void showEditMenu(const QPoint &at) override
    {
        calls << QStringLiteral("edit menu at %1,%2").arg(at.x()).arg(at.y());
    }

    Work work;
    QStringList calls;
};

QImage blank()
{
    QImage image(W, H, QImage::Format_ARGB32_Premultiplied);
    // Starts fully transparent, so an alpha of 0 in a finished image means that nothing was drawn
    // there or that it was erased.
    image.fill(0);
    return image;
}

// Draws through the canvas's own item drawing, erasures included. drawnAsMulti calls the group's
// paint directly, so comparing the two images shows where a member is drawn differently from a
// single item.
QImage drawnAlone(ezPaint *item)
{
    QImage image = blank();
    QPainter painter(&image);
    ezCanvas::drawItem(item, &painter, 0, 0);
    return image;
}

QImage drawnAsMulti(ezPaint_Mulit &multi)
{
    QImage image = blank();
    QPainter painter(&image);
    multi.paint(&painter, 0, 0);
    return image;
}

// Changes just the store. Canvas, order and history follow when the returned code is passed to a
// reaction, which the tests of the store alone leave out.
int send(ezItemStore &store, QEvent::Type type, const QPoint &p)
{
    QMouseEvent event = mouse(type, p.x(), p.y());
    return store.selectMouseEvent(&event);
}

// Counting begins at record 1, so the first history entry is left out. The comparison adds 1 for a
// move and 0 for any other kind.
int movedRecords(const ezPaint &item)
{
    int n = 0;
    for (int i = 1; i < item.history().count(); ++i)
        n += item.history().record(i)->kind == ezOpRecord::Moved;
    return n;
}
}

// Runs before each test function and before each row of a data-driven one, so the death counter
// always starts from 0.
void tst_multiselect::init()
{
    ScreenWidth = W;
    ScreenHeight = H;
    joinAllProbes();
    probeDeaths() = 0;
}

// The items die with the store local to each test, so an order that still names them must not
// reach the next test.
void tst_multiselect::cleanup()
{
    leaveAllProbes();
    resetItemOrders();
    resetEraseBuffers();
    resetProgramGlobals();
}

void tst_multiselect::construction()
{
    TableProbe a(406), b(407);
    a.setBox(QPoint(10, 20), QPoint(30, 40));
    b.setBox(QPoint(50, 5), QPoint(61, 25));
    // Marked as deleted beforehand to show that joining a group clears the mark. The null entry in
    // the list is dropped, so the group ends up with two members.
    b.setDeleted(true);
    ezPaint_Mulit multi({&a, nullptr, &b});
    QCOMPARE(multi.typeCode(), 428);
    QCOMPARE(multi.members(), (QList<ezPaint *>{&a, &b}));
    QVERIFY(!b.isDeleted());
    QVERIFY(multi.isSelected());
    // The smallest box around both members: x from 10 to 61 and y from 5 to 40. The left edge
    // comes from a, the top from b.
    QCOMPARE(multi.topLeft(), QPoint(10, 5));
    QCOMPARE(multi.bottomRight(), QPoint(61, 40));
    QCOMPARE(multi.rotationCentre(), QPoint(36, 23));   // 35.5 and 22.5 rounded up
    QCOMPARE(multi.framePoint(ezPaint::FrameBottomRight), QPoint(61, 40));

    ezPaint_Mulit empty({});
    // Without members both corners are (0, 0). As a QRect this covers one pixel, so isEmpty would
    // not recognise an empty group.
    QCOMPARE(empty.box(), QRect(QPoint(0, 0), QPoint(0, 0)));
}

void tst_multiselect::boundsCoverRotatedMembers()
{
    TableProbe a(406);
    a.setBox(QPoint(100, 100), QPoint(140, 120));
    a.setAngle(90);
    // Turned a quarter about (120, 110): the frame spans x 110..130, y 90..130.
    ezPaint_Mulit multi({&a});
    // The unturned box would give (100, 100) and (140, 120), so these values hold only if the
    // group measures the turned frame.
    QCOMPARE(multi.topLeft(), QPoint(110, 90));
    QCOMPARE(multi.bottomRight(), QPoint(130, 130));
}

void tst_multiselect::dragMovesEveryMember()
{
    TableProbe a(406), b(407);
    a.setBox(QPoint(10, 10), QPoint(20, 20));
    b.setBox(QPoint(30, 10), QPoint(40, 30));
    ezPaint_Mulit multi({&a, &b});

    // A click without movement moves nothing and records nothing.
    sendMouse(multi, &ezPaint::dragEvent, QEvent::MouseButtonPress, 15, 15);
    QMouseEvent still = mouse(QEvent::MouseButtonRelease, 15, 15);
    QVERIFY(!multi.dragEvent(&still));
    QCOMPARE(movedRecords(a) + movedRecords(b), 0);

    // Two steps of (5, 3) add up to (10, 6), and the release adds nothing as it comes at the last
    // point. So a goes from (10, 10) to (20, 16), and the group's far corner from (40, 30) to (50,
    // 36). Each member gets a single move record for the whole drag, not one per step.
    sendMouse(multi, &ezPaint::dragEvent, QEvent::MouseButtonPress, 15, 15);
    sendMouse(multi, &ezPaint::dragEvent, QEvent::MouseMove, 20, 18);
    sendMouse(multi, &ezPaint::dragEvent, QEvent::MouseMove, 25, 21);
    QMouseEvent release = mouse(QEvent::MouseButtonRelease, 25, 21);
    QVERIFY(multi.dragEvent(&release));
    QCOMPARE(a.topLeft(), QPoint(20, 16));
    QCOMPARE(b.topLeft(), QPoint(40, 16));
    QCOMPARE(multi.topLeft(), QPoint(20, 16));
    QCOMPARE(multi.bottomRight(), QPoint(50, 36));
    QCOMPARE(movedRecords(a), 1);
    QCOMPARE(movedRecords(b), 1);
    // One entry per event passed on to the member: press and release of the still click, then
    // press, two moves and release of the real drag.
    QCOMPARE(a.log.filter(QStringLiteral("drag")).size(), 6);
}

void tst_multiselect::destructionLeavesMembersAlive()
{
    auto a = std::make_unique<TableProbe>(406);
    auto b = std::make_unique<TableProbe>(407);
    a->deathFlag = b->deathFlag = &probeDeaths();
    {
        auto multi = std::make_unique<ezPaint_Mulit>(QList<ezPaint *>{a.get(), b.get()});
        // Handing the group to a base pointer makes its destruction go through ezPaint, the way an
        // owner of mixed items would destroy it. The members must survive this, since they belong
        // to the two pointers above.
        std::unique_ptr<ezPaint> asBase = std::move(multi);
    }
    QCOMPARE(probeDeaths(), 0);
    a->setBox(QPoint(1, 1), QPoint(2, 2));
    QCOMPARE(a->box(), QRect(QPoint(1, 1), QPoint(2, 2)));
}

void tst_multiselect::paintsMembersAsTheSurfaceDoes()
{
    Block red(QRect(QPoint(4, 4), QPoint(23, 19)), Qt::red);
    Block blue(QRect(QPoint(14, 10), QPoint(33, 29)), Qt::blue);
    blue.setAngle(30);
    blue.addErasedRect(QRect(QPoint(6, 6), QPoint(12, 12)));
    // A full mask of ones is set first so that there is one to read back and change. One byte
    // stands for one pixel of the box, row by row: byte 5 * 20 + 5 is column 5, row 5, which lies
    // at (9, 9) on the image. A zero there erases it.
    red.setMask(20, 16, QByteArray(20 * 16, '\1'));
    QByteArray mask = red.mask();
    mask[5 * 20 + 5] = 0;
    red.setMask(20, 16, mask);

    QImage expected = blank();
    {
        // The inner block ends the painter before the image is compared.
        QPainter painter(&expected);
        ezCanvas::drawItem(&red, &painter, 0, 0);
        ezCanvas::drawItem(&blue, &painter, 0, 0);
    }
    ezPaint_Mulit multi({&red, &blue});
    const QImage got = drawnAsMulti(multi);
    QCOMPARE(got, expected);
    // Member order decides what lies on top; the erased spots show through.
    QCOMPARE(got.pixelColor(18, 15), QColor(Qt::blue));
    QCOMPARE(got.pixelColor(9, 9).alpha(), 0);
    QCOMPARE(blue.angle(), 30.0);
}

void tst_multiselect::erasureStopsShortOfTheScreenEdge()
{
    Block block(QRect(QPoint(40, 30), QPoint(W - 1, H - 1)), Qt::green);
    // The rectangle counts from the corner of the box, so it erases from (50, 40) on and runs past
    // the edge of the image. The point (45, 35) lies before it and stays green.
    block.addErasedRect(QRect(QPoint(10, 10), QPoint(40, 40)));
    const QImage alone = drawnAlone(&block);
    ezPaint_Mulit multi({&block});
    const QImage member = drawnAsMulti(multi);
    // Drawn alone, the block loses its last column too. Drawn as a member it keeps column 63 and
    // row 47 even where they are erased, while (62, 46), one pixel further in, is gone. The kept
    // strip is thus one pixel wide.
    QCOMPARE(alone.pixelColor(W - 1, 42).alpha(), 0);
    QCOMPARE(member.pixelColor(W - 1, 42), QColor(Qt::green));
    QCOMPARE(member.pixelColor(55, H - 1), QColor(Qt::green));
    QCOMPARE(member.pixelColor(W - 2, H - 2).alpha(), 0);
    QCOMPARE(member.pixelColor(45, 35), QColor(Qt::green));

    Block masked(QRect(QPoint(40, 30), QPoint(W - 1, H - 1)), Qt::green);
    // An all-zero mask erases the whole block when it is drawn alone. As a member the block still
    // keeps the last column and row, so the same limit holds for masks and for erased rectangles.
    masked.setMask(W, H, QByteArray(W * H, '\0'));
    ezPaint_Mulit maskedMulti({&masked});
    const QImage maskedImage = drawnAsMulti(maskedMulti);
    QCOMPARE(drawnAlone(&masked).pixelColor(W - 1, H - 1).alpha(), 0);
    QCOMPARE(maskedImage.pixelColor(W - 1, 40), QColor(Qt::green));
    QCOMPARE(maskedImage.pixelColor(50, H - 1), QColor(Qt::green));
    QCOMPARE(maskedImage.pixelColor(W - 2, H - 2).alpha(), 0);
}

void tst_multiselect::storeBuildsAndDissolves()
{
    ezItemStore store;
    // Returns -1 when nothing has been caught, and again further down while a group already
    // exists; 0 means that a group was made.
    QCOMPARE(store.makeMultiSelection(), -1);
    QList<TableProbe *> items;
    for (int i = 0; i < 3; ++i) {
        auto item = std::make_unique<TableProbe>(406 + i);
        item->setBox(QPoint(100 + 50 * i, 100), QPoint(130 + 50 * i, 130));
        item->deathFlag = &probeDeaths();
        // The pointer is noted before the item is moved into the store, as `item` is null
        // afterwards.
        items << item.get();
        BoardItemOrder << item.get();
        store.addItem(std::move(item));
    }
    // The band from (50, 50) to (300, 200) encloses all three boxes, which span x 100 to 230 and y
    // 100 to 130. Press and release both answer 4098, the code of a rubber band.
    QCOMPARE(send(store, QEvent::MouseButtonPress, QPoint(50, 50)), 4098);
    QCOMPARE(send(store, QEvent::MouseButtonRelease, QPoint(300, 200)), 4098);
    QCOMPARE(store.makeMultiSelection(), 0);
    ezPaint_Mulit *multi = store.multiSelection();
    QVERIFY(multi);
    QCOMPARE(store.selection(), multi);
    const QList<ezPaint *> members = {items[0], items[1], items[2]};
    QCOMPARE(multi->members(), members);
    QCOMPARE(store.multiMembers(), members);
    QCOMPARE(store.rubberBandList(), members);
    QCOMPARE(store.selectionGroupKind(), 1);
    QVERIFY(!store.canCopySelection());
    // Only one at a time.
    QCOMPARE(store.makeMultiSelection(), -1);

    // Dissolving removes the group and the selection but keeps the list of caught items. No member
    // dies, and a second call changes nothing.
    store.dissolveMultiSelection();
    QVERIFY(!store.multiSelection());
    QVERIFY(!store.selection());
    QCOMPARE(store.rubberBandList(), members);
    QVERIFY(store.multiMembers().isEmpty());
    QCOMPARE(probeDeaths(), 0);
    store.dissolveMultiSelection();
    QCOMPARE(store.rubberBandList(), members);
}

void tst_multiselect::resetTakesItOutOfTheOrder()
{
    // Both ways of forgetting the group start from copyItemsForWrite and must leave the same order
    // behind.
    for (bool pageWrite : {true, false}) {
        ezItemStore store;
        QList<ezPaint *> items;
        for (int i = 0; i < 3; ++i) {
            auto item = std::make_unique<TableProbe>(406);
            item->setBox(QPoint(10 + 20 * i, 10), QPoint(20 + 20 * i, 20));
            items << item.get();
            store.addItem(std::move(item));
        }
        BoardItemOrder = items;
        // The band begins at x 25, so it misses the first item (10 to 20) and catches the other
        // two (30 to 40 and 50 to 60).
        send(store, QEvent::MouseButtonPress, QPoint(25, -30));
        send(store, QEvent::MouseButtonRelease, QPoint(80, 40));
        QCOMPARE(store.makeMultiSelection(), 0);
        // Written by hand, because no reaction runs here to put the group in the place of its two
        // members.
        BoardItemOrder = {items[0], store.multiSelection()};

        // Forgetting it while it stands in the order: its members take its place again,
        // so neither a deleted item nor a hole is left to draw.
        if (pageWrite) {
            store.copyItemsForWrite();
            store.resetWriteList(false);
        } else {
            store.copyItemsForWrite();
            store.reset(false);
        }
        QVERIFY(!store.multiSelection());
        QVERIFY(!store.selection());
        QCOMPARE(BoardItemOrder, items);
        store.resetWriteList(true);
        resetItemOrders();
    }
}

void tst_multiselect::rubberBandBuildsAMultipleSelection()
{
    ezItemStore store;
    ezCanvas canvas;
    FakeHost host;
    QTime now(9, 0);
    host.work.setTimeSource([&now] { return now; });
    QList<ezPaint *> items;
    for (int i = 0; i < 3; ++i) {
        auto item = std::make_unique<TableProbe>(406);
        item->setBox(QPoint(100 + 40 * i, 100), QPoint(120 + 40 * i, 120));
        items << item.get();
        canvas.addItem(item.get());
        store.addItem(std::move(item));
    }

    int code = send(store, QEvent::MouseButtonPress, QPoint(60, 60));
    QCOMPARE(code, 4098);
    QVERIFY(!reactToSelectionPress(code, store, canvas, host));
    QVERIFY(canvas.showSelectionRect());
    // Until the first move the rectangle has these values off the board, and the press asks for no
    // repaint. The first move then sets it from the pressed point to the pointer.
    QCOMPARE(canvas.selectionRect(), QRect(QPoint(-1, -1), QPoint(-3, -3)));
    QCOMPARE(host.work.keptStart(), QTime(9, 0));

    code = send(store, QEvent::MouseMove, QPoint(170, 130));
    QVERIFY(reactToSelectionMove(code, store, canvas));
    QCOMPARE(canvas.selectionRect(), QRect(QPoint(60, 60), QPoint(170, 130)));

    // The boxes start at x 100, 140 and 180. The band ends at 175, so the third item stays out.
    code = send(store, QEvent::MouseButtonRelease, QPoint(175, 130));
    QCOMPARE(code, 4098);
    QVERIFY(reactToSelectionRelease(code, QPoint(175, 130), store, canvas, host));
    QVERIFY(!canvas.showSelectionRect());
    ezPaint_Mulit *multi = store.multiSelection();
    QVERIFY(multi);
    QCOMPARE(multi->members(), (QList<ezPaint *>{items[0], items[1]}));
    // Its members leave the order and it stands on top in their place.
    QCOMPARE(BoardItemOrder, (QList<ezPaint *>{items[2], multi}));
    QCOMPARE(canvas.selectedItem(), multi);
    // A fresh history already counts 1, so building a group leaves no record.
    QCOMPARE(host.work.count(), 1);
}

void tst_multiselect::rubberBandCatchingNoneOrOne()
{
    ezItemStore store;
    ezCanvas canvas;
    FakeHost host;
    auto item = std::make_unique<TableProbe>(406);
    item->setBox(QPoint(100, 100), QPoint(120, 120));
    ezPaint *only = item.get();
    canvas.addItem(only);
    store.addItem(std::move(item));

    // None: no multiple selection, the order untouched.
    reactToSelectionPress(send(store, QEvent::MouseButtonPress, QPoint(200, 200)), store, canvas,
                          host);
    // The code is the same as for a band that catches several items. What differs is that no group
    // comes of it, so the reaction must cope with an empty catch.
    int code = send(store, QEvent::MouseButtonRelease, QPoint(250, 250));
    QCOMPARE(code, 4098);
    reactToSelectionRelease(code, QPoint(), store, canvas, host);
    QVERIFY(!store.multiSelection());
    QCOMPARE(BoardItemOrder, QList<ezPaint *>{only});
    QVERIFY(!canvas.selectedItem());

    // One: selected directly.
    reactToSelectionPress(send(store, QEvent::MouseButtonPress, QPoint(50, 50)), store, canvas,
                          host);
    code = send(store, QEvent::MouseButtonRelease, QPoint(150, 150));
    // With a single item caught, the store answers 0 instead of 4098 and the reaction makes that
    // item the canvas's selection, without a group around it.
    QCOMPARE(code, 0);
    QVERIFY(reactToSelectionRelease(code, QPoint(), store, canvas, host));
    QVERIFY(!store.multiSelection());
    QCOMPARE(canvas.selectedItem(), only);
    QVERIFY(!canvas.showSelectionRect());
    QCOMPARE(BoardItemOrder, QList<ezPaint *>{only});
}

void tst_multiselect::draggingRecordsOneMoveWithAllIds()
{
    ezItemStore store;
    ezCanvas canvas;
    FakeHost host;
    QTime now(9, 0);
    // The clock reads `now` by reference, so assigning a new time below changes what the history
    // records.
    host.work.setTimeSource([&now] { return now; });
    QList<ezPaint *> items;
    for (int i = 0; i < 2; ++i) {
        auto item = std::make_unique<TableProbe>(407);
        item->setBox(QPoint(10 + 20 * i, 10), QPoint(20 + 20 * i, 20));
        items << item.get();
        canvas.addItem(item.get());
        store.addItem(std::move(item));
    }
    reactToSelectionPress(send(store, QEvent::MouseButtonPress, QPoint(-30, -30)), store, canvas,
                          host);
    reactToSelectionRelease(send(store, QEvent::MouseButtonRelease, QPoint(60, 40)),
                            QPoint(60, 40), store, canvas, host);
    ezPaint_Mulit *multi = store.multiSelection();
    QVERIFY(multi);

    now = QTime(9, 5);
    // The point (25, 15) lies in the gap between the two items but inside the group's box, from
    // (10, 10) to (40, 20). The group is grabbed by its box, not by its members.
    int code = send(store, QEvent::MouseButtonPress, QPoint(25, 15));
    QCOMPARE(code, 4097);
    QVERIFY(reactToSelectionPress(code, store, canvas, host));
    // Two presses have gone through the reactions by now, yet there is one entry: the press that
    // started the rubber band hides no menus.
    QCOMPARE(host.calls, QStringList{"hide menus"});
    QCOMPARE(canvas.selectedItem(), multi);
    now = QTime(9, 6);
    send(store, QEvent::MouseMove, QPoint(30, 25));
    // The release lies 5 further right than the last move, but that step does not count. The items
    // shift by (5, 10), from the press at (25, 15) to the move at (30, 25), so the first one ends
    // at (15, 20).
    code = send(store, QEvent::MouseButtonRelease, QPoint(35, 25));
    QCOMPARE(code, 3);
    QVERIFY(reactToSelectionRelease(code, QPoint(35, 25), store, canvas, host));

    QCOMPARE(items[0]->topLeft(), QPoint(15, 20));
    QCOMPARE(items[1]->topLeft(), QPoint(35, 20));
    QCOMPARE(multi->topLeft(), QPoint(15, 20));
    QCOMPARE(movedRecords(*items[0]), 1);
    QCOMPARE(movedRecords(*items[1]), 1);
    // The one record on top of the initial count covers the whole group: it lists the ids of both
    // members, starts at the time of the press and ends at the time of the release.
    QCOMPARE(host.work.count(), 2);
    const WorkRecord &moved = host.work.at(1);
    QCOMPARE(moved.action, 3);
    QCOMPARE(moved.items, (QVector<int>{items[0]->itemId(), items[1]->itemId()}));
    QCOMPARE(moved.start, QTime(9, 5));   // from the press
    QCOMPARE(moved.end, QTime(9, 6));
}

void tst_multiselect::pressOutsideDissolves_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("repaint");
    QTest::newRow("on empty board") << QPoint(300, 300) << 4106 << false;
    // This point lies inside the third box, (200, 200) to (230, 230), which the rubber band leaves
    // out.
    QTest::newRow("on another item") << QPoint(210, 215) << 4105 << true;
}

void tst_multiselect::pressOutsideDissolves()
{
    QFETCH(QPoint, press);
    QFETCH(int, code);
    QFETCH(bool, repaint);
    ezItemStore store;
    ezCanvas canvas;
    FakeHost host;
    QList<ezPaint *> items;
    // The third box lies outside the band, so the caught items are not neighbours in the drawing
    // order. This shows whether the order is put together rightly when the group goes.
    const QList<QRect> boxes = {QRect(QPoint(10, 10), QPoint(20, 20)),
                                QRect(QPoint(40, 10), QPoint(50, 20)),
                                QRect(QPoint(200, 200), QPoint(230, 230)),
                                QRect(QPoint(70, 10), QPoint(80, 20))};
    for (const QRect &box : boxes) {
        auto item = std::make_unique<TableProbe>(408);
        item->setBox(box.topLeft(), box.bottomRight());
        items << item.get();
        canvas.addItem(item.get());
        store.addItem(std::move(item));
    }
    // Caught in the order of the drawing order: a, b, d.
    reactToSelectionPress(send(store, QEvent::MouseButtonPress, QPoint(-30, -30)), store, canvas,
                          host);
    reactToSelectionRelease(send(store, QEvent::MouseButtonRelease, QPoint(100, 40)),
                            QPoint(), store, canvas, host);
    QVERIFY(store.multiSelection());
    QCOMPARE(BoardItemOrder, (QList<ezPaint *>{items[2], store.multiSelection()}));

    const int pressed = send(store, QEvent::MouseButtonPress, press);
    QCOMPARE(pressed, code);
    QCOMPARE(reactToSelectionPress(pressed, store, canvas, host), repaint);
    // The members are back on top of the order in selection order; nothing is selected.
    QVERIFY(!store.multiSelection());
    // The original order is not restored: the item that stayed outside was third and is now at the
    // bottom, with the three members above it.
    QCOMPARE(BoardItemOrder, (QList<ezPaint *>{items[2], items[0], items[1], items[3]}));
    // Holds for both rows: a press on another item only dissolves the group here and does not yet
    // select that item.
    QVERIFY(!canvas.selectedItem());
    QVERIFY(!store.selection());
    QCOMPARE(store.rubberBandList(), (QList<ezPaint *>{items[0], items[1], items[3]}));
}

void tst_multiselect::releaseReactions_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QString>("calls");
    QTest::addColumn<bool>("repaint");
    // The action number expected in the history, or -1 where nothing may be recorded.
    QTest::addColumn<int>("recorded");

    QTest::newRow("0 nothing to do") << 0 << 406 << false << "" << true << -1;
    QTest::newRow("3 moved") << 3 << 406 << false << "" << true << 3;
    QTest::newRow("4 rotated") << 4 << 406 << false << "" << true << 4;
    QTest::newRow("6 corner resize") << 6 << 406 << false << "" << true << 6;
    QTest::newRow("7 edge resize") << 7 << 406 << false << "" << true << 7;
    QTest::newRow("8 delete") << 8 << 406 << false << "delete" << true << -1;
    // For codes 13, 18 and 99 the type of the selected item decides what is called, so the type
    // column matters there. A lock stops the re-editing of type 432 without any call to the host.
    QTest::newRow("13 re-edit") << 13 << 432 << false << "edit rich text" << true << -1;
    QTest::newRow("13 locked re-edit") << 13 << 432 << true << "" << true << -1;
    QTest::newRow("18 office") << 18 << 434 << false << "open office" << true << -1;
    QTest::newRow("18 media") << 18 << 421 << false << "play media" << true << -1;
    QTest::newRow("18 flash") << 18 << 422 << false << "play media" << true << -1;
    QTest::newRow("19 clone armed") << 19 << 406 << false << "" << true << -1;
    QTest::newRow("20 clone dropped") << 20 << 406 << false << "paste clone" << true << -1;
    QTest::newRow("21 clone disarmed") << 21 << 406 << false << "" << true << -1;
    QTest::newRow("99 rich text") << 99 << 432 << false << "play strokes" << false << -1;
    // The release comes at (500, 300), so the menu is asked for 38 to the left and 8 below it.
    // Both rows with code 99 expect no repaint.
    QTest::newRow("99 menu") << 99 << 406 << false << "edit menu at 462,308" << false << -1;
    QTest::newRow("4097 seen at release") << 4097 << 406 << false << "" << true << -1;
    // A code without a special case is written to the history as its own action number, so a new
    // code that should leave no record needs its own handling.
    QTest::newRow("other codes are recorded") << 5 << 406 << false << "" << true << 5;
}

void tst_multiselect::releaseReactions()
{
    QFETCH(int, code);
    QFETCH(int, type);
    QFETCH(bool, locked);
    QFETCH(QString, calls);
    QFETCH(bool, repaint);
    QFETCH(int, recorded);
    ezItemStore store;
    ezCanvas canvas;
    FakeHost host;
    auto item = std::make_unique<TableProbe>(type);
    item->setBox(QPoint(10, 10), QPoint(30, 30));
    item->setLocked(locked);
    ezPaint *selected = item.get();
    canvas.addItem(selected);
    store.addItem(std::move(item));
    store.addItem(std::make_unique<TableProbe>(406));
    // Selects the item directly, so a release can be tested with any code without a press before
    // it.
    store.setSelection(selected);
    TableProbe ghost(406);
    // A ghost and a visible selection rectangle are set up in advance, so the checks can tell a
    // code that changes them from one that leaves them alone.
    canvas.setGhostItem(&ghost);
    canvas.setShowSelectionRect(true);

    QCOMPARE(reactToSelectionRelease(code, QPoint(500, 300), store, canvas, host), repaint);
    QCOMPARE(host.calls.join(QStringLiteral("; ")), calls);
    if (recorded < 0) {
        // The history counts 1 before anything is recorded, so 1 means that no record was added
        // and 2 that there is exactly one new one.
        QCOMPARE(host.work.count(), 1);
    } else {
        QCOMPARE(host.work.count(), 2);
        QCOMPARE(host.work.at(1).action, recorded);
        QCOMPARE(host.work.at(1).items, QVector<int>{selected->itemId()});
    }
    switch (code) {
    case 0:
        QCOMPARE(canvas.selectedItem(), selected);
        QVERIFY(!canvas.showSelectionRect());
        break;
    case 19:
        QVERIFY(store.clipboardItem());
        QCOMPARE(store.clipboardMode(), 1);
        // Arming the clone replaces the ghost with the store's clipboard item, while code 21
        // clears it. The codes in the default branch must leave the ghost as it was set.
        QCOMPARE(canvas.ghostItem(), store.clipboardItem());
        break;
    case 21:
        QVERIFY(!canvas.ghostItem());
        break;
    default:
        QCOMPARE(canvas.ghostItem(), &ghost);
        break;
    }
}

KOVA_TEST_MAIN(tst_multiselect)
#include "tst_multiselect.moc"
