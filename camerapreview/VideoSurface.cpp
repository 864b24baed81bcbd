/*
 * Keeps the newest frame and stretches it over the whole widget, whatever its proportions; until a
 * frame arrives the widget is black.
 */
#include "camerapreview/VideoSurface.h"

#include <QPainter>

namespace quadrivo {

VideoSurface::VideoSurface(QWidget *owner) : QWidget(owner)
{
    // paintEvent covers every pixel, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void VideoSurface::setFrame(const QImage &frame)
{
    m_frame = frame;
    ++m_shown;
    // Only schedules a paint: of several frames set before it runs, each is counted but just the
    // last is drawn.
    update();
}

void VideoSurface::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_frame.isNull())
        painter.fillRect(rect(), Qt::black);
    else
        painter.drawImage(rect(), m_frame);
}

} // namespace quadrivo
