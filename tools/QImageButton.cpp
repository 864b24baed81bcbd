/*
 * Draws a button from one picture per state and tracks the pointer state that picks it. The mouse
 * and enter/leave handlers keep the pressed and hovered flags, pictureFor combines them with the
 * checked and enabled state, and paintEvent lays icon and text over the chosen picture. With a
 * menu, the base class's released signal leads to SlotRelease, which reads the pressed flag, so
 * the handlers must set that flag before they call the base class.
 */
#include "tools/QImageButton.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace {
// An empty path gives a null pixmap, which paintEvent skips, leaving just the icon and text.
QPixmap pictureAt(const QString &path, const char *standIn)
{
    if (path.isEmpty())
        return QPixmap();
    return QPixmap(path == QLatin1String("default") ? QString::fromLatin1(standIn) : path);
}
}

QImageButton::Picture QImageButton::pictureFor(bool pressed, bool checked, bool enabled,
                                               bool hovered)
{
    // The order of the tests sets the priority: an enabled button that is both pressed and hovered
    // gives Pressed, not Hover.
    if (!pressed && !checked && enabled && !hovered)
        return Picture::Normal;
    if ((pressed || checked) && enabled)
        return Picture::Pressed;
    if (hovered)
        return Picture::Hover;
    return Picture::Disabled;
}

QImageButton::QImageButton(QWidget *parent, const QString &tip, const QString &iconPath,
                           const QString &buttonText, bool checkable, bool menuBelow)
    : QAbstractButton(parent)
    , withMenu(menuBelow)
    , checkableFlag(checkable)
{
    setIcon(QIcon(iconPath));
    setText(buttonText);
    setToolTip(tip);
    setMinimumSize(38, 38);
    setMaximumSize(38, 38);
    setMouseTracking(true);
    if (withMenu) {
        QPalette palette;
        palette.setColor(QPalette::Window, QColor(229, 254, 182));
        palette.setColor(QPalette::Base, QColor(229, 254, 182));
        menu.setPalette(palette);
        connect(this, &QAbstractButton::released, this, &QImageButton::SlotRelease);
        connect(&menu, &QMenu::aboutToHide, this, &QImageButton::menuhide);
    }
    setPressedImage(QStringLiteral("default"));
    setHoverImage(QStringLiteral("default"));
    if (checkableFlag)
        setCheckable(true);
}

void QImageButton::setNormalImage(const QString &path)
{
    normalPicture = pictureAt(path, "");
    update();
}

void QImageButton::setPressedImage(const QString &path)
{
    pressedPicture = pictureAt(path, ":/images/button-pressed.png");
    update();
}

void QImageButton::setHoverImage(const QString &path)
{
    hoverPicture = pictureAt(path, ":/images/button-hover.png");
    update();
}

void QImageButton::setDisabledImage(const QString &path)
{
    disabledPicture = pictureAt(path, "");
    update();
}

QPoint QImageButton::menuPosition() const
{
    return mapToGlobal(QPoint(0, 0)) + QPoint(0, 31);
}

void QImageButton::sendText()
{
    // The signal takes a non-const reference, so it gets a local copy; a directly connected slot
    // that edits it leaves the button's own text alone.
    QString shown = text();
    if (!shown.isEmpty())
        emit sendButtonText(shown);
}

void QImageButton::SlotRelease()
{
    // QAbstractButton also emits released when the held pointer is dragged off the button. The
    // flag is still true then, so the menu stays shut.
    if (!pressed)
        menu.popup(menuPosition());
}

void QImageButton::menuhide()
{
    emit abhide();
}

void QImageButton::enterEvent(QEvent *event)
{
    if (!pressed && !isChecked() && isEnabled()) {
        hovered = true;
        update();
    }
    QAbstractButton::enterEvent(event);
}

void QImageButton::leaveEvent(QEvent *event)
{
    if (hovered) {
        hovered = false;
        update();
    }
    QAbstractButton::leaveEvent(event);
}

void QImageButton::mousePressEvent(QMouseEvent *event)
{
    // Set before the base handler, which repaints at once on a left press and would otherwise draw
    // the old picture.
    pressed = true;
    QAbstractButton::mousePressEvent(event);
}

void QImageButton::mouseReleaseEvent(QMouseEvent *event)
{
    pressed = false;
    QAbstractButton::mouseReleaseEvent(event);
}

void QImageButton::mouseMoveEvent(QMouseEvent *event)
{
    // Moving over the button shows and hides its tip in turn.
    if (QToolTip::isVisible() || !toolTipOnMove)
        QToolTip::hideText();
    else
        QToolTip::showText(event->globalPos(), toolTip(), this);
    QAbstractButton::mouseMoveEvent(event);
}

void QImageButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QPixmap *shown = &disabledPicture;
    switch (pictureFor(pressed, isChecked(), isEnabled(), hovered)) {
    case Picture::Normal: shown = &normalPicture; break;
    case Picture::Pressed: shown = &pressedPicture; break;
    case Picture::Hover: shown = &hoverPicture; break;
    case Picture::Disabled: break;
    }
    if (!shown->isNull())
        p.drawPixmap(0, 0, *shown);
    if (!icon().isNull()) {
        // Centres the icon whatever its size: 16 pixels in a width of 38 start at (38 - 16) / 2 =
        // 11.
        const QSize side = iconSize();
        const QRect place(QPoint((width() - side.width()) / 2, (height() - side.height()) / 2), side);
        icon().paint(&p, place, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    }
    if (!text().isEmpty())
        p.drawText(rect(), Qt::AlignCenter, text());
}
