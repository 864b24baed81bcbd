/*
 * Keeps an ellipse as a centre, two radii and an angle, together with a box and two axis marks
 * that must agree with them. Setting the ellipse or its centre works from the radii to the box,
 * while scaling works from the scaled box back to the radii; both then place the marks and update
 * the frame last. The geometry is also written as a stream record, as control points and as
 * history steps, and each writer has a reader that depends on the same order.
 */
#include "items/ezPaint_circle.h"

#include "board/ItemClassTable.h"
#include "board/RecordStream.h"
#include "board/ToolContext.h"
#include "items/ItemPainting.h"
#include "items/ShapeValues.h"

#include <QDataStream>

#include <cmath>

KOVA_JOIN_ITEM_TABLE(ezPaint_circle)
{
    ItemClass c = itemClassOf<ezPaint_circle>();
    c.createForTool = [](int, const ToolContext &context, const PenStyle &style,
                         bool) -> std::unique_ptr<ezPaint> {
        return std::make_unique<ezPaint_circle>(style, context.pressX, context.pressY);
    };
    // The cast is unchecked, so the item passed must really be of this class; the entry is joined
    // under this class's TypeCode.
    c.axisMarksShown = [](const ezPaint &item) {
        return static_cast<const ezPaint_circle &>(item).axisMarksShown();
    };
    ItemClassTable::join(ezPaint_circle::TypeCode, c);
}

ezPaint_circle::ezPaint_circle()
    : ezPaint(0, 0)
{
    m_typeCode = TypeCode;
}

// Drawing with the tool switches the axis marks on, whereas an ellipse read from a record takes
// the stored setting.
ezPaint_circle::ezPaint_circle(const PenStyle &pen, int x, int y)
    : ezPaint(pen, x, y)
    , m_showAxisMarks(true)
{
    m_typeCode = TypeCode;
}

ezPaint_circle::ezPaint_circle(const ezPaint_circle &other)
    : ezPaint(other)
    , m_pressX(other.m_pressX)
    , m_pressY(other.m_pressY)
    , m_dragX(other.m_dragX)
    , m_dragY(other.m_dragY)
    , m_rx(other.m_rx)
    , m_ry(other.m_ry)
    , m_showAxisMarks(other.m_showAxisMarks)
    , m_axisMark1(other.m_axisMark1)
    , m_axisMark2(other.m_axisMark2)
{
    m_typeCode = TypeCode;
}

// The radius is applied and truncated before the margin is added, so the margin stays whole. With
// the centre at 100, a radius of 30.5 and a margin of 2, the sides are 67 and 132.
void ezPaint_circle::boxFromRadii()
{
    const int margin = shapePenMargin(m_penWidth);
    const QPoint c = m_rotationCentre;
    m_topLeft = QPoint(int(c.x() - m_rx) - margin, int(c.y() - m_ry) - margin);
    m_bottomRight = QPoint(int(c.x() + m_rx) + margin, int(c.y() + m_ry) + margin);
}

// The marks are centred on the rounded middle of the box, not on the rotation centre, so the
// corners must be up to date before the call.
void ezPaint_circle::placeAxisMarks()
{
    const AxisMarks marks = axisMarksOf(roundedMidpoint(m_topLeft, m_bottomRight), m_rx, m_ry);
    m_axisMark1 = marks.first;
    m_axisMark2 = marks.second;
}

// Centre and radii must be stored before boxFromRadii reads them, and the box must exist before
// the marks are placed on its middle.
void ezPaint_circle::setEllipse(const QPoint &centre, float rx, float ry, double angle)
{
    m_angle = angle;
    m_rotationCentre = centre;
    m_rx = rx;
    m_ry = ry;
    boxFromRadii();
    const AxisMarks marks = placedAxisMarksOf(roundedMidpoint(m_topLeft, m_bottomRight), rx, ry);
    m_axisMark1 = marks.first;
    m_axisMark2 = marks.second;
    recordCreation();
    updateFrame();
}

// The two offsets are anchor minus corner and are scaled in place, so successive calls multiply up
// without the loss from truncated corners. With x 100, an offset of 30 and factor 1.5, the offset
// becomes 45 and the left side 55. Without both offsets nothing changes.
void ezPaint_circle::scaleFromAnchor(float factor, int x, int y)
{
    if (m_anchorOffsets.size() < 2)
        return;
    m_anchorOffsets[0] *= factor;
    m_anchorOffsets[1] *= factor;
    m_topLeft = QPoint(int(x - m_anchorOffsets[0].x()), int(y - m_anchorOffsets[0].y()));
    m_bottomRight = QPoint(int(x - m_anchorOffsets[1].x()), int(y - m_anchorOffsets[1].y()));
    recentre();
    // Equal radii mark a circle. Both are then taken from the width, because truncation can leave
    // width and height a pixel apart and would turn it into an ellipse.
    if (m_rx != m_ry) {
        m_rx = float(m_rotationCentre.x() - m_topLeft.x());
        m_ry = float(m_rotationCentre.y() - m_topLeft.y());
    } else {
        m_rx = m_ry = float(m_rotationCentre.x() - m_topLeft.x());
    }
    placeAxisMarks();
    updateFrame();
}

// The radii do not change, so the marks need just the shift that the corners received.
void ezPaint_circle::moveTo(int x, int y)
{
    const QPoint d = moveStartTo(QPoint(x, y));
    recentre();
    m_axisMark1 += d;
    m_axisMark2 += d;
    updateFrame();
}

// Rebuilds the box from the radii instead of shifting it, so the result does not depend on where
// the ellipse was. A turning group places its members through this call.
void ezPaint_circle::setCentre(int x, int y)
{
    m_rotationCentre = QPoint(x, y);
    m_topLeft = QPoint(int(x - m_rx), int(y - m_ry));
    m_bottomRight = QPoint(int(x + m_rx), int(y + m_ry));
    placeAxisMarks();
    updateFrame();
}

void ezPaint_circle::writeTo(QDataStream &out) const
{
    out << qint32(m_pressX) << qint32(m_pressY) << qint32(m_dragX) << qint32(m_dragY);
    out << m_rx << m_ry << m_showAxisMarks << m_axisMark1 << m_axisMark2;
    ezPaint::writeTo(out);
}

void ezPaint_circle::readFrom(QDataStream &in)
{
    qint32 pressX = 0, pressY = 0, dragX = 0, dragY = 0;
    in >> pressX >> pressY >> dragX >> dragY;
    in >> m_rx >> m_ry >> m_showAxisMarks >> m_axisMark1 >> m_axisMark2;
    m_pressX = pressX;
    m_pressY = pressY;
    m_dragX = dragX;
    m_dragY = dragY;
    if (in.status() != QDataStream::Ok)
        return;
    // A stored float can be infinite or not a number, and converting such a radius to int later
    // would be undefined. The record is refused before the base values are read.
    if (!allFinite({m_rx, m_ry, double(pressX), double(pressY), double(dragX), double(dragY)})
        || !isStoredPoint(m_axisMark1) || !isStoredPoint(m_axisMark2)) {
        markCorrupt(in);
        return;
    }
    ezPaint::readFrom(in);
}

// restoreGeometry picks these points by position, so the order must match there. Both radii travel
// as one integer point and lose their fraction: 30.7 comes back as 30.
void ezPaint_circle::buildControlPoints()
{
    m_controlPoints = {m_topLeft, m_bottomRight, QPoint(int(m_rx), int(m_ry)), m_axisMark1,
                       m_axisMark2, m_rotationCentre};
}

void ezPaint_circle::restoreGeometry(const QVector<ezOpStep> &steps)
{
    if (steps.isEmpty())
        return;
    const int n = steps.size();
    const int k = steps.first().y;
    const int first = n - k;
    // Six points are required and further ones are ignored. In a group's block with 2 anchors, n
    // is 9 and k is 8, so reading starts at step 1 and the anchors are left to the group.
    if (k < 6 || first < 1)
        return;
    auto point = [&](int i) { return QPoint(steps[first + i].x, steps[first + i].y); };
    m_topLeft = point(0);
    m_bottomRight = point(1);
    m_rx = point(2).x();
    m_ry = point(2).y();
    m_axisMark1 = point(3);
    m_axisMark2 = point(4);
    m_rotationCentre = point(5);
    updateFrame();
}

// The three steps must directly follow those of the base, because applyRecord looks for them at
// the index the base returns.
void ezPaint_circle::snapshotGeometry()
{
    ezPaint::snapshotGeometry();
    m_history.addStep(int(m_rx), int(m_ry), 0);
    m_history.addStep(m_axisMark1.x(), m_axisMark1.y(), 0);
    m_history.addStep(m_axisMark2.x(), m_axisMark2.y(), 0);
}

// Returns the index after the steps used, so a base result of 4 gives 7. A record with fewer than
// three steps left gives 0 and leaves radii and marks as they were.
int ezPaint_circle::applyRecord()
{
    const ezOpRecord *r = m_history.record(1);
    if (!r || r->kind != ezOpRecord::Placed)
        return 0;
    const int i = ezPaint::applyRecord();
    const QVector<ezOpStep> &s = r->steps;
    if (i <= 0 || i + 3 > s.size())
        return 0;
    m_rx = s[i].x;
    m_ry = s[i].y;
    m_axisMark1 = QPoint(s[i + 1].x, s[i + 1].y);
    m_axisMark2 = QPoint(s[i + 2].x, s[i + 2].y);
    return i + 3;
}

namespace {
// Half the distance between the foci of the half-size ellipse; a negative square (radii
// too close for the axis asked) gives 0 rather than no number.
float focalOffset(float longer, float shorter)
{
    // Radii of 100 and 60 give 50 squared minus 30 squared, 1600, and so an offset of 40.
    const float square = (longer / 2) * (longer / 2) - (shorter / 2) * (shorter / 2);
    return std::sqrt(qMax(0.0f, square));
}

AxisMarks horizontalMarks(const QPoint &mid, float rx, float ry)
{
    const float c = focalOffset(rx, ry);
    return {QPoint(int(mid.x() - c), mid.y()), QPoint(int(mid.x() + c), mid.y())};
}

AxisMarks verticalMarks(const QPoint &mid, float rx, float ry)
{
    const float c = focalOffset(ry, rx);
    return {QPoint(mid.x(), int(mid.y() - c)), QPoint(mid.x(), int(mid.y() + c))};
}
}

AxisMarks axisMarksOf(const QPoint &mid, float rx, float ry)
{
    if (std::fabs(rx - ry) <= 0.5f)
        return {mid, mid};
    if (rx >= ry + 1)
        return horizontalMarks(mid, rx, ry);
    return verticalMarks(mid, rx, ry);
}

// Stricter than axisMarksOf: the radii must differ by a full unit before the marks separate, so 30
// and 30.7 leave both on the middle here.
AxisMarks placedAxisMarksOf(const QPoint &mid, float rx, float ry)
{
    if (rx >= ry + 1)
        return horizontalMarks(mid, rx, ry);
    if (ry >= rx + 1)
        return verticalMarks(mid, rx, ry);
    return {mid, mid};
}
