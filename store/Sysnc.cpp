// The synchronisation window: construction, the accessors of the run, the hand-back at
// closing, dragging and re-centring.
#include "store/Sysnc.h"

#include "desktop/DeskNavigation.h"
#include "desktop/DeskTopWidget.h"
#include "desktop/MyResWin.h"
#include "download/DownloadManage.h"
#include "main/ProgramGlobals.h"
#include "store/HelpDialog.h"
#include "store/OnekeySyncThread.h"
#include "store/SysncLoadThread.h"
#include "store/SysncTitleBar.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

// Builds the widgets, joins the signals and only then starts the loader, so no result can arrive
// before its slot is connected. Without a panel the user id stays empty and no run is taken over.
Sysnc::Sysnc(DeskTopWidget *panel, QWidget *parent)
    : QLabel(parent)
    , m_deskTop(panel)
{
    // With no system frame, dragging is handled by the mouse events below.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    setWindowTitle(tr("synchronization"));
    setAttribute(Qt::WA_QuitOnClose, false);
    // The window deletes itself on closing, so it must be created with new and not be used by its
    // creator afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_AlwaysShowToolTips);

    m_thumbnailTimer = new QTimer(this);
    connect(m_thumbnailTimer, &QTimer::timeout, this, &Sysnc::createNextThumbnail);
    m_titleBar = new SysncTitleBar(this);
    m_onekeyThread = new OnekeySyncThread(this);
    if (m_deskTop)
        m_userId = m_deskTop->currentUserInfo().UserID;

    // The pager strips come first because the page builders take them as arguments.
    QLabel *appPager = buildAppPager();
    QLabel *resPager = buildResPager();
    buildAppPage(appPager);
    buildResPage(resPager);

    m_tabWidget = new QTabWidget(this);
    m_tabWidget->setTabPosition(QTabWidget::West);
    m_tabWidget->setIconSize(QSize(129, 38));
    m_tabWidget->setFocusPolicy(Qt::NoFocus);
    m_tabWidget->setObjectName(QStringLiteral("m_tabWidget"));
    const auto tabIcon = [](const char *path) {
        return QIcon(QPixmap(QLatin1String(path)).scaled(129, 38, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    };
    m_tabWidget->addTab(m_appPage, tabIcon(":/images/appSysnc.png"), QString());
    m_tabWidget->addTab(m_resPage, tabIcon(":/images/resSysnc.png"), QString());
    setBtnStyle();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_titleBar);
    layout->addSpacing(0);
    layout->addWidget(m_tabWidget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    if (m_deskTop) {
        connect(this, &Sysnc::sigCloseDownload, m_deskTop, &DeskTopWidget::sltCloseDownload);
        connect(this, &Sysnc::sigmoveOneResSysncList, m_deskTop, &DeskTopWidget::sltmoveOneResSysnc);
        connect(m_deskTop, &DeskTopWidget::exitMainWin, this, &QWidget::close);
    }
    // Connected after the tabs are added, so the change raised by the first addTab goes unheard;
    // m_currentTab already starts at 0.
    connect(m_tabWidget, &QTabWidget::currentChanged, this, &Sysnc::setCurrentTab);

    m_loadThread = new SysncLoadThread(this, QStringLiteral("res"));
    // Queued delivery between threads needs these list types registered under the names used in
    // the signal signatures.
    qRegisterMetaType<QList<RESOURCES_INFO>>("QList<RESOURCES_INFO>");
    qRegisterMetaType<QList<APPLICATION>>("QList<APPLICATION>");
    connect(m_loadThread, &SysncLoadThread::loadResSysncFinish, this, &Sysnc::sltReadResSysncXml);
    connect(m_loadThread, &SysncLoadThread::countSubAppNumFinish, this, &Sysnc::sltCountAppSysncPage);
    connect(m_loadThread, &SysncLoadThread::countResNumFinish, this, &Sysnc::sltCountResSysncPage);
    connect(m_loadThread, &SysncLoadThread::loadAppSysncFinish, this, &Sysnc::sltReadAppSysncXml);
    // The run's results arrive before its end: a request that waited starts after them.
    connect(m_loadThread, &QThread::finished, this, &Sysnc::startPendingRequest, Qt::QueuedConnection);

    // The direct connection runs the slot on the emitting thread, before the engine's emit
    // returns.
    if (GlobalDownloadManage)
        connect(GlobalDownloadManage, &DownloadManage::sigRemoveAppDownList, this, &Sysnc::sltRemoveAppDownList,
                Qt::DirectConnection);
    if (m_deskTop && m_deskTop->resWin()) {
        connect(m_deskTop->resWin(), &MyResWin::checkSyncListExist, this, &Sysnc::sltSysncToLoalResource);
        // The local resource list deletes the stored copy; joined by name, as the list
        // may not offer the slot yet.
        MyResWin *list = m_deskTop->resWin();
        // The signature must be in Qt's normalised form, without spaces, or the lookup finds
        // nothing and the connection is silently left out.
        if (list->metaObject()->indexOfSlot("removeLocalResource(QString,QString,QString)") >= 0)
            connect(this, SIGNAL(sigClickDeleteBtn(QString, QString, QString)), list,
                    SLOT(removeLocalResource(QString, QString, QString)));
    }

    m_appPager.setEnabled(false);
    m_resPager.setEnabled(false);
    takeOverResRun();

    // Both tabs ask for their page from index 0, and the single startRequest below serves the two.
    m_loadThread->setAppPage(0, SysncLoadThread::BothPages);
    m_loadThread->setResPage(0, SysncLoadThread::BothPages);
    m_loadThread->startRequest();
}

// Also covers a window destroyed without a close event. After a normal close the loader is already
// gone and releaseLoader returns at once.
Sysnc::~Sysnc()
{
    releaseLoader();
    // A help dialog has no parent: it goes with its window.
    for (HelpDialog *dialog : {m_appHelpDialog.data(), m_resHelpDialog.data()}) {
        // The QPointer reads null when the dialog was deleted earlier.
        if (dialog) {
            dialog->hide();
            dialog->deleteLater();
        }
    }
    // The one-button thread only decides; what it queues is applied on this thread.
    if (m_onekeyThread) {
        // A QThread must not be deleted while it runs, so its end is awaited first.
        m_onekeyThread->wait();
        delete m_onekeyThread;
    }
}

// Carries on a resource run the panel kept from before this window: each kept item counts as
// checked, pending and part of the run, so isSyncingRes is true for it from the start.
void Sysnc::takeOverResRun()
{
    if (!m_deskTop)
        return;
    const QMap<QString, RESOURCES_INFO> kept = m_deskTop->syncResMap();
    for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
        m_checkedResMap.insert(it.key(), it.value());
        m_pendingResMap.insert(it.key(), it.value());
        m_runResMap.insert(it.key(), it.value());
    }
}

// The first record of an id stays; a later one with the same id is ignored. addPendingApp keeps
// the same rule.
void Sysnc::addAppRecord(const APPLICATION &app)
{
    if (!m_runAppMap.contains(app.application_id))
        m_runAppMap.insert(app.application_id, app);
}

void Sysnc::addPendingApp(const APPLICATION &app)
{
    if (!m_pendingAppMap.contains(app.application_id))
        m_pendingAppMap.insert(app.application_id, app);
}

void Sysnc::setCurrentTab(int index)
{
    m_currentTab = index;
}

// Gives the panel what must outlive the window: the shortened pending list, the state of the two
// resource buttons and the pending map. It reads widgets, so it has to run while they still exist.
void Sysnc::handOverResRun()
{
    if (!m_deskTop)
        return;
    // Deleted here: they leave the pending list now, not offered again.
    QList<RESOURCES_INFO> pending = m_deskTop->syncResList();
    // The local copy shrinks with each signal, so the index sent allows for earlier removals: if
    // entries 1 and 2 both go, index 1 is sent twice. That is why i moves on only when an entry
    // stays.
    for (int i = 0; i < pending.size();) {
        if (m_resLocalStateMap.contains(pending.at(i).id)) {
            emit sigmoveOneResSysncList(i);
            pending.removeAt(i);
        } else {
            ++i;
        }
    }
    m_deskTop->setResSyncBtnEnabled(m_resSysncBottomBtn->isEnabled());
    m_deskTop->setResOneKeyEnabled(resoneKeySysncBtn->isEnabled());
    // Passed on even when empty, unlike the application map in closeEvent.
    m_deskTop->updateSyncMap(m_pendingResMap);
}

// The order matters: the one-button thread is settled first, then both runs go to the panel, and
// only then is the loader let go and the closing announced.
void Sysnc::closeEvent(QCloseEvent *event)
{
    // What the one-button thread still had to queue reaches the engine before the run
    // is handed over.
    m_onekeyThread->wait();
    // The thread object lives on this thread, so calls queued to it wait as posted events. They
    // are delivered here at once; after the wait above the thread can post no more.
    QCoreApplication::sendPostedEvents(m_onekeyThread, QEvent::MetaCall);
    m_onekeyThread->flush();
    handOverResRun();
    if (m_deskTop) {
        m_deskTop->setAppOneKeyEnabled(m_appOneKeySysncBtn->isEnabled());
        if (!m_pendingAppMap.isEmpty())
            m_deskTop->updateSyncMapOnClose(m_pendingAppMap);
        const QList<APPLICATION> apps = m_deskTop->syncAppList();
        // Counts positions in the panel's shrinking list while the loop walks a copy. With A, B
        // and C listed and A and B done, both removals use index 0.
        int index = 0;
        for (const APPLICATION &app : apps) {
            if (m_doneAppMap.contains(app.application_id))
                m_deskTop->removeSyncAppListEntry(index);
            else
                ++index;
        }
    }
    releaseLoader();
    // Deletion is deferred, so the signal and the accept below still work on a live window.
    deleteLater();
    emit sigCloseDownload(QStringLiteral("sync"));
    event->accept();
}

// May be called twice, from closeEvent and the destructor, since the cleared pointer ends the
// second call early.
void Sysnc::releaseLoader()
{
    if (!m_loadThread)
        return;
    // Its results are dropped; the window never waits for a cloud call or the pause.
    m_loadThread->disconnect(this);
    m_loadThread->release();
    m_loadThread = nullptr;
    // Requests still waiting for the loader are forgotten, so hasPendingRequest answers false.
    m_pendingAppStart.reset();
    m_pendingResStart.reset();
}

void Sysnc::mousePressEvent(QMouseEvent *event)
{
    m_drag.press(event, this);
    QLabel::mousePressEvent(event);
}

// The window follows the pointer only to corners that inWorkArea accepts; for others it stays at
// the last accepted place.
void Sysnc::mouseMoveEvent(QMouseEvent *event)
{
    QPoint corner;
    if (m_drag.move(event, &corner) && WindowDrag::inWorkArea(corner, ScreenAvailableHeight))
        move(corner);
}

void Sysnc::mouseReleaseEvent(QMouseEvent *event)
{
    QPoint corner;
    // The corner reported here is not used, as the last move has already placed the window.
    m_drag.release(event, &corner);
    event->accept();
}

void Sysnc::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    // Goes on only for a change back to the normal state, so minimising and maximising pass
    // through untouched.
    if (event->type() != QEvent::WindowStateChange || windowState() != Qt::WindowNoState)
        return;
    // A window restored off the screen comes back in the middle of it.
    QTimer::singleShot(0, this, &QWidget::hide);
    // The new geometry is set at once, while the hide and show wait for the event loop, so the
    // window reappears already in place.
    if (cloudWindowOffScreen(pos(), ScreenWidth, ScreenAvailableHeight))
        setGeometry(QRect(cloudWindowCentre(ScreenWidth, ScreenHeight), CloudWindowSize));
    QTimer::singleShot(0, this, &QWidget::show);
}
