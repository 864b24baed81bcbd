// The store window's shell: construction, the first load, closing, dragging and keys.
#include "store/CloudStore.h"

#include "desktop/DeskTopWidget.h"
#include "desktop/MyAppWin.h"
#include "download/DownloadManage.h"
#include "main/ProgramGlobals.h"
#include "store/LoadThread.h"
#include "store/StoreDeskPanel.h"
#include "store/StoreTitleBar.h"

#include <QBitmap>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QPixmap>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

// The order of the steps matters: pages exist before they become tabs, the loader and its timer
// exist before the first load, and the first load comes last. A null panel is allowed and leaves
// the window without user data and tile panel.
CloudStore::CloudStore(DeskTopWidget *panel, const QString &kind, QWidget *parent)
    : QLabel(parent)
    , m_desktop(panel)
    , m_kind(kind)
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    setWindowTitle(tr("Duvidudoz avovo treasure"));
    // Closing the store must not count as closing the application's last window.
    setAttribute(Qt::WA_QuitOnClose, false);
    setAttribute(Qt::WA_AlwaysShowToolTips);

    m_titleBar = new StoreTitleBar(this, m_kind);
    m_thumbnailTimer = new QTimer(this);
    connect(m_thumbnailTimer, &QTimer::timeout, this, &CloudStore::createNextThumbnail);

    const QPixmap back(QStringLiteral(":/images/download.png"));
    setPixmap(back);
    // The window takes the outline of the picture: where the picture is transparent, there is no
    // window.
    setMask(back.mask());
    QPalette palette = this->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setBrush(group, QPalette::Window, QBrush(back));
    setPalette(palette);

    if (m_desktop) {
        m_userInfo = m_desktop->currentUserInfo();
        m_tilePanel = std::make_unique<StoreDeskPanel>(m_desktop);
    } else {
        m_userInfo.clear();
    }
    m_userId = m_userInfo.UserID;

    buildPages();

    m_tabWidget = new QTabWidget(this);
    m_tabWidget->setObjectName(QStringLiteral("m_tabWidget"));
    m_tabWidget->setTabPosition(QTabWidget::West);
    m_tabWidget->setIconSize(QSize(129, 38));
    m_tabWidget->setFocusPolicy(Qt::NoFocus);
    const auto addTab = [this](QWidget *page, const QString &icon) {
        // The tabs carry no text, only a picture scaled to the icon size set above. With the tab
        // bar on the left, setBtnStyle() gives each tab the turned size, 38 wide and 129 high.
        m_tabWidget->addTab(page, QIcon(QPixmap(icon).scaled(129, 38)), QString());
    };
    if (m_kind == QLatin1String("app")) {
        addTab(m_appPage, QStringLiteral(":/images/using.png"));
        addTab(updateListLabel, QStringLiteral(":/images/update.png"));
        loadInstalledIds();
        if (m_desktop && m_desktop->appWin())
            connect(m_desktop->appWin(), &MyAppWin::sigUpdateVersion, this, &CloudStore::sltGetAppUpdateInfo);
    } else if (m_kind == QLatin1String("res")) {
        addTab(m_commendResPage, QStringLiteral(":/images/recommend.png"));
        addTab(m_stowResPage, QStringLiteral(":/images/store.png"));
        addTab(m_allResPage, QStringLiteral(":/images/all.png"));
        addTab(m_statisticPage, QStringLiteral(":/images/statisticRes.png"));
    }
    // Has to follow the creation of the tab widget, because setBtnStyle() passes over widgets that
    // are still null.
    setBtnStyle();

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->addWidget(m_titleBar);
    layout->addSpacing(0);
    layout->addWidget(m_tabWidget);
    layout->setContentsMargins(0, 0, 0, 0);

    if (m_desktop) {
        connect(this, &CloudStore::sigCloseDownload, m_desktop, &DeskTopWidget::sltCloseDownload);
        // Leaving the main window closes the store through closeEvent, so the loader is released
        // there as on a normal close.
        connect(m_desktop, &DeskTopWidget::exitMainWin, this, &QWidget::close);
    }
    connect(m_tabWidget, &QTabWidget::currentChanged, this, &CloudStore::setCurrentTab);
    if (GlobalDownloadManage)
        connect(GlobalDownloadManage, &DownloadManage::sigUpdateOver, this, &CloudStore::sltDeleteCurItem);

    // Creates m_loadThread and m_timeoutTimer, which startFirstLoad() uses without a null check.
    connectLoader();
    connectFilters();
    // A resource store loads once the user's own period is known.
    if (!m_presetPending)
        startFirstLoad();
}

CloudStore::~CloudStore()
{
    // A window deleted without closing still lets its loader go safely.
    if (m_loadThread)
        m_loadThread->release();
}

StoreTilePanel *CloudStore::tilePanel()
{
    // Null when the window was built without a desktop panel. The window keeps ownership.
    return m_tilePanel.get();
}

void CloudStore::buildPages()
{
    if (m_kind == QLatin1String("app")) {
        createUsualPageControl();
        createSubjectPageControl();
        createAppListWidget();
        createSubjectAppWidget();
        createUpdateWidget();
    } else if (m_kind == QLatin1String("res")) {
        presetUserFilters();
        buildGradeItems();
        buildSubjectItems();
        createNetResPageControl();
        createStowResPageControl();
        createAllResPageControl();
        createNetResWidget();
        createStowResWidget();
        createAllResWidget();
        createStatisticWidget();
    }
}

void CloudStore::connectLoader()
{
    m_loadThread = new LoadThread(this, m_kind);
    m_timeoutTimer = new QTimer(this);
    connect(m_timeoutTimer, &QTimer::timeout, this, &CloudStore::timerStop);
    // Results emitted from the loader's own thread are queued to this one, and a queued signal can
    // carry these lists only if their types are registered under the names used in the signals.
    qRegisterMetaType<QList<RESOURCES_INFO>>("QList<RESOURCES_INFO>");
    qRegisterMetaType<QList<APPLICATION>>("QList<APPLICATION>");
    connect(m_loadThread, &LoadThread::loadNetResFinish, this, &CloudStore::sltReadNetResourceXml);
    connect(m_loadThread, &LoadThread::loadStowResFinish, this, &CloudStore::sltReadStowResourceXml);
    connect(m_loadThread, &LoadThread::loadNetAllResFinish, this, &CloudStore::sltReadNetAllResourceXml);
    connect(m_loadThread, &LoadThread::loadAppFinish, this, &CloudStore::sltReadUsualXml);
    connect(m_loadThread, &LoadThread::loadSubAppFinish, this, &CloudStore::sltReadSubjectXml);
    connect(m_loadThread, &LoadThread::countAppNumFinish, this, &CloudStore::sltCountAppPage);
    connect(m_loadThread, &LoadThread::countSubAppNumFinish, this, &CloudStore::sltCountSubAppPage);
    connect(m_loadThread, &LoadThread::loadUpdateAppFinish, this, &CloudStore::sltReadUpdateXml);
    // A page asked for during a run waits for the run to return.
    connect(m_loadThread, &QThread::finished, this, &CloudStore::startPendingLoad, Qt::QueuedConnection);
}

// Sets all queries before start(), so that one run finds them complete, and disables the pagers
// before the run begins. The list key set at the end names the list on the tab added first:
// "usualApp" for applications, "commendRes" for resources.
void CloudStore::startFirstLoad()
{
    if (m_kind == QLatin1String("app")) {
        m_loadThread->setAppQuery(0, LoadThread::FirstLoad, QString(), QString(), QString(), QString());
        m_loadThread->setRequest(m_installedApps, LoadThread::FirstLoad);
        setPagerEnabled(QStringLiteral("usualApp"), false);
        setPagerEnabled(QStringLiteral("subjectApp"), false);
        m_loadThread->start();
        restartTimeout();
        m_curListKey = QStringLiteral("usualApp");
        m_firstLoadKind = QStringLiteral("app");
    } else if (m_kind == QLatin1String("res")) {
        m_loadThread->setRecommendQuery(QStringLiteral("resource"), QStringLiteral("*"), QStringLiteral("*"),
                                        QString(), m_netResCurPage, LoadThread::FirstLoad);
        m_loadThread->setCollectQuery(QStringLiteral("resource"), QString(), QString(), QString(), m_stowResCurPage,
                                      LoadThread::FirstLoad);
        // Unlike the recommended list, which asks for "*", this query starts from the period,
        // grade and subject codes. That is why the constructor holds the load back while the
        // preset is pending.
        m_loadThread->setAllResQuery(QStringLiteral("resource"), m_periodCode, m_gradeCode, m_subjectCode, QString(),
                                     QString(), QString(), m_allResCurPage, LoadThread::FirstLoad);
        for (const char *key : {"commendRes", "storeRes", "allRes"})
            setPagerEnabled(QLatin1String(key), false);
        m_loadThread->start();
        restartTimeout();
        m_curListKey = QStringLiteral("commendRes");
        m_firstLoadKind = QStringLiteral("res");
    }
}

void CloudStore::restartTimeout()
{
    // Starting a running timer begins its interval again, so each call grants the full time from
    // now.
    m_timeoutTimer->start(m_loadTimeoutMs);
}

void CloudStore::setCurrentTab(int index)
{
    // Only records the index; m_curListKey stays as it is and nothing is loaded here.
    m_curTab = index;
}

void CloudStore::setBtnStyle()
{
    const QString tableStyle = QStringLiteral(
        " QTableWidget{background-color: white;border:0px solid gainsboro;alternate-background-color: #eeeeee;}");
    // Any kind other than "app" gets the resource tables. Tables the window has not built are null
    // and skipped below.
    const QList<QTableWidget *> tables = m_kind == QLatin1String("app")
        ? QList<QTableWidget *>{m_usualAppTable, m_subjectAppTable, m_updateAppTable}
        : QList<QTableWidget *>{m_allResTable, m_stowResTable, m_allSourceTable};
    for (QTableWidget *table : tables) {
        if (table)
            table->setStyleSheet(tableStyle);
    }
    if (m_tabWidget) {
        m_tabWidget->setStyleSheet(QStringLiteral(
            "QTabBar::tab{width:38px;height:129px;background:transparent;border-image:none;}"
            "QTabBar::tab:hover{border-image:url(:/images/cloud_source_hovering.png);}"
            "QTabBar::tab:selected{border-image:url(:/images/cloud_source.png);}"
            "QTabWidget::pane{border:0px;background:transparent;}"));
    }
}

// Closing ends the window for good. The timer stops first so that no time-out arrives during the
// shutdown, and m_loadThread is cleared so that the destructor does not release the loader a
// second time.
void CloudStore::closeEvent(QCloseEvent *event)
{
    m_timeoutTimer->stop();
    if (m_loadThread) {
        m_loadThread->release();
        m_loadThread = nullptr;
    }
    // A finished signal may still be waiting in the queue; with the key cleared, no page is left
    // pending for it.
    m_pendingListKey.clear();
    // Deletion waits for the event loop, so the signal and the event below are still handled by a
    // living object.
    deleteLater();
    emit sigCloseDownload(m_kind);
    event->accept();
}

void CloudStore::mousePressEvent(QMouseEvent *event)
{
    m_drag.press(event, this);
    // A press on the store dismisses an open category window. The pointer is plain, so it has to
    // be nulled along with the deleteLater().
    if (m_resTreeWin && m_resTreeWin->isVisible()) {
        m_resTreeWin->close();
        m_resTreeWin->deleteLater();
        m_resTreeWin = nullptr;
    }
    QLabel::mousePressEvent(event);
}

void CloudStore::mouseMoveEvent(QMouseEvent *event)
{
    QPoint corner;
    // A corner outside the work area is ignored, so the window stays at its last accepted
    // position.
    if (m_drag.move(event, &corner) && WindowDrag::inWorkArea(corner, ScreenAvailableHeight))
        move(corner);
}

void CloudStore::mouseReleaseEvent(QMouseEvent *event)
{
    QPoint corner;
    m_drag.release(event, &corner);
    event->accept();
}

// Serves the widgets this window is installed on as a filter. Returning true swallows an event:
// mouse moves and wheel turns never reach those widgets, so a wheel turn cannot change a page box.
// Return and Enter are swallowed too, even when none of the fields below has the focus; other keys
// pass through.
bool CloudStore::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Wheel)
        return true;
    if (event->type() != QEvent::KeyPress)
        return QLabel::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return QLabel::eventFilter(watched, event);
    // Accepts null, as a field may not have been built.
    const auto focused = [](QWidget *w) { return w && w->hasFocus(); };
    if (m_kind == QLatin1String("app")) {
        // QButtonGroup numbers buttons added without an id from -2 downwards, so -2 is the first
        // button and -3 the second; -1 means none is checked. Adding the buttons in another order
        // would swap the two branches.
        const int type = m_appTypeGroup ? m_appTypeGroup->checkedId() : 0;
        if (type == -2 && focused(m_pageNumSpin)) {
            sltGotoPage();
        } else if (type == -3) {
            if (focused(m_subjectpageNumSpin))
                sltGotoPage();
            else if (focused(editForSearch))
                sltbtnForSearch();
        }
    } else if (m_kind == QLatin1String("res")) {
        // The slot receives no argument, so one call serves whichever of the three search fields
        // has the focus.
        if (focused(searchLineEdit) || focused(stowsearchLineEdit) || focused(allSearchLineEdit))
            sltSearchResByKey();
        else if (focused(m_respageNumSpin) || focused(m_stowrespageNumSpin) || focused(m_allpageNumSpin))
            sltGotoPage();
    }
    return true;
}
