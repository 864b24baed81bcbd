/*
 * Builds groups out of real items, puts them through mouse events, copying, undo, painting and
 * streaming, and compares the result with what was there before. Items are drawn with synthetic
 * mouse input, handed to the ezPaint_Combin constructor as borrowed pointers, and the group then
 * works on its own copies of them. Most geometry checks take a Shape snapshot before and after an
 * action, with unrounded offsets compared separately where precision matters. The screen size
 * globals, item orders and erase buffers are shared state, so init sets up a fresh view and screen
 * and cleanup resets the globals after a test.
 */
#include "tests/support/KovaTest.h"

#include "board/BoardItemOrder.h"
#include "board/ezCanvas.h"
#include "board/ezOpHistory.h"
#include "items/ezPaintLine.h"
#include "items/ezPaint_Combin.h"
#include "items/ezPaint_circle.h"
#include "main/ProgramGlobals.h"
#include "tests/items/ItemRecordBytes.h"
#include "tests/items/ShapeTestKit.h"
#include "tests/support/FakeBoardView.h"

#include <cmath>

// The group: what may be resized, flattening inner groups, copying, turning, edge
// resizing with its refusals and undo, drawing members with erasure, and its record.
class tst_ezPaint_Combin : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void resizableFollowsTheMembers_data();
    void resizableFollowsTheMembers();
    void innerGroupIsFlattened();
    void copiedGroupResizesLikeItsSource();
    void turningAndTurningBackRestoresAngles();
    void dragAndMoveToCarryTheMembers();
    void edgeResizeFromACentreLineChangesNothing();
    void refusedResizesRecordNothing_data();
    void refusedResizesRecordNothing();
    void undoOfAResizeRestoresMembersAndAnchors();
    void placedSnapshotRestoresTheGroup();

    void deletedGroupPaintsNothing();
    void erasedMemberKeepsTheLastScreenColumn();
    void erasedMemberInsideAnErasedGroupIsDrawn();

    void recordGoldenBytes();
    void memberInAnOlderPageFormat();
    void damagedRecordsAreRefused_data();
    void damagedRecordsAreRefused();

private:
    // The view keeps a bare pointer to m_ink, so it has to be dropped or repointed before the
    // picture goes away; cleanup resets it.
    std::unique_ptr<FakeBoardView> m_view;
    QImage m_ink;
};

namespace {
// The item is made by playing a full stroke, so it has the state a user's drawing would have, not
// just two assigned end points. The id is given only after the release.
std::unique_ptr<ezPaint> drawn(int tool, const QPoint &from, const QPoint &to, int id)
{
    std::unique_ptr<ezPaint> item = pressTool(tool, from.x(), from.y());
    feed(*item, QEvent::MouseButtonPress, from);
    // Four evenly spaced moves, the last exactly on the end point. From (100, 100) to (300, 200)
    // they are (150, 125), (200, 150), (250, 175) and (300, 200).
    for (int k = 1; k <= 4; ++k)
        feed(*item, QEvent::MouseMove, from + (to - from) * k / 4);
    feed(*item, QEvent::MouseButtonRelease, to);
    item->setItemId(id);
    return item;
}

// The number given to drawn() is a tool number, not a type code: tool 200 makes an item whose
// typeCode() is 406.
std::unique_ptr<ezPaint> line(const QPoint &from, const QPoint &to, int id)
{
    return drawn(200, from, to, id);
}

// Tool 326 makes an item whose typeCode() is 407.
std::unique_ptr<ezPaint> circle(const QPoint &from, const QPoint &to, int id)
{
    return drawn(326, from, to, id);
}

std::unique_ptr<ezPaint> penStroke(const QPoint &from, const QPoint &to, int id)
{
    return drawn(211, from, to, id);
}

using Drawn = std::vector<std::unique_ptr<ezPaint>>;

// A line and a circle across the box (100, 100)-(300, 200), centred on (200, 150).
Drawn lineAndCircle(int lineId = 0, int circleId = 1)
{
    // The line spans the whole box and the circle lies inside it, so the line alone decides the
    // group's extent and the round centre that the resize tests calculate from.
    Drawn items;
    items.push_back(line(QPoint(100, 100), QPoint(300, 200), lineId));
    items.push_back(circle(QPoint(150, 120), QPoint(250, 180), circleId));
    return items;
}

// The list only borrows the items. The Drawn it came from keeps ownership and must stay alive
// while the pointers are in use.
QList<ezPaint *> raw(const Drawn &items)
{
    QList<ezPaint *> list;
    for (const auto &i : items)
        list << i.get();
    return list;
}

// What a group looks like from outside: its box and every member's box, angle and anchors.
struct Shape
{
    QRect box;
    QVector<QRect> boxes;
    QVector<double> angles;
    QVector<QVector<QPoint>> anchors;
    QVector<QPoint> centres;

    bool operator==(const Shape &o) const
    {
        // Angles are compared as exact doubles, so a test that expects a full turn to count as no
        // turn has to reduce the angles itself before comparing.
        return box == o.box && boxes == o.boxes && angles == o.angles && anchors == o.anchors
               && centres == o.centres;
    }
};

Shape shapeOf(const ezPaint_Combin &g)
{
    Shape s;
    s.box = g.box();
    // The centres come from the group's own stored list, while the boxes, angles and anchors below
    // are asked of the members. A change that updates one side and forgets the other therefore
    // shows up as a difference.
    s.centres = g.memberCentres();
    for (ezPaint *m : g.members()) {
        s.boxes << m->box();
        s.angles << m->angle();
        QVector<QPoint> a;
        // Anchors are rounded to whole pixels, so equal shapes may still differ by fractions.
        // Tests that need the unrounded values compare memberOffsets() as well.
        for (const QPointF &p : m->anchorOffsets())
            a << p.toPoint();
        s.anchors << a;
    }
    return s;
}

// The text is allocated by qstrdup, so whoever receives it must free it with delete[]. It holds
// the boxes only; shapes that differ just in angle, anchors or centres print alike.
char *describe(const Shape &s)
{
    QString text = QStringLiteral("box %1,%2 %3,%4;").arg(s.box.left()).arg(s.box.top())
                       .arg(s.box.right()).arg(s.box.bottom());
    for (const QRect &b : s.boxes)
        text += QStringLiteral(" %1,%2 %3,%4").arg(b.left()).arg(b.top()).arg(b.right()).arg(b.bottom());
    return qstrdup(qPrintable(text));
}

// Sends a single event, which lets a test look at the group between press and move. Handle 2 is
// the bottom-right corner. The press position has no influence on the start: a press at QPoint()
// still leaves lastPointer() on that corner.
bool edge(ezPaint &item, QEvent::Type type, const QPoint &p, int handle = 2)
{
    QMouseEvent event = mouse(type, p.x(), p.y());
    return item.edgeResizeEvent(&event, handle);
}

// Press, move and release all happen at the same point, so the resulting angle depends on where
// the pointer is, not on how far it travelled.
void rotate(ezPaint &item, const QPoint &to)
{
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseMove,
                              QEvent::MouseButtonRelease}) {
        QMouseEvent event = mouse(type, to.x(), to.y());
        item.rotateEvent(&event);
    }
}

// The base record in the older layout 640: no linked page id and index.
QByteArray base640(const ezPaint &item)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The stream version fixes how the colour, font and points are encoded, so it must match what
    // the reader expects or the fields after them shift.
    out.setVersion(QDataStream::Qt_4_4);
    out << qint32(item.itemId()) << item.colour() << item.font();
    out << qint32(item.lineStyle()) << qint32(item.fillStyle()) << qint32(item.penWidth())
        << qint32(item.alpha());
    out << item.isDeleted() << item.isLocked();
    out << item.startPoint() << item.topLeft() << item.bottomRight() << item.moveOffset()
        << item.angle();
    out << quint32(0) << qint32(0) << qint32(0);
    const QVector<QPointF> anchors = item.anchorOffsets();
    // The count goes first as 32 bits, followed by that many points, so the reader knows where the
    // link text begins.
    out << quint32(anchors.size());
    for (const QPointF &p : anchors)
        out << p;
    out << item.linkText() << qint32(item.linkKind());
    // A newly made history is written instead of the item's own, so steps recorded on the item do
    // not reach these bytes.
    ezOpHistory().writeTo(out);
    return bytes;
}
}

void tst_ezPaint_Combin::init()
{
    m_view = std::make_unique<FakeBoardView>();
    // Some tests shrink these globals for their own purposes, so they are set again here before
    // the next one runs.
    ScreenWidth = 1920;
    ScreenHeight = 1080;
    m_ink = QImage(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it has to be cleared before anything is drawn on it
    // or read from it.
    m_ink.fill(0);
    m_view->ink = &m_ink;
}

void tst_ezPaint_Combin::cleanup()
{
    m_view.reset();
    resetProgramGlobals();
    resetItemOrders();
    resetEraseBuffers();
}

void tst_ezPaint_Combin::resizableFollowsTheMembers_data()
{
    // The tools list gives the items in drawing order. When innerGroup is set, the first two
    // become a group of their own and the last one is selected beside it.
    QTest::addColumn<QVector<int>>("tools");
    QTest::addColumn<bool>("innerGroup");
    QTest::addColumn<bool>("resizable");
    QTest::newRow("line and pen stroke") << QVector<int>{200, 211} << false << false;
    QTest::newRow("line and circle") << QVector<int>{200, 326} << false << true;
    QTest::newRow("group of line and circle, and a line") << QVector<int>{200, 326, 200} << true
                                                          << true;
    // The pen stroke sits one level down here, yet it must still stop the outer group from being
    // resizable.
    QTest::newRow("group of line and pen stroke, and a circle") << QVector<int>{200, 211, 326}
                                                                << true << false;
}

void tst_ezPaint_Combin::resizableFollowsTheMembers()
{
    QFETCH(QVector<int>, tools);
    QFETCH(bool, innerGroup);
    QFETCH(bool, resizable);
    std::vector<std::unique_ptr<ezPaint>> items;
    // Neighbouring items are shifted by 50 but are 60 wide, so they overlap a little: the first
    // runs from x 100 to 160, the second from 150 to 210.
    for (int i = 0; i < tools.size(); ++i)
        items.push_back(drawn(tools[i], QPoint(100 + 50 * i, 100), QPoint(160 + 50 * i, 180), i));
    QList<ezPaint *> selection = raw(items);
    std::unique_ptr<ezPaint> inner;
    if (innerGroup) {
        // The inner group is owned outside this block because the selection refers to it by bare
        // pointer until the outer group has been built.
        inner = std::make_unique<ezPaint_Combin>(selection.mid(0, 2));
        inner->setItemId(9);
        selection = {inner.get(), selection.last()};
    }
    // The way the item store asks.
    const ItemClass *g = ItemClassTable::joined(427);
    // The entries are function pointers that a class may lack, so they are checked before the
    // calls below go through them.
    QVERIFY(g && g->groupFromItems && g->groupResizable);
    std::unique_ptr<ezPaint> group = g->groupFromItems(selection);
    QCOMPARE(group->typeCode(), 427);
    QCOMPARE(g->groupResizable(*group), resizable);
    // Counted in drawn items, not in selected ones: two selected entries, one of them a group of
    // two, must give three members.
    QCOMPARE(g->groupMembers(*group).size(), tools.size());
    QVERIFY(group->isSelected());
}

void tst_ezPaint_Combin::innerGroupIsFlattened()
{
    std::vector<std::unique_ptr<ezPaint>> items;
    items.push_back(line(QPoint(10, 10), QPoint(60, 40), 1));
    items.push_back(circle(QPoint(100, 100), QPoint(140, 150), 2));
    items.push_back(line(QPoint(300, 50), QPoint(320, 200), 4));
    ezPaint_Combin inner(raw(items).mid(0, 2));
    inner.setItemId(3);
    ezPaint_Combin outer({&inner, items[2].get()});

    // The ids name what was selected, including the inner group's own id 3, while members() lists
    // the three leaves. The two lists can therefore differ in length and must not be indexed
    // together.
    QCOMPARE(outer.memberIds(), QVector<qint16>({3, 4}));
    const QList<ezPaint *> members = outer.members();
    QCOMPARE(members.size(), 3);
    QVector<int> types;
    for (int i = 0; i < members.size(); ++i) {
        types << members[i]->typeCode();
        // The members are copies, neither the drawn items nor the inner group's own members, so
        // changing the outer group leaves both of those alone.
        QVERIFY(members[i] != items[size_t(i)].get());
        QVERIFY(!inner.members().contains(members[i]));
        QCOMPARE(members[i]->box(), items[size_t(i)]->box());
    }
    QCOMPARE(types, QVector<int>({406, 407, 406}));
    QCOMPARE(outer.memberCentres().size(), 3);
    QCOMPARE(outer.memberOffsets().size(), 3);
    // The box holds every member; its centre is the box's rounded midpoint.
    for (ezPaint *m : members)
        QVERIFY(outer.box().contains(m->box()));
    QCOMPARE(outer.rotationCentre(), roundedMidpoint(outer.topLeft(), outer.bottomRight()));
    QCOMPARE(outer.topLeftOffset(), QPointF(outer.rotationCentre() - outer.topLeft()));
}

void tst_ezPaint_Combin::copiedGroupResizesLikeItsSource()
{
    std::vector<std::unique_ptr<ezPaint>> items;
    items.push_back(line(QPoint(100, 100), QPoint(300, 180), 0));
    items.push_back(circle(QPoint(150, 120), QPoint(260, 220), 1));
    ezPaint_Combin source(raw(items));
    std::unique_ptr<ezPaint> copied = ItemClassTable::clone(source, ItemClassTable::StoreClones);
    QVERIFY(copied);
    // Copied twice, as in a copy followed by a paste, so anything lost in a clone of a clone would
    // also show.
    std::unique_ptr<ezPaint> pasted = ItemClassTable::clone(*copied, ItemClassTable::StoreClones);
    auto *paste = dynamic_cast<ezPaint_Combin *>(pasted.get());
    QVERIFY(paste);
    QCOMPARE(shapeOf(*paste), shapeOf(source));
    QVERIFY(paste->members().first() != source.members().first());

    // The pointer goes out, farther out and part of the way back. Several steps let small
    // differences between the two groups add up until they become visible.
    const QVector<QPoint> moves{QPoint(320, 240), QPoint(360, 260), QPoint(330, 250)};
    const QRect box = source.box();
    resizeBy(source, false, 2, moves);
    resizeBy(*paste, false, 2, moves);
    // If the resize had been refused, both groups would still be equal and the comparison below
    // would prove nothing.
    QVERIFY(source.box() != box);
    QCOMPARE(shapeOf(*paste), shapeOf(source));
    QCOMPARE(paste->memberOffsets(), source.memberOffsets());
}

void tst_ezPaint_Combin::turningAndTurningBackRestoresAngles()
{
    std::vector<std::unique_ptr<ezPaint>> items;
    items.push_back(line(QPoint(100, 100), QPoint(300, 180), 0));
    items.push_back(circle(QPoint(400, 300), QPoint(460, 380), 1));
    ezPaint_Combin group(raw(items));
    const Shape before = shapeOf(group);
    const QPoint c = group.rotationCentre();
    // Angles are measured from the top-edge midpoint; twice as far out along it is 0.
    const QPoint up = group.framePoint(ezPaint::FrameTopMiddle) - c;
    // The pointer is placed well away from the centre, where rounding it to whole pixels changes
    // the angle by only a fraction of a degree, inside the 0.5 tolerance below.
    const double r = std::hypot(up.x(), up.y()) * 2;
    // Zero points up and angles grow clockwise, because y grows downwards on screen; hence the
    // sine goes to x and the negated cosine to y. With up at (0, -140), r is 280 and the 30 degree
    // offset from the centre is (140, -242).
    const double a = std::atan2(up.x(), -up.y()) + 30 * M_PI / 180;
    rotate(group, QPoint(c.x() + int(std::lround(r * std::sin(a))),
                         c.y() - int(std::lround(r * std::cos(a)))));
    QVERIFY2(std::abs(group.angle() - 30) < 0.5, qPrintable(QString::number(group.angle())));
    for (int i = 0; i < 2; ++i) {
        ezPaint *m = group.members()[i];
        // The group keeps the members' angles as they were without its own turn and adds that turn
        // on top. Turning back therefore needs no inverse step.
        QCOMPARE(m->angle(), group.memberAngles()[i] + group.angle());
        // The stored centres are also unturned. Mapping one through the group gives its place on
        // screen, and the member may be up to two pixels away from that because of rounding.
        const QPoint expected = group.mapFromItem(group.memberCentres()[i].x(),
                                                  group.memberCentres()[i].y());
        QVERIFY2((m->rotationCentre() - expected).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("%1,%2").arg(m->rotationCentre().x())
                                .arg(m->rotationCentre().y())));
    }
    // Makes sure the turn really moved a member, or the return trip below would pass without
    // having tested anything.
    QVERIFY(group.members()[0]->rotationCentre() != before.centres[0]);
    // Straight along the top-edge midpoint is a full turn (360) when that midpoint lies a
    // pixel left of the centre; a member then draws as it did.
    rotate(group, c + 2 * up);
    QVERIFY(group.angle() == 0 || group.angle() == 360);
    const Shape after = shapeOf(group);
    for (int i = 0; i < 2; ++i)
        QCOMPARE(std::fmod(after.angles[i], 360.0), before.angles[i]);
    QCOMPARE(after.centres, before.centres);
    for (int i = 0; i < 2; ++i)
        QVERIFY((group.members()[i]->rotationCentre() - before.centres[i]).manhattanLength() <= 2);
}

void tst_ezPaint_Combin::dragAndMoveToCarryTheMembers()
{
    std::vector<std::unique_ptr<ezPaint>> items;
    items.push_back(line(QPoint(100, 100), QPoint(300, 180), 0));
    items.push_back(circle(QPoint(150, 120), QPoint(260, 220), 1));
    ezPaint_Combin group(raw(items));
    const Shape before = shapeOf(group);
    // The drag runs from (200, 150) to (230, 140), which is the shift of (30, -10) expected below.
    for (auto [type, p] : {std::pair<QEvent::Type, QPoint>{QEvent::MouseButtonPress, {200, 150}},
                           {QEvent::MouseMove, {230, 140}},
                           {QEvent::MouseButtonRelease, {230, 140}}}) {
        QMouseEvent event = mouse(type, p.x(), p.y());
        group.dragEvent(&event);
    }
    const QPoint d(30, -10);
    QCOMPARE(group.box(), before.box.translated(d));
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(group.members()[i]->box(), before.boxes[i].translated(d));
        // The stored centres have to travel with the members; a later turn or resize starts from
        // them.
        QCOMPARE(group.memberCentres()[i], before.centres[i] + d);
    }
    QCOMPARE(group.history().current()->kind, int(ezOpRecord::Moved));

    // moveTo takes the wanted top-left corner of the box, not a distance, so passing the old
    // corner undoes the drag.
    group.moveTo(before.box.left(), before.box.top());
    QCOMPARE(shapeOf(group).box, before.box);
    QCOMPARE(shapeOf(group).boxes, before.boxes);
    QCOMPARE(group.memberCentres(), before.centres);
    QCOMPARE(group.topLeftOffset(), QPointF(group.rotationCentre() - group.topLeft()));
}

void tst_ezPaint_Combin::edgeResizeFromACentreLineChangesNothing()
{
    std::vector<std::unique_ptr<ezPaint>> items;
    items.push_back(line(QPoint(100, 100), QPoint(300, 200), 0));
    items.push_back(line(QPoint(300, 100), QPoint(100, 200), 1));
    ezPaint_Combin group(raw(items));
    const QPoint c = group.rotationCentre();
    // The press starts the resize at the grabbed corner, whatever position the event carries.
    edge(group, QEvent::MouseButtonPress, QPoint());
    // From the bottom-right corner to a point on the vertical centre line: scale 1.
    const QPoint onCentreLine(c.x(), c.y() + 2 * (group.bottomRight().y() - c.y()));
    // With the centre at (200, 150) and the corner at (300, 200), this puts the pointer at (200,
    // 250), at no horizontal distance from the centre.
    edge(group, QEvent::MouseMove, onCentreLine);
    QCOMPARE(group.lastPointer(), onCentreLine);
    const Shape before = shapeOf(group);
    const QVector<QPointF> offsets = group.memberOffsets();
    // The next scale would be measured from a horizontal distance of zero, which gives no ratio.
    // The shape must stay as it is while the last pointer still moves on, unlike a refused resize,
    // which keeps the old pointer.
    edge(group, QEvent::MouseMove, QPoint(c.x() + 150, c.y() + 120));
    QCOMPARE(shapeOf(group), before);
    QCOMPARE(group.memberOffsets(), offsets);
    // Only the base bookkeeping ran.
    QCOMPARE(group.lastPointer(), QPoint(c.x() + 150, c.y() + 120));
}

void tst_ezPaint_Combin::refusedResizesRecordNothing_data()
{
    // The factor multiplies the corner's distance from the centre, about (100, 50). A factor of 10
    // would make the box about 2000 wide, more than the 1920 of the screen.
    QTest::addColumn<double>("factor");
    QTest::addColumn<int>("screenHeight");
    // A box of about 200 x 100; the pointer goes that much farther from the centre than
    // the grabbed corner.
    QTest::newRow("as wide as the screen") << 10.0 << 1080;
    // A factor of 5 asks for about 1000 x 500. The width fits in 1920, so only the lowered screen
    // height can refuse it.
    QTest::newRow("as high as the screen") << 5.0 << 500;
    // A factor of 0.04 puts the pointer about (4, 2) from the centre, for a box of roughly 8 x 4.
    QTest::newRow("10 px or less") << 0.04 << 1080;
}

void tst_ezPaint_Combin::refusedResizesRecordNothing()
{
    QFETCH(double, factor);
    QFETCH(int, screenHeight);
    // Set before the group is built and resized, and put back by cleanup.
    ScreenHeight = screenHeight;
    const Drawn items = lineAndCircle();
    ezPaint_Combin group(raw(items));
    const QPoint c = group.rotationCentre();
    QCOMPARE(c, QPoint(200, 150));
    edge(group, QEvent::MouseButtonPress, QPoint());
    const QPoint last = group.lastPointer();
    QCOMPARE(last, group.bottomRight());
    const Shape before = shapeOf(group);
    // The press has already opened a record, so the check is on the number of steps in it: a
    // refused move adds none and an accepted one adds exactly one.
    const int steps = group.history().openRecord()->steps.size();
    const QPointF reach = QPointF(last - c) * factor;
    QVERIFY(!edge(group, QEvent::MouseMove, c + reach.toPoint()));
    QCOMPARE(shapeOf(group), before);
    QCOMPARE(group.lastPointer(), last);
    QCOMPARE(group.history().openRecord()->steps.size(), steps);
    // An accepted move after it is measured from the last accepted position.
    edge(group, QEvent::MouseMove, c + (QPointF(last - c) * 1.5).toPoint());
    // Had the refused position been kept as the starting point, the ratio would be wrong. Measured
    // from the corner, the pointer goes to about (350, 225) and the width from about 200 to 300,
    // with 3 pixels left for rounding.
    QVERIFY(std::abs(group.box().width() - 1.5 * before.box.width()) <= 3);
    QCOMPARE(group.history().openRecord()->steps.size(), steps + 1);
}

void tst_ezPaint_Combin::undoOfAResizeRestoresMembersAndAnchors()
{
    const Drawn items = lineAndCircle();
    ezPaint_Combin group(raw(items));
    // Gives the history a first record, so that the resize becomes a later one that can be undone
    // on its own.
    group.recordCreation();
    const Shape before = shapeOf(group);
    const QVector<QPointF> offsets = group.memberOffsets();
    const QPointF tl = group.topLeftOffset();
    // Two moves in one resize, to about 1.5 and then 2 times the first size. A single undo has to
    // take back both.
    QVERIFY(resizeBy(group, false, 2, {QPoint(350, 225), QPoint(400, 250)}));
    const Shape resized = shapeOf(group);
    QVERIFY(!(resized == before));
    QCOMPARE(group.history().current()->kind, int(ezOpRecord::EdgeResize));
    QVERIFY(group.undoRedo(true));
    QCOMPARE(shapeOf(group), before);
    // The offsets are compared unrounded, because an undo that scaled the group back could look
    // right in whole pixels and still drift over repeated use.
    QCOMPARE(group.memberOffsets(), offsets);
    QCOMPARE(group.topLeftOffset(), tl);
    // Redo plays the moves again.
    QVERIFY(group.undoRedo(false));
    QCOMPARE(shapeOf(group), resized);
}

void tst_ezPaint_Combin::placedSnapshotRestoresTheGroup()
{
    const Drawn items = lineAndCircle();
    ezPaint_Combin turned(raw(items));
    // A point straight to the right of the centre turns the group by about 90 degrees, which the
    // check for more than 80 relies on.
    rotate(turned, QPoint(turned.rotationCentre().x() + 100, turned.rotationCentre().y()));
    // A pasted copy starts its history with its placing.
    std::unique_ptr<ezPaint> copy = ItemClassTable::clone(turned, ItemClassTable::StoreClones);
    auto &group = dynamic_cast<ezPaint_Combin &>(*copy);
    group.recordCreation();
    const Shape placed = shapeOf(group);
    const double angle = group.angle();
    QVERIFY(angle > 80);
    group.moveTo(500, 400);
    QVERIFY(!(shapeOf(group) == placed));
    // The record made by recordCreation() is found at index 1, not 0.
    const ezOpRecord *r = group.history().record(1);
    // Applying the record must bring the group back from (500, 400) to where it was placed. The
    // return value is the position reached in the steps, so equality with their number means the
    // whole record was used.
    const int end = group.applyRecord();
    QCOMPARE(end, r->steps.size());
    QCOMPARE(group.angle(), angle);
    QCOMPARE(shapeOf(group).box, placed.box);
    QCOMPARE(shapeOf(group).centres, placed.centres);
    QCOMPARE(shapeOf(group).angles, placed.angles);
    QCOMPARE(shapeOf(group).boxes, placed.boxes);
}

void tst_ezPaint_Combin::deletedGroupPaintsNothing()
{
    std::vector<std::unique_ptr<ezPaint>> items;
    items.push_back(line(QPoint(10, 10), QPoint(100, 80), 0));
    items.push_back(line(QPoint(100, 10), QPoint(10, 80), 1));
    ezPaint_Combin group(raw(items));
    // Ink must be there first; otherwise the empty picture after deletion could simply mean that
    // nothing is ever drawn.
    QVERIFY(pixelsWhere(render(group, 200, 200), isInk).isValid());
    group.setDeleted(true);
    QVERIFY(!pixelsWhere(render(group, 200, 200), isInk).isValid());
}

void tst_ezPaint_Combin::erasedMemberKeepsTheLastScreenColumn()
{
    ScreenWidth = 400;
    ScreenHeight = 300;
    std::vector<std::unique_ptr<ezPaint>> items;
    // The line ends at x 399, the last column of a screen 400 wide, so that its final pixel lies
    // on the edge.
    items.push_back(line(QPoint(300, 150), QPoint(399, 150), 0));
    items.push_back(line(QPoint(10, 10), QPoint(40, 40), 1));
    ezPaint_Combin group(raw(items));
    ezPaint *member = group.members().first();
    // The rectangle is relative to the member's own position and reaches past both ends of the
    // line, yet column 399 is expected to keep its ink.
    member->addErasedRect(QRect(QPoint(-50, -50), QPoint(500, 50)));
    const QImage image = render(group, 400, 300);
    QVERIFY(isInk(image.pixel(399, 150)));
    QVERIFY(!pixelsWhere(image, isInk, QRect(QPoint(290, 140), QPoint(398, 160))).isValid());
    // The second member has no erasure of its own and must come through untouched.
    QVERIFY(pixelsWhere(image, isInk, QRect(0, 0, 60, 60)).isValid());
}

// The group itself goes through the scratch picture while its erased member is drawn.
void tst_ezPaint_Combin::erasedMemberInsideAnErasedGroupIsDrawn()
{
    ScreenWidth = 400;
    ScreenHeight = 300;
    std::vector<std::unique_ptr<ezPaint>> items;
    items.push_back(line(QPoint(100, 150), QPoint(300, 150), 0));
    items.push_back(line(QPoint(10, 10), QPoint(40, 40), 1));
    ezPaint_Combin group(raw(items));
    // Relative to the group, this covers the short line completely and stays clear of the long
    // one.
    group.addErasedRect(QRect(QPoint(0, 0), QPoint(45, 45)));
    ezPaint *member = group.members().first();
    const QPoint tl = member->topLeft();
    // Subtracting the member's left edge turns screen x 200 into the member's own coordinates.
    // With its corner at (100, 150) the rectangle ends at 100, so the left half of the line goes
    // and the right half stays.
    member->addErasedRect(QRect(QPoint(-10, -10), QPoint(200 - tl.x(), 20)));

    QImage image(400, 300, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // pixels are read.
        QPainter painter(&image);
        ezCanvas::drawItem(&group, &painter, 0, 0);
    }
    QVERIFY(!pixelsWhere(image, isInk, QRect(0, 0, 60, 60)).isValid());
    // The checked areas stop at 195 and start again at 205, so the soft edge of the cut at 200
    // does not matter. About 100 pixels of line should remain, and more than 80 are asked for.
    QVERIFY(!pixelsWhere(image, isInk, QRect(QPoint(100, 140), QPoint(195, 160))).isValid());
    const QRect rest = pixelsWhere(image, isInk, QRect(QPoint(205, 140), QPoint(310, 160)));
    QVERIFY(rest.isValid());
    QVERIFY(rest.width() > 80);
}

void tst_ezPaint_Combin::recordGoldenBytes()
{
    const Drawn items = lineAndCircle(3, 7);
    ezPaint_Combin group(raw(items));
    group.setItemId(12);
    group.recordCreation();
    const QList<ezPaint *> members = group.members();
    const QVector<QPoint> centres = group.memberCentres();
    const QVector<QPointF> offsets = group.memberOffsets();

    Bytes b;
    // The expected bytes are put together by hand in the order of the record. The lists carry
    // their own 32-bit count, and the ids take 16 bits apiece, so changing a width or the order
    // here means that stored pages no longer load.
    b.i32(2).i16(3).i16(7);
    b.i32(2).point(centres[0].x(), centres[0].y()).point(centres[1].x(), centres[1].y());
    b.i32(2).f64(0).f64(0);
    b.i32(2).pointF(offsets[0].x(), offsets[0].y()).pointF(offsets[1].x(), offsets[1].y());
    b.u8(1);
    b.pointF(group.topLeftOffset().x(), group.topLeftOffset().y());
    b.pointF(group.bottomRightOffset().x(), group.bottomRightOffset().y());
    b.i32(2);
    // A member is preceded by its type code, because the reader must know which class to create
    // before it can read the fields.
    b.i32(406).raw(recordOf(*members[0]));
    b.i32(407).raw(recordOf(*members[1]));
    // The group's base record comes last, after the members.
    b.raw(baseRecordOf(group));
    const QByteArray written = recordOf(group);
    QCOMPARE(written, b.b);

    std::unique_ptr<ezPaint> read = ItemClassTable::create(427, ItemClassTable::StoreCreates);
    QVERIFY(read);
    // Starts at a value no successful read leaves behind. Zero afterwards means the record was
    // consumed to its last byte, so whatever follows it in a page would be read from the right
    // place.
    qint64 left = -1;
    QCOMPARE(readRecord(*read, written, 1024, &left), QDataStream::Ok);
    QCOMPARE(left, 0);
    QCOMPARE(recordOf(*read), written);
    auto *g = dynamic_cast<ezPaint_Combin *>(read.get());
    QCOMPARE(g->memberIds(), group.memberIds());
    QCOMPARE(g->isResizable(), true);
    QCOMPARE(shapeOf(*g), shapeOf(group));
    // The history was read back too: the restored group can apply its record through to the same
    // number of steps.
    QCOMPARE(g->applyRecord(), group.history().record(1)->steps.size());
}

void tst_ezPaint_Combin::memberInAnOlderPageFormat()
{
    std::vector<std::unique_ptr<ezPaint>> items;
    items.push_back(line(QPoint(100, 100), QPoint(300, 200), 3));
    ezPaint_Combin group(raw(items));
    auto *member = dynamic_cast<ezPaintLine *>(group.members().first());
    QByteArray lineFields = recordOf(*member);
    // An item's record ends with its base record, so cutting that off leaves just the line's own
    // fields, ready to be joined to an older base.
    lineFields.chop(baseRecordOf(*member).size());

    QByteArray bytes = recordOf(group);
    // Everything before the first member's type code stays; members and base are older.
    const int head = bytes.indexOf(QByteArray::fromHex("00000001" "00000196"));
    QVERIFY(head > 0);
    bytes = bytes.left(head) + Bytes().i32(1).i32(406).b + lineFields + base640(*member)
            + base640(group);

    ezPaint_Combin read;
    qint64 left = -1;
    QCOMPARE(readRecord(read, bytes, 640, &left), QDataStream::Ok);
    QCOMPARE(left, 0);
    QCOMPARE(read.members().size(), 1);
    auto *readLine = dynamic_cast<ezPaintLine *>(read.members().first());
    QVERIFY(readLine);
    // The group passes the page format on to its members. If a member were read as the current
    // format, it would look for the linked page fields that 640 lacks and lose its place in the
    // stream.
    QCOMPARE(readLine->recordFormat(), 640);
    QCOMPARE(readLine->lineStart(), member->lineStart());
    QCOMPARE(readLine->lineEnd(), member->lineEnd());
    QCOMPARE(readLine->box(), member->box());
    QCOMPARE(read.box(), group.box());
}

void tst_ezPaint_Combin::damagedRecordsAreRefused_data()
{
    // The number selects the case of the same value in the switch of the test itself, so rows and
    // cases have to be changed together.
    QTest::addColumn<int>("damage");
    QTest::newRow("member type no group holds") << 0;
    QTest::newRow("member count beyond the data") << 1;
    QTest::newRow("member count unlike the centres") << 2;
    QTest::newRow("id count beyond the data") << 3;
    QTest::newRow("member record cut short") << 4;
}

void tst_ezPaint_Combin::damagedRecordsAreRefused()
{
    QFETCH(int, damage);
    std::vector<std::unique_ptr<ezPaint>> items;
    items.push_back(line(QPoint(100, 100), QPoint(300, 200), 3));
    ezPaint_Combin group(raw(items));
    QByteArray bytes = recordOf(group);
    // Marks the member count; the member's type code follows four bytes later and its record after
    // that.
    const int at = bytes.indexOf(QByteArray::fromHex("00000001" "00000196"));
    QVERIFY(at > 0);
    switch (damage) {
    case 0:
        bytes.replace(at + 4, 4, Bytes().i32(421).b);
        break;
    case 1:
        // Claims 2147483647 members where the data holds one, so the reader cannot rely on the
        // count alone.
        bytes.replace(at, 4, Bytes().i32(0x7fffffff).b);
        break;
    case 2:
        // The lists written earlier still hold one entry apiece, so a member count of two
        // contradicts them.
        bytes.replace(at, 4, Bytes().i32(2).b);
        break;
    case 3:
        // The record begins with the id count. This value would call for 268435456 ids of two
        // bytes, far more than the record contains.
        bytes.replace(0, 4, Bytes().i32(0x10000000).b);
        break;
    case 4:
        // Keeps the count, the type code and only the first 12 bytes of the member's own record.
        bytes.truncate(at + 20);
        break;
    }
    ezPaint_Combin read;
    // Any status other than Ok will do; the kind of error is left open.
    QVERIFY(readRecord(read, bytes, 1024) != QDataStream::Ok);
}

KOVA_TEST_MAIN(tst_ezPaint_Combin)
#include "tst_ezPaint_Combin.moc"
