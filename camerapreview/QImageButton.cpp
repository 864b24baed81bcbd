/*
 * Draws a button from pictures chosen by its state. The mouse handlers keep m_pressed and m_hover,
 * PictureFor() turns these and the checked and enabled states into one picture, and paintEvent()
 * draws it with icon, text and frame on top. The handlers also pass their events to
 * QAbstractButton, which does the actual clicking.
 */
#include "camerapreview/QImageButton.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace quadrivo {

// The order of the tests matters: pressed or checked beats hovering while enabled, but a disabled
// button that is still hovered gets Hover. Disabled is reached only when the button is neither
// enabled nor hovered.
ButtonPicture PictureFor(bool pressed, bool checked, bool enabled, bool hovering)
{
    if (!pressed && !checked && enabled && !hovering)
        return ButtonPicture::Normal;
    if ((pressed || checked) && enabled)
        return ButtonPicture::Pressed;
    if (hovering)
        return ButtonPicture::Hover;
    return ButtonPicture::Disabled;
}

QImageButton::QImageButton(QWidget *parent, const QString &toolTip, const QString &iconPath,
                           const QString &text)
    : QAbstractButton(parent)
{
    setIcon(QIcon(iconPath));
    setText(text);
    setToolTip(toolTip);
    // Without tracking, move events come only while a mouse button is held, and the tip could not
    // follow a free pointer.
    setMouseTracking(true);
}

void QImageButton::SetButtonImages(const QString &normal, const QString &pressed,
                                   const QString &hover)
{
    // An empty path clears the picture; paintEvent() skips null pixmaps.
    m_normal = normal.isEmpty() ? QPixmap() : QPixmap(normal);
    m_pressedPicture = pressed.isEmpty() ? QPixmap() : QPixmap(pressed);
    m_hoverPicture = hover.isEmpty() ? QPixmap() : QPixmap(hover);
    update();
}

ButtonPicture QImageButton::shownPicture() const
{
    return PictureFor(m_pressed, isChecked(), isEnabled(), m_hover);
}

void QImageButton::enterEvent(QEvent *event)
{
    // Hover begins only on an enabled button that is neither pressed nor checked, while leaving
    // clears it in any state.
    if (!m_pressed && !isChecked() && isEnabled()) {
        m_hover = true;
        update();
    }
    QAbstractButton::enterEvent(event);
}

void QImageButton::leaveEvent(QEvent *event)
{
    if (m_hover) {
        m_hover = false;
        update();
    }
    QAbstractButton::leaveEvent(event);
}

void QImageButton::mousePressEvent(QMouseEvent *event)
{
    m_pressed = true;
    QAbstractButton::mousePressEvent(event);
}

void QImageButton::mouseReleaseEvent(QMouseEvent *event)
{
    // Cleared before the base handler, which may emit clicked(), so that slots and repaints
    // already see the button released.
    m_pressed = false;
    QAbstractButton::mouseReleaseEvent(event);
}

void QImageButton::mouseMoveEvent(QMouseEvent *event)
{
    // A tip that is showing is hidden by the next move; a new one appears only on a move that
    // finds none.
    if (QToolTip::isVisible())
        QToolTip::hideText();
    else if (m_tipFollowsMouse)
        QToolTip::showText(event->globalPos(), toolTip(), this);
    QAbstractButton::mouseMoveEvent(event);
}

void QImageButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPixmap *picture = &m_disabled;
    switch (shownPicture()) {
    case ButtonPicture::Normal: picture = &m_normal; break;
    case ButtonPicture::Pressed: picture = &m_pressedPicture; break;
    case ButtonPicture::Hover: picture = &m_hoverPicture; break;
    case ButtonPicture::Disabled: break;
    }
    // Later layers cover earlier ones. The picture is stretched to the whole button.
    if (!picture->isNull())
        painter.drawPixmap(rect(), *picture);
    if (!icon().isNull())
        icon().paint(&painter, rect(), Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    if (!text().isEmpty())
        painter.drawText(rect(), Qt::AlignCenter, text());
    if (m_frame) {
        const QColor colour = isEnabled() ? m_frameColor : QColor(Qt::darkGray);
        painter.setPen(colour);
        painter.setBrush(colour);
        // Pen and brush share the colour, so this is a solid block; a one-pixel pen makes it 24 by
        // 12 pixels.
        painter.drawRect(4, 4, 23, 11);
    }
}

} // namespace quadrivo
