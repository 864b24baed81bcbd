// The compass's arc: the swept angle, the quadrants it passed, the arc in Qt's units and
// the rectangle that covers the drawn sector.
#include "tools/jhGui.h"

#include <QPair>

#include <algorithm>
#include <cmath>

namespace {
const float CompassPi = 3.1415926f;

// P0 = (X+, cy) turned about c by degrees, clockwise on the screen, to whole pixels.
QPoint compassTurnedRim(const QPoint &c, int xPlus, float degrees)
{
    const float rad = degrees * CompassPi / 180;
    const float dx = float(xPlus - c.x());
    return QPoint(int(std::lround(c.x() + dx * std::cos(rad))),
                  int(std::lround(c.y() + dx * std::sin(rad))));
}

// The low end is excluded and the high end included, so neighbouring ranges never overlap: 90
// belongs to 0 to 90, not to 90 to 180.
bool compassIn(float v, float low, float high)
{
    return low < v && v <= high;
}
}

float angleAt(const QPoint &a, const QPoint &b, const QPoint &c)
{
    const float bax = float(a.x() - b.x());
    const float bay = float(a.y() - b.y());
    const float bcx = float(c.x() - b.x());
    const float bcy = float(c.y() - b.y());
    const float acx = float(c.x() - a.x());
    const float acy = float(c.y() - a.y());
    // Squared side lengths of the triangle. With b at the origin, a = (10, 0) and c = (0, 10) they
    // are 100, 100 and 200, so the cosine is 0 and the angle 90. The result lies in 0 to 180 and
    // does not tell the side.
    const float ba2 = bax * bax + bay * bay;
    const float bc2 = bcx * bcx + bcy * bcy;
    const float ac2 = acx * acx + acy * acy;
    if (ba2 == 0 || bc2 == 0)
        return 0;
    // Rounding can carry the cosine just past 1, which acos answers with NaN.
    const float cosine = std::clamp((ba2 + bc2 - ac2) / (2 * std::sqrt(ba2) * std::sqrt(bc2)),
                                    -1.0f, 1.0f);
    return std::acos(cosine) * 180 / CompassPi;
}

QPair<int, int> compassArc(float a, float e, bool startAbove, bool reversed)
{
    // Qt counts pie angles counter-clockwise from three o'clock, while a is swept clockwise, so
    // the pie starts at the end ray. With e = 30 above the centre and a = 60 it starts at 330
    // degrees, 5280 units, and spans 960.
    if (!reversed) {
        const float start = startAbove ? e + 360 - a : 360 - a - e;
        return {int(std::trunc(start * 16)), int(std::trunc(a * 16))};
    }
    // Drawn counter-clockwise, the pie starts at the start ray and covers the rest of the turn: a
    // = 300 spans 60 degrees, 960 units. An angle of 0 is no sweep yet and must not become a whole
    // circle.
    const float start = startAbove ? e : -e;
    return {int(std::trunc(start * 16)), a == 0 ? 0 : int(std::trunc((360 - a) * 16))};
}

// The angle alone cannot tell 300 degrees clockwise from 60 counter-clockwise, so the quarters
// passed are remembered between moves. Stepping back into an earlier quarter clears the later
// ones. Angles of exactly 0, 90, 180 or 270 change no quarter flag.
void jhGui::trackQuadrants()
{
    const float a = arcAngle;
    if (!reversed) {
        if (a > 0 && a < 90) {
            q1 = true;
            // allQuadrants is left standing here, as in the last quarter of the reversed branch:
            // once the pointer has been all round and crosses the start, trackArc needs it to
            // close the circle.
            q2 = q3 = q4 = false;
        } else if (a > 90 && a < 180) {
            q2 = true;
            q3 = q4 = allQuadrants = false;
        } else if (a > 180 && a < 270) {
            q3 = true;
            q4 = allQuadrants = false;
        } else if (a > 270 && a < 360) {
            q4 = true;
        }
        // The fourth quarter without the second means the pointer went back over the start: 10
        // degrees, then 350, turns the direction round. The other branch undoes this in the same
        // way.
        if (q4 && !q2)
            reversed = true;
    } else {
        if (a > 270 && a < 360) {
            q4 = true;
            q3 = q2 = q1 = false;
        } else if (a > 180 && a < 270) {
            q3 = true;
            q2 = allQuadrants = q1 = false;
        } else if (a > 90 && a < 180) {
            q2 = true;
            allQuadrants = q1 = false;
        } else if (a > 0 && a < 90) {
            q1 = true;
        }
        if (q1 && !q3)
            reversed = false;
    }
    quadrantCount = quint8(int(q1) + int(q2) + int(q3) + int(q4));
    if (quadrantCount == 4)
        allQuadrants = true;
}

void jhGui::trackArc(const QPoint &p)
{
    // A closed circle stays closed, whatever the pointer does, until resetDrawing. The span 5760
    // is 360 degrees in sixteenths.
    if (fullCircle) {
        arcStart = 0;
        arcSpan = 5760;
        arcAngle = 360;
        return;
    }
    const QPoint &c = centre;
    const QPoint &s = arcStartPoint;
    float a = angleAt(s, c, p);
    // The sign tells the side. With y growing downwards a positive product is clockwise: for a
    // start at (10, 0) from the needle and a pointer at (0, -10) it is -100, so 90 becomes 270.
    // The products are made in 64 bits so they cannot overflow int.
    const long long cross = (long long)(s.x() - c.x()) * (p.y() - c.y())
                            - (long long)(s.y() - c.y()) * (p.x() - c.x());
    if (cross < 0)
        a = 360 - a;
    arcAngle = a;
    const float dx = float(std::abs(s.x() - c.x()));
    const float dy = float(std::abs(s.y() - c.y()));
    // The absolute distances fold the ray into 0 to 90 degrees; whether it lies above the centre
    // is passed on separately. A vertical ray is set by hand to avoid dividing by zero.
    startRayAngle = dx == 0 ? (dy == 0 ? 0.0f : 90.0f) : std::atan(dy / dx) * 180 / CompassPi;

    // Must run before compassArc, since it may flip reversed, which chooses the arc's start and
    // span.
    trackQuadrants();
    const bool above = s.y() < c.y();
    const QPair<int, int> arc = compassArc(a, startRayAngle, above, reversed);
    arcStart = arc.first;
    arcSpan = arc.second;
    // The circle closes when the pointer has passed all four quarters and crossed the start again,
    // as from 350 to 5 degrees clockwise.
    if (allQuadrants && ((!reversed && a < 80) || (reversed && a > 280))) {
        fullCircle = true;
        arcStart = 0;
        arcSpan = 5760;
        arcAngle = 360;
    }
}

QRect compassArcRect(const QPoint &c, float r, float a, float e, bool startAbove, int span)
{
    const int cx = c.x();
    const int cy = c.y();
    const int xMinus = int(std::trunc(cx - r));
    const int xPlus = int(std::trunc(cx + r));
    const int yMinus = int(std::trunc(cy - r));
    const int yPlus = int(std::trunc(cy + r));
    const float swept = float(span) / 16;
    // The direction is recovered from the span: clockwise it equals a, reversed it is 360 - a. The
    // 0.4 absorbs the cut to sixteenths. For a = 300 and a span of 960 the swept angle is 60, so
    // the arc is reversed.
    const bool reversed = swept < a - 0.4f || swept > a + 0.4f;
    auto box = [](int l, int t, int rr, int b) { return QRect(QPoint(l, t), QPoint(rr, b)); };

    if (!startAbove) {
        const QPoint S = compassTurnedRim(c, xPlus, e);
        const QPoint E = compassTurnedRim(c, xPlus, a + e);
        // The end ray, clockwise from three o'clock, picks the sides: where the arc crosses an
        // axis the side is the rim, otherwise an end point or the centre. With c = (100, 100), r =
        // 50, a = 30 and e = 30, F is 60 and the box runs from (100, 100) to (143, 143).
        const float F = a + e;
        if (!reversed) {
            if (compassIn(F, 0, 90))
                return box(cx, cy, S.x(), E.y());
            if (compassIn(F, 90, 180))
                return box(E.x(), cy, S.x(), yPlus);
            if (compassIn(F, 180, 270))
                return box(xMinus, E.y(), S.x(), yPlus);
            return box(xMinus, yMinus, std::max(S.x(), E.x()), yPlus);
        }
        if (compassIn(F, 0, 90))
            return box(xMinus, yMinus, xPlus, yPlus);
        if (compassIn(F, 90, 180))
            return box(xMinus, yMinus, xPlus, std::max(S.y(), E.y()));
        if (compassIn(F, 180, 270))
            return box(E.x(), yMinus, xPlus, S.y());
        return box(cx, E.y(), xPlus, S.y());
    }

    const QPoint S = compassTurnedRim(c, xPlus, 360 - e);
    const QPoint E = compassTurnedRim(c, xPlus, a > e ? a - e : a + 360 - e);
    // Negative while a clockwise sweep has not yet come down to the horizontal: a = 20 and e = 50
    // give -30, an end ray at 330. That case is the a < e test in both directions.
    const float D = a - e;
    if (reversed) {
        if (a < e)
            return box(xMinus, yMinus, xPlus, yPlus);
        if (compassIn(D, 0, 90))
            return box(xMinus, yMinus, std::max(S.x(), E.x()), yPlus);
        if (compassIn(D, 90, 180))
            return box(xMinus, yMinus, S.x(), E.y());
        if (compassIn(D, 180, 270))
            return box(E.x(), yMinus, S.x(), cy);
        return box(cx, E.y(), S.x(), cy);
    }
    if (a < e)
        return box(cx, S.y(), E.x(), cy);
    if (compassIn(D, 0, 90))
        return box(cx, S.y(), xPlus, E.y());
    if (compassIn(D, 90, 180))
        return box(E.x(), S.y(), xPlus, yPlus);
    if (compassIn(D, 180, 270))
        return box(xMinus, std::min(S.y(), E.y()), xPlus, yPlus);
    return box(xMinus, yMinus, xPlus, yPlus);
}
