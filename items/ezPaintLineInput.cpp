// Drawing the line and reshaping it by its handles.
#include "items/ezPaintLine.h"

#include "items/ShapeResize.h"
#include "main/ProgramGlobals.h"

#include <QMouseEvent>

namespace {
// Both limits of the narrow range are refused, but sides under 4 pass: a level plain line with a
// pen of 1 has a box height of 2 and can still be resized.
bool refusedLineBox(const QPoint &topLeft, const QPoint &bottomRight)
{
    const int width = bottomRight.x() - topLeft.x();
    const int height = bottomRight.y() - topLeft.y();
    // Boxes of 4 to 10 px lose their handles under the frame; a screen-sized one the board.
    return width >= ScreenWidth || height >= ScreenHeight || (width >= 4 && width <= 10)
           || (height >= 4 && height <= 10);
}
}

bool ezPaintLine::creationInput(QEvent *event)
{
    const auto *mouse = dynamic_cast<QMouseEvent *>(event);
    const int type = event->type();
    // An event of type None carries no pointer position, so it is dealt with ahead of the mouse
    // check. In a rerun it takes m_moveOffset back off the ends and the box together and finishes
    // the drawing.
    if (type == QEvent::None) {
        if (!m_rerunning)
            return false;
        moveEnds(-m_moveOffset.x(), -m_moveOffset.y());
        m_topLeft -= m_moveOffset;
        m_bottomRight -= m_moveOffset;
        return true;
    }
    if (!mouse)
        return false;
    const QPoint pos = mouse->pos();
    switch (type) {
    case QEvent::MouseButtonPress:
        m_lastPointer = pos;
        // A live line already has both ends on its press point from the constructor; a rerun
        // starts with the ends of the finished line and has to collapse them first.
        if (m_rerunning) {
            m_x1 = m_x2 = pos.x();
            m_y1 = m_y2 = pos.y();
        }
        recordDrawingStep(pos, type);
        return false;
    case QEvent::MouseMove:
        m_x2 = pos.x();
        m_y2 = pos.y();
        updateBounds();
        recordDrawingStep(pos, type);
        return false;
    case QEvent::MouseButtonRelease:
        // The release position is only recorded: the line ends where the last move put it. The box
        // comes first, as the offsets are measured from the centre it yields.
        updateBounds();
        refreshOffsets();
        recordDrawingStep(pos, type);
        return true;
    default:
        return false;
    }
}

bool ezPaintLine::dragEvent(QMouseEvent *event)
{
    if (event->type() == QEvent::MouseMove) {
        // The shift is measured from m_lastPointer before the base class handles the same event.
        const QPoint d = event->pos() - m_lastPointer;
        moveEnds(d.x(), d.y());
    }
    return ezPaint::dragEvent(event);
}

bool ezPaintLine::cornerResizeEvent(QMouseEvent *event, int corner)
{
    if (event->type() == QEvent::MouseButtonPress) {
        // The anchor is fixed at the press and kept in the item, so every following move scales
        // about the same point.
        const QPointF anchor = cornerResizeAnchor(corner, m_topLeft, m_bottomRight,
                                                  QPointF(m_anchorX, m_anchorY));
        m_anchorX = float(anchor.x());
        m_anchorY = float(anchor.y());
        return ezPaint::cornerResizeEvent(event, corner);
    }
    if (event->type() != QEvent::MouseMove)
        return ezPaint::cornerResizeEvent(event, corner);

    const QPoint p = mapToItem(event->x(), event->y());
    // A move onto the anchor's column or row is dropped whole. Each move multiplies the distance
    // left from the last one, so a side scaled to nothing could never grow again.
    if (p.x() == int(m_anchorX) || p.y() == int(m_anchorY))
        return false;
    const QPointF f = cornerResizeFactors(p, m_lastPointer, QPointF(m_anchorX, m_anchorY));
    const float fx = float(f.x());
    const float fy = float(f.y());
    // With the anchor at 100, an end at 140 and a factor of 1.5, the end goes to 160. An axis with
    // factor 1 is left alone, which spares it needless rounding.
    if (fx != 1) {
        m_x1 = m_anchorX + (m_x1 - m_anchorX) * fx;
        m_x2 = m_anchorX + (m_x2 - m_anchorX) * fx;
    }
    if (fy != 1) {
        m_y1 = m_anchorY + (m_y1 - m_anchorY) * fy;
        m_y2 = m_anchorY + (m_y2 - m_anchorY) * fy;
    }
    updateBounds();
    refreshOffsets();
    return ezPaint::cornerResizeEvent(event, corner);
}

bool ezPaintLine::edgeResizeEvent(QMouseEvent *event, int edge)
{
    if (event->type() != QEvent::MouseMove)
        return ezPaint::edgeResizeEvent(event, edge);

    const QPoint p = mapToItem(event->x(), event->y());
    const QPoint c = m_rotationCentre;
    const QPoint last = m_lastPointer;
    // Both differences are divisors below, so a last pointer level with the centre on either axis
    // skips the scaling; the base class still gets the event.
    if (last.x() != c.x() && last.y() != c.y()) {
        // One factor, the mean of the two axis ratios, scales both axes whichever edge is held.
        // With the centre at (100, 100), a pointer going from (120, 110) to (130, 115) gives 1.5
        // on each axis, and an end at x 140 moves to 160.
        const float f = (float(p.y() - c.y()) / float(last.y() - c.y())
                         + float(p.x() - c.x()) / float(last.x() - c.x())) * 0.5f;
        const float x1 = m_x1, y1 = m_y1, x2 = m_x2, y2 = m_y2;
        m_x1 = c.x() + (x1 - c.x()) * f;
        m_y1 = c.y() + (y1 - c.y()) * f;
        m_x2 = c.x() + (x2 - c.x()) * f;
        m_y2 = c.y() + (y2 - c.y()) * f;
        updateBounds();
        // The new box is known only after updateBounds, so the ends are tried first and put back
        // if it is refused.
        if (refusedLineBox(m_topLeft, m_bottomRight)) {
            m_x1 = x1;
            m_y1 = y1;
            m_x2 = x2;
            m_y2 = y2;
        }
    }
    // Needed again after a refusal, to rebuild the box and centre from the restored ends before
    // the offsets are taken.
    updateBounds();
    refreshOffsets();
    return ezPaint::edgeResizeEvent(event, edge);
}
