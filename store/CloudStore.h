/*
 * Declares a window that addresses its lists by string keys such as "usualApp" or "commendRes", so
 * that paging, loading and row code can be shared between them. A load sets its query on the
 * loader, starts the thread and restarts the time-out; the answer comes back through the sltRead
 * slots. Because one thread serves all lists, a page requested during a run waits until the thread
 * has finished. Only the widgets of the window's own kind are built, so the many public pointers
 * have to be checked for null before use.
 */
#ifndef CLOUDSTORE_H
#define CLOUDSTORE_H

#include "cloud/APPLICATION.h"
#include "cloud/RESOURCES_INFO.h"
#include "cloud/USERINFO.h"
#include "recording/WindowDrag.h"
#include "download/StoreTilePanel.h"
#include "store/StoreFilterCodes.h"

#include <QLabel>
#include <QList>
#include <QMap>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class DeskTopWidget;
class LoadThread;
class QButtonGroup;
class QComboBox;
class QLineEdit;
class QMovie;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QTimer;
class QWebView;
class StoreDeskPanel;
class StoreTitleBar;
class dataBaseConn;

// The cloud store window of kind "app" (applications and their updates) or "res"
// (recommended, collected and all resources, statistics). Its lists load through one
// LoadThread, 20 rows a page; the implementation is split by area: shell and first load
// (CloudStore.cpp), lists and paging, time-out, layouts, pagers, rows and update list.
class CloudStore : public QLabel, public StoreTileWindow
{
    Q_OBJECT
public:
    // The kind is compared exactly with "app" and "res"; any other text gives a window without
    // pages and without a first load. The panel may be null. The window deletes itself after
    // closing, so a caller that keeps a pointer beyond close() needs a QPointer.
    CloudStore(DeskTopWidget *panel, const QString &kind, QWidget *parent = nullptr);
    ~CloudStore() override;

    // In milliseconds, so a load gets 15 seconds unless setLoadTimeoutMs() changes it.
    static const int LoadTimeoutMs = 15000;
    // Tests shorten the load time-out; the running timer takes it at its next start.
    void setLoadTimeoutMs(int ms) { m_loadTimeoutMs = ms; }

    QString kind() const { return m_kind; }
    QTabWidget *tabWidget() const { return m_tabWidget; }
    DeskTopWidget *panel() const { return m_desktop; }
    // Null once the window has been closed, because closeEvent releases the loader and drops the
    // pointer while the window itself lives on until the event loop deletes it.
    LoadThread *loader() const { return m_loadThread; }
    QTimer *timeoutTimer() const { return m_timeoutTimer; }
    QString currentListKey() const { return m_curListKey; }
    int pendingThumbnails() const { return m_pendingThumbnails.size(); }
    // Empty until startFirstLoad() has run, so in a resource window it stays empty while the
    // preset is pending.
    QString firstLoadKind() const { return m_firstLoadKind; }
    QString pendingListKey() const { return m_pendingListKey; }
    QString installedApps() const { return m_installedApps; }
    QList<APPLICATION> updateRecords() const { return m_updateRecords; }
    StoreTitleBar *titleBar() const { return m_titleBar; }

    // StoreTileWindow: what the rows' download controls read of the window.
    StoreTilePanel *tilePanel() override;
    // Returned by value: a caller keeps the list as it was at the call and does not see later
    // changes.
    QList<APPLICATION> availableUpdates() const override { return m_updateRecords; }
    QTabWidget *storeTabWidget() const override { return m_tabWidget; }

    // One paged list's page state and widgets, looked up by its key.
    struct ListView
    {
        // Pointers to the page numbers, not copies, so that code shared by the lists can change a
        // list's page state in place.
        int *curPage = nullptr;
        int *pageCount = nullptr;
        QTableWidget *table = nullptr;
        QPushButton *first = nullptr, *prev = nullptr, *next = nullptr, *last = nullptr, *go = nullptr;
        QSpinBox *pageBox = nullptr;
        QLabel *pageCountLabel = nullptr;
        QLabel *resultLabel = nullptr;
        QLabel *waitingLabel = nullptr;
        // A pointer for the same reason: a row builder can advance the counter of the list it is
        // filling.
        int *rowCounter = nullptr;
    };
    ListView listView(const QString &key);
    // The first load calls this with false for each list it requests, before the thread starts, so
    // that no paging begins on a list whose page count is not known yet.
    void setPagerEnabled(const QString &key, bool enabled);

signals:
    // Emitted while closing, after the loader has been released. The desktop panel, if there is
    // one, receives it with the kind and so can tell which store has gone.
    void sigCloseDownload(QString kind);

public slots:
    void sltSelectPhaseApp(int index);
    void sltSelectSubjectApp(int index);
    void sltCountAppPage(int count);
    void sltCountSubAppPage(int count);
    void sltReadUsualXml(QList<APPLICATION> apps);
    void sltReadSubjectXml(QList<APPLICATION> apps);
    // The three resource result slots share this signature. Their arguments come by value, and the
    // list type is registered in connectLoader(), because the results cross from the loader's
    // thread.
    void sltReadNetResourceXml(QString channel, QString type, QString classify, int total,
                               QList<RESOURCES_INFO> page);
    void sltReadStowResourceXml(QString channel, QString type, QString classify, int total,
                                QList<RESOURCES_INFO> page);
    void sltReadNetAllResourceXml(QString channel, QString type, QString classify, int total,
                                  QList<RESOURCES_INFO> page);
    void sltReadUpdateXml(QList<APPLICATION> apps);
    void sltSetUsualPageNum(int count);
    void sltSetSubjectPageNum(int count);
    void sltSetResPageNum(int count);
    void sltSetStowResPageNum(int count);
    void sltSetAllResPageNum(int count);
    void sltUpdateCurAppPage();
    void sltUpdateCurSubjectAppPage();
    void sltUpdateAppPage();
    void sltUpdateCurNetResPage();
    void sltUpdateCurStowResPage();
    void sltUpdateCurAllResPage();
    void sltFirstPage();
    void sltLastPage();
    void sltPageUp();
    void sltPageDown();
    // Reached by Enter in a page box through eventFilter. It is not told which box, so the list
    // has to follow from the window's state.
    void sltGotoPage();
    // Has two sources: it implements the tile window's interface, and in an "app" window it also
    // answers the application window's sigUpdateVersion.
    void sltGetAppUpdateInfo(QString appId) override;
    // Connected to the download manager's sigUpdateOver, but only if the manager exists when the
    // window is built. The last three parameters are unnamed because the signal dictates them.
    void sltDeleteCurItem(QString appId, QString, QString, QList<QStringList>);
    void sltChangeAppType(int id);
    void sltSearchResByKey();
    void sltCreateComboForm();
    void sltChangePeriod(int index);
    void sltChangeGrade(int index);
    void sltChangeSubject(int index);
    void setCurrentTab(int index);
    // Runs when m_timeoutTimer expires. A QTimer repeats by default, so it fires again after each
    // interval until it is stopped.
    void timerStop();
    void sltbtnForSearch();
    void sltbtnResoure();
    void sltbtnVideo();
    void sltbtnLaboratory();
    void setBtnStyle();

public:
    // Row builders: one row at the list's counter.
    void addRecommendResRow(RESOURCES_INFO res);
    void addAllResRow(RESOURCES_INFO res);
    void addCollectResRow(RESOURCES_INFO res);
    void addUsualAppRow(APPLICATION app);
    void addSubjectAppRow(APPLICATION app);
    void addUpdateAppRow(dataBaseConn *conn, APPLICATION app);
    // In an "app" window this runs before the first load, which hands m_installedApps to the
    // loader.
    void loadInstalledIds();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Shell and first load.
    void buildPages();
    void connectLoader();
    void startFirstLoad();
    // Lists and paging.
    enum class PageStep { Goto, First, Up, Down, Last };
    // PageStep has one value for each of the five paging slots, which lets them share one path.
    void pageCurrentList(PageStep step);
    QString currentPagedListKey() const;
    void loadListPage(const QString &key);
    void setListRequest(const QString &key);
    // Connected to the thread's finished signal by a queued connection, so it runs in the window's
    // thread after every run, including runs during which no further page was requested.
    void startPendingLoad();
    // Belongs after each start of the loader; without it the new run would be left with the rest
    // of the previous interval.
    void restartTimeout();
    void showAppPage(const QString &key, const QList<APPLICATION> &apps);
    void showResPage(const QString &key, const QString &channel, const QString &type, const QString &classify,
                     int total, const QList<RESOURCES_INFO> &page);
    void setPageCount(const QString &key, int count);
    // Layouts.
    void createAppListWidget();
    void createSubjectAppWidget();
    void createUpdateWidget();
    void createNetResWidget();
    void createStowResWidget();
    void createAllResWidget();
    void createStatisticWidget();
    void presetUserFilters();
    void buildGradeItems();
    void buildSubjectItems();
    QTableWidget *createListTable(QWidget *parent, const QString &headerName, const QList<int> &widths, bool resource);
    QLabel *createWaitingLabel(QWidget *parent, const QString &name, const QString &smallName, const QSize &size,
                               const QPoint &at, int smallY, QMovie **movie);
    QLabel *createResultLabel(QWidget *parent, const QSize &size, const QPoint &at, const QString &picture,
                              const QSize &pictureSize);
    // The double pointers are outputs: the caller passes the addresses of the window's members.
    // The pager is a plain pointer and has to exist already, which fits buildPages(), where the
    // page controls are created before the pages.
    QLabel *createResPage(QLabel **page, const QString &topName, const QString &topText, QLabel **bar,
                          const QString &searchName, const QString &searchBtnName, const QString &comboName,
                          const QString &comboText, QTableWidget **table, const QString &headerName,
                          const QList<int> &widths, QLabel *pager);
    // Pagers.
    struct PagerWidgets
    {
        // Each field is the address of a member pointer, so one createPager() can fill the
        // separate sets of buttons, labels and page boxes. The fields have no defaults, so whoever
        // fills the struct has to supply all of them.
        QLabel **bar;
        QPushButton **refresh, **first, **prev, **next, **last, **go;
        QLabel **label1, **label2, **label3;
        QSpinBox **pageBox;
    };
    // The two member function pointers carry what differs in behaviour from list to list:
    // refreshing the list and taking over a new page count.
    void createPager(const PagerWidgets &w, const QStringList &names, void (CloudStore::*refreshSlot)(),
                     void (CloudStore::*countSlot)(int), int curPage, int pageCount);
    void createUsualPageControl();
    void createSubjectPageControl();
    void createNetResPageControl();
    void createStowResPageControl();
    void createAllResPageControl();
    // Rows.
    void addResourceRow(const QString &key, const RESOURCES_INFO &res);
    void addAppRow(const QString &key, const APPLICATION &app);
    QLabel *thumbnailCell(QTableWidget *table, const QString &url, bool zoom);
    // Called on each tick of m_thumbnailTimer. The constructor makes the connection but does not
    // start the timer, so filling the queue alone is not enough to get pictures drawn.
    void createNextThumbnail();
    void clearRows(QTableWidget *table);

    // Not owned and possibly null. Its exitMainWin signal closes this window.
    DeskTopWidget *m_desktop = nullptr;
    QString m_kind;
    USERINFO m_userInfo;
    // Taken from m_userInfo once, during construction; a later change of user on the desktop does
    // not alter it by itself.
    QString m_userId;
    int m_curTab = 0;
    QString m_curListKey;
    QString m_firstLoadKind;
    // Holds a single key, so a newer request replaces an older one. It is cleared on closing.
    QString m_pendingListKey;
    // Doubles as the mark that the loader still has to be released: closeEvent and the destructor
    // both test it, and only the one that finds it set calls release().
    LoadThread *m_loadThread = nullptr;
    QTimer *m_timeoutTimer = nullptr;
    int m_loadTimeoutMs = LoadTimeoutMs;
    WindowDrag m_drag;
    QString m_installedApps;
    QString m_appKeyword;
    QList<APPLICATION> m_updateRecords;
    // StoreDeskPanel is only declared here. That is enough because the constructor and destructor
    // are defined in CloudStore.cpp, which includes the full type; an inline destructor in this
    // header would not compile.
    std::unique_ptr<StoreDeskPanel> m_tilePanel;
    struct PendingThumbnail
    {
        // A table may delete the cell while its picture is still queued. QPointer then turns null
        // by itself, where a plain pointer would dangle.
        QPointer<QLabel> cell;
        QString url;
        bool zoom = false;
    };
    QList<PendingThumbnail> m_pendingThumbnails;
    QTimer *m_thumbnailTimer = nullptr;
    StoreTitleBar *m_titleBar = nullptr;
    QTabWidget *m_tabWidget = nullptr;

    // Filter codes and the category window (filled by the filters and trees).
    QString m_appPhaseCode, m_appSubjectCode, m_periodCode, m_gradeCode, m_subjectCode;
    // A plain pointer, so any code that deletes the category window must null it as well;
    // mousePressEvent tests it on every press.
    QWidget *m_resTreeWin = nullptr;
    QStringList m_appPhaseList, m_appSubjectList;
    QStringList m_gradeItems, m_subjectItems;

    // Page state of the paged lists.
    int m_usualCurPage = 1, m_usualPageCount = 1;
    // Pages count from 1, and a list starts as page 1 of 1 before its size is known, so that the
    // pager has a valid range from the beginning.
    int m_subjectCurPage = 1, m_subjectPageCount = 1;
    int m_netResCurPage = 1, m_netResPageCount = 1;
    int m_stowResCurPage = 1, m_stowResPageCount = 1;
    int m_allResCurPage = 1, m_allResPageCount = 1;
    // Row counters start at 0 like the table's rows, in contrast to the page numbers above.
    int m_usualRow = 0, m_subjectRow = 0, m_updateRow = 0, m_netResRow = 0, m_stowResRow = 0, m_allResRow = 0;
    QList<APPLICATION> m_usualApps, m_subjectApps;
    QList<RESOURCES_INFO> m_netResList, m_stowResList, m_allResList;

    // Query texts of the resource lists.
    QString m_netResChannel = QStringLiteral("resource"), m_netResType, m_netResClassify, m_netResLastClassify,
            m_netResKeyword;
    int m_netResTotal = 0;
    QString m_stowResChannel = QStringLiteral("resource"), m_stowResType, m_stowResClassify,
            m_stowResLastClassify, m_stowResKeyword;
    int m_stowResTotal = 0;
    // The channel starts empty here, unlike in the two lists above; startFirstLoad() names
    // "resource" in its own call and does not read this member.
    QString m_allResChannel, m_allResType, m_allResClassify, m_allResLastClassify, m_allResKeyword;
    int m_allResTotal = 0;

public:
    // Pages, tables and their pictures (named as the style sheet selects them).
    QLabel *m_appPage = nullptr, *m_appTopLabel = nullptr, *m_appFilterBar = nullptr;
    QPushButton *m_subjectAppBtn = nullptr, *m_usualAppBtn = nullptr;
    QComboBox *m_phaseComboBox = nullptr, *m_subjectAppComboBox = nullptr;
    QLineEdit *editForSearch = nullptr;
    QPushButton *btnForSearch = nullptr;
    // eventFilter depends on the checked id being -2 or -3, the ids Qt gives to the first and
    // second button added without one.
    QButtonGroup *m_appTypeGroup = nullptr;
    QLabel *m_usualAppPanel = nullptr, *m_subjectAppPanel = nullptr;
    QTableWidget *m_usualAppTable = nullptr, *m_subjectAppTable = nullptr, *m_updateAppTable = nullptr;
    // setBtnStyle() gives these three the shared table style in a resource window.
    QTableWidget *m_allResTable = nullptr, *m_stowResTable = nullptr, *m_allSourceTable = nullptr;
    QLabel *updateListLabel = nullptr, *m_updateTopLabel = nullptr, *m_updatePanel = nullptr;
    QLabel *updateBottomLabel = nullptr;
    QPushButton *updateBottomBtn = nullptr;
    QLabel *m_commendResPage = nullptr, *m_stowResPage = nullptr, *m_allResPage = nullptr;
    QLabel *m_statisticPage = nullptr;
    QLabel *m_commendResBar = nullptr, *m_stowResBar = nullptr, *m_allResBar = nullptr;
    QLineEdit *searchLineEdit = nullptr, *stowsearchLineEdit = nullptr, *allSearchLineEdit = nullptr;
    QPushButton *searchBtn = nullptr, *stowsearchBtn = nullptr, *allSearchBtn = nullptr;
    QPushButton *resComboBtn = nullptr, *storeComboBtn = nullptr, *allComboBtn = nullptr;
    QComboBox *m_periodComboBox = nullptr, *m_gradeComboBox = nullptr, *m_subjectComboBox = nullptr;
    QLabel *m_appMovieLabel = nullptr, *m_subAppMovieLabel = nullptr, *m_updateMovieLabel = nullptr;
    QLabel *m_netresMovieLabel = nullptr, *m_stowresMovieLabel = nullptr, *m_allresMovieLabel = nullptr;
    QLabel *m_appResultLabel = nullptr, *m_subAppResultLabel = nullptr, *m_updateResultLabel = nullptr;
    QLabel *m_netresResultLabel = nullptr, *m_stowresResultLabel = nullptr, *m_allresResultLabel = nullptr;
    QMovie *m_appMovie = nullptr, *m_subAppMovie = nullptr, *m_updateMovie = nullptr;
    QMovie *m_netresMovie = nullptr, *m_stowresMovie = nullptr, *m_allresMovie = nullptr;

    // Pager bars.
    QLabel *bottomLabel = nullptr, *subjectbottomLabel = nullptr, *resbottomLabel = nullptr;
    QLabel *stowresbottomLabel = nullptr, *allbottomLabel = nullptr;
    QPushButton *m_appRefurbishBtn = nullptr, *m_subAppRefurbishBtn = nullptr, *m_netResRefurbishBtn = nullptr;
    QPushButton *m_stowResRefurbishBtn = nullptr, *m_allRefurbishBtn = nullptr;
    QPushButton *m_firstPageBtn = nullptr, *m_prePageBtn = nullptr, *m_nextPageBtn = nullptr, *m_endPageBtn = nullptr;
    QPushButton *m_subjectfirstPageBtn = nullptr, *m_subjectprePageBtn = nullptr, *m_subjectnextPageBtn = nullptr,
                *m_subjectendPageBtn = nullptr;
    QPushButton *m_resfirstPageBtn = nullptr, *m_resprePageBtn = nullptr, *m_resnextPageBtn = nullptr,
                *m_resendPageBtn = nullptr;
    QPushButton *m_stowresfirstPageBtn = nullptr, *m_stowresprePageBtn = nullptr, *m_stowresnextPageBtn = nullptr,
                *m_stowresendPageBtn = nullptr;
    QPushButton *m_allfirstPageBtn = nullptr, *m_allprePageBtn = nullptr, *m_allnextPageBtn = nullptr,
                *m_allendPageBtn = nullptr;
    QLabel *m_label1 = nullptr, *m_label2 = nullptr, *m_label3 = nullptr;
    QLabel *m_subjectlabel1 = nullptr, *m_subjectlabel2 = nullptr, *m_subjectlabel3 = nullptr;
    QLabel *m_reslabel1 = nullptr, *m_reslabel2 = nullptr, *m_reslabel3 = nullptr;
    QLabel *m_stowreslabel1 = nullptr, *m_stowreslabel2 = nullptr, *m_stowreslabel3 = nullptr;
    QLabel *m_alllabel1 = nullptr, *m_alllabel2 = nullptr, *m_alllabel3 = nullptr;
    // In an "app" window, Enter in one of the first two boxes counts only while the matching type
    // button is checked; in a resource window the focus alone decides.
    QSpinBox *m_pageNumSpin = nullptr, *m_subjectpageNumSpin = nullptr, *m_respageNumSpin = nullptr;
    QSpinBox *m_stowrespageNumSpin = nullptr, *m_allpageNumSpin = nullptr;
    QPushButton *m_gotoPageBtn = nullptr, *m_subjectgotoPageBtn = nullptr, *m_resgotoPageBtn = nullptr;
    QPushButton *m_stowresgotoPageBtn = nullptr, *m_allgotoPageBtn = nullptr;

    // Filters, category window, searches and the statistics page.
public:
    QString appPhaseCode() const { return m_appPhaseCode; }
    QString appSubjectCode() const { return m_appSubjectCode; }
    QString periodCode() const { return m_periodCode; }
    QString gradeCode() const { return m_gradeCode; }
    QString subjectCode() const { return m_subjectCode; }
    QString userPeriodCode() const { return m_userPeriodCode; }
    QStringList gradeItems() const { return m_gradeItems; }
    QStringList subjectItems() const { return m_subjectItems; }
    QWidget *resTreeWin() const { return m_resTreeWin; }
    // While this is true at the end of construction, the first load is left for later.
    bool isPresetPending() const { return m_presetPending; }
    // The shown labels of an application subject list kind 0 to 4.
    QStringList appSubjectItems(int kind) const;
    void chooseCategory(const QString &listKey, const QString &channel, const QString &type,
                        const QString &classify, const QString &label);
    void applyCategory(const QString &listKey, const QString &channel, const QString &type,
                       const QString &classify);

    QLabel *m_statisticTopLabel = nullptr, *m_staticMainLabel = nullptr, *m_statisticBottomLabel = nullptr;
    QLabel *m_userPhotoLabel = nullptr, *m_userNameLabel = nullptr;
    QLabel *label_Resoure = nullptr, *label_Video = nullptr, *label_Laboratory = nullptr;
    QPushButton *btn_Resoure = nullptr, *btn_Video = nullptr, *btn_Laboratory = nullptr;
    QWebView *m_userPhotoView = nullptr, *m_resCountView = nullptr, *m_videoCountView = nullptr,
             *m_labCountView = nullptr;

private:
    void connectFilters();
    void requestSubjectApps();
    void requestResList(const QString &key, const QString &channel, const QString &type, const QString &classify);
    void queueListLoad(const QString &key);
    // Works on a list of keys, so several lists can wait at the same time, whereas
    // m_pendingListKey remembers one.
    void startQueuedLoads();
    void reapplyListRequest(const QString &key);
    void applyPreset(const StoreFilterCodes::PresetAnswer &answer);
    void refillAllResFilters();
    void openPortalPage(const QString &pageTemplate);
    // The button and the view are outputs, returned through the addresses of the window's members.
    QLabel *createStatisticPanel(const QString &name, const QString &titleName, const QString &title, int y,
                                 int width, QPushButton **button, const QString &buttonName, QWebView **view,
                                 const QString &countTemplate);

    QString m_userPeriodCode;
    // False by default, so an "app" window, which never calls presetUserFilters(), loads as soon
    // as it is built.
    bool m_presetPending = false;
    QStringList m_queuedLoads;
    // What each resource list was last asked for: a result of an earlier run that
    // arrives while the request waits must not change it.
    struct ListRequest
    {
        // Kept together because they describe one request; restoring only some of them would mix
        // two categories.
        QString channel, type, classify;
    };
    // The key is the list key. Looking up a list that was never asked for with value() yields a
    // request of three empty texts.
    QMap<QString, ListRequest> m_listRequests;
};

#endif
