/*
 * Gives the player a native surface to draw into and hands the mouse over it to the owning
 * PlayMainWin. A left press marks a pending click in the owner; the owner drops the mark when a
 * drag follows, and otherwise toggles pause on release.
 */
#include "desktop/PlayWin.h"

#include "desktop/PlayMainWin.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

PlayWin::PlayWin(PlayMainWin *owner, int index)
    : QWidget(owner, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_owner(owner)
    , m_index(index)
{
    // The player needs a window of its own to draw into.
    setAttribute(Qt::WA_NativeWindow);
    // With the next attribute, keeps Qt from erasing the surface before paintEvent, which would
    // flicker over the picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMinimumSize(1, 1);
    show();
}

void PlayWin::paintEvent(QPaintEvent *event)
{
    // While a file plays the player draws here; painting would cover its picture.
    if (PlayMainWin::playState != PlayMainWin::Stopped)
        return;
    QPainter painter(this);
    painter.fillRect(event->rect(), QColor(0, 0, 0, 255));
}

void PlayWin::passOn(QMouseEvent *event)
{
    // The local position is recomputed for the owner's coordinates. The copy can live on the stack
    // because sendEvent delivers it before returning.
    QMouseEvent copy(event->type(), m_owner->mapFromGlobal(event->globalPos()), event->windowPos(),
                     event->screenPos(), event->button(), event->buttons(), event->modifiers(),
                     Qt::MouseEventSynthesizedByApplication);
    QCoreApplication::sendEvent(m_owner, &copy);
}

void PlayWin::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_owner->m_clickPending = true;
        passOn(event);
    }
}

void PlayWin::mouseReleaseEvent(QMouseEvent *event)
{
    passOn(event);
}

void PlayWin::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() == Qt::LeftButton)
        passOn(event);
}
