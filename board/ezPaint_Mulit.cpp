/*
 * Lets several items be framed, painted and dragged as one. The group holds pointers to its
 * members and takes its box from the union of their frame corners. Painting is handed to the
 * members, while a drag reaches each member before the group follows with its own box.
 */
#include "board/ezPaint_Mulit.h"

#include "board/ezCanvas.h"

#include <QMouseEvent>

#include <algorithm>
#include <limits>

ezPaint_Mulit::ezPaint_Mulit(const QList<ezPaint *> &items)
    : ezPaint(0, 0)
{
    m_typeCode = TypeCode;
    for (ezPaint *item : items) {
        if (!item)
            continue;
        m_members.append(item);
        item->setDeleted(false);
    }
    updateBounds();
    m_selected = true;
}

ezPaint_Mulit::~ezPaint_Mulit()
{
    // Only the list is emptied; the members are not deleted, because the group does not own them.
    m_members.clear();
}

QRect unionOfFrames(const QList<ezPaint *> &items)
{
    if (items.isEmpty())
        return QRect();
    // Starting from the opposite extremes lets the first corner set all four limits. Frames from
    // (10, 10) to (50, 40) and (30, 0) to (90, 20) give (10, 0) to (90, 40).
    int left = std::numeric_limits<int>::max();
    int top = std::numeric_limits<int>::max();
    int right = std::numeric_limits<int>::min();
    int bottom = std::numeric_limits<int>::min();
    for (const ezPaint *item : items) {
        for (int corner : {ezPaint::FrameTopLeft, ezPaint::FrameTopRight,
                           ezPaint::FrameBottomLeft, ezPaint::FrameBottomRight}) {
            const QPoint p = item->framePoint(corner);
            left = std::min(left, p.x());
            top = std::min(top, p.y());
            right = std::max(right, p.x());
            bottom = std::max(bottom, p.y());
        }
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

void ezPaint_Mulit::updateBounds()
{
    // With no members the previous box stays.
    if (m_members.isEmpty())
        return;
    const QRect box = unionOfFrames(m_members);
    m_topLeft = box.topLeft();
    m_bottomRight = box.bottomRight();
    recentre();
    updateFrame();
}

void ezPaint_Mulit::paint(QPainter *painter, int x, int y)
{
    for (ezPaint *member : qAsConst(m_members))
        ezCanvas::drawItemShortOfEdges(member, painter, x, y);
}

bool ezPaint_Mulit::dragEvent(QMouseEvent *event)
{
    for (ezPaint *member : qAsConst(m_members))
        member->dragEvent(event);
    if (event->type() == QEvent::MouseButtonPress) {
        m_lastPointer = event->pos();
        m_moved = false;
        return false;
    }
    return ezPaint::dragEvent(event);
}
