#include "tools/topToolButton.h"

#include <QMouseEvent>

topToolButton::topToolButton(const QPixmap &picture, QWidget *owner, QWidget *parent)
    : QToolButton(parent)
    , m_owner(owner)
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool);
    setObjectName(QStringLiteral("topToolButton"));
    const QPixmap shown = picture.isNull() ? picture : picture.scaledToWidth(ButtonWidth, Qt::SmoothTransformation);
    setFixedSize(ButtonWidth, shown.isNull() ? ButtonWidth : shown.height());
    setIcon(shown);
    setIconSize(size());
    setFocusPolicy(Qt::NoFocus);
    setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    if (owner)
        connect(this, SIGNAL(showMainwin()), owner, SLOT(showMainWindow()));
}

void topToolButton::mousePressEvent(QMouseEvent *event)
{
    if (m_owner)
        QMetaObject::invokeMethod(m_owner, "updateScreenSize");
    if (event->button() == Qt::LeftButton) {
        m_pressPos = event->pos();
        m_pressed = true;
        m_moved = false;
    }
    event->accept();
}

void topToolButton::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed || event->buttons() != Qt::LeftButton)
        return;
    const QPoint to = event->globalPos() - m_pressPos;
    if ((to - pos()).manhattanLength() > 3)
        m_moved = true;
    if (m_moved)
        move(to);
}

void topToolButton::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = m_pressed && !m_moved && event->button() == Qt::LeftButton;
    m_pressed = false;
    if (click)
        emit showMainwin();
}
