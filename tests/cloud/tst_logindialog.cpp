/*
 * Drives the login form against a local cloud server and checks what the user sees, what is stored
 * and what is published. Each test builds a LoginPlace, which holds the cloud, the desk with its
 * dialog, the monitor, the settings and the recorded messages and prompts. Known users and
 * settings go in before openDesk(), then the test types and clicks or calls a slot. The login runs
 * on another thread, so results are awaited through the posted message codes before the remaining
 * state is compared. Messages and prompt texts pile up within one LoginPlace, so later checks
 * expect the whole list so far.
 */
#include "cloud/CloudApi.h"
#include "cloud/LoginDialog.h"
#include "cloud/LoginThread.h"
#include "cloud/UserIconWidget.h"
#include "cloud/UserWidget.h"
#include "cloud/dataBaseConn.h"
#include "cloud/desStringCipher.h"
#include "desktop/DeskTopWidget.h"
#include "main/ProgramGlobals.h"
#include "tests/support/KovaTest.h"
#include "tests/support/LoginPlace.h"
#include "tests/support/MessageCapture.h"
#include "tests/support/UrlCatcher.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QMovie>
#include <QPushButton>
#include <QSignalSpy>

// The login dialog against localcloud: online and offline logins, every way a login
// fails or is given up, what is stored and published, and the remembered users.
class tst_logindialog : public QObject
{
    Q_OBJECT
private slots:
    void onlineLoginStoresPublishesAndTellsTheBoard();
    // Qt Test pairs this with failures() by the _data suffix and runs failures() once for each
    // row; renaming one without the other breaks the pairing.
    void failures_data();
    void failures();
    void timeOutGivesUpTheLogin();
    void cancelLeavesNoUserAndNoMessage();
    void aLoginAskedForWhileOneRunsIsDropped();
    void offlineLoginOfAKnownUser();
    void networkBackAfterAnOfflineLoginLogsInOnline();
    void passwordsReachTheCloudInTheirForm();
    void unansweredLoginCalls();
    void checkBoxesAndKnownUsers();
    void watcherReportsSwitchThePortal();
    void portalPages();
    void logoutAsksAndResetsTheDialog();
};

namespace {

// Logins cross threads and a local server: a loaded test machine needs more than the
// default five seconds.
constexpr int LoginWaitMs = 20000;

// The prompt texts are compared whole with what the dialog asked, so line breaks, leading spaces
// and the space before a comma all count.
const QString AccountWrong = QStringLiteral("\n\nAccount or password is incorrect, please try again.\n");
const QString NotActivated = QStringLiteral("\n\nThe account has not been activated, Please activate try again.\n");
const QString NetworkUnstable = QStringLiteral("\n\nCurrent network is unstable , check the network status.\n");
const QString NoAccount = QStringLiteral("\nLocal query : Account does not exist.\n");
const QString EmptyName = QStringLiteral("\n\nThe account can not be empty , please enter the account number.\n");
const QString EmptyPassword = QStringLiteral("\n\nPassword , enter the password can not be empty.\n");
const QString TimedOut = QStringLiteral("\n\nConnect to the server timed out , please try again.\n");

// Gives 32 lowercase hex characters, the form in which hash-mode logins are started and digests
// are compared with the logged requests.
QString md5(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

// The form value `field` of the first request to `function`.
QString formValue(const LocalCloud &cloud, const QString &function, const QString &field)
{
    // Only requests to this one function are looked at, and the first of them decides; a test that
    // needs a later request has to read the log itself.
    const QJsonArray entries = cloud.log(function);
    // The two placeholder texts make a failed comparison tell a call that was never made from a
    // call that lacked the field.
    if (entries.isEmpty())
        return QStringLiteral("<no request>");
    // The form is logged as an array of pairs, name at index 0 and value at index 1. The first
    // pair with a matching name wins.
    for (const QJsonValue &pair : entries.first().toObject().value(QStringLiteral("form")).toArray()) {
        if (pair.toArray().at(0).toString() == field)
            return pair.toArray().at(1).toString();
    }
    return QStringLiteral("<no field>");
}

// Fully encoded text keeps the percent-encoding visible, so a comparison sees the addresses as
// they would be sent.
QStringList openedTexts(const UrlCatcher &urls)
{
    QStringList texts;
    for (const QUrl &url : urls.opened)
        texts << url.toString(QUrl::FullyEncoded);
    return texts;
}

// Waits until every login thread the dialog gave up has run out and reported.
void waitForAbandonedThreads(LoginDialog *dialog)
{
    // Login threads are children of the dialog, so an empty child list means that they are gone.
    // On a time-out the macro marks the test as failed and returns from this helper only; the
    // calling test goes on to its next line.
    QTRY_VERIFY_WITH_TIMEOUT(dialog->findChildren<LoginThread *>().isEmpty(), 20000);
    // Events still queued for the dialog are delivered here, so that a following check for no new
    // message also covers late ones.
    QCoreApplication::processEvents();
}

}

// The full online path: one login with both boxes ticked, then its traces in the database, the
// settings, the monitor, the request log and the program's own log lines.
void tst_logindialog::onlineLoginStoresPublishesAndTellsTheBoard()
{
    // Declared before the place, so it is already recording while the place is set up and is
    // destroyed after it.
    MessageCapture capture;
    LoginPlace place;
    QVERIFY2(place.cloud.isRunning(), qPrintable(place.cloud.errorText()));
    place.openDesk();
    // The dialog has to exist before it can be spied on, and the spy has to be in place before the
    // login that sets off the signal.
    QSignalSpy area(place.dialog(), &LoginDialog::sigSetAreaIp);

    place.type(QStringLiteral("student"), QStringLiteral("123456"));
    place.autoBox()->setChecked(true);
    // Only the auto login box was ticked by the test; the dialog ticks the save box along with it.
    QVERIFY(place.saveBox()->isChecked());
    place.clickLogin();

    // The exact list is awaited, so a 2124 or 2125 posted first would make this fail instead of
    // being passed over.
    QTRY_COMPARE_WITH_TIMEOUT(place.messages, QList<quint32>{2126}, LoginWaitMs);
    QVERIFY(place.askedTexts().isEmpty());
    QVERIFY(place.desk()->isLoggedIn());
    QVERIFY(place.dialog()->isHidden());
    QVERIFY(!place.desk()->userWidget()->isHidden());
    QVERIFY(place.desk()->isNetworkOnline());
    QVERIFY(!place.desk()->isLocalLogin());
    QCOMPARE(place.desk()->currentUserInfo().UserID, QStringLiteral("10001"));

    dataBaseConn conn;
    // The database keeps the enciphered text. The next line makes sure that the cipher does not
    // simply hand back its input, which would let this comparison pass with a plain password.
    QCOMPARE(conn.storedPassword(QStringLiteral("student")), encipherPassword(QStringLiteral("123456")));
    QVERIFY(conn.storedPassword(QStringLiteral("student")) != QStringLiteral("123456"));

    QCOMPARE(place.setting(QStringLiteral("LOGIN/student")), QStringLiteral("1"));
    QCOMPARE(place.setting(QStringLiteral("SETTING/autologin")), QStringLiteral("1"));
    QCOMPARE(place.setting(QStringLiteral("DEFAULTLOGIN/defaultUser")), QStringLiteral("student"));
    QCOMPARE(place.setting(QStringLiteral("APPLICATION/apppath")), QCoreApplication::applicationFilePath());

    QCOMPARE(place.monitor.readUserInfo().UserID, QStringLiteral("10001"));
    QCOMPARE(place.monitor.readUserInfo().WebIp, place.cloud.host());
    QVERIFY(place.monitor.readNetState());
    // Only the first two requests have a fixed order: the login, then the user record. Whatever
    // the desk asks for afterwards is left out of the comparison.
    QCOMPARE(place.functions().mid(0, 2), (QStringList{QStringLiteral("userLogin"), QStringLiteral("getUserAdvanceInfo")}));

    // The watcher finds the school portal the login answer named.
    QTRY_VERIFY_WITH_TIMEOUT(area.count() >= 1, LoginWaitMs);
    QVERIFY(place.dialog()->serverReached());
    QCOMPARE(QString(SchoolPortalUrl), place.cloud.url());
    QCOMPARE(QString(PortalBaseUrl), place.cloud.url());

    // No captured log line may hold the password in any of its three forms: as typed, as MD5
    // digest or enciphered.
    const QString digest = md5("123456");
    for (const QString &line : capture.lines()) {
        QVERIFY2(!line.contains(QStringLiteral("123456")) && !line.contains(digest), qPrintable(line));
        QVERIFY2(!line.contains(encipherPassword(QStringLiteral("123456"))), qPrintable(line));
    }
}

// Each row gives the starting state, the typed name and password, and the state expected after the
// failure. The net state is true beforehand, so false in a row means that the dialog published the
// change.
void tst_logindialog::failures_data()
{
    QTest::addColumn<bool>("online");
    QTest::addColumn<QString>("known");       // "" unknown; else the [LOGIN] flag; "null" no password
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("posted");         // 2124
    QTest::addColumn<bool>("netState");       // after; "connected" before
    QTest::addColumn<QString>("passwordLeft");
    // Read from LOGIN/teacher whatever name was typed, so rows that store no teacher expect it to
    // be empty.
    QTest::addColumn<QString>("flagAfter");

    QTest::newRow("false: refused")
        << true << "" << "locked" << "123456" << AccountWrong << true << false << "" << "";
    QTest::newRow("1001: wrong password, no key written")
        << true << "" << "teacher" << "wrong" << AccountWrong << true << false << "" << "";
    QTest::newRow("1003: not activated")
        << true << "" << "inactive" << "123456" << NotActivated << true << false << "" << "";
    // Worked through: teacher is stored with flag 1 and the cloud is offline. The wrong password
    // brings the network text and a 2124, the published net state goes from true to false, the
    // password field is emptied and the flag drops from 1 to 0.
    QTest::newRow("local: wrong offline password clears the flag")
        << false << "1" << "teacher" << "wrong" << NetworkUnstable << true << false << "" << "0";
    QTest::newRow("local: an unknown name")
        << false << "" << "nobody" << "123456" << NetworkUnstable << true << false << "" << "";
    // Unlike the other offline rows, this one leaves the net state and the typed password alone
    // although 2124 is still posted. The flag was stored as 0 and stays 0.
    QTest::newRow("stored password NULL")
        << false << "null" << "teacher" << "123456" << NoAccount << true << true << "123456" << "0";
    // Three spaces count as an empty name. The input is turned down before a login starts, so
    // nothing is posted and the net state stays true.
    QTest::newRow("blank name")
        << true << "" << "   " << "123456" << EmptyName << false << true << "123456" << "";
    QTest::newRow("empty password")
        << true << "" << "teacher" << "" << EmptyPassword << false << true << "" << "";
}

void tst_logindialog::failures()
{
    QFETCH(bool, online);
    QFETCH(QString, known);
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, text);
    QFETCH(bool, posted);
    QFETCH(bool, netState);
    QFETCH(QString, passwordLeft);
    QFETCH(QString, flagAfter);

    // The flag decides whether the place starts with the cloud reachable, which picks between the
    // cloud's refusals and the local lookup.
    LoginPlace place(online);
    // A null QString stands for a user row without a password, a different case from having no row
    // at all.
    if (known == QLatin1String("null"))
        LoginPlace::storeUser(QStringLiteral("teacher"), QString(), QStringLiteral("0"));
    else if (!known.isEmpty())
        LoginPlace::storeUser(QStringLiteral("teacher"), QStringLiteral("123456"), known);
    place.openDesk();
    // Published as true beforehand, so that a false read later can only come from the failed login
    // and not from the starting state.
    place.monitor.publishNetState(true);

    place.type(name, password);
    place.clickLogin();
    // For blank input no login ever runs and this passes at once; the prompt check that follows is
    // the one that proves the click was handled.
    QTRY_VERIFY_WITH_TIMEOUT(!place.dialog()->loginRunning(), LoginWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(place.askedTexts(), QStringList{text}, LoginWaitMs);
    if (posted)
        QTRY_COMPARE_WITH_TIMEOUT(place.messages, QList<quint32>{2124}, LoginWaitMs);
    // Gives a message that should not come the chance to arrive before the count is taken. Without
    // it the rows that expect none could pass too early.
    QCoreApplication::processEvents();
    QCOMPARE(place.messages.size(), posted ? 1 : 0);

    QCOMPARE(place.monitor.readNetState(), netState);
    QCOMPARE(place.passwordBox()->text(), passwordLeft);
    QCOMPARE(place.setting(QStringLiteral("LOGIN/teacher")), flagAfter);
    // An implication: a ticked save box is accepted only while a password is still in the field.
    // Rows that empty the password must also untick the box.
    QVERIFY(!place.saveBox()->isChecked() || !passwordLeft.isEmpty());
    QVERIFY(!place.autoBox()->isChecked());
    QVERIFY(place.dialog()->busyOverlay()->isHidden());
    QCOMPARE(QString(PortalBaseUrl), QString(DefaultPortalUrl));
    QVERIFY(!place.desk()->isLoggedIn());
    // The raw file is searched for the group name, so any key under it would be noticed. A failed
    // login must not make its user the default one.
    QVERIFY(!place.dir.read(QStringLiteral("conf/loginconf.ini")).contains("DEFAULTLOGIN"));
}

void tst_logindialog::timeOutGivesUpTheLogin()
{
    LoginPlace place;
    place.openDesk();
    // Far shorter than the wait used by the tests, so the dialog gives up while the cloud is still
    // holding the call.
    place.dialog()->setLoginTimeoutMs(200);
    place.monitor.publishNetState(true);
    // This fault keeps the request open until clearFault(), which lets the test choose when the
    // late answer comes.
    QVERIFY(place.cloud.setFault(QStringLiteral("userLogin"), QStringLiteral("no-answer")));

    place.type(QStringLiteral("student"), QStringLiteral("123456"));
    place.clickLogin();
    QTRY_COMPARE_WITH_TIMEOUT(place.messages, QList<quint32>{2124}, LoginWaitMs);
    QCOMPARE(place.askedTexts(), QStringList{TimedOut});
    QVERIFY(!place.monitor.readNetState());
    QCOMPARE(QString(PortalBaseUrl), QString(DefaultPortalUrl));
    // A time-out says nothing about the password, so it stays in the field, whereas a refusal by
    // the cloud empties it. The second click below relies on this and types nothing.
    QCOMPARE(place.passwordBox()->text(), QStringLiteral("123456"));
    QVERIFY(!place.dialog()->loginRunning());
    QVERIFY(place.dialog()->busyOverlay()->isHidden());
    QCOMPARE(place.setting(QStringLiteral("LOGIN/student")), QString());

    // The given-up login gets its answer after all; nothing of it reaches the dialog.
    QVERIFY(place.cloud.clearFault(QStringLiteral("userLogin")));
    waitForAbandonedThreads(place.dialog());
    QCOMPARE(place.messages, QList<quint32>{2124});
    QVERIFY(!place.desk()->isLoggedIn());

    // The next login runs on a thread of its own.
    place.clickLogin();
    // The list still holds the 2124 of the time-out, so the new login has to add exactly one 2126
    // after it.
    QTRY_COMPARE_WITH_TIMEOUT(place.messages, (QList<quint32>{2124, 2126}), LoginWaitMs);
    QVERIFY(place.desk()->isLoggedIn());
}

void tst_logindialog::cancelLeavesNoUserAndNoMessage()
{
    LoginPlace place;
    place.openDesk();
    // Another user's record is published first, so the empty id found after the cancel shows that
    // cancelling cleared it.
    USERINFO someone;
    someone.clear();
    someone.UserID = QStringLiteral("42");
    place.monitor.publishUserInfo(someone);
    place.monitor.publishNetState(true);
    QVERIFY(place.cloud.setFault(QStringLiteral("userLogin"), QStringLiteral("no-answer")));

    place.type(QStringLiteral("student"), QStringLiteral("123456"));
    place.clickLogin();
    // The request must have reached the cloud before the cancel click, or the test would cancel a
    // login that is not yet waiting for its answer.
    QTRY_COMPARE_WITH_TIMEOUT(place.cloud.log(QStringLiteral("userLogin")).size(), 1, LoginWaitMs);
    QVERIFY(!place.dialog()->busyOverlay()->isHidden());
    QTest::mouseClick(place.button("m_cancle"), Qt::LeftButton);

    QVERIFY(!place.dialog()->loginRunning());
    QVERIFY(place.dialog()->busyOverlay()->isHidden());
    QCOMPARE(place.dialog()->movie()->state(), QMovie::NotRunning);
    QVERIFY(!place.monitor.readNetState());
    QVERIFY(place.monitor.readUserInfo().UserID.isEmpty());

    QVERIFY(place.cloud.clearFault(QStringLiteral("userLogin")));
    waitForAbandonedThreads(place.dialog());
    QVERIFY(place.askedTexts().isEmpty());
    // Giving up by hand is silent: no 2124, unlike the time-out, and still none after the late
    // answer has come in.
    QVERIFY(place.messages.isEmpty());
    QVERIFY(!place.desk()->isLoggedIn());
}

void tst_logindialog::aLoginAskedForWhileOneRunsIsDropped()
{
    MessageCapture capture;
    LoginPlace place;
    place.openDesk();
    // The held login call ends unanswered and the user record logs the student in
    // without a token of the login's own; the renewal needs the cloud's token.
    place.signIn(QStringLiteral("student"));
    QVERIFY(place.cloud.setFault(QStringLiteral("userLogin"), QStringLiteral("no-answer")));
    place.type(QStringLiteral("student"), QStringLiteral("123456"));
    place.clickLogin();
    QTRY_COMPARE_WITH_TIMEOUT(place.cloud.log(QStringLiteral("userLogin")).size(), 1, LoginWaitMs);

    // Both ways in are tried while the first login is held: the direct call and the form's slot.
    // Each must leave one log line with the word dropped, which makes two.
    place.dialog()->startLogin(QStringLiteral("teacher"), md5("123456"), false);
    QVERIFY(QMetaObject::invokeMethod(place.dialog(), "sltLogin"));
    QCOMPARE(capture.lines().filter(QStringLiteral("dropped")).size(), 2);

    QVERIFY(place.cloud.clearFault(QStringLiteral("userLogin")));
    QTRY_COMPARE_WITH_TIMEOUT(place.messages, QList<quint32>{2126}, LoginWaitMs);
    QCOMPARE(place.desk()->currentUserInfo().UserID, QStringLiteral("10001"));
    // Only the sign-in above: the dropped teacher login never reached the cloud.
    QCOMPARE(place.cloud.log(QStringLiteral("userLoginMD5")).size(), 1);
}

// With the cloud unreachable, a user already in the local database gets in with the right
// password; the sign is 2125 instead of 2126.
void tst_logindialog::offlineLoginOfAKnownUser()
{
    MessageCapture capture;
    LoginPlace place(false);
    LoginPlace::storeUser(QStringLiteral("teacher"), QStringLiteral("123456"), QStringLiteral("0"));
    place.openDesk();
    QSignalSpy area(place.dialog(), &LoginDialog::sigSetAreaIp);

    place.type(QStringLiteral("teacher"), QStringLiteral("123456"));
    place.clickLogin();
    QTRY_COMPARE_WITH_TIMEOUT(place.messages, QList<quint32>{2125}, LoginWaitMs);
    QVERIFY(place.askedTexts().isEmpty());
    // The published net state is true after an offline login, while the desk itself reports that
    // it is not online. The two values must not be taken for one another.
    QVERIFY(place.monitor.readNetState());
    QCOMPARE(place.monitor.readUserInfo().UserID, QStringLiteral("10002"));
    QVERIFY(place.desk()->isLoggedIn());
    QVERIFY(place.desk()->isLocalLogin());
    QVERIFY(!place.desk()->isNetworkOnline());
    QCOMPARE(area.count(), 0);
    QCOMPARE(place.dialog()->offlineUser().UserRealname, QStringLiteral("王老师"));
    QVERIFY(capture.lines().contains(
        QStringLiteral("[tray] Prompt | Network failure , you are offline use. | 10000 ms")));
    QCOMPARE(place.desk()->userWidget()->pictureButton()->iconSize(), QSize(41, 41));
    // The whole request log is empty, so the login was decided from local data alone.
    QVERIFY(place.cloud.log().isEmpty());
}

void tst_logindialog::networkBackAfterAnOfflineLoginLogsInOnline()
{
    LoginPlace place(false);
    LoginPlace::storeUser(QStringLiteral("teacher"), QStringLiteral("123456"), QStringLiteral("0"));
    place.openDesk();
    place.type(QStringLiteral("teacher"), QStringLiteral("123456"));
    place.clickLogin();
    QTRY_COMPARE_WITH_TIMEOUT(place.messages, QList<quint32>{2125}, LoginWaitMs);

    // The address has to point at the running cloud before the desk is told that the network is
    // back, because that report starts the online login by itself.
    CloudApi::setDomainName(place.cloud.url());
    place.desk()->sltCenterNetState(true);
    QVERIFY(place.desk()->isNetworkOnline());
    QTRY_COMPARE_WITH_TIMEOUT(place.messages, (QList<quint32>{2125, 2126}), LoginWaitMs);
    // The renewed login goes through the hash call with the account's mail-style name, not the
    // short name that was typed, and with the digest in place of the password.
    QCOMPARE(formValue(place.cloud, QStringLiteral("userLoginMD5"), QStringLiteral("a1")),
             QStringLiteral("teacher@kova.test"));
    QCOMPARE(formValue(place.cloud, QStringLiteral("userLoginMD5"), QStringLiteral("a2")), md5("123456"));
    QVERIFY(!place.desk()->isLocalLogin());
}

// Each block has a place of its own, since formValue() reads the first request in the log and a
// shared log would answer with an earlier block's values.
void tst_logindialog::passwordsReachTheCloudInTheirForm()
{
    const QString digest = md5("123456");
    {
        // Hash mode: a 32-character password goes to the user-information call unchanged.
        LoginPlace place;
        place.openDesk();
        place.dialog()->startLogin(QStringLiteral("teacher"), digest, false);
        QTRY_COMPARE_WITH_TIMEOUT(place.messages, QList<quint32>{2126}, LoginWaitMs);
        QCOMPARE(formValue(place.cloud, QStringLiteral("getUserAdvanceInfo"), QStringLiteral("a2")), digest);
    }
    {
        // A typed password is sent as typed and hashed for the user-information call.
        LoginPlace place;
        place.openDesk();
        place.type(QStringLiteral("teacher"), QStringLiteral("123456"));
        place.clickLogin();
        QTRY_COMPARE_WITH_TIMEOUT(place.messages, QList<quint32>{2126}, LoginWaitMs);
        QCOMPARE(formValue(place.cloud, QStringLiteral("userLogin"), QStringLiteral("a2")), QStringLiteral("123456"));
        QCOMPARE(formValue(place.cloud, QStringLiteral("getUserAdvanceInfo"), QStringLiteral("a2")), digest);
    }
    const QString stored = encipherPassword(QStringLiteral("123456"));
    {
        // The default user with auto login: the form fills in the stored text, auto login
        // deciphers it; the stored value stays.
        LoginPlace place;
        LoginPlace::storeUser(QStringLiteral("teacher"), QStringLiteral("123456"), QStringLiteral("1"));
        place.writeSetting(QStringLiteral("DEFAULTLOGIN/defaultUser"), QStringLiteral("teacher"));
        place.writeSetting(QStringLiteral("SETTING/autologin"), QStringLiteral("1"));
        place.openDesk();
        QVERIFY(place.autoBox()->isChecked());
        QVERIFY(place.saveBox()->isChecked());
        // The field holds the enciphered text, not the password. The request checked below carries
        // 123456, so deciphering happens between the form and the call.
        QCOMPARE(place.passwordBox()->text(), stored);
        // Nothing is clicked here; opening the desk with these settings is enough to start the
        // login.
        QTRY_COMPARE_WITH_TIMEOUT(place.messages, QList<quint32>{2126}, LoginWaitMs);
        QCOMPARE(formValue(place.cloud, QStringLiteral("userLogin"), QStringLiteral("a2")), QStringLiteral("123456"));
        QCOMPARE(dataBaseConn().storedPassword(QStringLiteral("teacher")), stored);
    }
    {
        // The stored text typed by hand is not a password.
        LoginPlace place;
        LoginPlace::storeUser(QStringLiteral("teacher"), QStringLiteral("123456"), QStringLiteral("0"));
        place.openDesk();
        place.type(QStringLiteral("teacher"), stored);
        place.clickLogin();
        QTRY_COMPARE_WITH_TIMEOUT(place.messages, QList<quint32>{2124}, LoginWaitMs);
        // The text equals the stored value, yet it is sent as it stands because it was typed.
        // Deciphering it here would let anyone who holds the stored text log in with it.
        QCOMPARE(formValue(place.cloud, QStringLiteral("userLogin"), QStringLiteral("a2")), stored);
        QCOMPARE(place.askedTexts(), QStringList{AccountWrong});
    }
}

void tst_logindialog::unansweredLoginCalls()
{
    {
        // Form mode: no answer, then no user record: an offline login.
        LoginPlace place;
        // The local row is what makes the offline login possible once both calls have come back
        // empty.
        LoginPlace::storeUser(QStringLiteral("teacher"), QStringLiteral("123456"), QStringLiteral("0"));
        QVERIFY(place.cloud.setFault(QStringLiteral("userLogin"), QStringLiteral("empty")));
        // Both calls have to fail: with a user record in hand, an unanswered login call would
        // still end in an online login.
        QVERIFY(place.cloud.setFault(QStringLiteral("getUserAdvanceInfo"), QStringLiteral("empty")));
        place.openDesk();
        place.type(QStringLiteral("teacher"), QStringLiteral("123456"));
        place.clickLogin();
        QTRY_COMPARE_WITH_TIMEOUT(place.messages, QList<quint32>{2125}, LoginWaitMs);
        QVERIFY(place.desk()->isLocalLogin());
        QVERIFY(place.askedTexts().isEmpty());
    }
    {
        // Hash mode: no answer is a refusal.
        LoginPlace place;
        QVERIFY(place.cloud.setFault(QStringLiteral("userLoginMD5"), QStringLiteral("empty")));
        place.openDesk();
        place.dialog()->startLogin(QStringLiteral("teacher"), md5("123456"), false);
        QTRY_COMPARE_WITH_TIMEOUT(place.messages, QList<quint32>{2124}, LoginWaitMs);
        QCOMPARE(place.askedTexts(), QStringList{AccountWrong});
        // Hash mode stops at the login call and does not go on to the user record, so there is no
        // second chance as in form mode.
        QVERIFY(place.cloud.log(QStringLiteral("getUserAdvanceInfo")).isEmpty());
    }
}

void tst_logindialog::checkBoxesAndKnownUsers()
{
    LoginPlace place;
    LoginPlace::storeUser(QStringLiteral("teacher"), QStringLiteral("123456"), QStringLiteral("1"));
    // A value that neither state of the auto login box would write (ticking it stores 1), so any
    // write to this key during the test shows up at the end.
    place.writeSetting(QStringLiteral("SETTING/autologin"), QStringLiteral("7"));
    place.openDesk();
    QCOMPARE(place.dialog()->knownUsers(), QStringList{QStringLiteral("teacher")});

    // The boxes pull each other along in one direction each: ticking auto login ticks save
    // password, and unticking save password unticks auto login.
    place.autoBox()->setChecked(true);
    QVERIFY(place.saveBox()->isChecked());
    place.saveBox()->setChecked(false);
    QVERIFY(!place.autoBox()->isChecked());

    // Typing the known name fills in its remembered password; another name clears it.
    place.type(QStringLiteral("teacher"), QString());
    // The x turns the known name into teacherx, which is not remembered, so the password goes. The
    // Backspace restores teacher and brings back the stored text and the ticked save box.
    QTest::keyClicks(place.nameBox()->lineEdit(), QStringLiteral("x"));
    QVERIFY(place.passwordBox()->text().isEmpty());
    QTest::keyClick(place.nameBox()->lineEdit(), Qt::Key_Backspace);
    QCOMPARE(place.passwordBox()->text(), encipherPassword(QStringLiteral("123456")));
    QVERIFY(place.saveBox()->isChecked());

    // A new user with save password and no auto login leaves [SETTING] as it was.
    place.type(QStringLiteral("student"), QStringLiteral("123456"));
    place.saveBox()->setChecked(true);
    place.clickLogin();
    QTRY_COMPARE_WITH_TIMEOUT(place.messages, QList<quint32>{2126}, LoginWaitMs);
    QCOMPARE(place.setting(QStringLiteral("SETTING/autologin")), QStringLiteral("7"));
    QCOMPARE(place.setting(QStringLiteral("LOGIN/student")), QStringLiteral("1"));
    // The other user's flag is untouched: a login writes under its own name only.
    QCOMPARE(place.setting(QStringLiteral("LOGIN/teacher")), QStringLiteral("1"));
    QCOMPARE(place.dialog()->knownUsers(), (QStringList{QStringLiteral("student"), QStringLiteral("teacher")}));
}

void tst_logindialog::watcherReportsSwitchThePortal()
{
    LoginPlace place;
    place.openDesk();
    LoginDialog *dialog = place.dialog();
    QSignalSpy area(dialog, &LoginDialog::sigSetAreaIp);
    // Both globals are set by hand to differ, so a switch of the portal shows as a change from the
    // default to the school address.
    SchoolPortalUrl = QStringLiteral("http://school.test");
    PortalBaseUrl = DefaultPortalUrl;

    dialog->sltPlaceNetState(false);
    QCOMPARE(area.count(), 0);
    QCOMPARE(QString(PortalBaseUrl), QString(DefaultPortalUrl));
    dialog->sltPlaceNetState(true);
    QCOMPARE(QString(PortalBaseUrl), QStringLiteral("http://school.test"));
    QVERIFY(dialog->serverReached());
    // Put back by hand so that a second switch would be visible; the default surviving the next
    // report proves that there was none.
    PortalBaseUrl = DefaultPortalUrl;
    dialog->sltPlaceNetState(true);   // only the first reachable report switches
    QCOMPARE(QString(PortalBaseUrl), QString(DefaultPortalUrl));
    // Both reachable reports sent the signal, although only the first changed the portal. The
    // unreachable one sent none.
    QCOMPARE(area.count(), 2);
    dialog->sltPlaceNetState(false);
    QVERIFY(!dialog->serverReached());
}

void tst_logindialog::portalPages()
{
    UrlCatcher urls;
    LoginPlace place;
    place.openDesk();
    const QString portal = place.cloud.url();
    QTest::mouseClick(place.button("m_enrolBtn"), Qt::LeftButton);
    QTest::mouseClick(place.button("m_forgetButton"), Qt::LeftButton);
    place.desk()->openPersonalRoom();
    place.desk()->openHomepage();
    place.desk()->openMyschool();
    // Five actions open four pages. Without a login the personal room leads to /sns/ and the
    // homepage to the root, while the school action opens nothing and shows the prompt checked
    // below.
    QCOMPARE(openedTexts(urls), (QStringList{portal + QStringLiteral("/user/register/reg_type.php"),
                                       portal + QStringLiteral("/user/find/find_pass.php"),
                                       portal + QStringLiteral("/sns/"), portal + QStringLiteral("/")}));
    QCOMPARE(place.askedTexts(), QStringList{QStringLiteral("\n\n   You don't have to join the school.\n")});

    // Logged in, the pages carry the user's id and password digest, percent-encoded.
    urls.opened.clear();
    place.type(QStringLiteral("teacher"), QStringLiteral("123456"));
    place.clickLogin();
    QTRY_COMPARE_WITH_TIMEOUT(place.messages, QList<quint32>{2126}, LoginWaitMs);
    place.desk()->openPersonalRoom();
    QCOMPARE(openedTexts(urls), QStringList{portal + QStringLiteral("/user/login/cloud_login.php?type=user_space&user_id=10002&password=")
                                      + md5("123456")});
}

void tst_logindialog::logoutAsksAndResetsTheDialog()
{
    LoginPlace place;
    place.openDesk();
    place.type(QStringLiteral("teacher"), QStringLiteral("123456"));
    place.clickLogin();
    QTRY_COMPARE_WITH_TIMEOUT(place.messages, QList<quint32>{2126}, LoginWaitMs);
    DeskTopWidget *desk = place.desk();

    // The answer is queued before UserLogout() because that call asks its question and acts on the
    // reply before it returns.
    place.prompts.queue(0);   // cancel
    desk->UserLogout();
    QVERIFY(desk->isLoggedIn());
    QVERIFY(place.dialog()->isHidden());
    QCOMPARE(place.monitor.readUserInfo().UserID, QStringLiteral("10002"));

    place.prompts.queue(1);   // sure
    desk->UserLogout();
    const QString confirm = QStringLiteral("\n\n  Confirm the log out?\n");
    // The cancelled attempt asked as well, so the confirmation appears twice in the list.
    QCOMPARE(place.askedTexts(), (QStringList{confirm, confirm}));
    QVERIFY(!desk->isLoggedIn());
    QVERIFY(desk->currentUserInfo().UserID.isEmpty());
    QVERIFY(place.monitor.readUserInfo().UserID.isEmpty());
    QVERIFY(!place.dialog()->isHidden());
    QVERIFY(desk->userWidget()->isHidden());
    QVERIFY(place.dialog()->busyOverlay()->isHidden());
    QVERIFY(!place.dialog()->loginRunning());
    // Logging out also takes back what the watcher had found: the server counts as not reached and
    // the portal returns to its default, ready for the next user.
    QVERIFY(!place.dialog()->serverReached());
    QCOMPARE(QString(PortalBaseUrl), QString(DefaultPortalUrl));

    // The form takes the next login.
    place.type(QStringLiteral("student"), QStringLiteral("123456"));
    place.clickLogin();
    // The first 2126 belongs to teacher. The second has to come from student, which the user id on
    // the next line confirms.
    QTRY_COMPARE_WITH_TIMEOUT(place.messages, (QList<quint32>{2126, 2126}), LoginWaitMs);
    QCOMPARE(desk->currentUserInfo().UserID, QStringLiteral("10001"));
}

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included at the end, after the class is complete.
KOVA_TEST_MAIN(tst_logindialog)
#include "tst_logindialog.moc"
