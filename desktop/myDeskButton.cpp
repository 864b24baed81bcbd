/*
 * Draws a desktop tile, opens its address on a click and starts a drag on a move. A press only
 * records the held buttons and clears the drag flag; the following move or release decides between
 * dragging and opening. Both the clicked signal and a plain left release end in openUrlSLot, which
 * answers placeholder addresses with a message, clears the unread badge and then tries the
 * browser. A drag carries the tile's picture and a payload for the desktop page, and blocks until
 * the drop is over.
 */
#include "desktop/myDeskButton.h"

#include "cloud/CloudApi.h"
#include "desktop/DeskNavigation.h"
#include "desktop/DeskTopWidget.h"
#include "desktop/MenuButton.h"
#include "desktop/deskMsgBar.h"
#include "desktop/myDesktop.h"
#include "platform/PromptService.h"

#include <QDebug>
#include <QDesktopServices>
#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

namespace {
myDeskButton::DragRunner s_myDeskButtonDragRunner;
}

// Above 99 the number is dropped and the other picture stands alone: 99 gives the text "99", 100
// gives an empty text.
DeskBadgeLook deskBadgeLook(int unread)
{
    if (unread > 99)
        return {QStringLiteral("border-image: url(:/images/infoBtn_h.png);"), QString()};
    return {QStringLiteral("border-image: url(:/images/infoBtn.png);"), QString::number(unread)};
}

myDeskButton::myDeskButton(const QPixmap &icon, const QPixmap &secondIcon, const QString &title,
                           const QString &tooltip, const QString &address, myDesktop *desktop)
    : QToolButton(desktop)
    , m_title(title)
    , m_icon(icon)
    , m_secondIcon(secondIcon)
    , m_tooltip(tooltip)
    , m_address(address)
    , m_desktop(desktop)
{
    setFixedSize(58, 80);
    setText(m_title);
    setToolTip(m_tooltip);
    setCursor(Qt::PointingHandCursor);
    // The unread count is asked for only here, so the badge shows the number at construction. The
    // owner check also guarantees that m_desktop is set when showUnreadBadge reads its user.
    DeskTopWidget *owner = m_desktop ? m_desktop->owner() : nullptr;
    if (m_title == tr("The message center") && owner && owner->isNetworkOnline())
        showUnreadBadge();
    setStyleSheet(QStringLiteral("QToolButton{ background-color:transparent;}"));
    connect(this, &QToolButton::clicked, this, &myDeskButton::openUrlSLot);
}

void myDeskButton::setDragRunner(DragRunner runner)
{
    s_myDeskButtonDragRunner = std::move(runner);
}

void myDeskButton::setGridPos(int x, int y)
{
    m_gridX = x;
    m_gridY = y;
}

void myDeskButton::showUnreadBadge()
{
    const int unread = CloudApi::getUnreadableMsgCount(m_desktop->user().UserID);
    if (unread <= 0)
        return;
    // This makes the tooltip differ from the title, which is how openUrlSLot later knows that
    // there is a badge to clear.
    m_tooltip = tr("You have %1 unread message, please click to view").arg(unread);
    setToolTip(m_tooltip);
    const DeskBadgeLook look = deskBadgeLook(unread);
    m_infoLabel = new QLabel(this);
    m_infoLabel->setObjectName(QStringLiteral("m_infoLabel"));
    m_infoLabel->setGeometry(35, 15, 20, 22);
    m_infoLabel->setAlignment(Qt::AlignCenter);
    m_infoLabel->setStyleSheet(look.styleSheet);
    m_infoLabel->setText(look.text);
}

void myDeskButton::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect iconPlace(5, 17, 48, 48);
    painter.drawPixmap(iconPlace.topLeft(),
                       m_icon.scaled(iconPlace.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    // The hover picture goes over the icon and under the caption, so the order of drawing matters.
    // A disabled tile never gets it.
    if (!m_outside && isEnabled()) {
        painter.drawPixmap(iconPlace.topLeft(), QPixmap(QStringLiteral(":images/deskBtn_h.png"))
                                                    .scaled(iconPlace.size(), Qt::IgnoreAspectRatio,
                                                            Qt::FastTransformation));
    }
    QFont font = painter.font();
    font.setWeight(50);
    font.setPixelSize(12);
    painter.setFont(font);
    // Any colour name other than these two, or a missing owner, leaves the painter's default pen.
    const QString colour = m_desktop && m_desktop->owner() ? m_desktop->owner()->labelColor() : QString();
    if (colour == QLatin1String("white"))
        painter.setPen(QColor(255, 255, 255, 255));
    else if (colour == QLatin1String("black"))
        painter.setPen(QColor(0, 0, 0, 255));
    // The rectangle is shifted down and hangs below the tile: 80 high from y = 33, its centre is
    // at y = 73, so the centred caption sits under the picture, which ends at y = 65.
    painter.drawText(QRect(0, 33, width(), height()), Qt::AlignCenter | Qt::TextWordWrap,
                     tileCaption(m_title, true, false));
    event->accept();
}

void myDeskButton::enterEvent(QEvent *event)
{
    m_outside = false;
    update();
    QToolButton::enterEvent(event);
}

void myDeskButton::leaveEvent(QEvent *event)
{
    m_outside = true;
    update();
    QToolButton::leaveEvent(event);
}

void myDeskButton::mousePressEvent(QMouseEvent *event)
{
    // The tool button's own press never runs: no pressed look, no clicked() by mouse.
    event->accept();
    // All held buttons are kept, not just the one that went down. With left and right held
    // together the value differs from Qt::LeftButton, and the release opens nothing.
    m_pressedButtons = int(event->buttons());
    m_dragged = false;
}

void myDeskButton::mouseReleaseEvent(QMouseEvent *event)
{
    // A release that ends a drag must not count as a click, or dropping a tile would also open its
    // page.
    if (m_dragged) {
        m_dragged = false;
        return;
    }
    // Releasing outside the tile cancels the click.
    if (m_pressedButtons == int(Qt::LeftButton) && rect().contains(event->pos()))
        openUrlSLot();
}

void myDeskButton::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    m_dragged = true;
    QPixmap picture(size());
    // A new pixmap has undefined content, so it is made transparent before the tile is rendered
    // onto it.
    picture.fill(QColor(0, 0, 0, 0));
    render(&picture, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);

    auto *data = new QMimeData;
    data->setData(QStringLiteral("image/app-pic"), tileDragPayload(event->pos()));
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(picture);
    drag->setHotSpot(event->pos());
    // The call returns when the drag has ended, so the clean-up below runs after the page has
    // handled the drop. An installed runner replaces Qt's drag loop.
    const Qt::DropAction action = s_myDeskButtonDragRunner ? s_myDeskButtonDragRunner(drag)
                                                           : drag->exec(Qt::CopyAction | Qt::MoveAction);
    drag->deleteLater();
    // Wherever the drag ended, the next one starts from its own cell.
    if (m_desktop)
        m_desktop->releaseDragOrigin();
    if (action == Qt::MoveAction)
        show();
    event->accept();
}

void myDeskButton::showDeskMessage(const QString &text)
{
    auto *box = new deskMsgBar(this, 0, QStringLiteral(":/images/MsgBar.png"), text, false);
    PromptService::exec(box, text);
    box->deleteLater();
}

// Addresses carry the user's password: they are opened, never logged.
void myDeskButton::openUrlSLot()
{
    // These words stand in the address field where there is no page to open. They are tested
    // before the cloud check because the school tile is marked as a cloud address and can still
    // hold "noschool".
    if (m_address == QLatin1String("noteacher") || m_address == QLatin1String("noclass")) {
        showDeskMessage(tr("\n\nYour child not join the class.\n"));
        return;
    }
    if (m_address == QLatin1String("noschool")) {
        showDeskMessage(tr("\n\n   You don't have to join the school.\n"));
        return;
    }
    // Runs on the first opening after a badge was shown; afterwards the tooltip equals the title
    // and the block is skipped. It comes before the opening, so the badge goes even if no browser
    // starts.
    if (m_tooltip != m_title) {
        m_tooltip = m_title;
        setToolTip(m_tooltip);
        if (m_infoLabel)
            m_infoLabel->hide();
    }
    // Only addresses marked by setCloudAddress are held to this rule; those built from the
    // program's own templates pass. The warning leaves the address out because it may contain a
    // password.
    if (m_cloudAddress && !m_address.isEmpty() && !isWebPageAddress(m_address)) {
        qWarning() << "[desk] a tile's address from the cloud is not a web address; not opened";
        return;
    }
    if (QDesktopServices::openUrl(QUrl(m_address, QUrl::TolerantMode)))
        return;
    DeskTopWidget *owner = m_desktop ? m_desktop->owner() : nullptr;
    if (owner)
        owner->openUrlFallback(m_address);
    else
        showDeskMessage(tr("\n\nPlease choose the appropriate browser.\n"));
}
