/*
 * A floating square button that can be dragged about the screen and, when clicked, asks its owner
 * to show the main window. Press, move and release share two flags: a press arms the drag, a move
 * marks it as one, and the release emits the click signal if no move came between, then clears
 * both. Hovering changes the window's opacity through a repaint.
 */
#include "tools/topToolButton.h"

#include "main/ProgramGlobals.h"

#include <QMouseEvent>
#include <QPainter>

QPoint topToolButtonPlace(const QPoint &wanted, int screenW, int screenH)
{
    const int w = topToolButton::ButtonWidth;
    int x = wanted.x();
    int y = wanted.y();
    // The button is kept wholly on the screen: an x of -5 becomes 0, and one that would overhang
    // the right edge is drawn back until the button just fits.
    if (x + w > screenW)
        x = screenW - w;
    else if (x < 0)
        x = 0;
    if (y + w > screenH)
        y = screenH - w;
    else if (y < 0)
        y = 0;
    return QPoint(x, y);
}

qreal topToolButtonOpacity(bool hovered, bool enabled)
{
    return hovered && enabled ? 1.0 : 0.8;
}

topToolButton::topToolButton(const QPixmap &picture, QWidget *owner, QWidget *parent)
    : QToolButton(parent)
    , picture(picture)
    , owner(owner)
{
    setObjectName(QStringLiteral("topToolButton"));
    setFixedSize(ButtonWidth, ButtonWidth);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFocusPolicy(Qt::NoFocus);
    // The slot is connected by name, as the owner is known here just as a QWidget.
    if (owner)
        connect(this, SIGNAL(showMainwin()), owner, SLOT(showMainWindow()));
}

void topToolButton::enterEvent(QEvent *event)
{
    notHovered = false;
    update();
    QToolButton::enterEvent(event);
}

void topToolButton::leaveEvent(QEvent *event)
{
    notHovered = true;
    update();
    QToolButton::leaveEvent(event);
}

void topToolButton::mousePressEvent(QMouseEvent *event)
{
    // No ordinary click handling: a click is decided at the release.
    if (event->button() == Qt::LeftButton) {
        // Where in the button it was gripped; subtracting this from the global position keeps that
        // spot under the pointer during a drag.
        pressOffset = event->pos();
        pressed = true;
    }
    event->accept();
}

void topToolButton::mouseMoveEvent(QMouseEvent *event)
{
    moved = true;
    if (event->buttons() != Qt::LeftButton || !pressed)
        return;
    // Called by name for the same reason as the slot, and before the place is limited by the
    // screen size.
    if (owner)
        QMetaObject::invokeMethod(owner, "updateScreenSize");
    move(topToolButtonPlace(event->globalPos() - pressOffset, ScreenWidth, ScreenHeight));
}

void topToolButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (!moved && event->button() == Qt::LeftButton)
        emit showMainwin();
    pressed = false;
    moved = false;
}

void topToolButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture.scaled(ButtonWidth, ButtonWidth, Qt::IgnoreAspectRatio,
                                            Qt::SmoothTransformation));
    const qreal opacity = topToolButtonOpacity(!notHovered, isEnabled());
    // Opacity belongs to top-level windows. Setting it just on a change avoids a needless call at
    // each repaint.
    if (isWindow() && !qFuzzyCompare(windowOpacity(), opacity))
        setWindowOpacity(opacity);
    if (!icon().isNull()) {
        const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
        icon().paint(&painter, QRect(0, 0, ButtonWidth, ButtonWidth), Qt::AlignCenter, mode);
    }
}
