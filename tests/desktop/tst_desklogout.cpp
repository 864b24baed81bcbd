/*
 * Drives a real panel through logins, logouts, uploads and synchronisation checks, and judges it
 * by its widgets, the user published through the monitor, the database rows and the requests the
 * local cloud logged. A test typically logs in, puts the panel into a state, queues the answer to
 * a coming prompt and then calls the slot under test. Uploads and checks finish later, so their
 * results are awaited with the QTRY macros. The upload queue and the installers are reached
 * through global pointers, which init sets before the panel opens and cleanup clears after it is
 * gone.
 */
#include "cloud/LoginDialog.h"
#include "cloud/dataBaseConn.h"
#include "desktop/BubbleTip.h"
#include "desktop/ClickedLabel.h"
#include "desktop/DeskPageSpy.h"
#include "desktop/DeskTopWidget.h"
#include "desktop/InstallProcessManage.h"
#include "main/ProgramGlobals.h"
#include "recording/UploadManage.h"
#include "store/SysncLoadThread.h"
#include "tests/desktop/DeskTestHelpers.h"
#include "tests/support/KovaTest.h"
#include "tests/support/LoginPlace.h"
#include "tools/topToolButton.h"

#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>

#include <memory>

// The panel's login state: the four ways out, the follow-ups of a login, the hand-over
// and follow-up of its own uploads and the synchronisation check, against localcloud
// in a fresh application folder.
class tst_desklogout : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void anotherProgramClearingTheUserLogsOut();
    void userLogoutWays_data();
    void userLogoutWays();
    void tokenRenewalFailures();
    void forcedLogout();
    void firstLoginCopiesTheDefaultApplications();
    void failedInstallsComeBackWithTheirOwnIds();
    void interruptedUploadsAreQueuedAndShown();
    void uploadTableOfAnOldFormIsMadeAgain();
    void handOverSizes_data();
    void handOverSizes();
    void handOverWithoutUploadServer();
    void uploadReports();
    void syncBookkeeping();
    void recordingClassIds_data();
    void recordingClassIds();
    void syncCheckFillsThePanel();

private:
    // Leaves the panel logged in and offline; a test that needs the network sets it online
    // afterwards.
    void logIn(const QString &id = QStringLiteral("10002"));
    // Returns the full path, or an empty text if the file could not be made.
    QString recording(const QString &name, qint64 size = 2048);
    // Gives the first value of the first row, meant for count queries; -1 stands for a failed
    // query, so it cannot pass for a count of 0.
    static int rows(const QString &sql);

    // Holds the folder, the local cloud, the monitor, the prompts and the panel of one test.
    std::unique_ptr<LoginPlace> m_place;
    // Owned here while GlobalUploadManage points at it, so it has to live longer than the panel.
    std::unique_ptr<UploadManage> m_queue;
    std::unique_ptr<InstallProcessManage> m_installers;
};

namespace {
// Prompts are compared as whole texts, line breaks included, so a change of wording in the panel
// has to be repeated here.
const QString RecordingQuestion =
    QStringLiteral("\n\nYou are recording course cancellation will stop recording, whether or not to continue?\n");
const QString UploadingRefusal = QStringLiteral(
    "\n\nCourseware are uploaded, please you in courseware upload again after the completion of cancellation.\n");

// The id and the user name differ on purpose: the tables' USER_NAME column holds the id, 10002,
// and not "teacher".
USERINFO user(const QString &id)
{
    USERINFO u;
    u.clear();
    u.UserID = id;
    u.NetUserID = id;
    u.UserName = QStringLiteral("teacher");
    u.UserRealname = QStringLiteral("王老师");
    u.UserType = QStringLiteral("2");
    return u;
}
}

// Runs before each test, so a login, a row or a fault left by one test cannot reach the next.
void tst_desklogout::init()
{
    m_place = std::make_unique<LoginPlace>();
    QVERIFY2(m_place->cloud.isRunning(), qPrintable(m_place->cloud.errorText()));
    // A fixed screen size makes the panel's place predictable; forcedLogout computes the expected
    // position from these two.
    ScreenWidth = 1280;
    ScreenHeight = 1024;
    m_queue = std::make_unique<UploadManage>();
    // Both globals are set before openDesk, so the panel never runs with a pointer left null.
    GlobalUploadManage = m_queue.get();
    m_installers = std::make_unique<InstallProcessManage>();
    GlobalInstallProcessManage = m_installers.get();
    m_place->openDesk();
    // No wait before a synchronisation check; syncCheckFillsThePanel sets a delay again where it
    // needs time to log out in between.
    m_place->desk()->setSyncCheckDelayMs(0);
    m_place->desk()->bubbleTip()->hide();
}

void tst_desklogout::cleanup()
{
    // The panel goes first, while the queue and the installers still exist. The globals are
    // cleared next, so that they never point at destroyed objects.
    m_place.reset();
    GlobalUploadManage = nullptr;
    GlobalInstallProcessManage = nullptr;
    m_queue.reset();
    m_installers.reset();
}

void tst_desklogout::logIn(const QString &id)
{
    DeskTopWidget *desk = m_place->desk();
    // The user is published before the panel checks its state, so the monitor and the panel agree
    // on who is logged in.
    m_place->monitor.publishUserInfo(user(id));
    desk->setCurrentUser(user(id));
    // Set before the check, so that the login runs without the network.
    desk->setNetworkOnline(false);
    desk->checkLogonState();
    // A failure here leaves this helper but not the calling test, which runs on with the failure
    // recorded.
    QVERIFY(desk->isLoggedIn());
}

// The part of the name before the first underscore becomes the class id of the upload:
// CAS01_CPM_7_03_04_05.flv is stored under CAS01.
QString tst_desklogout::recording(const QString &name, qint64 size)
{
    QDir().mkpath(m_place->dir.file(QStringLiteral("kovaRecFiles")));
    const QString path = m_place->dir.file(QStringLiteral("kovaRecFiles/") + name);
    QFile file(path);
    // resize gives the file its length without writing data, which keeps even a file of 4 GB quick
    // to make.
    if (!file.open(QIODevice::WriteOnly) || !file.resize(size))
        return QString();
    return path;
}

int tst_desklogout::rows(const QString &sql)
{
    dataBaseConn conn;
    QSqlQuery query(conn.database());
    if (!query.exec(sql) || !query.next())
        return -1;
    return query.value(0).toInt();
}

void tst_desklogout::anotherProgramClearingTheUserLogsOut()
{
    DeskTopWidget *desk = m_place->desk();
    logIn();
    // Each of these is something the logout has to undo: another tab, a visible badge, two open
    // windows and, further down, a changed portal address.
    desk->tabWidget()->setCurrentIndex(2);
    desk->updateBadge()->show();
    desk->setAppStore(new CloudStore(desk, QStringLiteral("app")));
    desk->setSyncWindow(new Sysnc(desk));
    // These pointers turn null when the windows are destroyed, which the panel's own pointers
    // could not prove.
    QPointer<CloudStore> store = desk->appStore();
    QPointer<Sysnc> sync = desk->syncWindow();
    store->show();
    sync->show();
    // Taken while logged in and compared after the logout: this way out leaves the tool tip as it
    // was, whereas UserLogout sets the "not login" text.
    const QString tip = desk->trayIcon()->toolTip();
    // Moved away from the default so that the reset to DefaultPortalUrl can be seen.
    PortalBaseUrl = QStringLiteral("http://school.example");

    m_place->monitor.setPollIntervalMs(100);
    m_place->monitor.start();
    // A separate process clears the published user, so the panel can learn of it only through what
    // the monitor reads.
    QProcess other;
    other.start(qEnvironmentVariable("KOVA_BIN_DIR") + QStringLiteral("/kova-clearuser"), QStringList());
    QVERIFY(other.waitForFinished(10000));
    QCOMPARE(other.exitCode(), 0);
    // The monitor's poll logs out; a busy machine decides how soon, not the test.
    QTRY_VERIFY_WITH_TIMEOUT(!desk->isLoggedIn(), 5000);

    QCOMPARE(desk->tabWidget()->currentIndex(), 0);
    QVERIFY(desk->loginDialog()->isVisibleTo(desk));
    QVERIFY(desk->updateBadge()->isHidden());
    // The panel lets go of both windows at once, but the objects may be destroyed later by the
    // event loop, hence the wait in the next check.
    QVERIFY(!desk->appStore() && !desk->syncWindow());
    QTRY_VERIFY(store.isNull() && sync.isNull());
    QVERIFY(desk->currentUserInfo().UserID.isEmpty());
    QCOMPARE(QString(PortalBaseUrl), QString(DefaultPortalUrl));
    QCOMPARE(desk->trayIcon()->toolTip(), tip);
    m_place->monitor.stop();
    // The monitor has to have ended before cleanup destroys it.
    m_place->monitor.wait();
}

void tst_desklogout::userLogoutWays_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<bool>("loggedIn");
    const int sure = QDialog::Accepted;
    const int cancel = QDialog::Rejected;
    QTest::newRow("idle, cancel") << "idle" << cancel << "\n\n  Confirm the log out?\n" << true;
    QTest::newRow("idle, sure") << "idle" << sure << "\n\n  Confirm the log out?\n" << false;
    QTest::newRow("recording, cancel") << "recording" << cancel << RecordingQuestion << true;
    // Agreeing does not log out yet: the recording is stopped and becomes an upload, and the user
    // stays because that upload is stored under the user's id.
    QTest::newRow("recording, sure: handed over") << "recording" << sure << RecordingQuestion << true;
    // "Sure" is queued here too, to show that no answer gets past the refusal while an upload
    // runs.
    QTest::newRow("uploading: refused") << "uploading" << sure << UploadingRefusal << true;
}

void tst_desklogout::userLogoutWays()
{
    QFETCH(QString, state);
    QFETCH(int, answer);
    QFETCH(QString, asked);
    QFETCH(bool, loggedIn);
    DeskTopWidget *desk = m_place->desk();
    logIn();
    // Made for each row, though only the recording rows hand it to the panel.
    const QString file = recording(QStringLiteral("CAS01_CPM_7_03_04_05.flv"));
    if (state == QLatin1String("recording"))
        desk->setRecordingState(file);
    else if (state == QLatin1String("uploading"))
        desk->setUploadState(false, true);
    // Without an answer to its first request the upload cannot complete, so its row is still in
    // the table when it is counted below.
    QVERIFY(m_place->cloud.setFault(QStringLiteral("upload"), QStringLiteral("no-answer"), QUrlQuery(QStringLiteral("op=init"))));
    // The answer has to be waiting before UserLogout is called, because the prompt takes it during
    // that call.
    m_place->prompts.queue(answer);

    desk->UserLogout();
    QCOMPARE(m_place->askedTexts(), QStringList{asked});
    QCOMPARE(desk->isLoggedIn(), loggedIn);
    // Holds after each outcome, so a cancelled or refused logout does not block the next attempt.
    QVERIFY(desk->isLogoutReady());
    if (!loggedIn) {
        QVERIFY(!desk->tabWidget()->isTabEnabled(1));
        QVERIFY(!desk->tabWidget()->isTabEnabled(2));
        QVERIFY(desk->loginDialog()->isVisibleTo(desk));
        QVERIFY(m_place->monitor.readUserInfo().UserID.isEmpty());
        QCOMPARE(desk->trayIcon()->toolTip(), QStringLiteral("Cloud client - not login"));
    } else {
        // A logout that did not happen must not clear the published user either, since other
        // programs read it.
        QCOMPARE(m_place->monitor.readUserInfo().UserID, QStringLiteral("10002"));
    }
    if (state == QLatin1String("recording") && answer == QDialog::Accepted) {
        // The recording stopped and went to the upload, under the user who recorded.
        QVERIFY(!desk->isWebexRecording());
        QTRY_COMPARE(rows(QStringLiteral("select count(*) from INTERRUPT_UPLOAD where USER_NAME='10002' and "
                                         "FILE_CLASSID='CAS01'")),
                     1);
    } else if (state == QLatin1String("recording")) {
        QVERIFY(desk->isWebexRecording());
        // A cancelled logout leaves the recording running, and a running recording counts as not
        // idle.
        QVERIFY(!desk->isUploadIdle());
    }
}

// The argument of sltRefreshFalure chooses the case: false for a lost network, true for a refused
// token.
void tst_desklogout::tokenRenewalFailures()
{
    DeskTopWidget *desk = m_place->desk();
    logIn();
    // logIn leaves the panel offline, so going offline would not show without this.
    desk->setNetworkOnline(true);
    desk->setNetWatchIntervalMs(20);
    QSignalSpy dropped(desk, &DeskTopWidget::sigCheckLogOut);

    // The network went away: offline, still logged in, the watch waits for it.
    desk->sltRefreshFalure(false);
    QVERIFY(m_place->prompts.asked().isEmpty());
    QVERIFY(desk->isLoggedIn());
    QVERIFY(!desk->isNetworkOnline());
    QCOMPARE(desk->notifyType(), -1);
    QCOMPARE(desk->bubbleTip()->tipText(), QStringLiteral("The network has been interrupted,now go offline."));
    // The signal is sent although the user stays logged in.
    QCOMPARE(dropped.size(), 1);
    QVERIFY(desk->netWatch());

    // The token was refused during a recording: the recording goes to the upload, then
    // the user goes.
    const QString file = recording(QStringLiteral("CAS02_CPM_7_03_04_05.flv"));
    desk->setRecordingState(file);
    QVERIFY(m_place->cloud.setFault(QStringLiteral("upload"), QStringLiteral("no-answer"), QUrlQuery(QStringLiteral("op=init"))));
    QString publishedAtHandOver;
    // Notes who was published at the moment the queue announced the upload; reading it after the
    // logout would be too late.
    connect(m_queue.get(), &UploadManage::sigUploadInform, this,
            [&] { publishedAtHandOver = m_place->monitor.readUserInfo().UserID; });
    desk->sltRefreshFalure(true);
    // The exact list also shows that the running recording raised no question of its own: with a
    // refused token there is nothing to choose.
    QCOMPARE(m_place->askedTexts(), QStringList{QStringLiteral("\n\n  Token is invalid,please re-login!\n")});
    QTRY_VERIFY(!desk->isLoggedIn());
    QCOMPARE(publishedAtHandOver, QStringLiteral("10002"));
    QVERIFY(desk->loginDialog()->isVisibleTo(desk));
    // The row outlives the logout, so the upload can be resumed when user 10002 logs in again.
    QTRY_COMPARE(rows(QStringLiteral("select count(*) from INTERRUPT_UPLOAD where USER_NAME='10002'")), 1);
}

void tst_desklogout::forcedLogout()
{
    DeskTopWidget *desk = m_place->desk();
    QStringList steps;
    // The log points at a local list, so it is set back to null right after the call. The list
    // staying empty shows that no page was touched.
    DeskPageSpy::log = &steps;

    // Idle and logged out: the panel only comes back, at the floating button.
    desk->hide();
    desk->floatButton()->move(300, 200);
    desk->floatButton()->show();
    QVERIFY(!desk->winEvent(DeskTopWidget::ForcedLogoutMessage, 0, 0));
    DeskPageSpy::log = nullptr;
    QVERIFY(steps.isEmpty());
    QVERIFY(m_place->prompts.asked().isEmpty());
    QVERIFY(desk->isVisible());
    QVERIFY(desk->floatButton()->isHidden());
    // The panel appears where the floating button was, at (300, 200), moved as panelPlaceAtButton
    // computes for this screen size.
    QCOMPARE(desk->pos(), panelPlaceAtButton(QPoint(300, 200), ScreenWidth, ScreenHeight, desk->width(), desk->height()));

    // Uploading, "cancel": nothing changes.
    logIn();
    // The two flags are idle and uploading, so (false, true) is a running upload and (true, false)
    // further down ends it.
    desk->setUploadState(false, true);
    m_place->prompts.queue(QDialog::Rejected);
    desk->forceLogout();
    QVERIFY(desk->isLoggedIn());
    // The asked texts add up over the whole test, so just the newest one is compared. Unlike
    // UserLogout, which refuses during an upload, the forced way asks.
    QCOMPARE(m_place->askedTexts().last(),
             QStringLiteral("\n\nUpload courseware is uploaded, the cancellation will be terminated, whether or not to "
                            "continue?\n"));

    // Recording, "sure": handed over under its user before the user goes.
    desk->setUploadState(true, false);
    const QString file = recording(QStringLiteral("CAS03_CPM_7_03_04_05.flv"));
    desk->setRecordingState(file);
    QVERIFY(m_place->cloud.setFault(QStringLiteral("upload"), QStringLiteral("no-answer"), QUrlQuery(QStringLiteral("op=init"))));
    QString publishedAtHandOver;
    connect(m_queue.get(), &UploadManage::sigUploadInform, this,
            [&] { publishedAtHandOver = m_place->monitor.readUserInfo().UserID; });
    // The same answer to the same question keeps the user logged in with UserLogout; here the
    // logout follows once the recording has been handed over.
    m_place->prompts.queue(QDialog::Accepted);
    desk->forceLogout();
    QCOMPARE(m_place->askedTexts().last(), RecordingQuestion);
    QTRY_VERIFY(!desk->isLoggedIn());
    // The queue had the recording while its user was still published.
    QCOMPARE(publishedAtHandOver, QStringLiteral("10002"));
    QVERIFY(!desk->isWebexRecording());
    QVERIFY(m_place->monitor.readUserInfo().UserID.isEmpty());
    QTRY_COMPARE(rows(QStringLiteral("select count(*) from INTERRUPT_UPLOAD where USER_NAME='10002' and "
                                     "FILE_CLASSID='CAS03'")),
                 1);
}

void tst_desklogout::firstLoginCopiesTheDefaultApplications()
{
    {
        // The block closes this connection before the login opens its own.
        dataBaseConn conn;
        QSqlQuery add(conn.database());
        add.prepare(QStringLiteral("insert into MNG_APPS_LIST(APP_ID,USER_NAME,APP_NAME,APP_DESC,VERSION,ICON_PATH,"
                                   "HICON_PATH,CUR_PAGE,POS_X,POS_Y,DLL_NAME,DLL_FUNC,FLAG,ISCODE,UPDATE_FLAG,APP_NUM,"
                                   "REC_FLAG) values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
        // Two applications belong to the user "default" and are to be copied. The third belongs to
        // 10009 and must not be, so the login has to yield 2 rows and not 3.
        const QList<QVariantList> defaults = {
            {"d1", "default", "画图板", "画画", "1.0", "/i/1.png", "/i/1h.png", 0, 10, 20, "a.dll", "f", 1, 0, "1", "3", "1"},
            {"d2", "default", "计算器", "算", "2.0", "/i/2.png", "/i/2h.png", 1, 30, 40, "", "", 0, 1, "", "", ""},
            {"o1", "10009", "别人的", "", "1.0", "", "", 0, 0, 0, "", "", 1, 0, "", "", "1"}};
        for (const QVariantList &row : defaults) {
            for (const QVariant &value : row)
                add.addBindValue(value);
            QVERIFY(add.exec());
        }
    }
    logIn();
    const QString copied = QStringLiteral("select count(*) from MNG_APPS_LIST where USER_NAME='10002'");
    QCOMPARE(rows(copied), 2);
    QVERIFY(QFileInfo(m_place->dir.file(QStringLiteral("kovaResource"))).isDir());
    {
        dataBaseConn conn;
        QSqlQuery row(conn.database());
        // The columns come in the order of the inserted row without USER_NAME, so the two can be
        // compared by eye. For d1 three differ: CUR_PAGE goes from 0 to 1, UPDATE_FLAG from 1 to
        // empty and APP_NUM from 3 to 1.
        QVERIFY(row.exec(QStringLiteral("select APP_ID,APP_NAME,APP_DESC,VERSION,ICON_PATH,HICON_PATH,CUR_PAGE,POS_X,"
                                        "POS_Y,DLL_NAME,DLL_FUNC,FLAG,ISCODE,UPDATE_FLAG,APP_NUM,REC_FLAG "
                                        "from MNG_APPS_LIST where USER_NAME='10002' and APP_ID='d1'")));
        QVERIFY(row.next());
        QStringList values;
        for (int i = 0; i < 16; ++i)
            values << row.value(i).toString();
        // Copied without position; the application page's upkeep then numbered it first,
        // installed, on page 1.
        QCOMPARE(values, (QStringList{"d1", "画图板", "画画", "1.0", "/i/1.png", "/i/1h.png", "1", "10", "20", "a.dll",
                                      "f", "1", "0", "", "1", "1"}));
    }
    QCOMPARE(rows(QStringLiteral("select count(*) from USERSHISTORY where UserID='10002'")), 1);

    // The second login adds nothing.
    m_place->desk()->setUpNewUser();
    QCOMPARE(rows(copied), 2);
    QCOMPARE(rows(QStringLiteral("select count(*) from USERSHISTORY")), 1);
}

void tst_desklogout::failedInstallsComeBackWithTheirOwnIds()
{
    {
        // Two failed installs belong to the user who logs in and one to 10009, which has to stay
        // out of the installers.
        dataBaseConn conn;
        conn.addFailedInstall(QStringLiteral("appA"), QStringLiteral("/setup/a.7z"), QStringLiteral("10002"));
        conn.addFailedInstall(QStringLiteral("appB"), QStringLiteral("/setup/b.7z"), QStringLiteral("10002"));
        conn.addFailedInstall(QStringLiteral("appC"), QStringLiteral("/setup/c.7z"), QStringLiteral("10009"));
    }
    logIn();
    QStringList ids;
    for (const APPLICATION &app : m_installers->installingApps)
        ids << app.application_id;
    // Sorted because the order in which the installs come back is not part of the test.
    ids.sort();
    QCOMPARE(ids, (QStringList{QStringLiteral("appA"), QStringLiteral("appB")}));
    // Each id has to lead to a process of its own; one shared id would leave the other lookup
    // empty.
    QVERIFY(m_installers->process(QStringLiteral("appA")));
    QVERIFY(m_installers->process(QStringLiteral("appB")));
    QVERIFY(!m_installers->process(QStringLiteral("appC")));
}

void tst_desklogout::interruptedUploadsAreQueuedAndShown()
{
    // Only the paths matter here: neither file is created, and the rows are queued all the same.
    const QString lesson = m_place->dir.file(QStringLiteral("kovaRecFiles/201612171500.flv"));
    const QString meeting = m_place->dir.file(QStringLiteral("kovaRecFiles/0123456789_CPM_7_03_04_05.flv"));
    {
        dataBaseConn conn;
        QSqlQuery add(conn.database());
        add.prepare(QStringLiteral("insert into INTERRUPT_UPLOAD(USER_NAME,SPEAKER,FILE_NAME,HTTP_NAME,PER_CENT,FILE_SIZE,"
                                   "FILE_CLASSID,TITLE,SUBJECT_ID,GRADE_ID) values(?,?,?,?,?,?,?,?,?,?)"));
        // The class ids have 12 and 10 characters, which decides between a task with details and
        // an empty one. The third row is another user's and must not show up.
        const QList<QVariantList> rowsToAdd = {
            {"10002", "王老师", lesson, "x.flv", 0.25, "4.76MB", "201612171500", "分数", "GS002", "G0005"},
            {"10002", "", meeting, "", 0.5, "1MB", "0123456789", "", "", ""},
            {"10009", "", QStringLiteral("/other.flv"), "", 0.0, "1B", "CAS", "", "", ""}};
        for (const QVariantList &row : rowsToAdd) {
            for (const QVariant &value : row)
                add.addBindValue(value);
            QVERIFY(add.exec());
        }
    }
    // The signals are sent during the login, so the spies have to be connected before it.
    QSignalSpy shown(m_queue.get(), &UploadManage::sigUploadInform);
    QSignalSpy progress(m_queue.get(), &UploadManage::sigUpdateFloat);
    logIn();
    DeskTopWidget *desk = m_place->desk();
    QCOMPARE(m_queue->ownerWindow(), static_cast<UploadOwner *>(desk));
    // The files appear in the order of their rows.
    QCOMPARE(desk->uploadingFiles(), (QStringList{lesson, meeting}));

    const UploadTask withDetails = m_queue->task(lesson);
    QCOMPARE((QStringList{withDetails.title, withDetails.speaker, withDetails.subjectId, withDetails.gradeId,
                          withDetails.videoFile, withDetails.serverFileName}),
             (QStringList{"分数", "王老师", "GS002", "G0005", lesson, "x.flv"}));
    // The kind follows the same split: 1 for the lesson with its details, 0 for the conference
    // recording.
    QCOMPARE(withDetails.uploadKind, 1);
    // A class id of 10 characters: a conference recording, an empty task.
    const UploadTask empty = m_queue->task(meeting);
    QVERIFY(empty.title.isEmpty() && empty.speaker.isEmpty() && empty.serverFileName.isEmpty());
    QCOMPARE(empty.uploadKind, 0);

    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown.at(0), (QVariantList{"201612171500", lesson, "4.76MB"}));
    QCOMPARE(shown.at(1), (QVariantList{"0123456789", meeting, "1MB"}));
    // The table stores the progress as a fraction and the signal carries a percentage: 0.5 becomes
    // 50.
    QCOMPARE(progress.at(1).at(1).toFloat(), 50.0f);
    // Uploads taken from the table are listed but not running, so the panel still counts as idle.
    QVERIFY(desk->isUploadIdle());
}

void tst_desklogout::uploadTableOfAnOldFormIsMadeAgain()
{
    // Replaces the table by one with the given columns and adds one row. The row uses just the
    // three columns that both old forms below have.
    const auto oldTable = [](const QString &columns) {
        dataBaseConn conn;
        QSqlQuery sql(conn.database());
        return sql.exec(QStringLiteral("drop table INTERRUPT_UPLOAD")) &&
               sql.exec(QStringLiteral("create table INTERRUPT_UPLOAD(ID integer primary key autoincrement,%1)").arg(columns)) &&
               sql.exec(QStringLiteral("insert into INTERRUPT_UPLOAD(USER_NAME,FILE_NAME,FILE_CLASSID) "
                                       "values('10002','/r/CAS_1.flv','CAS')"));
    };
    const auto hasTitle = [] {
        dataBaseConn conn;
        return conn.database().record(QStringLiteral("INTERRUPT_UPLOAD")).contains(QStringLiteral("TITLE"));
    };
    // The release before TITLE: brought up to date with its rows when the database opens.
    QVERIFY(oldTable(QStringLiteral("USER_NAME text,SPEAKER text,FILE_NAME text,HTTP_NAME text,PER_CENT float,"
                                    "FILE_SIZE text,FILE_CLASSID text,SUBJECT_ID text,GRADE_ID text")));
    // The row written above comes back as an upload, which shows that the added column did not
    // cost the user any data.
    logIn();
    QVERIFY(hasTitle());
    QCOMPARE(m_place->desk()->uploadingFiles(), QStringList{QStringLiteral("/r/CAS_1.flv")});

    // Without TITLE in a form the upgrade does not know: dropped and made again.
    QVERIFY(oldTable(QStringLiteral("USER_NAME text,FILE_NAME text,FILE_CLASSID text")));
    m_place->desk()->resumeInterruptedUploads();
    QVERIFY(hasTitle());
    QCOMPARE(rows(QStringLiteral("select count(*) from INTERRUPT_UPLOAD")), 0);

    // A statement that fails on a table of another form drops nothing.
    {
        dataBaseConn conn;
        QSqlQuery sql(conn.database());
        QVERIFY(sql.exec(QStringLiteral("drop table INTERRUPT_UPLOAD")));
        // Here TITLE exists but FILE_NAME does not, so reading the uploads fails for another
        // reason than a missing TITLE, and the row has to survive.
        QVERIFY(sql.exec(QStringLiteral("create table INTERRUPT_UPLOAD(ID integer primary key,USER_NAME text,TITLE text)")));
        QVERIFY(sql.exec(QStringLiteral("insert into INTERRUPT_UPLOAD(USER_NAME,TITLE) values('10002','kept')")));
    }
    m_place->desk()->resumeInterruptedUploads();
    QCOMPARE(rows(QStringLiteral("select count(*) from INTERRUPT_UPLOAD where TITLE='kept'")), 1);
}

void tst_desklogout::handOverSizes_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("queued");
    // The limit lies between the two sizes: 4294967295, the largest unsigned 32-bit number, is
    // still accepted and one byte more is not.
    QTest::newRow("4294967296 bytes: over the limit") << Q_INT64_C(4294967296) << false;
    QTest::newRow("4294967295 bytes") << Q_INT64_C(4294967295) << true;
}

void tst_desklogout::handOverSizes()
{
    QFETCH(qint64, size);
    QFETCH(bool, queued);
    DeskTopWidget *desk = m_place->desk();
    logIn();
    // Sparse: no disk is spent on it.
    const QString file = recording(QStringLiteral("CAS04_CPM_7_03_04_05.flv"), size);
    QVERIFY(!file.isEmpty());
    QVERIFY(m_place->cloud.setFault(QStringLiteral("upload"), QStringLiteral("no-answer"), QUrlQuery(QStringLiteral("op=init"))));
    QSignalSpy inform(m_queue.get(), &UploadManage::sigUploadInform);
    desk->setRecordingState(file);
    // Stopping the recording starts the hand-over; the outcome arrives later, so both branches
    // wait for it.
    desk->stopRecPress();
    if (queued) {
        QTRY_COMPARE(inform.size(), 1);
        // 4294967295 / 1048576 is just under 4096, which is shown rounded as 4096MB.
        QCOMPARE(inform.at(0), (QVariantList{"CAS04", file, "4096MB"}));
        QCOMPARE(rows(QStringLiteral("select count(*) from INTERRUPT_UPLOAD where USER_NAME='10002' and FILE_CLASSID='CAS04'")), 1);
        QCOMPARE(desk->uploadingFiles(), QStringList{file});
        // The faulted request leaves the upload unfinished, so it is removed before the panel and
        // the queue are taken down.
        m_queue->deleteUpload(file);
    } else {
        QTRY_COMPARE(desk->bubbleTip()->tipText(),
                     QStringLiteral("Courseware upload failed, the file size is more than limit."));
        // A refused file leaves nothing behind: no running state, no listed file, no row and no
        // announcement from the queue.
        QVERIFY(desk->isUploadIdle() && !desk->isUploading());
        QCOMPARE(desk->notifyType(), -1);
        QVERIFY(desk->uploadingFiles().isEmpty());
        QCOMPARE(rows(QStringLiteral("select count(*) from INTERRUPT_UPLOAD")), 0);
        QVERIFY(inform.isEmpty());
    }
}

void tst_desklogout::handOverWithoutUploadServer()
{
    DeskTopWidget *desk = m_place->desk();
    logIn();
    // The request for the upload server's address fails, so the hand-over ends before there is an
    // upload to queue.
    QVERIFY(m_place->cloud.setFault(QStringLiteral("getHttpAddr"), QStringLiteral("wrong-code"),
                                    QUrlQuery(QStringLiteral("code=1017"))));
    const QString file = recording(QStringLiteral("CAS05_CPM_7_03_04_05.flv"));
    desk->setRecordingState(file);
    desk->stopRecPress();
    QTRY_COMPARE(desk->bubbleTip()->tipText(),
                 QStringLiteral("Courseware upload failed, please test the network status."));
    QVERIFY(desk->isUploadIdle());
    QVERIFY(desk->uploadingFiles().isEmpty());
    // The recording stays on disk, since with no row in the table the file is all that is left of
    // it.
    QVERIFY(QFileInfo::exists(file));
    QCOMPARE(rows(QStringLiteral("select count(*) from INTERRUPT_UPLOAD")), 0);
}

void tst_desklogout::uploadReports()
{
    DeskTopWidget *desk = m_place->desk();
    logIn();
    // The size of 3000 differs from the default so that it can be recognised in the registration
    // request below.
    const QString first = recording(QStringLiteral("CAS06_CPM_7_03_04_05.flv"), 3000);
    const QString second = recording(QStringLiteral("CAS07_CPM_7_03_04_05.flv"));
    const QString third = recording(QStringLiteral("CAS08_CPM_7_03_04_05.flv"));
    {
        dataBaseConn conn;
        QSqlQuery add(conn.database());
        add.prepare(QStringLiteral("insert into INTERRUPT_UPLOAD(USER_NAME,FILE_NAME,FILE_CLASSID) values(?,?,?)"));
        for (const QString &file : {first, second, third}) {
            add.addBindValue(QStringLiteral("10002"));
            add.addBindValue(file);
            add.addBindValue(recordingClassId(file));
            QVERIFY(add.exec());
        }
    }
    // Makes the three files the panel's own uploads without starting them; reports about other
    // files are ignored.
    desk->resumeInterruptedUploads();
    QCOMPARE(desk->uploadingFiles().size(), 3);
    desk->setUploadState(false, true);
    // Clears the cloud's log, so that the calls counted below come from the reports alone.
    m_place->cloud.reset();

    // A file the panel did not start changes nothing.
    desk->sltUploadInfo(QStringLiteral("/elsewhere/lesson.flv"), QStringLiteral("/v/x.flv"), QStringLiteral("9"));
    desk->ifUploadFinish(QStringLiteral("/elsewhere/lesson.flv"), true);
    QVERIFY(m_place->cloud.log(QStringLiteral("webexUploadInfo")).isEmpty());
    QVERIFY(desk->bubbleTip()->tipText().isEmpty());
    QVERIFY(desk->isUploading());

    // The first own upload registered: the panel stays uploading for the others.
    desk->sltUploadInfo(first, QStringLiteral("\\v\\first.flv"), QStringLiteral("7"));
    const QJsonArray registered = m_place->cloud.log(QStringLiteral("webexUploadInfo"));
    QCOMPARE(registered.size(), 1);
    // The logged call is searched as text, so the test does not depend on the names of its fields.
    const QString call = QString::fromUtf8(QJsonDocument(registered.at(0).toObject()).toJson(QJsonDocument::Compact));
    QVERIFY2(call.contains(QStringLiteral("CAS06")) && call.contains(QStringLiteral("/v/first.flv")) &&
                 call.contains(QStringLiteral("3000")),
             qPrintable(call));
    QCOMPARE(desk->bubbleTip()->tipText(),
             QStringLiteral("The courseware uploaded successfully,click to view your video center."));
    QCOMPARE(desk->notifyType(), 3);
    // A registered upload loses its row: three become two.
    QCOMPARE(rows(QStringLiteral("select count(*) from INTERRUPT_UPLOAD")), 2);
    QVERIFY(desk->isUploading());

    // A failure keeps the row; with no own upload running the panel is idle again.
    desk->ifUploadFinish(second, false);
    QCOMPARE(desk->bubbleTip()->tipText(), QStringLiteral("Upload failed, you can go to your manage window to upload video."));
    QCOMPARE(desk->notifyType(), -1);
    QVERIFY(desk->isUploadIdle());
    QCOMPARE(rows(QStringLiteral("select count(*) from INTERRUPT_UPLOAD")), 2);

    // A registration the wrapper refuses (no server id) reports a failure, not success.
    desk->sltUploadInfo(second, QStringLiteral("/v/second.flv"), QString());
    QCOMPARE(desk->bubbleTip()->tipText(), QStringLiteral("Upload failed, you can go to your manage window to upload video."));

    // The last own upload registered sets the panel idle.
    desk->setUploadState(false, true);
    // With first registered and second failed, this is the last file in the list, so its
    // registration empties it.
    desk->sltUploadInfo(third, QStringLiteral("/v/third.flv"), QStringLiteral("8"));
    QVERIFY(desk->uploadingFiles().isEmpty());
    QVERIFY(desk->isUploadIdle() && !desk->isUploading());
}

void tst_desklogout::syncBookkeeping()
{
    DeskTopWidget *desk = m_place->desk();
    // The same id twice is kept once, and the comparison respects case, so "a" and "A" are two
    // entries.
    desk->sltSetSyncInfo(QStringLiteral("a"));
    desk->sltSetSyncInfo(QStringLiteral("a"));
    desk->sltSetSyncInfo(QStringLiteral("A"));
    QCOMPARE(desk->syncIds(), (QStringList{QStringLiteral("a"), QStringLiteral("A")}));

    RESOURCES_INFO r;
    r.id = QStringLiteral("r1");
    desk->setSyncResMap({{QStringLiteral("old"), r}});
    // The new map replaces the old one instead of being merged into it, so the key "old" is gone.
    desk->updateSyncMap({{QStringLiteral("r1"), r}, {QStringLiteral("r2"), r}});
    QCOMPARE(desk->syncResMap().keys(), (QStringList{QStringLiteral("r1"), QStringLiteral("r2")}));
    // An unknown id is ignored and leaves the map as it was.
    desk->sltRemoveRes(QStringLiteral("none"));
    QCOMPARE(desk->syncResMap().size(), 2);
    desk->sltRemoveRes(QStringLiteral("r1"));
    QCOMPARE(desk->syncResMap().keys(), QStringList{QStringLiteral("r2")});

    RESOURCES_INFO a, b;
    a.id = QStringLiteral("a");
    b.id = QStringLiteral("b");
    desk->sltJudgeSyncInfo({a, b}, {});
    // The argument is a position in the list, not an id: removing 0 takes out "a", and "b" moves
    // to the front.
    desk->sltmoveOneResSysnc(0);
    QCOMPARE(desk->syncResList().size(), 1);
    QCOMPARE(desk->syncResList().first().id, QStringLiteral("b"));
}

void tst_desklogout::recordingClassIds_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("classId");
    // The class id runs from the last slash or backslash to the first underscore after it, so
    // 42_CPM_7_03_04_05.flv gives 42.
    QTest::newRow("conference recording") << "/app/kovaRecFiles/42_CPM_7_03_04_05.flv" << "42";
    QTest::newRow("backslashes") << "C:\\rec\\A_1_2.flv" << "A";
    // Searching for the underscore before cutting off the folder would find the one in my_recs.
    QTest::newRow("a folder with _ in its name") << "/my_recs/CAS9_x.flv" << "CAS9";
    // Without an underscore the whole file name is the id, extension included.
    QTest::newRow("no _") << "/rec/lesson.flv" << "lesson.flv";
    QTest::newRow("class id alone") << "0123456789" << "0123456789";
}

void tst_desklogout::recordingClassIds()
{
    QFETCH(QString, path);
    QFETCH(QString, classId);
    QCOMPARE(recordingClassId(path), classId);
}

void tst_desklogout::syncCheckFillsThePanel()
{
    DeskTopWidget *desk = m_place->desk();
    // Starts at -1 so that a signal that never came differs from one that came with no ids.
    int idsWhenListsCame = -1;
    // Queued, so the lambda runs from the event loop after the lists were announced. It then has
    // to find the ids already complete, which shows that they arrive no later than the lists.
    connect(desk->syncLoader(), &SysncLoadThread::sigJudgeSyncInfo, this,
            [&] { idsWhenListsCame = desk->syncIds().size(); }, Qt::QueuedConnection);
    // Logged in without a token renewal, which this cloud would refuse.
    logIn(QStringLiteral("10011"));
    desk->requestSyncCheck();
    QTRY_VERIFY_WITH_TIMEOUT(desk->isSyncInfoReady(), 20000);
    QCOMPARE(desk->syncResList().size(), 45);
    QCOMPARE(desk->syncAppList().size(), 25);
    // One id for each of the 45 resources and 25 applications.
    QCOMPARE(desk->syncIds().size(), 70);
    // The client's own application is left out of the check.
    QVERIFY(!desk->syncIds().contains(ClientAppId));
    QTRY_COMPARE(idsWhenListsCame, 70);
    const QJsonArray asked = m_place->cloud.log(QStringLiteral("checkSyncRes"));
    QCOMPARE(asked.size(), 2);

    // A logout during a check: its results never reach the panel.
    desk->setSyncCheckDelayMs(200);
    desk->requestSyncCheck();
    // A new request drops the ids of the previous check at once, so any id seen later would come
    // from this one.
    QVERIFY(desk->syncIds().isEmpty());
    m_place->prompts.queue(QDialog::Accepted);
    desk->UserLogout();
    QVERIFY(!desk->isLoggedIn());
    QTRY_VERIFY(desk->syncLoader()->isFinished());
    // A result sent just before the loader finished may still be waiting in the event queue. It is
    // delivered here, so the two checks below would notice it.
    QCoreApplication::processEvents();
    QVERIFY(desk->syncIds().isEmpty());
    QVERIFY(!desk->isSyncInfoReady());
}

KOVA_TEST_MAIN(tst_desklogout)
#include "tst_desklogout.moc"
