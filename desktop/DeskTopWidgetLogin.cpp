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

void DeskTopWidget::checkLogonState()
{
    if (m_userInfo.UserID.isEmpty())
        return;
    pendingSyncAppMap.clear();
    pendingSyncAppMapFresh = true;
    m_trayIcon->setToolTip(tr("Duvidudoz avovo client - %1 version: %2").arg(m_userInfo.UserRealname, AppVersion));
    m_loggedIn = true;
    if (m_netState)
        startTokenRenewal();
    prepareFirstLogin();
    startUserUpdateCheck();
    DeskPageSpy::note(QStringLiteral("loadBtnOver"));
    emit loadBtnOver();
    m_userWidget->setUserInfo(m_userInfo, localLogin);
    m_userWidget->show();
    m_loginDialog->hide();
    m_myDesktop->resetDesk();
    m_resWin->resetTypeMenu();
    if (!m_netState)
        m_myDesktop->loadDesk(m_userInfo, m_userInfo.UserType);
    m_resWin->buildTypeMenu();
    m_resWin->selectLocalResourceList(QStringLiteral("allRes"), QString());
    m_resWin->loadResourceIds(m_userInfo.UserID);
    m_appWin->reloadAppPage(true);
    resumeFailedInstalls();
    m_resWin->setRemoveFlag(QStringLiteral("normal"));
    resumeInterruptedUploads();
    m_syncResCheckState = false;
    m_syncAllCheckState = true;
    if (m_netState)
        startSyncCheck();
    m_tabWidget->setTabEnabled(1, true);
    m_tabWidget->setTabEnabled(2, true);
}

void DeskTopWidget::startTokenRenewal()
{
    if (!tokenThread) {
        tokenThread = new RefreshTokenThread;
        tokenThread->setParent(this);
        connect(tokenThread, &RefreshTokenThread::sigRefreshFalure, this, &DeskTopWidget::sltRefreshFalure);
    }
    DeskPageSpy::note(QStringLiteral("token renewal"));
    if (!tokenThread->isRunning()) {
        tokenThread->setUrl(DefaultPortalUrl);
        tokenThread->start(QThread::InheritPriority);
    }
}

void DeskTopWidget::prepareFirstLogin()
{
    DeskPageSpy::note(QStringLiteral("prepareFirstLogin"));
    dataBaseConn conn;
    QSqlQuery known(conn.database());
    known.prepare(QStringLiteral("select UserID from USERSHISTORY where UserID=?"));
    known.addBindValue(m_userInfo.UserID);
    if (!known.exec() || known.next())
        return;
    makeAppSubPath(QStringLiteral("/kovaResource/"), QString());
    QSqlQuery copy(conn.database());
    copy.prepare(QStringLiteral(
        "insert into MNG_APPS_LIST(APP_ID,USER_NAME,APP_NAME,APP_DESC,VERSION,ICON_PATH,HICON_PATH,CUR_PAGE,"
        "POS_X,POS_Y,DLL_NAME,DLL_FUNC,FLAG,ISCODE,UPDATE_FLAG) "
        "select APP_ID,?,APP_NAME,APP_DESC,VERSION,ICON_PATH,HICON_PATH,CUR_PAGE,POS_X,POS_Y,DLL_NAME,"
        "DLL_FUNC,FLAG,ISCODE,UPDATE_FLAG from MNG_APPS_LIST where USER_NAME='default' order by ID"));
    copy.addBindValue(m_userInfo.UserID);
    if (!copy.exec())
        qWarning() << "[login] the default applications could not be copied:" << copy.lastError().text();
    QSqlQuery add(conn.database());
    add.prepare(QStringLiteral("insert into USERSHISTORY(UserID) values(?)"));
    add.addBindValue(m_userInfo.UserID);
    if (!add.exec())
        qWarning() << "[login] the user's first login could not be recorded:" << add.lastError().text();
}

void DeskTopWidget::resumeFailedInstalls()
{
    DeskPageSpy::note(QStringLiteral("resumeFailedInstalls"));
    if (!GlobalInstallProcessManage)
        return;
    for (const QString &id : dataBaseConn().failedInstallIds(m_userInfo.UserID))
        GlobalInstallProcessManage->addInstalling(id);
}

void DeskTopWidget::resumeInterruptedUploads()
{
    // The upload queue takes interrupted uploads back once it can run them.
    DeskPageSpy::note(QStringLiteral("resumeInterruptedUploads"));
}

void DeskTopWidget::startSyncCheck()
{
    // The check itself comes with the synchronisation loader.
    DeskPageSpy::note(QStringLiteral("startSyncCheck"));
}

void DeskTopWidget::forcedLogout()
{
    // The user is gone on the cloud's side: no question, the local logout at once.
    logOutLocally();
    if (GlobalProcessManage)
        GlobalProcessManage->killAll();
    closeUserInfoWin();
    if (m_floatBtn)
        m_floatBtn->hide();
    show();
    raise();
}

void DeskTopWidget::logOutLocally()
{
    USERINFO empty;
    empty.clear();
    if (GlobalMonitorThread) {
        GlobalMonitorThread->clearUserInfo();
        GlobalMonitorThread->publishUserInfo(empty);
    }
    m_trayIcon->setToolTip(tr("Cloud client - not login"));
    checkLogOutState();
}

void DeskTopWidget::sltRefreshFalure(bool reachable)
{
    // What a lost token does to the login belongs to the panel's logout handling.
    qInfo() << "[login] the token renewal failed; the cloud was" << (reachable ? "reachable" : "unreachable");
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

void DeskTopWidget::UserLogout()
{
    if (refuseLogoutWhileUploading())
        return;
    auto *box = new deskMsgBar(this, 1, m_msgBarPicture, tr("\n\n  Confirm the log out?\n"), false);
    PromptService::exec(box, box->text());
    const int answer = box->result;
    delete box;
    if (answer == 0)
        logOutLocally();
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
    mailboxLogin = false;
    m_tabWidget->setCurrentIndex(0);
    m_tabWidget->setTabEnabled(1, false);
    m_tabWidget->setTabEnabled(2, false);
    m_myDesktop->resetDesk();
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
