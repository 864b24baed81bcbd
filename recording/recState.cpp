/*
 * Shows one of two stacked labels in a small frameless window and lets the user drag it. The mouse
 * handlers pass events to m_drag, which works out the corner, and keptOnScreen limits it before
 * the window moves. The desktop size is taken once, in the constructor, and used for both the
 * first position and later limits.
 */
#include "recording/recState.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>

namespace {
QRect recStateDesktop()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // The virtual geometry spans the joined screens of the desktop, so the indicator can be
    // dragged from one to another.
    return screen ? screen->virtualGeometry() : QRect();
}
}

recState::recState(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_screenWidth(recStateDesktop().width())
    , m_screenHeight(recStateDesktop().height())
    , m_playing(new QLabel(this))
    , m_paused(new QLabel(this))
{
    setFixedSize(Side, Side);
    m_playing->setFixedSize(Side, Side);
    m_playing->setStyleSheet(QStringLiteral(
        "QLabel {border-image: url(:/images/rec_play.png);background-color: transparent;}"));
    m_paused->setFixedSize(Side, Side);
    m_paused->setStyleSheet(QStringLiteral("QLabel {background-image: url(:/images/rec_pause.png);}"));
    m_paused->hide();
    setAttribute(Qt::WA_TranslucentBackground);
    // Leaves a gap of one side to the right and below: on 1920 x 1080 the corner is (1856, 1016).
    move(m_screenWidth - 2 * Side, m_screenHeight - 2 * Side);
}

void recState::sltSetState(bool state)
{
    m_recording = state;
    m_playing->setVisible(state);
    m_paused->setVisible(!state);
}

QPoint recState::keptOnScreen(const QPoint &corner, int screenWidth, int screenHeight)
{
    int x = qMax(0, corner.x());
    int y = qMax(0, corner.y());
    // The far edges are tested after the near ones and so have the last word. On a width of 1920,
    // x = 1900 would end at 1932 and is set back to 1888.
    if (x + Side >= screenWidth)
        x = screenWidth - Side;
    if (y + Side >= screenHeight)
        y = screenHeight - Side;
    return QPoint(x, y);
}

void recState::mousePressEvent(QMouseEvent *event)
{
    m_drag.press(event, this);
}

void recState::mouseMoveEvent(QMouseEvent *event)
{
    QPoint corner;
    if (m_drag.move(event, &corner))
        move(keptOnScreen(corner, m_screenWidth, m_screenHeight));
}

void recState::mouseReleaseEvent(QMouseEvent *event)
{
    QPoint corner;
    // The corner is not used, as the move events have already placed the window; the call is
    // needed to end the drag.
    if (!m_drag.release(event, &corner))
        return;
    if (!isActiveWindow())
        activateWindow();
}
