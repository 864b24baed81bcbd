/*
 * Feeds mouse events to a compass and compares its public fields with positions and angles that
 * the helpers here work out on their own. Most tests go through step(), which names the part being
 * dragged, while the last goes through the manager, which finds the part and turns the outcome
 * into signals. A drag is a press, one or more moves and a release, in that order. Painted labels
 * are caught by a paint engine that records text, and the arc formulas are also checked directly
 * from tables.
 */
#include "tests/support/KovaTest.h"
#include "tools/ezToolsMgr.h"
#include "tools/jhGui.h"

#include <QLineF>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QSignalSpy>

#include <cmath>

// The compass: its parts, its legs, its arcs and what it writes, and the manager turning
// its results into signals.
class tst_compass : public QObject
{
    Q_OBJECT
private slots:
    void hitSquares_data();
    void hitSquares();
    void legs_data();
    void legs();
    void wholeRadius_data();
    void wholeRadius();
    void bodyDragMovesEverything();
    void fullCircles_data();
    void fullCircles();
    void arcWhileDrawing();
    void arcRectTable_data();
    void arcRectTable();
    void noNaN();
    void labelsAndDegrees();
    void picturesMaskWhite();
    void managerSignals();
};

namespace {
// The board's size, used for the compass, the recording device and the test image alike.
const int W = 1920;
const int H = 1080;
// The board's compass stands at (400, 400): pivot (419, 465), needle (398, 642), pencil
// (434, 642), knobs (382, 590) and (450, 590), pencil knob (450..465, 634..649).
const QPoint Pivot(419, 465);
const QPoint Needle(398, 642);
// Level with the needle, so the opening radius is 434 - 398 = 36.
const QPoint Pencil(434, 642);

// The same point serves as local, scene and global position, so it does not matter which one the
// receiver reads. On release the button is named but no longer counted among those held, as Qt
// reports it.
QMouseEvent mouse(QEvent::Type type, QPoint p)
{
    const QPointF at(p);
    return QMouseEvent(type, at, at, at, Qt::LeftButton,
                       type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                       Qt::NoModifier);
}

// Passes the part along without a hit test, so a pencil drag may start far from the knob. The
// result is mouseInput's, which the circle tests expect to be true on the release of a full
// circle.
bool step(jhGui &g, QEvent::Type type, QPoint p, int part)
{
    QMouseEvent e = mouse(type, p);
    return g.mouseInput(&e, part);
}

// Names no part: the manager has to find it at the press and keep it until the release.
void managerStep(ezToolsMgr &m, QEvent::Type type, QPoint p)
{
    QMouseEvent e = mouse(type, p);
    m.mouseEvent(&e);
}

// Clockwise on the screen from the +x axis, in degrees.
QPoint onCircle(QPoint c, double r, double degrees)
{
    // Screen y grows downwards, so adding the sine turns clockwise: 90 degrees at radius 60 from
    // the needle is (398, 702). Rounding to whole pixels can shift the angle, half a pixel
    // sideways being about 0.5 degrees at radius 60 and 0.14 at 200.
    const double rad = degrees * M_PI / 180;
    return QPoint(int(std::lround(c.x() + r * std::cos(rad))),
                  int(std::lround(c.y() + r * std::sin(rad))));
}

// Degrees from ray a to ray b round their common start, as atan2 sees it: an independent
// reckoning of the law of cosines' angle.
double between(QPoint from, QPoint a, QPoint b)
{
    const double t1 = std::atan2(a.y() - from.y(), a.x() - from.x());
    const double t2 = std::atan2(b.y() - from.y(), b.x() - from.x());
    double d = std::abs(t1 - t2) * 180 / M_PI;
    // Rays at 170 and -170 degrees differ by 340, which folds to 20; the angle between two rays is
    // at most 180.
    return d > 180 ? 360 - d : d;
}

// Turns clockwise on the screen and rounds once, at the end, because the results are compared
// exactly with the compass's whole-pixel points. The needle lies (-21, 177) from the pivot, so 90
// degrees carry it to (-177, -21), that is (242, 444).
QPoint turnedAbout(QPoint pivot, QPoint p, double degrees)
{
    const double rad = degrees * M_PI / 180;
    const double dx = p.x() - pivot.x();
    const double dy = p.y() - pivot.y();
    return QPoint(int(std::lround(pivot.x() + dx * std::cos(rad) - dy * std::sin(rad))),
                  int(std::lround(pivot.y() + dx * std::sin(rad) + dy * std::cos(rad))));
}

// A paint device that keeps the texts drawn on it: text, font and baseline on the device.
struct DrawnText
{
    QString text;
    QFont font;
    QPointF at;
};

// Keeps each text with its place on the device and discards all pictures and shapes.
class TextEngine : public QPaintEngine
{
public:
    TextEngine()
        : QPaintEngine(QPaintEngine::AllFeatures)
    {
    }
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &state) override
    {
        // Qt flags just the parts of the state that changed, so the transform is stored here for
        // the texts that follow.
        if (state.state() & QPaintEngine::DirtyTransform)
            m_transform = state.transform();
    }
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}
    void drawPath(const QPainterPath &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        // The position arrives in the painter's turned or shifted coordinates; mapping it gives
        // the board pixel, which is what the tests compare.
        texts.append({item.text(), item.font(), m_transform.map(p)});
    }
    Type type() const override { return QPaintEngine::User; }

    QList<DrawnText> texts;

private:
    QTransform m_transform;
};

class TextDevice : public QPaintDevice
{
public:
    QPaintEngine *paintEngine() const override { return &engine; }
    // Mutable because paintEngine() is const but has to hand out a pointer that can be written
    // through.
    mutable TextEngine engine;

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
            return W;
        case PdmHeight:
            return H;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            // A fixed resolution, so the font metrics do not hang on the screen the tests run on.
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // Qt reads this metric as the pixel ratio multiplied by its own scale, so a plain 1
            // would mean a ratio near zero.
            return 1 * int(QPaintDevice::devicePixelRatioFScale());
        default:
            return 1000;
        }
    }
};

// The inner block ends the painter before the texts are read and before the device goes, as a
// painter must not outlive its device.
QList<DrawnText> textsOf(jhGui &g)
{
    TextDevice device;
    {
        QPainter p(&device);
        g.paint(&p);
    }
    return device.engine.texts;
}
}

// The squares are 16 pixels wide and lopsided: a leg knob at 382 takes 374 to 389, so 373 already
// falls to the body. In these rows 0 is the body, 3 and 4 the leg knobs, 5 the pencil knob and 7
// nothing at all.
void tst_compass::hitSquares_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("part");
    QTest::newRow("first knob") << QPoint(382, 590) << 3;
    QTest::newRow("first knob, -8 -8") << QPoint(374, 582) << 3;
    QTest::newRow("first knob, +7 +7") << QPoint(389, 597) << 3;
    QTest::newRow("left of the first knob: body") << QPoint(373, 590) << 0;
    QTest::newRow("below the first knob: body") << QPoint(382, 598) << 0;
    QTest::newRow("second knob") << QPoint(450, 590) << 4;
    QTest::newRow("second knob, -8 -8") << QPoint(442, 582) << 4;
    QTest::newRow("right of the second knob: body") << QPoint(458, 590) << 0;
    QTest::newRow("pencil knob's first corner") << QPoint(450, 634) << 5;
    QTest::newRow("pencil knob's last corner") << QPoint(465, 649) << 5;
    QTest::newRow("pencil knob's middle") << QPoint(458, 642) << 5;
    QTest::newRow("just left of the pencil knob") << QPoint(449, 640) << 0;
    QTest::newRow("under the pencil knob, past the body") << QPoint(458, 650) << 7;
    QTest::newRow("the handle") << QPoint(418, 420) << 0;
    QTest::newRow("away") << QPoint(900, 300) << 7;
}

// Checks the opening position first, since the expected parts hold only for a compass standing
// there.
void tst_compass::hitSquares()
{
    QFETCH(QPoint, at);
    QFETCH(int, part);
    jhGui g(400, 400, W, H);
    QCOMPARE(g.pivot, Pivot);
    QCOMPARE(g.centre, Needle);
    QCOMPARE(g.pencilPoint, Pencil);
    QCOMPARE(g.radius, 36.0f);
    QCOMPARE(g.hitTest(at.x(), at.y()), part);
}

// The two legs open in opposite directions from 0: the first up to 84 degrees, the second down to
// 276, which is 360 - 84.
void tst_compass::legs_data()
{
    QTest::addColumn<int>("part");
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<double>("angle");   // -1: the raw angle, as atan2 reckons it
    QTest::addColumn<bool>("mirrored");  // the raw angle counts as 360 minus it
    QTest::newRow("first, outward a little") << 3 << QPoint(370, 560) << -1.0 << false;
    // The leg's zero ray points to (-50, 177) from the pivot, about 106 degrees clockwise from the
    // +x axis. Level to the left is 180, so the leg opens by about 74 and stays under the limit.
    QTest::newRow("first, level with the pivot") << 3 << QPoint(119, 465) << -1.0 << false;
    // Higher up the same side the raw angle is about 103, past the limit.
    QTest::newRow("first, past 84: held") << 3 << QPoint(119, 300) << 84.0 << false;
    QTest::newRow("first, inward: snaps to 0") << 3 << QPoint(500, 600) << 0.0 << false;
    QTest::newRow("first, inward and up: held at 84") << 3 << QPoint(500, 300) << 84.0 << false;
    // The raw angle of about 33 is stored as about 327, since this leg turns the other way.
    QTest::newRow("second, outward") << 4 << QPoint(470, 600) << -1.0 << true;
    QTest::newRow("second, far outward: held at 276") << 4 << QPoint(719, 465) << 276.0 << false;
    QTest::newRow("second, inward: snaps to 0") << 4 << QPoint(430, 600) << 0.0 << false;
    QTest::newRow("second, up-left: snaps to 0") << 4 << QPoint(119, 300) << 0.0 << false;
    QTest::newRow("second, far up-left: 276") << 4 << QPoint(300, 200) << 276.0 << false;
}

// One press and one move are enough, as the angle follows from where the pointer is and not from
// how far it travelled. The expected tips are then turned by the angle the compass reports, so
// tips and angle are checked against each other.
void tst_compass::legs()
{
    QFETCH(int, part);
    QFETCH(QPoint, pointer);
    QFETCH(double, angle);
    QFETCH(bool, mirrored);
    jhGui g(400, 400, W, H);
    const QPoint knob = part == 3 ? g.firstKnob : g.secondKnob;
    QCOMPARE(g.hitTest(knob.x(), knob.y()), part);
    step(g, QEvent::MouseButtonPress, knob, part);
    QCOMPARE(g.partInUse, part);
    step(g, QEvent::MouseMove, pointer, part);
    // Each leg measures from its own fixed ray, through the pivot and one of these points, which
    // are neither the knobs nor the tips.
    const QPoint ref = part == 3 ? QPoint(369, 642) : QPoint(380, 642);
    if (angle < 0) {
        angle = between(Pivot, ref, pointer);
        if (mirrored)
            angle = 360 - angle;
    }
    const float turned = part == 3 ? g.firstLegAngle : g.secondLegAngle;
    QVERIFY2(std::abs(turned - angle) < 0.01, qPrintable(QString::number(turned)));
    // Dragging one leg must leave the other exactly at rest.
    QCOMPARE(part == 3 ? g.secondLegAngle : g.firstLegAngle, 0.0f);

    // The tips follow the leg; the radius is the distance between them: exact for the
    // first leg, made whole for the second.
    const QPoint needle = part == 3 ? turnedAbout(Pivot, Needle, turned) : Needle;
    const QPoint pencil = part == 4 ? turnedAbout(Pivot, Pencil, turned) : Pencil;
    QCOMPARE(g.centre, needle);
    QCOMPARE(g.pencilPoint, pencil);
    const float d = float(QLineF(needle, pencil).length());
    if (part == 3) {
        QCOMPARE(g.radius, d);
    } else {
        QCOMPARE(g.radius, compassWholeRadius(d));
        QCOMPARE(g.radius, std::trunc(g.radius));
    }
    QVERIFY(!step(g, QEvent::MouseButtonRelease, pointer, part));
    QCOMPARE(g.partInUse, 7);
    // A whole drag leaves one record, however many moves it had; its first point carries the part
    // number as x.
    QCOMPARE(g.history.records().size(), 1);
    QCOMPARE(g.history.records().at(0).kind, 5);
    QCOMPARE(g.history.records().at(0).points.first(), QPoint(part, 0));
}

// A distance goes up to the next whole number, even when it is whole already, except that an exact
// half loses its fraction. Both 36.5 and 0.5 are exact as floats, so those rows really meet the
// half case.
void tst_compass::wholeRadius_data()
{
    QTest::addColumn<float>("d");
    QTest::addColumn<float>("whole");
    QTest::newRow("36.0 goes up") << 36.0f << 37.0f;
    QTest::newRow("36.2") << 36.2f << 37.0f;
    QTest::newRow("36.5 keeps 36") << 36.5f << 36.0f;
    QTest::newRow("36.51") << 36.51f << 37.0f;
    QTest::newRow("0.5") << 0.5f << 0.0f;
}

void tst_compass::wholeRadius()
{
    QFETCH(float, d);
    QFETCH(float, whole);
    QCOMPARE(compassWholeRadius(d), whole);
}

void tst_compass::bodyDragMovesEverything()
{
    jhGui g(400, 400, W, H);
    // Open the first leg a little so that turned points move too.
    step(g, QEvent::MouseButtonPress, g.firstKnob, 3);
    step(g, QEvent::MouseMove, QPoint(340, 560), 3);
    step(g, QEvent::MouseButtonRelease, QPoint(340, 560), 3);
    // A full copy taken after the leg was opened, so every field can be compared with its own
    // earlier value.
    const jhGui before = g;
    const QPoint by(100, -50);
    QCOMPARE(g.hitTest(418, 420), 0);
    step(g, QEvent::MouseButtonPress, QPoint(418, 420), 0);
    // Two moves of (50, -25) each have to add up to (100, -50). Measuring the second from the
    // press instead of from the first move would end at (150, -75).
    step(g, QEvent::MouseMove, QPoint(468, 395), 0);
    step(g, QEvent::MouseMove, QPoint(418, 420) + by, 0);
    step(g, QEvent::MouseButtonRelease, QPoint(418, 420) + by, 0);
    QCOMPARE(g.handleRect, before.handleRect.translated(by));
    QCOMPARE(g.firstLegRect, before.firstLegRect.translated(by));
    QCOMPARE(g.secondLegRect, before.secondLegRect.translated(by));
    QCOMPARE(g.firstLegTip, before.firstLegTip + by);
    QCOMPARE(g.secondLegTip, before.secondLegTip + by);
    QCOMPARE(g.pivot, before.pivot + by);
    QCOMPARE(g.centre, before.centre + by);
    QCOMPARE(g.pencilPoint, before.pencilPoint + by);
    QCOMPARE(g.firstKnob, before.firstKnob + by);
    QCOMPARE(g.secondKnob, before.secondKnob + by);
    // The bounds are four separate numbers; as a rectangle they can be shifted and compared in one
    // go.
    QCOMPARE(QRect(QPoint(g.boundLeft, g.boundTop), QPoint(g.boundRight, g.boundBottom)),
             QRect(QPoint(before.boundLeft, before.boundTop),
                   QPoint(before.boundRight, before.boundBottom)).translated(by));
    QCOMPARE(g.outline, before.outline.translated(by));
    // Dragging the body shifts the compass but neither turns a leg nor alters the opening.
    QCOMPARE(g.firstLegAngle, before.firstLegAngle);
    QCOMPARE(g.radius, before.radius);
}

void tst_compass::fullCircles_data()
{
    QTest::addColumn<QList<double>>("turns");    // pointer angles, clockwise from the start ray
    QTest::addColumn<bool>("reversed");          // after the first move
    QTest::addColumn<bool>("full");              // after the last move
    QTest::newRow("forward, closes below 80")
        << QList<double>{20, 60, 100, 140, 200, 250, 280, 320, 350, 70} << false << true;
    QTest::newRow("forward, 85 is not yet back")
        << QList<double>{20, 60, 100, 140, 200, 250, 280, 320, 350, 85} << false << false;
    // Coming back under 80 does not close the circle by itself: jumping from 250 to 10 skips the
    // last quarter, so the turn stays open.
    QTest::newRow("forward, three quarters only")
        << QList<double>{20, 60, 100, 140, 200, 250, 10} << false << false;
    // The mirror image of the forward rows, with 280 = 360 - 80 as the mark to pass.
    QTest::newRow("reversed, closes above 280")
        << QList<double>{340, 300, 260, 220, 160, 110, 80, 40, 10, 290} << true << true;
    QTest::newRow("reversed, 275 is not yet back")
        << QList<double>{340, 300, 260, 220, 160, 110, 80, 40, 10, 275} << true << false;
}

// The knob lies 60 right of the needle and level with it, so the start ray is at 0 and each listed
// angle is the sweep itself.
void tst_compass::fullCircles()
{
    QFETCH(QList<double>, turns);
    QFETCH(bool, reversed);
    QFETCH(bool, full);
    jhGui g(400, 400, W, H);
    const QPoint knob(458, 642);
    QCOMPARE(g.hitTest(knob.x(), knob.y()), 5);
    step(g, QEvent::MouseButtonPress, knob, 5);
    QCOMPARE(g.arcStartPoint, knob);
    for (int i = 0; i < turns.size(); ++i) {
        step(g, QEvent::MouseMove, onCircle(Needle, 60, turns.at(i)), 5);
        // The first move settles the direction: 20 is forward, 340 is taken as 20 the other way.
        if (i == 0)
            QCOMPARE(g.reversed, reversed);
    }
    QCOMPARE(g.fullCircle, full);
    if (full) {
        // Qt counts arcs in sixteenths of a degree, so a whole turn is 360 * 16 = 5760.
        QCOMPARE(g.arcSpan, 5760);
        QCOMPARE(g.arcStart, 0);
        QCOMPARE(g.arcAngle, 360.0f);
        // Once full, it stays full whatever the pointer does until the release.
        step(g, QEvent::MouseMove, onCircle(Needle, 60, 180), 5);
        QCOMPARE(g.arcSpan, 5760);
    } else {
        QVERIFY(g.arcSpan > 0 && g.arcSpan < 5760);
    }
    // The release reports true for a closed circle and false for an open arc.
    QCOMPARE(step(g, QEvent::MouseButtonRelease, onCircle(Needle, 60, turns.last()), 5), full);
    QCOMPARE(g.partInUse, 7);
}

void tst_compass::arcWhileDrawing()
{
    jhGui g(400, 400, W, H);
    // The start ray 30 degrees above the horizontal: e = 30.
    const QPoint start = onCircle(Needle, 200, -30);
    step(g, QEvent::MouseButtonPress, start, 5);
    QCOMPARE(g.partInUse, 5);
    // A quarter turn clockwise: the arc runs from -60 to 30 degrees, Qt counting
    // anticlockwise.
    step(g, QEvent::MouseMove, onCircle(Needle, 200, 60), 5);
    // The larger radius of 200 keeps the rounding of the pointer to whole pixels within 0.2
    // degrees.
    QVERIFY(std::abs(g.startRayAngle - 30) < 0.2);
    QVERIFY(std::abs(g.arcAngle - 90) < 0.2);
    QVERIFY(!g.reversed);
    QVERIFY(std::abs(g.arcSpan - 90 * 16) <= 4);
    // The start at -60 is kept as a positive angle, 360 - 60 = 300. The slack of 4 sixteenths is a
    // quarter of a degree.
    QVERIFY(std::abs(g.arcStart - 300 * 16) <= 4);
    QVERIFY(g.q2 || g.q1);
    // Back the other way round from the start: reversed, the arc from 30 anticlockwise.
    jhGui r(400, 400, W, H);
    step(r, QEvent::MouseButtonPress, start, 5);
    step(r, QEvent::MouseMove, onCircle(Needle, 200, -80), 5);
    QVERIFY(r.reversed);
    // Clockwise from -30 round to -80 is 310 degrees; the arc drawn is the remaining 50.
    QVERIFY(std::abs(r.arcAngle - 310) < 0.2);
    QVERIFY(std::abs(r.arcStart - 30 * 16) <= 4);
    QVERIFY(std::abs(r.arcSpan - 50 * 16) <= 4);
    // The start point below the centre: e counts downwards.
    jhGui b(400, 400, W, H);
    step(b, QEvent::MouseButtonPress, onCircle(Needle, 200, 20), 5);
    step(b, QEvent::MouseMove, onCircle(Needle, 200, 60), 5);
    QVERIFY(std::abs(b.arcAngle - 40) < 0.2);
    // The pointer at 60 clockwise is 300 anticlockwise, where the arc starts; 40 degrees on it
    // reaches 340, the start ray at 20 clockwise.
    QVERIFY(std::abs(b.arcStart - 300 * 16) <= 4);
    QVERIFY(std::abs(b.arcSpan - 40 * 16) <= 4);
}

// Centre (500, 400), radius 100: X- 400, X+ 600, Y- 300, Y+ 500.
void tst_compass::arcRectTable_data()
{
    QTest::addColumn<float>("a");
    QTest::addColumn<float>("e");
    QTest::addColumn<bool>("above");
    QTest::addColumn<bool>("reversed");
    QTest::addColumn<QRect>("rect");
    // QRect counts both corners as inside, so a box from 500 to 600 is 101 wide.
    auto box = [](int l, int t, int r, int b) { return QRect(QPoint(l, t), QPoint(r, b)); };
    // From 0 to 60 degrees the arc goes down to 400 + 100 * sin 60, rounded to 487. It does not
    // reach the lowest point of the circle, so the bottom stays short of 500.
    QTest::newRow("below, normal, F to 90") << 60.0f << 0.0f << false << false << box(500, 400, 600, 487);
    QTest::newRow("below, normal, F to 180") << 120.0f << 0.0f << false << false << box(450, 400, 600, 500);
    QTest::newRow("below, normal, F to 270") << 210.0f << 0.0f << false << false << box(400, 350, 600, 500);
    QTest::newRow("below, normal, other F") << 300.0f << 0.0f << false << false << box(400, 300, 600, 500);
    QTest::newRow("below, reversed, F to 90") << 60.0f << 0.0f << false << true << box(400, 300, 600, 500);
    // The other way round covers 120 to 360 degrees: left, top and right reach the full circle,
    // while the bottom is the arc's end at 487.
    QTest::newRow("below, reversed, F to 180") << 120.0f << 0.0f << false << true << box(400, 300, 600, 487);
    QTest::newRow("below, reversed, F to 270") << 210.0f << 0.0f << false << true << box(413, 300, 600, 400);
    QTest::newRow("below, reversed, other F") << 300.0f << 0.0f << false << true << box(500, 313, 600, 400);
    QTest::newRow("above, reversed, a < e") << 20.0f << 30.0f << true << true << box(400, 300, 600, 500);
    QTest::newRow("above, reversed, D to 90") << 90.0f << 30.0f << true << true << box(400, 300, 587, 500);
    QTest::newRow("above, reversed, D to 180") << 170.0f << 30.0f << true << true << box(400, 300, 587, 464);
    QTest::newRow("above, reversed, D to 270") << 250.0f << 30.0f << true << true << box(423, 300, 587, 400);
    QTest::newRow("above, reversed, other D") << 320.0f << 30.0f << true << true << box(500, 306, 587, 400);
    // The arc runs from -30 to -10 degrees, well right of the centre, yet the box begins at 500
    // and ends at 400 below: the centre is part of it, as a sector needs.
    QTest::newRow("above, normal, a < e") << 20.0f << 30.0f << true << false << box(500, 350, 598, 400);
    QTest::newRow("above, normal, D to 90") << 90.0f << 30.0f << true << false << box(500, 350, 600, 487);
    QTest::newRow("above, normal, D to 180") << 170.0f << 30.0f << true << false << box(423, 350, 600, 500);
    // From -30 through 220 degrees the arc ends higher than it began, at 400 - 64 = 336 against
    // 350, so the end sets the top.
    QTest::newRow("above, normal, D to 270") << 250.0f << 30.0f << true << false << box(400, 336, 600, 500);
    QTest::newRow("above, normal, other D") << 320.0f << 30.0f << true << false << box(400, 300, 600, 500);
}

void tst_compass::arcRectTable()
{
    QFETCH(float, a);
    QFETCH(float, e);
    QFETCH(bool, above);
    QFETCH(bool, reversed);
    QFETCH(QRect, rect);
    // The span tells the two ways apart: a normal span is the swept angle, a reversed one
    // the rest of the circle.
    const int span = compassArc(a, e, above, reversed).second;
    // The span is cut off to whole sixteenths, not rounded; a reversed 60 gives 300 * 16 = 4800.
    QCOMPARE(span, int(std::trunc((reversed ? 360 - a : a) * 16)));
    QCOMPARE(compassArcRect(QPoint(500, 400), 100, a, e, above, span), rect);
}

void tst_compass::noNaN()
{
    // The middle argument is the corner. When either outer point falls on it the ray has no
    // length, and the answer has to be 0 instead of a division by zero.
    QCOMPARE(angleAt(QPoint(5, 5), QPoint(5, 5), QPoint(9, 9)), 0.0f);
    QCOMPARE(angleAt(QPoint(1, 1), QPoint(5, 5), QPoint(5, 5)), 0.0f);
    // Collinear rays, where rounding can carry the cosine past 1.
    for (int k = 1; k < 2000; k += 37) {
        // Both outer points lie on one line through the corner, so the true angles are 0 and 180.
        // The arc cosine of a value even slightly beyond 1 is NaN, and the changing k varies the
        // rounding.
        const float same = angleAt(QPoint(3 * k, 7 * k), QPoint(0, 0), QPoint(6 * k, 14 * k));
        const float opposite = angleAt(QPoint(3 * k, 7 * k), QPoint(0, 0), QPoint(-6 * k, -14 * k));
        QVERIFY(!std::isnan(same) && same < 0.1f);
        QVERIFY(!std::isnan(opposite) && std::abs(opposite - 180) < 0.1f);
    }
    // A pencil press on the needle itself: no ray to measure from.
    jhGui g(400, 400, W, H);
    step(g, QEvent::MouseButtonPress, g.centre, 5);
    // The first move gives a proper pointer ray against a start ray of no length; the second puts
    // the pointer on the needle as well.
    step(g, QEvent::MouseMove, g.centre + QPoint(0, 50), 5);
    step(g, QEvent::MouseMove, g.centre, 5);
    QVERIFY(!std::isnan(g.arcAngle) && !std::isnan(g.startRayAngle));
    step(g, QEvent::MouseButtonRelease, g.centre, 5);
    QVERIFY(g.arcRect().isValid() || g.arcRect().isNull() || g.arcRect().width() >= 0);
    QVERIFY(!textsOf(g).isEmpty());
}

void tst_compass::labelsAndDegrees()
{
    jhGui g(400, 400, W, H);
    PenStyle pen;
    pen.colour = Qt::red;
    g.setPenParams(pen);
    // 26.55 reads 5 at 5.32 per unit and 6 at 5.3.
    g.radius = 26.55f;
    // 26.55 / 5.32 is about 4.99 and 26.55 / 5.3 about 5.01; both go up to the next whole number,
    // which is why this radius tells the two divisors apart.
    QList<DrawnText> texts = textsOf(g);
    QCOMPARE(texts.size(), 1);
    QCOMPARE(texts.at(0).text, QStringLiteral("5CM"));
    QCOMPARE(texts.at(0).at, QPointF(Pencil + QPoint(16, 18)));

    step(g, QEvent::MouseButtonPress, QPoint(458, 642), 5);
    step(g, QEvent::MouseMove, onCircle(Needle, 60, 30), 5);
    QVERIFY(g.arcSpan > 0);
    texts = textsOf(g);
    QCOMPARE(texts.size(), 2);
    // Whole-number division drops the part of a degree that is left over.
    QCOMPARE(texts.at(0).text, QStringLiteral("%1\u00b0").arg(g.arcSpan / 16));
    QCOMPARE(texts.at(0).font.family(), QStringLiteral("Times"));
    QCOMPARE(texts.at(0).font.pointSize(), 10);
    // Written at (centre + 8, centre + 8), turned with the compass about the needle.
    const QPoint at = turnedAbout(Needle, Needle + QPoint(8, 8), g.arcAngle);
    // The recorded place is fractional and the expected one rounded, hence the slack.
    QVERIFY(QLineF(texts.at(0).at, QPointF(at)).length() < 1.5);
    // While the pencil draws, the label reads 6 where it read 5 at rest, which matches the divisor
    // 5.3 in place of 5.32.
    QCOMPARE(texts.at(1).text, QStringLiteral("6CM"));
    QCOMPARE(texts.at(1).at, QPointF(Pencil + QPoint(16, 18)));
}

void tst_compass::picturesMaskWhite()
{
    jhGui g(400, 400, W, H);
    QImage board(W, H, QImage::Format_ARGB32_Premultiplied);
    // A plain red ground, so any pixel still exactly red has not been painted over.
    board.fill(Qt::red);
    {
        QPainter p(&board);
        g.paint(&p);
    }
    // The leg picture's white corner lets the board through; the handle and the pencil
    // knob do not.
    QCOMPARE(board.pixelColor(g.firstLegRect.left() + 1, g.firstLegRect.top() + 1),
             QColor(Qt::red));
    QVERIFY(board.pixelColor(418, 420) != QColor(Qt::red));
    // 24 right of the pencil point is (458, 642), the middle of the pencil knob.
    QVERIFY(board.pixelColor(Pencil + QPoint(24, 0)) != QColor(Qt::red));
    QVERIFY(board.pixelColor(Pivot) != QColor(Qt::red));
}

void tst_compass::managerSignals()
{
    ezToolsMgr m;
    // The cast gives access to the compass's own fields and yields null if the manager made some
    // other tool.
    auto *g = dynamic_cast<jhGui *>(m.createCompass(317, BoardArea{W, H}));
    QVERIFY(g);
    QCOMPARE(g->width(), W);
    QSignalSpy circles(&m, &ezToolsMgr::CompassesAddCircle);
    QSignalSpy pies(&m, &ezToolsMgr::compassePieCircle);
    QSignalSpy closes(&m, &ezToolsMgr::delete_compass);

    // A press and release on the pencil knob: span 0, no full circle, nothing.
    managerStep(m, QEvent::MouseButtonPress, QPoint(458, 642));
    QCOMPARE(m.grabIndex, 5);
    managerStep(m, QEvent::MouseButtonRelease, QPoint(458, 642));
    QCOMPARE(circles.count() + pies.count() + closes.count(), 0);
    QCOMPARE(m.grabIndex, 0);

    // Once round: a circle at the needle with the radius twice.
    managerStep(m, QEvent::MouseButtonPress, QPoint(458, 642));
    // The last step from 330 to 30 comes back under 80, which closes the circle.
    for (double t : {40.0, 100.0, 160.0, 220.0, 280.0, 330.0, 30.0})
        managerStep(m, QEvent::MouseMove, onCircle(Needle, 60, t));
    managerStep(m, QEvent::MouseButtonRelease, onCircle(Needle, 60, 30));
    QCOMPARE(circles.count(), 1);
    QCOMPARE(circles.at(0).at(0).toPoint(), Needle);
    QCOMPARE(circles.at(0).at(1).toFloat(), 36.0f);
    QCOMPARE(circles.at(0).at(2).toFloat(), 36.0f);
    QCOMPARE(pies.count(), 0);
    // The arc is cleared once its signal is out, so the next drag starts from nothing.
    QCOMPARE(g->arcSpan, 0);
    QVERIFY(!g->fullCircle);

    // A quarter: a sector with the arc's rectangle and the circle's.
    managerStep(m, QEvent::MouseButtonPress, QPoint(458, 642));
    managerStep(m, QEvent::MouseMove, onCircle(Needle, 60, 45));
    managerStep(m, QEvent::MouseMove, onCircle(Needle, 60, 90));
    // Copied before the release, because the release sets the span back to 0.
    const int span = g->arcSpan;
    const int start = g->arcStart;
    managerStep(m, QEvent::MouseButtonRelease, onCircle(Needle, 60, 90));
    QCOMPARE(pies.count(), 1);
    // The circle's rectangle has sides of 2 * 36 = 72 round the needle.
    QCOMPARE(pies.at(0).at(1).toRect(), QRect(398 - 36, 642 - 36, 72, 72));
    QCOMPARE(pies.at(0).at(2).toFloat(), float(start));
    QCOMPARE(pies.at(0).at(3).toFloat(), float(span));
    // The quarter lies right of and below the needle, so its box runs from there to 36 further
    // each way.
    QCOMPARE(pies.at(0).at(0).toRect(), QRect(QPoint(398, 642), QPoint(434, 678)));
    QCOMPARE(g->arcSpan, 0);

    // A release on part 6 asks the board to take the compass's button off.
    managerStep(m, QEvent::MouseButtonPress, QPoint(900, 300));
    // Set by hand, since the press at this point hits no part of the compass.
    m.grabIndex = 6;
    managerStep(m, QEvent::MouseButtonRelease, QPoint(900, 300));
    QCOMPARE(closes.count(), 1);
    QCOMPARE(closes.at(0).at(0).toBool(), false);
    // Closing must not send out another circle or sector.
    QCOMPARE(circles.count(), 1);
    QCOMPARE(pies.count(), 1);
}

KOVA_TEST_MAIN(tst_compass)
#include "tst_compass.moc"
