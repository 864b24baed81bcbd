// The panel's navigation: the cloud windows, the portal pages with their fallback, the
// login prompt, the user pop-up, the network watch and the update checks.
#include "desktop/DeskTopWidget.h"

#include "cloud/CheckNetThread.h"
#include "cloud/LoginDialog.h"
#include "cloud/UserIconWidget.h"
#include "cloud/UserInfoWin.h"
#include "cloud/UserWidget.h"
#include "cloud/dataBaseConn.h"
#include "desktop/ClickedLabel.h"
#include "desktop/DeskNavigation.h"
#include "desktop/DeskPageSpy.h"
#include "desktop/deskMsgBar.h"
#include "desktop/myDesktop.h"
#include "main/ProgramGlobals.h"
#include "platform/InstallSettings.h"
#include "platform/ProgramLauncher.h"
#include "platform/PromptService.h"
#include "store/CloudStore.h"
#include "store/LoadThread.h"
#include "store/Sysnc.h"

#include <QCursor>
#include <QDebug>
#include <QDesktopServices>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>

namespace {

// Brings an open cloud window back where the user can reach it.
void bringBack(QWidget *window)
{
    // Only a window that has left the usable area is moved and given its standard size; one the
    // user has placed within reach stays where it is.
    if (cloudWindowOffScreen(window->pos(), ScreenWidth, ScreenAvailableHeight))
        window->setGeometry(QRect(cloudWindowCentre(ScreenWidth, ScreenHeight), CloudWindowSize));
    window->raise();
    window->showNormal();
    window->setFocus();
    window->activateWindow();
}

}

void DeskTopWidget::connectNavigation()
{
    // The login learnt the school's address: the role desktop loads its tiles again.
    connect(m_loginDialog, &LoginDialog::sigSetAreaIp, this, &DeskTopWidget::sltSetMyDeskUrl);
}

// The timer is passed by reference, so the first call fills the caller's member and later calls
// return the same timer. The slot is connected only at creation, so each timer member must be used
// with one slot.
QTimer *DeskTopWidget::navTimer(QTimer *&timer, void (DeskTopWidget::*slot)())
{
    if (!timer) {
        timer = new QTimer(this);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, slot);
    }
    return timer;
}

// A stored 2500 or 0 is used as it is; -5 or a text that is no number falls back to the default.
int DeskTopWidget::startupCheckWaitMs()
{
    bool ok = false;
    const int ms = InstallSettings::value(QStringLiteral("StartupCheckWaitMs"), DefaultStartupCheckWaitMs).toInt(&ok);
    return ok && ms >= 0 ? ms : DefaultStartupCheckWaitMs;
}

// True when the window may open; otherwise the reason has been shown.
bool DeskTopWidget::mayOpenCloudWindow(bool needsSyncData)
{
    // needsSyncData is true only for the synchronisation window, which has to wait until
    // sltJudgeSyncInfo has set m_syncInfoReady. The return after the switch refuses a value that
    // none of the cases names.
    switch (openRefusal(m_netState, m_userInfo.UserType, needsSyncData, m_syncInfoReady)) {
    case OpenRefusal::None:
        return true;
    case OpenRefusal::Network:
        showPanelMessage(tr("\n\nThe current network is not available, please check the network status.\n"));
        return false;
    case OpenRefusal::Login:
        hint_and_show_login();
        return false;
    case OpenRefusal::SyncData:
        showPanelMessage(tr("\n\nIs to get the data. Please try again later!\n"));
        return false;
    }
    return false;
}

// The picture is stretched to the exact window size without keeping its proportions, so it fills
// the fixed label. The place is worked out from the panel's own position and width.
void DeskTopWidget::placeCloudWindow(QLabel *window)
{
    window->setPixmap(QPixmap(m_appPicture).scaled(CloudWindowSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    window->setFixedSize(CloudWindowSize);
    window->move(cloudWindowPlace(x(), width(), ScreenWidth, ScreenHeight));
}

// An open store is reused and put back on its first tab. A refusal returns before a store is
// created, so m_appStore may still be null afterwards; sltopenUpdatetab tests for that.
void DeskTopWidget::openAppList()
{
    if (!mayOpenCloudWindow(false))
        return;
    if (m_appStore) {
        m_appStore->tabWidget()->setCurrentIndex(0);
        bringBack(m_appStore);
        return;
    }
    m_appStore = new CloudStore(this, QStringLiteral("app"));
    placeCloudWindow(m_appStore);
    m_appStore->show();
    m_infoUpdateAppLabel->hide();
}

void DeskTopWidget::openResList()
{
    if (!mayOpenCloudWindow(false))
        return;
    // The pointer tells whether a window exists: if so it is brought forward, so a second click
    // does not create another.
    if (m_resStore) {
        m_resStore->tabWidget()->setCurrentIndex(0);
        bringBack(m_resStore);
        return;
    }
    m_resStore = new CloudStore(this, QStringLiteral("res"));
    placeCloudWindow(m_resStore);
    m_resStore->tabWidget()->setCurrentIndex(0);
    m_resStore->show();
}

// The requested tab is set on both paths, for a window that is already open and for a new one
// before it is shown.
void DeskTopWidget::openSyncWindow(int tab)
{
    if (!mayOpenCloudWindow(true))
        return;
    if (m_syncWin) {
        m_syncWin->tabWidget()->setCurrentIndex(tab);
        bringBack(m_syncWin);
        return;
    }
    m_syncWin = new Sysnc(this);
    placeCloudWindow(m_syncWin);
    m_syncWin->tabWidget()->setCurrentIndex(tab);
    m_syncWin->show();
}

void DeskTopWidget::hint_and_show_login()
{
    auto *box = new deskMsgBar(this, 0, m_msgBarPicture,
                               tr("\n\n Please log in first, and then perform the operation.\n"), false);
    // Centres a box of 320 by 210: on a screen of 1920 by 1080 its corner goes to (800, 435).
    box->move((ScreenWidth - 320) / 2, (ScreenHeight - 210) / 2);
    PromptService::exec(box, box->text());
    delete box;
}

// Portal addresses carry the user's password digest: they are opened, never logged.
void DeskTopWidget::openAddress(const QString &address)
{
    // openUrl returns false when the desktop could not hand the address on; only then is a browser
    // started directly.
    if (!QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode)))
        openUrlFallback(address);
}

void DeskTopWidget::openUrlFallback(const QString &url)
{
    showPanelMessage(tr("\n\nPlease choose the appropriate browser.\n"));
    // Debian's choice of browser; the address is one argument, no shell sees it.
    if (!ProgramLauncher::startDetached(QStringLiteral("sensible-browser"), {url}))
        qWarning() << "[desk] no browser could be started";
}

// base fills the %1 of the logged-out page only, so "%1/sns/" becomes the base followed by /sns/.
// The logged-in page is built on PortalBaseUrl whatever base is.
void DeskTopWidget::openPortal(const QString &loggedOutPage, const QString &base, const QString &loggedInPage)
{
    openAddress(m_loggedIn ? portalAddress(loggedInPage, PortalBaseUrl, m_userInfo) : loggedOutPage.arg(base));
}

void DeskTopWidget::openPersonalRoom()
{
    openPortal(tr("%1/sns/"), PortalBaseUrl, tr(qPrintable(PortalUrlUserSpace)));
}

void DeskTopWidget::openHomepage()
{
    // Logged out, this page uses DefaultPortalUrl, unlike the personal room, which stays on
    // PortalBaseUrl. The logged-in pattern passes through tr, so a translation can supply a
    // different one.
    openPortal(tr("%1/"), DefaultPortalUrl, tr(qPrintable(PortalUrlDefault)));
}

void DeskTopWidget::openMyschool()
{
    if (m_userInfo.SiteUrl.isEmpty() || !m_netState) {
        showPanelMessage(tr("\n\n   You don't have to join the school.\n"));
        return;
    }
    // The school's address comes from the cloud: only a web page is opened.
    if (!isWebPageAddress(m_userInfo.SiteUrl)) {
        qWarning() << "[desk] the school's address is not a web address; not opened";
        return;
    }
    openAddress(m_userInfo.SiteUrl);
}

// The window is placed only when it is created; a further call shows the existing one and starts
// the timer's wait again.
void DeskTopWidget::LookUserInfo()
{
    if (!m_userInfoWin) {
        m_userInfoWin = new UserInfoWin(this, m_userInfo, localLogin);
        m_userInfoWin->setGeometry(userInfoPlace(geometry()));
    }
    m_userInfoWin->show();
    m_userInfoTimer->start(m_userInfoCheckMs);
}

// The pointer position is global, so the picture button's corner is mapped to global coordinates
// before they are compared. Without a visible user widget the rectangle stays empty.
void DeskTopWidget::checkUserInfoWinSlot()
{
    QRect picture;
    if (m_userWidget && m_userWidget->isVisible()) {
        const QWidget *shown = m_userWidget->pictureButton();
        picture = QRect(shown->mapToGlobal(QPoint(0, 0)), shown->size());
    }
    if (m_userInfoWin && userInfoKeepsOpen(QCursor::pos(), m_userInfoWin->geometry(), pos(), picture))
        return;
    closeUserInfoWin();
}

void DeskTopWidget::sltSetMyDeskUrl()
{
    m_myDesktop->loadDesk(m_userInfo.UserType, m_userInfo);
}

void DeskTopWidget::startNetWatch()
{
    // The signals are connected only when the thread object is made, so starting it again does not
    // deliver a report twice.
    if (!m_checkNetThread) {
        m_checkNetThread = new CheckNetThread;
        m_checkNetThread->setParent(this);
        m_checkNetThread->setPassIntervalMs(m_netWatchIntervalMs);
        connect(m_checkNetThread, &CheckNetThread::sigCheckNetFinish, this, &DeskTopWidget::sltCenterNetState);
        connect(m_checkNetThread, &CheckNetThread::sigThreadOver, this, &DeskTopWidget::sltDeleteCheckThread);
    }
    if (m_checkNetThread->isRunning())
        return;
    // Set before the start and only while the thread is not running, so a pass under way keeps its
    // address.
    m_checkNetThread->setUrl(DefaultPortalUrl);
    m_checkNetThread->start(QThread::InheritPriority);
}

// Only a report that the network is reachable changes anything here. The old m_netState must be
// read before it is set: a login is planned only on the step from false to true with a known user,
// and a wait already running is not prolonged.
void DeskTopWidget::sltCenterNetState(bool reachable)
{
    if (!reachable)
        return;
    QTimer *relogin = navTimer(m_reloginTimer, &DeskTopWidget::reloginAfterNetReturn);
    if (!m_netState && !m_userInfo.UserID.isEmpty() && !relogin->isActive())
        relogin->start(m_reloginDelayMs);
    m_netState = true;
}

// The user is tested again because a logout may have come during the delay. The stored password
// goes with false, where loginAs passes a typed one with true.
void DeskTopWidget::reloginAfterNetReturn()
{
    if (!m_userInfo.UserID.isEmpty())
        m_loginDialog->startLogin(m_userInfo.UserEmail, m_userInfo.UserPwd, false);
}

void DeskTopWidget::sltDeleteCheckThread()
{
    // The thread ends right after this report; it goes once it has, never before.
    CheckNetThread *over = m_checkNetThread;
    // Cleared at once so that startNetWatch can create a new thread while the old one is still
    // ending.
    m_checkNetThread = nullptr;
    if (!over)
        return;
    // Cuts the old thread off from the panel, so a late report of it no longer reaches the slots.
    disconnect(over, nullptr, this, nullptr);
    // Both ways are needed: the signal covers a thread that is still ending, the test below one
    // that finished before the connection was made. A repeated deleteLater does no harm.
    connect(over, &QThread::finished, over, &QObject::deleteLater);
    if (over->isFinished())
        over->deleteLater();
}

void DeskTopWidget::loadInstalledVersions(const QString &user)
{
    m_installedVersions.clear();
    m_installedVersions = dataBaseConn().installedAppVersions(user);
}

// firstUpdateCheck is set before the load starts, since both the answer and the overdue timer
// depend on it. The versions are those of the user "default", as no login has been made yet.
void DeskTopWidget::startAppListLoad()
{
    firstUpdateCheck = true;
    loadInstalledVersions(QStringLiteral("default"));
    m_appLoader->setRequest(m_installedVersions, LoadThread::UpdateList);
    m_appLoader->start(QThread::InheritPriority);
    // A cloud that does not answer must not keep the panel hidden for the library's
    // whole time-out.
    navTimer(m_startupCheckTimer, &DeskTopWidget::startupCheckOverdue)->start(m_startupCheckWaitMs);
}

// If the first check is still open, an empty list is passed on as if the cloud had answered: the
// automatic login runs and the panel shows, unless a mailbox login has been asked for.
void DeskTopWidget::startupCheckOverdue()
{
    if (!firstUpdateCheck)
        return;
    qInfo() << "[desk] the start-up update check has not answered; going on without it";
    sltReadUpdateXml(QList<APPLICATION>());
}

// Versions and request are changed only while the loader is idle. If it is busy, the flag makes
// sltReadUpdateXml queue another call of this method.
void DeskTopWidget::startUserUpdateCheck()
{
    DeskPageSpy::note(QStringLiteral("startUpdateCheck"));
    if (m_appLoader->isRunning()) {
        // One check at a time: the running one's list is followed by this user's.
        m_updateCheckAgain = true;
        return;
    }
    loadInstalledVersions(m_userInfo.UserID);
    m_appLoader->setRequest(m_installedVersions, LoadThread::UpdateList);
    m_appLoader->start(QThread::InheritPriority);
}
