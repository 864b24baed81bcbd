/*
 * Tests the desktop panel by playing its surroundings: a test writes a command into a shared
 * memory block, calls the panel's polling slot directly, and then compares the answer in the block
 * with the panel's fields, timers, signals and prompts. A recording command goes further: it tags
 * the owner segment and starts a timer, after which the conference tests call the begin and
 * running checks themselves against a faked window list. init() and cleanup() rebuild the place,
 * upload queue, recorder and block around each test row, because the segments have fixed names and
 * the queue is reached through a global. What a test swaps in, such as a capture check, clock or
 * poll interval, has to be set before the step that reads it.
 */
#include "cloud/LoginDialog.h"
#include "cloud/dataBaseConn.h"
#include "desktop/BubbleTip.h"
#include "desktop/CommandMailbox.h"
#include "desktop/DeskPageSpy.h"
#include "desktop/DeskTopWidget.h"
#include "main/ProgramGlobals.h"
#include "platform/SharedSegment.h"
#include "recording/ScreenCapWid.h"
#include "recording/UploadManage.h"
#include "tests/support/FakeWindows.h"
#include "tests/support/KovaTest.h"
#include "tests/support/LoginPlace.h"
#include "tests/support/MessageCapture.h"

#include <QDialog>
#include <QProcess>
#include <QSharedMemory>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTimer>

#include <memory>

// The panel's command mailbox and the conference recording it arms: the commands as
// another program writes them into the block, the recording-owner segment other
// recorders share, and the recording driven by a fake list of windows and a recorder
// whose encoder only notes its file.
class tst_deskmailbox : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    // Qt Test calls the slot ending in _data first, then runs the slot of the same name once per
    // row, with init() and cleanup() around each row.
    void mailboxAnswers_data();
    void mailboxAnswers();
    void missingMailboxIsNoError();
    void startRecCommands_data();
    void startRecCommands();
    void finishedBoardRecordingNoLongerBlocks();
    void noScreenCaptureAsksAndReleases();
    void unusableClassIdIsRefusedQuietly();
    void nextCommandWaitsForTheAnswer();
    void loginAsInItsOrder();
    void recordingFileNames_data();
    void recordingFileNames();
    void conferenceWindowRules_data();
    void conferenceWindowRules();
    void declinedRecordingReleasesTheSegment();
    void conferenceIsRecordedAndHandedOver();
    void boardRecordingDropsTheCommand();
    void neverFoundPollsOn();
    void frameProcessIsEnded();

private:
    void writeBox(const QByteArray &text);
    QString boxText() const;
    QString ownerText() const;
    // The default 42 is the class id that the expected file name and the upload row in
    // conferenceIsRecordedAndHandedOver() are built on.
    void arm(const QString &meeting = QStringLiteral("42"));
    static int rows(const QString &sql);

    std::unique_ptr<LoginPlace> m_place;
    // Owned here, but also reached through GlobalUploadManage as a plain pointer, so the global
    // must be cleared before this goes.
    std::unique_ptr<UploadManage> m_queue;
    std::unique_ptr<QSharedMemory> m_box;
    // init() makes just the handle. The segment itself exists under it only in tests that play
    // another recorder and create it.
    std::unique_ptr<QSharedMemory> m_owner;
    // The panel gets a plain pointer to it, so it has to outlive the panel's use; cleanup() drops
    // m_place first for that reason.
    std::unique_ptr<ScreenCapWid> m_recorder;
    // Files the fake encoder was asked to write, in call order. An empty list proves that no
    // recording was started.
    QStringList m_started;
};

namespace {
// The prompt texts are compared whole, so the leading line breaks and the exact wording are part
// of what is expected.
const QString RecordingRefusal = QStringLiteral("\n\nRecording a courseware, cannot switch users.\n");
const QString UploadingRefusal = QStringLiteral("\n\nCourseware is uploaded to switch users.\n");
const QString RecordQuestion = QStringLiteral("\nWhether or not this course were recorded?");
const QString PluginQuestion = QStringLiteral(
    "\nSystem detects that the recording need to install the plugin, next time to restart the computer after "
    "normal use. Now the installation?");
const QString Meeting = QStringLiteral("Cisco WebEx Meeting Center");

// clear() comes before the assignments because it would wipe them afterwards. Name and e-mail are
// both filled in and differ, as a command may name the current user by either one.
USERINFO teacher()
{
    USERINFO u;
    u.clear();
    u.UserID = QStringLiteral("10002");
    u.NetUserID = u.UserID;
    u.UserName = QStringLiteral("teacher");
    u.UserEmail = QStringLiteral("teacher@kova.test");
    u.UserRealname = QStringLiteral("王老师");
    u.UserType = QStringLiteral("2");
    return u;
}
}

// A failed check in here makes Qt Test skip the test function, so the tests can use the cloud and
// the block without checking them again.
void tst_deskmailbox::init()
{
    m_place = std::make_unique<LoginPlace>();
    QVERIFY2(m_place->cloud.isRunning(), qPrintable(m_place->cloud.errorText()));
    // The screen size globals are set before openDesk(), so they are already in place when the
    // panel is opened.
    ScreenWidth = 1280;
    ScreenHeight = 1024;
    m_queue = std::make_unique<UploadManage>();
    GlobalUploadManage = m_queue.get();
    m_place->openDesk();
    DeskTopWidget *desk = m_place->desk();
    // The tests poll by hand.
    desk->mailboxTimer()->stop();
    // 1 lets a recording command arm the panel. noScreenCaptureAsksAndReleases() puts 0 here and
    // gets the plugin question instead.
    desk->setCaptureCheck([] { return 1; });
    m_recorder = std::make_unique<ScreenCapWid>();
    m_recorder->setScreenSourceProbe([] { return true; });
    m_started.clear();
    // Notes the file before opening it, so a file that cannot be opened is listed as well. It
    // leaves a real three-byte file on disk and reports failure unless all three bytes were taken.
    m_recorder->setEngineStarter([this](const QByteArray &file, int, int) {
        m_started << QString::fromUtf8(file);
        QFile out(QString::fromUtf8(file));
        return out.open(QIODevice::WriteOnly) && out.write("FLV") == 3;
    });
    desk->setConferenceRecorder(m_recorder.get());
    // No board recording by default. boardRecordingDropsTheCommand() turns this to true after the
    // command has been armed.
    desk->setBoardRecordingCheck([] { return false; });
    // The test has to create the block, because the panel does not make one itself, as
    // missingMailboxIsNoError() checks.
    m_box = std::make_unique<QSharedMemory>(SharedSegment::key(QLatin1String(CommandMailbox::Name)));
    QVERIFY2(SharedSegment::create(*m_box, CommandMailbox::Bytes), qPrintable(m_box->errorString()));
    m_owner = std::make_unique<QSharedMemory>(SharedSegment::key(QStringLiteral("ScreenRecShareMemory")));
}

// The order matters: the place with its panel goes first, while the queue and the recorder it was
// given still exist. The two segment handles go last, and a segment disappears with its last
// handle, so the next init() can create the block anew.
void tst_deskmailbox::cleanup()
{
    m_place.reset();
    GlobalUploadManage = nullptr;
    m_queue.reset();
    m_recorder.reset();
    m_box.reset();
    m_owner.reset();
}

// Needs the block from init(). The lock is given back before returning, because the calling test
// goes on to run the panel's slot on the same thread.
void tst_deskmailbox::writeBox(const QByteArray &text)
{
    QVERIFY(m_box->lock());
    CommandMailbox::writeBlock(static_cast<char *>(m_box->data()), m_box->size(), text);
    m_box->unlock();
}

// Reads through the test's own handle, so it cannot be used once m_box has been reset.
QString tst_deskmailbox::boxText() const
{
    m_box->lock();
    const QString text = CommandMailbox::blockText(static_cast<const char *>(m_box->constData()), m_box->size());
    m_box->unlock();
    return text;
}

QString tst_deskmailbox::ownerText() const
{
    QSharedMemory look(SharedSegment::key(QStringLiteral("ScreenRecShareMemory")));
    if (!look.attach(QSharedMemory::ReadOnly))
        return QStringLiteral("<none>");
    look.lock();
    // The length is capped at the 20 bytes of the segment, so a tag without a closing zero is not
    // read past its end.
    const QString text = QString::fromLatin1(static_cast<const char *>(look.constData()),
                                             int(qstrnlen(static_cast<const char *>(look.constData()), 20)));
    look.unlock();
    return text;
}

// Writes a recording command and polls once. For 42 the text is CALLSTARTREC(#)0(#)42(#)0(#)(#),
// six parts of which the last two, user and password, are empty, so no change of user is involved.
// Capture check, poll intervals and queued answers must be set before this call.
void tst_deskmailbox::arm(const QString &meeting)
{
    writeBox("CALLSTARTREC(#)0(#)" + meeting.toUtf8() + "(#)0(#)(#)");
    m_place->desk()->ReceiveCmdSlot();
}

// Returns the first column of the first row as a number. A query that fails or yields no row gives
// -1, so an error cannot pass for a count of 0.
int tst_deskmailbox::rows(const QString &sql)
{
    dataBaseConn conn;
    QSqlQuery query(conn.database());
    if (!query.exec(sql) || !query.next())
        return -1;
    return query.value(0).toInt();
}

void tst_deskmailbox::mailboxAnswers_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("state");   // user and recording state before the command
    QTest::addColumn<QString>("after");   // the block afterwards
    QTest::addColumn<int>("fields");      // -1: the held fields stay as they were
    QTest::addColumn<bool>("pending");
    QTest::addColumn<bool>("login");
    QTest::addColumn<bool>("runsApp");
    QTest::addColumn<QString>("refusal");

    const QString ok = QStringLiteral("CALLUPOK");
    QTest::newRow("all zero") << QByteArray() << "nobody" << ok << 0 << false << false << false << QString();
    // The panel's own answer still standing in the block is not a command, so the held fields must
    // survive the poll. Unknown text, as in the next row, empties them.
    QTest::newRow("acknowledged") << QByteArray("CALLUPOK") << "nobody" << ok << -1 << false << false << false
                                  << QString();
    QTest::newRow("other text") << QByteArray("hello") << "nobody" << ok << 0 << false << false << false
                                << QString();
    // An empty part still counts: the text splits into CALLDESKTOP, app1, an empty user and
    // 123456, hence 4 fields. The command is pending, but without a name no login is asked for.
    QTest::newRow("empty user") << QByteArray("CALLDESKTOP(#)app1(#)(#)123456") << "nobody" << ok << 4 << true
                                << false << false << QString();
    QTest::newRow("three fields") << QByteArray("CALLDESKTOP(#)app1(#)teacher") << "nobody" << ok << 3 << true
                                  << false << false << QString();
    // The first word need not match exactly: with an X added it is still served like CALLDESKTOP.
    QTest::newRow("longer first word") << QByteArray("CALLDESKTOPX(#)app1(#)teacher(#)123456") << "nobody" << ok
                                       << 4 << true << true << false << QString();
    QTest::newRow("nobody logged in") << QByteArray("CALLDESKTOP(#)app1(#)teacher(#)123456") << "nobody" << ok << 4
                                      << true << true << false << QString();
    // The current user may be named by e-mail or, in the next row, by user name. Either way no
    // switch is needed and the app is run at once, even during a recording.
    QTest::newRow("current e-mail") << QByteArray("CALLDESKTOP(#)app1(#)teacher@kova.test(#)123456") << "idle" << ok
                                    << 4 << true << false << true << QString();
    QTest::newRow("current name") << QByteArray("CALLDESKTOP(#)app1(#)teacher(#)123456") << "recording" << ok << 4
                                  << true << false << true << QString();
    QTest::newRow("another user, idle") << QByteArray("CALLDESKTOP(#)app1(#)student(#)123456") << "idle" << ok << 4
                                        << true << true << false << QString();
    QTest::newRow("another user, recording") << QByteArray("CALLDESKTOP(#)app1(#)student(#)123456") << "recording"
                                             << ok << 4 << true << false << false << RecordingRefusal;
    QTest::newRow("another user, uploading") << QByteArray("CALLDESKTOP(#)app1(#)student(#)123456") << "uploading"
                                             << ok << 4 << true << false << false << UploadingRefusal;
}

void tst_deskmailbox::mailboxAnswers()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, state);
    QFETCH(QString, after);
    QFETCH(int, fields);
    QFETCH(bool, pending);
    QFETCH(bool, login);
    QFETCH(bool, runsApp);
    QFETCH(QString, refusal);
    DeskTopWidget *desk = m_place->desk();
    if (state != QLatin1String("nobody"))
        desk->setCurrentUser(teacher());
    // The two flags are idle and uploading. The state "recording" sets both to false, which is
    // also how the panel looks during a real recording in conferenceIsRecordedAndHandedOver().
    desk->setUploadState(state == QLatin1String("idle") || state == QLatin1String("nobody"),
                         state == QLatin1String("uploading"));
    const QStringList held{QStringLiteral("held")};
    // The marker tells fields left alone (still "held") from fields emptied by the poll (size 0).
    desk->setCmdFields(held);
    writeBox(text);
    QSignalSpy switched(desk, &DeskTopWidget::sigCheckLogOut);
    QSignalSpy loaded(desk, &DeskTopWidget::loadBtnOver);

    desk->ReceiveCmdSlot();
    QCOMPARE(boxText(), after);
    if (fields < 0)
        QCOMPARE(desk->cmdFields(), held);
    else
        QCOMPARE(desk->cmdFields().size(), fields);
    // Joining the fields must give back the command byte for byte, so no part may be dropped,
    // trimmed or moved. Rows with 0 or -1 have no command to compare.
    if (fields > 0)
        QCOMPARE(desk->cmdFields().join(QStringLiteral("(#)")).toUtf8(), text);
    QCOMPARE(desk->isMailboxLogin(), pending);
    QCOMPARE(switched.size(), login ? 1 : 0);
    QCOMPARE(loaded.size(), runsApp ? 1 : 0);
    QCOMPARE(m_place->askedTexts(), refusal.isEmpty() ? QStringList() : QStringList{refusal});
    // Asking for a switch does not change the user yet: even in rows that signal a login, teacher
    // is still current when the slot returns.
    if (state != QLatin1String("nobody"))
        QCOMPARE(desk->currentUserInfo().UserName, QStringLiteral("teacher"));
    // The whole block is zeroed: nothing of the command, its password above all, is left.
    if (!text.isEmpty()) {
        m_box->lock();
        const QByteArray bytes(static_cast<const char *>(m_box->constData()), m_box->size());
        m_box->unlock();
        // The answer has 8 bytes, while CALLDESKTOP(#)app1(#)student(#)123456 has 37. Copying just
        // the answer over it would leave bytes 9 to 37 standing, so the whole length is compared,
        // padded with zeros.
        QCOMPARE(bytes, QByteArray("CALLUPOK").leftJustified(CommandMailbox::Bytes, '\0'));
    }
}

void tst_deskmailbox::missingMailboxIsNoError()
{
    // This was the test's only handle on the block, so the segment goes with it and the poll finds
    // nothing to attach to.
    m_box.reset();
    DeskTopWidget *desk = m_place->desk();
    desk->setCmdFields({QStringLiteral("held")});
    desk->ReceiveCmdSlot();
    QCOMPARE(desk->cmdFields(), QStringList{QStringLiteral("held")});
    QVERIFY(!desk->isMailboxLogin());
    // Nobody made the block, and the panel does not either.
    QSharedMemory look(SharedSegment::key(QLatin1String(CommandMailbox::Name)));
    QVERIFY(!look.attach());
}

void tst_deskmailbox::startRecCommands_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QByteArray>("owner");   // what another recorder left in the segment; "-" none
    QTest::addColumn<bool>("armed");
    QTest::addColumn<bool>("login");
    QTest::addColumn<QString>("ownerAfter");
    QTest::addColumn<bool>("other");

    const QByteArray plain("CALLSTARTREC(#)0(#)42(#)0(#)(#)");
    QTest::newRow("recording: ignored") << plain << "recording" << QByteArray("-") << false << false << "<none>"
                                        << false;
    // An upload under way does not stand in the way of a recording as long as the command asks for
    // no other user.
    QTest::newRow("uploading: served") << plain << "uploading" << QByteArray("-") << true << false << "Tessaron"
                                       << false;
    QTest::newRow("idle, no user fields") << plain << "idle" << QByteArray("-") << true << false << "Tessaron"
                                          << false;
    // With 000000 as the class id the segment is tagged, yet no timer starts and the student named
    // in the command is not logged in.
    QTest::newRow("000000") << QByteArray("CALLSTARTREC(#)0(#)000000(#)000000(#)student(#)123456") << "idle"
                            << QByteArray("-") << false << false << "Tessaron" << false;
    // A tag left by another recorder wins: it stays as it is, and the panel notes the other
    // recorder instead of arming.
    QTest::newRow("board records") << plain << "idle" << QByteArray("Vantrel") << false << false << "Vantrel"
                                   << true;
    QTest::newRow("sibling records") << plain << "idle" << QByteArray("Mirrolantis") << false << false
                                     << "Mirrolantis" << true;
    // A segment that exists but holds no tag counts as free and is taken over.
    QTest::newRow("zero segment left") << plain << "idle" << QByteArray() << true << false << "Tessaron" << false;
    QTest::newRow("same user") << QByteArray("CALLSTARTREC(#)0(#)42(#)0(#)teacher(#)123456") << "idle"
                               << QByteArray("-") << true << false << "Tessaron" << false;
    QTest::newRow("another user, idle") << QByteArray("CALLSTARTREC(#)0(#)42(#)0(#)student(#)123456") << "idle"
                                        << QByteArray("-") << true << true << "Tessaron" << false;
    // A refused switch arms nothing and gives the segment back.
    QTest::newRow("another user, uploading") << QByteArray("CALLSTARTREC(#)0(#)42(#)0(#)student(#)123456")
                                             << "uploading" << QByteArray("-") << false << false << "<none>"
                                             << false;
    // With five parts instead of six the user cannot be switched, but the recording is armed all
    // the same for the current one.
    QTest::newRow("password missing") << QByteArray("CALLSTARTREC(#)0(#)42(#)0(#)student") << "idle"
                                      << QByteArray("-") << true << false << "Tessaron" << false;
}

void tst_deskmailbox::startRecCommands()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, state);
    QFETCH(QByteArray, owner);
    QFETCH(bool, armed);
    QFETCH(bool, login);
    QFETCH(QString, ownerAfter);
    QFETCH(bool, other);
    DeskTopWidget *desk = m_place->desk();
    desk->setCurrentUser(teacher());
    desk->setUploadState(state == QLatin1String("idle"), state == QLatin1String("uploading"));
    // "-" means that no segment is created, whereas an empty owner creates one filled with zeros.
    if (owner != "-") {
        QVERIFY(SharedSegment::create(*m_owner, 20));
        m_owner->lock();
        qstrncpy(static_cast<char *>(m_owner->data()), owner.constData(), 20);
        m_owner->unlock();
    }
    QSignalSpy switched(desk, &DeskTopWidget::sigCheckLogOut);
    writeBox(text);
    desk->ReceiveCmdSlot();
    QCOMPARE(boxText(), QStringLiteral("CALLUPOK"));
    QCOMPARE(desk->webexBeginTimer()->isActive(), armed);
    if (armed)
        QCOMPARE(desk->webexBeginTimer()->interval(), DeskTopWidget::WebexBeginMs);
    QCOMPARE(desk->meetingId(), armed ? QStringLiteral("42") : QString());
    QCOMPARE(switched.size(), login ? 1 : 0);
    QCOMPARE(ownerText(), ownerAfter);
    QCOMPARE(desk->isOtherRecorder(), other);
    // Of the two uploading rows, "uploading: served" is armed and so gives false. "another user,
    // uploading" has neither timer nor login and gives true, so it alone expects the prompt.
    const bool refused = state == QLatin1String("uploading") && login == false && !armed;
    QCOMPARE(m_place->askedTexts(), refused ? QStringList{UploadingRefusal} : QStringList());
}

// m_owner stays attached throughout, so the segment exists during both commands. The panel
// therefore has to decide by the tag in it, not by whether it can be attached.
void tst_deskmailbox::finishedBoardRecordingNoLongerBlocks()
{
    DeskTopWidget *desk = m_place->desk();
    QVERIFY(SharedSegment::create(*m_owner, 20));
    m_owner->lock();
    qstrncpy(static_cast<char *>(m_owner->data()), "Vantrel", 20);
    m_owner->unlock();
    arm();
    QVERIFY(desk->isOtherRecorder());
    QVERIFY(!desk->webexBeginTimer()->isActive());

    // The board's recording ends: its tag goes, the segment stays while it is attached.
    m_owner->lock();
    memset(m_owner->data(), 0, 20);
    m_owner->unlock();
    arm();
    QVERIFY(!desk->isOtherRecorder());
    QVERIFY(desk->webexBeginTimer()->isActive());
    QCOMPARE(ownerText(), QStringLiteral("Tessaron"));
}

void tst_deskmailbox::noScreenCaptureAsksAndReleases()
{
    DeskTopWidget *desk = m_place->desk();
    desk->setCaptureCheck([] { return 0; });
    // Queued before arm(), because the question is asked inside the poll. Accepting it still must
    // not start the recording of this command.
    m_place->prompts.queue(QDialog::Accepted);
    arm();
    QCOMPARE(m_place->askedTexts(), QStringList{PluginQuestion});
    QVERIFY(!desk->webexBeginTimer()->isActive());
    QVERIFY(!desk->isMailboxLogin());
    // The board may record now.
    QCOMPARE(ownerText(), QStringLiteral("<none>"));
    QVERIFY(!desk->ownsRecordingSegment());
}

void tst_deskmailbox::unusableClassIdIsRefusedQuietly()
{
    DeskTopWidget *desk = m_place->desk();
    QSignalSpy switched(desk, &DeskTopWidget::sigCheckLogOut);
    // The class id becomes the start of the recording's file name, so parts that could lead to
    // another folder are refused, as is an empty id.
    const QList<QByteArray> ids{"../up", "a/b", "a\\b", "", "/abs"};
    for (const QByteArray &id : ids) {
        // A new capture for each id, so that a message from one round cannot satisfy the check of
        // the next.
        MessageCapture messages;
        writeBox("CALLSTARTREC(#)0(#)" + id + "(#)0(#)student(#)s3cret-pw");
        desk->ReceiveCmdSlot();
        QVERIFY2(!desk->webexBeginTimer()->isActive(), id.constData());
        QCOMPARE(ownerText(), QStringLiteral("<none>"));
        QVERIFY(desk->meetingId().isEmpty());
        // The refusal is logged with its reason, but the password from the same command must not
        // appear in the log.
        QVERIFY(!messages.lines().join(QLatin1Char('\n')).contains(QStringLiteral("s3cret-pw")));
        QVERIFY(messages.lines().join(QLatin1Char('\n')).contains(QStringLiteral("class id")));
    }
    QVERIFY(switched.isEmpty());
}

void tst_deskmailbox::nextCommandWaitsForTheAnswer()
{
    DeskTopWidget *desk = m_place->desk();
    desk->setCurrentUser(teacher());
    // Uploading, so that a command for another user brings up the refusal box this test needs.
    desk->setUploadState(false, true);
    QString seenDuringBox;
    int boxes = 0;
    // Answers in place of the box. Polling from in here runs the slot inside itself, as a timer
    // does while a modal box keeps the event loop going.
    PromptService::setResponder([&](const PromptRequest &) {
        // The second box is simply accepted. It belongs to app2 and must come from the later poll,
        // not from the nested one.
        if (++boxes > 1)
            return QVariant(int(QDialog::Accepted));
        // Another command arrives and the poll runs while the teacher reads the box.
        writeBox("CALLDESKTOP(#)app2(#)student(#)123456");
        desk->ReceiveCmdSlot();
        seenDuringBox = boxText();
        return QVariant(int(QDialog::Accepted));
    });
    writeBox("CALLDESKTOP(#)app1(#)student(#)123456");
    desk->ReceiveCmdSlot();
    QCOMPARE(boxes, 1);
    // The nested poll left the block alone: the second command is neither answered nor lost, and
    // the fields of the first are still held.
    QCOMPARE(seenDuringBox, QStringLiteral("CALLDESKTOP(#)app2(#)student(#)123456"));
    QCOMPARE(desk->cmdFields().value(1), QStringLiteral("app1"));
    // Answered: the next poll takes it.
    desk->ReceiveCmdSlot();
    QCOMPARE(boxes, 2);
    QCOMPARE(desk->cmdFields().value(1), QStringLiteral("app2"));
    QCOMPARE(boxText(), QStringLiteral("CALLUPOK"));
}

void tst_deskmailbox::loginAsInItsOrder()
{
    DeskTopWidget *desk = m_place->desk();
    desk->setCurrentUser(teacher());
    QStringList steps;
    // The log points at a local list and is cleared again right after loginAs(). No check stands
    // between the two lines, so a failing one cannot return early and leave the pointer behind.
    DeskPageSpy::log = &steps;
    connect(desk, &DeskTopWidget::sigCheckLogOut, desk, [&steps] { steps << QStringLiteral("sigCheckLogOut"); });
    auto *store = new CloudStore(desk, QStringLiteral("app"));
    desk->setAppStore(store);
    // appStore() must be null as soon as loginAs() returns, while the object itself may be deleted
    // later, once events run. That is why its end is awaited at the bottom of the test.
    QSignalSpy storeGone(store, &QObject::destroyed);
    desk->loginAs(QStringLiteral("student"), QStringLiteral("123456"));
    DeskPageSpy::log = nullptr;
    QCOMPARE(steps, (QStringList{QStringLiteral("sigCheckLogOut"), QStringLiteral("MyAppWin::reloadAppPage false")}));
    QVERIFY(!desk->appStore());
    // The login runs with the name and password as typed, and the new user arrives.
    QTRY_COMPARE_WITH_TIMEOUT(desk->currentUserInfo().UserName, QStringLiteral("student"), 20000);
    QVERIFY(m_place->functions().contains(QStringLiteral("userLogin")));
    QVERIFY(m_place->askedTexts().isEmpty());
    QTRY_VERIFY(storeGone.size() == 1);
}

void tst_deskmailbox::recordingFileNames_data()
{
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<QString>("name");
    // The day has no leading zero, the time is on a 12-hour clock with two digits each: 15:04:05
    // on the 7th becomes PM, 7 and 03_04_05. Noon and midnight both show 12, with PM and AM
    // telling them apart.
    QTest::newRow("afternoon") << QDateTime(QDate(2026, 3, 7), QTime(15, 4, 5)) << "42_CPMS_7_03_04_05.flv";
    QTest::newRow("morning") << QDateTime(QDate(2026, 3, 17), QTime(9, 30, 0)) << "42_CAMS_17_09_30_00.flv";
    QTest::newRow("noon") << QDateTime(QDate(2026, 3, 1), QTime(12, 0, 59)) << "42_CPMS_1_12_00_59.flv";
    QTest::newRow("midnight") << QDateTime(QDate(2026, 3, 31), QTime(0, 1, 2)) << "42_CAMS_31_12_01_02.flv";
}

void tst_deskmailbox::recordingFileNames()
{
    QFETCH(QDateTime, time);
    QFETCH(QString, name);
    // Whatever the teacher's language says for AM and PM.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    const QString made = DeskTopWidget::recordingFileName(QStringLiteral("42"), time);
    // Restored before the comparison, because a failing QCOMPARE returns at once and would leave
    // the Chinese locale to the tests that follow.
    QLocale::setDefault(before);
    QCOMPARE(made, name);
}

void tst_deskmailbox::conferenceWindowRules_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("tool");
    QTest::addColumn<bool>("owned");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("found");
    QTest::newRow("meeting") << "Cisco WebEx Meeting Center" << false << false << true << true;
    // The title may carry text before and after the conference name, but the next rows show that
    // upper and lower case count.
    QTest::newRow("training, more text") << "Lesson - Cisco WebEx Training Center (2)" << false << false << true
                                         << true;
    QTest::newRow("event") << "Cisco WebEx Event Center" << false << false << true << true;
    QTest::newRow("other case") << "cisco webex meeting center" << false << false << true << false;
    QTest::newRow("tool window") << "Cisco WebEx Meeting Center" << true << false << true << false;
    QTest::newRow("owned dialog") << "Cisco WebEx Meeting Center" << false << true << true << false;
    QTest::newRow("gone") << "Cisco WebEx Meeting Center" << false << false << false << false;
    QTest::newRow("other program") << "Cisco WebEx" << false << false << true << false;
}

void tst_deskmailbox::conferenceWindowRules()
{
    QFETCH(QString, title);
    QFETCH(bool, tool);
    QFETCH(bool, owned);
    QFETCH(bool, valid);
    QFETCH(bool, found);
    DeskTopWidget *desk = m_place->desk();
    FakeWindows windows;
    windows.add(QStringLiteral("Editor"));
    windows.add(title, tool, owned, valid);
    // A window behind the tested one makes the difference visible: 2 visited if the search stops
    // at a match, 3 if it runs through the list.
    windows.add(QStringLiteral("Terminal"));
    arm();
    desk->checkWebexBeginSlot();
    QCOMPARE(windows.enumerations, 1);
    // The enumeration stops at the conference window.
    QCOMPARE(windows.visited, found ? 2 : 3);
    // A match stops the polling before anything is recorded; without one the timer keeps running
    // for the next look.
    QCOMPARE(desk->webexBeginTimer()->isActive(), !found);
    QCOMPARE(m_place->askedTexts(), found ? QStringList{RecordQuestion} : QStringList());
}

void tst_deskmailbox::declinedRecordingReleasesTheSegment()
{
    DeskTopWidget *desk = m_place->desk();
    FakeWindows windows;
    windows.add(Meeting);
    arm();
    // Checked before the answer, so that the missing segment afterwards is known to come from the
    // refusal and not from a command that never took it.
    QCOMPARE(ownerText(), QStringLiteral("Tessaron"));
    m_place->prompts.queue(QDialog::Rejected);
    desk->checkWebexBeginSlot();
    QCOMPARE(m_place->askedTexts(), QStringList{RecordQuestion});
    QCOMPARE(ownerText(), QStringLiteral("<none>"));
    QVERIFY(!desk->webexBeginTimer()->isActive());
    QVERIFY(!desk->isWebexRecording());
    QVERIFY(desk->isUploadIdle() && !desk->isUploading());
    QVERIFY(m_started.isEmpty());
}

void tst_deskmailbox::conferenceIsRecordedAndHandedOver()
{
    DeskTopWidget *desk = m_place->desk();
    m_place->monitor.publishUserInfo(teacher());
    desk->setCurrentUser(teacher());
    // A fixed time makes the file name predictable: the 7th at 15:04:05 with class id 42 gives
    // 42_CPMS_7_03_04_05.flv.
    desk->setRecordingClock([] { return QDateTime(QDate(2026, 3, 7), QTime(15, 4, 5)); });
    FakeWindows windows;
    windows.add(QStringLiteral("Editor"));
    arm();
    QSignalSpy rec(desk, &DeskTopWidget::sigWebexRec);
    m_place->prompts.queue(QDialog::Accepted);
    // The window is added after the command was armed, as a conference may open later than the
    // command that announces it.
    windows.add(QStringLiteral("Lesson - Cisco WebEx Meeting Center"));
    desk->checkWebexBeginSlot();

    const QString file = AppDirPath + QStringLiteral("/kovaRecFiles/42_CPMS_7_03_04_05.flv");
    QCOMPARE(desk->bubbleTip()->tipText(), QStringLiteral("Are automatically recorded course for you"));
    QCOMPARE(desk->notifyType(), -1);
    QCOMPARE(m_started, QStringList{file});
    QCOMPARE(desk->recFilePath(), file);
    QCOMPARE(rec.size(), 1);
    QCOMPARE(rec.at(0).at(0).toBool(), true);
    QVERIFY(desk->isWebexRecording());
    // Neither idle nor uploading is the recording state. Uploading becomes true once the
    // conference window has gone.
    QVERIFY(!desk->isUploadIdle() && !desk->isUploading());
    QVERIFY(desk->webexRunTimer()->isActive());
    QCOMPARE(desk->webexRunTimer()->interval(), DeskTopWidget::WebexRunMs);
    QCOMPARE(desk->uploadingFiles(), QStringList{file});

    // While the conference goes on, nothing changes.
    desk->checkWebexRunningSlot();
    QVERIFY(desk->isWebexRecording() && !desk->isUploading());

    // The conference window closes: the next look ends the recording.
    windows.windows.removeLast();
    desk->checkWebexRunningSlot();
    QCOMPARE(rec.size(), 2);
    QCOMPARE(rec.at(1).at(0).toBool(), false);
    QVERIFY(!desk->isWebexRecording());
    QVERIFY(!desk->webexRunTimer()->isActive());
    QVERIFY(!m_recorder->isCapturing());
    QCOMPARE(desk->uploadFilePath(), file);
    QCOMPARE(ownerText(), QStringLiteral("<none>"));
    QVERIFY(desk->isUploading());
    // The hand-over queues it for upload under its class id.
    QTRY_COMPARE(rows(QStringLiteral("select count(*) from INTERRUPT_UPLOAD where FILE_CLASSID='42'")), 1);
    // Takes the file out of the queue again while the queue still exists; cleanup() destroys it
    // next.
    m_queue->deleteUpload(file);
}

void tst_deskmailbox::boardRecordingDropsTheCommand()
{
    DeskTopWidget *desk = m_place->desk();
    FakeWindows windows;
    windows.add(Meeting);
    arm();
    // Switched on after arming, so the board starts between the command and the look for the
    // window. Although a conference window is there, the teacher is not asked and the segment is
    // given back.
    desk->setBoardRecordingCheck([] { return true; });
    desk->checkWebexBeginSlot();
    QVERIFY(!desk->webexBeginTimer()->isActive());
    QVERIFY(m_place->askedTexts().isEmpty());
    QVERIFY(m_started.isEmpty());
    QVERIFY(desk->isUploadIdle());
    QCOMPARE(ownerText(), QStringLiteral("<none>"));
}

void tst_deskmailbox::neverFoundPollsOn()
{
    DeskTopWidget *desk = m_place->desk();
    FakeWindows windows;
    windows.add(QStringLiteral("Editor"));
    // Set before arm(), which starts the timer. Here the timer runs by itself instead of the test
    // calling the slot, so the count of 5 shows that polling continues after looks that found
    // nothing.
    desk->setWebexPollMs(5, 5);
    arm();
    QTRY_VERIFY(windows.enumerations >= 5);
    QVERIFY(desk->webexBeginTimer()->isActive());
    QVERIFY(m_place->askedTexts().isEmpty());
    QVERIFY(m_started.isEmpty());
    QVERIFY(!desk->isWebexRecording());
}

void tst_deskmailbox::frameProcessIsEnded()
{
    DeskTopWidget *desk = m_place->desk();
    auto *process = new QProcess;
    // Sleeps 60 seconds, far longer than the wait below, so the process cannot pass the test by
    // ending on its own.
    process->start(QStringLiteral("sleep"), {QStringLiteral("60")});
    QVERIFY(process->waitForStarted());
    // The test does not delete the process itself; the signal shows that the panel disposed of it.
    QSignalSpy gone(process, &QObject::destroyed);
    desk->setFrameProcess(process);
    desk->sltFramProExit();
    QTRY_VERIFY(gone.size() == 1);
    // Nothing was recorded, so nothing goes to the upload.
    QCOMPARE(rows(QStringLiteral("select count(*) from INTERRUPT_UPLOAD")), 0);
    // Called again with the process already gone: the slot has to cope with having nothing to end.
    desk->sltFramProExit();
}

// The moc file is included below because a class with Q_OBJECT is declared in this source file and
// not in a header.
KOVA_TEST_MAIN(tst_deskmailbox)
#include "tst_deskmailbox.moc"
