// The panel's construction and the private messages other programs post to it.
#include "desktop/DeskTopWidget.h"

#include "board/Widget.h"
#include "cloud/LoginDialog.h"
#include "cloud/MonitorThread.h"
#include "cloud/RefreshTokenThread.h"
#include "desktop/BubbleTip.h"
#include "desktop/ClickedLabel.h"
#include "desktop/MyAppWin.h"
#include "desktop/TitleBar.h"
#include "desktop/myDesktop.h"
#include "download/DownloadManage.h"
#include "main/ProgramGlobals.h"
#include "main/Startup.h"
#include "platform/MessageBus.h"
#include "platform/SharedSegment.h"
#include "recording/UploadManage.h"
#include "store/LoadThread.h"
#include "store/SysncLoadThread.h"
#include "tools/SetupMenuWin.h"

#include <QDebug>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

const QString DeskTopWidget::WindowTitle = QStringLiteral("TZDesk");

// Creates the children first, then the loaders, timers and connections, and listens for messages
// last. The board is optional: a parent of another type, or none, leaves m_board null.
DeskTopWidget::DeskTopWidget(QWidget *parent)
    : QLabel(parent)
    , m_deskPicture(QStringLiteral(":/images/background.png"))
    , m_floatBtnPicture(QStringLiteral(":/images/floatBtn.png"))
    , m_appPicture(QStringLiteral(":/images/download.png"))
    , m_msgBarPicture(QStringLiteral(":/images/MsgBar.png"))
    , m_board(qobject_cast<Widget *>(parent))
{
    m_userInfo.clear();
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setPixmap(QPixmap(m_deskPicture).scaled(224, 667, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    setWindowTitle(WindowTitle);
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setFocusPolicy(Qt::ClickFocus);
    setFixedSize(224, 667);
    // This only names the segment; nothing is created or attached yet.
    m_recOwnerMem.setKey(SharedSegment::key(QStringLiteral("ScreenRecShareMemory")));
    if (!AppDirPath.isEmpty())
        QDir::setCurrent(AppDirPath);
    m_downloadManage = new DownloadManage(this);
    // The global pointer and the member name the same engine, which the destructor deletes.
    GlobalDownloadManage = m_downloadManage;
    recordClientVersion();

    createFloatButton();
    createTrayIcon();
    buildBody();
    applyAppStyleSheet();
    m_titleBar = new TitleBar(this);
    m_setupMenu = new SetupMenuWin(this);
    // The menu is not in the layout, so it is placed by hand and stays hidden until it is opened.
    m_setupMenu->move(87, 30);
    m_setupMenu->hide();
    m_bubbleTip = new BubbleTip(this, this);
    layOut();

    m_appLoader = std::make_unique<LoadThread>(this, QStringLiteral("app"));
    m_syncLoader = std::make_unique<SysncLoadThread>(nullptr, QStringLiteral("res"));
    // Queued connections store copies of the arguments, for which Qt needs these list types
    // registered.
    qRegisterMetaType<QList<APPLICATION>>("QList<APPLICATION>");
    qRegisterMetaType<QList<RESOURCES_INFO>>("QList<RESOURCES_INFO>");
    // Queued, so the slot runs later from the panel's event loop and not inside the loader's emit.
    connect(m_appLoader.get(), &LoadThread::loadUpdateAppFinish, this, &DeskTopWidget::sltReadUpdateXml,
            Qt::QueuedConnection);
    connect(m_syncLoader.get(), &SysncLoadThread::sigJudgeSyncInfo, this, &DeskTopWidget::sltJudgeSyncInfo,
            Qt::QueuedConnection);
    connect(m_syncLoader.get(), &SysncLoadThread::sigSetSyncInfo, this, &DeskTopWidget::sltSetSyncInfo,
            Qt::QueuedConnection);

    createTimers();
    connectNeighbours();
    connectNavigation();
    setAutoStart();
    applyTabStyle();
    createEdgeTimers();
    connectOutside();
    // Comes last because a message can lead straight to winEvent, which uses m_myDesktop and the
    // login state.
    listenForMessages();
}

DeskTopWidget::~DeskTopWidget()
{
    // A panel destroyed before its first show has not yet made this call from showEvent.
    adoptTransferWindow();
    closeUserInfoWin();
    if (tokenThread)
        tokenThread->stop();
    delete m_mailboxTimer;
    // A check still waiting for the cloud is abandoned, not waited for: its result goes
    // nowhere and the thread releases itself once its call has returned.
    m_appLoader.release()->release();
    // Must precede the next line, whose release() leaves m_syncLoader null.
    m_syncLoader->abandon();
    abandon(m_syncLoader.release());
    // The engine is owned by the panel without being its child.
    delete m_downloadManage;
}

// Lets a loader outlive the panel: its signals to the panel are cut, and it deletes itself when it
// finishes. The caller must have given up ownership, or the thread would be deleted twice.
void DeskTopWidget::abandon(QThread *loader)
{
    if (!loader)
        return;
    disconnect(loader, nullptr, this, nullptr);
    connect(loader, &QThread::finished, loader, &QObject::deleteLater);
    // The finished connection is already in place, so a thread that ends just before this test is
    // still deleted; a second deleteLater does no harm. A thread that never started would not emit
    // finished and needs this call.
    if (!loader->isRunning())
        loader->deleteLater();
}

void DeskTopWidget::layOut()
{
    auto *layout = new QVBoxLayout(this);
    layout->addSpacing(4);
    layout->addWidget(m_titleBar);
    layout->addSpacing(6);
    layout->addWidget(m_tabWidget);
    layout->addSpacing(1);
    // With the default spacing at zero, only the explicit gaps above separate the widgets.
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 8);
    // Pop-ups stay above the laid-out tab widget.
    m_tabPicture->lower();
    m_infoUpdateAppLabel->raise();
    // Raised after the badge, so the open menu covers it.
    m_setupMenu->raise();
}

void DeskTopWidget::connectNeighbours()
{
    // The monitor is optional, but it is looked up only here: one created later would not be
    // connected.
    if (GlobalMonitorThread)
        connect(GlobalMonitorThread, &MonitorThread::userInfoChange, this, &DeskTopWidget::checkLogOutState);
    // Queued, so RunAppSLot starts only after the code that emitted loadBtnOver has returned to
    // the event loop.
    connect(this, &DeskTopWidget::loadBtnOver, this, &DeskTopWidget::RunAppSLot, Qt::QueuedConnection);
    connect(m_downloadManage, &DownloadManage::sigChangeAppState, this, &DeskTopWidget::sltChangeAppState);
    connect(m_downloadManage, &DownloadManage::sigUpdateOver, this, &DeskTopWidget::sltUpdateVersion);
    connect(m_downloadManage, &DownloadManage::sigClientUpdateFailed, this,
            &DeskTopWidget::showAfterFailedClientUpdate);
    connect(m_appWin, &MyAppWin::sigUpdateVersion, this, &DeskTopWidget::sltGetUpdateInfo);
}

void DeskTopWidget::createEdgeTimers()
{
    // Both timers are only created and connected here, not started.
    m_enterTimer = new QTimer(this);
    connect(m_enterTimer, &QTimer::timeout, this, &DeskTopWidget::enterFuc);
    m_leaveTimer = new QTimer(this);
    connect(m_leaveTimer, &QTimer::timeout, this, &DeskTopWidget::leaveFuc);
}

void DeskTopWidget::connectOutside()
{
    // As with the monitor, the upload manager has to exist before the panel for its results to
    // arrive here.
    if (GlobalUploadManage) {
        connect(GlobalUploadManage, &UploadManage::sigUploadFinish, this, &DeskTopWidget::ifUploadFinish);
        connect(GlobalUploadManage, &UploadManage::sigUploadInfo, this, &DeskTopWidget::sltUploadInfo);
    }
    // Binds to the screen that is primary at construction and passes on just the height of its
    // free area.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        connect(screen, &QScreen::availableGeometryChanged, this, [this](const QRect &area) {
            sltWorkAreaResized(area.height());
        });
    // sigWebexRec reaches the board window and its action bar through the board, which
    // makes its action bar after the panel.
}

void DeskTopWidget::listenForMessages()
{
    m_messageBus = new MessageBus(this);
    // Failing to listen is only logged, and the panel goes on without private messages. The
    // callback may hold `this` because the bus is the panel's child and goes with it.
    if (!m_messageBus->listen(WindowTitle, [this](quint32 message, qint64 wParam, qint64 lParam) {
            winEvent(message, wParam, lParam);
        }))
        qWarning() << "[desk] no private messages: another panel listens under" << WindowTitle;
}

bool DeskTopWidget::winEvent(quint32 message, qint64, qint64)
{
    switch (message) {
    case LocalLoginMessage:
        // The flag is set before the check, so everything the check runs already sees which kind
        // of login this is.
        localLogin = true;
        checkLogonState();
        break;
    case OnlineLoginMessage:
        localLogin = false;
        checkLogonState();
        // Runs after the check and uses m_userInfo as it stands then; a local login does not load
        // the desk at this point.
        m_myDesktop->loadDesk(m_userInfo.UserType, m_userInfo);
        break;
    case ForcedLogoutMessage:
        forceLogout();
        break;
    default:
        break;
    }
    // Like the window procedure's answer: the message goes on to the default handling.
    return false;
}

void DeskTopWidget::showEvent(QShowEvent *event)
{
    // The base class handles every show; the steps below run only for the first.
    QLabel::showEvent(event);
    // The first window a teacher sees: start-up is over from their point of view.
    if (!m_shownOnce) {
        // Set before the work, so another show event during it cannot start it again.
        m_shownOnce = true;
        adoptTransferWindow();
        qDebug() << "[startup] shown";
    }
}


void DeskTopWidget::enterFuc()
{
}

void DeskTopWidget::leaveFuc()
{
}
