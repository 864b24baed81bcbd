/*
 * Keeps an item's points in step with its box: the displacement of a drag, a move, a restore or a
 * replay's step back also goes to the subclass through shiftPoints.
 */
#include "items/PointCarrier.h"

#include <QMouseEvent>

#include <algorithm>

bool PointCarrier::dragEvent(QMouseEvent *event)
{
    // Shifted before the base handles the event, while m_lastPointer still has its value from
    // entry.
    if (event->type() == QEvent::MouseMove)
        shiftPoints(event->pos() - m_lastPointer);
    return ezPaint::dragEvent(event);
}

void PointCarrier::moveTo(int x, int y)
{
    shiftPoints(moveStartTo(QPoint(x, y)));
    recentre();
    updateFrame();
}

void PointCarrier::setCentre(int x, int y)
{
    shiftPoints(moveCentreTo(QPoint(x, y)));
    recentre();
    updateFrame();
}

void PointCarrier::restoreGeometry(const QVector<ezOpStep> &steps)
{
    // The base reports no displacement here, so it is measured: a corner going from (10, 10) to
    // (25, 4) shifts the points by (15, -6).
    const QPoint before = m_topLeft;
    ezPaint::restoreGeometry(steps);
    shiftPoints(m_topLeft - before);
}

bool PointCarrier::moveBackByOffset()
{
    if (!m_rerunning)
        return false;
    shiftPoints(-m_moveOffset);
    m_topLeft -= m_moveOffset;
    m_bottomRight -= m_moveOffset;
    return true;
}

void PointCarrier::spanBox(const QPoint &p)
{
    m_topLeft = QPoint(std::min(m_topLeft.x(), p.x()), std::min(m_topLeft.y(), p.y()));
    m_bottomRight = QPoint(std::max(m_bottomRight.x(), p.x()), std::max(m_bottomRight.y(), p.y()));
}

void PointCarrier::commitDrawing(int pointCount)
{
    // A replay must not record the drawing again.
    if (m_rerunning)
        return;
    m_history.addStep(pointCount, 0, 0);
    m_history.commitRecord();
}
