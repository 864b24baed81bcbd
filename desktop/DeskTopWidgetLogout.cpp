// The panel's logout: the local logout that follows the published user, the user's own
// logout, a lost token or network, the forced logout of message 2127, and the closing of
// the cloud windows.
#include "desktop/DeskTopWidget.h"

#include "board/Widget.h"
#include "cloud/CloudApi.h"
#include "cloud/MonitorThread.h"
#include "cloud/RefreshTokenThread.h"
#include "desktop/BubbleTip.h"
#include "desktop/ClickedLabel.h"
#include "desktop/InstallProcessManage.h"
#include "desktop/MyAppWin.h"
#include "desktop/MyResWin.h"
#include "desktop/ProcessManage.h"
#include "desktop/deskMsgBar.h"
#include "desktop/myDesktop.h"
#include "download/DownloadManage.h"
#include "download/netManager.h"
#include "main/ProgramGlobals.h"
#include "platform/PromptService.h"
#include "recording/ScreenCapWid.h"
#include "store/LoadThread.h"
#include "store/SysncLoadThread.h"
#include "tools/topToolButton.h"

#include <QDebug>
#include <QTabWidget>
#include <QTimer>

namespace {
const char *const DeskLogoutRecordingQuestion =
    QT_TRANSLATE_NOOP("DeskTopWidget", "\n\nYou are recording course cancellation will stop recording, whether or not to continue?\n");

bool deskLogoutAsk(DeskTopWidget *panel, const QString &picture, const QString &text)
{
    auto *box = new deskMsgBar(panel, 1, picture, text, false);
    PromptService::exec(box, text);
    const bool sure = box->result == 0;
    delete box;
    return sure;
}
}

void DeskTopWidget::checkLogOutState()
{
    if (GlobalMonitorThread && !GlobalMonitorThread->readUserInfo().UserID.isEmpty())
        return;
    // Nobody to log out: a second report of the same logout changes nothing.
    if (!m_loggedIn && m_userInfo.UserID.isEmpty())
        return;
    m_tabWidget->setCurrentIndex(0);
    m_syncInfoReady = false;
    m_autoRecFiles.clear();
    m_autoRecClassIds.clear();
    m_myDesktop->resetDesk();
    m_appWin->reloadAppPage(false);
    m_resWin->resetTypeMenu();
    // Nothing is cut off in a call: a loader's run is abandoned and delivers nothing,
    // the renewal ends once its call has returned.
    m_appLoader->abandon();
    m_syncLoader->abandon();
    if (tokenThread) {
        RefreshTokenThread *old = tokenThread;
        tokenThread = nullptr;
        disconnect(old, nullptr, this, nullptr);
        old->stop();
        connect(old, &QThread::finished, old, &QObject::deleteLater);
        if (old->isFinished() || !old->isRunning())
            old->deleteLater();
    }
    m_downloadManage->stopAllTransfers();
    closeCloudWindows();
    emit sigCheckLogOut();
    if (m_netManager)
        m_netManager->hide();
    mailboxLogin = false;
    m_loggedIn = false;
    m_tabWidget->setTabEnabled(1, false);
    m_tabWidget->setTabEnabled(2, false);
    resetLoginDialog();
    if (GlobalMonitorThread) {
        GlobalMonitorThread->clearUserInfo();
        m_userInfo = GlobalMonitorThread->readUserInfo();
    } else {
        m_userInfo.clear();
    }
    CloudApi::setDomainName(DefaultPortalUrl);
    PortalBaseUrl = DefaultPortalUrl;
    m_infoUpdateAppLabel->hide();
}

void DeskTopWidget::resetLoginState(bool publishEmpty)
{
    const bool published = GlobalMonitorThread && !GlobalMonitorThread->readUserInfo().UserID.isEmpty();
    if (publishEmpty || published) {
        USERINFO empty;
        empty.clear();
        if (GlobalMonitorThread) {
            GlobalMonitorThread->clearUserInfo();
            GlobalMonitorThread->publishUserInfo(empty);
        }
    }
    // The watcher would report the empty user within a second; the panel does not wait
    // for it, and the watcher's report then finds nobody left to log out.
    checkLogOutState();
    if (GlobalInstallProcessManage)
        GlobalInstallProcessManage->killAll();
    if (GlobalProcessManage)
        GlobalProcessManage->killAll();
    m_downloadManage->stopRunningDownloads();
    m_trayIcon->setToolTip(tr("Cloud client - not login"));
    closeUserInfoWin();
}

void DeskTopWidget::closeCloudWindows()
{
    // Through each window's own close path: it reports its closing and goes.
    for (QPointer<CloudStore> *store : {&m_appStore, &m_resStore}) {
        if (CloudStore *window = *store)
            window->close();
        *store = nullptr;
    }
    if (Sysnc *window = m_syncWin)
        window->close();
    m_syncWin = nullptr;
}

void DeskTopWidget::stopRecordingForLogout()
{
    if (m_isUploading)
        return;   // the recording ended meanwhile
    m_isUploading = true;
    if (m_webexRunTimer)
        m_webexRunTimer->stop();
    stopRecPress();
}

void DeskTopWidget::UserLogout()
{
    if (!m_logoutReady) {
        m_syncResMap.clear();
        return;
    }
    m_logoutReady = false;
    if (!m_isIdle && !m_isUploading) {
        if (!deskLogoutAsk(this, m_msgBarPicture, tr(DeskLogoutRecordingQuestion))) {
            m_logoutReady = true;
            return;
        }
        stopRecordingForLogout();
    } else if (!refuseLogoutWhileUploading()) {
        if (deskLogoutAsk(this, m_msgBarPicture, tr("\n\n  Confirm the log out?\n"))) {
            resetLoginState(false);
            m_tabWidget->setTabEnabled(1, false);
            m_tabWidget->setTabEnabled(2, false);
            emit exitMainWin();
        }
    }
    m_logoutReady = true;
    closeUserInfoWin();
    m_syncResMap.clear();
}

void DeskTopWidget::sltRefreshFalure(bool reachable)
{
    if (!reachable) {
        m_netState = false;
        m_notifyType = -1;
        showTrayBubble(tr("The network has been interrupted,now go offline."));
        emit sigCheckLogOut();
        startNetWatch();
        return;
    }
    showPanelMessage(tr("\n\n  Token is invalid,please re-login!\n"));
    if (!m_isIdle && !m_isUploading)
        stopRecordingForLogout();
    afterHandOver([this] {
        resetLoginState(false);
        m_syncResMap.clear();
        emit exitMainWin();
    });
}

void DeskTopWidget::afterHandOver(const std::function<void()> &logout)
{
    // The upload must start while its user is still published.
    if (m_handOverRunning)
        m_afterHandOver = logout;
    else
        logout();
}

void DeskTopWidget::forceLogout()
{
    if (!m_isIdle) {
        const QString question =
            m_isUploading ? tr("\n\nUpload courseware is uploaded, the cancellation will be terminated, whether or "
                               "not to continue?\n")
                          : tr(DeskLogoutRecordingQuestion);
        if (!deskLogoutAsk(this, m_msgBarPicture, question))
            return;
        // The recording is handed over before its user goes, as the other logouts do.
        if (!m_isUploading)
            stopRecordingForLogout();
    }
    afterHandOver([this] {
        if (!m_userInfo.UserID.isEmpty())
            resetLoginState(true);
        if (isHidden()) {
            if (m_floatBtn)
                m_floatBtn->hide();
            moveToFloatButton();
            show();
        } else {
            moveToFloatButton();
        }
        raise();
    });
}

void DeskTopWidget::setRecordingState(const QString &file)
{
    m_isIdle = false;
    m_isUploading = false;
    m_webexRecording = true;
    m_recFilePath = file;
    if (!m_autoRecFiles.contains(file))
        m_autoRecFiles.append(file);
}
