#ifndef SYSNC_H
#define SYSNC_H

#include "cloud/APPLICATION.h"
#include "cloud/RESOURCES_INFO.h"
#include "recording/WindowDrag.h"
#include "store/HelpDialog.h"
#include "store/SyncRules.h"

#include <QLabel>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QStringList>

#include <optional>

class CkLabel;
class DeskTopWidget;
class OnekeySyncThread;
class QCheckBox;
class QMovie;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QTimer;
class SysncDownloadManageWidget;
class SysncLoadThread;
class SysncTitleBar;

// Pages for `items` pending items, 20 a page: rounded up, at least 1.
int syncPageCount(int items);
// The resource page to stay on once the pending list holds `pending` items: the same
// page while the page before it is still full, otherwise the last page.
int syncResPageAfterChange(int curPage, int pending);
// What enables the four stepping buttons of a pager after a page fill. The resource
// pager also closes next and last beyond the count; the application pager only at it.
struct SyncPagerSteps
{
    bool first = true, previous = true, next = true, last = true;
};
SyncPagerSteps syncPagerSteps(int curPage, int pageCount, bool resources);
// The 48 x 48 picture of a row: a web view that takes no input, without scroll bars.
QWidget *sysncThumbnailView(QWidget *parent, const QString &url);

// The synchronisation window: the desktop's pending applications and resources on two
// tabs, 20 rows a page, to be taken onto this computer or removed from it. It exists
// only while it is open; the desktop panel keeps what outlives it.
class Sysnc : public QLabel
{
    Q_OBJECT
public:
    explicit Sysnc(DeskTopWidget *panel = nullptr, QWidget *parent = nullptr);
    ~Sysnc() override;

    QTabWidget *tabWidget() const { return m_tabWidget; }
    DeskTopWidget *panel() const { return m_deskTop; }
    SysncTitleBar *titleBar() const { return m_titleBar; }
    SysncLoadThread *loadThread() const { return m_loadThread; }
    QTableWidget *appTable() const { return m_AppSysncTable; }
    QTableWidget *resTable() const { return m_ResSysncTable; }
    QCheckBox *resMainCheckBox() const { return m_resMainCheckBox; }
    HelpDialog *appHelpDialog() const { return m_appHelpDialog; }
    HelpDialog *resHelpDialog() const { return m_resHelpDialog; }
    QString userId() const { return m_userId; }
    int currentTab() const { return m_currentTab; }
    int appCurPage() const { return m_appCurPage; }
    int appPageCount() const { return m_appPageCount; }
    int resCurPage() const { return m_resCurPage; }
    int resPageCount() const { return m_resPageCount; }
    int resCheckedCount() const { return m_resCheckedCount; }
    bool pageTurned() const { return m_pageTurned; }
    bool skipRestoreAfterRun() const { return m_skipRestoreAfterRun; }
    void setSkipRestoreAfterRun(bool skip) { m_skipRestoreAfterRun = skip; }
    QList<RESOURCES_INFO> resPageList() const { return m_resPageList; }
    QList<APPLICATION> appPageList() const { return m_appPageList; }
    // Tests put the window on a page as if the user had gone there.
    void setResCurPage(int page) { m_resCurPage = page; }
    void setAppCurPage(int page) { m_appCurPage = page; }

    // What the download engine and the one-button thread read (copies) and settle.
    QMap<QString, APPLICATION> appRecordMap() const { return m_runAppMap; }
    void addAppRecord(const APPLICATION &app);
    bool isSyncingRes(const QString &id) const { return m_pendingResMap.contains(id); }
    QMap<QString, RESOURCES_INFO> checkedResMap() const { return m_checkedResMap; }
    QMap<QString, RESOURCES_INFO> runResMap() const { return m_runResMap; }
    QMap<QString, RESOURCES_INFO> pendingResMap() const { return m_pendingResMap; }
    void addPendingApp(const APPLICATION &app);
    QMap<QString, APPLICATION> pendingAppMap() const { return m_pendingAppMap; }
    QMap<QString, QString> doneAppMap() const { return m_doneAppMap; }
    QMap<QString, bool> resLocalStateMap() const { return m_resLocalStateMap; }
    // Copies for the row controls: the current resource page's boxes and controls.
    QMap<QString, QCheckBox *> resCheckBoxMap() const { return m_resCheckBoxMap; }
    QMap<QString, SysncDownloadManageWidget *> resRowWidgetMap() const { return m_resRowWidgetMap; }
    QMap<QString, SysncDownloadManageWidget *> appRowWidgetMap() const { return m_appRowWidgetMap; }
    int resRowCount() const { return m_resRowCount; }
    bool resSyncBtnCancels() const { return m_resSyncBtnCancels; }

    // The resource tab's run: what its buttons show follows it, and the runs decide on
    // it, never on a translated caption.
    enum class ResRun { Idle, Checked, OneKey };
    ResRun resRunState() const { return m_resRun; }
    // An application run of this window is going (its one-button is disabled).
    bool appRunActive() const { return m_appRunActive; }
    // Removes an installed application through its tile on the application page; false
    // when the tile refuses (its program runs): the application stays pending.
    bool removeInstalledApp(const APPLICATION &app);
    void deleteLocalResource(QString id);
    void handOverResRun();

    // A row's picture goes into `holder`'s layout after the page is shown, one picture
    // per turn of the event loop: a web view costs more than the rest of its row.
    void queueThumbnail(QLabel *holder, const QString &url);
    int pendingThumbnails() const { return m_pendingThumbnails.size(); }
    // A page asked for while the loader ran, still to be started.
    bool hasPendingRequest() const { return m_pendingAppStart || m_pendingResStart; }

    // Frame helpers the runs use.
    void setResPagerEnabled(bool enabled);
    void setAppPagerEnabled(bool enabled);
    void restoreResSyncButtons();
    bool hasResourceRow(const QString &id) const;
    void applyResRunState();
    void takeOverResRun();

signals:
    void sigCloseDownload(QString kind);
    void sigMainCkState(RESOURCES_INFO res, bool checked);
    void sigmoveOneResSysncList(int index);
    void sigClickDeleteBtn(QString id, QString resourcePath, QString imagePath);

public slots:
    void sltCountAppSysncPage(int count);
    void sltCountResSysncPage(int count);
    void sltAppOneKeySyn();
    void sltCreateHelpWin();
    void sltCloseHelpDialog(QString kind);
    void sltReadResSysncXml(QList<RESOURCES_INFO> page);
    void sltReadAppSysncXml(QList<APPLICATION> page);
    void sltSetResSysncPageNum(int count);
    void sltSetAppSysncPageNum(int count);
    void sltRefreshCurAppSysncPage();
    void sltFirstPage();
    void sltLastPage();
    void sltPageUp();
    void sltPageDown();
    void sltGotoPage();
    void setCurrentTab(int index);
    void sltMainckState(bool checked);
    void sltMapCkInfo(RESOURCES_INFO res, bool checked);
    void sltSysncRes();
    void sltOneKeySysnc();
    void sltCreateResHelpWin();
    void sltReloadResSysnc();
    void sltmoveResMap(QString id);
    void sltRemoveAppDownList(QString id, bool stopped);
    void sltGetResSysnc(RESOURCES_INFO res);
    void sltSysncToLoalResource(QString id);
    void setBtnStyle();
    void CountresSysncPageNum();
    void removeAppFromSyncList(QString id);

public:
    void resSyncFinished(QString id, bool transferEnded);
    enum PageStep { FirstStep, LastStep, UpStep, DownStep, GotoStep };

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    struct Pager
    {
        QPushButton *first = nullptr;
        QPushButton *previous = nullptr;
        QPushButton *next = nullptr;
        QPushButton *last = nullptr;
        QSpinBox *spin = nullptr;
        QPushButton *go = nullptr;
        QLabel *total = nullptr;
        void setEnabled(bool enabled) const;
    };
    // Layouts (SysncLayouts.cpp).
    QLabel *buildAppPager();
    QLabel *buildResPager();
    Pager buildPagerControls(QLabel *strip, const QString &prefix, int curPage, int pageCount);
    void buildAppPage(QLabel *pager);
    void buildResPage(QLabel *pager);
    QTableWidget *buildTable(QLabel *page, const QString &name, int columns);
    QLabel *buildMovieLabel(QLabel *page, const QString &name, const QString &smallName, QMovie **movie);
    // Paging (SysncPaging.cpp).
    void pageStep(PageStep step);
    void turnAppPage(int page);
    void turnResPage(int page);
    void requestAppPage(int start);
    void requestResPage(int start);
    void startPendingRequest();
    void releaseLoader();
    // Page fills (SysncPages.cpp).
    void addResourceRow(const RESOURCES_INFO &res);
    void addApplicationRow(const APPLICATION &app);
    bool isInstalledHere(const QString &id) const;
    void createNextThumbnail();
    // Runs (SysncRuns.cpp).
    void startResRun(ResRun run);
    void deleteMarkedResource(const RESOURCES_INFO &res);
    void setResSelectionEnabled(bool enabled);
    void endResRun();
    void endAppRun();
    // Help (SysncHelp.cpp).
    void openHelp(QPointer<HelpDialog> &slot, const QString &kind);

    SysncLoadThread *m_loadThread = nullptr;
    DeskTopWidget *m_deskTop = nullptr;
    SysncTitleBar *m_titleBar = nullptr;
    QTabWidget *m_tabWidget = nullptr;
    int m_currentTab = 0;
    QLabel *m_appPage = nullptr;
    QLabel *m_resPage = nullptr;
    QTableWidget *m_AppSysncTable = nullptr;
    QTableWidget *m_ResSysncTable = nullptr;
    int m_appCurPage = 1;
    int m_appPageCount = 1;
    int m_resCurPage = 1;
    int m_resPageCount = 1;
    int m_appRowCount = 0;
    int m_resRowCount = 0;
    int m_resCheckedCount = 0;
    QCheckBox *m_resMainCheckBox = nullptr;
    QMovie *m_appMovie = nullptr;
    QMovie *m_resMovie = nullptr;
    QLabel *m_appEmptyLabel = nullptr;
    QLabel *m_resEmptyLabel = nullptr;
    QString m_userId;
    QPointer<HelpDialog> m_appHelpDialog;
    QPointer<HelpDialog> m_resHelpDialog;
    OnekeySyncThread *m_onekeyThread = nullptr;

    QMap<QString, QCheckBox *> m_resCheckBoxMap;
    QMap<QString, SysncDownloadManageWidget *> m_resRowWidgetMap;
    QMap<QString, SysncDownloadManageWidget *> m_appRowWidgetMap;
    QMap<QString, RESOURCES_INFO> m_checkedResMap;
    QMap<QString, RESOURCES_INFO> m_pendingResMap;
    QMap<QString, RESOURCES_INFO> m_runResMap;
    QMap<QString, bool> m_resLocalStateMap;
    QMap<QString, APPLICATION> m_pendingAppMap;
    QMap<QString, APPLICATION> m_runAppMap;
    QMap<QString, QString> m_doneAppMap;
    bool m_skipRestoreAfterRun = false;
    bool m_pageTurned = false;
    // The resource synchronisation button cancels a checked run (its caption "cancel").
    bool m_resSyncBtnCancels = false;
    ResRun m_resRun = ResRun::Idle;
    bool m_appRunActive = false;
    QList<RESOURCES_INFO> m_resPageList;
    QList<APPLICATION> m_appPageList;

    // Widgets of the two tabs.
    QPushButton *m_appOneKeySysncBtn = nullptr;
    QPushButton *resoneKeySysncBtn = nullptr;
    QPushButton *m_resSysncBottomBtn = nullptr;
    QPushButton *m_appHelpBtn = nullptr;
    QPushButton *m_resHelpBtn = nullptr;
    QPushButton *m_appRefreshBtn = nullptr;
    QLabel *m_appSysncMovieLabel = nullptr;
    QLabel *m_resSysncMovieLabel = nullptr;
    Pager m_appPager;
    Pager m_resPager;
    QSpinBox *m_appSysncpageNumSpin = nullptr;
    QSpinBox *m_resSysncpageNumSpin = nullptr;

    // A page asked for while the loader runs waits here, one per tab, and starts when
    // the run returns; nothing waits on the GUI thread.
    std::optional<int> m_pendingAppStart;
    std::optional<int> m_pendingResStart;
    WindowDrag m_drag;
    struct PendingThumbnail
    {
        QPointer<QLabel> holder;
        QString url;
    };
    QList<PendingThumbnail> m_pendingThumbnails;
    QTimer *m_thumbnailTimer = nullptr;
};

#endif
