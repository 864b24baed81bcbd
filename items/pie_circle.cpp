/*
 * Keeps the geometry of a circle sector: an outer box, the rectangle of the whole circle and the
 * numbers that tie them together. setSector derives the half extents, the radii and the pie
 * centre's fractional place in the box; rebuild works the other way, laying out box and pie from
 * those numbers around the rotation centre. Scaling from an anchor uses offsets that setAnchor
 * must have stored first. The stream and history methods carry the same state in fixed orders,
 * which each writer shares with its reader.
 */
#include "items/pie_circle.h"

#include "board/ItemClassTable.h"
#include "board/RecordStream.h"
#include "board/ToolContext.h"
#include "items/ShapeValues.h"

#include <QDataStream>

KOVA_JOIN_ITEM_TABLE(pie_circle)
{
    ItemClass c = itemClassOf<pie_circle>();
    // The factory ignores the tool number and the flag. The new item has zero angles and an empty
    // pie rectangle until setSector or a reader fills them.
    c.createForTool = [](int, const ToolContext &context, const PenStyle &style,
                         bool) -> std::unique_ptr<ezPaint> {
        return std::make_unique<pie_circle>(style, context.pressX, context.pressY);
    };
    ItemClassTable::join(pie_circle::TypeCode, c);
}

namespace {
QPoint truncated(double x, double y)
{
    // Conversion cuts toward zero: 7.9 becomes 7 and -7.9 becomes -7.
    return QPoint(int(x), int(y));
}

// The position of p between low and high as a fraction; 0 for a box of no width.
float fractionBetween(int p, int low, int high)
{
    return high == low ? 0.0f : float(p - low) / float(high - low);
}
}

pie_circle::pie_circle()
    : ezPaint(0, 0)
{
    m_typeCode = TypeCode;
}

pie_circle::pie_circle(const PenStyle &pen, int x, int y)
    : ezPaint(pen, x, y)
{
    m_typeCode = TypeCode;
}

// Copies only the members listed here; one added to the class but not to this list would start at
// its default in every copy.
pie_circle::pie_circle(const pie_circle &other)
    : ezPaint(other)
    , m_startAngle(other.m_startAngle)
    , m_spanAngle(other.m_spanAngle)
    , m_pieRect(other.m_pieRect)
    , m_pieRx(other.m_pieRx)
    , m_pieRy(other.m_pieRy)
    , m_halfWidth(other.m_halfWidth)
    , m_halfHeight(other.m_halfHeight)
    , m_pieCentre(other.m_pieCentre)
    , m_relativeX(other.m_relativeX)
    , m_relativeY(other.m_relativeY)
    , m_boundsCopy(other.m_boundsCopy)
{
    m_typeCode = TypeCode;
}

void pie_circle::setSector(const QRect &bounds, const QRect &pieRect, float startAngle,
                           float spanAngle)
{
    m_startAngle = startAngle;
    m_spanAngle = spanAngle;
    m_pieRect = pieRect;
    m_boundsCopy = bounds;
    m_topLeft = bounds.topLeft();
    m_bottomRight = bounds.bottomRight();
    recentre();
    // The half extents are measured before the pen growth below, so they describe the bare box.
    m_halfWidth = float(m_rotationCentre.x() - m_topLeft.x());
    m_halfHeight = float(m_rotationCentre.y() - m_topLeft.y());
    m_pieCentre = roundedMidpoint(pieRect.topLeft(), pieRect.bottomRight());
    // With bounds from x = 100 to 300 and a pie centre at 150, the fraction is 50 / 200 = 0.25;
    // rebuild turns it back into 200 * 0.25 + 100 = 150.
    m_relativeX = fractionBetween(m_pieCentre.x(), m_topLeft.x(), m_bottomRight.x());
    m_relativeY = fractionBetween(m_pieCentre.y(), m_topLeft.y(), m_bottomRight.y());
    m_pieRx = float(m_pieCentre.x() - pieRect.left());
    m_pieRy = float(m_pieCentre.y() - pieRect.top());
    const int grow = m_penWidth / 2;
    m_topLeft -= QPoint(grow, grow);
    m_bottomRight += QPoint(grow, grow);
    recordCreation();
    updateFrame();
}

// Reads the centre, half extents, fractions and radii, and overwrites the corners, pie centre and
// pie rectangle. The order matters: the pie centre is placed inside the new, still ungrown box,
// and the pie rectangle around that centre.
void pie_circle::rebuild(bool growByPen)
{
    const QPoint c = m_rotationCentre;
    m_topLeft = truncated(c.x() - m_halfWidth, c.y() - m_halfHeight);
    m_bottomRight = truncated(c.x() + m_halfWidth, c.y() + m_halfHeight);
    const int left = m_topLeft.x(), top = m_topLeft.y();
    m_pieCentre = truncated((m_bottomRight.x() - left) * m_relativeX + left,
                            (m_bottomRight.y() - top) * m_relativeY + top);
    const QPoint pc = m_pieCentre;
    m_pieRect = QRect(truncated(pc.x() - m_pieRx, pc.y() - m_pieRy),
                      truncated(pc.x() + m_pieRx, pc.y() + m_pieRy));
    if (growByPen) {
        // The growth goes to the corners and not into the half extents, so repeated rebuilds do
        // not add it up. A pen of 5 grows each side by 2.
        const int grow = m_penWidth / 2;
        m_topLeft -= QPoint(grow, grow);
        m_bottomRight += QPoint(grow, grow);
    }
    updateFrame();
}

// Holds what a resize can change, so that a refused one can be undone. Angles and fractions are
// left out because resizing does not touch them.
pie_circle::Shape pie_circle::shape() const
{
    return {m_topLeft, m_bottomRight, m_rotationCentre, m_pieCentre, m_pieRect,
            m_pieRx, m_pieRy, m_halfWidth, m_halfHeight};
}

void pie_circle::restoreShape(const Shape &s)
{
    m_topLeft = s.topLeft;
    m_bottomRight = s.bottomRight;
    m_rotationCentre = s.centre;
    m_pieCentre = s.pieCentre;
    m_pieRect = s.pieRect;
    m_pieRx = s.pieRx;
    m_pieRy = s.pieRy;
    m_halfWidth = s.halfWidth;
    m_halfHeight = s.halfHeight;
    updateFrame();
}

void pie_circle::scaleFromAnchor(float factor, int x, int y)
{
    if (m_anchorOffsets.size() < 4)
        return;
    // The offsets are scaled in place, so successive factors multiply. With the anchor at x = 100
    // and a left edge at 40, the offset 60 becomes 30 for a factor of 0.5, and the edge lands at
    // 70.
    for (int i = 0; i < 4; ++i)
        m_anchorOffsets[i] *= factor;
    auto fromAnchor = [&](int i) {
        return truncated(x - m_anchorOffsets[i].x(), y - m_anchorOffsets[i].y());
    };
    m_topLeft = fromAnchor(0);
    m_bottomRight = fromAnchor(1);
    m_pieRect = QRect(fromAnchor(2), fromAnchor(3));
    recentre();
    m_pieCentre = roundedMidpoint(m_pieRect.topLeft(), m_pieRect.bottomRight());
    m_pieRx = float(m_pieCentre.x() - m_pieRect.left());
    m_pieRy = float(m_pieCentre.y() - m_pieRect.top());
    m_halfWidth = float(m_rotationCentre.x() - m_topLeft.x());
    m_halfHeight = float(m_rotationCentre.y() - m_topLeft.y());
    updateFrame();
}

void pie_circle::moveTo(int x, int y)
{
    // The pie rectangle is shifted by the displacement the base class reports. Radii, half extents
    // and fractions are sizes or ratios, so a move leaves them valid.
    const QPoint d = moveStartTo(QPoint(x, y));
    recentre();
    m_pieRect.translate(d);
    m_pieCentre = roundedMidpoint(m_pieRect.topLeft(), m_pieRect.bottomRight());
    updateFrame();
}

void pie_circle::setCentre(int x, int y)
{
    m_rotationCentre = QPoint(x, y);
    rebuild(false);
}

void pie_circle::setAnchor(int x, int y)
{
    if (m_anchorOffsets.size() < 4)
        m_anchorOffsets.resize(4);
    const QPointF a(x, y);
    m_anchorOffsets[0] = a - QPointF(m_topLeft);
    m_anchorOffsets[1] = a - QPointF(m_bottomRight);
    m_anchorOffsets[2] = a - QPointF(m_pieRect.topLeft());
    m_anchorOffsets[3] = a - QPointF(m_pieRect.bottomRight());
}

void pie_circle::writeTo(QDataStream &out) const
{
    // These fields precede the base class's data, and readFrom takes them in exactly this order;
    // changing one side alone makes stored items unreadable.
    out << m_startAngle << m_spanAngle << m_pieRect << m_pieRx << m_pieRy;
    out << m_halfWidth << m_halfHeight << m_pieCentre << m_relativeX << m_relativeY;
    ezPaint::writeTo(out);
}

void pie_circle::readFrom(QDataStream &in)
{
    in >> m_startAngle >> m_spanAngle >> m_pieRect >> m_pieRx >> m_pieRy;
    in >> m_halfWidth >> m_halfHeight >> m_pieCentre >> m_relativeX >> m_relativeY;
    if (in.status() != QDataStream::Ok)
        return;
    // Non-finite numbers or unacceptable coordinates mark the stream corrupt before the base part
    // is read. The members have already been overwritten by then, so the item is not usable after
    // a failure.
    if (!allFinite({m_startAngle, m_spanAngle, m_pieRx, m_pieRy, m_halfWidth, m_halfHeight,
                    m_relativeX, m_relativeY}) || !isStoredRect(m_pieRect) || !isStoredPoint(m_pieCentre)) {
        markCorrupt(in);
        return;
    }
    ezPaint::readFrom(in);
}

// The position in this list is the contract with restoreGeometry, which reads entries 0 to 8 by
// index. Floats lose their fraction here.
void pie_circle::buildControlPoints()
{
    m_controlPoints = {m_topLeft,
                       m_bottomRight,
                       m_pieRect.topLeft(),
                       m_pieRect.bottomRight(),
                       truncated(m_pieRx, m_pieRy),
                       truncated(m_startAngle, m_spanAngle),
                       m_rotationCentre,
                       m_pieCentre,
                       truncated(m_halfWidth, m_halfHeight)};
}

void pie_circle::restoreGeometry(const QVector<ezOpStep> &steps)
{
    if (steps.isEmpty())
        return;
    const int n = steps.size();
    // The first step's y holds the number of points, which are the last k steps. With 12 steps and
    // k = 9, the points start at index 3. A start below 1 would overlap the first step or fall
    // before the list.
    const int k = steps.first().y;
    const int first = n - k;
    if (k < 9 || first < 1)
        return;
    auto point = [&](int i) { return QPoint(steps[first + i].x, steps[first + i].y); };
    m_topLeft = point(0);
    m_bottomRight = point(1);
    m_pieRect = QRect(point(2), point(3));
    m_pieRx = point(4).x();
    m_pieRy = point(4).y();
    m_startAngle = point(5).x();
    m_spanAngle = point(5).y();
    m_rotationCentre = point(6);
    m_pieCentre = point(7);
    m_halfWidth = point(8).x();
    m_halfHeight = point(8).y();
    updateFrame();
}

void pie_circle::snapshotGeometry()
{
    // The base steps come first, then seven more that applyRecord reads back in this same order.
    ezPaint::snapshotGeometry();
    m_history.addStep(int(m_pieRx), int(m_pieRy), 0);
    m_history.addStep(int(m_startAngle), int(m_spanAngle), 0);
    m_history.addStep(m_pieRect.left(), m_pieRect.top(), 0);
    m_history.addStep(m_pieRect.right(), m_pieRect.bottom(), 0);
    m_history.addStep(m_pieCentre.x(), m_pieCentre.y(), 0);
    m_history.addStep(int(m_halfWidth), int(m_halfHeight), 0);
    m_history.addStep(int(m_relativeX), int(m_relativeY), 0);
}

int pie_circle::applyRecord()
{
    const ezOpRecord *r = m_history.record(1);
    if (!r || r->kind != ezOpRecord::Placed)
        return 0;
    // The base class returns the index just past its own steps, where the seven of this class
    // begin. A result of 3 therefore needs at least 10 steps, and 10 is returned for whoever reads
    // on.
    const int i = ezPaint::applyRecord();
    const QVector<ezOpStep> &s = r->steps;
    if (i <= 0 || i + 7 > s.size())
        return 0;
    m_pieRx = s[i].x;
    m_pieRy = s[i].y;
    m_startAngle = s[i + 1].x;
    m_spanAngle = s[i + 1].y;
    m_pieRect = QRect(QPoint(s[i + 2].x, s[i + 2].y), QPoint(s[i + 3].x, s[i + 3].y));
    m_pieCentre = QPoint(s[i + 4].x, s[i + 4].y);
    m_halfWidth = s[i + 5].x;
    m_halfHeight = s[i + 5].y;
    m_relativeX = s[i + 6].x;
    m_relativeY = s[i + 6].y;
    return i + 7;
}
