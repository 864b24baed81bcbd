// The tray icon, the bubble above it and the update badge.
#include "desktop/DeskTopWidget.h"

#include "desktop/BubbleTip.h"
#include "desktop/ClickedLabel.h"
#include "desktop/DeskNavigation.h"
#include "download/netManager.h"
#include "main/ProgramGlobals.h"
#include "store/CloudStore.h"

#include <QDebug>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QScreen>
#include <QTabWidget>
#include <QUrl>

// Tells the user about transfers and updates through the tray, a bubble and a badge. A notice
// stores its kind in m_notifyType, and a later click on the tray message reads it to choose
// between the transfer window and the video page. While the transfer window is visible, notices go
// straight to it and no bubble appears. The bubble gets its text before its place, because the
// place depends on its size.
QPoint bubblePlace(const QRect &trayGeometry, const QRect &available, const QSize &bubble)
{
    // right() and bottom() name the last pixel inside, hence the + 1: an area of 1920 by 1040 at
    // the origin and a bubble of 200 by 80 give (1720, 960).
    const QPoint corner(available.right() + 1 - bubble.width(), available.bottom() + 1 - bubble.height());
    if (trayGeometry.isEmpty())
        return corner;
    // In that area an icon at (1800, 1050) gives (1608, 965), and the bounds pull it up to (1608,
    // 960). The bubble must fit into the area, since qBound needs its lower limit not to exceed
    // the upper.
    QPoint at(trayGeometry.x() - 192, trayGeometry.y() - 85);
    at.setX(qBound(available.left(), at.x(), corner.x()));
    at.setY(qBound(available.top(), at.y(), corner.y()));
    return at;
}

// 99 still shows its number; 100 takes the other picture and showsCount is false, so the callers
// leave the label's text alone.
BadgeLook badgeLook(int count)
{
    if (count <= 99)
        return {QStringLiteral("QLabel {border-image: url(:/images/infoBtn.png);}"), true};
    return {QStringLiteral("QLabel {border-image: url(:/images/infoBtn_h.png);}"), false};
}

QString videoPageAddress(const QString &portal, const USERINFO &user)
{
    return portalAddress(QObject::tr(qPrintable(PortalUrlTVideoMy)), portal, user);
}

void DeskTopWidget::createTrayIcon()
{
    m_trayIcon = new QSystemTrayIcon(QIcon(QStringLiteral(":/images/desktop.ico")), this);
    m_trayIcon->setToolTip(tr("Cloud client - not login"));
    if (QSystemTrayIcon::isSystemTrayAvailable())
        m_trayIcon->show();
    // Without a parent until the panel's first show: polishing the panel polishes every
    // widget it holds, and the hidden transfer window is a large share of them.
    m_netManager = new netManager(this, nullptr);
    connect(m_trayIcon, &QSystemTrayIcon::messageClicked, this, &DeskTopWidget::sltClickSystemTrayIcon);
    connect(m_trayIcon, &QSystemTrayIcon::activated, this, &DeskTopWidget::LeftPress);
}

// Does nothing once the window has a parent, so it can be called at every show of the panel.
void DeskTopWidget::adoptTransferWindow()
{
    if (!m_netManager || m_netManager->parent())
        return;
    // A change of parent hides a window: one shown meanwhile stays shown.
    const bool shown = m_netManager->isVisible();
    // The flags are passed along because setParent without them would reset them and turn the
    // window into a plain child inside the panel.
    m_netManager->setParent(this, m_netManager->windowFlags());
    if (shown)
        m_netManager->show();
}

// Without a visible icon or message support the text goes to the log, so the notice is not lost.
void DeskTopWidget::showTrayMessage(const QString &title, const QString &text, int ms)
{
    if (m_trayIcon && m_trayIcon->isVisible() && QSystemTrayIcon::supportsMessages()) {
        m_trayIcon->showMessage(title, text, QSystemTrayIcon::Information, ms);
        return;
    }
    qInfo().noquote() << "[tray]" << title << "|" << text << "|" << ms << "ms";
}

// A plain click brings a hidden panel back; it never hides a visible one.
void DeskTopWidget::LeftPress(QSystemTrayIcon::ActivationReason reason)
{
    if (reason == QSystemTrayIcon::Trigger && isHidden())
        showMainWindow();
}

void DeskTopWidget::placeBubble()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, ScreenWidth, ScreenHeight);
    // An icon that is missing, or whose place the platform does not tell, gives an empty
    // rectangle, and the bubble goes to the bottom right corner.
    const QRect tray = m_trayIcon ? m_trayIcon->geometry() : QRect();
    m_bubbleTip->move(bubblePlace(tray, available, m_bubbleTip->size()));
}

void DeskTopWidget::sltSetNetmanageType(int type)
{
    // Stored before the early returns, so a type that has no bubble of its own still decides what
    // a later click opens.
    m_notifyType = type;
    if (m_netManager && m_netManager->isVisible()) {
        emit sigShowNetmanage(type);
        return;
    }
    if (type == 1)
        m_bubbleTip->showTip(tr("Application is downloading, click to view details."));
    else if (type == 2)
        m_bubbleTip->showTip(tr("Is upgrading applications, click for details."));
    else
        return;
    placeBubble();
}

void DeskTopWidget::uploadBubbleTip()
{
    m_notifyType = 0;
    if (m_netManager && m_netManager->isVisible()) {
        emit sigShowNetmanage(0);
        return;
    }
    m_bubbleTip->showTip(tr("Are uploading courseware, click to view details."));
    placeBubble();
}

// Types 0 to 2 open the transfer window, where 0 stands for uploads; 3 opens the video page and
// other values do nothing.
void DeskTopWidget::sltClickSystemTrayIcon()
{
    if (m_notifyType >= 0 && m_notifyType <= 2) {
        emit sigShowNetmanage(m_notifyType);
        return;
    }
    if (m_notifyType != 3)
        return;
    // The address carries the password digest: it is opened, never logged.
    if (!QDesktopServices::openUrl(QUrl(videoPageAddress(PortalBaseUrl, m_userInfo))))
        showPanelMessage(tr("\n\nPlease choose the appropriate browser.\n"));
}

void DeskTopWidget::decrementUpdateCount()
{
    --m_updateCount;
    // Also catches a call that comes when the count is already zero. From 100 to 99 the look
    // changes and the number is written again.
    if (m_updateCount <= 0) {
        m_infoUpdateAppLabel->hide();
        return;
    }
    const BadgeLook look = badgeLook(m_updateCount);
    m_infoUpdateAppLabel->setStyleSheet(look.styleSheet);
    if (look.showsCount)
        m_infoUpdateAppLabel->setText(QString::number(m_updateCount));
    m_infoUpdateAppLabel->setToolTip(tr("You have %1 update news, please click to view").arg(m_updateCount));
    m_infoUpdateAppLabel->show();
}

void DeskTopWidget::sltopenUpdatetab()
{
    openAppList();
    // The tab is chosen after openAppList, which puts a reused store on tab 0. The pointer is null
    // if the opening was refused and no store existed.
    if (m_appStore)
        m_appStore->tabWidget()->setCurrentIndex(1);
    m_infoUpdateAppLabel->hide();
}
