/*
 * Runs the panel against a local cloud, scripted prompts and a temporary login place, all held by
 * m_place and rebuilt for each test. Most tests open the panel with startDesk; a few build a
 * DeskTopWidget themselves to control when the update check starts or when the panel is destroyed.
 * Update lists come either from the cloud through the loader thread or straight into
 * sltReadUpdateXml, and logins from checkLogonState or the numbered messages. Where the order of
 * login steps matters, DeskPageSpy writes them into m_steps. Work on the loader thread is waited
 * for with QTRY macros, since its results need the event loop.
 */
#include "cloud/LoginDialog.h"
#include "cloud/UserWidget.h"
#include "cloud/dataBaseConn.h"
#include "desktop/ClickedLabel.h"
#include "desktop/DeskPageSpy.h"
#include "desktop/DeskTopWidget.h"
#include "desktop/myDesktop.h"
#include "download/DownloadManage.h"
#include "main/ProgramGlobals.h"
#include "platform/MessageBus.h"
#include "platform/PromptService.h"
#include "store/LoadThread.h"
#include "tests/desktop/DeskTestHelpers.h"
#include "tests/support/KovaTest.h"
#include "tests/support/LoginPlace.h"
#include "tools/topToolButton.h"

#include <QSqlQuery>
#include <QTabWidget>

#include <memory>

// The panel's construction, the start-up update decision against the cloud, the badge
// after a login, the login completion and the private messages.
class tst_deskpanel : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init and cleanup around each test function and around each data row, so rows
    // do not share a database or a cloud.
    void init();
    void cleanup();

    void constructedHiddenUntilTheUpdateCheck();
    void startupUpdateCases_data();
    void startupUpdateCases();
    void cancelTickedStopsAskingAtTheNextStart();
    void mailboxLoginOnlyKeepsTheList();
    void listWithoutTheClientStillShowsThePanel();
    void afterALoginListsOnlyFillTheBadge_data();
    void afterALoginListsOnlyFillTheBadge();
    void logonStepsInOrder_data();
    void logonStepsInOrder();
    void logonWithoutUserDoesNothing();
    void privateMessages();
    void messagesArriveThroughTheBus();
    void pendingBookkeeping();
    void closingAbandonsAWaitingCheck();

private:
    // These helpers must stay out of the private slots section, because Qt Test would run a slot
    // without arguments as a test.
    void startDesk();
    void storeClientRow(const QString &updateFlag = QString());
    void scriptClientUpdate(const QString &mustUpdate);
    USERINFO teacher() const;

    std::unique_ptr<LoginPlace> m_place;
    // DeskPageSpy::log points at this list while a test records, so the pointer has to be cleared
    // when recording ends.
    QStringList m_steps;
};

namespace {
const QString Question = QStringLiteral("\n\nDuvidudoz avovo detection to new version, whether to upgrade now?\n");

APPLICATION app(const QString &id, const QString &mustUpdate = QStringLiteral("0"))
{
    // clear() comes first so that the two assignments after it survive; tests that need the client
    // itself pass ClientAppId.
    APPLICATION a;
    a.clear();
    a.application_id = id;
    a.application_must_update = mustUpdate;
    return a;
}

// Makes the ids app0, app1 and so on; a count of 0 gives the empty list of the badge's "none" row.
QList<APPLICATION> apps(int count)
{
    QList<APPLICATION> list;
    for (int i = 0; i < count; ++i)
        list << app(QStringLiteral("app%1").arg(i));
    return list;
}
}

void tst_deskpanel::init()
{
    m_place = std::make_unique<LoginPlace>();
    // Fixed screen globals, not the real screen's: the floating button's expected place is worked
    // out from 1280 and 1024.
    ScreenWidth = 1280;
    ScreenHeight = 1024;
    m_steps.clear();
}

void tst_deskpanel::cleanup()
{
    // A failed check returns from the test early and may leave the spy pointing at m_steps, so it
    // is detached here as well.
    DeskPageSpy::log = nullptr;
    m_place.reset();
}

void tst_deskpanel::startDesk()
{
    // May be called again within a test to play the next start. Fetch m_place->desk() anew
    // afterwards instead of keeping the old pointer.
    m_place->openDesk();
}

USERINFO tst_deskpanel::teacher() const
{
    USERINFO user;
    user.clear();
    user.UserID = QStringLiteral("10002");
    user.UserRealname = QStringLiteral("王老师");
    user.UserType = QStringLiteral("2");
    return user;
}

// The client's own row of the user "default", as an installation leaves it.
void tst_deskpanel::storeClientRow(const QString &updateFlag)
{
    dataBaseConn conn;
    // Declared after conn, so the query is destroyed before the connection it uses.
    QSqlQuery query(conn.database());
    query.prepare(QStringLiteral("insert into MNG_APPS_LIST(APP_ID,USER_NAME,APP_NAME,VERSION,FLAG,UPDATE_FLAG) "
                                 "values(?,?,?,?,?,?)"));
    // The values are bound by position and must keep the order of the column list above.
    for (const QString &value : {ClientAppId, QStringLiteral("default"), QStringLiteral("TZDesk"),
                                 QStringLiteral("4.0.0"), QStringLiteral("1"), updateFlag})
        query.addBindValue(value);
    // QVERIFY returns from this helper alone: the test is marked as failed, but its caller runs
    // on.
    QVERIFY(query.exec());
}

// The cloud's answer to the update check: the client's newer version.
void tst_deskpanel::scriptClientUpdate(const QString &mustUpdate)
{
    // The real answer is fetched before the fault is set, so the scripted reply keeps the cloud's
    // own format and differs just in the must-update value.
    const LocalCloud::Reply real = m_place->cloud.request(
        "POST", QStringLiteral("/wsapi/checkUpdate"),
        "count=1&n0=" + ClientAppId.toUtf8() + "&v0=1.0",
        {{"Content-Type", "application/x-www-form-urlencoded"}});
    // QByteArray::replace does nothing when the text is absent, so without this check a changed
    // reply format would go unnoticed and the compulsory case would test the wrong thing.
    QVERIFY(real.body.contains("<application_must_update>0</application_must_update>"));
    QByteArray body = real.body;
    body.replace("<application_must_update>0</application_must_update>",
                 "<application_must_update>" + mustUpdate.toUtf8() + "</application_must_update>");
    QVERIFY(m_place->cloud.setFault(QStringLiteral("checkUpdate"), QStringLiteral("reply"), QUrlQuery(), body));
}

void tst_deskpanel::constructedHiddenUntilTheUpdateCheck()
{
    // Built without startDesk, so no update check is running yet and the hidden state can be
    // examined at rest.
    DeskTopWidget desk;
    QVERIFY(desk.isHidden());
    QCOMPARE(desk.size(), QSize(224, 667));
    QCOMPARE(desk.windowTitle(), QStringLiteral("TZDesk"));
    QVERIFY(desk.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(desk.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(desk.testAttribute(Qt::WA_AlwaysShowToolTips));
    QCOMPARE(desk.trayIcon()->toolTip(), QStringLiteral("Cloud client - not login"));
    QVERIFY(!desk.tabWidget()->isTabEnabled(1));
    QVERIFY(!desk.tabWidget()->isTabEnabled(2));
    QCOMPARE(desk.mailboxTimer()->interval(), 2000);
    QVERIFY(desk.mailboxTimer()->isActive());
    QCOMPARE(desk.updateBadge()->geometry(), QRect(185, 610, 20, 22));
    QVERIFY(desk.updateBadge()->isHidden());
    // 1280 / 8 * 7 = 1120 and 1024 / 4 = 256.
    QCOMPARE(desk.floatButton()->pos(), QPoint(1280 / 8 * 7, 1024 / 4));
    QCOMPARE(GlobalDownloadManage, desk.downloadManage());
    QCOMPARE(desk.labelColor(), QStringLiteral("white"));
    QVERIFY(!desk.isFirstUpdateCheck());
    // Lets the event loop run for a moment, so a show that was merely postponed would be caught by
    // the next line.
    QTest::qWait(50);
    QVERIFY(desk.isHidden());

    // The start-up check's answer shows it.
    desk.startAppListLoad();
    // The flag is set as soon as the load starts and falls when its answer has been handled; the
    // two checks around the wait cover both ends.
    QVERIFY(desk.isFirstUpdateCheck());
    QTRY_VERIFY(desk.isVisible());
    QVERIFY(!desk.isFirstUpdateCheck());
}

void tst_deskpanel::startupUpdateCases_data()
{
    QTest::addColumn<QString>("cloudList");   // "", "0" ask, "1" compulsory
    QTest::addColumn<bool>("autoLogin");
    QTest::addColumn<QString>("answer");      // the button clicked on the question
    QTest::addColumn<bool>("shown");
    // The two numbers of the expected update request, first and second: "1 1" for a compulsory
    // update, "1 0" for one the user agreed to. Empty means no request.
    QTest::addColumn<QString>("updateArgs");
    QTest::addColumn<QString>("storedFlag");
    QTest::newRow("empty list, auto login") << "" << true << "" << true << "" << "";
    QTest::newRow("empty list, no auto login") << "" << false << "" << true << "" << "";
    QTest::newRow("compulsory") << "1" << true << "" << false << "1 1" << "";
    QTest::newRow("sure") << "0" << true << "sureBtn" << true << "1 0" << "";
    QTest::newRow("cancel") << "0" << true << "CancleBtn" << true << "" << "";
    // Closing the question counts like cancelling it: the panel is shown, nothing is requested and
    // no flag is stored.
    QTest::newRow("close") << "0" << true << "closebutton" << true << "" << "";
}

void tst_deskpanel::startupUpdateCases()
{
    QFETCH(QString, cloudList);
    QFETCH(bool, autoLogin);
    QFETCH(QString, answer);
    QFETCH(bool, shown);
    QFETCH(QString, updateArgs);
    QFETCH(QString, storedFlag);
    // The user and the settings are written before startDesk, so that they are in place when the
    // start-up decides on auto login.
    LoginPlace::storeUser(QStringLiteral("teacher"), QStringLiteral("123456"), QStringLiteral("1"));
    m_place->writeSetting(QStringLiteral("DEFAULTLOGIN/defaultUser"), QStringLiteral("teacher"));
    m_place->writeSetting(QStringLiteral("SETTING/autologin"), autoLogin ? QStringLiteral("1") : QStringLiteral("0"));
    if (!cloudList.isEmpty()) {
        storeClientRow();
        scriptClientUpdate(cloudList);
    }
    if (!answer.isEmpty()) {
        // The responder is removed so that the question appears as a real box with buttons to
        // click. Both calls must precede startDesk, since the box comes up during the start-up
        // check.
        PromptService::setResponder({});
        answerModalBox(answer);
    }
    startDesk();
    DeskTopWidget *desk = m_place->desk();
    // Waits for the decision and for the thread, as the flag alone does not tell that the loader
    // has stopped.
    QTRY_VERIFY(!desk->isFirstUpdateCheck() && !desk->appLoader()->isRunning());
    QTRY_COMPARE(desk->isVisible(), shown);
    // A short extra wait, then the same check again: the visibility must hold, not just be reached
    // once.
    QTest::qWait(20);

    QCOMPARE(desk->isVisible(), shown);
    // The tray icon can only show where the platform offers a system tray, so the expectation
    // includes that.
    QCOMPARE(desk->trayIcon()->isVisible(), shown && QSystemTrayIcon::isSystemTrayAvailable());
    QStringList args;
    // The requests are joined with commas, so a second request for the client would give a text
    // such as "1 0,1 0" and fail the comparison.
    for (const DownloadManage::UpdateRequest &r : GlobalDownloadManage->updateRequests()) {
        QCOMPARE(r.appId, ClientAppId);
        args << QStringLiteral("%1 %2").arg(r.first).arg(r.second);
    }
    QCOMPARE(args.join(QLatin1Char(',')), updateArgs);
    // A started update with nothing to fetch soon ends and leaves the list.
    if (updateArgs.isEmpty())
        QCOMPARE(desk->pendingUpdateList().size(), cloudList.isEmpty() ? 0 : 1);
    else
        QTRY_COMPARE(desk->pendingUpdateList().size(), 0);
    // Auto login only runs on an empty list.
    if (cloudList.isEmpty() && autoLogin)
        QTRY_COMPARE(m_place->messages, QList<quint32>{2126});
    else
        QVERIFY(m_place->cloud.log(QStringLiteral("userLogin")).isEmpty());
    // On rows with an answer the real box was used, so the scripted prompts must have recorded no
    // question.
    QVERIFY(m_place->askedTexts().isEmpty() || answer.isEmpty());
    QCOMPARE(DeskTopWidget::clientUpdateFlag(), storedFlag);
}

void tst_deskpanel::cancelTickedStopsAskingAtTheNextStart()
{
    storeClientRow();
    scriptClientUpdate(QStringLiteral("0"));
    PromptService::setResponder({});
    // The second argument ticks the box's option. Unlike the plain cancel row of the start-up
    // cases, this one must store the flag "1".
    answerModalBox(QStringLiteral("CancleBtn"), true);
    startDesk();
    QTRY_VERIFY(m_place->desk()->isVisible());
    QCOMPARE(DeskTopWidget::clientUpdateFlag(), QStringLiteral("1"));
    QVERIFY(GlobalDownloadManage->updateRequests().isEmpty());

    // The next start shows the panel without asking: any question would wait unanswered.
    PromptService::setResponder([](const PromptRequest &request) -> QVariant {
        // Aborts the whole run: QVERIFY expands to a bare return and cannot be used in a lambda
        // that returns a value.
        qFatal("asked: %s", qPrintable(request.text));
        return QVariant();
    });
    // The same m_place is kept, so the flag stored by the first start is still in the database.
    startDesk();
    QTRY_VERIFY(m_place->desk()->isVisible());
    QTRY_VERIFY(!m_place->desk()->appLoader()->isRunning());
    // The stored flag silences the question but does not drop the update, which stays pending.
    QCOMPARE(m_place->desk()->pendingUpdateList().size(), 1);
    // Takes the aborting responder out again, so it cannot outlive this test.
    PromptService::setResponder({});
}

void tst_deskpanel::mailboxLoginOnlyKeepsTheList()
{
    storeClientRow();
    startDesk();
    DeskTopWidget *desk = m_place->desk();
    // Has to be set before the list arrives. The list holds a compulsory client update, which in
    // the start-up cases leads to an update request; here it may only be stored.
    desk->setMailboxLogin(true);
    desk->sltReadUpdateXml({app(ClientAppId, QStringLiteral("1")), app(QStringLiteral("other"))});
    QCOMPARE(desk->pendingUpdateList().size(), 2);
    QVERIFY(desk->isHidden());
    QVERIFY(desk->updateBadge()->isHidden());
    QCOMPARE(desk->updateCount(), 0);
    QVERIFY(GlobalDownloadManage->updateRequests().isEmpty());
    QVERIFY(m_place->prompts.asked().isEmpty());
}

void tst_deskpanel::listWithoutTheClientStillShowsThePanel()
{
    // Other applications' updates before any login: nothing to ask, yet the program
    // must not stay invisible.
    DeskTopWidget desk;
    desk.sltReadUpdateXml({app(QStringLiteral("other")), app(QStringLiteral("more"))});
    QVERIFY(desk.isVisible());
    // The count is taken over, 2 here, but the badge stays hidden as long as nobody has logged in.
    QVERIFY(desk.updateBadge()->isHidden());
    QCOMPARE(desk.updateCount(), 2);
    QVERIFY(m_place->prompts.asked().isEmpty());

    // Docked behind the floating button, the panel stays there.
    desk.hideorshowwindow();
    desk.sltReadUpdateXml({app(QStringLiteral("other"))});
    QVERIFY(desk.isHidden());
    QVERIFY(desk.floatButton()->isVisible());
}

void tst_deskpanel::afterALoginListsOnlyFillTheBadge_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("picture");
    QTest::newRow("3") << 3 << true << "3" << "infoBtn.png";
    // The badge is preset to "7", so a "7" after the call means its text was left alone. For 120
    // updates a different picture is used in place of the number, and the tool tip still carries
    // the full count.
    QTest::newRow("120") << 120 << true << "7" << "infoBtn_h.png";
    QTest::newRow("none") << 0 << false << "7" << "";
}

void tst_deskpanel::afterALoginListsOnlyFillTheBadge()
{
    QFETCH(int, count);
    QFETCH(bool, shown);
    QFETCH(QString, text);
    QFETCH(QString, picture);
    startDesk();
    DeskTopWidget *desk = m_place->desk();
    desk->setCurrentUser(teacher());
    // This is the login the test's name speaks of; lists that arrive after it take the badge path.
    desk->checkLogonState();
    // The login starts an update check of its own. It has to finish, and its queued result be
    // delivered, before the test sets the badge, or that answer could overwrite the values under
    // test.
    QTRY_VERIFY(!desk->appLoader()->isRunning());
    QCoreApplication::processEvents();
    desk->updateBadge()->setText(QStringLiteral("7"));

    QList<APPLICATION> list = apps(count);
    if (count)
        list[0] = app(ClientAppId, QStringLiteral("1"));
    // The first entry, when there is one, is a compulsory client update. After a login even that
    // must neither ask nor start an update.
    desk->sltReadUpdateXml(list);
    QVERIFY(m_place->prompts.asked().isEmpty());
    QVERIFY(GlobalDownloadManage->updateRequests().isEmpty());
    QCOMPARE(desk->updateCount(), count);
    // isVisibleTo asks whether the badge would show if the panel did, so the result does not
    // depend on the panel being on screen.
    QCOMPARE(desk->updateBadge()->isVisibleTo(desk), shown);
    QCOMPARE(desk->updateBadge()->text(), text);
    if (shown) {
        QVERIFY(desk->updateBadge()->styleSheet().contains(picture));
        QCOMPARE(desk->updateBadge()->toolTip(),
                 QStringLiteral("You have %1 update news, please click to view").arg(count));
        // The badge opens the update list and hides.
        QTest::mouseClick(desk->updateBadge(), Qt::LeftButton);
        QVERIFY(desk->updateBadge()->isHidden());
    }
}

void tst_deskpanel::logonStepsInOrder_data()
{
    QTest::addColumn<bool>("online");
    QTest::newRow("offline") << false;
    QTest::newRow("online") << true;
}

void tst_deskpanel::logonStepsInOrder()
{
    QFETCH(bool, online);
    startDesk();
    DeskTopWidget *desk = m_place->desk();
    desk->setCurrentUser(teacher());
    desk->setNetworkOnline(online);
    // The spy is attached just around checkLogonState, so m_steps holds what that call logs before
    // it returns and nothing from the start-up.
    DeskPageSpy::log = &m_steps;
    desk->checkLogonState();
    DeskPageSpy::log = nullptr;

    QStringList expected;
    // Online, the token renewal comes before all other steps and the sync check after them. The
    // role desktop is missing from the online list, because message 2126 loads it after the login
    // steps, as privateMessages shows.
    if (online)
        expected << QStringLiteral("token renewal");
    expected << QStringLiteral("setUpNewUser") << QStringLiteral("startUpdateCheck")
             << QStringLiteral("loadBtnOver") << QStringLiteral("myDesktop::resetDesk")
             << QStringLiteral("MyResWin::resetTypeMenu");
    if (!online)
        expected << QStringLiteral("myDesktop::loadDesk 2");
    expected << QStringLiteral("MyResWin::buildTypeMenu") << QStringLiteral("MyResWin::selectLocalResourceList allRes")
             << QStringLiteral("MyResWin::loadResourceIds") << QStringLiteral("MyAppWin::reloadAppPage true")
             << QStringLiteral("restoreFailedInstalls") << QStringLiteral("MyResWin::setRemoveFlag normal")
             << QStringLiteral("resumeInterruptedUploads");
    if (online)
        expected << QStringLiteral("requestSyncCheck");
    // The whole list is compared, so a missing, repeated or swapped step fails.
    QCOMPARE(m_steps, expected);

    QCOMPARE(desk->trayIcon()->toolTip(), QStringLiteral("Duvidudoz avovo client - 王老师 version: %1").arg(AppVersion));
    QVERIFY(desk->isLoggedIn());
    QVERIFY(desk->tabWidget()->isTabEnabled(1));
    QVERIFY(desk->tabWidget()->isTabEnabled(2));
    QVERIFY(desk->userWidget()->isVisibleTo(desk));
    QVERIFY(desk->loginDialog()->isHidden());
    // The first login on this computer is recorded once.
    dataBaseConn conn;
    QSqlQuery known(conn.database());
    // 10002 is the UserID that teacher() sets; change both together.
    QVERIFY(known.exec(QStringLiteral("select count(*) from USERSHISTORY where UserID='10002'")));
    QVERIFY(known.next());
    QCOMPARE(known.value(0).toInt(), 1);
    // Lets the login's update check run out before cleanup takes the cloud away.
    QTRY_VERIFY(!desk->appLoader()->isRunning());
}

void tst_deskpanel::logonWithoutUserDoesNothing()
{
    // The panel starts with an empty user, and checkLogonState must stop before its first logged
    // step.
    startDesk();
    DeskTopWidget *desk = m_place->desk();
    DeskPageSpy::log = &m_steps;
    desk->checkLogonState();
    QVERIFY(m_steps.isEmpty());
    QVERIFY(!desk->isLoggedIn());
    QCOMPARE(desk->trayIcon()->toolTip(), QStringLiteral("Cloud client - not login"));
    QVERIFY(!desk->tabWidget()->isTabEnabled(1));
}

void tst_deskpanel::privateMessages()
{
    startDesk();
    DeskTopWidget *desk = m_place->desk();
    DeskPageSpy::log = &m_steps;

    // Nobody logged in: 2126 runs no login step but still loads the role desktop.
    QVERIFY(!desk->winEvent(2126, 0, 0));
    // The text ends in a space because the user type that follows it is empty; for the teacher it
    // reads "loadDesk 2".
    QCOMPARE(m_steps, QStringList{QStringLiteral("myDesktop::loadDesk ")});
    QVERIFY(desk->myDesktopPage()->loadedUser().UserID.isEmpty());

    // Offline login: the login steps load the role desktop, once.
    m_steps.clear();
    desk->setCurrentUser(teacher());
    // winEvent returns false for handled messages too, so the state and the steps have to show
    // what a message did.
    QVERIFY(!desk->winEvent(2125, 0, 0));
    QVERIFY(desk->isLocalLogin());
    QCOMPARE(m_steps.count(QStringLiteral("myDesktop::loadDesk 2")), 1);
    QTRY_VERIFY(!desk->appLoader()->isRunning());

    // Online login: the steps leave it, 2126 loads it once more after them.
    m_steps.clear();
    // setNetworkOnline selects the online step list, and 2126 then clears the local-login mark
    // that 2125 set.
    desk->setNetworkOnline(true);
    QVERIFY(!desk->winEvent(2126, 0, 0));
    QVERIFY(!desk->isLocalLogin());
    QCOMPARE(m_steps.count(QStringLiteral("myDesktop::loadDesk 2")), 1);
    // Being last proves the order: the desktop is loaded after the login steps, not among them.
    QCOMPARE(m_steps.last(), QStringLiteral("myDesktop::loadDesk 2"));
    QTRY_VERIFY(!desk->appLoader()->isRunning());

    // Others pass unchanged.
    m_steps.clear();
    // 2124 and 2128 are the direct neighbours of the handled range 2125 to 2127, so a range test
    // that is one too wide shows up here.
    for (quint32 other : {2124u, 2128u, 16u, 0u})
        QVERIFY(!desk->winEvent(other, 1, 2));
    QVERIFY(m_steps.isEmpty());
    QVERIFY(desk->isLoggedIn());

    // 2127: the forced logout.
    desk->hide();
    QVERIFY(!desk->winEvent(2127, 0, 0));
    QVERIFY(!desk->isLoggedIn());
    QVERIFY(desk->currentUserInfo().UserID.isEmpty());
    QCOMPARE(desk->trayIcon()->toolTip(), QStringLiteral("Cloud client - not login"));
    QVERIFY(desk->isVisible());
    QVERIFY(desk->loginDialog()->isVisibleTo(desk));
    QVERIFY(!desk->tabWidget()->isTabEnabled(1));
}

void tst_deskpanel::messagesArriveThroughTheBus()
{
    startDesk();
    DeskTopWidget *desk = m_place->desk();
    desk->setCurrentUser(teacher());
    desk->checkLogonState();
    QVERIFY(desk->isLoggedIn());
    // The bus finds the panel by its window title. The logout is awaited with QTRY, which runs the
    // event loop the delivery needs.
    QVERIFY(MessageBus::post(DeskTopWidget::WindowTitle, 2127));
    QTRY_VERIFY(!desk->isLoggedIn());
    QTRY_VERIFY(!desk->appLoader()->isRunning());
}

void tst_deskpanel::pendingBookkeeping()
{
    startDesk();
    DeskTopWidget *desk = m_place->desk();
    // With the mailbox flag on, the list is stored without a question or an update, which leaves
    // the bookkeeping to be tested alone.
    desk->setMailboxLogin(true);
    desk->sltReadUpdateXml({app(QStringLiteral("a")), app(QStringLiteral("b")), app(QStringLiteral("a"))});
    desk->sltGetUpdateInfo(QStringLiteral("a"));
    // From a, b, a the first "a" goes and the second stays: two entries remain, with b in front.
    QCOMPARE(desk->pendingUpdateList().size(), 2);
    QCOMPARE(desk->pendingUpdateList().first().application_id, QStringLiteral("b"));
    // An id that is not in the list changes nothing.
    desk->sltGetUpdateInfo(QStringLiteral("none"));
    QCOMPARE(desk->pendingUpdateList().size(), 2);

    // A finished update reported by the download manager removes its entry too; the remaining "a"
    // stays.
    emit GlobalDownloadManage->sigUpdateOver(QStringLiteral("b"), QStringLiteral("2.0"), QStringLiteral("/i.png"), {});
    QCOMPARE(desk->pendingUpdateList().size(), 1);

    RESOURCES_INFO res;
    desk->sltJudgeSyncInfo({res}, {app(QStringLiteral("s"))});
    QVERIFY(desk->isSyncInfoReady());
    QCOMPARE(desk->pendingSyncResourceList().size(), 1);
    QCOMPARE(desk->pendingSyncAppList().size(), 1);

    QMap<QString, APPLICATION> kept{{QStringLiteral("k"), app(QStringLiteral("k"))}};
    // Done twice on purpose: the map is keyed by id, so repeating the call must not add a second
    // entry.
    desk->updateSyncMapOnClose(kept);
    desk->updateSyncMapOnClose(kept);
    QCOMPARE(desk->syncAppMap().keys(), QStringList{QStringLiteral("k")});
}

void tst_deskpanel::closingAbandonsAWaitingCheck()
{
    storeClientRow();
    // The fault is set before the load starts, so the loader's call is left hanging in the cloud.
    QVERIFY(m_place->cloud.setFault(QStringLiteral("checkUpdate"), QStringLiteral("no-answer")));
    // Owned by the test rather than by m_place, so it can be destroyed while the cloud is still
    // up.
    auto desk = std::make_unique<DeskTopWidget>();
    desk->startAppListLoad();
    // A QPointer turns null when the thread object is deleted, which lets the test watch the
    // loader after the panel is gone.
    QPointer<LoadThread> loader = desk->appLoader();
    // Waits until the request has reached the cloud; destroying the panel earlier might miss the
    // waiting call that is under test.
    QTRY_VERIFY(!m_place->cloud.log(QStringLiteral("checkUpdate")).isEmpty());
    desk.reset();
    // Closing did not wait for the cloud; the thread goes once its call returns.
    QVERIFY(loader && loader->isRunning());
    m_place.reset();
    // The place with its cloud is taken down first, then the thread object gets up to 20 seconds
    // to disappear. The macro keeps the event loop running, which a deferred delete needs.
    QTRY_VERIFY_WITH_TIMEOUT(loader.isNull(), 20000);
    m_place = std::make_unique<LoginPlace>();
}

KOVA_TEST_MAIN(tst_deskpanel)
#include "tst_deskpanel.moc"
