/*
 * Draws synthetic strokes, sends them through EngineRun::recognise() and compares the primitives
 * that come back with the figure the stroke was made from. An Expect serves both ends: sketch()
 * draws from it and mismatch() judges the reading by it, returning a text that names the first
 * difference. The other two tests pass strokes directly, one for a very short stroke and one for
 * the order of readings when two strokes go in together.
 */
#include "tests/recognition/EngineRun.h"
#include "tests/support/KovaTest.h"
#include "tests/support/SketchStrokes.h"

#include <cmath>

using namespace SketchStrokes;

// The shape recogniser on sketched strokes: each outline drawn from several places, both
// ways round and with the hand's wobble, gives the primitives of its shape.
class tst_shaperecognizer : public QObject
{
    Q_OBJECT
private slots:
    void sketchesGiveTheirPrimitives();
    void tinyStrokeIsAPoint();
    void strokesAreSegmentsInOrder();
};

namespace {
struct Expect
{
    const char *name;
    QVector<QPointF> corners;    // lines: the vertices; ellipse: none
    bool closed;
    // Chooses the fields that count: corners when false; centre, radii and axis when true. The
    // closed flag is compared for lines alone.
    bool ellipse;
    QPointF centre;
    double major;
    double minor;
    double axisDegrees;          // direction of the major axis, clockwise on the page
};

// Chains the segments into vertices: the start of the first line, then the end of each line.
// Joints between lines are taken for granted and not checked. In a closed outline the last end
// repeats the first vertex, so a triangle's three lines give four points and the last is dropped.
QVector<QPointF> lineVertices(const EngineRun::Reading &r)
{
    QVector<QPointF> v;
    for (const EngineRun::Prim &p : r.prims) {
        if (v.isEmpty())
            v << QPointF(p.data[0], p.data[1]);
        v << QPointF(p.data[2], p.data[3]);
    }
    if (r.closed && v.size() > 1)
        v.removeLast();
    return v;
}

double nearest(const QPointF &p, const QVector<QPointF> &points)
{
    // Stays this large for an empty list, so a missing outline fails the distance limit instead of
    // passing it.
    double best = 1e9;
    for (const QPointF &q : points)
        best = std::min(best, std::hypot(p.x() - q.x(), p.y() - q.y()));
    return best;
}

// An axis has no direction, so angles 180 degrees apart are equal. For 175 and 5 the difference is
// 170, and the smaller of 170 and 10 gives 10.
double axisGap(double a, double b)
{
    const double d = std::fmod(std::abs(a - b), 180.0);
    return std::min(d, 180 - d);
}

// Empty when the reading matches.
QString mismatch(const EngineRun::Reading &r, const Expect &e)
{
    if (r.candidateType != VO_ShapeRecognized)
        return QStringLiteral("candidate type %1").arg(r.candidateType);
    if (e.ellipse) {
        // The size is tested first, since prims[0] exists only if there is a primitive.
        if (r.prims.size() != 1 || r.prims[0].type != VO_ShapeEllipticArc)
            return QStringLiteral("no single ellipse: %1 %2 primitives").arg(QString(r.label)).arg(r.prims.size());
        const float *d = r.prims[0].data;
        const double major = std::max(d[2], d[3]), minor = std::min(d[2], d[3]);
        if (std::hypot(d[0] - e.centre.x(), d[1] - e.centre.y()) > 6)
            return QStringLiteral("centre %1,%2").arg(d[0]).arg(d[1]);
        // Both limits scale with the major radius: for the 150 by 70 ellipse each radius may be
        // off by 9.
        if (std::abs(major - e.major) > 0.06 * e.major || std::abs(minor - e.minor) > 0.06 * e.major)
            return QStringLiteral("radii %1 %2").arg(d[2]).arg(d[3]);
        // A circle has no major axis, so its orientation is not judged.
        if (e.major != e.minor) {
            // r1 lies along orientation + 90 degrees.
            const double r1Axis = d[4] * 180 / M_PI + 90;
            // If the second radius is the longer one, the major axis lies at a right angle to r1.
            const double majorAxis = d[2] >= d[3] ? r1Axis : r1Axis + 90;
            if (axisGap(majorAxis, e.axisDegrees) > 5)
                return QStringLiteral("axis %1").arg(majorAxis);
        }
        return QString();
    }
    for (const EngineRun::Prim &p : r.prims) {
        if (p.type != VO_ShapeLine)
            return QStringLiteral("primitive type %1").arg(p.type);
    }
    if (r.closed != e.closed)
        return QStringLiteral("closed %1").arg(r.closed);
    const QVector<QPointF> v = lineVertices(r);
    // The loop below looks only from expected corners to found vertices, so without equal counts a
    // surplus vertex would go unnoticed.
    if (v.size() != e.corners.size())
        return QStringLiteral("%1 vertices (%2)").arg(v.size()).arg(QString(r.label));
    for (const QPointF &c : e.corners) {
        // Vertices are matched by distance, not by index, because the start point and the drawing
        // direction change from one sketch to the next.
        if (nearest(c, v) > 9)
            return QStringLiteral("no vertex near %1,%2").arg(c.x()).arg(c.y());
    }
    return QString();
}

QVector<QPointF> sketch(const Expect &e, const Sketch &s)
{
    if (e.ellipse) {
        Sketch more = s;
        // Set on a copy, as the caller's sketch is const; polygons and polylines are drawn with it
        // unchanged.
        more.overdraw = 0.04;
        return ellipse(e.centre, e.major, e.minor, e.axisDegrees, more);
    }
    return e.closed ? polygon(e.corners, s) : polyline(e.corners, s);
}

QVector<QPointF> regularCorners(QPointF centre, double r, int sides)
{
    QVector<QPointF> c;
    for (int k = 0; k < sides; ++k) {
        // Starts at -90 degrees, which points up the page since y grows downwards: centre (300,
        // 300) and radius 130 put the first corner at (300, 170).
        const double t = -M_PI / 2 + 2 * M_PI * k / sides;
        c << centre + QPointF(r * std::cos(t), r * std::sin(t));
    }
    return c;
}
}

void tst_shaperecognizer::sketchesGiveTheirPrimitives()
{
    Expect circle{"circle", {}, true, true, QPointF(300, 300), 100, 100, 0};
    Expect turned{"ellipse turned 30 degrees", {}, true, true, QPointF(400, 300), 150, 70, 30};
    Expect line{"line", {QPointF(100, 120), QPointF(420, 260)}, false, false, {}, 0, 0, 0};
    Expect triangle{"triangle", {QPointF(150, 400), QPointF(450, 380), QPointF(280, 120)},
                    true, false, {}, 0, 0, 0};
    Expect rectangle{"rectangle",
                     {QPointF(100, 100), QPointF(400, 100), QPointF(400, 300), QPointF(100, 300)},
                     true, false, {}, 0, 0, 0};
    Expect pentagon{"pentagon", regularCorners(QPointF(300, 300), 130, 5), true, false, {}, 0, 0, 0};
    Expect zigzag{"open zig-zag",
                  {QPointF(100, 300), QPointF(180, 120), QPointF(260, 300), QPointF(340, 120),
                   QPointF(420, 300)},
                  false, false, {}, 0, 0, 0};
    const QVector<Expect> shapes{circle, turned, line, triangle, rectangle, pentagon, zigzag};

    struct Way
    {
        double start;
        bool reverse;
        double jitter;
        double rounding;
    };
    // The first way is the plain stroke; the others mix start, direction, jitter and rounding.
    const QVector<Way> ways{{0.0, false, 0, 0},      {0.13, false, 1.5, 0},  {0.57, true, 2.0, 0},
                            {0.31, true, 2.5, 0.05}, {0.82, false, 2.0, 0.1}, {0.45, true, 4.0, 0},
                            {0.05, false, 4.0, 0.08}};
    // Counts on through both loops, so the 7 shapes drawn 7 ways use seeds 1 to 49, the same in
    // every run.
    int seed = 1;
    for (const Expect &e : shapes) {
        for (const Way &w : ways) {
            Sketch s;
            s.start = w.start;
            s.reverse = w.reverse;
            s.jitter = w.jitter;
            s.rounding = w.rounding;
            s.seed = quint32(seed++);
            const QVector<EngineRun::Reading> r = EngineRun::recognise({sketch(e, s)});
            QCOMPARE(r.size(), 1);
            const QString fault = mismatch(r[0], e);
            QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("%1 from %2%3, jitter %4: %5")
                                                     .arg(QLatin1String(e.name)).arg(w.start)
                                                     .arg(w.reverse ? " reversed" : "")
                                                     .arg(w.jitter).arg(fault)
                                                     + QStringLiteral(", rounded %1").arg(w.rounding)));
        }
    }
}

void tst_shaperecognizer::tinyStrokeIsAPoint()
{
    const QVector<EngineRun::Reading> r =
        EngineRun::recognise({{QPointF(50, 50), QPointF(52, 51), QPointF(53, 53)}});
    QCOMPARE(r.size(), 1);
    QCOMPARE(r[0].prims.size(), 1);
    QCOMPARE(r[0].prims[0].type, int(VO_ShapePoint));
    // The point lies at the mean of the stroke: (50 + 52 + 53) / 3 = 51.67.
    QVERIFY(std::abs(r[0].prims[0].data[0] - 51.67f) < 0.1f);
}

void tst_shaperecognizer::strokesAreSegmentsInOrder()
{
    Sketch s;
    s.jitter = 1;
    // Both strokes go in with one call, and the readings must come back in the order of the
    // strokes.
    const QVector<EngineRun::Reading> r = EngineRun::recognise(
        {polyline({QPointF(10, 10), QPointF(300, 10)}, s),
         ellipse(QPointF(200, 200), 80, 80, 0, s)});
    QCOMPARE(r.size(), 2);
    QCOMPARE(r[0].label, QByteArray("line"));
    // The beautifier made the near level line level and the near circle round.
    QCOMPARE(r[0].prims[0].data[1], r[0].prims[0].data[3]);
    QCOMPARE(r[1].label, QByteArray("circle"));
    QCOMPARE(r[1].prims[0].data[2], r[1].prims[0].data[3]);
}

KOVA_TEST_MAIN(tst_shaperecognizer)
#include "tst_shaperecognizer.moc"
