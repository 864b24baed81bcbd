/*
 * Holds a figure as a fixed array of vertices, and for each one the offset from it to the rotation
 * centre. Moving and scaling change the vertices, updateBounds() derives the box and centre from
 * them, and refreshOffsets() then brings the offsets in line, so those two run in that order.
 * setCentre() goes the other way and rebuilds the vertices from the offsets. Pages and history
 * records store the vertex count ahead of the vertices, and the count is checked against the slots
 * before it is used.
 */
#include "items/ezPolygon.h"

#include "board/ItemClassTable.h"
#include "board/RecordStream.h"
#include "board/ToolContext.h"
#include "items/ShapeValues.h"

#include <QDataStream>

#include <algorithm>
#include <cmath>

bool ezPolygon::s_replayingFigure = false;

KOVA_JOIN_ITEM_TABLE(ezPolygon)
{
    ItemClass c = itemClassOf<ezPolygon>();
    c.createForTool = [](int, const ToolContext &context, const PenStyle &style,
                         bool) -> std::unique_ptr<ezPaint> {
        return std::make_unique<ezPolygon>(style, context.pressX, context.pressY);
    };
    ItemClassTable::join(ezPolygon::TypeCode, c);
}

namespace {
bool validCount(int n)
{
    return n >= 0 && n <= ezPolygon::MaxVertices;
}
}

ezPolygon::ezPolygon(int x, int y)
    : ezPaint(x, y)
{
    // The vertex count starts at 11 before a point is placed, so unused slots must lie on the
    // start point; at (0, 0) they would stretch the box to the corner of the board.
    std::fill(std::begin(m_vertices), std::end(m_vertices), QPointF(x, y));
    m_typeCode = TypeCode;
}

ezPolygon::ezPolygon(const PenStyle &pen, int x, int y)
    : ezPaint(pen, x, y)
    , m_closed(false)
{
    std::fill(std::begin(m_vertices), std::end(m_vertices), QPointF(x, y));
    m_typeCode = TypeCode;
}

ezPolygon::ezPolygon(const ezPolygon &other)
    : ezPaint(other)
    , m_closed(other.m_closed)
    , m_vertexCount(other.m_vertexCount)
    , m_placedCount(other.m_placedCount)
{
    std::copy(std::begin(other.m_vertices), std::end(other.m_vertices), m_vertices);
    std::copy(std::begin(other.m_offsets), std::end(other.m_offsets), m_offsets);
    m_typeCode = TypeCode;
}

// The flag is shared by all free polygons, so one left set would make the next replayed figure
// continue instead of starting over.
void ezPolygon::resetReplayFlag()
{
    s_replayingFigure = false;
}

void ezPolygon::becomeFigure(int typeCode, int vertexCount, bool closed)
{
    m_typeCode = typeCode;
    m_vertexCount = vertexCount;
    m_closed = closed;
}

QPointF ezPolygon::vertex(int i) const
{
    // The limit is the number of slots, not the vertex count, so a slot beyond the outline can be
    // read as well. Outside the array the answer is (0, 0).
    return i >= 0 && i < MaxVertices ? m_vertices[i] : QPointF();
}

QPointF ezPolygon::centreOffset(int i) const
{
    return i >= 0 && i < MaxVertices ? m_offsets[i] : QPointF();
}

QVector<QPointF> ezPolygon::vertices() const
{
    return QVector<QPointF>(m_vertices, m_vertices + m_vertexCount);
}

void ezPolygon::updateBounds()
{
    // Without vertices there is nothing to measure, and the old box stays.
    if (m_vertexCount <= 0)
        return;
    double left = m_vertices[0].x(), right = left;
    double top = m_vertices[0].y(), bottom = top;
    for (int i = 1; i < m_vertexCount; ++i) {
        left = qMin(left, m_vertices[i].x());
        right = qMax(right, m_vertices[i].x());
        top = qMin(top, m_vertices[i].y());
        bottom = qMax(bottom, m_vertices[i].y());
    }
    // Half the pen, with one pixel more for thin pens to make up for the integer division: width 3
    // gives 1 + 1 = 2, width 6 gives 3.
    int margin = m_penWidth / 2 + (m_penWidth <= 4 ? 1 : 0);
    if (m_typeCode == 423)
        margin += 8;   // room for the angle's marker
    m_topLeft = QPoint(int(left) - margin, int(top) - margin);
    m_bottomRight = QPoint(int(right) + margin, int(bottom) + margin);
    m_rotationCentre = QPoint((m_topLeft.x() + m_bottomRight.x()) / 2,
                              (m_topLeft.y() + m_bottomRight.y()) / 2);
    updateFrame();
}

// An offset is centre minus vertex, so vertex is centre minus offset. It needs the centre that
// updateBounds() has just set.
void ezPolygon::refreshOffsets()
{
    for (int i = 0; i < m_vertexCount; ++i)
        m_offsets[i] = QPointF(m_rotationCentre) - m_vertices[i];
}

void ezPolygon::close()
{
    m_closed = true;
    updateBounds();
    refreshOffsets();
}

void ezPolygon::setShape(const QPoint &topleft, const QPoint &bottomright, int topside,
                         const QVector<QPoint> &polygon, int side)
{
    // The outline and its closing point must fit the vertex slots.
    topside = qBound(0, qMin(topside, polygon.size()), MaxVertices - 1);
    m_topLeft = topleft;
    m_bottomRight = bottomright;
    m_vertexCount = qBound(0, side, int(MaxVertices));
    recentre();
    m_placedCount = topside;
    for (int i = 0; i < topside; ++i)
        m_vertices[i] = polygon[i];
    // The slot after the outline repeats the first point: four points fill slots 0 to 3 and slot 4
    // closes them. This is why topside is held to 11.
    if (!polygon.isEmpty())
        m_vertices[topside] = polygon.first();
    for (int i = 0; i <= topside; ++i)
        m_offsets[i] = QPointF(m_rotationCentre) - m_vertices[i];
    recordCreation();
    updateBounds();
}

void ezPolygon::scaleFromAnchor(float factor, int x, int y)
{
    // The offsets come from setAnchor(); without them n is 0 and no vertex moves.
    const int n = qMin(m_anchorOffsets.size(), m_vertexCount);
    for (int i = 0; i < n; ++i) {
        // The offsets are scaled in place, so calls add up: twice a factor of 2 is four times the
        // size set at the anchor.
        m_anchorOffsets[i] *= factor;
        m_vertices[i] = QPointF(x, y) - m_anchorOffsets[i];
    }
    updateBounds();
    refreshOffsets();
}

void ezPolygon::moveTo(int x, int y)
{
    const QPoint d = moveStartTo(QPoint(x, y));
    for (int i = 0; i < m_vertexCount; ++i)
        m_vertices[i] += d;
    recentre();
    updateFrame();
}

void ezPolygon::setCentre(int x, int y)
{
    m_rotationCentre = QPoint(x, y);
    // The offsets have to be up to date here, since the old vertex positions are not looked at.
    for (int i = 0; i < m_vertexCount; ++i)
        m_vertices[i] = QPointF(x, y) - m_offsets[i];
    updateBounds();
}

void ezPolygon::setAnchor(int x, int y)
{
    // The list grows but does not shrink, so it may be longer than the vertex count;
    // scaleFromAnchor() takes the smaller of the two.
    if (m_anchorOffsets.size() < m_vertexCount)
        m_anchorOffsets.resize(m_vertexCount);
    for (int i = 0; i < m_vertexCount; ++i)
        m_anchorOffsets[i] = QPointF(x, y) - m_vertices[i];
}

void ezPolygon::writeTo(QDataStream &out) const
{
    out << qint32(m_vertexCount) << qint32(m_placedCount);
    for (int i = 0; i < m_vertexCount; ++i)
        out << m_vertices[i] << m_offsets[i];
    ezPaint::writeTo(out);
}

void ezPolygon::readFrom(QDataStream &in)
{
    qint32 vertexCount = 0, placedCount = 0;
    in >> vertexCount >> placedCount;
    if (in.status() != QDataStream::Ok)
        return;
    // More vertices than the figure has slots is a damaged record, never a longer figure.
    if (!validCount(vertexCount) || !validCount(placedCount)) {
        markCorrupt(in);
        return;
    }
    // A vertex takes 32 bytes: two points of two 8-byte doubles. Twelve vertices claim 384.
    if (!claimBytes(in, vertexCount, 32))
        return;
    m_vertexCount = vertexCount;
    m_placedCount = placedCount;
    for (int i = 0; i < m_vertexCount; ++i) {
        in >> m_vertices[i] >> m_offsets[i];
        // One infinite or NaN coordinate would spread through the box and centre, so it spoils the
        // whole record.
        if (!allFinite({m_vertices[i].x(), m_vertices[i].y(), m_offsets[i].x(), m_offsets[i].y()}))
            markCorrupt(in);
    }
    if (in.status() != QDataStream::Ok)
        return;
    ezPaint::readFrom(in);
}

void ezPolygon::buildControlPoints()
{
    m_controlPoints.clear();
    for (int i = 0; i < m_vertexCount; ++i)
        m_controlPoints << QPoint(int(m_vertices[i].x()), int(m_vertices[i].y()));
}

void ezPolygon::restoreGeometry(const QVector<ezOpStep> &steps)
{
    if (steps.isEmpty())
        return;
    const int n = steps.size();
    // The first step's y is the number of vertices at the end of the list. With 9 steps and a y of
    // 4, they are steps 5 to 8; first must be at least 1, as step 0 is no vertex.
    const int k = steps.first().y;
    const int first = n - k;
    if (k < 1 || k > MaxVertices || first < 1)
        return;
    m_vertexCount = k;
    for (int i = 0; i < k; ++i)
        m_vertices[i] = QPointF(steps[first + i].x, steps[first + i].y);
    updateBounds();
    refreshOffsets();
}

void ezPolygon::snapshotGeometry()
{
    ezPaint::snapshotGeometry();
    // The counts go first because applyRecord() needs them to know how many vertex steps follow.
    // Vertices are rounded to whole pixels, so 10.6 comes back as 11.
    m_history.addStep(m_vertexCount, m_placedCount, 0);
    for (int i = 0; i < m_vertexCount; ++i)
        m_history.addStep(qRound(m_vertices[i].x()), qRound(m_vertices[i].y()), 0);
}

// Reads what snapshotGeometry() added, behind the base part, and returns the index after it. If
// the base part ends at 5 and the count is 3, step 5 holds the counts, steps 6 to 8 the vertices,
// and the result is 9.
int ezPolygon::applyRecord()
{
    const ezOpRecord *r = m_history.record(1);
    if (!r || r->kind != ezOpRecord::Placed)
        return 0;
    const int i = ezPaint::applyRecord();
    const QVector<ezOpStep> &s = r->steps;
    if (i <= 0 || i >= s.size())
        return 0;
    const int count = s[i].x;
    const int placed = s[i].y;
    // Checked before the members change, so a count that does not fit the steps leaves the
    // vertices as they are.
    if (!validCount(count) || !validCount(placed) || i + 1 + count > s.size())
        return 0;
    m_vertexCount = count;
    m_placedCount = placed;
    for (int j = 0; j < count; ++j)
        m_vertices[j] = QPointF(s[i + 1 + j].x, s[i + 1 + j].y);
    return i + 1 + count;
}
