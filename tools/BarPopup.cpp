/*
 * Shows a picture as a frameless window and hides it by timer: leaving can start the countdown,
 * entering stops it and the timeout hides the window. createHideTimer has to run before the first
 * of these events, since the handlers use the timer directly.
 */
#include "tools/BarPopup.h"

#include "tools/ActionBar.h"

#include <QPainter>
#include <QTimer>

BarPopup::BarPopup(QWidget *parent, const QString &picture, const QSize &size)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_picture(picture)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setFixedSize(size);
}

void BarPopup::createHideTimer()
{
    m_hideTimer = new QTimer(this);
    connect(m_hideTimer, &QTimer::timeout, this, &BarPopup::mTimerHide);
}

void BarPopup::mTimerHide()
{
    hide();
    // The timer repeats, so it would go on firing at a hidden window.
    m_hideTimer->stop();
}

void BarPopup::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.drawImage(0, 0, m_picture);
}

void BarPopup::enterEvent(QEvent *event)
{
    m_hideTimer->stop();
    QWidget::enterEvent(event);
}

void BarPopup::leaveEvent(QEvent *event)
{
    // While the pointer rests on the bar's button the bar keeps the pop-up up.
    auto *bar = qobject_cast<ActionBar *>(parentWidget());
    if (!bar || bar->pointerAway())
        m_hideTimer->start(m_hideDelay);
    QWidget::leaveEvent(event);
}
