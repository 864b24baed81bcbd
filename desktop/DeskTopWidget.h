#ifndef DESKTOPWIDGET_H
#define DESKTOPWIDGET_H

#include "cloud/APPLICATION.h"
#include "cloud/DeskPanel.h"
#include "cloud/RESOURCES_INFO.h"
#include "cloud/USERINFO.h"
#include "cloud/UserInfoWin.h"
#include "download/DownloadPanel.h"
#include "recording/UploadOwner.h"
#include "store/CloudStore.h"
#include "store/Sysnc.h"

#include <QDateTime>
#include <QLabel>
#include <QList>
#include <QMap>
#include <QPoint>
#include <QPointer>
#include <QSharedMemory>
#include <QString>
#include <QStringList>
#include <QSystemTrayIcon>

#include <functional>
#include <memory>

class BubbleTip;
class ClickedLabel;
class CheckNetThread;
class DownloadManage;
class LoadThread;
class LoginDialog;
class MessageBus;
class MyAppWin;
class MyResWin;
class QProcess;
class QScrollArea;
class QThread;
class QTabWidget;
class QTimer;
class RefreshTokenThread;
class ScreenCapWid;
class SetupMenuWin;
class SysncLoadThread;
class TitleBar;
class UserWidget;
class Widget;
class myDesktop;
class netManager;
class topToolButton;

// AppDirPath + sub-folder (made when missing) + file name, '\' turned into '/'.
QString makeAppSubPath(const QString &subFolder, const QString &fileName);

// Where a drag that reached a screen edge puts the floating button; false when the
// cursor (gx, gy) is at no edge and the panel only moves.
bool dockButtonPlace(int gx, int gy, int screenW, int screenH, int buttonW, int buttonH, QPoint *place);
// Where the floating button goes for a panel at `panel`, kept on screen.
QPoint floatButtonPlace(const QPoint &panel, int screenW, int screenH, int buttonW, int buttonH);
// Where the panel goes for a floating button at `button`, kept on screen.
QPoint panelPlaceAtButton(const QPoint &button, int screenW, int screenH, int panelW, int panelH);
// The bubble's place above the tray icon; without a tray (empty geometry) or when that
// leaves the screen, the bottom-right corner of the available area.
QPoint bubblePlace(const QRect &trayGeometry, const QRect &available, const QSize &bubble);

// The badge of pending application updates: its picture style and whether its text
// changes to the count.
struct BadgeLook
{
    QString styleSheet;
    bool showsCount = false;
};
BadgeLook badgeLook(int count);

// The address of the user's video page on the portal; both user values percent-encoded.
QString videoPageAddress(const QString &portal, const USERINFO &user);

// The program path text of the autostart values: quoted, forward slashes only.
QString autostartProgramText(const QString &appDir);
// The XDG autostart entry that starts this program at log-in.
QByteArray autostartDesktopEntry(const QString &programPath);

// What an update list at start-up does with one application, by the client row's
// UPDATE_FLAG: show the panel and go on, pass the application over, start the
// compulsory update of the client, or ask about the client's update.
enum class StartupUpdateStep { ShowPanel, PassOver, Compulsory, Ask };
StartupUpdateStep startupUpdateStep(const APPLICATION &app, const QString &updateFlag);

// True when this process is a 32-bit program under a 64-bit system; never on Linux.
bool runsUnderWow64();
// Tests reach the 64-bit system's row of the Run key.
void setRunsUnderWow64ForTest(bool wow64);

// What a booking answer means: charged, or refused with the message to show.
struct ChargeVerdict
{
    bool charged = false;
    QString message;
};
ChargeVerdict chargeVerdict(const QString &code);

// The always-on-top desktop panel of the cloud side: title bar, three tabs, tray icon,
// bubble tips, update badge, docking and the floating button.
class DeskTopWidget : public QLabel, public DeskPanel, public UploadOwner, public DownloadPanel
{
    Q_OBJECT
public:
    explicit DeskTopWidget(QWidget *parent = nullptr);
    ~DeskTopWidget() override;

    // The title other programs post their private messages to.
    static const QString WindowTitle;
    enum Message : quint32 {
        LocalLoginMessage = 2125,
        OnlineLoginMessage = 2126,
        ForcedLogoutMessage = 2127,
    };
    // Every private message comes here; the answer is always "not handled".
    bool winEvent(quint32 message, qint64 wParam, qint64 lParam);

    void startAppListLoad();
    void setMouseModeBackground(bool mouseMode);
    QString backgroundPicture() const { return m_deskPicture; }

    LoginDialog *loginDialog() const { return m_loginDialog; }
    UserWidget *userWidget() const { return m_userWidget; }
    UserInfoWin *userInfoWin() const { return m_userInfoWin; }
    QSystemTrayIcon *trayIcon() const { return m_trayIcon; }
    QTabWidget *tabWidget() const { return m_tabWidget; }
    TitleBar *titleBar() const { return m_titleBar; }
    SetupMenuWin *setupMenu() const { return m_setupMenu; }
    BubbleTip *bubbleTip() const { return m_bubbleTip; }
    ClickedLabel *updateBadge() const { return m_infoUpdateAppLabel; }
    topToolButton *floatButton() const { return m_floatBtn; }
    netManager *transferWindow() const { return m_netManager; }
    QLabel *tabPicture() const { return m_tabPicture; }
    QString tabPicturePath() const { return m_tabPicturePath; }
    QTimer *mailboxTimer() const { return m_mailboxTimer; }
    bool isLoggedIn() const { return m_loggedIn; }
    int notifyType() const { return m_notifyType; }
    int updateCount() const { return m_updateCount; }
    QString labelColor() const { return m_labelColor; }

    void setAppStore(CloudStore *store) { m_appStore = store; }
    void setResStore(CloudStore *store) { m_resStore = store; }
    void setSyncWindow(Sysnc *window) { m_syncWin = window; }
    CloudStore *appStore() const { return m_appStore; }
    CloudStore *resStore() const { return m_resStore; }
    Sysnc *syncWindow() const { return m_syncWin; }
    void setUpdateCount(int count) { m_updateCount = count; }
    myDesktop *myDesktopPage() const { return m_myDesktop; }
    MyResWin *resWin() const { return m_resWin; }
    MyAppWin *appWin() const { return m_appWin; }
    DownloadManage *downloadManage() const { return m_downloadManage; }
    LoadThread *appLoader() const { return m_appLoader.get(); }
    bool isFirstUpdateCheck() const { return firstUpdateCheck; }
    bool isMailboxLogin() const { return mailboxLogin; }
    void setMailboxLogin(bool mailbox) { mailboxLogin = mailbox; }
    QList<APPLICATION> pendingUpdateList() const { return pendingUpdates; }
    QList<RESOURCES_INFO> pendingSyncResourceList() const { return m_pendingSyncRes; }
    QList<APPLICATION> pendingSyncAppList() const { return pendingSyncApps; }
    QMap<QString, APPLICATION> syncAppMap() const { return pendingSyncAppMap; }
    bool isSyncInfoReady() const { return m_syncInfoReady; }
    // The UPDATE_FLAG of the client's own row (the last one read); empty without one.
    static QString clientUpdateFlag();

    void updateSyncMapOnClose(const QMap<QString, APPLICATION> &apps);
    // After a failed compulsory update of the client: the panel, the tray icon and the
    // action bar that the update hid come back.
    void showAfterFailedClientUpdate();
    void setNotifyType(int type) { m_notifyType = type; }

    // DeskPanel
    QWidget *panelWidget() override { return this; }
    USERINFO currentUserInfo() const override { return m_userInfo; }
    void setCurrentUser(const USERINFO &user) override { m_userInfo = user; }
    bool isNetworkOnline() const override { return m_netState; }
    void setNetworkOnline(bool online) override { m_netState = online; }
    bool isLocalLogin() const override { return localLogin; }
    void setLocalLogin(bool local) override { localLogin = local; }
    void showTrayMessage(const QString &title, const QString &text, int ms) override;

    // UploadOwner: the upload state and the list of uploading files.
    bool isUploadIdle() const override { return m_isIdle; }
    bool isUploading() const override { return m_isUploading; }
    void setUploadState(bool idle, bool uploading) override;
    void showUploadTip() override { uploadBubbleTip(); }
    QStringList uploadingFiles() const override { return m_autoRecFiles; }
    void addUploadingFile(const QString &path) override;
    void clearUploadingFiles() { m_autoRecFiles.clear(); }
    // True, after telling the teacher, while a lesson upload runs: logging out then would
    // leave it half done.
    bool refuseLogoutWhileUploading();

    // Frame operations.
    // Also run by the set-up pop-up's version button.
    Q_INVOKABLE void closeSetupMenu();
    // Also run by the floating button at every drag step.
    Q_INVOKABLE void updateScreenSize();
    void moveToFloatButton();
    void placeFloatButton();
    void decrementUpdateCount() override;
    bool setAutoStart();
    void writeRunKeyValue();
    void writeDeskKeyValue();
    // The Run key the autostart value goes under, by the 32-bit-on-64-bit test.
    static QString runKeyPath();
    static QString deskKeyPath();
    static QString autostartFile();   // "$XDG_CONFIG_HOME/autostart/TZDesk.desktop"

    // Tests shorten the wait before a login again once the network is back.
    void setReloginDelayMs(int ms) { m_reloginDelayMs = ms; }
    static const int ReloginDelayMs = 5000;
    static const int UserInfoCheckMs = 1500;
    static const int MailboxPollMs = 2000;

    // What the download engine reads and changes of the panel (DeskTopWidgetDownloads.cpp).
    QWidget *downloadPanelWidget() override { return this; }
    QString messageBoxPicture() const override { return m_msgBarPicture; }
    QList<APPLICATION> syncAppList() const override { return pendingSyncApps; }
    void removeSyncAppListEntry(int index) override;
    QList<RESOURCES_INFO> syncResList() const override { return m_pendingSyncRes; }
    QStringList pendingSyncIds() const override { return m_syncIds; }
    QMap<QString, RESOURCES_INFO> syncResMap() const override { return m_syncResMap; }
    void setSyncResMap(const QMap<QString, RESOURCES_INFO> &resources) { m_syncResMap = resources; }
    void removeSyncApp(const QString &id) override;
    void setAppsSettled() override { m_syncAppsSettled = true; }
    void setResourcesSettled() override { m_syncResSettled = m_syncResSettledShown = true; }
    bool appsSettled() const { return m_syncAppsSettled; }
    bool resourcesSettled() const { return m_syncResSettled && m_syncResSettledShown; }
    // The synchronisation window's three button states, kept while no window is open:
    // the resource synchronisation button, the resource one-button, the application one.
    bool resSyncBtnEnabled() const { return m_syncResSettled; }
    bool resOneKeyEnabled() const { return m_syncResSettledShown; }
    bool appOneKeyEnabled() const { return m_syncAppsSettled; }
    void setResSyncBtnEnabled(bool enabled) { m_syncResSettled = enabled; }
    void setResOneKeyEnabled(bool enabled) { m_syncResSettledShown = enabled; }
    void setAppOneKeyEnabled(bool enabled) { m_syncAppsSettled = enabled; }
    bool isSyncWindowOpen() const override { return m_syncWin != nullptr; }
    QMap<QString, APPLICATION> syncWindowAppRecords() const override;
    void syncWindowAddAppRecord(const APPLICATION &app) override;
    bool syncWindowIsSyncingRes(const QString &id) const override;
    void syncWindowTakeResource(const RESOURCES_INFO &res) override;
    void syncWindowResFinished(const QString &id, bool done) override;
    QString currentResourceListKind() const override;
    void refreshResourceList(const QString &kind) override;
    void closeBoardWindow() override;
    void handwritingPackageSettled() override;
    void sltmoveOneResSysnc(int index) override;
    void sltRemoveRes(QString id) override;

signals:
    void exitMainWin();
    void loadBtnOver();
    void sigShowNetmanage(int page);
    void sigWebexRec(bool recording);
    void sigRefreshIntegral();

public slots:
    void sltopenUpdatetab();
    void sltGetUpdateInfo(QString appId);
    void hideorshowwindow();
    void UserLogout() override;
    void LookUserInfo() override;
    void LeftPress(QSystemTrayIcon::ActivationReason reason);
    void showMainWindow();
    void openAppList();
    void openPersonalRoom() override;
    void openHomepage() override;
    void openMyschool() override;
    void sltCloseDownload(QString type);
    void checkLogonState() override;
    void checkLogOutState();
    void checkWebexRunningSlot();
    void checkWebexBeginSlot();
    void checkUserInfoWinSlot();
    void ifUploadFinish(QString file, bool ok);
    void sltUploadInfo(QString localFile, QString remoteFile, QString serverId);
    void RunAppSLot();
    void ReceiveCmdSlot();
    void sltReadUpdateXml(QList<APPLICATION> apps);
    void sltChangeAppState(APPLICATION app, bool installed);
    void sltUpdateVersion(QString appId, QString version, QString iconPath, QList<QStringList> files);
    void sltSetNetmanageType(int type);
    void sltCenterNetState(bool reachable) override;
    void sltClickSystemTrayIcon();
    void sltSetMyDeskUrl();
    void sltWorkAreaResized(int);
    void sltShowBMsurface();
    void enterFuc();
    void leaveFuc();
    void sltJudgeSyncInfo(QList<RESOURCES_INFO> resources, QList<APPLICATION> apps);
    void sltSetSyncInfo(QString fileId);
    void slotCurrentChange(int index);
    void slotShowSetupWin();
    void slotCloseClient();
    void uploadBubbleTip();
    void sltRefreshFalure(bool reachable);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void layOut();
    void connectNeighbours();
    void createEdgeTimers();
    void connectOutside();
    void listenForMessages();
    // The transfer window becomes the panel's child window once the panel was polished.
    void adoptTransferWindow();
    bool decideClientUpdate(const QList<APPLICATION> &apps);
    bool askClientUpdate(const APPLICATION &app);
    void hideForClientUpdate();
    void startTokenRenewal();
    void abandon(QThread *loader);
    void recordClientVersion();
    void createFloatButton();
    void createTrayIcon();
    void buildBody();
    void createTimers();
    void applyTabStyle();
    void placeBubble();
    void resetLoginDialog();
    void closeUserInfoWin();
    void openPortal(const QString &loggedOutPage, const QString &base, const QString &loggedInPage);
    void showPanelMessage(const QString &text);
    void dockAt(const QPoint &buttonPlace);

    QTabWidget *m_tabWidget = nullptr;
    TitleBar *m_titleBar = nullptr;
    myDesktop *m_myDesktop = nullptr;
    MyAppWin *m_appWin = nullptr;
    MyResWin *m_resWin = nullptr;
    QPointer<CloudStore> m_appStore;
    QPointer<CloudStore> m_resStore;
    QPointer<Sysnc> m_syncWin;
    QPoint m_pressPos;
    bool m_dragging = false;
    topToolButton *m_floatBtn = nullptr;
    QSystemTrayIcon *m_trayIcon = nullptr;
    QString m_deskPicture;
    QString m_floatBtnPicture;
    QString m_appPicture;
    QString m_msgBarPicture;
    USERINFO m_userInfo;
    QPointer<UserInfoWin> m_userInfoWin;
    bool m_loggedIn = false;
    bool m_netState = false;
    std::unique_ptr<LoadThread> m_appLoader;
    QString m_installedVersions;
    std::unique_ptr<SysncLoadThread> m_syncLoader;
    int m_updateCount = 0;
    QTimer *m_userInfoTimer = nullptr;
    QTimer *m_webexRunTimer = nullptr;
    QTimer *m_webexBeginTimer = nullptr;
    netManager *m_netManager = nullptr;
    bool m_syncPending = false;
    ClickedLabel *m_infoUpdateAppLabel = nullptr;
    int m_notifyType = -1;
    bool m_syncInfoReady = false;
    QString m_labelColor;
    QLabel *m_tabPicture = nullptr;
    QLabel *m_userPage = nullptr;
    UserWidget *m_userWidget = nullptr;
    LoginDialog *m_loginDialog = nullptr;
    SetupMenuWin *m_setupMenu = nullptr;
    Widget *m_board = nullptr;
    BubbleTip *m_bubbleTip = nullptr;

    QScrollArea *m_scrollArea = nullptr;
    QString m_tabPicturePath;
    QTimer *m_mailboxTimer = nullptr;
    bool localLogin = false;
    RefreshTokenThread *tokenThread = nullptr;
    bool m_shownOnce = false;
    int m_reloginDelayMs = ReloginDelayMs;

    bool mailboxLogin = false;
    bool firstUpdateCheck = false;
    QList<APPLICATION> pendingUpdates;
    QList<RESOURCES_INFO> m_pendingSyncRes;
    QList<APPLICATION> pendingSyncApps;
    QMap<QString, APPLICATION> pendingSyncAppMap;
    bool pendingSyncAppMapFresh = false;
    QSharedMemory m_recOwnerMem;
    DownloadManage *m_downloadManage = nullptr;
    MessageBus *m_messageBus = nullptr;
    QTimer *m_enterTimer = nullptr;
    QTimer *m_leaveTimer = nullptr;
    QStringList m_syncIds;
    bool m_hiddenForClientUpdate = false;
    bool m_updateCheckAgain = false;

    bool m_isIdle = true;
    bool m_isUploading = false;
    QStringList m_autoRecFiles;

    // Synchronisation state the download engine settles.
    QMap<QString, RESOURCES_INFO> m_syncResMap;
    bool m_syncAppsSettled = false;
    bool m_syncResSettled = false;
    bool m_syncResSettledShown = false;

    // Navigation: the cloud windows, the portal pages, the login prompt, the user
    // pop-up, the network watch and the update checks.
public:
    void openSyncWindow(int tab);
    void openUrlFallback(const QString &url);
    void startNetWatch();
    void loadInstalledVersions(const QString &user);
    void startUserUpdateCheck();
    CheckNetThread *netWatch() const { return m_checkNetThread; }
    QString installedVersions() const { return m_installedVersions; }
    // Tests shorten the waits. The start-up check's bound is the setting
    // "StartupCheckWaitMs".
    void setUserInfoCheckMs(int ms) { m_userInfoCheckMs = ms; }
    void setNetWatchIntervalMs(int ms) { m_netWatchIntervalMs = ms; }
    void setStartupCheckWaitMs(int ms) { m_startupCheckWaitMs = ms; }
    static int startupCheckWaitMs();
    static const int DefaultStartupCheckWaitMs = 5000;
public slots:
    void openResList();
    void hint_and_show_login();
    void sltDeleteCheckThread();
private:
    void connectNavigation();
    bool mayOpenCloudWindow(bool needsSyncData);
    void placeCloudWindow(QLabel *window);
    void openAddress(const QString &address);
    void reloginAfterNetReturn();
    void startupCheckOverdue();
    QTimer *navTimer(QTimer *&timer, void (DeskTopWidget::*slot)());
    CheckNetThread *m_checkNetThread = nullptr;
    QTimer *m_reloginTimer = nullptr;
    QTimer *m_startupCheckTimer = nullptr;
    int m_userInfoCheckMs = UserInfoCheckMs;
    int m_netWatchIntervalMs = 1000;
    int m_startupCheckWaitMs = startupCheckWaitMs();

    // Applications: starting one for a mailbox command, booking paid actions, fetching
    // an application again for the download engine (DeskTopWidgetApps.cpp).
public:
    // Books the action with the cloud and waits for its answer; true when charged.
    // Refusals show their message.
    bool chargeScore(QString userId, QString action, QString itemId);
    // The same booking off the GUI thread; `done` runs on it with the result, unless
    // `context` is gone by then.
    void chargeScoreAsync(const QString &userId, const QString &action, const QString &itemId,
                          QObject *context, std::function<void(bool)> done);
    // The answer of a booking: its message for a refusal, sigRefreshIntegral otherwise.
    bool applyChargeCode(const QString &code);
    // The held mailbox command, field by field (the mailbox fills it).
    QStringList cmdFields() const { return m_cmdFields; }
    void setCmdFields(const QStringList &fields) { m_cmdFields = fields; }
    APPLICATION cmdApp() const { return m_cmdApp; }
    bool isRunAppWaiting() const { return m_runAppBusy; }
private:
    void runCommandApp(const QString &id);
    void fetchCommandApp(const QString &id);
    void chargeAndFetchCommandApp();
    // The installed copy is not current: its package is fetched again.
    void refetchApp(const APPLICATION &app, bool showPage, bool sameVersion);
    QStringList m_cmdFields;
    APPLICATION m_cmdApp;
    QStringList m_downloadUrls;
    bool m_runAppBusy = false;
    // Login state and logout: the follow-ups of a login, the four ways out, the
    // synchronisation check after a login and the follow-up of the panel's own uploads.
public:
    void forceLogout();
    void closeCloudWindows();
    void setUpNewUser();
    void restoreFailedInstalls();
    void resumeInterruptedUploads();
    void requestSyncCheck();
    void handOverRecording();
    void updateSyncMap(const QMap<QString, RESOURCES_INFO> &resources);
    SysncLoadThread *syncLoader() const { return m_syncLoader.get(); }
    QStringList syncIds() const { return m_syncIds; }
    bool isLogoutReady() const { return m_logoutReady; }
    bool isWebexRecording() const { return m_webexRecording; }
    // What a started automatic recording leaves: the panel records into `file`.
    void setRecordingState(const QString &file);
    // The check's pause before it asks the cloud; tests shorten it.
    void setSyncCheckDelayMs(int ms);
signals:
    void sigCheckLogOut();
public slots:
    void stopRecPress();
private:
    void resetLoginState(bool publishEmpty);
    void stopRecordingForLogout();
    // Runs `logout` once a hand-over under way has given the recording to the queue.
    void afterHandOver(const std::function<void()> &logout);
    void afterUploadAddress(const QString &file, const QString &userId, bool haveAddress);
    void handOverUpload(const QString &file, const QString &userId, bool haveAddress);
    void showTrayBubble(const QString &text);
    void becomeIdleUnlessOwnUploadRuns(const QString &failedFile);
    bool m_logoutReady = true;
    bool m_webexRecording = false;
    QString m_recFilePath;
    QString m_uploadFilePath;
    bool m_handOverRunning = false;
    std::function<void()> m_afterHandOver;
    // Class id of each of the panel's own uploads, by local file.
    QMap<QString, QString> m_autoRecClassIds;

    // The command mailbox another program writes, and the automatic recording of a web
    // conference it arms (DeskTopWidgetMailbox.cpp, DeskTopWidgetConference.cpp).
public:
    static const int WebexBeginMs = 3000;
    static const int WebexRunMs = 6000;
    // Switches the panel to another account: the old user's state goes, then the login.
    void loginAs(const QString &user, const QString &password);
    // "<class id>_CPMS_d_hh_mm_ss.flv" for a start at `time` (12-hour clock).
    static QString recordingFileName(const QString &meetingId, const QDateTime &time);
    // Tests shorten the polls and stand in for the clock, the screen-capture check, the
    // recorder and the board's own recording.
    void setMailboxPollMs(int ms);
    void setWebexPollMs(int beginMs, int runMs);
    void setRecordingClock(std::function<QDateTime()> clock) { m_recClock = std::move(clock); }
    void setCaptureCheck(std::function<int()> check) { m_captureCheck = std::move(check); }
    void setConferenceRecorder(ScreenCapWid *recorder);
    void setBoardRecordingCheck(std::function<bool()> check) { m_boardRecording = std::move(check); }
    void setFrameProcess(QProcess *process) { m_frameProcess = process; }
    QTimer *webexBeginTimer() const { return m_webexBeginTimer; }
    QTimer *webexRunTimer() const { return m_webexRunTimer; }
    QString meetingId() const { return m_meetingId; }
    QString recFilePath() const { return m_recFilePath; }
    QString uploadFilePath() const { return m_uploadFilePath; }
    bool isOtherRecorder() const { return m_otherRecorder; }
    bool isRecAlreadyRunning() const { return m_recAlreadyRunning; }
    bool ownsRecordingSegment() const { return m_recOwnerMem.isAttached(); }
public slots:
    void sltFramProExit();
private:
    enum class CmdUser { LoggedIn, LoginStarted, Refused };
    void serveDesktopCommand(const QString &text);
    void serveStartRecCommand(const QString &text);
    CmdUser checkCmdUser(const QString &user, const QString &password);
    int cmdBox(int kind, const QString &text);
    void claimRecOwner();
    void releaseRecOwner();
    bool boardRecordsLesson() const;
    ScreenCapWid *conferenceRecorder() const;
    void beginConferenceRecording();
    // Opened and closed again at every poll; the handle keeps its key and lock.
    QSharedMemory m_mailbox;
    QString m_meetingId;
    bool m_otherRecorder = false;
    bool m_recAlreadyRunning = false;
    QProcess *m_frameProcess = nullptr;
    // A box of the mailbox or of the conference check is up: the next command waits.
    bool m_cmdBoxOpen = false;
    int m_webexBeginMs = WebexBeginMs;
    int m_webexRunMs = WebexRunMs;
    std::function<QDateTime()> m_recClock;
    std::function<int()> m_captureCheck;
    std::function<bool()> m_boardRecording;
    QPointer<ScreenCapWid> m_testRecorder;
};

// The class id of a recording: its file name up to the first "_".
QString recordingClassId(const QString &path);

#endif
