/*
 * Drives polygon items with mouse events and checks the vertices, boxes, histories, record bytes
 * and pixels that come out. pressTool() makes an item, feed() and the helpers built on it deliver
 * the events, and a release that answers true has finished the figure. Figures placed click by
 * click hold their first point twice, once from the tool and once from the first press, so their
 * expected lists start with a repeated vertex. Screen size and replay flags outlive an item, so
 * init() and cleanup() set them anew around each test.
 */
#include "tests/support/KovaTest.h"

#include "board/BoardItemOrder.h"
#include "items/Angle.h"
#include "items/RightTriangle.h"
#include "items/Triangle.h"
#include "items/ezPolygon.h"
#include "main/ProgramGlobals.h"
#include "tests/items/ShapeTestKit.h"
#include "tests/support/FakeBoardView.h"

#include <cmath>

// The polygon family: figures built by dragging, the free polygon and the triangle
// placed click by click, the angle and its label, the right-angle mark, resizing within
// the limits, records and their damaged forms.
class tst_polygons : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void dragBuiltFigures_data();
    void dragBuiltFigures();
    void boxAndCentre();
    void freePolygonClosesNearItsFirstVertex_data();
    void freePolygonClosesNearItsFirstVertex();
    void freePolygonFirstReleaseNeverCloses();
    void freePolygonClosesWhenFull();
    void doubleClickCloses();
    void replayRebuildsTheFreePolygon();
    void triangleThreeClicks();
    void triangleTakesBackItsLastVertex();
    void copiesKeepTheirFigure();

    void angleDegrees_data();
    void angleDegrees();
    void angleStart_data();
    void angleStart();
    void angleMarkerAndLabel();
    void rightAngleMark_data();
    void rightAngleMark();
    void rightAngleMarkOnThePicture();
    void outlineWhileBuildingThenClosed();

    void cornerResize();
    void edgeResize_data();
    void edgeResize();
    void moveCentreAndGroupScaling();
    void setShapeFromARecognisedSketch();

    void recordBytes();
    void damagedRecords_data();
    void damagedRecords();
    void replayedCountsAboveTwelveAreRefused();

private:
    std::unique_ptr<FakeBoardView> m_view;
};

using Points = QVector<QPointF>;

namespace {
// Compares each axis on its own. The default tolerance suits expected values written with two
// decimals, such as 113.40 for 200 - 100 * sin(60°) = 113.397.
bool near(const QPointF &a, const QPointF &b, double tolerance = 0.01)
{
    return std::fabs(a.x() - b.x()) <= tolerance && std::fabs(a.y() - b.y()) <= tolerance;
}

QString text(const Points &points)
{
    QStringList parts;
    for (const QPointF &p : points)
        parts << QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y());
    return parts.join(QStringLiteral(" "));
}

ezPolygon *polygonOf(const std::unique_ptr<ezPaint> &item)
{
    return dynamic_cast<ezPolygon *>(item.get());
}

std::unique_ptr<ezPaint> dragged(int tool, const QPoint &from, const QPoint &to, int penWidth = 2)
{
    std::unique_ptr<ezPaint> item = pressTool(tool, from.x(), from.y(), penWidth);
    dragOut(*item, from, to);
    return item;
}

// Press and release at each point in turn; the last release's answer.
bool clicks(ezPaint &item, const QVector<QPoint> &points)
{
    // Answers of earlier releases are dropped, so a test that cares which click finishes the
    // figure splits its points over several calls.
    bool done = false;
    for (const QPoint &p : points) {
        feed(item, QEvent::MouseButtonPress, p);
        done = feed(item, QEvent::MouseButtonRelease, p);
    }
    return done;
}

// Three clicks of an angle or triangle tool: press at a, drag to b, release, click at c.
std::unique_ptr<ezPaint> threeClicks(int tool, const QPoint &a, const QPoint &b, const QPoint &c,
                                     int penWidth = 2)
{
    // The tool places a vertex at a and the press there places it again, so the finished figure
    // has a in vertices 0 and 1, b in 2 and c in 3.
    std::unique_ptr<ezPaint> item = pressTool(tool, a.x(), a.y(), penWidth);
    feed(*item, QEvent::MouseButtonPress, a);
    feed(*item, QEvent::MouseMove, b);
    feed(*item, QEvent::MouseButtonRelease, b);
    feed(*item, QEvent::MouseButtonPress, c);
    feed(*item, QEvent::MouseButtonRelease, c);
    return item;
}
}

void tst_polygons::init()
{
    m_view = std::make_unique<FakeBoardView>();
    ScreenWidth = 1920;
    ScreenHeight = 1080;
}

// The replay flags belong to the classes and not to an item, so a replay left half done could
// otherwise reach the figures of the next test.
void tst_polygons::cleanup()
{
    m_view.reset();
    resetProgramGlobals();
    resetItemOrders();
    ezPolygon::resetReplayFlag();
    Triangle::resetReplayFlag();
}

void tst_polygons::dragBuiltFigures_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("type");
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<Points>("vertices");

    QTest::newRow("rectangle dragged up-left") << 306 << 411 << QPoint(100, 100) << QPoint(40, 160)
        << Points{{100, 100}, {40, 100}, {40, 160}, {100, 160}};
    // The side is the horizontal distance, 130 - 100 = 30, and the pointer's height only chooses
    // up or down: 40 lies above 100, so the far side is at 70.
    QTest::newRow("square follows the horizontal distance") << 305 << 412 << QPoint(100, 100)
        << QPoint(130, 40) << Points{{100, 100}, {130, 100}, {130, 70}, {100, 70}};
    // A side of 30 upward from y = 10 would end at -20; the height stops at 0 while the width
    // stays 30.
    QTest::newRow("square stops at the top") << 305 << 412 << QPoint(100, 10) << QPoint(130, 5)
        << Points{{100, 10}, {130, 10}, {130, 0}, {100, 0}};
    QTest::newRow("square downward") << 305 << 412 << QPoint(100, 100) << QPoint(70, 300)
        << Points{{100, 100}, {70, 100}, {70, 130}, {100, 130}};
    // The middles 150.5 and 130.5 are cut to 150 and 130.
    QTest::newRow("rhombus in whole pixels") << 307 << 413 << QPoint(100, 100) << QPoint(201, 161)
        << Points{{100, 130}, {150, 100}, {201, 130}, {150, 161}};
    // The short side takes the middle third of the drag width: 90 / 3 = 30 gives x = 130 and 160.
    QTest::newRow("trapezium") << 308 << 414 << QPoint(100, 100) << QPoint(190, 160)
        << Points{{130, 100}, {160, 100}, {190, 160}, {100, 160}};
    QTest::newRow("trapezium dragged left") << 308 << 414 << QPoint(100, 100) << QPoint(10, 160)
        << Points{{70, 100}, {40, 100}, {10, 160}, {100, 160}};
    // Half the drag width of 100 slants the figure: the top right goes out to 200 + 50 and the
    // bottom left back to 100 - 50.
    QTest::newRow("parallelogram") << 322 << 426 << QPoint(100, 100) << QPoint(200, 160)
        << Points{{250, 100}, {200, 160}, {50, 160}, {100, 100}};
    QTest::newRow("pentagon") << 309 << 415 << QPoint(200, 200) << QPoint(200, 300)
        << Points{{295.08, 169.11}, {258.75, 280.87}, {141.25, 280.87}, {104.92, 169.11},
                  {200, 100}};
    // The press is the centre and the pointer's distance the radius: 200 + 100 * cos(60°) = 250
    // and 200 - 100 * sin(60°) = 113.40.
    QTest::newRow("hexagon") << 310 << 416 << QPoint(200, 200) << QPoint(200, 300)
        << Points{{250, 113.40}, {300, 200}, {250, 286.60}, {150, 286.60}, {100, 200},
                  {150, 113.40}};
    QTest::newRow("right triangle") << 330 << 424 << QPoint(100, 200) << QPoint(130, 170)
        << Points{{100, 200}, {130, 170}, {100, 170}};
    // The press is the apex, and the pointer's corner is mirrored about it: 100 - 40 = 60.
    QTest::newRow("isosceles triangle") << 304 << 410 << QPoint(100, 100) << QPoint(140, 180)
        << Points{{100, 100}, {140, 180}, {60, 180}};
    // The pointer's height sets the size: a height of 100 needs half a base of 100 / sqrt(3) =
    // 57.7, cut to 57, so the corners lie at 43 and 157.
    QTest::newRow("equilateral triangle") << 331 << 425 << QPoint(100, 100) << QPoint(50, 200)
        << Points{{100, 100}, {43, 200}, {157, 200}};
}

void tst_polygons::dragBuiltFigures()
{
    QFETCH(int, tool);
    QFETCH(int, type);
    QFETCH(QPoint, press);
    QFETCH(QPoint, pointer);
    QFETCH(Points, vertices);
    std::unique_ptr<ezPaint> item = pressTool(tool, press.x(), press.y());
    ezPolygon *figure = polygonOf(item);
    QVERIFY(figure);
    QCOMPARE(figure->typeCode(), type);
    QVERIFY(figure->isClosed());   // the whole figure shows while it is dragged
    QCOMPARE(figure->vertexCount(), vertices.size());

    QVERIFY(!feed(*figure, QEvent::MouseButtonPress, press));
    // This move to another point must leave no trace, because the figure follows from the press
    // and the latest pointer and is not added up move by move.
    QVERIFY(!feed(*figure, QEvent::MouseMove, press + QPoint(7, 9)));
    QVERIFY(!feed(*figure, QEvent::MouseMove, pointer));
    QVERIFY(feed(*figure, QEvent::MouseButtonRelease, pointer));
    const Points got = figure->vertices();
    QCOMPARE(got.size(), vertices.size());
    for (int i = 0; i < got.size(); ++i)
        QVERIFY2(near(got[i], vertices[i]), qPrintable(text(got)));
    QCOMPARE(figure->placedCount(), vertices.size());
    QVERIFY(figure->isClosed());
    QCOMPARE(recordKindsOf(*figure), QVector<int>{1});
    // One step for each event: the press, two moves and the release.
    QCOMPARE(figure->history().record(1)->steps.size(), 4);
}

void tst_polygons::boxAndCentre()
{
    // Pen 2: a 2 px margin. The centre halves the box in whole pixels, toward zero.
    std::unique_ptr<ezPaint> item = dragged(306, QPoint(100, 100), QPoint(41, 161));
    ezPolygon *rect = polygonOf(item);
    QCOMPARE(rect->box(), QRect(QPoint(39, 98), QPoint(102, 163)));
    QCOMPARE(rect->rotationCentre(), QPoint(70, 130));
    // An offset is centre minus vertex: 70 - 100 = -30 and 130 - 100 = 30. The opposite sign would
    // mirror a figure rebuilt from its offsets.
    QCOMPARE(rect->centreOffset(0), QPointF(-30, 30));
    QCOMPARE(rect->centreOffset(2), QPointF(29, -31));

    // Pen 6 leaves 3 px where pen 2 leaves 2, so the margin does not grow in proportion to the
    // pen.
    item = dragged(306, QPoint(100, 100), QPoint(200, 200), 6);
    QCOMPARE(item->box(), QRect(QPoint(97, 97), QPoint(203, 203)));
}

// The first vertex is (100, 100) and closeness is judged per axis: (106, 94) is about 8.5 px away
// in a straight line but only 6 px in x and in y, so it closes.
void tst_polygons::freePolygonClosesNearItsFirstVertex_data()
{
    QTest::addColumn<QPoint>("last");
    QTest::addColumn<bool>("closes");
    QTest::newRow("6 px away") << QPoint(106, 94) << true;
    QTest::newRow("7 px away in x") << QPoint(107, 100) << false;
    QTest::newRow("7 px away in y") << QPoint(100, 93) << false;
}

void tst_polygons::freePolygonClosesNearItsFirstVertex()
{
    QFETCH(QPoint, last);
    QFETCH(bool, closes);
    std::unique_ptr<ezPaint> item = pressTool(311, 100, 100);
    ezPolygon *polygon = polygonOf(item);
    QCOMPARE(polygon->typeCode(), 417);
    QVERIFY(!polygon->isClosed());
    // An open free polygon reports 11 vertices from the start; placedCount() tells how many have
    // been set.
    QCOMPARE(polygon->vertexCount(), 11);

    QVERIFY(!feed(*polygon, QEvent::MouseButtonPress, 100, 100));
    QVERIFY(!feed(*polygon, QEvent::MouseMove, 200, 100));
    QVERIFY(!feed(*polygon, QEvent::MouseButtonRelease, 200, 100));
    QVERIFY(!clicks(*polygon, {QPoint(200, 200)}));
    QCOMPARE(clicks(*polygon, {last}), closes);
    QCOMPARE(polygon->isClosed(), closes);
    if (!closes) {
        // The point made by the tool itself is not counted: the first press, (200, 100), (200,
        // 200) and the last click make 4.
        QCOMPARE(polygon->placedCount(), 4);
        QCOMPARE(recordKindsOf(*polygon), QVector<int>{});
        return;
    }
    // The first press repeats the first vertex; the closing vertex snaps onto it.
    QCOMPARE(polygon->vertexCount(), 4);
    QCOMPARE(polygon->vertices(), Points({{100, 100}, {100, 100}, {200, 100}, {200, 200}}));
    // Slot 4, one behind the counted vertices, holds the closing point, which is the first vertex
    // and not the clicked (106, 94).
    QCOMPARE(polygon->vertex(4), QPointF(100, 100));
    QCOMPARE(recordKindsOf(*polygon), QVector<int>{1});
    // Releases that leave the figure open are not recorded.
    QCOMPARE(stepTexts(polygon->history().record(1)),
             QStringList({"2:100,100", "5:200,100", "2:200,200", "2:106,94", "3:106,94"}));
}

// The release lies 0 px from the first vertex, well inside the closing distance, yet it must not
// close, or a plain click would end the figure at once.
void tst_polygons::freePolygonFirstReleaseNeverCloses()
{
    std::unique_ptr<ezPaint> item = pressTool(311, 100, 100);
    QVERIFY(!clicks(*item, {QPoint(100, 100)}));
    QVERIFY(!polygonOf(item)->isClosed());
    QCOMPARE(polygonOf(item)->placedCount(), 1);
}

void tst_polygons::freePolygonClosesWhenFull()
{
    std::unique_ptr<ezPaint> item = pressTool(311, 10, 10);
    ezPolygon *polygon = polygonOf(item);
    QVector<QPoint> points;
    // The zigzag keeps the clicks out of the closing distance of (10, 10): even the second one,
    // (50, 10), at the same height, is 40 px to the side.
    for (int i = 0; i < 9; ++i)
        points << QPoint(10 + 40 * i, i % 2 ? 10 : 300);
    QVERIFY(!clicks(*polygon, points));
    QCOMPARE(polygon->placedCount(), 9);
    // The tenth placed vertex fills the figure: it closes where it is.
    QVERIFY(clicks(*polygon, {QPoint(500, 500)}));
    QVERIFY(polygon->isClosed());
    QCOMPARE(polygon->vertexCount(), 11);
    QCOMPARE(polygon->vertex(10), QPointF(500, 500));
    QCOMPARE(polygon->vertex(0), QPointF(10, 10));
}

void tst_polygons::doubleClickCloses()
{
    std::unique_ptr<ezPaint> item = pressTool(311, 100, 100);
    ezPolygon *polygon = polygonOf(item);
    QVERIFY(!clicks(*polygon, {QPoint(100, 100), QPoint(200, 100), QPoint(200, 200)}));
    // Qt delivers the double click in place of the second press, so it adds no vertex here; the
    // release after it does the closing.
    QVERIFY(!feed(*polygon, QEvent::MouseButtonDblClick, 200, 200));
    QVERIFY(feed(*polygon, QEvent::MouseButtonRelease, 200, 200));
    QVERIFY(polygon->isClosed());
    QCOMPARE(polygon->vertices(),
             Points({{100, 100}, {100, 100}, {200, 100}, {200, 200}}));
    // The number before the colon names the event: 2 a press, 4 the double click, 3 the closing
    // release; 5, seen in other tests, is a move.
    QCOMPARE(stepTexts(polygon->history().record(1)),
             QStringList({"2:100,100", "2:200,100", "2:200,200", "4:200,200", "3:200,200"}));
}

// Runs the recorded steps one at a time until replayStep() answers true. The steps hold absolute
// positions, so a figure that has been moved comes back where it was drawn.
void tst_polygons::replayRebuildsTheFreePolygon()
{
    std::unique_ptr<ezPaint> item = pressTool(311, 100, 100);
    ezPolygon *polygon = polygonOf(item);
    feed(*polygon, QEvent::MouseButtonPress, 100, 100);
    feed(*polygon, QEvent::MouseMove, 200, 100);
    feed(*polygon, QEvent::MouseButtonRelease, 200, 100);
    clicks(*polygon, {QPoint(200, 200), QPoint(150, 250)});
    QVERIFY(clicks(*polygon, {QPoint(104, 103)}));
    const Points drawn = polygon->vertices();
    QCOMPARE(drawn.size(), 5);

    // The first replayed press starts the figure over wherever it lies now; the others
    // add their vertex, and the closing release ends the replay.
    polygon->moveTo(600, 600);
    const int records = polygon->history().count();
    int calls = 0;
    while (!polygon->replayStep(1) && calls < 20)
        ++calls;
    // The history has six steps: a press, a move, three more presses and the release. Five calls
    // answer false and the sixth ends the loop, whose limit of 20 keeps an endless replay from
    // hanging the test.
    QCOMPARE(calls, 5);
    QCOMPARE(polygon->vertices(), drawn);
    QVERIFY(polygon->isClosed());
    QCOMPARE(polygon->history().count(), records);

    // A second figure replayed after it starts over as well.
    std::unique_ptr<ezPaint> second = pressTool(311, 300, 300);
    // The replay flag is shared by the class; a value left over from the first replay must not
    // make this figure go on with its old vertices.
    ezPolygon *other = polygonOf(second);
    clicks(*other, {QPoint(300, 300), QPoint(400, 300), QPoint(400, 400)});
    QVERIFY(clicks(*other, {QPoint(300, 301)}));
    const Points otherDrawn = other->vertices();
    calls = 0;
    while (!other->replayStep(1) && calls < 20)
        ++calls;
    QCOMPARE(other->vertices(), otherDrawn);
}

void tst_polygons::triangleThreeClicks()
{
    std::unique_ptr<ezPaint> item = pressTool(303, 100, 100, 1);
    ezPolygon *triangle = polygonOf(item);
    QCOMPARE(triangle->typeCode(), 409);
    QVERIFY(!triangle->isClosed());
    QCOMPARE(triangle->vertexCount(), 3);

    QVERIFY(!feed(*triangle, QEvent::MouseButtonPress, 100, 100));
    QVERIFY(!feed(*triangle, QEvent::MouseMove, 200, 100));
    QVERIFY(!feed(*triangle, QEvent::MouseButtonRelease, 200, 100));
    QVERIFY(!feed(*triangle, QEvent::MouseButtonPress, 150, 50));
    QVERIFY(feed(*triangle, QEvent::MouseButtonRelease, 150, 50));
    QVERIFY(triangle->isClosed());
    // The count goes from 3 to 4 on closing because the first point is held twice; placedCount()
    // leaves that extra one out.
    QCOMPARE(triangle->vertexCount(), 4);
    QCOMPARE(triangle->placedCount(), 3);
    QCOMPARE(triangle->vertices(), Points({{100, 100}, {100, 100}, {200, 100}, {150, 50}}));

    // A page gives it back closed, four vertices.
    std::unique_ptr<ezPaint> read = readItem(409, recordOf(*triangle));
    ezPolygon *copy = polygonOf(read);
    QVERIFY(dynamic_cast<Triangle *>(copy));
    QVERIFY(copy->isClosed());
    QCOMPARE(copy->vertexCount(), 4);
    QCOMPARE(copy->vertices(), triangle->vertices());

    const QImage image = render(*copy);
    for (const QPoint &p : {QPoint(150, 100), QPoint(175, 75), QPoint(125, 75)})
        QVERIFY(isInk(image.pixel(p)));
    QVERIFY(!isInk(image.pixel(150, 80)));
}

// The vertex under the pointer counts only while it lies away from the first one. Dragging back
// lowers placedCount() from 2 to 1, so the release goes on building instead of leaving a side of
// no length.
void tst_polygons::triangleTakesBackItsLastVertex()
{
    std::unique_ptr<ezPaint> item = pressTool(303, 100, 100);
    ezPolygon *triangle = polygonOf(item);
    feed(*triangle, QEvent::MouseButtonPress, 100, 100);
    feed(*triangle, QEvent::MouseMove, 150, 150);
    QCOMPARE(triangle->placedCount(), 2);
    feed(*triangle, QEvent::MouseMove, 100, 100);   // back onto the first vertex
    QCOMPARE(triangle->placedCount(), 1);
    QVERIFY(!feed(*triangle, QEvent::MouseButtonRelease, 100, 100));
    QVERIFY(!triangle->isClosed());
}

// Copies an angle that was only just pressed, a free polygon after its first drag and a finished
// hexagon, so the counts must survive in unfinished figures too.
void tst_polygons::copiesKeepTheirFigure()
{
    std::unique_ptr<ezPaint> angle = pressTool(321, 10, 10);
    QCOMPARE(angle->typeCode(), 423);
    std::unique_ptr<ezPaint> angleCopy = ItemClassTable::clone(*angle, ItemClassTable::StoreClones);
    QCOMPARE(angleCopy->typeCode(), 423);
    QCOMPARE(polygonOf(angleCopy)->vertexCount(), 4);
    QCOMPARE(polygonOf(angleCopy)->placedCount(), 3);

    std::unique_ptr<ezPaint> free = dragged(311, QPoint(10, 10), QPoint(50, 50));
    std::unique_ptr<ezPaint> freeCopy = ItemClassTable::clone(*free, ItemClassTable::StoreClones);
    QCOMPARE(polygonOf(freeCopy)->vertexCount(), polygonOf(free)->vertexCount());
    QCOMPARE(polygonOf(freeCopy)->vertices(), polygonOf(free)->vertices());

    std::unique_ptr<ezPaint> hexagon = dragged(310, QPoint(200, 200), QPoint(260, 200));
    std::unique_ptr<ezPaint> hexagonCopy = ItemClassTable::clone(*hexagon, ItemClassTable::GroupHolds);
    QCOMPARE(hexagonCopy->typeCode(), 416);
    QCOMPARE(polygonOf(hexagonCopy)->vertices(), polygonOf(hexagon)->vertices());
    QCOMPARE(polygonOf(hexagonCopy)->centreOffset(3), polygonOf(hexagon)->centreOffset(3));
}

void tst_polygons::angleDegrees_data()
{
    QTest::addColumn<QPointF>("v1");
    QTest::addColumn<QPointF>("v2");
    QTest::addColumn<QPointF>("v3");
    QTest::addColumn<int>("degrees");
    QTest::newRow("right angle") << QPointF(100, 100) << QPointF(100, 200) << QPointF(200, 200) << 90;
    QTest::newRow("45 degrees") << QPointF(200, 100) << QPointF(100, 100) << QPointF(200, 200) << 45;
    // The middle point is the vertex of the angle. A ray of no length has no direction, and its
    // zero length would end up in the divisor of the cosine, so 0 is the agreed answer.
    QTest::newRow("first ray of no length") << QPointF(100, 200) << QPointF(100, 200)
                                            << QPointF(200, 200) << 0;
    QTest::newRow("straight") << QPointF(0, 0) << QPointF(100, 0) << QPointF(200, 0) << 180;
    QTest::newRow("folded back") << QPointF(200, 0) << QPointF(100, 0) << QPointF(300, 0) << 0;
    // The result is rounded to the nearest degree: atan(6 / 1000) is 0.34 degrees, which leaves
    // 179.66 and shows 180, where cutting would show 179.
    QTest::newRow("179.66 shows 180") << QPointF(0, 0) << QPointF(1000, 0) << QPointF(2000, 6) << 180;
    QTest::newRow("179.40 shows 179") << QPointF(0, 0) << QPointF(1000, 0) << QPointF(2000, 10.5)
                                      << 179;
    // Points in a line whose cosine rounds a hair past -1 and +1.
    QTest::newRow("in a line, cosine under -1")
        << QPointF(-363, 82) << QPointF(367, 321) << QPointF(3172.0218120793484, 1239.3564562835127)
        << 180;
    // std::acos gives no number outside -1 to 1, so this row and the one before fail unless the
    // cosine is held to that range first.
    QTest::newRow("in a line, cosine over 1")
        << QPointF(-273, 282) << QPointF(-52, 461) << QPointF(-611.0150761924061, 8.223083083978793)
        << 0;
}

void tst_polygons::angleDegrees()
{
    QFETCH(QPointF, v1);
    QFETCH(QPointF, v2);
    QFETCH(QPointF, v3);
    QFETCH(int, degrees);
    // The leading :: is needed because the test slot of the same name hides the free function.
    QCOMPARE(::angleDegrees(v1, v2, v3), degrees);
    const AngleMarker marker = angleMarker(v1, v2, v3);
    QCOMPARE(marker.degrees, degrees);
    // QPainter measures arcs in sixteenths of a degree, so 90 degrees become a span of 1440.
    QCOMPARE(marker.span, 16 * degrees);
}

// The start is the direction, in radians with y counted upward, from which the arc runs
// counter-clockwise over the smaller angle between the rays. The first two rows swap the rays and
// expect the same start.
void tst_polygons::angleStart_data()
{
    QTest::addColumn<QPointF>("v1");
    QTest::addColumn<QPointF>("v3");
    QTest::addColumn<double>("start");
    const double pi = std::acos(-1.0);
    // The vertex is (100, 200) throughout.
    QTest::newRow("up and right: from the right") << QPointF(100, 100) << QPointF(200, 200) << 0.0;
    QTest::newRow("right and up: from the right") << QPointF(200, 200) << QPointF(100, 100) << 0.0;
    QTest::newRow("down-right then up: from down-right")
        << QPointF(200, 300) << QPointF(100, 100) << -pi / 4;
    // The rays point to -135 and 153.4 degrees. Starting at the lower number would sweep 288.4
    // degrees the long way round; from 153.4 it is 71.6.
    QTest::newRow("down-left then up-left: from up-left")
        << QPointF(0, 300) << QPointF(0, 150) << std::atan2(50.0, -100.0);
    QTest::newRow("both below: from down-left")
        << QPointF(200, 300) << QPointF(0, 300) << -3 * pi / 4;
}

void tst_polygons::angleStart()
{
    QFETCH(QPointF, v1);
    QFETCH(QPointF, v3);
    QFETCH(double, start);
    QVERIFY(std::fabs(::angleStart(v1, QPointF(100, 200), v3) - start) < 1e-9);
}

void tst_polygons::angleMarkerAndLabel()
{
    // Rays to (100, 100) and (200, 200) from (100, 200).
    std::unique_ptr<ezPaint> item = threeClicks(321, QPoint(100, 100), QPoint(100, 200),
                                                QPoint(200, 200));
    ezPolygon *angle = polygonOf(item);
    QVERIFY(angle->isClosed());
    QCOMPARE(angle->vertices(), Points({{100, 100}, {100, 100}, {100, 200}, {200, 200}}));
    // Pen 2 keeps 2 px, the angle 8 more.
    QCOMPARE(angle->box(), QRect(QPoint(90, 90), QPoint(210, 210)));

    const AngleMarker marker = angleMarker(angle->vertex(1), angle->vertex(2), angle->vertex(3));
    QCOMPARE(marker.degrees, 90);
    QCOMPARE(marker.square, QRect(QPoint(75, 175), QPoint(125, 225)));
    QCOMPARE(marker.start, 0);
    // The label lies on the line that halves the angle: 50 px along 45 degrees is 35.36 each way,
    // so 135.36 and 164.64 are cut to 135 and 164.
    QCOMPARE(marker.labelPoint, QPoint(135, 164));

    // A colour of its own lets the label be told from the ink of the rays and the arc; the ranges
    // below leave some room for the shape of the font.
    m_view->labelColour = QColor(0, 0, 230);
    const QImage image = render(*angle);
    auto isBlue = [](QRgb c) { return qBlue(c) > 150 && qRed(c) < 90 && qGreen(c) < 90; };
    const QRect label = pixelsWhere(image, isBlue);
    QVERIFY(!label.isNull());
    QVERIFY2(label.left() >= 135 && label.left() <= 138, qPrintable(QString::number(label.left())));
    QVERIFY(label.bottom() >= 160 && label.bottom() <= 166);
    QVERIFY(label.top() >= 150);
    // The marker's arc at 45 degrees, 25 px out; nothing in the other quarters.
    QVERIFY(!pixelsWhere(image, isInk, QRect(QPoint(116, 181), QPoint(119, 184))).isNull());
    QVERIFY(pixelsWhere(image, isInk, QRect(QPoint(80, 205), QPoint(95, 222))).isNull());
    QVERIFY(pixelsWhere(image, isInk, QRect(QPoint(105, 205), QPoint(122, 222))).isNull());
    // Two rays, not a closed triangle.
    QVERIFY(isWhite(image.pixel(150, 150)));

    // Vertices 1 and 2 equal: 0 degrees.
    std::unique_ptr<ezPaint> flat = threeClicks(321, QPoint(100, 200), QPoint(100, 200),
                                                QPoint(200, 200));
    ezPolygon *f = polygonOf(flat);
    QCOMPARE(angleMarker(f->vertex(1), f->vertex(2), f->vertex(3)).degrees, 0);
}

// The first three names carry the triangle's area, half the product of the legs: 10 * 10 / 2 = 50
// and 15 * 15 / 2 = 112.5 get no mark, 30 * 30 / 2 = 450 does.
void tst_polygons::rightAngleMark_data()
{
    QTest::addColumn<QPointF>("v0");
    QTest::addColumn<QPointF>("v1");
    QTest::addColumn<bool>("marked");
    QTest::addColumn<QLine>("first");
    QTest::addColumn<QLine>("second");
    QTest::newRow("legs 10 and 10: 50, none") << QPointF(100, 200) << QPointF(110, 190) << false
                                              << QLine() << QLine();
    QTest::newRow("legs 15 and 15: 112.5, none") << QPointF(100, 200) << QPointF(115, 185) << false
                                                 << QLine() << QLine();
    // The right angle is at (100, 170), and the two lines of the mark meet at (110, 180), 10 px
    // from both legs.
    QTest::newRow("legs 30 and 30: 450") << QPointF(100, 200) << QPointF(130, 170) << true
                                         << QLine(100, 180, 110, 180) << QLine(110, 180, 110, 170);
    QTest::newRow("legs 20 and 40: 320, other way round") << QPointF(100, 100) << QPointF(80, 140)
        << true << QLine(100, 130, 90, 130) << QLine(90, 130, 90, 140);
    QTest::newRow("flat") << QPointF(100, 200) << QPointF(300, 200) << false << QLine() << QLine();
}

void tst_polygons::rightAngleMark()
{
    QFETCH(QPointF, v0);
    QFETCH(QPointF, v1);
    QFETCH(bool, marked);
    QFETCH(QLine, first);
    QFETCH(QLine, second);
    QLine a, b;
    QCOMPARE(::rightAngleMark(v0, v1, a, b), marked);
    if (marked) {
        QCOMPARE(a, first);
        QCOMPARE(b, second);
    }
}

void tst_polygons::rightAngleMarkOnThePicture()
{
    std::unique_ptr<ezPaint> big = dragged(330, QPoint(100, 200), QPoint(130, 170), 1);
    QImage image = render(*big);
    QVERIFY(isInk(image.pixel(105, 180)));
    QVERIFY(isInk(image.pixel(110, 175)));
    QVERIFY(!isInk(image.pixel(105, 185)));

    std::unique_ptr<ezPaint> small = dragged(330, QPoint(100, 200), QPoint(110, 190), 1);
    image = render(*small);
    // With legs of 10 px a mark would run through these two points, outside the triangle; the
    // leg's pixel (100, 195) shows that the figure itself was drawn.
    QVERIFY(!isInk(image.pixel(105, 200)));
    QVERIFY(!isInk(image.pixel(110, 195)));
    QVERIFY(isInk(image.pixel(100, 195)));
}

void tst_polygons::outlineWhileBuildingThenClosed()
{
    std::unique_ptr<ezPaint> item = pressTool(311, 100, 100, 1);
    ezPolygon *polygon = polygonOf(item);
    feed(*polygon, QEvent::MouseButtonPress, 100, 100);
    feed(*polygon, QEvent::MouseMove, 200, 100);
    feed(*polygon, QEvent::MouseButtonRelease, 200, 100);
    clicks(*polygon, {QPoint(200, 200)});
    QImage image = render(*polygon);
    QVERIFY(isInk(image.pixel(150, 100)));
    QVERIFY(isInk(image.pixel(200, 150)));
    QVERIFY(!isInk(image.pixel(150, 150)));   // no closing side yet

    QVERIFY(clicks(*polygon, {QPoint(103, 102)}));
    image = render(*polygon);
    // This point lies halfway between (200, 200) and (100, 100), on the closing side that was
    // blank before; (180, 130) is inside and stays white without a fill style.
    QVERIFY(isInk(image.pixel(150, 150)));
    QVERIFY(isWhite(image.pixel(180, 130)));

    // A fill style fills the closed figure.
    PenStyle style;
    style.fillStyle = 1;
    style.penWidth = 1;
    ToolContext context;
    context.pressX = 300;
    context.pressY = 300;
    std::unique_ptr<ezPaint> solid = ItemClassTable::createForTool(306, context, style, false);
    dragOut(*solid, QPoint(300, 300), QPoint(400, 380));
    image = render(*solid);
    QVERIFY(isInk(image.pixel(350, 340)));
    QVERIFY(isWhite(image.pixel(450, 340)));
}

void tst_polygons::cornerResize()
{
    std::unique_ptr<ezPaint> item = dragged(306, QPoint(100, 100), QPoint(200, 200));
    ezPolygon *rect = polygonOf(item);
    QCOMPARE(rect->box(), QRect(QPoint(98, 98), QPoint(202, 202)));

    // Closer than 20 px to the anchor's edges: ignored, nothing recorded.
    QVERIFY(!resizeBy(*rect, true, 2, {QPoint(118, 300), QPoint(300, 118)}));
    // 118 lies exactly 20 px from the edges at 98, and 182 exactly 20 px from those at 202, so a
    // distance of 20 is refused as well.
    QVERIFY(!resizeBy(*rect, true, 0, {QPoint(182, 0), QPoint(0, 182)}));
    QCOMPARE(recordKindsOf(*rect), QVector<int>{1});
    QCOMPARE(rect->vertex(2), QPointF(200, 200));

    QVERIFY(resizeBy(*rect, true, 2, {QPoint(302, 252)}));
    // The box is dragged from 104 x 104 to 204 x 154, and the vertices are scaled by these factors
    // from the fixed corner (98, 98).
    const double fx = 204.0 / 104.0, fy = 154.0 / 104.0;
    QVERIFY(near(rect->vertex(0), QPointF(98 + 2 * fx, 98 + 2 * fy), 1e-3));
    QVERIFY(near(rect->vertex(2), QPointF(98 + 102 * fx, 98 + 102 * fy), 1e-3));
    // The box is taken anew from the vertices and the unscaled pen margin, so it ends short of the
    // pointer: 298.08 + 2 is cut to 300, not 302, and 101.92 - 2 gives 99.
    QCOMPARE(rect->box(), QRect(QPoint(99, 98), QPoint(300, 251)));
    QCOMPARE(recordKindsOf(*rect), QVector<int>({1, 6}));

    QVERIFY(rect->undoRedo(true));
    QCOMPARE(rect->vertices(), Points({{100, 100}, {200, 100}, {200, 200}, {100, 200}}));
    QCOMPARE(rect->box(), QRect(QPoint(98, 98), QPoint(202, 202)));
}

// The scale is the pointer's distance from the centre over that of the grab: 26 / 52 = 0.5 leaves
// the vertices 25 px from the centre, and the margin makes it 27.
void tst_polygons::edgeResize_data()
{
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<QRect>("box");
    // The square (100, 100)-(200, 200) round (150, 150), grabbed at (202, 202).
    QTest::newRow("half") << QPoint(176, 176) << QRect(QPoint(123, 123), QPoint(177, 177));
    // 50 * 4 / 52 is 3.85: the edges 144.15 and 155.85 are cut to 144 and 155. With 3 / 52, in the
    // next row, they would be 145 and 154.
    QTest::newRow("11 px box") << QPoint(154, 154) << QRect(QPoint(144, 144), QPoint(155, 155));
    QTest::newRow("9 px box refused") << QPoint(153, 153) << QRect(QPoint(98, 98), QPoint(202, 202));
    // 100 * 1050 / 52 is about 2019 px, beyond the screen height of 1080 set in init().
    QTest::newRow("higher than the screen refused") << QPoint(1200, 1200)
                                                    << QRect(QPoint(98, 98), QPoint(202, 202));
}

void tst_polygons::edgeResize()
{
    QFETCH(QPoint, pointer);
    QFETCH(QRect, box);
    std::unique_ptr<ezPaint> item = dragged(306, QPoint(100, 100), QPoint(200, 200));
    ezPolygon *rect = polygonOf(item);
    pressHandle(*rect, false, 2);
    moveHandle(*rect, false, 2, pointer);
    QCOMPARE(rect->box(), box);
    QCOMPARE(rect->rotationCentre(), QPoint(150, 150));
    // Each vertex must equal the centre minus its offset, after a refused drag as well as an
    // accepted one, since both values are stored.
    for (int i = 0; i < 4; ++i)
        QVERIFY(near(QPointF(150, 150) - rect->centreOffset(i), rect->vertex(i), 1e-4));
}

void tst_polygons::moveCentreAndGroupScaling()
{
    std::unique_ptr<ezPaint> item = dragged(306, QPoint(100, 100), QPoint(200, 200));
    ezPolygon *rect = polygonOf(item);
    rect->moveTo(150, 150);
    QCOMPARE(rect->vertices(), Points({{150, 150}, {250, 150}, {250, 250}, {150, 250}}));
    QCOMPARE(rect->box(), QRect(QPoint(148, 148), QPoint(252, 252)));
    rect->setCentre(500, 500);
    QCOMPARE(rect->vertices(), Points({{450, 450}, {550, 450}, {550, 550}, {450, 550}}));
    // The anchor has to be set before scaling, as the vertices are measured from it, one offset
    // each. Factor 2 from (0, 0) turns 450 into 900 and the side of 100 px into 200.
    rect->setAnchor(0, 0);
    QCOMPARE(rect->anchorOffsets().size(), 4);
    rect->scaleFromAnchor(2, 0, 0);
    QCOMPARE(rect->vertices(), Points({{900, 900}, {1100, 900}, {1100, 1100}, {900, 1100}}));
    QCOMPARE(rect->centreOffset(0), QPointF(100, 100));
}

void tst_polygons::setShapeFromARecognisedSketch()
{
    std::unique_ptr<ezPaint> item = pressTool(311, 0, 0);
    ezPolygon *polygon = polygonOf(item);
    polygon->setShape(QPoint(100, 100), QPoint(200, 180), 3,
                      {QPoint(100, 100), QPoint(200, 100), QPoint(150, 180)}, 3);
    polygon->setClosed(true);
    // The outline comes as a finished list, without the doubled first point of clicked figures, so
    // three corners give exactly three vertices.
    QCOMPARE(polygon->vertexCount(), 3);
    QCOMPARE(polygon->placedCount(), 3);
    QCOMPARE(polygon->vertices(), Points({{100, 100}, {200, 100}, {150, 180}}));
    QCOMPARE(polygon->vertex(3), QPointF(100, 100));
    QCOMPARE(polygon->box(), QRect(QPoint(98, 98), QPoint(202, 182)));
    QCOMPARE(recordKindsOf(*polygon), QVector<int>{2});
    QVERIFY(isInk(render(*polygon).pixel(150, 100)));

    // An outline longer than the figure can hold is cut to fit, never written past it.
    QVector<QPoint> many;
    for (int i = 0; i < 20; ++i)
        many << QPoint(10 * i, i % 2 ? 0 : 50);
    std::unique_ptr<ezPaint> other = pressTool(311, 0, 0);
    polygonOf(other)->setShape(QPoint(0, 0), QPoint(190, 50), 20, many, 20);
    // Twelve slots are the limit: eleven take the first eleven points, and the last repeats point
    // 0, (0, 50), to close the outline.
    QCOMPARE(polygonOf(other)->vertexCount(), 12);
    QCOMPARE(polygonOf(other)->placedCount(), 11);
    QCOMPARE(polygonOf(other)->vertex(11), QPointF(0, 50));
}

// The record holds the vertex count, the placed count, then the position and the centre offset of
// each vertex as doubles, and last the base part.
void tst_polygons::recordBytes()
{
    std::unique_ptr<ezPaint> item = dragged(306, QPoint(100, 100), QPoint(40, 160));
    const QByteArray bytes = recordOf(*item);
    // Box (38, 98)-(102, 162), centre (70, 130).
    const QByteArray expected = Bytes()
                                    .i32(4).i32(4)
                                    .pointF(100, 100).pointF(-30, 30)
                                    .pointF(40, 100).pointF(30, 30)
                                    .pointF(40, 160).pointF(30, -30)
                                    .pointF(100, 160).pointF(-30, -30)
                                    .raw(baseRecordOf(*item))
                                    .b;
    QCOMPARE(bytes, expected);
    QDataStream::Status status = QDataStream::Ok;
    std::unique_ptr<ezPaint> read = readItem(411, bytes, &status);
    QCOMPARE(status, QDataStream::Ok);
    QVERIFY(polygonOf(read)->isClosed());
    QCOMPARE(recordOf(*read), bytes);

    // Fractional vertices survive as doubles.
    std::unique_ptr<ezPaint> hexagon = dragged(310, QPoint(200, 200), QPoint(237, 251));
    const QByteArray hexagonBytes = recordOf(*hexagon);
    std::unique_ptr<ezPaint> hexagonRead = readItem(416, hexagonBytes);
    QCOMPARE(polygonOf(hexagonRead)->vertices(), polygonOf(hexagon)->vertices());
    // QPointF compares approximately, so the line above could let a tiny loss through; equal bytes
    // rule that out.
    QCOMPARE(recordOf(*hexagonRead), hexagonBytes);
}

void tst_polygons::damagedRecords_data()
{
    QTest::addColumn<qint64>("vertexCount");
    QTest::addColumn<qint64>("placedCount");
    QTest::addColumn<int>("vertexBytes");
    QTest::addColumn<double>("lastValue");
    QTest::addColumn<int>("status");
    const int corrupt = QDataStream::ReadCorruptData;
    // A vertex takes 32 bytes, four doubles, so all the data for 13 vertices is there and only the
    // count can be the reason for refusing.
    QTest::newRow("13 vertices") << qint64(13) << qint64(0) << 13 * 32 << 0.0 << corrupt;
    QTest::newRow("a huge vertex count") << qint64(0x7fffffff) << qint64(0) << 64 << 0.0 << corrupt;
    QTest::newRow("negative vertex count") << qint64(-1) << qint64(0) << 64 << 0.0 << corrupt;
    QTest::newRow("placed count 13") << qint64(4) << qint64(13) << 4 * 32 << 0.0 << corrupt;
    // The count is valid but the stream ends early; corrupt data is expected, not the past-the-end
    // status that QDataStream sets by itself.
    QTest::newRow("5 vertices, bytes for 4") << qint64(5) << qint64(5) << 4 * 32 << 0.0 << corrupt;
    QTest::newRow("an offset that is no number") << qint64(3) << qint64(3) << 3 * 32
                                                 << double(NAN) << corrupt;
    QTest::newRow("12 vertices is the most") << qint64(12) << qint64(11) << 12 * 32 << 0.0
                                             << int(QDataStream::Ok);
}

// Builds a record from the row's counts and reads it as a free polygon. After a refused count the
// item must still report 11, the count a new one starts with; the row with the bad number is left
// out of that check because its count of 3 is valid.
void tst_polygons::damagedRecords()
{
    QFETCH(qint64, vertexCount);
    QFETCH(qint64, placedCount);
    QFETCH(int, vertexBytes);
    QFETCH(double, lastValue);
    QFETCH(int, status);
    ezPolygon base;
    Bytes b;
    b.i32(vertexCount).i32(placedCount);
    // Each turn writes 16 bytes, one position or one offset, with values that tell its place:
    // vertex 11 is made of pairs 22 and 23, hence (22, 44) and (23, 46) below.
    for (int i = 0; i < vertexBytes / 16; ++i)
        b.pointF(i, 2 * i);
    // No base part follows in this row, so the last 8 bytes are the y of the final vertex's
    // offset.
    if (std::isnan(lastValue))
        b.b.replace(b.b.size() - 8, 8, Bytes().f64(lastValue).b);
    // Only a whole record carries the base part after its vertices.
    if (status == QDataStream::Ok)
        b.raw(baseRecordOf(base));
    QDataStream::Status got = QDataStream::Ok;
    std::unique_ptr<ezPaint> item = readItem(417, b.b, &got);
    QCOMPARE(int(got), status);
    if (status == QDataStream::Ok) {
        QCOMPARE(polygonOf(item)->vertexCount(), 12);
        QCOMPARE(polygonOf(item)->vertex(11), QPointF(22, 44));
        QCOMPARE(polygonOf(item)->centreOffset(11), QPointF(23, 46));
        render(*item);
    } else if (!std::isnan(lastValue)) {
        // A refused count is never taken over.
        QCOMPARE(polygonOf(item)->vertexCount(), 11);
    }
}

void tst_polygons::replayedCountsAboveTwelveAreRefused()
{
    std::unique_ptr<ezPaint> item = pressTool(311, 0, 0);
    ezPolygon *polygon = polygonOf(item);
    polygon->setShape(QPoint(100, 100), QPoint(200, 180), 3,
                      {QPoint(100, 100), QPoint(200, 100), QPoint(150, 180)}, 3);
    ezOpRecord *creation = polygon->history().record(1);
    // The creation record ends with one step for the two counts and three for the corners, so the
    // count step is the fourth from the end.
    const int countStep = creation->steps.size() - 4;
    QCOMPARE(stepTexts(creation).at(countStep), QStringLiteral("0:3,3"));
    QVERIFY(polygon->applyRecord() > 0);

    const Points before = polygon->vertices();
    // record() hands out the stored record, so this edit is what the next applyRecord() reads.
    // Thirteen points are appended to leave no shortage of steps: the count itself has to be
    // refused, before a vertex changes.
    creation->steps[countStep].x = 13;
    for (int i = 0; i < 13; ++i)
        creation->steps.append(ezOpStep{0, qint16(i), qint16(i)});
    QCOMPARE(polygon->applyRecord(), 0);
    QCOMPARE(polygon->vertices(), before);
    // Twelve announced, fewer there.
    creation->steps[countStep].x = 12;
    // Keeps the count step and four points, eight short of the twelve announced.
    creation->steps.resize(countStep + 5);
    QCOMPARE(polygon->applyRecord(), 0);
    QCOMPARE(polygon->vertexCount(), 3);

    // A resize record announcing 13 control points restores nothing.
    QVector<ezOpStep> resize{{0, 2, 13}, {2, 0, 0}, {3, 0, 0}};
    // All thirteen points are supplied, so only the limit can stop them. The casts are needed
    // because braces do not let an int be narrowed to qint16.
    for (int i = 0; i < 13; ++i)
        resize << ezOpStep{0, qint16(i), qint16(i)};
    polygon->restoreGeometry(resize);
    QCOMPARE(polygon->vertices(), before);
}

KOVA_TEST_MAIN(tst_polygons)
#include "tst_polygons.moc"
