/*
 * Works out angles, lengths, scale marks and mask shapes from plain numbers, keeping no state
 * besides two constant styles. Both turn functions take an angle of at most a half turn from
 * cornerAngle and use the pointer's side of the pivot to extend it to a full circle. Zones are
 * turned through turnAbout, and outline puts their corners in drawing order. Screen y grows
 * downwards, so positive turns are clockwise.
 */
#include "tools/MeasureGeometry.h"

#include <algorithm>
#include <cmath>

namespace MeasureGeometry {

const ScaleStyle RulerScale = {0.0, 15, 10, 5, 25, 0, -1.0};
// The end gap equals the start offset plus one step, 20 + 5.32, so the scale keeps the same margin
// at both ends.
const ScaleStyle SetSquareScale = {20.0, 13, 8, 5, 23, 2, 25.32};

double cornerAngle(QPoint pivot, QPoint ref, QPoint pointer)
{
    const double bx = ref.x() - pivot.x(), by = ref.y() - pivot.y();
    const double cx = pointer.x() - pivot.x(), cy = pointer.y() - pivot.y();
    const double ax = pointer.x() - ref.x(), ay = pointer.y() - ref.y();
    const double a2 = ax * ax + ay * ay;
    const double b = std::sqrt(bx * bx + by * by);
    const double c = std::sqrt(cx * cx + cy * cy);
    // Must come before the division by 2 * b * c.
    if (b == 0 || c == 0)
        return 0;
    const double cosine = std::clamp((c * c + b * b - a2) / (2 * b * c), -1.0, 1.0);
    return std::acos(cosine) * 180 / Pi;
}

double axisAngle(QPoint pivot, QPoint ref, QPoint pointer)
{
    const double angle = cornerAngle(pivot, ref, pointer);
    // The corner angle is the same above and below the axis. A pointer straight above the pivot
    // gives 90, which becomes 270 here.
    return pointer.y() < pivot.y() ? 360 - angle : angle;
}

double uprightAngle(QPoint centre, QPoint pointer)
{
    // The reference is the point on the window's top edge over the centre, so the centre must lie
    // below that edge.
    const double angle = cornerAngle(centre, QPoint(centre.x(), 0), pointer);
    return pointer.x() < centre.x() ? 360 - angle : angle;
}

int clampLength(int length, int bound)
{
    if (length >= bound)
        return bound;
    return std::max(length, ShortestLength);
}

int rulerLengthBound(int screenWidth, int screenHeight)
{
    return std::min(screenWidth, screenHeight) - 10;
}

int setSquareLengthBound(int windowWidth, int windowHeight)
{
    const double m = std::min(windowWidth, windowHeight);
    const double big = std::max(windowWidth, windowHeight);
    if (big <= 0)
        return ShortestLength;
    // A window of 3840 x 2160 gives 2160 * sqrt(0.5625) - 120 = 1500. The sides are doubles, so m
    // / big is not cut to 0.
    return int(m * std::sqrt(m / big) - 120);
}

QTransform turnAbout(QPoint pivot, double degrees)
{
    QTransform t;
    // Qt applies the last call to a point first: the pivot goes to the origin, the turn follows,
    // and then the pivot goes back.
    t.translate(pivot.x(), pivot.y());
    t.rotate(degrees);
    t.translate(-pivot.x(), -pivot.y());
    return t;
}

std::array<QPoint, 4> turnedCorners(const QRect &r, QPoint pivot, double degrees)
{
    std::array<QPoint, 4> corners = {r.topLeft(), r.bottomLeft(), r.topRight(),
                                     r.bottomRight()};
    if (degrees == 0)
        return corners;
    const QTransform t = turnAbout(pivot, degrees);
    for (QPoint &p : corners)
        p = t.map(p);
    return corners;
}

QPolygon outline(const std::array<QPoint, 4> &corners)
{
    // The corners are stored left side first; joined in that order, the edges would cross.
    return QPolygon({corners[0], corners[2], corners[3], corners[1]});
}

QVector<Division> divisions(const ScaleStyle &style, int left, int right, int length,
                            double unitFactor)
{
    QVector<Division> out;
    const int n = int(length / DivisionStep);
    for (int i = 0; i < n; ++i) {
        // Each place is computed from i, so cutting to whole pixels does not add up: from left 0
        // on the ruler, i = 0 gives 5 and i = 10 gives 58.
        const int x = int(left + style.start + DivisionStep * i + DivisionStep);
        if (style.endGap >= 0 && x > right - style.endGap)
            break;
        Division d;
        d.x = x;
        // Tens are tested first because they are multiples of five as well.
        d.lineLength = i % 10 == 0 ? style.tenLine : i % 5 == 0 ? style.fiveLine : style.oneLine;
        d.labelX = x;
        if (i == 0) {
            d.label = QStringLiteral("0");
            d.labelX = x - style.zeroShift;
        } else if (i % 10 == 0) {
            d.label = QString::number(int(i * unitFactor));
            d.labelX = x - (i < 100 ? 5 : 10);
        }
        out << d;
    }
    return out;
}

double unitFactorOf(int unitIndex, double current)
{
    switch (unitIndex) {
    case 0:
        return 10;
    case 1:
        return 1;
    case 2:
        return 0.1;
    default:
        return current;
    }
}

double opacityOfEntry(const QString &text, double current)
{
    if (text == QLatin1String("20%"))
        return 0.2;
    if (text == QLatin1String("40%"))
        return 0.4;
    if (text == QLatin1String("60%"))
        return 0.6;
    if (text == QLatin1String("80%"))
        return 0.8;
    return current;
}

// The cut is the half of the window on the flat side of the disc, bounded by a line through (r,
// r). Each 45-degree range has its own formula, which keeps the line's ends on two opposite window
// sides and the tangent away from infinity. With radius 196 and diameter 394, 30 degrees gives r *
// t = 113.16, so the line runs from (0, 82) to (394, 309) and everything below it is cut.
QPolygon protractorCut(double degrees, double radius, int diameter)
{
    const double a = degrees;
    const double theta = a * Pi / 180;
    const double r = radius;
    const int D = diameter;
    auto p = [](double x, double y) { return QPoint(int(x), int(y)); };
    if (a < 0 || a >= 360)
        return {};
    if (a < 45) {
        const double t = std::tan(theta);
        return QPolygon({p(0, r - r * t), p(0, D), p(D, D), p(D, r + r * t)});
    }
    if (a < 90) {
        const double t = std::tan(1.5707963 - theta);
        return QPolygon({p(0, 0), p(r - r * t, 0), p(r + r * t, D), p(0, D)});
    }
    if (a < 135) {
        const double t = std::tan(theta - 1.5707963);
        return QPolygon({p(0, 0), p(r + r * t, 0), p(r - r * t, D), p(0, D)});
    }
    if (a < 180) {
        const double t = std::tan(3.1415926 - theta);
        return QPolygon({p(0, 0), p(D, 0), p(D, r - r * t), p(0, r + r * t)});
    }
    if (a < 225) {
        const double t = std::tan(theta - 3.1415926);
        return QPolygon({p(0, 0), p(D, 0), p(D, r + r * t), p(0, r - r * t)});
    }
    if (a < 270) {
        // The tangent here runs from 1 upwards, so the radius is divided by it to stay within the
        // side.
        const double t = std::tan(theta - 3.1415926);
        return QPolygon({p(D, 0), p(r - r / t, 0), p(r + r / t, D), p(D, D)});
    }
    if (a < 315) {
        const double t = std::tan(theta - 4.7123889);
        return QPolygon({p(D, 0), p(r + r * t, 0), p(r - r * t, D), p(D, D)});
    }
    const double t = std::tan(6.2831852 - theta);
    return QPolygon({p(0, D), p(D, D), p(D, r - r * t), p(0, r + r * t)});
}

}
