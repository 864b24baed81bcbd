/*
 * Turns a mouse drag into a picture of part of the board. mouseInput records the two corners and
 * sets ready on release; draw then goes through three stages: the dashed outline, the shutter
 * while frame is not 0, and the hand-over, which resets the tool for the next drag.
 */
#include "tools/Camera_field.h"

#include "board/BoardManage.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

// Points (10, 60) and (40, 20) give the corner (10, 20), width 30 and height 40.
QRect snapshotRect(const QPoint &a, const QPoint &b)
{
    return QRect(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::abs(a.x() - b.x()),
                 std::abs(a.y() - b.y()));
}

Camera_field::Camera_field(int width, int height)
    : Camera(width, height)
{
}

bool Camera_field::mouseInput(QMouseEvent *event)
{
    if (!event)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        startPoint = endPoint = event->pos();
        break;
    case QEvent::MouseMove:
        endPoint = event->pos();
        break;
    case QEvent::MouseButtonRelease:
        // A click or a perfectly straight drag has no area, and QPixmap::copy takes the whole
        // pixmap when given an empty rectangle.
        if (endPoint.x() != startPoint.x() && endPoint.y() != startPoint.y())
            ready = true;
        break;
    default:
        break;
    }
    return ezTools::mouseInput(event);
}

void Camera_field::draw(QPainter *painter, QPixmap board)
{
    if (!painter)
        return;
    if (!captured) {
        const QRect rect = snapshotRect(startPoint, endPoint);
        const QColor colour = CurrentBoard ? CurrentBoard->toolColour() : QColor(Qt::blue);
        painter->setPen(QPen(colour, 3.0, Qt::DashDotLine, Qt::RoundCap, Qt::RoundJoin));
        painter->setBrush(Qt::transparent);
        painter->drawRoundedRect(rect, 20, 15);
        if (ready)
            shoot(board.copy(rect));
        return;
    }
    if (!ready)
        return;
    if (frame != 0) {
        drawShutter(painter);
        return;
    }
    const QPoint topLeft(std::min(startPoint.x(), endPoint.x()),
                         std::min(startPoint.y(), endPoint.y()));
    const QImage taken = picture.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    captured = false;
    ready = false;
    // The state is reset before the signal, so a slot that triggers a redraw finds the tool idle.
    startPoint = endPoint = QPoint(0, 0);
    emit sigle_Pixmap(taken, topLeft + QPoint(20, 20));
}
