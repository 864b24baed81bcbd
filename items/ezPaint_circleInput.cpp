// Drawing the circle and resizing it by its handles.
#include "items/ezPaint_circle.h"

#include "items/ItemPainting.h"
#include "items/ShapeResize.h"

#include <QMouseEvent>

#include <cmath>

// Press and move return false, and the release returns true. A shape's box, centre and radii come
// from the last move, so a press followed directly by a release leaves both radii at 0.
bool ezPaint_circle::creationInput(QEvent *event)
{
    const int type = event->type();
    // While the item is being rerun, a None event shifts the start point and the box back by
    // m_moveOffset. The radii stay as they are, because a shift does not change them.
    if (type == QEvent::None) {
        if (!m_rerunning)
            return false;
        m_startPoint -= m_moveOffset;
        m_topLeft -= m_moveOffset;
        m_bottomRight -= m_moveOffset;
        return true;
    }
    const auto *mouse = dynamic_cast<QMouseEvent *>(event);
    if (!mouse)
        return false;
    const QPoint pos = mouse->pos();
    switch (type) {
    case QEvent::MouseButtonPress:
        m_pressX = pos.x();
        m_pressY = pos.y();
        m_rx = m_ry = 0;
        if (m_rerunning)
            m_topLeft = m_bottomRight = QPoint(0, 0);
        recordDrawingStep(pos, type);
        return false;
    case QEvent::MouseMove: {
        m_dragX = pos.x();
        m_dragY = pos.y();
        m_rotationCentre = QPoint((m_pressX + m_dragX) / 2, (m_pressY + m_dragY) / 2);
        const float dx = float(m_pressX - m_dragX);
        const float dy = float(m_pressY - m_dragY);
        // The drag is the diameter, so the radius is half its length. A press at (0, 0) dragged to
        // (60, 80) has length 100, radius 50 and centre (30, 40).
        m_rx = m_ry = std::sqrt(dx * dx + dy * dy) / 2;
        boxFromRadii();
        // The radii are read back from the box, so from here on they run from the centre to the
        // box edge, pen margin included.
        m_rx = float(m_rotationCentre.x() - m_topLeft.x());
        m_ry = float(m_rotationCentre.y() - m_topLeft.y());
        updateFrame();
        m_axisMark1 = m_axisMark2 = m_rotationCentre;
        recordDrawingStep(pos, type);
        return false;
    }
    case QEvent::MouseButtonRelease:
        // The release clears the press and drag points, but the geometry of the last move stays.
        m_pressX = m_pressY = m_dragX = m_dragY = 0;
        recordDrawingStep(pos, type);
        return true;
    default:
        return false;
    }
}

bool ezPaint_circle::dragEvent(QMouseEvent *event)
{
    if (event->type() == QEvent::MouseMove) {
        // The delta is taken before the base class handles the event, while m_lastPointer still
        // holds the previous position.
        const QPoint d = event->pos() - m_lastPointer;
        m_axisMark1 += d;
        m_axisMark2 += d;
    }
    return ezPaint::dragEvent(event);
}

bool ezPaint_circle::cornerResizeEvent(QMouseEvent *event, int corner)
{
    if (event->type() != QEvent::MouseMove || (corner != 0 && corner != 2))
        return ezPaint::cornerResizeEvent(event, corner);
    const QPoint p = mapToItem(event->x(), event->y());
    const int grow = shapePenMargin(m_penWidth);
    if (corner == 2) {
        // The box must stay more than 20 wide and high. With the top-left at (100, 100), a pointer
        // at (121, 121) is taken and one at (120, 150) is refused, leaving the shape unchanged.
        if (p.y() <= m_topLeft.y() + 20 || p.x() <= m_topLeft.x() + 20)
            return false;
        // paint() draws inside the box by this same margin, so growing it outward puts the corner
        // of the drawn ellipse's bounds under the pointer.
        m_bottomRight = QPoint(p.x() + grow, p.y() + grow);
    } else {
        if (p.y() >= m_bottomRight.y() - 20 || p.x() >= m_bottomRight.x() - 20)
            return false;
        m_topLeft = QPoint(p.x() - grow, p.y() - grow);
    }
    // The order matters: the centre comes from the new box, the radii from the new centre, and the
    // marks from the radii. The two radii may now differ, which turns the circle into an ellipse.
    recentre();
    m_rx = float(m_rotationCentre.x() - m_topLeft.x());
    m_ry = float(m_rotationCentre.y() - m_topLeft.y());
    updateFrame();
    placeAxisMarks();
    return ezPaint::cornerResizeEvent(event, corner);
}

bool ezPaint_circle::edgeResizeEvent(QMouseEvent *event, int edge)
{
    if (event->type() != QEvent::MouseMove)
        return ezPaint::edgeResizeEvent(event, edge);
    const QPoint p = mapToItem(event->x(), event->y());
    const QPoint c = m_rotationCentre;
    const QPoint last = m_lastPointer;
    if (last.x() != c.x() && last.y() != c.y()) {
        const float f = edgeResizeFactor(p, c, last);
        const float rx = m_rx, ry = m_ry;
        const QPoint topLeft = m_topLeft, bottomRight = m_bottomRight;
        // One factor for both radii keeps the proportions: 40 and 20 with a factor of 1.5 become
        // 60 and 30.
        m_rx *= f;
        m_ry *= f;
        boxFromRadii();
        // A refused box puts radii, centre and both corners back together, so they still agree
        // when the frame and marks are rebuilt below.
        if (refusedShapeBox(m_topLeft, m_bottomRight)) {
            m_rx = rx;
            m_ry = ry;
            m_rotationCentre = c;
            m_topLeft = topLeft;
            m_bottomRight = bottomRight;
        }
        updateFrame();
        placeAxisMarks();
    }
    // The pointer goes on being followed even while it crosses the centre's row or column.
    return ezPaint::edgeResizeEvent(event, edge);
}
