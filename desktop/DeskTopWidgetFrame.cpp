// The panel's body: tabs, set-up pop-up, screen size, the cloud windows' release and
// the close.
#include "desktop/DeskTopWidget.h"

#include "board/Widget.h"
#include "cloud/LoginDialog.h"
#include "cloud/UserWidget.h"
#include "cloud/dataBaseConn.h"
#include "desktop/ClickedLabel.h"
#include "desktop/InstallProcessManage.h"
#include "desktop/MyAppWin.h"
#include "desktop/MyResWin.h"
#include "desktop/ProcessManage.h"
#include "desktop/TitleBar.h"
#include "desktop/myDesktop.h"
#include "download/netManager.h"
#include "main/ProgramGlobals.h"
#include "tools/SetupMenuWin.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

// Builds the panel's widgets and timers and then serves tab changes, the set-up pop-up, screen
// size changes and the close. buildBody has to run before applyTabStyle, slotCurrentChange and
// setMouseModeBackground, because they use the tab widget or its picture directly. The pages for
// resources and applications start disabled and are opened by the login. ScreenWidth and
// ScreenHeight, updated here, are the globals that docking computes with. The close stops child
// processes, announces itself with exitMainWin and saves the chosen pictures before the event is
// accepted.
QString makeAppSubPath(const QString &subFolder, const QString &fileName)
{
    const QString folder = AppDirPath + subFolder;
    if (!QDir(folder).exists())
        QDir().mkpath(folder);
    // The parts are joined as they are, so subFolder brings its own slashes: "C:\App",
    // "/kovaResource/" and "a.png" give "C:/App/kovaResource/a.png". An empty fileName returns the
    // folder itself.
    QString path = folder + fileName;
    return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

void DeskTopWidget::recordClientVersion()
{
    dataBaseConn conn;
    conn.setAppVersion(ClientAppId, AppVersion);
}

void DeskTopWidget::buildBody()
{
    // Created before the tab widget on purpose: siblings stack in the order of creation, so this
    // picture lies behind the tabs.
    m_tabPicture = new QLabel(this);
    m_tabPicture->setGeometry(16, 602, 192, 55);
    m_tabPicturePath = QStringLiteral(":/images/tabBack1.png");
    m_tabPicture->setPixmap(QPixmap(m_tabPicturePath));

    m_tabWidget = new QTabWidget(this);
    m_tabWidget->setObjectName(QStringLiteral("m_tabWidget"));
    m_tabWidget->setIconSize(QSize(64, 48));
    m_tabWidget->setFocusPolicy(Qt::NoFocus);
    m_tabWidget->setTabPosition(QTabWidget::South);

    // The panel is only the first parent; setWidget below passes the ownership to the scroll area.
    m_myDesktop = new myDesktop(this);
    m_userPage = new QLabel(this);
    m_userWidget = new UserWidget(m_userPage, this, m_userInfo);
    m_userWidget->setGeometry(16, 0, 192, 217);
    m_userWidget->hide();

    m_scrollArea = new QScrollArea(m_userPage);
    m_scrollArea->setObjectName(QStringLiteral("m_scrollArea"));
    m_scrollArea->setGeometry(0, 213, 207, 347);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setFocusPolicy(Qt::NoFocus);
    m_scrollArea->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
    m_scrollArea->setWidget(m_myDesktop);

    // Shares its place at (16, 0) with the user card, so only one of the two should be visible.
    // checkLogonState and resetLoginDialog swap them.
    m_loginDialog = new LoginDialog(this, m_userPage);
    m_loginDialog->move(16, 0);
    m_loginDialog->show();

    m_appWin = new MyAppWin(this);
    m_resWin = new MyResWin(this);

    m_infoUpdateAppLabel = new ClickedLabel(this);
    m_infoUpdateAppLabel->setObjectName(QStringLiteral("m_infoUpdateAppLabel"));
    m_infoUpdateAppLabel->setGeometry(185, 610, 20, 22);
    m_infoUpdateAppLabel->setAlignment(Qt::AlignCenter);
    m_infoUpdateAppLabel->hide();

    // Connected before the first addTab, which already emits currentChanged(0). slotCurrentChange
    // therefore runs during the build and needs m_tabPicture to exist by now.
    connect(m_tabWidget, &QTabWidget::currentChanged, this, &DeskTopWidget::slotCurrentChange);
    // The order fixes the indexes used elsewhere: 0 is the user page, 1 the resources, 2 the
    // applications. The picture table in slotCurrentChange and the setTabEnabled calls depend on
    // it.
    m_tabWidget->addTab(m_userPage, QString());
    m_tabWidget->addTab(m_resWin, QString());
    m_tabWidget->addTab(m_appWin, QString());
    m_tabWidget->setTabEnabled(1, false);
    m_tabWidget->setTabEnabled(2, false);
}

void DeskTopWidget::createTimers()
{
    // Without a parent, as it always was; the destructor releases it.
    m_mailboxTimer = new QTimer;
    connect(m_mailboxTimer, &QTimer::timeout, this, &DeskTopWidget::ReceiveCmdSlot);
    m_mailboxTimer->start(MailboxPollMs);

    // Only the mailbox timer runs from the start. The conference timers and the user info timer
    // are just created and connected here, and wait until something starts them.
    m_webexRunTimer = new QTimer(this);
    connect(m_webexRunTimer, &QTimer::timeout, this, &DeskTopWidget::checkWebexRunningSlot);
    m_webexBeginTimer = new QTimer(this);
    connect(m_webexBeginTimer, &QTimer::timeout, this, &DeskTopWidget::checkWebexBeginSlot);
    m_userInfoTimer = new QTimer(this);
    m_userInfoTimer->setInterval(UserInfoCheckMs);
    connect(m_userInfoTimer, &QTimer::timeout, this, &DeskTopWidget::checkUserInfoWinSlot);
}

void DeskTopWidget::applyTabStyle()
{
    m_labelColor = QStringLiteral("white");
    // The tab size repeats the 64 x 48 icon size of buildBody, so the two should change together.
    // The transparent background keeps the tabs from covering m_tabPicture.
    m_tabWidget->setStyleSheet(QStringLiteral(
        "QTabBar::tab { width: 64px; height: 48px; min-width: 64px; max-width: 64px; "
        "min-height: 48px; max-height: 48px; background: transparent; border: none; padding: 0px; }"
        "QTabBar::tab:hover { border-image: url(:/images/tab_hover.png); }"
        "QTabBar::tab:selected { border-image: url(:/images/noimage.png); margin-top: 1px; }"));
}

void DeskTopWidget::slotCurrentChange(int index)
{
    closeSetupMenu();
    static const char *const pictures[] = {":/images/tabBack1.png", ":/images/tabBack3.png",
                                           ":/images/tabBack4.png"};
    // Qt reports -1 when no tab is current. A further tab needs both a picture in the table and a
    // higher bound here.
    if (index < 0 || index > 2)
        return;
    m_tabPicturePath = QLatin1String(pictures[index]);
    m_tabPicture->setPixmap(QPixmap(m_tabPicturePath));
    if (index == 0 && m_loggedIn)
        m_userWidget->refreshUserPic(m_syncPending);
}

void DeskTopWidget::slotShowSetupWin()
{
    if (m_setupMenu->isVisible()) {
        // The button's checked state mirrors the pop-up, so each path that closes the pop-up here
        // also unchecks the button.
        m_titleBar->setupButton()->setChecked(false);
        m_setupMenu->close();
        return;
    }
    m_titleBar->setupButton()->setChecked(true);
    m_setupMenu->show();
    m_setupMenu->raise();
}

void DeskTopWidget::closeSetupMenu()
{
    if (m_setupMenu && m_setupMenu->isVisible()) {
        m_titleBar->setupButton()->setChecked(false);
        m_setupMenu->close();
    }
}

void DeskTopWidget::sltShowBMsurface()
{
    if (m_netManager)
        m_netManager->show();
    closeSetupMenu();
}

// The type tells which window has closed. Only the panel's pointer is dropped; the window is not
// deleted here.
void DeskTopWidget::sltCloseDownload(QString type)
{
    if (type == QLatin1String("app"))
        m_appStore = nullptr;
    else if (type == QLatin1String("res"))
        m_resStore = nullptr;
    else if (type == QLatin1String("sync"))
        m_syncWin = nullptr;
    // Keeps the program alive when the closed window was the last visible one. hideorshowwindow
    // and closeEvent switch quitting on again.
    QApplication::setQuitOnLastWindowClosed(false);
}

void DeskTopWidget::slotCloseClient()
{
    // With a board present the request goes to the board alone, and this slot does not close the
    // panel itself.
    if (m_board)
        m_board->mClose();
    else
        close();
}

void DeskTopWidget::updateScreenSize()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The virtual geometry spans all screens: two 1920 wide screens side by side count as 3840, so
    // the edges for docking are those of the whole desktop.
    const QSize desktop = screen->virtualGeometry().size();
    // Each left press on the panel comes through here; an unchanged size returns early and spares
    // the board a new fit.
    if (desktop.width() == ScreenWidth && desktop.height() == ScreenHeight)
        return;
    ScreenWidth = desktop.width();
    ScreenHeight = desktop.height();
    if (m_board)
        m_board->fitToScreen();
}

void DeskTopWidget::sltWorkAreaResized(int)
{
    // The signal's screen number is ignored; the height is always taken from the primary screen.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        ScreenAvailableHeight = screen->availableGeometry().height();
}

void DeskTopWidget::setMouseModeBackground(bool mouseMode)
{
    // Only false is ever asked for; true keeps the picture of the mouse mode.
    m_deskPicture = mouseMode ? QStringLiteral(":/images/mousemodebackground.png")
                              : QStringLiteral(":/images/background.png");
    setFixedSize(224, 667);
    m_tabPicture->setGeometry(16, 602, 192, 55);
    // Scaled to exactly the fixed panel size, without regard to the aspect ratio, so the picture
    // fills the panel.
    setPixmap(QPixmap(m_deskPicture).scaled(224, 667, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

void DeskTopWidget::closeEvent(QCloseEvent *event)
{
    if (m_trayIcon) {
        // Hidden before it is deleted, so that no icon stays behind in the tray.
        m_trayIcon->hide();
        delete m_trayIcon;
        m_trayIcon = nullptr;
    }
    if (GlobalProcessManage)
        GlobalProcessManage->killAll();
    if (GlobalInstallProcessManage)
        GlobalInstallProcessManage->killAll();
    delete m_netManager;
    // Set to null because sltShowBMsurface and checkLogOutState test this pointer before they use
    // it.
    m_netManager = nullptr;
    emit exitMainWin();
    QSettings config(AppDirPath + QStringLiteral("/DESKTOPCONFIG.ini"), QSettings::IniFormat);
    config.setValue(QStringLiteral("DESKSURFACE"), m_deskPicture);
    config.setValue(QStringLiteral("APPSURFACE"), m_appPicture);
    config.sync();
    // Docking or a closed cloud window may have switched this off. It must be on before the panel
    // goes, or the program would run on without a window.
    QApplication::setQuitOnLastWindowClosed(true);
    event->accept();
}
