/*
 * Runs the shutter shared by the snapshot tools. shoot stores the picture and starts at frame 1,
 * timerEvent counts up to frameCount and then returns to 0, and that 0 tells a subclass's draw
 * that the picture can be handed on.
 */
#include "tools/Camera.h"

#include <QPainter>
#include <QTimerEvent>

namespace {
const int ShutterMs = 40;
const int BandStep = 160;
}

int shutterBand(int frame, int frameCount)
{
    // With frameCount 6, frames 1 to 6 give 160, 320, 480, 320, 160 and 0.
    return frame <= frameCount / 2 ? BandStep * frame : BandStep * (frameCount - frame);
}

Camera::Camera(int width, int height)
    : ezTools(width, height)
    , frameCount(height / BandStep)
{
}

void Camera::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == shutter.timerId()) {
        if (frame >= frameCount) {
            shutter.stop();
            frame = 0;
        } else {
            ++frame;
        }
    }
    emit m_update();
}

void Camera::shoot(const QPixmap &taken)
{
    picture = taken;
    frame = 1;
    shutter.start(ShutterMs, this);
    emit savePicture(picture);
    captured = true;
}

void Camera::drawShutter(QPainter *painter) const
{
    const int band = shutterBand(frame, frameCount);
    painter->fillRect(QRect(0, 0, boardWidth, band), Qt::darkGray);
    painter->fillRect(QRect(0, boardHeight - band, boardWidth, band), Qt::darkGray);
}
