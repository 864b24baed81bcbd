// Building a figure from the pointer and reshaping it by its handles.
#include "items/ezPolygon.h"

#include "items/ShapeResize.h"

#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace {
const int CloseDistance = 6;
}

// Near means within a square, edge included: for a first vertex at (100, 100), the point (106, 94)
// is near and (107, 100) is not. The caller must pass an existing slot.
bool ezPolygon::nearFirstVertex(int i) const
{
    return std::fabs(m_vertices[i].x() - m_vertices[0].x()) <= CloseDistance
           && std::fabs(m_vertices[i].y() - m_vertices[0].y()) <= CloseDistance;
}

// Fills every slot, not just those in use, so no vertex of an earlier run remains in the figure.
void ezPolygon::resetSlots(const QPointF &p, int placedCount, int vertexCount)
{
    std::fill(std::begin(m_vertices), std::end(m_vertices), p);
    m_placedCount = placedCount;
    m_vertexCount = vertexCount;
    m_closed = false;
}

// Shifts a figure before it is drawn again. Depending on where the press point is kept, the start
// point or all vertex slots move; the box moves in both cases.
bool ezPolygon::moveBackByOffset(bool movesStart)
{
    if (!m_rerunning)
        return false;
    if (movesStart) {
        m_startPoint -= m_moveOffset;
    } else {
        for (QPointF &v : m_vertices)
            v -= m_moveOffset;
    }
    m_topLeft -= m_moveOffset;
    m_bottomRight -= m_moveOffset;
    return true;
}

bool ezPolygon::clickPress(const QPoint &pos, bool &replayFlag, int resetCount)
{
    // The first press of a replayed figure starts it over at that point. The flag makes later
    // presses add vertices, and this one is not recorded as a step.
    if (m_rerunning && !replayFlag) {
        resetSlots(pos, 1, resetCount);
        replayFlag = true;
        return false;
    }
    // The last slot is the last a press may fill; later presses are not kept.
    if (m_placedCount + 1 < MaxVertices) {
        // m_placedCount is the index of the slot filled last: a press at a count of 2 fills slot
        // 3. It stops at 11.
        ++m_placedCount;
        m_vertices[m_placedCount] = pos;
    }
    recordDrawingStep(pos, QEvent::MouseButtonPress);
    return false;
}

// Ends the outline. With the vertex count set to the placed count, the close rule in
// creationInput() finds no slots left to fill, and the next release finishes the figure.
bool ezPolygon::clickDoubleClick(const QPoint &pos, bool &replayFlag, int resetCount)
{
    const int n = m_placedCount;
    // nearFirstVertex() reads slot n, which has to lie inside the array.
    if (n >= MaxVertices)
        return false;
    if (nearFirstVertex(n)) {
        // Snapped to the first vertex so that the outline meets exactly, not just within
        // CloseDistance.
        m_vertices[n] = m_vertices[0];
    } else {
        if (m_rerunning && !replayFlag) {
            resetSlots(pos, 0, resetCount);
            replayFlag = true;
        }
        if (m_placedCount + 1 < MaxVertices) {
            ++m_placedCount;
            m_vertices[m_placedCount] = pos;
        }
        recordDrawingStep(pos, QEvent::MouseButtonDblClick);
    }
    m_vertexCount = m_placedCount;
    return false;
}

bool ezPolygon::creationInput(QEvent *event)
{
    // A free polygon closes at a release near its first vertex, or once every slot is used.
    const CloseRule closes = [](ezPolygon &figure) {
        const int n = qMin(figure.m_placedCount, MaxVertices - 1);
        // The free polygon starts with a vertex count of 11, so below slot 10 a release has to be
        // near the first vertex; from slot 10 on it closes anywhere.
        if (n < figure.m_vertexCount - 1) {
            // Slot 1 does not close the figure even when near: it would leave a single point.
            if (!figure.nearFirstVertex(n) || n == 1)
                return false;
            figure.m_vertices[n] = figure.m_vertices[0];
            // The slot that repeats the first vertex is not counted: closing at slot 4 leaves the
            // four vertices 0 to 3.
            figure.m_vertexCount = n;
        }
        return true;
    };
    return clickBuiltInput(event, s_replayingFigure, FreeVertices, false, closes);
}

bool ezPolygon::clickBuiltInput(QEvent *event, bool &replayFlag, int resetCount, bool takeBack,
                                CloseRule closes)
{
    if (event->type() == QEvent::None)
        return moveBackByOffset(false);
    const auto *mouse = dynamic_cast<QMouseEvent *>(event);
    if (!mouse)
        return false;
    const QPoint pos = mouse->pos();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        return clickPress(pos, replayFlag, resetCount);
    case QEvent::MouseButtonDblClick:
        return clickDoubleClick(pos, replayFlag, resetCount);
    case QEvent::MouseMove:
        // The slot after the pressed one follows the pointer, so the vertex in slot 1 stays where
        // it was pressed.
        if (m_placedCount == 1)
            m_placedCount = 2;
        // The pointer must be exactly on the vertex. Lowering the count makes that slot follow the
        // pointer again; the range test keeps the index between 0 and 11.
        if (takeBack && m_placedCount >= 1 && m_placedCount <= MaxVertices
            && m_vertices[m_placedCount - 1] == QPointF(pos))
            --m_placedCount;
        if (m_placedCount < MaxVertices)
            m_vertices[m_placedCount] = pos;
        recordDrawingStep(pos, QEvent::MouseMove);
        return false;
    case QEvent::MouseButtonRelease:
        if (!closes(*this))
            return false;
        close();
        // Cleared so that the first press of the next replayed figure starts over in clickPress().
        if (m_rerunning)
            replayFlag = false;
        recordDrawingStep(pos, QEvent::MouseButtonRelease);
        return true;
    default:
        return false;
    }
}

// Each move builds the whole figure anew from the press point and the pointer, so rounding does
// not add up during the drag.
bool ezPolygon::dragBuiltInput(QEvent *event, VertexRule rule, DragOrigin origin)
{
    const bool fromStart = origin == DragOrigin::StartPoint;
    if (event->type() == QEvent::None)
        return moveBackByOffset(fromStart);
    const auto *mouse = dynamic_cast<QMouseEvent *>(event);
    if (!mouse)
        return false;
    const QPoint pos = mouse->pos();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (m_rerunning) {
            std::fill(std::begin(m_vertices), std::end(m_vertices), QPointF(pos));
            if (fromStart)
                m_startPoint -= m_moveOffset;
        }
        recordDrawingStep(pos, QEvent::MouseButtonPress);
        return false;
    case QEvent::MouseMove: {
        // For figures kept by their first vertex, slot 0 is both read here and overwritten below.
        // The rule has to return the press point first, or the next move would start from another
        // place.
        const QPointF press = fromStart ? QPointF(m_startPoint) : m_vertices[0];
        const QVector<QPointF> built = rule(press, pos);
        const int n = qMin(built.size(), int(MaxVertices));
        for (int i = 0; i < n; ++i)
            m_vertices[i] = built[i];
        recordDrawingStep(pos, QEvent::MouseMove);
        return false;
    }
    case QEvent::MouseButtonRelease:
        // Such a figure has no vertices placed one by one, so all of them count as placed at the
        // release.
        m_placedCount = m_vertexCount;
        close();
        recordDrawingStep(pos, QEvent::MouseButtonRelease);
        return true;
    default:
        return false;
    }
}

bool ezPolygon::dragEvent(QMouseEvent *event)
{
    if (event->type() == QEvent::MouseMove) {
        const QPoint d = event->pos() - m_lastPointer;
        for (int i = 0; i < m_vertexCount; ++i)
            m_vertices[i] += d;
    }
    return ezPaint::dragEvent(event);
}

bool ezPolygon::cornerResizeEvent(QMouseEvent *event, int corner)
{
    // The press fixes the anchor, and the following moves scale around it. A move depends on this
    // press having come first.
    if (event->type() == QEvent::MouseButtonPress) {
        const QPointF anchor = cornerResizeAnchor(corner, m_topLeft, m_bottomRight,
                                                  QPointF(m_anchorX, m_anchorY));
        m_anchorX = float(anchor.x());
        m_anchorY = float(anchor.y());
        return ezPaint::cornerResizeEvent(event, corner);
    }
    if (event->type() != QEvent::MouseMove || (corner != 0 && corner != 2))
        return ezPaint::cornerResizeEvent(event, corner);

    const QPoint p = mapToItem(event->x(), event->y());
    // Keeps more than 20 pixels between the corners: with the top left at (100, 100), (121, 121)
    // is the nearest point accepted. A refused move does not reach the base class.
    if (corner == 2 && !(p.y() > m_topLeft.y() + 20 && p.x() > m_topLeft.x() + 20))
        return false;
    if (corner == 0 && !(p.y() < m_bottomRight.y() - 20 && p.x() < m_bottomRight.x() - 20))
        return false;
    if (p.x() == int(m_anchorX) || p.y() == int(m_anchorY))
        return false;
    // The factors compare the pointer with m_lastPointer and are applied to the vertices as they
    // stand, so each move builds on the one before.
    const QPointF f = cornerResizeFactors(p, m_lastPointer, QPointF(m_anchorX, m_anchorY));
    const float fx = float(f.x());
    const float fy = float(f.y());
    for (int i = 0; i < m_vertexCount; ++i) {
        QPointF &v = m_vertices[i];
        // Distances from the anchor are scaled: anchor 100, vertex 150 and a factor of 1.2 give
        // 160. A factor of exactly 1 is skipped, which saves the vertex from float rounding.
        if (fx != 1)
            v.setX(m_anchorX + (v.x() - m_anchorX) * fx);
        if (fy != 1)
            v.setY(m_anchorY + (v.y() - m_anchorY) * fy);
    }
    updateBounds();
    refreshOffsets();
    return ezPaint::cornerResizeEvent(event, corner);
}

bool ezPolygon::edgeResizeEvent(QMouseEvent *event, int edge)
{
    if (event->type() != QEvent::MouseMove)
        return ezPaint::edgeResizeEvent(event, edge);

    const QPoint p = mapToItem(event->x(), event->y());
    const QPoint c = m_rotationCentre;
    const QPoint last = m_lastPointer;
    // A last pointer level with the centre gives no distance to compare with in that direction, so
    // the move leaves the size alone.
    if (last.x() != c.x() && last.y() != c.y()) {
        const float f = edgeResizeFactor(p, c, last);
        // The size can be judged only from the finished box, so the old vertices and offsets are
        // kept to be put back if it is refused.
        QPointF vertices[MaxVertices];
        QPointF offsets[MaxVertices];
        std::copy(std::begin(m_vertices), std::end(m_vertices), vertices);
        std::copy(std::begin(m_offsets), std::end(m_offsets), offsets);
        for (int i = 0; i < m_vertexCount; ++i) {
            // Scaling the offsets moves the vertices around c: with c at 200, an offset of 50 and
            // a factor of 1.1, the offset becomes 55 and the vertex goes from 150 to 145.
            m_offsets[i] *= f;
            m_vertices[i] = QPointF(c) - m_offsets[i];
        }
        updateBounds();
        m_rotationCentre = c;
        if (refusedShapeBox(m_topLeft, m_bottomRight)) {
            std::copy(std::begin(vertices), std::end(vertices), m_vertices);
            std::copy(std::begin(offsets), std::end(offsets), m_offsets);
        }
    }
    updateBounds();
    // updateBounds() takes the centre from the box in whole pixels, which can differ slightly from
    // c. Putting c back keeps it matched to the offsets and stops the figure from creeping over
    // many moves; the frame is then updated again for this centre.
    m_rotationCentre = c;
    updateFrame();
    return ezPaint::edgeResizeEvent(event, edge);
}
