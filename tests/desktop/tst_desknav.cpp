/*
 * Drives a real desktop panel against a test cloud and checks which windows, prompts, web pages
 * and cloud calls follow from each action. init() builds a fresh LoginPlace with a visible, online
 * but logged-out panel for each test, and cleanup() takes it down together with the cloud windows
 * left over. Tests that need a user call logIn() first, then change single fields of the user
 * record or the network state. Outcomes are read from the prompts asked, the addresses caught by a
 * URL handler and the log of calls the cloud received.
 */
#include "cloud/CheckNetThread.h"
#include "cloud/LoginDialog.h"
#include "cloud/UserInfoWin.h"
#include "cloud/dataBaseConn.h"
#include "desktop/ClickedLabel.h"
#include "desktop/DeskNavigation.h"
#include "desktop/DeskTopWidget.h"
#include "desktop/deskMsgBar.h"
#include "desktop/myDesktop.h"
#include "main/ProgramGlobals.h"
#include "platform/PromptService.h"
#include "store/CloudStore.h"
#include "store/LoadThread.h"
#include "store/Sysnc.h"
#include "tests/desktop/DeskTestHelpers.h"
#include "tests/support/CloudCalls.h"
#include "tests/support/KovaTest.h"
#include "tests/support/LoginPlace.h"
#include "tests/support/UrlCatcher.h"

#include <QCursor>
#include <QDesktopServices>
#include <QFile>
#include <QPointer>
#include <QSettings>
#include <QSqlQuery>
#include <QTabWidget>
#include <QUrlQuery>

#include <memory>

// The panel's navigation: refusals and placement of the cloud windows, portal pages and
// their fallback, the school page, the user pop-up, the network watch and the update
// checks.
class tst_desknav : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void networkDownShowsOnlyTheNetworkMessage();
    void loggedOutShowsTheLoginPromptCentred();
    void syncWindowWaitsForTheCheck();
    void newWindowsArePlacedBesideThePanel_data();
    void newWindowsArePlacedBesideThePanel();
    void secondOpenBringsTheFirstBack();
    void closedWindowIsForgotten();

    void portalPages_data();
    void portalPages();
    void failedOpenFallsBackToTheBrowser();
    void schoolPage_data();
    void schoolPage();

    void popupClosesOnlyWhenThePointerLeft();
    void schoolAddressReloadsTheRoleDesktop();
    void reachabilityLogsInOnceAfterTheWait();
    void netWatchEndsWhenTheCloudAnswers();
    void updateChecksSendTheirUsersVersions();
    void silentStartupCheckIsBounded();

private:
    // Borrowed from m_place, so the pointer must not be kept across a reset of it.
    DeskTopWidget *desk() const { return m_place->desk(); }
    void logIn(const QString &userId = QStringLiteral("10002"));
    static void storeApp(const QString &user, const QString &appId, const QString &version);

    std::unique_ptr<LoginPlace> m_place;
};

namespace {

// The prompts are compared whole, so the line breaks and leading spaces in these texts count too.
const QString NetworkText = QStringLiteral("\n\nThe current network is not available, please check the network status.\n");
const QString LoginText = QStringLiteral("\n\n Please log in first, and then perform the operation.\n");
const QString DataText = QStringLiteral("\n\nIs to get the data. Please try again later!\n");
const QString BrowserText = QStringLiteral("\n\nPlease choose the appropriate browser.\n");
const QString SchoolText = QStringLiteral("\n\n   You don't have to join the school.\n");

// A URL handler that cannot take the address, as a desktop without a browser.
class RefusingHandler : public QObject
{
public:
    // The object has no slot of that name, so Qt cannot invoke the handler and openUrl() reports
    // failure. Handlers are global to the process, which is why the destructor takes this one out
    // again for the following tests.
    RefusingHandler() { QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "noSuchSlot"); }
    ~RefusingHandler() override { QDesktopServices::unsetUrlHandler(QStringLiteral("http")); }
};

}

// The screen sizes are globals, set before the panel opens so that expected positions do not
// depend on the real display. The network state is set last, once the panel is visible, to give
// each test the same starting point.
void tst_desknav::init()
{
    m_place = std::make_unique<LoginPlace>();
    QVERIFY2(m_place->cloud.isRunning(), qPrintable(m_place->cloud.errorText()));
    ScreenWidth = 1280;
    ScreenHeight = 1024;
    ScreenAvailableHeight = 984;
    m_place->openDesk();
    QTRY_VERIFY(desk()->isVisible());
    desk()->setNetworkOnline(true);
}

// The responder goes first and the panel second; only then are the remaining windows looked up,
// since some of them may have gone with the panel.
void tst_desknav::cleanup()
{
    PromptService::setResponder(nullptr);
    m_place.reset();
    // The cloud windows outlive a panel that is deleted without closing. They hold
    // windows of their own (the rows' waiting bars), which go with them.
    QList<QPointer<QWidget>> windows;
    for (QWidget *window : QApplication::topLevelWidgets())
        windows << window;
    // Deleting one window can delete others further down the list. Their QPointers turn null, both
    // casts then yield null, and the entry is skipped instead of being deleted twice.
    for (const QPointer<QWidget> &window : windows) {
        if (qobject_cast<CloudStore *>(window) || qobject_cast<Sysnc *>(window))
            delete window.data();
    }
}

// Puts the panel into the logged-in state without using the login dialog: the user record is
// stored first, then the place signs in, and checkLogonState() makes the panel take notice. The
// last check stops a test from going on as a visitor by mistake.
void tst_desknav::logIn(const QString &userId)
{
    USERINFO user;
    user.clear();
    user.UserID = userId;
    // This is the login name despite the field's name; the re-login test expects it back as
    // argument a1.
    user.UserEmail = QStringLiteral("teacher");
    user.UserPwd = QStringLiteral("e10adc3949ba59abbe56e057f20f883e");
    user.UserType = QStringLiteral("2");
    user.UserRealname = QStringLiteral("王芳");
    desk()->setCurrentUser(user);
    m_place->signIn();
    desk()->checkLogonState();
    QVERIFY(desk()->isLoggedIn());
}

// Adds one installed app to the local database, for the update checks to report. The user
// "default" stands for the apps checked while nobody is logged in.
void tst_desknav::storeApp(const QString &user, const QString &appId, const QString &version)
{
    dataBaseConn conn;
    QSqlQuery query(conn.database());
    query.prepare(QStringLiteral("insert into MNG_APPS_LIST(APP_ID,USER_NAME,APP_NAME,VERSION,FLAG) values(?,?,?,?,?)"));
    // The values are bound by position, so this order must follow the column list: the app id
    // comes before the user, the reverse of the parameters.
    for (const QString &value : {appId, user, QStringLiteral("app"), version, QStringLiteral("1")})
        query.addBindValue(value);
    QVERIFY(query.exec());
}

// Three attempts as a visitor and one as a logged-in user give four network messages and no login
// prompt, so the network must be tested before the login. The state is set offline again after
// logIn() so that the last attempt does not depend on what logging in does to it.
void tst_desknav::networkDownShowsOnlyTheNetworkMessage()
{
    desk()->setNetworkOnline(false);
    desk()->openAppList();
    desk()->openResList();
    desk()->openSyncWindow(1);
    logIn();
    desk()->setNetworkOnline(false);
    desk()->openAppList();
    QCOMPARE(m_place->askedTexts(), (QStringList{NetworkText, NetworkText, NetworkText, NetworkText}));
    QVERIFY(!desk()->appStore() && !desk()->resStore() && !desk()->syncWindow());
}

void tst_desknav::loggedOutShowsTheLoginPromptCentred()
{
    // Without a responder the prompt appears as a real message box, which is needed here to
    // measure its position.
    PromptService::setResponder({});
    QPoint at;
    QString text;
    // Queued before the call below, because that call does not return until the box is answered.
    // The position and text are copied out while the box still exists.
    QTimer::singleShot(0, [&] {
        QTRY_VERIFY(QApplication::activeModalWidget());
        auto *box = qobject_cast<deskMsgBar *>(QApplication::activeModalWidget());
        QVERIFY(box);
        at = box->pos();
        text = box->text();
        QTest::mouseClick(box->findChild<QPushButton *>(QStringLiteral("sureBtn")), Qt::LeftButton);
    });
    desk()->openResList();
    QCOMPARE(text, LoginText);
    // Centred on the full screen height, not the available one: (480, 407). With the available
    // height of 984 the y would be 387.
    QCOMPARE(at, QPoint((1280 - 320) / 2, (1024 - 210) / 2));
    QVERIFY(!desk()->resStore());
}

void tst_desknav::syncWindowWaitsForTheCheck()
{
    logIn();
    QVERIFY(!desk()->isSyncInfoReady());
    desk()->openSyncWindow(1);
    QCOMPARE(m_place->askedTexts(), QStringList{DataText});
    QVERIFY(!desk()->syncWindow());

    // Two empty lists still count as a finished check, and this is what unlocks the
    // synchronisation window.
    desk()->sltJudgeSyncInfo({}, {});
    desk()->openSyncWindow(1);
    QVERIFY(desk()->syncWindow());
    QCOMPARE(desk()->syncWindow()->tabWidget()->currentIndex(), 1);
    // Still the one message from the first attempt; the successful opening asked nothing.
    QCOMPARE(m_place->askedTexts().size(), 1);
}

void tst_desknav::newWindowsArePlacedBesideThePanel_data()
{
    QTest::addColumn<int>("panelX");
    // The cloud windows are 805 wide and the panel 224. At 806 a window fits on the left, at 806 -
    // 805 = 1. At 805 the left is refused, and the right would end at 805 + 227 + 805 = 1837,
    // beyond 1280, so the window is centred at 237. At 40 it goes right, to 267, and ends at 1072.
    QTest::addColumn<int>("windowX");
    QTest::newRow("806") << 806 << 1;
    QTest::newRow("805, no room") << 805 << (1280 - 805) / 2;
    QTest::newRow("40, room") << 40 << 40 + 224 + 3;
}

void tst_desknav::newWindowsArePlacedBesideThePanel()
{
    QFETCH(int, panelX);
    QFETCH(int, windowX);
    logIn();
    desk()->sltJudgeSyncInfo({}, {});
    desk()->move(panelX, 100);
    desk()->openAppList();
    desk()->openResList();
    desk()->openSyncWindow(0);
    const QList<QLabel *> windows{desk()->appStore(), desk()->resStore(), desk()->syncWindow()};
    for (QLabel *window : windows) {
        QVERIFY(window && window->isVisible());
        // No parent means an independent top-level window, not one clipped to the small panel.
        QVERIFY(!window->parentWidget());
        QCOMPARE(window->geometry(), QRect(windowX, (1024 - 600) / 2, 805, 600));
        QCOMPARE(window->pixmap()->size(), QSize(805, 600));
    }
    QCOMPARE(desk()->appStore()->kind(), QStringLiteral("app"));
    QCOMPARE(desk()->resStore()->kind(), QStringLiteral("res"));
    QVERIFY(desk()->updateBadge()->isHidden());
    QVERIFY(m_place->askedTexts().isEmpty());
}

void tst_desknav::secondOpenBringsTheFirstBack()
{
    logIn();
    desk()->sltJudgeSyncInfo({}, {});
    desk()->move(900, 100);
    desk()->openAppList();
    desk()->openSyncWindow(0);
    QPointer<CloudStore> store = desk()->appStore();
    QPointer<Sysnc> sync = desk()->syncWindow();
    store->tabWidget()->setCurrentIndex(1);
    // 805 wide at x -900, the window ends at -95 and is wholly off screen. Together with being
    // minimised and on another tab, this gives the second opening three things to put right.
    store->move(-900, 50);
    store->showMinimized();
    sync->move(200, 300);   // on screen: stays where the user put it

    desk()->openAppList();
    desk()->openSyncWindow(1);
    // The same objects must come back. The store returns to its first tab and to the centre at
    // (237, 212), while the synchronisation window keeps its position and changes to the tab asked
    // for.
    QCOMPARE(desk()->appStore(), store.data());
    QCOMPARE(desk()->syncWindow(), sync.data());
    QCOMPARE(store->tabWidget()->currentIndex(), 0);
    QCOMPARE(store->geometry(), QRect((1280 - 805) / 2, (1024 - 600) / 2, 805, 600));
    QVERIFY(!store->isMinimized());
    QCOMPARE(sync->pos(), QPoint(200, 300));
    QCOMPARE(sync->tabWidget()->currentIndex(), 1);
    const QWidgetList tops = QApplication::topLevelWidgets();
    // Counts the visible stores among all top-level windows, as a duplicate would not show through
    // the panel's own pointer. The expected value is a long because QCOMPARE needs both sides to
    // have the same type.
    QCOMPARE(std::count_if(tops.cbegin(), tops.cend(),
                           [](QWidget *w) { return qobject_cast<CloudStore *>(w) && w->isVisible(); }),
             1L);
}

void tst_desknav::closedWindowIsForgotten()
{
    logIn();
    desk()->openAppList();
    desk()->openResList();
    QPointer<CloudStore> app = desk()->appStore();
    QPointer<CloudStore> res = desk()->resStore();
    app->close();
    // The panel lets go of the window as soon as it closes, while the object itself is deleted a
    // little later through the event loop; hence a plain check here and a waiting one for the
    // QPointer.
    QVERIFY(!desk()->appStore());
    QCOMPARE(desk()->resStore(), res.data());
    QTRY_VERIFY(app.isNull());
    // The panel's closing closes the rest.
    emit desk()->exitMainWin();
    QVERIFY(!desk()->resStore());
    QTRY_VERIFY(res.isNull());
    desk()->openAppList();
    QVERIFY(desk()->appStore() && desk()->appStore() != app.data());
}

void tst_desknav::portalPages_data()
{
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QString>("address");   // %D default portal, %B base portal
    // Visitors get plain addresses, users get a login address that carries their id and password.
    // In those values & becomes %26, = becomes %3D, + becomes %2B and a space becomes %20.
    QTest::newRow("visitor home") << false << "openHomepage" << "%D/";
    QTest::newRow("visitor room") << false << "openPersonalRoom" << "%B/sns/";
    QTest::newRow("user home") << true << "openHomepage"
                               << "%B/user/login/cloud_login.php?action=soft_login&type=default&user_id=a%26b%3Dc"
                                  "&password=p%2Bw%20d&version=2";
    QTest::newRow("user room") << true << "openPersonalRoom"
                               << "%B/user/login/cloud_login.php?type=user_space&user_id=a%26b%3Dc&password=p%2Bw%20d";
}

void tst_desknav::portalPages()
{
    QFETCH(bool, loggedIn);
    QFETCH(QString, slot);
    QFETCH(QString, address);
    if (loggedIn) {
        // The id and password hold characters with a meaning in a query. The password is replaced
        // after logIn(), which writes its own into the record.
        logIn(QStringLiteral("a&b=c"));
        USERINFO user = desk()->currentUserInfo();
        user.UserPwd = QStringLiteral("p+w d");
        desk()->setCurrentUser(user);
    }
    // Two different hosts, so that using the wrong one of the two globals shows in the address.
    DefaultPortalUrl = QStringLiteral("http://default.portal");
    PortalBaseUrl = QStringLiteral("http://base.portal");
    UrlCatcher catcher;
    // The slot is called by the name in the data row; a misspelt name makes invokeMethod() return
    // false and fails the row.
    QVERIFY(QMetaObject::invokeMethod(desk(), qPrintable(slot)));
    address.replace(QStringLiteral("%D"), QStringLiteral("http://default.portal"));
    address.replace(QStringLiteral("%B"), QStringLiteral("http://base.portal"));
    QCOMPARE(catcher.opened.size(), 1);
    QCOMPARE(catcher.opened.at(0).toString(QUrl::FullyEncoded), address);
    if (loggedIn) {
        // The user's values add no field to the query.
        const QUrlQuery query(catcher.opened.at(0));
        QCOMPARE(query.queryItemValue(QStringLiteral("user_id"), QUrl::FullyDecoded), QStringLiteral("a&b=c"));
        QCOMPARE(query.queryItemValue(QStringLiteral("password"), QUrl::FullyDecoded), QStringLiteral("p+w d"));
        QVERIFY(!query.hasQueryItem(QStringLiteral("b")));
    }
    QVERIFY(m_place->askedTexts().isEmpty());
}

void tst_desknav::failedOpenFallsBackToTheBrowser()
{
    // The browser Debian would choose, recording its arguments one a line.
    const QString record = m_place->dir.file(QStringLiteral("browser-args"));
    QVERIFY(m_place->dir.write(QStringLiteral("sensible-browser"),
                               "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + record.toUtf8()
                                   + "'\n"));
    // The script can be started as a program only once it has the execute permission.
    QFile::setPermissions(m_place->dir.file(QStringLiteral("sensible-browser")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    RefusingHandler refusing;
    // Holds non-ASCII characters, spaces and shell signs. A shell would split it at & and ; and
    // run the touch command, leaving a file named x behind.
    const QString address = QStringLiteral("http://学校.example/页面?a=1&b=$(touch x); echo");
    logIn();
    USERINFO user = desk()->currentUserInfo();
    user.SiteUrl = address;
    desk()->setCurrentUser(user);
    desk()->openMyschool();
    QCOMPARE(m_place->askedTexts(), QStringList{BrowserText});
    // The script's redirection creates the file before anything is written to it, so its existence
    // is awaited first and its content separately. One line equal to the address shows that it
    // arrived as a single argument.
    QTRY_VERIFY(QFile::exists(record));
    QTRY_COMPARE(m_place->dir.read(QStringLiteral("browser-args")), address.toUtf8() + '\n');
    QVERIFY(!m_place->dir.exists(QStringLiteral("x")));
}

void tst_desknav::schoolPage_data()
{
    QTest::addColumn<QString>("site");
    QTest::addColumn<bool>("net");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QStringList>("asked");
    QTest::newRow("address and network") << "http://school.example/home" << true << "http://school.example/home"
                                         << QStringList();
    QTest::newRow("no address") << "" << true << "" << QStringList{SchoolText};
    // A missing network gives the school message here, not the network message of the cloud
    // windows.
    QTest::newRow("no network") << "http://school.example/home" << false << "" << QStringList{SchoolText};
    QTest::newRow("neither") << "" << false << "" << QStringList{SchoolText};
    // An address that is not a web page is dropped silently: nothing is opened and no message is
    // asked.
    QTest::newRow("not a web page") << "file:///etc/passwd" << true << "" << QStringList();
}

void tst_desknav::schoolPage()
{
    QFETCH(QString, site);
    QFETCH(bool, net);
    QFETCH(QString, opened);
    QFETCH(QStringList, asked);
    logIn();
    USERINFO user = desk()->currentUserInfo();
    user.SiteUrl = site;
    desk()->setCurrentUser(user);
    desk()->setNetworkOnline(net);
    UrlCatcher catcher;
    // Catches file addresses as well, so that one let through is recorded instead of reaching the
    // real desktop. It is unset before the catcher goes out of scope.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    desk()->openMyschool();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QCOMPARE(catcher.opened.size(), opened.isEmpty() ? 0 : 1);
    if (!opened.isEmpty())
        QCOMPARE(catcher.opened.at(0).toString(), opened);
    QCOMPARE(m_place->askedTexts(), asked);
}

void tst_desknav::popupClosesOnlyWhenThePointerLeft()
{
    logIn();
    // With a check every 20 ms, each wait of 100 ms below leaves time for several of them while
    // the pointer is still on the picture or the pop-up.
    desk()->setUserInfoCheckMs(20);
    desk()->move(1000, 100);
    QCursor::setPos(desk()->pos() + QPoint(30, 60));   // on the user picture
    desk()->LookUserInfo();
    QPointer<UserInfoWin> popup = desk()->userInfoWin();
    QVERIFY(popup && popup->isVisible());
    // Left of the panel with a gap of one pixel: 1000 - 299 - 1 = 700. The top is 43 below the
    // panel's.
    QCOMPARE(popup->geometry(), QRect(700, 143, 299, 134));
    QTest::qWait(100);
    QVERIFY(popup);
    QCursor::setPos(popup->geometry().center());
    QTest::qWait(100);
    QVERIFY(popup);
    QCursor::setPos(QPoint(10, 900));
    QTRY_VERIFY(popup.isNull());
    QVERIFY(!desk()->userInfoWin());

    // Right of a panel near the left edge.
    desk()->move(200, 100);
    // On the left the pop-up would start at 200 - 300 = -100, off screen, so it is expected on the
    // right at 425.
    QCursor::setPos(desk()->pos() + QPoint(12, 42));
    desk()->LookUserInfo();
    QCOMPARE(desk()->userInfoWin()->geometry(), QRect(200 + 224 + 1, 143, 299, 134));
}

void tst_desknav::schoolAddressReloadsTheRoleDesktop()
{
    logIn();
    const int loads = desk()->myDesktopPage()->loadCount();
    // The signal is emitted straight from the dialog, so only the panel's reaction is tested: one
    // more load, for the user already logged in.
    emit desk()->loginDialog()->sigSetAreaIp();
    QCOMPARE(desk()->myDesktopPage()->loadCount(), loads + 1);
    QCOMPARE(desk()->myDesktopPage()->loadedUser().UserID, QStringLiteral("10002"));
}

void tst_desknav::reachabilityLogsInOnceAfterTheWait()
{
    logIn();
    // The waits below are chosen around this delay: 150 ms ends before the login is due, and the
    // later 400 ms is long enough for a second login to show up if one had been scheduled.
    desk()->setReloginDelayMs(300);
    desk()->setNetworkOnline(false);
    QVERIFY(m_place->cloud.reset());
    desk()->sltCenterNetState(false);
    QVERIFY(!desk()->isNetworkOnline());
    // Reported twice on purpose: the repeated answer must not lead to a second login.
    desk()->sltCenterNetState(true);
    desk()->sltCenterNetState(true);
    QVERIFY(desk()->isNetworkOnline());
    QTest::qWait(150);
    QVERIFY(!m_place->functions().contains(QStringLiteral("userLoginMD5")));
    QTRY_COMPARE(m_place->functions().count(QStringLiteral("userLoginMD5")), 1);
    QTest::qWait(400);
    QCOMPARE(m_place->functions().count(QStringLiteral("userLoginMD5")), 1);
    QVERIFY(!m_place->functions().contains(QStringLiteral("userLogin")));
    // The name and the password digest of the record, unchanged.
    const QJsonObject login = m_place->cloud.log(QStringLiteral("userLoginMD5")).at(0).toObject();
    // Named arguments and form fields are searched together, so the check does not depend on which
    // way the call carries them.
    const QStringList sent = CloudCalls::named(login) + CloudCalls::form(login);
    QVERIFY2(sent.contains(QStringLiteral("a1=teacher")), qPrintable(sent.join(QLatin1Char(' '))));
    QVERIFY2(sent.contains(QStringLiteral("a2=e10adc3949ba59abbe56e057f20f883e")), qPrintable(sent.join(QLatin1Char(' '))));
}

void tst_desknav::netWatchEndsWhenTheCloudAnswers()
{
    desk()->setNetworkOnline(false);
    // A short interval keeps the test quick. The first answer must set the panel online, clear its
    // pointer to the watch and delete the thread object, each awaited because it happens through
    // the event loop.
    desk()->setNetWatchIntervalMs(20);
    desk()->startNetWatch();
    QPointer<CheckNetThread> watch = desk()->netWatch();
    QVERIFY(watch);
    QTRY_VERIFY(desk()->isNetworkOnline());
    QTRY_VERIFY(!desk()->netWatch());
    QTRY_VERIFY(watch.isNull());
    // Nobody was logged in: nothing to log in again.
    QTest::qWait(50);
    QVERIFY(!m_place->functions().contains(QStringLiteral("userLoginMD5")));
}

// One app is stored for each of two users, and each check may send only its own: APPD=1.0 for the
// start-up check and APPU=2.0 for the user's.
void tst_desknav::updateChecksSendTheirUsersVersions()
{
    storeApp(QStringLiteral("default"), QStringLiteral("APPD"), QStringLiteral("1.0"));
    storeApp(QStringLiteral("10002"), QStringLiteral("APPU"), QStringLiteral("2.0"));
    // Starts the call log afresh, so the two checks are entries 0 and 1 below.
    QVERIFY(m_place->cloud.reset());
    desk()->startAppListLoad();
    QVERIFY(desk()->isFirstUpdateCheck());
    QTRY_COMPARE(m_place->cloud.log(QStringLiteral("checkUpdate")).size(), 1);
    QCOMPARE(CloudCalls::named(m_place->cloud.log(QStringLiteral("checkUpdate")).at(0).toObject()),
             QStringList{QStringLiteral("APPD=1.0")});
    QTRY_VERIFY(!desk()->isFirstUpdateCheck());
    // The first loader must have finished before the next check starts; otherwise the two could
    // overlap.
    QVERIFY(desk()->appLoader()->wait(20000));

    USERINFO user;
    user.clear();
    user.UserID = QStringLiteral("10002");
    desk()->setCurrentUser(user);
    desk()->startUserUpdateCheck();
    QTRY_COMPARE(m_place->cloud.log(QStringLiteral("checkUpdate")).size(), 2);
    QCOMPARE(CloudCalls::named(m_place->cloud.log(QStringLiteral("checkUpdate")).at(1).toObject()),
             QStringList{QStringLiteral("APPU=2.0")});
}

void tst_desknav::silentStartupCheckIsBounded()
{
    // The panel from init() opened without the setting, so a new place is needed. The old one is
    // destroyed first, because assigning directly would build the new one while the old still
    // exists.
    m_place.reset();
    m_place = std::make_unique<LoginPlace>();
    {
        // The inner scope matters: QSettings writes the file at the latest when it is destroyed,
        // which has to happen before openDesk().
        QSettings settings(m_place->dir.file(QStringLiteral("TZDesk.conf")), QSettings::IniFormat);
        settings.setValue(QStringLiteral("StartupCheckWaitMs"), 150);
    }
    storeApp(QStringLiteral("default"), QStringLiteral("APPD"), QStringLiteral("1.0"));
    // The cloud takes the call but holds back its answer, so only the 150 ms limit can let the
    // panel appear.
    QVERIFY(m_place->cloud.setFault(QStringLiteral("checkUpdate"), QStringLiteral("no-answer")));
    m_place->openDesk();
    QTRY_COMPARE(m_place->cloud.log(QStringLiteral("checkUpdate")).size(), 1);
    // The panel goes on as for an empty list while the cloud still says nothing.
    QTRY_VERIFY(desk()->isVisible());
    QVERIFY(!desk()->isFirstUpdateCheck());
    // The loader is still waiting for the cloud, which shows that the limit ended the panel's wait
    // and not the request.
    QVERIFY(desk()->appLoader()->isRunning());

    // The late answer counts as an ordinary check.
    desk()->setUpdateCount(-1);
    QVERIFY(m_place->cloud.clearFault(QStringLiteral("checkUpdate")));
    QTRY_COMPARE(desk()->updateCount(), 0);
    QVERIFY(desk()->isVisible());
    QCOMPARE(DeskTopWidget::startupCheckWaitMs(), 150);
}

KOVA_TEST_MAIN(tst_desknav)
#include "tst_desknav.moc"
