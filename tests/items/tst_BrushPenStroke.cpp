/*
 * Tests how input points turn into ink, from the four-point curve up to finished strokes. A point
 * enters a BSpline ring with its speed weight; once the ring holds four, one segment can be
 * evaluated for t from 0 to 1, split into straight pieces and drawn. The early tests call the
 * curve, the speed functions and the splitting directly, the later ones drive a BrushPenEngine
 * through beginStroke, addPoint and endStroke in that order. The engine writes into a QImage the
 * test owns, so results are read back as pixels or compared with a picture built by stampAt and
 * drawLine.
 */
#include "items/BSpline.h"
#include "items/BrushPenEngine.h"
#include "tests/support/KovaTest.h"

#include <QImage>

#include <cmath>

// The stroke side of the brush-pen engine: the smoothing curve, the speed values, the
// refinement of a segment and how a stroke is rendered from its input points.
class tst_BrushPenStroke : public QObject
{
    Q_OBJECT
private slots:
    void knotsAreUniform();
    void pushFillsThenSlides();
    // Qt Test calls the slot with the _data suffix first to fill the table, then runs the slot of
    // the same name once per row, so the two names have to stay in step.
    void evaluateFollowsTheCubicBasis_data();
    void evaluateFollowsTheCubicBasis();
    void speedValue_data();
    void speedValue();
    void speedFactor();
    void subdivision_data();
    void subdivision();
    void subdivisionStopsAtTheCap();
    void beginStroke_data();
    void beginStroke();
    void repeatedPointChangesNothing();
    void brushPenPushesItsSpeed();
    void strokeTrailsThePenUntilTheRelease();
    void segmentsChainFromThePreviousEnd();
    void tapWithEachMode();
    void brushStrokeTapersInAndKeepsItsEnd();
    void endStrokeLeavesTheEngineReady();
};

namespace {

// The reference for evaluate(): the uniform cubic B-spline weights written out, with p[0] the
// oldest point. The weights add up to 1. At t = 0 they are 1/6, 4/6, 1/6 and 0, at t = 1 they are
// 0, 1/6, 4/6 and 1/6, which is where the segment ends worked out further down come from.
BSplinePoint basis(const BSplinePoint p[4], float t)
{
    const double u = t;
    const double b0 = (1 - u) * (1 - u) * (1 - u) / 6;
    const double b1 = (3 * u * u * u - 6 * u * u + 4) / 6;
    const double b2 = (-3 * u * u * u + 3 * u * u + 3 * u + 1) / 6;
    const double b3 = u * u * u / 6;
    BSplinePoint r;
    r.x = float(b0 * p[0].x + b1 * p[1].x + b2 * p[2].x + b3 * p[3].x);
    r.y = float(b0 * p[0].y + b1 * p[1].y + b2 * p[2].y + b3 * p[3].y);
    r.w = float(b0 * p[0].w + b1 * p[1].w + b2 * p[2].w + b3 * p[3].w);
    return r;
}

// Four bytes a pixel leave no padding at the end of a row, so width and height are enough to
// describe the buffer to the engine. Zero is fully transparent, which lets alpha tell ink from
// background.
QImage inkImage(int width = 240, int height = 120)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(0);
    return image;
}

// bits() hands over the image's own memory, so the image has to stay alive and keep its buffer
// while the engine draws. The background colour has a zero top byte, and the tests count on
// untouched pixels having alpha 0.
void attach(BrushPenEngine &engine, QImage &image, int mode, int width)
{
    engine.attach(image.bits(), image.width(), image.height());
    engine.setColor(0x0000ff);
    engine.fill(0x646464);
    engine.setMode(mode);
    engine.setWidth(width);
}

int alphaAt(const QImage &image, int x, int y)
{
    return qAlpha(image.pixel(x, y));
}

// Pixels of a column that any ink reached.
int inkedInColumn(const QImage &image, int x)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        n += alphaAt(image, x, y) > 0;
    return n;
}

} // namespace

void tst_BrushPenStroke::knotsAreUniform()
{
    BSpline curve(3);
    QCOMPARE(curve.degree(), 3);
    // Four control points of degree 3 need 4 + 3 + 1 = 8 knots. They run from -3 to 4, which puts
    // the evaluated span between knot(3) = 0 and knot(4) = 1.
    for (int i = 0; i < 8; ++i)
        QCOMPARE(curve.knot(i), float(i - 3));
}

void tst_BrushPenStroke::pushFillsThenSlides()
{
    BSpline curve(3);
    QCOMPARE(curve.push(1.0f, 1.0f, 0.0f), false);
    QCOMPARE(curve.push(2, 2, 0), false);
    QCOMPARE(curve.push(3, 3, 0), false);
    QCOMPARE(curve.count(), 3);
    QCOMPARE(curve.push(4, 4, 40), true);
    QCOMPARE(curve.count(), 4);
    // Full: the oldest goes, the new one is last, and every push reports full.
    QCOMPARE(curve.push(5, 6, 50), true);
    QCOMPARE(curve.count(), 4);
    QCOMPARE(curve.controlPoint(0).x, 2.0f);
    QCOMPARE(curve.controlPoint(2).w, 40.0f);
    QCOMPARE(curve.controlPoint(3).y, 6.0f);
    curve.clear();
    QCOMPARE(curve.count(), 0);
    QCOMPARE(curve.push(9, 9, 0), false);
    QCOMPARE(curve.controlPoint(0).x, 9.0f);
}

void tst_BrushPenStroke::evaluateFollowsTheCubicBasis_data()
{
    QTest::addColumn<float>("t");
    for (float t : {0.0f, 0.125f, 0.25f, 0.5f, 0.75f, 0.9f, 1.0f})
        QTest::newRow(qPrintable(QString::number(double(t)))) << t;
}

void tst_BrushPenStroke::evaluateFollowsTheCubicBasis()
{
    QFETCH(float, t);
    // Uneven values, so that a mixed-up index or coordinate changes the result. For x at t = 0 the
    // answer is (10 + 4 * 60 + 130) / 6 = 63.33.
    const BSplinePoint ring[4] = {{10, 200, 0}, {60, -40, 120}, {130, 90, 511}, {170, 15, 300}};
    BSpline curve(3);
    for (const BSplinePoint &p : ring)
        curve.push(p.x, p.y, p.w);
    const BSplinePoint got = curve.evaluate(t);
    const BSplinePoint want = basis(ring, t);
    QVERIFY2(std::fabs(got.x - want.x) < 1e-3f, qPrintable(QString::number(double(got.x))));
    QVERIFY(std::fabs(got.y - want.y) < 1e-3f);
    QVERIFY(std::fabs(got.w - want.w) < 1e-3f);
    // Evaluating leaves the ring as it was.
    QCOMPARE(curve.controlPoint(1).y, -40.0f);
}

void tst_BrushPenStroke::speedValue_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<float>("distance");
    QTest::addColumn<int>("speed");
    // The rows follow width * 511 / (distance * 1.2), cut to a whole number and held between 120
    // and 511. Here 10220 / 1.2 = 8516 is held to 511; at 20 px 10220 / 24 = 425.8 gives 425, and
    // at 71 px 119.95 is lifted to 120.
    QTest::newRow("slow pen gets the ceiling") << 20 << 1.0f << 511;
    QTest::newRow("20 px at width 20") << 20 << 20.0f << 425;
    QTest::newRow("50 px at width 20") << 20 << 50.0f << 170;
    QTest::newRow("70 px, just above the floor") << 20 << 70.0f << 121;
    QTest::newRow("71 px falls to the floor") << 20 << 71.0f << 120;
    QTest::newRow("fast pen stays at the floor") << 20 << 5000.0f << 120;
    // 6 * 511 / (5 * 1.2) is 511 exactly; the single-precision 1.2 is a hair larger.
    QTest::newRow("float constant: 511 exactly becomes 510") << 6 << 5.0f << 510;
    QTest::newRow("float constant: 365 exactly becomes 364") << 6 << 7.0f << 364;
    QTest::newRow("width 0") << 0 << 3.0f << 120;
}

void tst_BrushPenStroke::speedValue()
{
    QFETCH(int, width);
    QFETCH(float, distance);
    QFETCH(int, speed);
    QCOMPARE(brushSpeedValue(width, distance), speed);
}

void tst_BrushPenStroke::speedFactor()
{
    QCOMPARE(brushSpeedFactor(0), 0.0f);
    QCOMPARE(brushSpeedFactor(511), 1.0f);
    // The factor rises faster than the value at first: 120 is 0.235 of the range yet gives about
    // 0.414, and half the range gives 0.75.
    QVERIFY(std::fabs(brushSpeedFactor(120) - 0.4138f) < 1e-3f);
    QVERIFY(std::fabs(brushSpeedFactor(255.5f) - 0.75f) < 1e-6f);
}

void tst_BrushPenStroke::subdivision_data()
{
    // The four control points of one segment, and whether it needs samples between its ends. The
    // ends follow from the 1, 4, 1 weights: in the first row x runs from (-7 + 0 + 7) / 6 = 0 to
    // (0 + 28 + 14) / 6 = 7.
    QTest::addColumn<QVector<QPointF>>("ring");
    QTest::addColumn<bool>("refined");

    // Segments from (0, 0) to (7, 0) and to (8, 0) that bulge 4.5 px to one side.
    QTest::newRow("bent, ends 7 px apart: one piece")
        << QVector<QPointF>{{-7, -30}, {0, 6}, {7, 6}, {14, -30}} << false;
    QTest::newRow("bent, ends 8 px apart: refined")
        << QVector<QPointF>{{-8, -30}, {0, 6}, {8, 6}, {16, -30}} << true;
    QTest::newRow("straight and long: one piece")
        << QVector<QPointF>{{-300, 0}, {0, 0}, {300, 0}, {600, 0}} << false;
    QTest::newRow("gentle arc: refined")
        << QVector<QPointF>{{-100, 40}, {0, 0}, {100, 0}, {200, 40}} << true;
    // From 0 out to 23.75 and back to 10 along one line: counted as straight.
    QTest::newRow("reversing along a line: one piece")
        << QVector<QPointF>{{-150, 0}, {30, 0}, {30, 0}, {-90, 0}} << false;
    QTest::newRow("sharp corner: refined")
        << QVector<QPointF>{{0, 0}, {400, 0}, {400, 0}, {400, 400}} << true;
}

void tst_BrushPenStroke::subdivision()
{
    QFETCH(QVector<QPointF>, ring);
    QFETCH(bool, refined);

    BSpline curve(3);
    for (const QPointF &p : ring)
        curve.push(float(p.x()), float(p.y()), 0.0f);
    const BSplinePoint a = curve.evaluate(0);
    const BSplinePoint b = curve.evaluate(1);
    // A sample is x, y, weight and t. Both ends have to be in the list beforehand, since refining
    // adds samples between them and returns how many it added.
    std::vector<BrushSample> samples = {{a.x, a.y, 0, 0}, {b.x, b.y, 0, 1}};
    const int inserted = subdivideBrushSamples(samples, curve, 0, 1);
    QCOMPARE(int(samples.size()), 2 + inserted);
    QCOMPARE(inserted > 0, refined);
    QCOMPARE(samples.front().t, 0.0f);
    QCOMPARE(samples.back().t, 1.0f);
    for (size_t i = 1; i < samples.size(); ++i) {
        // In curve order, every inserted sample on the curve at its own parameter.
        QVERIFY2(samples[i - 1].t < samples[i].t, qPrintable(QString::number(i)));
        if (i + 1 < samples.size()) {
            const BSplinePoint on = curve.evaluate(samples[i].t);
            QCOMPARE(samples[i].x, on.x);
            QCOMPARE(samples[i].y, on.y);
        }
        // Every piece left is short or no longer worth halving.
        const BrushSample &p = samples[i - 1];
        const BrushSample &q = samples[i];
        // Refines one pair again on a copy, so that samples stays as it is. Nothing may be
        // inserted this time, unless the list already holds 180 samples or more, when a pair may
        // have been left unfinished.
        std::vector<BrushSample> piece = {p, q};
        QCOMPARE(subdivideBrushSamples(piece, curve, 0, 1) > 0 && samples.size() < 180, false);
    }
}

void tst_BrushPenStroke::subdivisionStopsAtTheCap()
{
    // Far out, where a float only holds every 128th pixel: halves collapse onto their
    // ends and never look straight, so only the cap ends the refinement.
    const float far = 2.0e9f;
    BSpline curve(3);
    for (const QPointF &p : {QPointF(far, far), QPointF(far + 3000, far), QPointF(far + 3000, far + 3000),
                             QPointF(far, far + 3000)})
        curve.push(float(p.x()), float(p.y()), 0.0f);
    const BSplinePoint a = curve.evaluate(0);
    const BSplinePoint b = curve.evaluate(1);
    std::vector<BrushSample> samples = {{a.x, a.y, a.w, 0}, {b.x, b.y, b.w, 1}};
    subdivideBrushSamples(samples, curve, 0, 1);
    QCOMPARE(int(samples.size()), int(BrushPenEngine::MaxSegmentSamples));
    // Equal parameters are allowed here, unlike in subdivision(): halving the same side again and
    // again can run out of distinct float values.
    for (size_t i = 1; i < samples.size(); ++i)
        QVERIFY(samples[i - 1].t <= samples[i].t);

    // The engine gets through such wild points, drawing only what lies on its buffer.
    QImage image = inkImage();
    BrushPenEngine engine;
    attach(engine, image, 3, 20);
    engine.beginStroke(2000000000, 2000000000);
    engine.addPoint(2000003000, 2000000000);
    engine.addPoint(2000003000, 2000003000);
    engine.addPoint(2000000000, 2000003000);
    // The x difference to the point before is 4000000000, more than a 32-bit int can hold.
    engine.addPoint(-2000000000, 10);
    engine.endStroke();
    QVERIFY(engine.samples().empty());
}

void tst_BrushPenStroke::beginStroke_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("stamped");
    QTest::newRow("plain pen shows the press") << 2 << true;
    QTest::newRow("brush pen tapers in from nothing") << 3 << false;
    QTest::newRow("nib") << 5 << true;
}

void tst_BrushPenStroke::beginStroke()
{
    QFETCH(int, mode);
    QFETCH(bool, stamped);
    QImage image = inkImage();
    BrushPenEngine engine;
    attach(engine, image, mode, 6);
    engine.beginStroke(40, 50);
    QCOMPARE(engine.lastX(), 40);
    QCOMPARE(engine.lastY(), 50);
    // The press fills three of the four places, so the first addPoint() already completes a
    // segment. With p, p, p, q that segment starts at (p + 4p + p) / 6 = p, exactly where the pen
    // went down.
    QCOMPARE(engine.curve().count(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(engine.curve().controlPoint(i).x, 40.0f);
        QCOMPARE(engine.curve().controlPoint(i).y, 50.0f);
        QCOMPARE(engine.curve().controlPoint(i).w, 0.0f);
    }
    QCOMPARE(alphaAt(image, 40, 50) > 0, stamped);

    if (stamped) {
        // Exactly one full stamp.
        QImage expected = inkImage();
        BrushPenEngine reference;
        attach(reference, expected, mode, 6);
        reference.stampAt(40, 50, 255);
        QCOMPARE(image, expected);
    }
}

void tst_BrushPenStroke::repeatedPointChangesNothing()
{
    QImage image = inkImage();
    BrushPenEngine engine;
    attach(engine, image, 2, 4);
    engine.beginStroke(20, 20);
    // copy() is a deep copy. A plain assignment would share the memory the engine goes on writing
    // to, and pressed would change along with image.
    const QImage pressed = image.copy();
    engine.addPoint(20, 20);
    QCOMPARE(engine.curve().count(), 3);
    engine.addPoint(30, 20);
    engine.addPoint(40, 25);
    const QImage drawn = image.copy();
    engine.addPoint(40, 25);
    engine.addPoint(40, 25);
    QCOMPARE(engine.curve().controlPoint(3).x, 40.0f);
    QCOMPARE(engine.curve().controlPoint(2).x, 30.0f);
    QCOMPARE(image, drawn);
    QVERIFY(pressed != drawn);
}

void tst_BrushPenStroke::brushPenPushesItsSpeed()
{
    QImage image = inkImage();
    BrushPenEngine engine;
    attach(engine, image, 3, 6);
    engine.beginStroke(0, 0);
    engine.addPoint(3, 4);       // 5 px at width 6
    QCOMPARE(engine.lastSpeed(), 510);
    // The speed travels as w beside the point, so evaluate() blends it along the segment just like
    // a coordinate.
    QCOMPARE(engine.curve().controlPoint(3).w, 510.0f);
    engine.addPoint(3, 11);      // 7 px
    QCOMPARE(engine.lastSpeed(), 364);
    QCOMPARE(engine.curve().controlPoint(3).w, 364.0f);
    QCOMPARE(engine.curve().controlPoint(2).w, 510.0f);
    engine.addPoint(3, 11);
    QCOMPARE(engine.lastSpeed(), 364);
    QCOMPARE(engine.curve().controlPoint(2).w, 510.0f);
}

void tst_BrushPenStroke::strokeTrailsThePenUntilTheRelease()
{
    QImage image = inkImage();
    BrushPenEngine engine;
    attach(engine, image, 2, 2);
    engine.beginStroke(10, 20);
    for (int x = 20; x <= 100; x += 10)
        engine.addPoint(x, 20);
    // The last segment ends at (80 + 4 * 90 + 100) / 6 = 90, its stamps reach 93.
    QVERIFY(engine.hasPreviousEnd());
    QCOMPARE(engine.previousEnd().x, 90.0f);
    QVERIFY(alphaAt(image, 90, 20) > 0);
    QCOMPARE(alphaAt(image, 96, 20), 0);
    engine.endStroke();
    // The release closes the last 10 px: with the last point repeated twice, the segments end at
    // (90 + 4 * 100 + 100) / 6 = 98.3 and then at 100.
    for (int x = 10; x <= 100; ++x)
        QVERIFY2(alphaAt(image, x, 20) > 0, qPrintable(QString::number(x)));
    QCOMPARE(alphaAt(image, 105, 20), 0);
    QCOMPARE(alphaAt(image, 5, 20), 0);
}

void tst_BrushPenStroke::segmentsChainFromThePreviousEnd()
{
    // A bent stroke drawn by the engine is exactly its segments, each refined and drawn
    // piece by piece from where the one before ended.
    const QVector<QPoint> points = {{30, 30}, {60, 35}, {90, 70}, {95, 100}, {140, 105}, {200, 40}};
    QImage image = inkImage();
    BrushPenEngine engine;
    attach(engine, image, 2, 3);
    engine.beginStroke(20, 20);
    for (const QPoint &p : points)
        engine.addPoint(p.x(), p.y());
    engine.endStroke();

    QImage expected = inkImage();
    BrushPenEngine pieces;
    attach(pieces, expected, 2, 3);
    pieces.stampAt(20, 20, 255);
    BSpline curve(3);
    // The press point stands three times at the front and the last point three times at the end.
    // These eleven points make eight segments, the last of which ends exactly on (200, 40).
    QVector<QPoint> ring = {{20, 20}, {20, 20}, {20, 20}};
    ring += points;
    ring << points.last() << points.last();
    for (int i = 0; i < 3; ++i)
        curve.push(ring[i].x(), ring[i].y(), 0);
    BSplinePoint end = {};
    bool started = false;
    for (int i = 3; i < ring.size(); ++i) {
        curve.push(ring[i].x(), ring[i].y(), 0);
        // The old evaluate(1) and the new evaluate(0) are the same point on paper but may differ
        // by float rounding, and the images are compared pixel for pixel.
        const BSplinePoint start = started ? end : curve.evaluate(0);
        started = true;
        end = curve.evaluate(1);
        std::vector<BrushSample> samples = {{start.x, start.y, 0, 0}, {end.x, end.y, 0, 1}};
        subdivideBrushSamples(samples, curve, 0, 1);
        for (size_t k = 1; k < samples.size(); ++k)
            pieces.drawLine(samples[k - 1].x, samples[k - 1].y, samples[k].x, samples[k].y);
    }
    QCOMPARE(image, expected);
}

void tst_BrushPenStroke::tapWithEachMode()
{
    for (int mode : {2, 3}) {
        QImage image = inkImage();
        BrushPenEngine engine;
        attach(engine, image, mode, 8);
        const QImage fresh = image.copy();
        engine.beginStroke(50, 60);
        engine.endStroke();
        QImage expected = fresh.copy();
        if (mode == 2) {
            BrushPenEngine reference;
            attach(reference, expected, 2, 8);
            reference.stampAt(50, 60, 255);
        }
        QCOMPARE(image, expected);
    }
}

void tst_BrushPenStroke::brushStrokeTapersInAndKeepsItsEnd()
{
    QImage image = inkImage();
    BrushPenEngine engine;
    attach(engine, image, 3, 20);
    engine.beginStroke(10, 60);
    for (int x = 20; x <= 200; x += 10)
        engine.addPoint(x, 60);
    // Steps of 10 px at width 20 give 10220 / 12 = 851, held to 511. The press had weight 0, so
    // the segment ends carry 511 / 6 = 85, then 426, then 511 from x = 30 on. Column 13 lies in
    // that taper, column 196 near the release, which must not taper.
    QCOMPARE(engine.lastSpeed(), 511);
    engine.endStroke();
    const int start = inkedInColumn(image, 13);
    const int middle = inkedInColumn(image, 100);
    const int end = inkedInColumn(image, 196);
    QVERIFY2(start < middle, qPrintable(QStringLiteral("%1 %2").arg(start).arg(middle)));
    QVERIFY2(end >= middle - 1, qPrintable(QStringLiteral("%1 %2").arg(end).arg(middle)));
    // At full speed the stroke is the pen width across, give or take the soft edge.
    QVERIFY2(middle >= 18 && middle <= 26, qPrintable(QString::number(middle)));
}

void tst_BrushPenStroke::endStrokeLeavesTheEngineReady()
{
    QImage image = inkImage();
    BrushPenEngine engine;
    attach(engine, image, 3, 12);
    engine.beginStroke(10, 10);
    engine.addPoint(60, 60);     // fast: the walk narrows the stamp
    engine.addPoint(61, 61);
    engine.endStroke();
    QCOMPARE(engine.curve().count(), 0);
    QVERIFY(!engine.hasPreviousEnd());
    QVERIFY(engine.samples().empty());
    // Half of width 12. endStroke() has to undo the narrowing, or the next stroke would begin with
    // the thin stamp.
    QCOMPARE(engine.stamp().radius(), 6.0f);
    // A second stroke starts on its own.
    engine.beginStroke(100, 100);
    QCOMPARE(engine.curve().count(), 3);
    QCOMPARE(engine.curve().controlPoint(0).x, 100.0f);
}

KOVA_TEST_MAIN(tst_BrushPenStroke)
#include "tst_BrushPenStroke.moc"
