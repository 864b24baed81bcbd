/*
 * Checks the geometry, mouse gestures, copying, links and selection drawing of a bare ezPaint. The
 * gesture tests put an ItemProbe in a known box, pass mouse events straight to one handler in the
 * order press, moves, release, and then compare the geometry and the current history record. A new
 * item already holds one record, so a count of 2 means that one gesture was recorded. The
 * hyperlink tests and selectionFrame build a FakeBoardView before the item, which takes its
 * answers from that view without being handed it. Each test builds its own objects, so no state
 * passes between them.
 */
#include "tests/support/KovaTest.h"

#include "board/ezPaint.h"
#include "tests/board/ItemProbe.h"
#include "tests/support/FakeBoardView.h"

#include <QImage>
#include <QPainter>

// The item base on its own: frame and handles, moving, rotating and the records that
// resizing leaves, copies, anchors, hyperlinks and the selection frame.
class tst_ezpaint : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs these private slots as test functions. A slot whose name ends in _data is not a
    // test itself: it fills the table for the slot of the same name, which then runs once per row,
    // so the two names must stay in step.
    void constructionDefaults();
    void frameOfUnrotatedBox();
    void frameOfRotatedBox();
    void handleAt_data();
    void handleAt();
    void centreInRectHalvesTowardZero();
    void rotationAngle_data();
    void rotationAngle();
    void dragRecordsItsSteps();
    void pressAndReleaseLeaveNothing_data();
    void pressAndReleaseLeaveNothing();
    void dragBackToStartIsRecorded();
    void rotateRecordsTheHandlePoint();
    void multipleSelectionRefusesRotation();
    void cornerResizeRecord();
    void edgeResizeOnOtherHandleHasNoReleaseStep();
    void copyStartsFresh();
    void anchorOffsets();
    void pageHyperlink();
    void otherHyperlinks();
    void selectionFrame_data();
    void selectionFrame();
    void frameHiddenUnlessSelected();
};

void tst_ezpaint::constructionDefaults()
{
    ezPaint item(5, 6);
    QCOMPARE(item.typeCode(), 499);
    QCOMPARE(item.recordFormat(), 1024);
    QCOMPARE(item.colour(), QColor(Qt::black));
    QCOMPARE(item.font().family(), QStringLiteral("新宋体"));
    QCOMPARE(item.font().pointSize(), 36);
    QCOMPARE(item.font().weight(), 75);
    QVERIFY(!item.font().italic());
    QCOMPARE(item.lineStyle(), 1);
    QCOMPARE(item.fillStyle(), 0);
    QCOMPARE(item.penWidth(), 1);
    QCOMPARE(item.alpha(), 128);
    QCOMPARE(item.startPoint(), QPoint(5, 6));
    // Both corners start on the start point. A QRect made from two points includes both of them,
    // so this box is one pixel wide and high rather than empty.
    QCOMPARE(item.box(), QRect(QPoint(5, 6), QPoint(5, 6)));
    QCOMPARE(item.linkKind(), 0);
    QCOMPARE(item.linkedPageId(), -1);
    QCOMPARE(item.linkedPageIndex(), -1);
    // The history opens with one record, not zero, and the gesture tests count from there. That
    // single record is not enough for canReplay().
    QCOMPARE(item.history().count(), 1);
    QCOMPARE(item.replayCounter(), 1);
    QVERIFY(!item.canReplay());

    // Each value set here differs from the default checked above, so a constructor that dropped
    // one would show up.
    PenStyle pen;
    pen.colour = Qt::red;
    pen.penWidth = 2;
    pen.fillStyle = 3;
    pen.alpha = 200;
    const ezPaint styled(pen, 0, 0);
    QCOMPARE(styled.colour(), QColor(Qt::red));
    QCOMPARE(styled.penWidth(), 2);
    QCOMPARE(styled.fillStyle(), 3);
    QCOMPARE(styled.alpha(), 200);
    QCOMPARE(styled.penStyle().penWidth, 2);
}

void tst_ezpaint::frameOfUnrotatedBox()
{
    ItemProbe item;
    item.setBox(QPoint(10, 20), QPoint(110, 70));
    // The rotate handle stands 60 above the middle of the top edge: 20 - 60 = -40, with y growing
    // downwards.
    QCOMPARE(item.framePoint(ezPaint::FrameRotateHandle), QPoint(60, -40));
    QCOMPARE(item.framePoint(ezPaint::FrameTopMiddle), QPoint(60, 20));
    // A handle is 25 pixels square and reaches 13 before its frame point and 11 after it, so it is
    // not quite centred. For the corner (10, 20) that gives 10 - 13 = -3 to 10 + 11 = 21 across,
    // and 7 to 31 down.
    QCOMPARE(item.handleRect(0), QRect(QPoint(-3, 7), QPoint(21, 31)));
    QCOMPARE(item.handleRect(1), QRect(QPoint(97, 7), QPoint(121, 31)));
    QCOMPARE(item.handleRect(2), QRect(QPoint(97, 57), QPoint(121, 81)));
    QCOMPARE(item.handleRect(3), QRect(QPoint(-3, 57), QPoint(21, 81)));
    QCOMPARE(item.handleRect(4), QRect(QPoint(47, -53), QPoint(71, -29)));
    QCOMPARE(item.rotationCentre(), QPoint(60, 45));
}

void tst_ezpaint::frameOfRotatedBox()
{
    ItemProbe item;
    item.setBox(QPoint(0, 0), QPoint(100, 50));
    item.setAngle(90);   // clockwise about (50, 25)
    // A quarter turn clockwise, with y down, takes an offset (x, y) from the centre to (-y, x).
    // The top-left corner is at (-50, -25) from (50, 25), which becomes (25, -50) and lands on
    // (75, -25).
    QCOMPARE(item.framePoint(ezPaint::FrameTopLeft), QPoint(75, -25));
    QCOMPARE(item.framePoint(ezPaint::FrameTopRight), QPoint(75, 75));
    QCOMPARE(item.framePoint(ezPaint::FrameBottomLeft), QPoint(25, -25));
    QCOMPARE(item.framePoint(ezPaint::FrameBottomRight), QPoint(25, 75));
    // The rotate handle turns with the box: it was 85 above the centre and is now 85 to its right,
    // 50 + 85 = 135.
    QCOMPARE(item.framePoint(ezPaint::FrameRotateHandle), QPoint(135, 25));
    QCOMPARE(item.handleRect(4), handleRectAround(QPoint(135, 25)));
    // mapFromItem() takes a point of the unturned item to its place on the board. The middle of
    // the right edge ends up at the bottom.
    QCOMPARE(item.mapFromItem(100, 25), QPoint(50, 75));
}

void tst_ezpaint::handleAt_data()
{
    QTest::addColumn<QPoint>("topLeft");
    QTest::addColumn<QPoint>("bottomRight");
    QTest::addColumn<double>("angle");
    QTest::addColumn<QPoint>("point");
    // Parts 0 to 3 are the corner handles, clockwise from the top left, 4 is the rotate handle, 5
    // the body of the box and -1 a miss.
    QTest::addColumn<int>("part");

    const QPoint tl(10, 20), br(110, 70);
    // This point lies in the box as well as in the handle, so handles must be tried before the
    // body.
    QTest::newRow("top-left handle inside the frame") << tl << br << 0.0 << QPoint(15, 25) << 0;
    QTest::newRow("top-right handle") << tl << br << 0.0 << QPoint(115, 15) << 1;
    // The last pixel that still belongs to the handle; the row "just past a handle" is one further
    // on both axes.
    QTest::newRow("bottom-right handle") << tl << br << 0.0 << QPoint(121, 81) << 2;
    QTest::newRow("bottom-left handle") << tl << br << 0.0 << QPoint(5, 75) << 3;
    QTest::newRow("rotate handle") << tl << br << 0.0 << QPoint(60, -40) << 4;
    QTest::newRow("inside the box") << tl << br << 0.0 << QPoint(60, 45) << 5;
    QTest::newRow("outside") << tl << br << 0.0 << QPoint(200, 45) << -1;
    QTest::newRow("just past a handle") << tl << br << 0.0 << QPoint(122, 82) << -1;
    // On a small box the handles overlap; the lower number wins.
    QTest::newRow("overlapping handles") << QPoint(0, 0) << QPoint(10, 10) << 0.0 << QPoint(5, 5) << 0;
    // The turned box covers x 25 to 75 and y -25 to 75. The point (50, 70) is below the unturned
    // box, whose bottom is 50, and clear of the handles, so a hit test that ignored the angle
    // would miss it.
    QTest::newRow("rotated: inside the turned box only")
        << QPoint(0, 0) << QPoint(100, 50) << 90.0 << QPoint(50, 70) << 5;
    QTest::newRow("rotated: inside the unturned box only")
        << QPoint(0, 0) << QPoint(100, 50) << 90.0 << QPoint(95, 5) << -1;
}

void tst_ezpaint::handleAt()
{
    QFETCH(QPoint, topLeft);
    QFETCH(QPoint, bottomRight);
    QFETCH(double, angle);
    QFETCH(QPoint, point);
    QFETCH(int, part);
    ItemProbe item;
    item.setBox(topLeft, bottomRight);
    item.setAngle(angle);
    QCOMPARE(item.handleAt(point.x(), point.y()), part);
}

// Integer division gives (-5 + 4) / 2 = 0. Rounding down would give -1 and reverse both answers,
// as the first rectangle covers 0 to 2 and the second -3 to -1.
void tst_ezpaint::centreInRectHalvesTowardZero()
{
    ItemProbe item;
    item.setBox(QPoint(-5, -5), QPoint(4, 4));   // midpoint (-0.5, -0.5) -> (0, 0)
    QVERIFY(item.centreInRect(QRect(0, 0, 3, 3)));
    QVERIFY(!item.centreInRect(QRect(-3, -3, 3, 3)));
}

void tst_ezpaint::rotationAngle_data()
{
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<double>("angle");
    QTest::newRow("straight above") << QPoint(50, -100) << 0.0;
    QTest::newRow("right") << QPoint(150, 25) << 90.0;
    QTest::newRow("straight below") << QPoint(50, 200) << 180.0;
    QTest::newRow("left") << QPoint(-50, 25) << 270.0;
    // With the pointer on the centre there is no direction to measure, and the result is defined
    // as 0.
    QTest::newRow("on the centre") << QPoint(50, 25) << 0.0;
}

void tst_ezpaint::rotationAngle()
{
    QFETCH(QPoint, pointer);
    QFETCH(double, angle);
    const QPoint centre(50, 25), topMiddle(50, 0);
    // The leading :: is needed because the test slot of the same name hides the free function
    // inside this class. The tolerance leaves room for the rounded pi.
    QVERIFY2(qAbs(::rotationAngle(centre, topMiddle, pointer) - angle) < 1e-4,
             qPrintable(QString::number(::rotationAngle(centre, topMiddle, pointer))));
}

void tst_ezpaint::dragRecordsItsSteps()
{
    ItemProbe item;
    item.setBox(QPoint(0, 0), QPoint(40, 20));
    item.setStart(QPoint(3, 4));
    sendMouse(item, &ezPaint::dragEvent, QEvent::MouseButtonPress, 10, 10);
    sendMouse(item, &ezPaint::dragEvent, QEvent::MouseMove, 15, 12);
    sendMouse(item, &ezPaint::dragEvent, QEvent::MouseMove, 20, 20);
    QMouseEvent release = mouse(QEvent::MouseButtonRelease, 20, 20);
    QVERIFY(item.dragEvent(&release));

    QCOMPARE(item.box(), QRect(QPoint(10, 10), QPoint(50, 30)));
    QCOMPARE(item.startPoint(), QPoint(13, 14));
    // The moves add up to the pointer's whole way from the press, (20, 20) - (10, 10), and the
    // box, start point, centre and handles all shift by it.
    QCOMPARE(item.moveOffset(), QPoint(10, 10));
    QCOMPARE(item.rotationCentre(), QPoint(30, 20));
    QCOMPARE(item.handleRect(0), handleRectAround(QPoint(10, 10)));
    QCOMPARE(item.history().count(), 2);
    const ezOpRecord *r = item.history().current();
    QCOMPARE(r->kind, int(ezOpRecord::Moved));
    QCOMPARE(r->index, 1);
    QCOMPARE(r->link, 0);
    // Each text is a step kind, a colon and a point. Kind 2 is the press, 5 a move and 3 the
    // release.
    QCOMPARE(stepTexts(r), QStringList({"2:10,10", "5:15,12", "5:20,20", "3:20,20"}));
    QVERIFY(!item.history().openRecord());
    QVERIFY(!item.hasMoved());
}

void tst_ezpaint::pressAndReleaseLeaveNothing_data()
{
    QTest::addColumn<int>("operation");
    QTest::newRow("drag") << 0;
    QTest::newRow("rotate") << 1;
    QTest::newRow("corner resize") << 2;
    QTest::newRow("edge resize") << 3;
}

// A press and release with no move between them must return false, add no record and leave none
// open, whichever handler took them.
void tst_ezpaint::pressAndReleaseLeaveNothing()
{
    QFETCH(int, operation);
    ItemProbe item;
    item.setBox(QPoint(0, 0), QPoint(40, 20));
    QMouseEvent press = mouse(QEvent::MouseButtonPress, 40, 20);
    QMouseEvent release = mouse(QEvent::MouseButtonRelease, 40, 20);
    bool answer = true;
    switch (operation) {
    case 0:
        item.dragEvent(&press);
        answer = item.dragEvent(&release);
        break;
    case 1:
        item.rotateEvent(&press);
        answer = item.rotateEvent(&release);
        break;
    case 2:
        item.cornerResizeEvent(&press, 2);
        answer = item.cornerResizeEvent(&release, 2);
        break;
    default:
        item.edgeResizeEvent(&press, 2);
        answer = item.edgeResizeEvent(&release, 2);
        break;
    }
    QVERIFY(!answer);
    QCOMPARE(item.history().count(), 1);
    QVERIFY(!item.history().openRecord());
    QCOMPARE(item.box(), QRect(QPoint(0, 0), QPoint(40, 20)));
}

// What counts is that moves took place, not where the item ends up. The box is back at its start,
// yet the press, two moves and the release are kept as four steps.
void tst_ezpaint::dragBackToStartIsRecorded()
{
    ItemProbe item;
    item.setBox(QPoint(0, 0), QPoint(40, 20));
    sendMouse(item, &ezPaint::dragEvent, QEvent::MouseButtonPress, 10, 10);
    sendMouse(item, &ezPaint::dragEvent, QEvent::MouseMove, 30, 10);
    sendMouse(item, &ezPaint::dragEvent, QEvent::MouseMove, 10, 10);
    sendMouse(item, &ezPaint::dragEvent, QEvent::MouseButtonRelease, 10, 10);
    QCOMPARE(item.history().count(), 2);
    QCOMPARE(item.history().current()->steps.size(), 4);
    QCOMPARE(item.box(), QRect(QPoint(0, 0), QPoint(40, 20)));
}

void tst_ezpaint::rotateRecordsTheHandlePoint()
{
    ItemProbe item;
    item.setBox(QPoint(0, 0), QPoint(100, 50));
    // The press is two pixels off the handle's point on each axis. The record below stores (50,
    // -60), the handle point itself, not the pointer.
    sendMouse(item, &ezPaint::rotateEvent, QEvent::MouseButtonPress, 52, -58);
    sendMouse(item, &ezPaint::rotateEvent, QEvent::MouseMove, 50, 200);
    QMouseEvent release = mouse(QEvent::MouseButtonRelease, 50, 200);
    QVERIFY(item.rotateEvent(&release));
    // The program's pi is 3.1415926, so half a turn is a hair over 180.
    QVERIFY(qAbs(item.angle() - 180.0) < 1e-4);
    // Half a turn puts the handle as far below the centre as it was above: 25 + 85 = 110.
    QCOMPARE(item.framePoint(ezPaint::FrameRotateHandle), QPoint(50, 110));
    const ezOpRecord *r = item.history().current();
    QCOMPARE(r->kind, int(ezOpRecord::Rotated));
    QCOMPARE(stepTexts(r), QStringList({"2:50,-60", "5:50,200", "3:50,200"}));

    // The angle was about 180, so the 0 here shows that a pointer on the centre resets it and does
    // not just leave it alone.
    sendMouse(item, &ezPaint::rotateEvent, QEvent::MouseMove, 50, 25);
    QCOMPARE(item.angle(), 0.0);
}

void tst_ezpaint::multipleSelectionRefusesRotation()
{
    ItemProbe item;
    // Type code 428 makes rotateEvent() ignore the gesture. The same moves turn an item of the
    // default type by half a turn.
    item.setTypeCode(428);
    item.setBox(QPoint(0, 0), QPoint(100, 50));
    sendMouse(item, &ezPaint::rotateEvent, QEvent::MouseButtonPress, 50, -60);
    sendMouse(item, &ezPaint::rotateEvent, QEvent::MouseMove, 50, 200);
    QCOMPARE(item.angle(), 0.0);
    QVERIFY(!item.history().openRecord());
}

void tst_ezpaint::cornerResizeRecord()
{
    ItemProbe item;
    item.setBox(QPoint(10, 10), QPoint(50, 30));
    item.setStart(QPoint(12, 14));

    QMouseEvent press = mouse(QEvent::MouseButtonPress, 51, 31);
    QVERIFY(!item.cornerResizeEvent(&press, 2));
    // The press saves the two box corners and the start point as they were before the resize, and
    // takes the corner (50, 30) as the pointer's position in place of (51, 31).
    QCOMPARE(item.controlPoints(), QVector<QPoint>({QPoint(10, 10), QPoint(50, 30), QPoint(12, 14)}));
    QCOMPARE(item.lastPointer(), QPoint(50, 30));
    QMouseEvent move1 = mouse(QEvent::MouseMove, 60, 35);
    QMouseEvent move2 = mouse(QEvent::MouseMove, 70, 40);
    item.cornerResizeEvent(&move1, 2);
    item.cornerResizeEvent(&move2, 2);
    QCOMPARE(item.lastPointer(), QPoint(70, 40));
    QMouseEvent release = mouse(QEvent::MouseButtonRelease, 70, 40);
    QVERIFY(item.cornerResizeEvent(&release, 2));

    const ezOpRecord *r = item.history().current();
    QCOMPARE(r->kind, int(ezOpRecord::CornerResize));
    // The base keeps only the books; the release step is the bottom-right frame point.
    QCOMPARE(stepTexts(r), QStringList({"0:2,3", "2:50,30", "5:60,35", "5:70,40", "3:50,30",
                                        "0:10,10", "0:50,30", "0:12,14"}));
    // The saved points go into the record on release and must not linger for the next resize.
    QVERIFY(item.controlPoints().isEmpty());
}

void tst_ezpaint::edgeResizeOnOtherHandleHasNoReleaseStep()
{
    ItemProbe item;
    item.setBox(QPoint(10, 10), QPoint(50, 30));
    item.setAngle(90);
    QMouseEvent press = mouse(QEvent::MouseButtonPress, 0, 0);
    item.edgeResizeEvent(&press, 1);
    QMouseEvent move = mouse(QEvent::MouseMove, 5, 5);
    item.edgeResizeEvent(&move, 1);
    QMouseEvent release = mouse(QEvent::MouseButtonRelease, 5, 5);
    QVERIFY(item.edgeResizeEvent(&release, 1));
    const ezOpRecord *r = item.history().current();
    QCOMPARE(r->kind, int(ezOpRecord::EdgeResize));
    // Other handles grab (0, 0), mapped into the unrotated item about the centre (30, 20).
    const QPoint grabbed = item.mapToItem(0, 0);
    // Undoing the quarter turn takes an offset (x, y) to (y, -x): (-30, -20) becomes (-20, 30),
    // and adding the centre gives (10, 50).
    QCOMPARE(grabbed, QPoint(10, 50));
    // Only the press point is mapped; the move is stored as the pointer gave it. There is no kind
    // 3 step, so code reading these records cannot count on one, though the release still returns
    // true.
    QCOMPARE(stepTexts(r), QStringList({"0:1,3", "2:10,50", "5:5,5", "0:10,10", "0:50,30", "0:0,0"}));
}

void tst_ezpaint::copyStartsFresh()
{
    ItemProbe item(3, 4);
    item.setBox(QPoint(0, 0), QPoint(9, 9));
    item.setItemId(17);
    item.setLocked(true);
    item.setSelected(true);
    item.setCloneArmed(true);
    item.setProbing(true);
    item.setRecordFormat(640);
    item.setLinkText(QStringLiteral("http://x"));
    item.setLinkKind(1);
    // The explicit length matters: the data contains a zero byte, where a plain C string would
    // end.
    item.setMask(2, 1, QByteArray("\x01\x00", 2));
    item.addErasedRect(QRect(1, 1, 2, 2));
    item.setAnchor(4, 4);
    sendMouse(item, &ezPaint::dragEvent, QEvent::MouseButtonPress, 1, 1);
    sendMouse(item, &ezPaint::dragEvent, QEvent::MouseMove, 6, 1);
    sendMouse(item, &ezPaint::dragEvent, QEvent::MouseButtonRelease, 6, 1);

    ItemProbe copy(item);
    // A copy takes over the id, geometry, mask, erased rectangles, anchor and link, while the
    // history, move offset and state flags below start anew.
    QCOMPARE(copy.itemId(), 17);
    QCOMPARE(copy.box(), item.box());
    QCOMPARE(copy.startPoint(), item.startPoint());
    QCOMPARE(copy.rotationCentre(), item.rotationCentre());
    QCOMPARE(copy.handleRect(2), item.handleRect(2));
    QCOMPARE(copy.mask(), item.mask());
    QCOMPARE(copy.erasedRects(), item.erasedRects());
    QCOMPARE(copy.anchorOffsets(), item.anchorOffsets());
    QCOMPARE(copy.linkText(), QStringLiteral("http://x"));
    QCOMPARE(copy.linkKind(), 1);
    QCOMPARE(copy.recordFormat(), 640);
    QVERIFY(copy.isProbing());
    QCOMPARE(copy.history().count(), 1);
    QCOMPARE(copy.moveOffset(), QPoint(0, 0));
    QVERIFY(!copy.isLocked() && !copy.isSelected() && !copy.isCloneArmed() && !copy.isDeleted());
    QCOMPARE(copy.typeCode(), 499);

    // The copy's mask is its own.
    ItemProbe other(copy);
    other.setMask(2, 1, QByteArray("\x00\x00", 2));
    QCOMPARE(copy.mask(), QByteArray("\x01\x00", 2));
}

void tst_ezpaint::anchorOffsets()
{
    ItemProbe item;
    item.setBox(QPoint(10, 20), QPoint(30, 60));
    item.setAnchor(0, 0);
    // The offsets are the anchor minus the top-left corner, then minus the bottom-right one. For
    // the anchor (40, 70) they are (30, 50) and (10, 10), and the second call replaces the first
    // pair instead of adding to it.
    QCOMPARE(item.anchorOffsets(), QVector<QPointF>({QPointF(-10, -20), QPointF(-30, -60)}));
    item.setAnchor(40, 70);
    QCOMPARE(item.anchorOffsets(), QVector<QPointF>({QPointF(30, 50), QPointF(10, 10)}));
}

void tst_ezpaint::pageHyperlink()
{
    FakeBoardView view;
    view.pageIds = {100, 101, 102};
    view.dialogAnswer = QStringLiteral("Page 3");
    view.dialogLinkKind = 2;
    ItemProbe item;
    item.setLinkText(QStringLiteral("old"));
    item.setHyperlink(nullptr, 3);
    QCOMPARE(view.dialogShownText, QStringLiteral("old"));
    QCOMPARE(view.dialogPageCount, 3);
    // "Page 3" counts from one, so it means index 2, whose id is 102. The link text then holds
    // that id, not the wording chosen in the dialog.
    QCOMPARE(item.linkText(), QStringLiteral("102"));
    QCOMPARE(item.linkedPageIndex(), 2);
    QCOMPARE(item.linkedPageId(), 102);

    // A page the board does not have leaves no dangling link.
    view.dialogAnswer = QStringLiteral("Page 9");
    item.setHyperlink(nullptr, 3);
    QCOMPARE(item.linkText(), QString());
    QCOMPARE(item.linkedPageId(), -1);
    QCOMPARE(item.linkedPageIndex(), -1);
}

void tst_ezpaint::otherHyperlinks()
{
    FakeBoardView view;
    view.pageIds = {100};
    // The text contains "Page 1" and the board has such a page, but with link kind 1 it must be
    // stored as typed and not be resolved to a page.
    view.dialogAnswer = QStringLiteral("http://example.org/Page 1");
    view.dialogLinkKind = 1;
    ItemProbe item;
    item.setHyperlink(nullptr, 1);
    QCOMPARE(item.linkText(), QStringLiteral("http://example.org/Page 1"));
    QCOMPARE(item.linkedPageId(), -1);

    view.dialogAnswer.clear();   // cancelled
    // An empty answer clears the link set above; the old text is not kept.
    item.setHyperlink(nullptr, 1);
    QCOMPARE(item.linkText(), QString());
}

namespace {
QImage paintFrame(ezPaint &item)
{
    QImage image(200, 200, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    // The qualified name calls the base class's paint() even if the item's own class overrides it.
    // The offset brings the rotate handle, which starts at y = -53, down to 27 and so into the
    // image.
    item.ezPaint::paint(&p, 20, 80);
    return image;
}

// Reports whether a pixel in the rectangle differs from the white that paintFrame() fills in. Both
// edges are included, as QRect's right() and bottom() name the last pixel. The rectangle must lie
// inside the image.
bool anyInk(const QImage &image, const QRect &r)
{
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return true;
    return false;
}
}

void tst_ezpaint::selectionFrame_data()
{
    QTest::addColumn<bool>("locked");
    QTest::addColumn<bool>("deletable");
    QTest::addColumn<int>("resizeKind");
    QTest::addColumn<int>("type");
    QTest::addColumn<QRgb>("frameColour");
    QTest::addColumn<bool>("deleteIcon");
    QTest::addColumn<bool>("zoomIcon");
    QTest::addColumn<bool>("rotateHandle");

    QTest::newRow("locked: red, no delete icon") << true << false << 0 << 499 << qRgb(255, 0, 0)
                                                 << false << false << true;
    QTest::newRow("free and resizable") << false << true << 1 << 499 << qRgb(48, 48, 48)
                                        << true << true << true;
    // This row and the next keep resizeKind at 1, so it is the type code that removes the zoom
    // icon, and for 421 the rotate handle too.
    QTest::newRow("pen stroke: no zoom icon") << false << true << 1 << 400 << qRgb(48, 48, 48)
                                              << true << false << true;
    QTest::newRow("media: no rotate handle") << false << true << 1 << 421 << qRgb(48, 48, 48)
                                             << true << false << false;
}

void tst_ezpaint::selectionFrame()
{
    QFETCH(bool, locked);
    QFETCH(bool, deletable);
    QFETCH(int, resizeKind);
    QFETCH(int, type);
    QFETCH(QRgb, frameColour);
    QFETCH(bool, deleteIcon);
    QFETCH(bool, zoomIcon);
    QFETCH(bool, rotateHandle);

    FakeBoardView view;
    view.deletable = deletable;
    view.resizeKind = resizeKind;
    ItemProbe item;
    item.setTypeCode(type);
    item.setBox(QPoint(10, 20), QPoint(110, 70));
    item.setLocked(locked);
    item.setSelected(true);
    const QImage image = paintFrame(item);
    // Must match the offset that paintFrame() passes to paint(), or the probes below look in the
    // wrong places.
    const QPoint offset(20, 80);
    // Middle of the left edge, far from every handle.
    QCOMPARE(image.pixel(QPoint(10, 45) + offset), frameColour);
    // The parts of the corner handles that lie outside the box hold only the icons.
    QCOMPARE(anyInk(image, item.handleRect(1).translated(offset).adjusted(14, 0, 0, -12)), deleteIcon);
    QCOMPARE(anyInk(image, item.handleRect(2).translated(offset).adjusted(14, 14, 0, 0)), zoomIcon);
    QCOMPARE(anyInk(image, item.handleRect(4).translated(offset)), rotateHandle);
    QVERIFY(anyInk(image, item.handleRect(3).translated(offset)));
}

void tst_ezpaint::frameHiddenUnlessSelected()
{
    ItemProbe item;
    item.setBox(QPoint(10, 20), QPoint(110, 70));
    QVERIFY(!anyInk(paintFrame(item), QRect(0, 0, 200, 200)));
    item.setSelected(true);
    // The item stays selected here, so this shows that being deleted overrides the selection.
    item.setDeleted(true);
    QVERIFY(!anyInk(paintFrame(item), QRect(0, 0, 200, 200)));
}

// The class with Q_OBJECT is defined in this .cpp, so the moc file has to be included here, after
// the definition, for the test to link.
KOVA_TEST_MAIN(tst_ezpaint)
#include "tst_ezpaint.moc"
