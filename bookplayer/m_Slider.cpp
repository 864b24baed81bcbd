/*
 * Turns mouse events into at most one sliderRelease per press and a tooltip with the value, while
 * the QSlider handlers still do the dragging.
 */
#include "bookplayer/m_Slider.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>

m_Slider::m_Slider(Qt::Orientation orientation, QWidget *parent)
    : QSlider(orientation, parent)
{
}

void m_Slider::mousePressEvent(QMouseEvent *event)
{
    m_pressed = true;
    QSlider::mousePressEvent(event);
}

void m_Slider::mouseReleaseEvent(QMouseEvent *event)
{
    // Sent before the base handler runs; the flag lets only a release that follows a press here
    // report a value.
    if (m_pressed)
        emit sliderRelease(value());
    m_pressed = false;
    QSlider::mouseReleaseEvent(event);
}

void m_Slider::mouseMoveEvent(QMouseEvent *event)
{
    setToolTip(QStringLiteral("%1").arg(value()));
    QToolTip::showText(event->globalPos(), toolTip(), this);
    QSlider::mouseMoveEvent(event);
}

void m_Slider::keyPressEvent(QKeyEvent *event)
{
    // Ignored keys travel up to the parent widgets.
    event->ignore();
}
