/*
 * Takes the whole board on the first draw, paints the shutter on the next ones and hands the
 * picture on when frame is back at 0.
 */
#include "tools/Camera_full.h"

#include <QPainter>

Camera_full::Camera_full(int width, int height)
    : Camera(width, height)
{
}

void Camera_full::draw(QPainter *painter, QPixmap board)
{
    if (!painter)
        return;
    if (!captured) {
        startPoint = QPoint(0, 0);
        shoot(board);
        return;
    }
    if (frame != 0) {
        drawShutter(painter);
        return;
    }
    const QImage taken = picture.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    captured = false;
    ready = false;
    emit sigle_Pixmap(taken, QPoint(50, 50));
}
