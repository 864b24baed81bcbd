/*
 * Turns mouse events into window corners: each is the start corner plus the pointer's whole travel
 * since the press, so skipped move events add no error.
 */
#include "recording/WindowDrag.h"

#include <QMouseEvent>
#include <QWidget>

bool WindowDrag::press(QMouseEvent *event, const QWidget *window)
{
    if (event->button() != Qt::LeftButton)
        return false;
    m_dragging = true;
    m_pressGlobal = event->globalPos();
    m_startCorner = window->pos();
    return true;
}

bool WindowDrag::move(QMouseEvent *event, QPoint *corner) const
{
    // The held buttons are compared as a set, so pressing a second one suspends the drag without
    // ending it.
    if (!m_dragging || event->buttons() != Qt::LeftButton)
        return false;
    *corner = m_startCorner + (event->globalPos() - m_pressGlobal);
    return true;
}

bool WindowDrag::release(QMouseEvent *event, QPoint *corner)
{
    if (!m_dragging || event->button() != Qt::LeftButton)
        return false;
    m_dragging = false;
    *corner = m_startCorner + (event->globalPos() - m_pressGlobal);
    return true;
}
