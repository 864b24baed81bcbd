/*
 * Checks drawn circles and ellipses and placed sectors against worked-out numbers: boxes, radii,
 * marks, history records, bytes and pixels. Shapes are made either by feeding mouse events to an
 * item, or at once with setEllipse() and setSector(); a sector is only ever placed here. Resizing
 * goes through a press on a handle and moves from there, and a refused size must leave the shape
 * as it was. init() sets up a fake board view and the 1920 by 1080 screen that bounds the sizes,
 * and cleanup() resets the shared globals and item orders, so no test sees what another left
 * behind.
 */
#include "tests/support/KovaTest.h"

#include "board/BoardItemOrder.h"
#include "items/ezPaint_circle.h"
#include "items/ezPaint_ellipse.h"
#include "items/pie_circle.h"
#include "main/ProgramGlobals.h"
#include "tests/items/ShapeTestKit.h"
#include "tests/support/FakeBoardView.h"

#include <cmath>

// Circle, ellipse and sector: drawing and placing them, axis marks, resizing within the
// limits, the sector's marker and label, and their records.
class tst_circles : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void circleDrawnAlongADiameter();
    void ellipseDrawnFromItsCentre_data();
    void ellipseDrawnFromItsCentre();
    void axisMarks_data();
    void axisMarks();
    void setEllipsePlacesAtOnce();
    void circleCornerResize();
    void circleEdgeResize_data();
    void circleEdgeResize();
    void circleEdgeResizeFollowsAcrossTheCentreLine();
    void circleMoveCentreAndGroupScaling();
    void circleRecordBytes();
    void circleMidDragRecordKeepsThePointer();
    void circlePicture();
    void linkMarkFollowsTheBoardColour();

    void setSectorPlacesAtOnce();
    void sectorLabel_data();
    void sectorLabel();
    void sectorPicture();
    void sectorResize_data();
    void sectorResize();
    void sectorMoveAndGroupScaling();
    void sectorRelativePosition();
    void sectorRecordBytes();
    void sectorWithoutGeometry();

private:
    std::unique_ptr<FakeBoardView> m_view;
};

namespace {
// With the default pen, a drag from (100, 100) to (160, 180) gives the box (78, 88)-(182, 192) on
// which the circle's resizing, moving and record tests build.
std::unique_ptr<ezPaint_circle> drawnCircle(const QPoint &from, const QPoint &to, int penWidth = 3)
{
    PenStyle style;
    style.penWidth = penWidth;
    auto circle = std::make_unique<ezPaint_circle>(style, from.x(), from.y());
    dragOut(*circle, from, to);
    return circle;
}

// bounds frames only the visible wedge, pie the whole circle or ellipse it is cut from. Angles are
// sixteenths of a degree as in QPainter, counted from 3 o'clock anticlockwise: 720 is 45 degrees,
// 1440 a quarter turn.
std::unique_ptr<pie_circle> placedSector(const QRect &bounds, const QRect &pie, float start,
                                         float span, int penWidth = 2)
{
    PenStyle style;
    style.penWidth = penWidth;
    auto sector = std::make_unique<pie_circle>(style, bounds.left(), bounds.top());
    sector->setSector(bounds, pie, start, span);
    return sector;
}

// The quarter sector of the circle round (200, 200) with radius 100, upper right.
std::unique_ptr<pie_circle> quarterSector(int penWidth = 2)
{
    return placedSector(QRect(QPoint(200, 100), QPoint(300, 200)),
                        QRect(QPoint(100, 100), QPoint(300, 300)), 0, 1440, penWidth);
}

// The geometry a refused resize must not touch and an undo must restore. Floats are compared
// exactly, because in both cases the old values themselves have to be there, not newly worked-out
// ones close to them.
struct SectorState
{
    QRect box, pie;
    QPoint centre, pieCentre;
    float pieRx, pieRy, halfWidth, halfHeight;
    bool operator==(const SectorState &o) const
    {
        return box == o.box && pie == o.pie && centre == o.centre && pieCentre == o.pieCentre
               && pieRx == o.pieRx && pieRy == o.pieRy && halfWidth == o.halfWidth
               && halfHeight == o.halfHeight;
    }
};

SectorState stateOf(const pie_circle &s)
{
    return {s.box(), s.pieRect(), s.rotationCentre(), s.pieCentre(), s.pieRx(), s.pieRy(),
            s.halfWidth(), s.halfHeight()};
}
}

void tst_circles::init()
{
    m_view = std::make_unique<FakeBoardView>();
    ScreenWidth = 1920;
    ScreenHeight = 1080;
}

void tst_circles::cleanup()
{
    m_view.reset();
    resetProgramGlobals();
    resetItemOrders();
}

void tst_circles::circleDrawnAlongADiameter()
{
    std::unique_ptr<ezPaint> item = pressTool(326, 100, 100, 3);
    QVERIFY(item);
    QCOMPARE(item->typeCode(), 407);
    auto &circle = static_cast<ezPaint_circle &>(*item);
    QVERIFY(circle.axisMarksShown());
    QVERIFY(ItemClassTable::joined(407)->axisMarksShown(circle));

    QVERIFY(!feed(circle, QEvent::MouseButtonPress, 100, 100));
    // 60 across and 80 down is a distance of 100. That is the diameter, so the centre is the
    // midpoint (130, 140) and the pen margin turns the radius of 50 into 52.
    QVERIFY(!feed(circle, QEvent::MouseMove, 160, 180));
    QCOMPARE(circle.dragPoint(), QPoint(160, 180));
    QCOMPARE(circle.pressPoint(), QPoint(100, 100));
    QVERIFY(feed(circle, QEvent::MouseButtonRelease, 160, 180));

    // Radius 50 round (130, 140); a 3 px pen keeps 2 px on each side.
    QCOMPARE(circle.rotationCentre(), QPoint(130, 140));
    QCOMPARE(circle.box(), QRect(QPoint(78, 88), QPoint(182, 192)));
    QCOMPARE(circle.rx(), 52.0f);
    QCOMPARE(circle.ry(), 52.0f);
    QCOMPARE(circle.axisMark1(), QPoint(130, 140));
    QCOMPARE(circle.axisMark2(), QPoint(130, 140));
    // Both points only serve the drag and are cleared by the release. That is why a finished
    // circle's record starts with four zeros, while one written mid-drag starts with the press
    // point and the pointer.
    QCOMPARE(circle.pressPoint(), QPoint(0, 0));
    QCOMPARE(circle.dragPoint(), QPoint(0, 0));
    QCOMPARE(recordKindsOf(circle), QVector<int>{1});
    // The number before each colon is the QEvent type: 2 is a press, 5 a move, 3 a release.
    QCOMPARE(stepTexts(circle.history().record(1)),
             QStringList({"2:100,100", "5:160,180", "3:160,180"}));
    QVERIFY(circle.canReplay());
}

// The pointer's distance from the centre gives each radius, plus 3 px: 60 and 30 become 63 and 33.
// The marks stand half of sqrt(63 * 63 - 33 * 33) = 53.7 from the centre, so at 200 - 26.8 and 200
// + 26.8, cut to 173 and 226.
void tst_circles::ellipseDrawnFromItsCentre_data()
{
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<QRect>("box");
    QTest::addColumn<QPoint>("mark1");
    QTest::addColumn<QPoint>("mark2");
    // Pressed at (200, 200) with a 2 px pen (2 px margin, one more for the radius).
    QTest::newRow("wide") << QPoint(260, 230) << QRect(QPoint(137, 167), QPoint(263, 233))
                          << QPoint(173, 200) << QPoint(226, 200);
    QTest::newRow("tall") << QPoint(210, 300) << QRect(QPoint(187, 97), QPoint(213, 303))
                          << QPoint(200, 148) << QPoint(200, 251);
    QTest::newRow("round, dragged up-left") << QPoint(150, 150)
                                            << QRect(QPoint(147, 147), QPoint(253, 253))
                                            << QPoint(200, 200) << QPoint(200, 200);
}

void tst_circles::ellipseDrawnFromItsCentre()
{
    QFETCH(QPoint, pointer);
    QFETCH(QRect, box);
    QFETCH(QPoint, mark1);
    QFETCH(QPoint, mark2);
    std::unique_ptr<ezPaint> item = pressTool(327, 200, 200, 2);
    QCOMPARE(item->typeCode(), 408);
    auto &ellipse = static_cast<ezPaint_ellipse &>(*item);
    QVERIFY(ellipse.axisMarksShown());
    QVERIFY(dragOut(ellipse, QPoint(200, 200), pointer));
    QCOMPARE(ellipse.box(), box);
    QCOMPARE(ellipse.rotationCentre(), QPoint(200, 200));
    QCOMPARE(ellipse.rx(), float(200 - box.left()));
    QCOMPARE(ellipse.ry(), float(200 - box.top()));
    QCOMPARE(ellipse.axisMark1(), mark1);
    QCOMPARE(ellipse.axisMark2(), mark2);
}

void tst_circles::axisMarks_data()
{
    QTest::addColumn<float>("rx");
    QTest::addColumn<float>("ry");
    QTest::addColumn<QPoint>("mark1");
    QTest::addColumn<QPoint>("mark2");
    QTest::addColumn<QPoint>("placed1");
    QTest::addColumn<QPoint>("placed2");
    const QPoint mid(100, 100);
    QTest::newRow("radii 0.5 apart") << 50.0f << 49.5f << mid << mid << mid << mid;
    // sqrt(2500 - 2401) = 9.95, half of it 4.97: the marks land on 95.03 and 104.97. Both are cut
    // to whole pixels, 95 and 104, so they do not lie evenly about the centre.
    QTest::newRow("radii 1 apart, wide") << 50.0f << 49.0f << QPoint(95, 100) << QPoint(104, 100)
                                         << QPoint(95, 100) << QPoint(104, 100);
    QTest::newRow("radii 1 apart, tall") << 49.0f << 50.0f << QPoint(100, 95) << QPoint(100, 104)
                                         << QPoint(100, 95) << QPoint(100, 104);
    // Between half a pixel and one the drawing rule would take a root of a negative.
    QTest::newRow("radii 0.7 apart, wide") << 50.0f << 49.3f << mid << mid << mid << mid;
    // The one row where the two rules differ. axisMarksOf() still splits the marks, half of
    // sqrt(2500 - 2430.49) = 8.34 giving 95 and 104; placedAxisMarksOf() keeps both on the centre.
    QTest::newRow("radii 0.7 apart, tall") << 49.3f << 50.0f << QPoint(100, 95) << QPoint(100, 104)
                                           << mid << mid;
    QTest::newRow("far apart") << 63.0f << 33.0f << QPoint(73, 100) << QPoint(126, 100)
                               << QPoint(73, 100) << QPoint(126, 100);
}

void tst_circles::axisMarks()
{
    QFETCH(float, rx);
    QFETCH(float, ry);
    QFETCH(QPoint, mark1);
    QFETCH(QPoint, mark2);
    QFETCH(QPoint, placed1);
    QFETCH(QPoint, placed2);
    const AxisMarks drawn = axisMarksOf(QPoint(100, 100), rx, ry);
    QCOMPARE(drawn.first, mark1);
    QCOMPARE(drawn.second, mark2);
    const AxisMarks placed = placedAxisMarksOf(QPoint(100, 100), rx, ry);
    QCOMPARE(placed.first, placed1);
    QCOMPARE(placed.second, placed2);
}

void tst_circles::setEllipsePlacesAtOnce()
{
    std::unique_ptr<ezPaint> item = pressTool(326, 0, 0, 2);
    auto &circle = static_cast<ezPaint_circle &>(*item);
    // The radii given are kept as they are and the 2 px margin is added to the box alone: 300 - 50
    // - 2 = 248. In a circle drawn by hand rx() holds the margin as well, so the two must not be
    // mixed up.
    circle.setEllipse(QPoint(300, 300), 50, 20, 30);
    QCOMPARE(circle.box(), QRect(QPoint(248, 278), QPoint(352, 322)));
    QCOMPARE(circle.rotationCentre(), QPoint(300, 300));
    QCOMPARE(circle.angle(), 30.0);
    QCOMPARE(circle.axisMark1(), QPoint(277, 300));
    QCOMPARE(circle.axisMark2(), QPoint(322, 300));
    // The box above is the unturned one; the angle of 30 degrees shows in the frame points.
    QVERIFY(circle.framePoint(ezPaint::FrameTopLeft) != QPoint(248, 278));   // turned
    // Placing books kind 2 where drawing books kind 1, and a circle placed this way cannot be
    // replayed.
    QCOMPARE(recordKindsOf(circle), QVector<int>{2});
    QVERIFY(!circle.canReplay());
    const ezOpRecord *creation = circle.history().record(1);
    QCOMPARE(stepTexts(creation).mid(creation->steps.size() - 3),
             QStringList({"0:50,20", "0:277,300", "0:322,300"}));

    // A placed circle replays its placement from the snapshot.
    circle.moveTo(500, 500);
    QCOMPARE(circle.applyRecord(), creation->steps.size());
    QCOMPARE(circle.box(), QRect(QPoint(248, 278), QPoint(352, 322)));
    QCOMPARE(circle.axisMark1(), QPoint(277, 300));
    QCOMPARE(circle.rx(), 50.0f);
}

void tst_circles::circleCornerResize()
{
    auto circle = drawnCircle(QPoint(100, 100), QPoint(160, 180));   // box (78, 88)-(182, 192)

    // Within 20 px of the opposite edges: ignored, nothing recorded.
    QVERIFY(!resizeBy(*circle, true, 2, {QPoint(90, 300), QPoint(250, 108)}));
    // One coordinate too near is enough to refuse the step, and 20 px itself is still too near:
    // 192 - 172 = 20, though x = 50 alone would be fine.
    QVERIFY(!resizeBy(*circle, true, 0, {QPoint(170, 100), QPoint(50, 172)}));
    QCOMPARE(circle->box(), QRect(QPoint(78, 88), QPoint(182, 192)));
    QCOMPARE(recordKindsOf(*circle), QVector<int>{1});

    // The corner follows the pointer plus the 2 px margin, (250, 260) to (252, 262), while the
    // opposite corner stays. Centre and radii come from the new box: (78 + 252) / 2 = 165, (252 -
    // 78) / 2 = 87.
    QVERIFY(resizeBy(*circle, true, 2, {QPoint(250, 260)}));
    QCOMPARE(circle->box(), QRect(QPoint(78, 88), QPoint(252, 262)));
    QCOMPARE(circle->rotationCentre(), QPoint(165, 175));
    QCOMPARE(circle->rx(), 87.0f);
    QCOMPARE(circle->axisMark1(), QPoint(165, 175));

    // Handle 0 is the top-left corner, so the margin is taken off here: 50 - 2 = 48. Width and
    // height change on their own, which turns the circle into an ellipse.
    QVERIFY(resizeBy(*circle, true, 0, {QPoint(50, 100)}));
    QCOMPARE(circle->box(), QRect(QPoint(48, 98), QPoint(252, 262)));
    QCOMPARE(circle->rotationCentre(), QPoint(150, 180));
    QCOMPARE(circle->rx(), 102.0f);
    QCOMPARE(circle->ry(), 82.0f);
    // Now wider than high: the marks split along the width.
    QVERIFY(circle->axisMark1().x() < 150 && circle->axisMark2().x() > 150);
    QCOMPARE(recordKindsOf(*circle), QVector<int>({1, 6, 6}));

    QVERIFY(circle->undoRedo(true));
    QCOMPARE(circle->box(), QRect(QPoint(78, 88), QPoint(252, 262)));
    QCOMPARE(circle->rx(), 87.0f);
    QCOMPARE(circle->axisMark1(), QPoint(165, 175));
    QCOMPARE(circle->rotationCentre(), QPoint(165, 175));
}

// The radius is scaled by the mean of the x and y ratios: from 52 to 26 px off the centre both
// ways is a factor of 0.5. The box is the new radius plus 2 px again, so 130 - 26 - 2 = 102.
void tst_circles::circleEdgeResize_data()
{
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<QRect>("box");
    QTest::addColumn<float>("rx");
    // Radius 52 round (130, 140), 3 px pen; grabbed at (182, 192).
    QTest::newRow("half") << QPoint(156, 166) << QRect(QPoint(102, 112), QPoint(158, 168)) << 26.0f;
    // Two px off the centre would give radius 2 and, with the margin, a box of 2 * 4 = 8 px, which
    // is too small and changes nothing. The next row, radius 5 and 14 px, is taken.
    QTest::newRow("8 px box refused") << QPoint(132, 142) << QRect(QPoint(78, 88), QPoint(182, 192))
                                      << 52.0f;
    QTest::newRow("14 px box") << QPoint(135, 145) << QRect(QPoint(123, 133), QPoint(137, 147)) << 5.0f;
    QTest::newRow("wider than the screen refused") << QPoint(1200, 1200)
                                                   << QRect(QPoint(78, 88), QPoint(182, 192)) << 52.0f;
}

void tst_circles::circleEdgeResize()
{
    QFETCH(QPoint, pointer);
    QFETCH(QRect, box);
    QFETCH(float, rx);
    auto circle = drawnCircle(QPoint(100, 100), QPoint(160, 180));
    pressHandle(*circle, false, 2);
    moveHandle(*circle, false, 2, pointer);
    QCOMPARE(circle->box(), box);
    QVERIFY(std::fabs(circle->rx() - rx) < 1e-4);
    QCOMPARE(circle->rx(), circle->ry());
    QCOMPARE(circle->rotationCentre(), QPoint(130, 140));
    QCOMPARE(circle->axisMark1(), QPoint(130, 140));
}

void tst_circles::circleEdgeResizeFollowsAcrossTheCentreLine()
{
    auto circle = drawnCircle(QPoint(100, 100), QPoint(160, 180));
    // A move scales against the pointer of the move before, not against the press point, so the
    // order of the moves below matters.
    pressHandle(*circle, false, 2);
    // 60 / 52 in y, 0 in x: radius 52 * 0.577 = 30.
    moveHandle(*circle, false, 2, QPoint(130, 200));
    QVERIFY(std::fabs(circle->rx() - 30) < 1e-3);
    // From a pointer on the centre's column nothing can be scaled, but the pointer is
    // still followed, so the next step scales from here: 52 / 40 both ways.
    moveHandle(*circle, false, 2, QPoint(170, 180));
    QVERIFY(std::fabs(circle->rx() - 30) < 1e-3);
    moveHandle(*circle, false, 2, QPoint(182, 192));
    QVERIFY(std::fabs(circle->rx() - 39) < 1e-3);
}

void tst_circles::circleMoveCentreAndGroupScaling()
{
    auto circle = drawnCircle(QPoint(100, 100), QPoint(160, 180));
    // moveTo() places the start point, here the press point (100, 100), not the box corner:
    // everything moves by (100, 50), and the corner ends at (178, 138).
    circle->moveTo(200, 150);
    QCOMPARE(circle->box(), QRect(QPoint(178, 138), QPoint(282, 242)));
    QCOMPARE(circle->rotationCentre(), QPoint(230, 190));
    QCOMPARE(circle->axisMark2(), QPoint(230, 190));

    circle->setCentre(400, 400);
    QCOMPARE(circle->box(), QRect(QPoint(348, 348), QPoint(452, 452)));
    QCOMPARE(circle->axisMark1(), QPoint(400, 400));

    circle->setAnchor(0, 0);
    // Coordinates and radii double from (0, 0): 348 becomes 696, 52 becomes 104. The pen margin
    // inside them is doubled too.
    circle->scaleFromAnchor(2, 0, 0);
    QCOMPARE(circle->box(), QRect(QPoint(696, 696), QPoint(904, 904)));
    QCOMPARE(circle->rotationCentre(), QPoint(800, 800));
    QCOMPARE(circle->rx(), 104.0f);
    QCOMPARE(circle->ry(), 104.0f);
}

void tst_circles::circleRecordBytes()
{
    auto circle = drawnCircle(QPoint(100, 100), QPoint(160, 180));
    const QByteArray bytes = recordOf(*circle);
    // Bytes 0 to 15 are the press and drag points, 16 to 23 the radii, 24 the flag for the marks,
    // then come the two marks and the common base record. The cuts and the damage below are aimed
    // by these offsets.
    const QByteArray expected = Bytes()
                                    .i32(0).i32(0).i32(0).i32(0)
                                    .f32(52).f32(52)
                                    .u8(1)
                                    .point(130, 140).point(130, 140)
                                    .raw(baseRecordOf(*circle))
                                    .b;
    QCOMPARE(bytes, expected);

    QDataStream::Status status = QDataStream::Ok;
    std::unique_ptr<ezPaint> read = readItem(407, bytes, &status);
    QCOMPARE(status, QDataStream::Ok);
    auto *copy = dynamic_cast<ezPaint_circle *>(read.get());
    QVERIFY(copy);
    QVERIFY(copy->axisMarksShown());
    QCOMPARE(copy->box(), circle->box());
    QCOMPARE(recordOf(*copy), bytes);

    // The ellipse shares the record; a page gives it back as an ellipse.
    std::unique_ptr<ezPaint> item = pressTool(327, 200, 200, 2);
    dragOut(*item, QPoint(200, 200), QPoint(260, 230));
    const QByteArray ellipseBytes = recordOf(*item);
    std::unique_ptr<ezPaint> ellipse = readItem(408, ellipseBytes);
    QVERIFY(dynamic_cast<ezPaint_ellipse *>(ellipse.get()));
    QCOMPARE(recordOf(*ellipse), ellipseBytes);

    // A record cut inside its own fields fails without reading on.
    for (int cut : {3, 17, 24, 30}) {
        status = QDataStream::Ok;
        readItem(407, bytes.left(cut), &status);
        QVERIFY(status != QDataStream::Ok);
    }
    // A radius that is no number is damage.
    QByteArray damaged = bytes;
    // The four bytes from offset 16 are rx; the length stays the same, so only the value can be at
    // fault.
    damaged.replace(16, 4, Bytes().f32(std::nanf("")).b);
    status = QDataStream::Ok;
    readItem(407, damaged, &status);
    QCOMPARE(status, QDataStream::ReadCorruptData);
}

void tst_circles::circleMidDragRecordKeepsThePointer()
{
    PenStyle style;
    style.penWidth = 3;
    ezPaint_circle circle(style, 100, 100);
    feed(circle, QEvent::MouseButtonPress, 100, 100);
    feed(circle, QEvent::MouseMove, 160, 180);
    QVERIFY(recordOf(circle).startsWith(Bytes().i32(100).i32(100).i32(160).i32(180).f32(52).b));
}

void tst_circles::circlePicture()
{
    PenStyle style;
    style.penWidth = 1;
    ezPaint_circle circle(style, 0, 0);
    circle.setEllipse(QPoint(200, 200), 80, 40, 0);
    // Half of sqrt(80 * 80 - 40 * 40) = 69.3 is 34.6, giving 165.4 and 234.6, cut to 165 and 234.
    // With arms of 2 px the red area then runs from 163 to 236.
    QCOMPARE(circle.axisMark1(), QPoint(165, 200));
    QCOMPARE(circle.axisMark2(), QPoint(234, 200));
    QImage image = render(circle);
    // Red crosses, 2 px each way, and nothing else red.
    QCOMPARE(pixelsWhere(image, isRed), QRect(QPoint(163, 198), QPoint(236, 202)));
    for (const QPoint &p : {QPoint(163, 200), QPoint(167, 200), QPoint(165, 198), QPoint(165, 202),
                            QPoint(234, 198), QPoint(232, 200)})
        QVERIFY(isRed(image.pixel(p)));
    // A diagonal neighbour of the mark: the cross is upright, with its arms along the axes.
    QVERIFY(!isRed(image.pixel(166, 199)));
    // The outline inside the pen margin, no fill.
    QVERIFY(!pixelsWhere(image, isInk, QRect(QPoint(118, 195), QPoint(122, 205))).isNull());
    QVERIFY(!pixelsWhere(image, isInk, QRect(QPoint(195, 158), QPoint(205, 162))).isNull());
    QVERIFY(isWhite(image.pixel(200, 180)));
    QVERIFY(pixelsWhere(image, isInk, QRect(QPoint(0, 0), QPoint(117, 599))).isNull());

    // Any fill style fills it solid.
    PenStyle fill;
    fill.penWidth = 1;
    fill.fillStyle = 9;
    ezPaint_circle solid(fill, 0, 0);
    solid.setEllipse(QPoint(200, 200), 80, 40, 0);
    image = render(solid);
    QVERIFY(isInk(image.pixel(200, 180)));
    QVERIFY(isInk(image.pixel(150, 210)));

    // A circle read from a page without marks draws none.
    std::unique_ptr<ezPaint> plain = readItem(407, recordOf(*drawnCircle(QPoint(100, 100), QPoint(160, 180))));
    QVERIFY(static_cast<ezPaint_circle *>(plain.get())->axisMarksShown());
    ezPaint_circle bare;
    QVERIFY(!bare.axisMarksShown());
    // Placing does not turn the marks on: a circle from the default constructor has the flag off,
    // and it stays off through setEllipse().
    bare.setEllipse(QPoint(200, 200), 80, 40, 0);
    QVERIFY(pixelsWhere(render(bare), isRed).isNull());
}

void tst_circles::linkMarkFollowsTheBoardColour()
{
    auto circle = drawnCircle(QPoint(100, 100), QPoint(160, 180));
    // The upper quarter, clear of its box's bottom-left corner.
    auto sector = placedSector(QRect(QPoint(129, 100), QPoint(271, 200)),
                               QRect(QPoint(100, 100), QPoint(300, 300)), 720, 1440);
    // Windows of 17 px, 8 to each side of the box's bottom-left corner, where the mark is centred.
    // The sector's box is 1 px larger than its bounds, which moves (129, 200) to (128, 201).
    const QRect circleMark(QPoint(70, 184), QPoint(86, 200));    // round (78, 192)
    const QRect sectorMark(QPoint(120, 193), QPoint(136, 209));  // round (128, 201)
    auto markOn = [](const QString &path) {
        QImage image(17, 17, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.drawPixmap(0, 0, QPixmap(path));
        return image;
    };
    const QImage light = markOn(QStringLiteral(":/images/link.png"));
    const QImage dark = markOn(QStringLiteral(":/images/link_black.png"));
    // If the two pictures were equal, or neither could be loaded, the comparisons below would
    // prove nothing.
    QVERIFY(light != dark);
    // Without a link both windows are blank, so what appears in them later comes from the link
    // alone.
    QVERIFY(pixelsWhere(render(*circle), [](QRgb c) { return !isWhite(c); }, circleMark).isNull());
    QVERIFY(pixelsWhere(render(*sector), [](QRgb c) { return !isWhite(c); }, sectorMark).isNull());

    circle->setLinkText(QStringLiteral("http://example.org"));
    sector->setLinkText(QStringLiteral("3"));
    QCOMPARE(render(*circle).copy(circleMark), light);
    QCOMPARE(render(*sector).copy(sectorMark), light);
    // The mode is changed on the view only; the items stay as they are, so the circle has to pick
    // its mark when it is painted.
    m_view->colourMode = 1;
    QCOMPARE(render(*circle).copy(circleMark), dark);
    // The sector always shows the light board's mark.
    QCOMPARE(render(*sector).copy(sectorMark), light);
}

void tst_circles::setSectorPlacesAtOnce()
{
    std::unique_ptr<ezPaint> item = pressTool(360, 200, 100, 2);
    QVERIFY(item);
    QCOMPARE(item->typeCode(), 431);
    auto &sector = static_cast<pie_circle &>(*item);
    QVERIFY(sector.pieRect().isNull());
    QEvent press(QEvent::MouseButtonPress);
    QVERIFY(!sector.creationInput(&press));   // never drawn by hand

    sector.setSector(QRect(QPoint(200, 100), QPoint(300, 200)),
                     QRect(QPoint(100, 100), QPoint(300, 300)), 0, 1440);
    QCOMPARE(sector.rotationCentre(), QPoint(250, 150));
    QCOMPARE(sector.halfWidth(), 50.0f);
    QCOMPARE(sector.halfHeight(), 50.0f);
    QCOMPARE(sector.pieCentre(), QPoint(200, 200));
    // The pie centre as a fraction of the bounds: (200 - 200) / 100 = 0 across and (200 - 100) /
    // 100 = 1 down, which is the bottom-left corner.
    QCOMPARE(sector.relativeX(), 0.0f);
    QCOMPARE(sector.relativeY(), 1.0f);
    QCOMPARE(sector.pieRx(), 100.0f);
    QCOMPARE(sector.pieRy(), 100.0f);
    QCOMPARE(sector.box(), QRect(QPoint(199, 99), QPoint(301, 201)));
    QCOMPARE(recordKindsOf(sector), QVector<int>{2});
    const ezOpRecord *creation = sector.history().record(1);
    // After the first pair come the two angles, the corners of the pie rectangle, its centre, half
    // the width and height, and the relative position. Steps hold whole numbers.
    QCOMPARE(stepTexts(creation).mid(creation->steps.size() - 7),
             QStringList({"0:100,100", "0:0,1440", "0:100,100", "0:300,300", "0:200,200",
                          "0:50,50", "0:0,1"}));
}

// Marker and label grow with the share of a full turn, 5760: a quarter gives k = 1 + 1440 / 5760 =
// 1.25, so a marker of 20 * 1.25 = 25. The label lies 50 px out at 45 degrees, 35.4 each way:
// (235.4, 164.6) cut to (235, 164).
void tst_circles::sectorLabel_data()
{
    QTest::addColumn<QRect>("pie");
    QTest::addColumn<float>("start");
    QTest::addColumn<float>("span");
    QTest::addColumn<int>("markerHalf");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QString>("text");
    const QString degree = QStringLiteral("°");
    // Round (200, 200). A quarter: k = 1.25, the label 45 degrees up, 50 px out when wide.
    QTest::newRow("201 px wide") << QRect(QPoint(100, 100), QPoint(300, 300)) << 0.0f << 1440.0f
                                 << 25 << QPoint(235, 164) << "90" + degree;
    QTest::newRow("101 px wide") << QRect(QPoint(150, 150), QPoint(250, 250)) << 0.0f << 1440.0f
                                 << 25 << QPoint(235, 164) << "90" + degree;
    // From 101 px down to 100 the small sizes take over: marker 10, label 13 px each way instead
    // of 35.
    QTest::newRow("100 px wide") << QRect(QPoint(150, 150), QPoint(249, 249)) << 0.0f << 1440.0f
                                 << 10 << QPoint(213, 186) << "90" + degree;
    // Half a circle from 9 o'clock down: the label straight below (with 3.14 for pi, a
    // hair to the left), 60 px out.
    QTest::newRow("lower half") << QRect(QPoint(100, 100), QPoint(300, 300)) << 2880.0f
                                << 2880.0f << 30 << QPoint(199, 259) << "180" + degree;
    // 15.9 / 16 is 0.99 degrees, and the text cuts it to 0 instead of rounding.
    QTest::newRow("a hair under a degree") << QRect(QPoint(100, 100), QPoint(300, 300)) << 0.0f
                                           << 15.9f << 20 << QPoint(240, 199) << "0" + degree;
}

void tst_circles::sectorLabel()
{
    QFETCH(QRect, pie);
    QFETCH(float, start);
    QFETCH(float, span);
    QFETCH(int, markerHalf);
    QFETCH(QPoint, point);
    QFETCH(QString, text);
    // The leading :: is needed: inside the class the plain name finds this test slot, which hides
    // the function under test.
    const SectorLabel label = ::sectorLabel(pie, QPoint(200, 200), start, span);
    QCOMPARE(label.markerHalf, markerHalf);
    QVERIFY2((label.point - point).manhattanLength() == 0,
             qPrintable(QStringLiteral("%1,%2").arg(label.point.x()).arg(label.point.y())));
    QCOMPARE(sectorText(span), text);
}

void tst_circles::sectorPicture()
{
    auto sector = quarterSector(1);
    const QImage image = render(*sector);
    const QRect label = pixelsWhere(image, isRed);
    // "90°" standing on (235, 164) and running right.
    QVERIFY(!label.isNull());
    QVERIFY2(label.left() >= 235 && label.left() <= 238, qPrintable(QString::number(label.left())));
    QVERIFY(label.bottom() >= 160 && label.bottom() <= 166);
    QVERIFY(label.top() >= 150);
    // The sector's arc 100 px out and the marker's 25 px out, both at 45 degrees.
    QVERIFY(!pixelsWhere(image, isInk, QRect(QPoint(269, 128), QPoint(272, 131))).isNull());
    // cos 45 degrees is 0.707 and 25 * 0.707 = 17.7, so the marker is looked for near (217.7,
    // 182.3), and the arc above near (270.7, 129.3).
    QVERIFY(!pixelsWhere(image, isInk, QRect(QPoint(216, 181), QPoint(219, 184))).isNull());
    // Its two straight sides.
    QVERIFY(isInk(image.pixel(250, 200)));
    QVERIFY(isInk(image.pixel(200, 150)));
    // Nothing of the rest of the circle.
    QVERIFY(pixelsWhere(image, isInk, QRect(QPoint(100, 210), QPoint(190, 300))).isNull());
}

void tst_circles::sectorResize_data()
{
    QTest::addColumn<bool>("corner");
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<bool>("refused");
    // Grabbed at (301, 201), 51 px out from the centre (250, 150) both ways.
    QTest::newRow("edge, half") << false << QPoint(276, 176) << false;
    QTest::newRow("corner, half") << true << QPoint(276, 176) << false;
    QTest::newRow("edge, 7 px box") << false << QPoint(253, 153) << true;
    QTest::newRow("corner, 7 px box") << true << QPoint(253, 153) << true;
    // The factor is about 11.8: the box would be some 1180 px, which fits the width of 1920 but
    // not the height of 1080.
    QTest::newRow("edge, higher than the screen") << false << QPoint(800, 800) << true;
}

void tst_circles::sectorResize()
{
    QFETCH(bool, corner);
    QFETCH(QPoint, pointer);
    QFETCH(bool, refused);
    auto sector = quarterSector();
    const SectorState before = stateOf(*sector);
    // Edge and corner handles do the same to a sector: both scale it evenly about the centre of
    // its box.
    pressHandle(*sector, corner, 2);
    moveHandle(*sector, corner, 2, pointer);
    if (refused) {
        QVERIFY(stateOf(*sector) == before);
        return;
    }
    // f is 0.51: the half width becomes 25.49, the box edge 250 - 25.49 - 1 = 223.5, cut to 223.
    // The pie centre is found again from the relative position, 250 - 25.49 giving 224 across and
    // 150 + 25.49 giving 175 down, and the pie rectangle is laid round it with 50.98 each way.
    const float f = (26.0f / 51 + 26.0f / 51) * 0.5f;
    QCOMPARE(sector->pieRx(), 100 * f);
    QCOMPARE(sector->halfWidth(), 50 * f);
    QCOMPARE(sector->box(), QRect(QPoint(223, 123), QPoint(276, 176)));
    QCOMPARE(sector->pieCentre(), QPoint(224, 175));
    QCOMPARE(sector->pieRect(), QRect(QPoint(173, 124), QPoint(274, 225)));
    QCOMPARE(sector->rotationCentre(), QPoint(250, 150));
    QMouseEvent release = mouse(QEvent::MouseButtonRelease, pointer.x(), pointer.y());
    QVERIFY(corner ? sector->cornerResizeEvent(&release, 2) : sector->edgeResizeEvent(&release, 2));

    QVERIFY(sector->undoRedo(true));
    QVERIFY(stateOf(*sector) == before);
}

void tst_circles::sectorMoveAndGroupScaling()
{
    auto sector = quarterSector();   // start point (200, 100)
    sector->moveTo(250, 150);
    QCOMPARE(sector->box(), QRect(QPoint(249, 149), QPoint(351, 251)));
    QCOMPARE(sector->pieRect(), QRect(QPoint(150, 150), QPoint(350, 350)));
    QCOMPARE(sector->pieCentre(), QPoint(250, 250));

    QMouseEvent press = mouse(QEvent::MouseButtonPress, 300, 200);
    QMouseEvent move = mouse(QEvent::MouseMove, 310, 190);
    QMouseEvent release = mouse(QEvent::MouseButtonRelease, 310, 190);
    // The drag counts from the press, not from the item's position: (300, 200) to (310, 190) moves
    // everything by 10 right and 10 up.
    sector->dragEvent(&press);
    sector->dragEvent(&move);
    sector->dragEvent(&release);
    QCOMPARE(sector->pieRect(), QRect(QPoint(160, 140), QPoint(360, 340)));
    QCOMPARE(sector->pieCentre(), QPoint(260, 240));

    sector->setAnchor(0, 0);
    QCOMPARE(sector->anchorOffsets().size(), 4);
    sector->scaleFromAnchor(2, 0, 0);
    QCOMPARE(sector->box(), QRect(QPoint(518, 278), QPoint(722, 482)));
    QCOMPARE(sector->pieRect(), QRect(QPoint(320, 280), QPoint(720, 680)));
    QCOMPARE(sector->pieCentre(), QPoint(520, 480));
    QCOMPARE(sector->pieRx(), 200.0f);
    // 102 rather than 100: after scaling the half width is that of the doubled box, (722 - 518) /
    // 2, which includes the margin, while setSector() left it out.
    QCOMPARE(sector->halfWidth(), 102.0f);

    sector->setCentre(1000, 1000);
    QCOMPARE(sector->box(), QRect(QPoint(898, 898), QPoint(1102, 1102)));
    // Relative position (0, 1) of the box: the pie centre at its bottom-left.
    QCOMPARE(sector->pieCentre(), QPoint(898, 1102));
}

void tst_circles::sectorRelativePosition()
{
    auto sector = placedSector(QRect(QPoint(200, 100), QPoint(300, 200)),
                               QRect(QPoint(150, 50), QPoint(350, 250)), 720, 2880);
    QCOMPARE(sector->relativeX(), 0.5f);
    QCOMPARE(sector->relativeY(), 0.5f);
    std::unique_ptr<ezPaint> read = readItem(431, recordOf(*sector));
    QCOMPARE(static_cast<pie_circle *>(read.get())->relativeX(), 0.5f);
    // Replaying the placement brings the fraction back from whole numbers.
    QVERIFY(sector->applyRecord() > 0);
    QCOMPARE(sector->relativeX(), 0.0f);
    QCOMPARE(sector->startAngle(), 720.0f);
    QCOMPARE(sector->spanAngle(), 2880.0f);

    // Bounds of no width give a fraction of 0, not a division by nothing.
    auto flat = placedSector(QRect(QPoint(200, 100), QPoint(200, 200)),
                             QRect(QPoint(150, 50), QPoint(350, 250)), 0, 100);
    QCOMPARE(flat->relativeX(), 0.0f);
    QCOMPARE(flat->relativeY(), 0.5f);
}

void tst_circles::sectorRecordBytes()
{
    auto sector = placedSector(QRect(QPoint(200, 100), QPoint(300, 200)),
                               QRect(QPoint(150, 50), QPoint(350, 250)), 720.5f, 2880);
    const QByteArray bytes = recordOf(*sector);
    const QByteArray expected = Bytes()
                                    .f32(720.5f).f32(2880)
                                    .rect(150, 50, 350, 250)
                                    .f32(100).f32(100)
                                    .f32(50).f32(50)
                                    .point(250, 150)
                                    .f32(0.5f).f32(0.5f)
                                    .raw(baseRecordOf(*sector))
                                    .b;
    QCOMPARE(bytes, expected);
    QDataStream::Status status = QDataStream::Ok;
    std::unique_ptr<ezPaint> read = readItem(431, bytes, &status);
    QCOMPARE(status, QDataStream::Ok);
    QCOMPARE(recordOf(*read), bytes);
    // The cuts fall in the span angle, the pie rectangle and the relative position, in that order.
    for (int cut : {5, 20, 50}) {
        status = QDataStream::Ok;
        readItem(431, bytes.left(cut), &status);
        QVERIFY(status != QDataStream::Ok);
    }
    // An infinite relative position would put the pie centre nowhere.
    QByteArray damaged = bytes;
    // 8 bytes of angles, 16 of rectangle, 8 of radii, 8 of half sizes and 8 of centre put
    // relativeX at 48.
    damaged.replace(48, 4, Bytes().f32(INFINITY).b);
    status = QDataStream::Ok;
    readItem(431, damaged, &status);
    QCOMPARE(status, QDataStream::ReadCorruptData);
}

void tst_circles::sectorWithoutGeometry()
{
    std::unique_ptr<ezPaint> item = pressTool(360, 200, 100, 2);
    // Painting a sector that was never given a geometry only has to come back.
    render(*item, 400, 300);
    // Resizing a sector with nothing to scale leaves it as it is.
    pressHandle(*item, false, 2);
    moveHandle(*item, false, 2, QPoint(50, 50));
    QVERIFY(static_cast<pie_circle &>(*item).pieRect().isNull());
}

KOVA_TEST_MAIN(tst_circles)
#include "tst_circles.moc"
