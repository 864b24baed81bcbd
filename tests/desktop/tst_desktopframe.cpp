/*
 * Checks the desktop panel from construction to close, using a temporary application folder and
 * scripted prompts. init prepares both and puts a 1280 x 1024 screen size into shared globals;
 * openDesk then builds the panel into m_desk, and cleanup releases the three in reverse order. The
 * tests drive slots or mouse events and read the outcome from the panel's child widgets, its
 * signals, or the registry values and files it wrote. Placement rules are also checked as plain
 * functions with fixed screen sizes, so those rows don't depend on the real display.
 */
#include "cloud/LoginDialog.h"
#include "desktop/BubbleTip.h"
#include "desktop/ClickedLabel.h"
#include "desktop/DeskTopWidget.h"
#include "desktop/InstallProcessManage.h"
#include "desktop/ProcessManage.h"
#include "desktop/TitleBar.h"
#include "download/netManager.h"
#include "main/ProgramGlobals.h"
#include "platform/RegistryStore.h"
#include "store/CloudStore.h"
#include "store/Sysnc.h"
#include "tests/desktop/DeskTestHelpers.h"
#include "tests/support/KovaTest.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestAppDir.h"
#include "tests/support/UrlCatcher.h"
#include "tools/SetupMenuWin.h"
#include "tools/topToolButton.h"

#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QPointer>
#include <QTabWidget>
#include <QToolButton>
#include <QUrlQuery>

#include <memory>

// The desktop panel's frame: body and tabs, set-up pop-up, cloud windows' release, the
// close; the tray, bubble and badge; dragging and docking; autostart.
class tst_desktopframe : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void builtAsThePanelOfTheCloudSide();
    void transferWindowJoinsThePanelAtItsFirstShow();
    void tabChangeClosesThePopupAndSwapsThePicture_data();
    void tabChangeClosesThePopupAndSwapsThePicture();
    void setButtonTogglesThePopup();
    void closeDownloadForgetsOnlyItsWindow_data();
    void closeDownloadForgetsOnlyItsWindow();
    void makeAppSubPathMakesMissingFolders();
    void closeEndsProcessesAndWritesTheConfig();

    void netmanageNoticeByTransferWindow_data();
    void netmanageNoticeByTransferWindow();
    void twoNoticesLeaveOneBubble();
    void bubbleClickActsOnTheNotifyType_data();
    void bubbleClickActsOnTheNotifyType();
    void videoPageAddressIsEncoded();
    void bubbleStaysOnScreen_data();
    void bubbleStaysOnScreen();
    void trayTriggerShowsTheHiddenPanel();
    void decrementUpdateCount_data();
    void decrementUpdateCount();

    void dockButtonPlaces_data();
    void dockButtonPlaces();
    void dragsOfThePanel_data();
    void dragsOfThePanel();
    void floatButtonPlaces_data();
    void floatButtonPlaces();
    void restoreKeepsThePanelOnScreen();

    void autostartFirstAndSecondStart();
    void autostartKeepsAnotherPath();
    void autostartUnderWow64();
    void autostartEntryQuotesThePath();

private:
    // Builds a panel and keeps it in m_desk; the returned pointer is borrowed and dies with the
    // next openDesk, m_desk.reset or cleanup.
    DeskTopWidget *openDesk();

    std::unique_ptr<TestAppDir> m_dir;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    std::unique_ptr<DeskTopWidget> m_desk;
};

void tst_desktopframe::init()
{
    m_dir = std::make_unique<TestAppDir>();
    m_prompts = std::make_unique<ScriptedPrompts>();
    // These globals must be set before a panel is built, because its floating button takes its
    // first position from them.
    ScreenWidth = 1280;
    ScreenHeight = 1024;
}

// Runs after each test and data row, even when a failed check has left the test early. The panel
// goes first, while the prompts and the application folder it was built with still exist. The
// Wow64 switch and the quit flag belong to the whole process, so they are put back here lest one
// test changes the next.
void tst_desktopframe::cleanup()
{
    m_desk.reset();
    m_prompts.reset();
    m_dir.reset();
    setRunsUnderWow64ForTest(false);
    QApplication::setQuitOnLastWindowClosed(true);
}

DeskTopWidget *tst_desktopframe::openDesk()
{
    // The new panel is complete before the assignment destroys the old one, so two would overlap
    // for a moment. Tests that start a second panel therefore reset m_desk first.
    m_desk = std::make_unique<DeskTopWidget>();
    return m_desk.get();
}

void tst_desktopframe::builtAsThePanelOfTheCloudSide()
{
    DeskTopWidget *desk = openDesk();
    QCOMPARE(desk->size(), QSize(224, 667));
    QCOMPARE(desk->windowTitle(), QStringLiteral("TZDesk"));
    QVERIFY(desk->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(desk->windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(desk->isWindow());
    QVERIFY(desk->currentUserInfo().UserID.isEmpty());
    QVERIFY(desk->currentUserInfo().UserRealname.isEmpty());
    QCOMPARE(desk->trayIcon()->toolTip(), QStringLiteral("Cloud client - not login"));
    QCOMPARE(desk->labelColor(), QStringLiteral("white"));
    QCOMPARE(desk->notifyType(), -1);

    QTabWidget *tabs = desk->tabWidget();
    QCOMPARE(tabs->objectName(), QStringLiteral("m_tabWidget"));
    QCOMPARE(tabs->count(), 3);
    QCOMPARE(tabs->tabPosition(), QTabWidget::South);
    QCOMPARE(tabs->iconSize(), QSize(64, 48));
    QVERIFY(tabs->isTabEnabled(0));
    QVERIFY(!tabs->isTabEnabled(1));
    QVERIFY(!tabs->isTabEnabled(2));
    QCOMPARE(desk->tabPicture()->geometry(), QRect(16, 602, 192, 55));
    QVERIFY(samePicture(desk->tabPicture()->pixmap(Qt::ReturnByValue), QStringLiteral(":/images/tabBack1.png")));

    QCOMPARE(desk->updateBadge()->objectName(), QStringLiteral("m_infoUpdateAppLabel"));
    QCOMPARE(desk->updateBadge()->geometry(), QRect(185, 610, 20, 22));
    QVERIFY(desk->updateBadge()->isHidden());
    QCOMPARE(desk->setupMenu()->pos(), QPoint(87, 30));
    QVERIFY(desk->setupMenu()->isHidden());
    // 1280 / 8 * 7 is 1120 and 1024 / 4 is 256, worked out from the globals that init has set.
    QCOMPARE(desk->floatButton()->pos(), QPoint(1280 / 8 * 7, 1024 / 4));
    QVERIFY(desk->floatButton()->isHidden());
    // The panel itself has not been shown, so isVisible would be false for its children;
    // isVisibleTo asks whether the dialog would appear along with the panel.
    QVERIFY(desk->loginDialog()->isVisibleTo(desk));
    QCOMPARE(desk->loginDialog()->pos(), QPoint(16, 0));

    QVERIFY(desk->mailboxTimer()->isActive());
    QCOMPARE(desk->mailboxTimer()->interval(), 2000);
    QCOMPARE(desk->titleBar()->size(), QSize(230, 38));
    QCOMPARE(desk->titleBar()->setupButton()->pos(), QPoint(135, 14));
    QCOMPARE(desk->titleBar()->minimizeButton()->pos(), QPoint(160, 14));
    QCOMPARE(desk->titleBar()->closeButton()->pos(), QPoint(185, 14));
    QVERIFY(desk->titleBar()->setupButton()->isCheckable());
}

void tst_desktopframe::transferWindowJoinsThePanelAtItsFirstShow()
{
    // Qt sets this attribute when a widget is first polished, which happens at the latest when it
    // is shown, so it tells whether a widget has been through its first show.
    const auto polished = [](const QWidget *widget) { return widget->testAttribute(Qt::WA_WState_Polished); };
    // Both orders are tried: the panel shown while the transfer window is still hidden, and the
    // transfer window already open before the panel appears.
    for (const bool shownFirst : {false, true}) {
        DeskTopWidget *desk = openDesk();
        QWidget *transfers = desk->transferWindow();
        QVERIFY(!transfers->parent());
        if (shownFirst)
            transfers->show();
        desk->show();
        // Showing the panel polished the panel, not the hidden transfer window.
        QVERIFY(polished(desk));
        QCOMPARE(polished(transfers), shownFirst);
        QCOMPARE(transfers->parentWidget(), static_cast<QWidget *>(desk));
        // Having a parent normally embeds a widget; the transfer window has to keep its window
        // flag through the change of parent.
        QVERIFY(transfers->isWindow());
        // QWidget::setParent hides a visible widget, so a window that was open before the panel
        // has to be visible again afterwards, while a hidden one must not pop up.
        QCOMPARE(transfers->isVisible(), shownFirst);
        m_desk.reset();
    }
    // A panel never shown still takes its transfer window with it.
    QPointer<QWidget> transfers = openDesk()->transferWindow();
    m_desk.reset();
    QVERIFY(transfers.isNull());
}

void tst_desktopframe::tabChangeClosesThePopupAndSwapsThePicture_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("picture");
    QTest::newRow("local resources") << 1 << ":/images/tabBack3.png";
    QTest::newRow("applications") << 2 << ":/images/tabBack4.png";
    QTest::newRow("user page") << 0 << ":/images/tabBack1.png";
}

void tst_desktopframe::tabChangeClosesThePopupAndSwapsThePicture()
{
    QFETCH(int, index);
    QFETCH(QString, picture);
    DeskTopWidget *desk = openDesk();
    // Both tabs start out disabled, so they are enabled before a row makes one of them current.
    desk->tabWidget()->setTabEnabled(1, true);
    desk->tabWidget()->setTabEnabled(2, true);
    // A new panel already stands on tab 0, and selecting the current tab again emits no change
    // signal. Going to tab 2 first makes the later switch to 0 a real change.
    if (index == 0)
        desk->tabWidget()->setCurrentIndex(2);
    desk->show();
    // The pop-up has to be open before the switch; otherwise the check that it is hidden would
    // pass without the tab change doing anything.
    QTest::mouseClick(desk->titleBar()->setupButton(), Qt::LeftButton);
    QVERIFY(desk->setupMenu()->isVisible());

    desk->tabWidget()->setCurrentIndex(index);
    QVERIFY(desk->setupMenu()->isHidden());
    QVERIFY(!desk->titleBar()->setupButton()->isChecked());
    QCOMPARE(desk->tabPicturePath(), picture);
    QVERIFY(samePicture(desk->tabPicture()->pixmap(Qt::ReturnByValue), picture));
}

void tst_desktopframe::setButtonTogglesThePopup()
{
    DeskTopWidget *desk = openDesk();
    desk->show();
    // The button's checked state and the pop-up's visibility must agree after each click. Were
    // they to drift apart, the next click would toggle the wrong way.
    QToolButton *set = desk->titleBar()->setupButton();
    QTest::mouseClick(set, Qt::LeftButton);
    QVERIFY(desk->setupMenu()->isVisible());
    QVERIFY(set->isChecked());
    QTest::mouseClick(set, Qt::LeftButton);
    QVERIFY(desk->setupMenu()->isHidden());
    QVERIFY(!set->isChecked());

    // The pop-up's management button shows the transfer window and closes the pop-up.
    QTest::mouseClick(set, Qt::LeftButton);
    QTest::mouseClick(desk->setupMenu()->manageButton(), Qt::LeftButton);
    QVERIFY(desk->transferWindow()->isVisible());
    QVERIFY(desk->setupMenu()->isHidden());
    QVERIFY(!set->isChecked());
}

void tst_desktopframe::closeDownloadForgetsOnlyItsWindow_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("appKept");
    QTest::addColumn<bool>("resKept");
    QTest::addColumn<bool>("syncKept");
    QTest::newRow("app") << "app" << false << true << true;
    QTest::newRow("res") << "res" << true << false << true;
    QTest::newRow("sync") << "sync" << true << true << false;
    // The type is compared with regard to case: \"Sync\" is not \"sync\" and leaves the three
    // windows alone, as does an empty type.
    QTest::newRow("other") << "Sync" << true << true << true;
    QTest::newRow("empty") << "" << true << true << true;
}

void tst_desktopframe::closeDownloadForgetsOnlyItsWindow()
{
    QFETCH(QString, type);
    QFETCH(bool, appKept);
    QFETCH(bool, resKept);
    QFETCH(bool, syncKept);
    DeskTopWidget *desk = openDesk();
    // These windows live on the test's stack without a parent, so the slot may drop its pointer to
    // one but must not delete it.
    CloudStore app(nullptr, QStringLiteral("app"));
    CloudStore res(nullptr, QStringLiteral("res"));
    Sysnc sync(nullptr);
    desk->setAppStore(&app);
    desk->setResStore(&res);
    desk->setSyncWindow(&sync);
    // Starting from true lets the last check prove that the slot itself turns the flag off, even
    // for a type it does not know.
    QApplication::setQuitOnLastWindowClosed(true);

    desk->sltCloseDownload(type);
    QCOMPARE(desk->appStore() == &app, appKept);
    QCOMPARE(desk->resStore() == &res, resKept);
    QCOMPARE(desk->syncWindow() == &sync, syncKept);
    QVERIFY(!QApplication::quitOnLastWindowClosed());
}

void tst_desktopframe::makeAppSubPathMakesMissingFolders()
{
    // The backslash in the file part comes back as a slash, and the result starts at the
    // application folder, here the temporary one.
    const QString path = makeAppSubPath(QStringLiteral("/kovaResource/a/b/"), QStringLiteral("sub\\file.zip"));
    QCOMPARE(path, m_dir->path() + QStringLiteral("/kovaResource/a/b/sub/file.zip"));
    QVERIFY(QFileInfo(m_dir->file(QStringLiteral("kovaResource/a/b"))).isDir());
    // An existing folder is used as it is.
    QCOMPARE(makeAppSubPath(QStringLiteral("/kovaResource/a/b/"), QStringLiteral("x")),
             m_dir->path() + QStringLiteral("/kovaResource/a/b/x"));
}

void tst_desktopframe::closeEndsProcessesAndWritesTheConfig()
{
    ProcessManage apps;
    InstallProcessManage installers;
    GlobalProcessManage = &apps;
    GlobalInstallProcessManage = &installers;
    // QPointer becomes null when its process object is deleted, so after the close it shows
    // whether the registries really let go of their processes.
    const QPointer<QProcess> app = apps.addProcess(QStringLiteral("a1"));
    const QPointer<QProcess> installer = installers.addProcess(QStringLiteral("i1"));
    for (QProcess *p : {app.data(), installer.data()}) {
        // The program runs for 30 seconds, far longer than the test, so it can't have ended by
        // itself before the panel closes.
        p->start(QStringLiteral("sleep"), {QStringLiteral("30")});
        QVERIFY(p->waitForStarted());
    }

    DeskTopWidget *desk = openDesk();
    QSignalSpy exits(desk, &DeskTopWidget::exitMainWin);
    desk->show();
    // Starting from false makes the later check meaningful: closing the panel has to switch the
    // flag back on so that the application can end.
    QApplication::setQuitOnLastWindowClosed(false);
    QVERIFY(desk->close());
    // Both registries deleted their process objects, which ended the programs.
    QVERIFY(!app && !installer);
    QVERIFY(apps.processes.isEmpty() && installers.processes.isEmpty());
    QVERIFY(!desk->trayIcon());
    QVERIFY(!desk->transferWindow());
    QCOMPARE(exits.count(), 1);
    QVERIFY(QApplication::quitOnLastWindowClosed());
    // The file is read only after close has returned, because closing is what must write these two
    // entries.
    QSettings config(m_dir->file(QStringLiteral("DESKTOPCONFIG.ini")), QSettings::IniFormat);
    QCOMPARE(config.value(QStringLiteral("DESKSURFACE")).toString(), QStringLiteral(":/images/background.png"));
    QCOMPARE(config.value(QStringLiteral("APPSURFACE")).toString(), QStringLiteral(":/images/download.png"));
    // Both registries are locals of this test, while the panel lives on until cleanup. The globals
    // are cleared so that they don't point at objects that are gone.
    GlobalProcessManage = nullptr;
    GlobalInstallProcessManage = nullptr;
}

void tst_desktopframe::netmanageNoticeByTransferWindow_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("windowShown");
    QTest::addColumn<QString>("bubble");
    // An empty bubble text means that no bubble may appear. A visible transfer window takes the
    // notice itself by changing page; a hidden one leaves it to the bubble, and there type 5 has
    // no text to show.
    QTest::newRow("download, window shown") << 1 << true << "";
    QTest::newRow("update, window shown") << 2 << true << "";
    QTest::newRow("download") << 1 << false << "Application is downloading, click to view details.";
    QTest::newRow("update") << 2 << false << "Is upgrading applications, click for details.";
    QTest::newRow("other") << 5 << false << "";
}

void tst_desktopframe::netmanageNoticeByTransferWindow()
{
    QFETCH(int, type);
    QFETCH(bool, windowShown);
    QFETCH(QString, bubble);
    DeskTopWidget *desk = openDesk();
    if (windowShown)
        desk->transferWindow()->show();
    QSignalSpy pages(desk, &DeskTopWidget::sigShowNetmanage);

    desk->sltSetNetmanageType(type);
    // The type is stored in each case, even for a number without a bubble, since a later click on
    // the bubble acts on it.
    QCOMPARE(desk->notifyType(), type);
    QCOMPARE(pages.count(), windowShown ? 1 : 0);
    if (windowShown)
        QCOMPARE(desk->transferWindow()->currentPage(), type);
    QCOMPARE(desk->bubbleTip()->isVisible(), !bubble.isEmpty());
    if (!bubble.isEmpty()) {
        QCOMPARE(desk->bubbleTip()->tipText(), bubble);
        // The available area leaves out task bars and docks, so the whole bubble has to lie clear
        // of them.
        QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(desk->bubbleTip()->geometry()));
    }
}

void tst_desktopframe::twoNoticesLeaveOneBubble()
{
    DeskTopWidget *desk = openDesk();
    // The short time is set before the first notice so that its countdown already uses 200 ms.
    desk->bubbleTip()->setHideMs(200);
    desk->sltSetNetmanageType(1);
    QTest::qWait(120);
    desk->uploadBubbleTip();
    QCOMPARE(desk->findChildren<BubbleTip *>().size(), 1);
    QCOMPARE(desk->bubbleTip()->tipText(), QStringLiteral("Are uploading courseware, click to view details."));
    QCOMPARE(desk->notifyType(), 0);
    // The second notice restarted the wait: the bubble outlives the first one's time.
    QTest::qWait(120);
    QVERIFY(desk->bubbleTip()->isVisible());
    QTRY_VERIFY(desk->bubbleTip()->isHidden());
}

void tst_desktopframe::bubbleClickActsOnTheNotifyType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("urls");
    // The last two columns count expected page signals and opened addresses. Types 0 to 2 lead to
    // a page of the transfer window, 3 opens the browser page, and -1 and 4 lie just outside the
    // range and merely close the bubble.
    QTest::newRow("none") << -1 << 0 << 0;
    QTest::newRow("uploads") << 0 << 1 << 0;
    QTest::newRow("downloads") << 1 << 1 << 0;
    QTest::newRow("updates") << 2 << 1 << 0;
    QTest::newRow("video page") << 3 << 0 << 1;
    QTest::newRow("larger") << 4 << 0 << 0;
}

void tst_desktopframe::bubbleClickActsOnTheNotifyType()
{
    QFETCH(int, type);
    QFETCH(int, pages);
    QFETCH(int, urls);
    // Collects the addresses the panel opens, so the video row can inspect its address here.
    UrlCatcher catcher;
    DeskTopWidget *desk = openDesk();
    USERINFO user;
    user.clear();
    // The space, ampersand, plus, slash and equals sign have a meaning of their own in addresses
    // or queries; they come back unchanged only if the address was encoded properly.
    user.UserID = QStringLiteral("t 1&x");
    user.UserPwd = QStringLiteral("ab+/=c");
    desk->setCurrentUser(user);
    PortalBaseUrl = QStringLiteral("http://portal.test");
    QSignalSpy shown(desk, &DeskTopWidget::sigShowNetmanage);

    desk->uploadBubbleTip();
    // uploadBubbleTip sets the type to 0 itself, so the row's type has to be set after it.
    desk->setNotifyType(type);
    QVERIFY(desk->bubbleTip()->isVisible());
    QTest::mouseClick(desk->bubbleTip(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 60));
    QVERIFY(desk->bubbleTip()->isHidden());
    // A countdown still running could hide a bubble that a later notice brings up.
    QVERIFY(!desk->bubbleTip()->hideTimer()->isActive());
    QCOMPARE(shown.count(), pages);
    // The signal carries the type as its first argument, which tells the transfer window's side
    // which page is wanted.
    if (pages)
        QCOMPARE(shown.first().first().toInt(), type);
    QCOMPARE(catcher.opened.size(), urls);
    if (urls) {
        const QUrlQuery query(catcher.opened.first());
        QCOMPARE(catcher.opened.first().host(), QStringLiteral("portal.test"));
        QCOMPARE(query.queryItemValue(QStringLiteral("user_id"), QUrl::FullyDecoded), user.UserID);
        QCOMPARE(query.queryItemValue(QStringLiteral("password"), QUrl::FullyDecoded), user.UserPwd);
        QCOMPARE(query.queryItemValue(QStringLiteral("type")), QStringLiteral("t_video_my"));
    }
}

void tst_desktopframe::videoPageAddressIsEncoded()
{
    USERINFO user;
    user.clear();
    // Left as it is, the & would end the id and start a second type parameter, and the # in the
    // password would cut off the rest as a fragment. Encoded they become %26 and %23, the equals
    // sign %3D and the space %20.
    user.UserID = QStringLiteral("42&type=x");
    user.UserPwd = QStringLiteral("p#w d");
    QCOMPARE(videoPageAddress(QStringLiteral("http://p"), user),
             QStringLiteral("http://p/user/login/cloud_login.php?action=soft_login&user_id=42%26type%3Dx"
                            "&password=p%23w%20d&type=t_video_my&version=2"));
}

void tst_desktopframe::bubbleStaysOnScreen_data()
{
    QTest::addColumn<QRect>("tray");
    QTest::addColumn<QPoint>("place");
    const QRect available(0, 0, 1280, 984);
    // Without a tray rectangle the bubble sits in the bottom-right corner: 1280 - 249 is 1031 and
    // 984 - 100 is 884.
    QTest::newRow("no tray") << QRect() << QPoint(1280 - 249, 984 - 100);
    QTest::newRow("tray in the panel") << QRect(1200, 990, 22, 22) << QPoint(1008, 884);
    // The bubble starts 192 left of the tray icon and 85 above it. Here 100 - 192 is -92, which is
    // raised to 0, and 990 - 85 is 905, which is lowered to 884, the last y at which 100 pixels of
    // height still fit.
    QTest::newRow("tray far left") << QRect(100, 990, 22, 22) << QPoint(0, 884);
    QTest::newRow("tray at the top") << QRect(1200, 2, 22, 22) << QPoint(1008, 0);
    // Nothing is limited here, so the bare offsets show: 600 - 192 is 408 and 500 - 85 is 415.
    QTest::newRow("tray in the middle") << QRect(600, 500, 22, 22) << QPoint(408, 415);
}

void tst_desktopframe::bubbleStaysOnScreen()
{
    QFETCH(QRect, tray);
    QFETCH(QPoint, place);
    QCOMPARE(bubblePlace(tray, QRect(0, 0, 1280, 984), QSize(249, 100)), place);
}

void tst_desktopframe::trayTriggerShowsTheHiddenPanel()
{
    DeskTopWidget *desk = openDesk();
    desk->hide();
    desk->floatButton()->move(400, 300);
    desk->floatButton()->show();
    // The slot is called directly for the two reasons that must do nothing; the Trigger below goes
    // through the tray icon's own signal and so checks the connection too.
    desk->LeftPress(QSystemTrayIcon::Context);
    QVERIFY(desk->isHidden());
    desk->LeftPress(QSystemTrayIcon::DoubleClick);
    QVERIFY(desk->isHidden());
    emit desk->trayIcon()->activated(QSystemTrayIcon::Trigger);
    QVERIFY(desk->isVisible());
    QVERIFY(desk->floatButton()->isHidden());
    // The panel comes back where the floating button stood. From (400, 300) its 224 x 667 pixels
    // still fit on the screen, so the place is taken unchanged.
    QCOMPARE(desk->pos(), QPoint(400, 300));
}

void tst_desktopframe::decrementUpdateCount_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("picture");
    // Going from 1 to 0 hides the badge and leaves its text untouched.
    QTest::newRow("from 1") << 1 << false << "old" << "";
    QTest::newRow("from 2") << 2 << true << "1" << "infoBtn.png";
    QTest::newRow("from 100") << 100 << true << "99" << "infoBtn.png";
    // 99 is the last number written on the badge. At 100 the other picture replaces it and the
    // text stays as it was; the number is then found in the tool tip.
    QTest::newRow("from 101") << 101 << true << "old" << "infoBtn_h.png";
}

void tst_desktopframe::decrementUpdateCount()
{
    QFETCH(int, count);
    QFETCH(bool, shown);
    QFETCH(QString, text);
    QFETCH(QString, picture);
    DeskTopWidget *desk = openDesk();
    // A text that no count produces, so it shows whether the badge text was written at all.
    desk->updateBadge()->setText(QStringLiteral("old"));
    desk->updateBadge()->show();
    desk->setUpdateCount(count);
    desk->decrementUpdateCount();
    QCOMPARE(desk->updateCount(), count - 1);
    QCOMPARE(desk->updateBadge()->isVisibleTo(desk), shown);
    QCOMPARE(desk->updateBadge()->text(), text);
    if (shown) {
        QVERIFY(desk->updateBadge()->styleSheet().contains(QStringLiteral("url(:/images/") + picture + QStringLiteral(")")));
        QCOMPARE(desk->updateBadge()->toolTip(),
                 QStringLiteral("You have %1 update news, please click to view").arg(count - 1));
    }
}

void tst_desktopframe::dockButtonPlaces_data()
{
    QTest::addColumn<QPoint>("cursor");
    QTest::addColumn<bool>("docks");
    QTest::addColumn<QPoint>("button");
    // W 1280, H 1024, button 60 x 60.
    QTest::newRow("left at 3") << QPoint(3, 500) << true << QPoint(3, 500);
    QTest::newRow("4 only moves") << QPoint(4, 500) << false << QPoint();
    // The button may not reach past the screen, so y is limited to 1024 - 60 = 964.
    QTest::newRow("left, low") << QPoint(0, 1000) << true << QPoint(0, 964);
    QTest::newRow("top") << QPoint(600, 3) << true << QPoint(600, 3);
    QTest::newRow("top, far right") << QPoint(1250, 0) << true << QPoint(1220, 0);
    // At the right edge the button lies to the left of the cursor: 1277 - 60 is 1217. The bottom
    // edge does the same with y, 1021 - 60 being 961.
    QTest::newRow("right") << QPoint(1277, 400) << true << QPoint(1217, 400);
    QTest::newRow("bottom") << QPoint(500, 1021) << true << QPoint(500, 961);
    QTest::newRow("top-left corner") << QPoint(2, 2) << true << QPoint(2, 2);
    // Both edges are in reach here and the right one decides: x is 1279 - 60 = 1219 and y is
    // limited to 964. The bottom edge's rule would have given (1220, 963).
    QTest::newRow("bottom-right corner") << QPoint(1279, 1023) << true << QPoint(1219, 964);
    QTest::newRow("middle") << QPoint(640, 512) << false << QPoint();
}

void tst_desktopframe::dockButtonPlaces()
{
    QFETCH(QPoint, cursor);
    QFETCH(bool, docks);
    QFETCH(QPoint, button);
    QPoint place;
    QCOMPARE(dockButtonPlace(cursor.x(), cursor.y(), 1280, 1024, 60, 60, &place), docks);
    // Without docking the place has no meaning, so it is not compared.
    if (docks)
        QCOMPARE(place, button);
}

void tst_desktopframe::dragsOfThePanel_data()
{
    QTest::addColumn<int>("gx");
    QTest::addColumn<int>("held");
    // The column holds a plain int, which the test casts back to a mouse button.
    QTest::addColumn<bool>("moves");
    QTest::addColumn<bool>("docks");
    QTest::newRow("left to x 3") << 3 << int(Qt::LeftButton) << true << true;
    QTest::newRow("left to x 4") << 4 << int(Qt::LeftButton) << true << false;
    QTest::newRow("right button to x 3") << 3 << int(Qt::RightButton) << false << false;
}

void tst_desktopframe::dragsOfThePanel()
{
    QFETCH(int, gx);
    QFETCH(int, held);
    const auto button = Qt::MouseButton(held);
    QFETCH(bool, moves);
    QFETCH(bool, docks);
    DeskTopWidget *desk = openDesk();
    const QSize screen = QGuiApplication::primaryScreen()->virtualGeometry().size();
    // This test drags on the real screen, so the globals take its size in place of the fixed one
    // from init; the edges used for docking then match the display.
    ScreenWidth = screen.width();
    ScreenHeight = screen.height();
    desk->move(300, 100);
    desk->show();
    QVERIFY(QTest::qWaitForWindowExposed(desk));
    const QPoint press(100, 300);   // a free spot of the body under the title bar

    QTest::mousePress(desk, button, Qt::NoModifier, press);
    dragTo(desk, QPoint(gx, 350), button);
    // The grabbed point stays under the cursor: for x 3 the panel's corner goes to (3, 350) -
    // (100, 300) = (-97, 50). That holds even in the row where the panel ends up hidden.
    QCOMPARE(desk->pos() == QPoint(gx, 350) - press, moves);
    QCOMPARE(desk->isHidden(), docks);
    QCOMPARE(desk->floatButton()->isVisible(), docks);
    QVERIFY(!(desk->isVisible() && desk->floatButton()->isVisible()));
    if (docks) {
        QCOMPARE(desk->floatButton()->pos(), QPoint(gx, 350));
        // While docked the panel is hidden, and closing some other window must not end the
        // application.
        QVERIFY(!QApplication::quitOnLastWindowClosed());
    }
    // Ends the press in each row, so that no held button carries over into the next one.
    QTest::mouseRelease(desk, button, Qt::NoModifier, press);
}

void tst_desktopframe::floatButtonPlaces_data()
{
    QTest::addColumn<QPoint>("panel");
    QTest::addColumn<QPoint>("button");
    QTest::newRow("left of the screen") << QPoint(-20, 300) << QPoint(0, 300);
    QTest::newRow("above and left") << QPoint(-20, -5) << QPoint(0, 0);
    QTest::newRow("above the top") << QPoint(300, -40) << QPoint(300, 0);
    // The right limit is the screen width less the button's, 1280 - 60 = 1220, and the lower limit
    // is 1024 - 60 = 964.
    QTest::newRow("right edge") << QPoint(1250, 300) << QPoint(1220, 300);
    QTest::newRow("right edge, low") << QPoint(1250, 1000) << QPoint(1220, 964);
    // Below the lower limit the button also moves sideways: y 990 becomes 964 and x goes from 300
    // to 300 + 170 = 470.
    QTest::newRow("near the bottom") << QPoint(300, 990) << QPoint(470, 964);
    QTest::newRow("inside") << QPoint(300, 200) << QPoint(300, 200);
}

void tst_desktopframe::floatButtonPlaces()
{
    QFETCH(QPoint, panel);
    QFETCH(QPoint, button);
    QCOMPARE(floatButtonPlace(panel, 1280, 1024, 60, 60), button);
}

void tst_desktopframe::restoreKeepsThePanelOnScreen()
{
    // The panel is pulled back until it fits: x is at most 1280 - 224 = 1056 and y at most 1024 -
    // 667 = 357. The second place already fits and stays.
    QCOMPARE(panelPlaceAtButton(QPoint(1250, 900), 1280, 1024, 224, 667), QPoint(1056, 357));
    QCOMPARE(panelPlaceAtButton(QPoint(100, 100), 1280, 1024, 224, 667), QPoint(100, 100));

    DeskTopWidget *desk = openDesk();
    desk->show();
    desk->hideorshowwindow();
    QVERIFY(desk->isHidden());
    QVERIFY(desk->floatButton()->isVisible());
    desk->floatButton()->move(1250, 900);
    // The same call that hid the panel now brings it back, at the button's place after limiting.
    desk->hideorshowwindow();
    QVERIFY(desk->isVisible());
    QVERIFY(desk->floatButton()->isHidden());
    QCOMPARE(desk->pos(), QPoint(1056, 357));
    QVERIFY(QApplication::quitOnLastWindowClosed());

    // The move works by itself too, without the toggle and with the floating button hidden.
    desk->floatButton()->move(10, 10);
    desk->moveToFloatButton();
    QCOMPARE(desk->pos(), QPoint(10, 10));
}

void tst_desktopframe::autostartFirstAndSecondStart()
{
    // The registry text has quotes around the path and ends in .exe, while the desktop entry
    // checked below starts the program under its name without .exe.
    const QString text = QLatin1Char('"') + m_dir->path() + QStringLiteral("/TZDesk.exe\"");
    openDesk();
    RegistryStore run(QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run"));
    RegistryStore own(QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\TZDesk"));
    QCOMPARE(run.value(QStringLiteral("TZCLOUDDESK")).toString(), text);
    QCOMPARE(own.value(QStringLiteral("TZCLOUDDESK")).toString(), text);
    QFile entry(DeskTopWidget::autostartFile());
    QCOMPARE(QFileInfo(entry).absolutePath(), m_dir->file(QStringLiteral("config/autostart")));
    QVERIFY(entry.open(QIODevice::ReadOnly));
    QVERIFY(entry.readAll().contains("Exec=\"" + m_dir->file(QStringLiteral("TZDesk")).toUtf8() + "\"\n"));
    entry.close();

    // A second start writes nothing: what is there stays as it was left.
    QVERIFY(entry.open(QIODevice::WriteOnly));
    entry.write("kept");
    entry.close();
    // One value is removed and the other made different, so the second start meets a missing entry
    // and an existing one.
    run.remove(QStringLiteral("TZCLOUDDESK"));
    own.setValue(QStringLiteral("TZCLOUDDESK"), QStringLiteral("\"/old/TZDesk.exe\""));
    // The first panel has to be gone before the second is built, as with a real restart.
    m_desk.reset();
    openDesk();
    // The missing Run value is written again with the current path, whereas the differing value in
    // the program's own key and the changed desktop file are kept.
    QCOMPARE(run.value(QStringLiteral("TZCLOUDDESK")).toString(), text);
    QCOMPARE(own.value(QStringLiteral("TZCLOUDDESK")).toString(), QStringLiteral("\"/old/TZDesk.exe\""));
    QCOMPARE(m_dir->read(QStringLiteral("config/autostart/TZDesk.desktop")), QByteArray("kept"));
}

void tst_desktopframe::autostartKeepsAnotherPath()
{
    RegistryStore run(DeskTopWidget::runKeyPath());
    // The value must be there before openDesk, because registration takes place while the panel is
    // being built. An entry naming another folder is not overwritten.
    run.setValue(QStringLiteral("TZCLOUDDESK"), QStringLiteral("\"C:/Program Files/TZDesk/TZDesk.exe\""));
    openDesk();
    QCOMPARE(run.value(QStringLiteral("TZCLOUDDESK")).toString(), QStringLiteral("\"C:/Program Files/TZDesk/TZDesk.exe\""));
}

void tst_desktopframe::autostartUnderWow64()
{
    // The switch has to be set before the panel is built; cleanup turns it off again. The entry
    // must then land under Wow6432Node and not in the plain key as well.
    setRunsUnderWow64ForTest(true);
    QVERIFY(runsUnderWow64());
    openDesk();
    RegistryStore wow(QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Run"));
    RegistryStore plain(QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run"));
    QVERIFY(wow.contains(QStringLiteral("TZCLOUDDESK")));
    QVERIFY(!plain.contains(QStringLiteral("TZCLOUDDESK")));
}

void tst_desktopframe::autostartEntryQuotesThePath()
{
    // Backslashes become slashes, and the quotes keep a folder name with a space together as one
    // program path.
    QCOMPARE(autostartProgramText(QStringLiteral("C:\\a b")), QStringLiteral("\"C:/a b/TZDesk.exe\""));
    const QByteArray entry = autostartDesktopEntry(QStringLiteral("/opt/a b/$x\"q\\100%/TZDesk"));
    QVERIFY(entry.startsWith("[Desktop Entry]\n"));
    QVERIFY(entry.contains("\nType=Application\n"));
    // Two layers of escaping meet here. Quoting puts a backslash before $, \" and \\, then the
    // desktop file's string rules double each backslash: $ ends up with two in front, and a single
    // backslash becomes four. The percent sign is doubled because a single one starts a field
    // code.
    QVERIFY2(entry.contains("\nExec=\"/opt/a b/\\\\$x\\\\\"q\\\\\\\\100%%/TZDesk\"\n"), entry.constData());

    // A folder that cannot be made: the panel starts anyway.
    m_dir->write(QStringLiteral("config"), "a file, not a folder");
    QVERIFY(openDesk());
    QVERIFY(!QFileInfo::exists(DeskTopWidget::autostartFile()));
}

KOVA_TEST_MAIN(tst_desktopframe)
#include "tst_desktopframe.moc"
