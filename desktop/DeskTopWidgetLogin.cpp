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

void DeskTopWidget::checkLogonState()
{
    if (m_userInfo.UserID.isEmpty())
        return;
    m_trayIcon->setToolTip(tr("Duvidudoz avovo client - %1 version: %2").arg(m_userInfo.UserRealname, AppVersion));
    m_loggedIn = true;
    if (m_netState) {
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
    m_userWidget->setUserInfo(m_userInfo, localLogin);
    m_userWidget->show();
    m_loginDialog->hide();
}

void DeskTopWidget::sltCenterNetState(bool reachable)
{
    if (!reachable)
        return;
    if (!m_netState && !m_userInfo.UserID.isEmpty()) {
        QTimer::singleShot(m_reloginDelayMs, this, [this] {
            if (!m_userInfo.UserID.isEmpty())
                m_loginDialog->startLogin(m_userInfo.UserEmail, m_userInfo.UserPwd, false);
        });
    }
    m_netState = true;
}

void DeskTopWidget::sltRefreshFalure(bool reachable)
{
    // What a lost token does to the login belongs to the panel's logout handling.
    qInfo() << "[login] the token renewal failed; the cloud was" << (reachable ? "reachable" : "unreachable");
}

void DeskTopWidget::LookUserInfo()
{
    if (!m_userInfoWin) {
        m_userInfoWin = new UserInfoWin(this, m_userInfo, localLogin);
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
    auto *box = new deskMsgBar(this, 0, m_msgBarPicture, text, false);
    PromptService::exec(box, text);
    delete box;
}

void DeskTopWidget::openPortal(const QString &loggedOutPage, const QString &base, const QString &loggedInPage)
{
    const QString address = m_loggedIn ? portalAddress(loggedInPage, PortalBaseUrl, m_userInfo)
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
    if (m_userInfo.SiteUrl.isEmpty() || !m_netState) {
        showPanelMessage(tr("\n\n   You don't have to join the school.\n"));
        return;
    }
    if (!QDesktopServices::openUrl(QUrl(m_userInfo.SiteUrl)))
        showPanelMessage(tr("\n\nPlease choose the appropriate browser.\n"));
}

void DeskTopWidget::UserLogout()
{
    auto *box = new deskMsgBar(this, 1, m_msgBarPicture, tr("\n\n  Confirm the log out?\n"), false);
    PromptService::exec(box, box->text());
    const int answer = box->result;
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
    m_loggedIn = false;
    resetLoginDialog();
    m_userInfo.clear();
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
