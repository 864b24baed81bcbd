// The panel's side of the login: the login dialog and the user card, the tray, the
// user pop-up, the portal pages and the logout.
#include "desktop/DeskTopWidget.h"

#include "cloud/CloudApi.h"
#include "cloud/LoginDialog.h"
#include "cloud/MonitorThread.h"
#include "cloud/RefreshTokenThread.h"
#include "cloud/UserInfoWin.h"
#include "cloud/UserWidget.h"
#include "desktop/deskMsgBar.h"
#include "main/ProgramGlobals.h"
#include "platform/PromptService.h"

#include <QComboBox>
#include <QCursor>
#include <QDebug>
#include <QDesktopServices>
#include <QLabel>
#include <QMovie>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QUrl>

namespace {

// The user's id and password digest travel in the address, never in the clear.
QString portalAddress(const QString &page, const QString &base, const USERINFO &user)
{
    return page.arg(base, QString::fromLatin1(QUrl::toPercentEncoding(user.UserID)),
                    QString::fromLatin1(QUrl::toPercentEncoding(user.UserPwd)));
}

}

DeskTopWidget::~DeskTopWidget()
{
    closeUserInfoWin();
    if (tokenThread)
        tokenThread->stop();
}

void DeskTopWidget::createTrayIcon()
{
    m_trayIcon = new QSystemTrayIcon(QIcon(QStringLiteral(":/images/desktop.ico")), this);
    m_trayIcon->setToolTip(tr("Cloud client - not login"));
    if (QSystemTrayIcon::isSystemTrayAvailable())
        m_trayIcon->show();
}

void DeskTopWidget::createLoginPages()
{
    m_userWidget = new UserWidget(this, this, currentUser);
    m_userWidget->move(16, 40);
    m_userWidget->hide();
    m_loginDialog = new LoginDialog(this, this);
    m_loginDialog->move(16, 40);
    m_userInfoTimer = new QTimer(this);
    m_userInfoTimer->setInterval(UserInfoCheckMs);
    connect(m_userInfoTimer, &QTimer::timeout, this, &DeskTopWidget::checkUserInfoWinSlot);
}

void DeskTopWidget::showTrayMessage(const QString &title, const QString &text, int ms)
{
    if (m_trayIcon->isVisible() && QSystemTrayIcon::supportsMessages()) {
        m_trayIcon->showMessage(title, text, QSystemTrayIcon::Information, ms);
        return;
    }
    qInfo().noquote() << "[tray]" << title << "|" << text << "|" << ms << "ms";
}

void DeskTopWidget::checkLogonState()
{
    if (currentUser.UserID.isEmpty())
        return;
    m_trayIcon->setToolTip(tr("Duvidudoz avovo client - %1 version: %2").arg(currentUser.UserRealname, AppVersion));
    loggedIn = true;
    if (networkOnline) {
        if (!tokenThread) {
            tokenThread = new RefreshTokenThread;
            tokenThread->setParent(this);
            connect(tokenThread, &RefreshTokenThread::sigRefreshFalure, this, &DeskTopWidget::sltRefreshFalure);
        }
        if (!tokenThread->isRunning()) {
            tokenThread->setUrl(DefaultPortalUrl);
            tokenThread->start(QThread::InheritPriority);
        }
    }
    m_userWidget->setUserInfo(currentUser, localLogin);
    m_userWidget->show();
    m_loginDialog->hide();
}

void DeskTopWidget::sltCenterNetState(bool reachable)
{
    if (!reachable)
        return;
    if (!networkOnline && !currentUser.UserID.isEmpty()) {
        QTimer::singleShot(m_reloginDelayMs, this, [this] {
            if (!currentUser.UserID.isEmpty())
                m_loginDialog->startLogin(currentUser.UserEmail, currentUser.UserPwd, false);
        });
    }
    networkOnline = true;
}

void DeskTopWidget::sltRefreshFalure(bool reachable)
{
    // What a lost token does to the login belongs to the panel's logout handling.
    qInfo() << "[login] the token renewal failed; the cloud was" << (reachable ? "reachable" : "unreachable");
}

void DeskTopWidget::LookUserInfo()
{
    if (!m_userInfoWin) {
        m_userInfoWin = new UserInfoWin(this, currentUser, localLogin);
        const QPoint at = x() > 299 ? QPoint(x() - 300, y() + 43) : QPoint(x() + width() + 1, y() + 43);
        m_userInfoWin->setGeometry(QRect(at, QSize(299, 134)));
    }
    m_userInfoWin->show();
    m_userInfoTimer->start();
}

void DeskTopWidget::checkUserInfoWinSlot()
{
    const QPoint cursor = QCursor::pos();
    const QRect picture(x() + 12, y() + 42, 48, 48);
    if (m_userInfoWin && (m_userInfoWin->geometry().contains(cursor) || picture.contains(cursor)))
        return;
    closeUserInfoWin();
}

void DeskTopWidget::closeUserInfoWin()
{
    if (m_userInfoTimer)
        m_userInfoTimer->stop();
    if (m_userInfoWin) {
        m_userInfoWin->close();
        delete m_userInfoWin;
    }
}

void DeskTopWidget::showPanelMessage(const QString &text)
{
    auto *box = new deskMsgBar(this, 0, QStringLiteral(":/images/MsgBar.png"), text, 0);
    PromptService::exec(box, text);
    delete box;
}

void DeskTopWidget::openPortal(const QString &loggedOutPage, const QString &base, const QString &loggedInPage)
{
    const QString address = loggedIn ? portalAddress(loggedInPage, PortalBaseUrl, currentUser)
                                     : loggedOutPage.arg(base);
    if (!QDesktopServices::openUrl(QUrl(address)))
        showPanelMessage(tr("\n\nPlease choose the appropriate browser.\n"));
}

void DeskTopWidget::openPersonalRoom()
{
    openPortal(tr("%1/sns/"), PortalBaseUrl, tr(qPrintable(PortalUrlUserSpace)));
}

void DeskTopWidget::openHomepage()
{
    openPortal(tr("%1/"), DefaultPortalUrl, tr(qPrintable(PortalUrlDefault)));
}

void DeskTopWidget::openMyschool()
{
    if (currentUser.SiteUrl.isEmpty() || !networkOnline) {
        showPanelMessage(tr("\n\n   You don't have to join the school.\n"));
        return;
    }
    if (!QDesktopServices::openUrl(QUrl(currentUser.SiteUrl)))
        showPanelMessage(tr("\n\nPlease choose the appropriate browser.\n"));
}

void DeskTopWidget::UserLogout()
{
    auto *box = new deskMsgBar(this, 1, QStringLiteral(":/images/MsgBar.png"),
                               tr("\n\n  Confirm the log out?\n"), 0);
    PromptService::exec(box, box->text());
    const int answer = box->answer;
    delete box;
    if (answer == 0) {
        USERINFO empty;
        empty.clear();
        if (GlobalMonitorThread) {
            GlobalMonitorThread->clearUserInfo();
            GlobalMonitorThread->publishUserInfo(empty);
        }
        m_trayIcon->setToolTip(tr("Cloud client - not login"));
        checkLogOutState();
    }
    closeUserInfoWin();
}

void DeskTopWidget::checkLogOutState()
{
    if (GlobalMonitorThread && !GlobalMonitorThread->readUserInfo().UserID.isEmpty())
        return;
    if (tokenThread) {
        // A stopped renewal thread cannot run again; the next login makes a new one.
        RefreshTokenThread *old = tokenThread;
        tokenThread = nullptr;
        disconnect(old, nullptr, this, nullptr);
        old->stop();
        connect(old, &QThread::finished, old, &QObject::deleteLater);
        if (old->isFinished())
            old->deleteLater();
    }
    loggedIn = false;
    resetLoginDialog();
    currentUser.clear();
    CloudApi::setDomainName(DefaultPortalUrl);
    PortalBaseUrl = DefaultPortalUrl;
}

void DeskTopWidget::resetLoginDialog()
{
    m_userWidget->hide();
    m_loginDialog->busyOverlay()->hide();
    m_loginDialog->movie()->stop();
    m_loginDialog->setLoginRunning(false);
    m_loginDialog->setServerReached(false);
    m_loginDialog->show();
    m_loginDialog->nameEdit()->setFocus();
}
