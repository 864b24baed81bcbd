// The panel's side of the login: the login dialog and the user card, the tray and
// the logout.
#include "desktop/DeskTopWidget.h"

#include "cloud/CloudApi.h"
#include "cloud/LoginDialog.h"
#include "cloud/MonitorThread.h"
#include "cloud/RefreshTokenThread.h"
#include "cloud/UserInfoWin.h"
#include "cloud/UserWidget.h"
#include "cloud/dataBaseConn.h"
#include "desktop/DeskPageSpy.h"
#include "desktop/InstallProcessManage.h"
#include "desktop/MyAppWin.h"
#include "desktop/MyResWin.h"
#include "desktop/ProcessManage.h"
#include "desktop/deskMsgBar.h"
#include "desktop/myDesktop.h"
#include "main/ProgramGlobals.h"
#include "platform/PromptService.h"
#include "tools/topToolButton.h"

#include <QComboBox>
#include <QDebug>
#include <QLabel>
#include <QMovie>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QSystemTrayIcon>
#include <QTimer>

// Switches the panel to the logged-in state once m_userInfo holds a user, and holds helpers for
// the token renewal, for messages and for the way back to the login dialog. checkLogonState starts
// the renewal, prepares the user's local data, swaps the dialog for the user card, refills the
// desk and both pages, and finally opens their tabs. resetLoginDialog reverses the swap at logout.
// The network state and localLogin decide which of the cloud steps are taken.
void DeskTopWidget::checkLogonState()
{
    if (m_userInfo.UserID.isEmpty())
        return;
    pendingSyncAppMap.clear();
    pendingSyncAppMapFresh = true;
    m_trayIcon->setToolTip(tr("Duvidudoz avovo client - %1 version: %2").arg(m_userInfo.UserRealname, AppVersion));
    m_loggedIn = true;
    // An offline login got no token from the cloud: renewing none would be refused and
    // log the teacher out with "Token is invalid" right after the offline notice.
    if (m_netState && !localLogin)
        startTokenRenewal();
    setUpNewUser();
    startUserUpdateCheck();
    DeskPageSpy::note(QStringLiteral("loadBtnOver"));
    emit loadBtnOver();
    m_userWidget->setUserInfo(m_userInfo, localLogin);
    m_userWidget->show();
    m_loginDialog->hide();
    m_myDesktop->resetDesk();
    m_resWin->resetTypeMenu();
    // Only without a network is the desk loaded here; with one, requestSyncCheck is called further
    // down instead.
    if (!m_netState)
        m_myDesktop->loadDesk(m_userInfo.UserType, m_userInfo);
    m_resWin->buildTypeMenu();
    m_resWin->selectLocalResourceList(QStringLiteral("allRes"), QString());
    m_resWin->loadResourceIds(m_userInfo.UserID);
    m_appWin->reloadAppPage(true);
    restoreFailedInstalls();
    m_resWin->setRemoveFlag(QStringLiteral("normal"));
    resumeInterruptedUploads();
    setResSyncBtnEnabled(false);
    setResOneKeyEnabled(true);
    setAppOneKeyEnabled(true);
    if (m_netState)
        requestSyncCheck();
    // The tabs open last, when their pages have been filled for this user.
    m_tabWidget->setTabEnabled(1, true);
    m_tabWidget->setTabEnabled(2, true);
}

void DeskTopWidget::startTokenRenewal()
{
    // The thread object is kept between calls. checkLogOutState clears the pointer, so the next
    // login creates a new thread and connects it again.
    if (!tokenThread) {
        tokenThread = new RefreshTokenThread;
        tokenThread->setParent(this);
        connect(tokenThread, &RefreshTokenThread::sigRefreshFalure, this, &DeskTopWidget::sltRefreshFalure);
    }
    DeskPageSpy::note(QStringLiteral("token renewal"));
    // A renewal that is already running is left alone and keeps the URL it was started with.
    if (!tokenThread->isRunning()) {
        tokenThread->setUrl(DefaultPortalUrl);
        tokenThread->start(QThread::InheritPriority);
    }
}

void DeskTopWidget::closeUserInfoWin()
{
    // Stopped before the window is deleted, so the timer does not call checkUserInfoWinSlot once
    // the window is gone.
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
    // Deleted by hand, since as a child of the panel each message box would otherwise stay in
    // memory until the panel itself goes.
    delete box;
}

// Clears what a login attempt may have left in the dialog: the busy overlay, its animation and the
// flags for a running login and a reached server. The dialog is then ready for the next user.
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
