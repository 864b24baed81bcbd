/*
 * Collects a stroke's pointer moves and paints it piece by piece; the release ends it without
 * adding its own position.
 */
#include "board/TrailPath.h"

#include <QMouseEvent>
#include <QPainter>

TrailPath::TrailPath(int x, int y)
    : m_points{QPoint(x, y)}
{
}

bool TrailPath::addEvent(QMouseEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
        m_points.append(event->pos());
        return false;
    case QEvent::MouseButtonRelease:
        return true;
    default:
        return false;
    }
}

void TrailPath::paint(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(QBrush(Qt::green, Qt::SolidPattern), 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // With four points and m_drawnUpTo at 1, segments 1-2 and 2-3 are painted and 3 is kept.
    for (int i = m_drawnUpTo; i < m_points.size() - 1; ++i) {
        painter->drawLine(m_points.at(i), m_points.at(i + 1));
        m_drawnUpTo = i + 1;
    }
}
