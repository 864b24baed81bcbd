/*
 * Exercises the recording and upload controller inside a board window, with real shared-memory
 * segments, a local cloud server and an upload queue around it. A recording test runs from
 * pressRecord(), which claims the marker and opens the region overlay, through startRecording(),
 * which answers the save dialog, to pressStop(), which gives the marker back. An upload test
 * writes a user into the shared segment, starts the upload and then looks at the queue and the
 * INTERRUPT_UPLOAD table. MessageBoxCount, UploadUser and GlobalUploadManage are globals that the
 * tested code shares, so init() and cleanup() set them up and take them down in a fixed order.
 * Quiet times are tested on hand-driven clocks instead of by waiting.
 */
#include "board/MessageBoxCount.h"
#include "cloud/CloudApi.h"
#include "cloud/MonitorThread.h"
#include "cloud/dataBaseConn.h"
#include "main/ProgramGlobals.h"
#include "platform/SharedSegment.h"
#include "recording/ClassRecordWin.h"
#include "recording/CloudUpLoad.h"
#include "recording/ProgressWindow.h"
#include "recording/RecordSettingDialog.h"
#include "recording/ScreenCapWid.h"
#include "recording/UploadManage.h"
#include "recording/recState.h"
#include "tests/board/WidgetFixture.h"
#include "tests/support/CloudCalls.h"
#include "tests/support/KovaTest.h"
#include "tests/support/LocalCloud.h"
#include "tools/ActionBar.h"
#include "tools/frmMain.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QWhatsThis>

#include <memory>

namespace {
// These texts are compared character for character, with their spacing and line break, so a change
// of wording in the controller has to be made here as well.
const QString BusyText = QStringLiteral("sorry,the Screen Capture function is running \nso you can't use it.");
const QString TeacherOnlyText = QStringLiteral("sorry,only the teacher account can use this function.");
const QString LoginFirstText = QStringLiteral("Please login first , and upload!!!");
const QString NetworkText = QStringLiteral("Please detect network status!");

// Every prompt with the modal-box count at the moment it was asked.
class CountedPrompts
{
public:
    CountedPrompts()
    {
        // The responder holds a pointer to this object, which therefore must stay where it is
        // until its destructor takes the responder out.
        PromptService::setResponder([this](const PromptRequest &request) {
            asked << request;
            counts << MessageBoxCount;
            // Runs before the answer is taken, so a test can work on the open dialog from here or
            // add the answer at the last moment.
            if (onAsk)
                onAsk(request);
            // With no answer left the reply is an invalid QVariant, so a test that expects a file
            // name has to queue it first.
            return answers.isEmpty() ? QVariant() : answers.takeFirst();
        });
    }
    ~CountedPrompts() { PromptService::setResponder(nullptr); }

    QStringList texts() const
    {
        QStringList all;
        // Messages and dialogs are told apart by their text, the other kinds by their title. An
        // expected empty list thus means that nothing at all was asked.
        for (const PromptRequest &r : asked)
            all << (r.kind == PromptRequest::Message || r.kind == PromptRequest::Dialog ? r.text : r.title);
        return all;
    }

    QList<PromptRequest> asked;
    // Grows in step with asked: counts.at(i) belongs to asked.at(i) as long as a test clears
    // neither.
    QList<int> counts;
    QList<QVariant> answers;
    std::function<void(const PromptRequest &)> onAsk;
};

// Whether the tip at the mouse is up; it is taken down again.
bool takeTip()
{
    bool shown = false;
    // Qt shows the tip in a private window class that has no public accessor, so it is looked up
    // by class name among the top-level widgets.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (QLatin1String(top->metaObject()->className()) == QLatin1String("QWhatsThat") && top->isVisible())
            shown = true;
    // Taken down even when none was found, so a later call reports only a tip shown after this
    // one.
    QWhatsThis::hideText();
    return shown;
}

// The other end of "ScreenRecShareMemory": the desktop panel or the sibling board.
class MarkerPeer
{
public:
    MarkerPeer() : m_segment(SharedSegment::key(QStringLiteral("ScreenRecShareMemory"))) {}

    void hold(const QByteArray &tag)
    {
        // The first call makes the segment and later ones rewrite it. While this object stays
        // attached the segment outlives the controller's own release.
        if (!m_segment.isAttached())
            QVERIFY(SharedSegment::create(m_segment, CloudUpLoad::MarkerBytes));
        m_segment.lock();
        // The whole segment is zeroed first: a short tag written over a longer one would otherwise
        // keep the tail of the old text. The tag must fit in MarkerBytes.
        memset(m_segment.data(), 0, size_t(m_segment.size()));
        memcpy(m_segment.data(), tag.constData(), size_t(tag.size()));
        m_segment.unlock();
    }
    // The segment's bytes as another program sees them; empty when nobody holds it.
    QByteArray bytes()
    {
        // A separate handle that attaches but never creates, so looking cannot bring the segment
        // into being. It detaches on return and does not keep the segment alive.
        QSharedMemory look(SharedSegment::key(QStringLiteral("ScreenRecShareMemory")));
        if (!look.attach(QSharedMemory::ReadOnly))
            return QByteArray();
        look.lock();
        const QByteArray data(static_cast<const char *>(look.constData()), look.size());
        look.unlock();
        return data;
    }
    // Built from a plain character pointer, so the text ends at the first zero byte. A missing
    // segment and a zeroed one both give an empty tag; use bytes() to tell them apart.
    QByteArray tag() { return QByteArray(bytes().constData()); }

private:
    QSharedMemory m_segment;
};
}

// The board-side recording and upload controller on the real board window: the course
// of a recording, the screen-recording marker, the quiet times and the upload's checks
// and hand-over against localcloud.
class tst_cloudupload : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void recordPressAgainstTheMarker_data();
    void recordPressAgainstTheMarker();
    void unusableSegmentCountsAsFree();
    void overlayMadeKeptAndMadeAgain();
    void pressesThatOpenNoOverlayOnlyLook_data();
    void pressesThatOpenNoOverlayOnlyLook();
    void regionChosenStartsAndStopEnds();
    void failedStartReleasesTheMarker_data();
    void failedStartReleasesTheMarker();
    void hotKeyQuietTime_data();
    void hotKeyQuietTime();
    void pauseQuietTime();
    void pauseFollowsEverywhereAndStopClearsIt();
    void uploadRefusals_data();
    void uploadRefusals();
    void closedDialogHandsNothingOver();
    void confirmedUploadIsHandedOver();
    void emptyTitleStoresNothing();
    void failedInsertStillQueues();
    void boardClosingHandsTheLessonOver();
    void emptyUserSegmentMeansTeacherOnly();
    void progressWindowStopHidesIt();
    void settingsStepSetsTheCamera();

private:
    CloudUpLoad *controller() const { return m_f->window.upLoad(); }
    Widget &window() const { return m_f->window; }
    void writeUser(const QString &type, const QString &id, const QString &realName = QStringLiteral("王芳"));
    void pressRecord();
    void pressStop();
    QString startRecording(const QString &name);
    QVariant rowValue(const QString &file, const char *column);

    // Started once and kept for all the tests, while the objects below are made anew for each one.
    std::unique_ptr<LocalCloud> m_cloud;
    std::unique_ptr<WindowFixture> m_f;
    std::unique_ptr<CountedPrompts> m_p;
    std::unique_ptr<MarkerPeer> m_peer;
    std::unique_ptr<UploadManage> m_queue;
    // Keeps the user segment in existence for as long as the test wants a user to be readable.
    std::unique_ptr<QSharedMemory> m_user;
};

void tst_cloudupload::initTestCase()
{
    m_cloud = std::make_unique<LocalCloud>();
    QVERIFY2(m_cloud->isRunning(), qPrintable(m_cloud->errorText()));
}

void tst_cloudupload::init()
{
    m_cloud->reset();
    m_f = std::make_unique<WindowFixture>();
    // The probe and the starter both report success, so a recording can begin without a readable
    // screen or a running encoder. Tests of a failed start replace the probe.
    m_f->window.screenCap()->setScreenSourceProbe([] { return true; });
    m_f->window.screenCap()->setEngineStarter([](const QByteArray &, int, int) { return true; });
    // Replaces the fixture's answers with ones that see the modal-box count.
    m_p = std::make_unique<CountedPrompts>();
    m_peer = std::make_unique<MarkerPeer>();
    m_queue = std::make_unique<UploadManage>();
    // The controller finds the queue through this global, so it has to be set before an upload is
    // handed over.
    GlobalUploadManage = m_queue.get();
    m_user = std::make_unique<QSharedMemory>(SharedSegment::key(QStringLiteral("UserInformation")));
    // Made here so that writeUser() has something to write into. A test that writes no user leaves
    // it without one.
    QVERIFY(SharedSegment::create(*m_user, MonitorThread::UserInfoSize));
    QSettings settings(m_f->dir.file(QStringLiteral("TZDesk.conf")), QSettings::IniFormat);
    // Written to the fixture's own configuration file, so the network library is looked for among
    // the built binaries.
    settings.setValue(QStringLiteral("Libraries/Tessaron_NetInterface"),
                      qEnvironmentVariable("KOVA_BIN_DIR") + QStringLiteral("/libTessaron_NetInterface.so"));
    CloudApi::setDomainName(m_cloud->url());
    resetMessageBoxCount();
}

// Takes things down from the controller outwards. The marker is released while the controller
// still exists, the window goes before the queue it uses, and the segments are let go last.
void tst_cloudupload::cleanup()
{
    if (controller())
        controller()->releaseScreenRecMarker();
    m_p.reset();
    m_f.reset();
    // Cleared before the queue is destroyed, so the global never points at a dead object.
    GlobalUploadManage = nullptr;
    m_queue.reset();
    // deleteLater() waits for an event loop that may not run between tests. Delivering those
    // events here makes the objects die before the segments are let go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_peer.reset();
    m_user.reset();
    UploadUser.clear();
}

// Plays the program that publishes the logged-in user: the record is turned into a list of texts
// and its bytes are put at the start of the segment.
void tst_cloudupload::writeUser(const QString &type, const QString &id, const QString &realName)
{
    USERINFO user;
    user.clear();
    user.UserID = id;
    user.UserType = type;
    user.UserRealname = realName;
    // Points the user's server at the local cloud, so requests made for this user arrive there.
    user.WebIp = m_cloud->host();
    const QByteArray bytes = MonitorThread::textListBytes(userRecordToList(user));
    m_user->lock();
    // Zeroes what a longer record may have left. The new bytes have to fit into UserInfoSize, as
    // the copy below does not check it.
    memset(m_user->data(), 0, size_t(m_user->size()));
    memcpy(m_user->data(), bytes.constData(), size_t(bytes.size()));
    m_user->unlock();
}

// The action bar's buttons as the board window wires them: the window's slot, then the
// controller's.
void tst_cloudupload::pressRecord()
{
    emit window().actionBar()->sendStartRecordSig();
}

void tst_cloudupload::pressStop()
{
    emit window().actionBar()->sendStopRecordSig();
}

// A region chosen on the overlay: the window's slot with the save dialog answered.
QString tst_cloudupload::startRecording(const QString &name)
{
    const QString file = m_f->dir.file(name);
    // The replaced engine starter writes no video, so the file that the upload will look for is
    // put there by hand.
    m_f->dir.write(name, QByteArray(3000, 'v'));
    // Queued before the slot is called, since the save dialog is asked during that call.
    m_p->answers << file;
    // Both corners belong to a QRect, so this region is 200 by 150 pixels: 239 - 40 + 1 and 179 -
    // 30 + 1.
    window().sltSetCaptureRect(QRect(QPoint(40, 30), QPoint(239, 179)));
    return file;
}

QVariant tst_cloudupload::rowValue(const QString &file, const char *column)
{
    dataBaseConn conn;
    QSqlQuery query(conn.database());
    // Placeholders stand for values only, so the column name is put into the text itself; the
    // callers pass fixed names. The file name is bound.
    query.prepare(QStringLiteral("select %1 from INTERRUPT_UPLOAD where FILE_NAME=?").arg(QLatin1String(column)));
    query.addBindValue(file);
    // A missing row and a failed query both end in an invalid QVariant, which the tests read as
    // "nothing stored".
    if (!query.exec() || !query.next())
        return QVariant();
    return query.value(0);
}

// Only the two tags of other programs refuse the press. No segment, an empty one, the board's own
// tag and an unknown text all end with the board's tag in place.
void tst_cloudupload::recordPressAgainstTheMarker_data()
{
    QTest::addColumn<QByteArray>("held");      // "-" no segment at all
    QTest::addColumn<bool>("busy");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("no segment") << QByteArray("-") << false << QByteArray("Vantrel");
    QTest::newRow("free") << QByteArray() << false << QByteArray("Vantrel");
    QTest::newRow("board's own") << QByteArray("Vantrel") << false << QByteArray("Vantrel");
    QTest::newRow("something else") << QByteArray("Somebody else") << false << QByteArray("Vantrel");
    QTest::newRow("desktop") << QByteArray("Tessaron") << true << QByteArray("Tessaron");
    QTest::newRow("sibling board") << QByteArray("Mirrolantis") << true << QByteArray("Mirrolantis");
}

void tst_cloudupload::recordPressAgainstTheMarker()
{
    QFETCH(QByteArray, held);
    QFETCH(bool, busy);
    QFETCH(QByteArray, after);
    if (held != "-")
        m_peer->hold(held);
    // Shown first, so that hiding the board for the overlay is a real change and not the state it
    // started in.
    window().show();
    pressRecord();
    QCOMPARE(m_peer->tag(), after);
    // The tag is followed by zeros to the segment's end.
    QCOMPARE(m_peer->bytes().mid(after.size()), QByteArray(CloudUpLoad::MarkerBytes - after.size(), '\0'));
    QCOMPARE(bool(controller()->regionOverlay), !busy);
    QCOMPARE(m_p->texts(), busy ? QStringList{BusyText} : QStringList());
    if (busy) {
        QCOMPARE(m_p->asked.at(0).title, QStringLiteral("Tips"));
        // The count is raised while the message is up; the check at the end finds it lowered
        // again.
        QCOMPARE(m_p->counts.at(0), 1);
        QVERIFY(window().isVisible());
    } else {
        QVERIFY(controller()->regionOverlay->isVisible());
        // The board steps aside for the desktop behind it.
        QVERIFY(window().isHidden());
    }
    QCOMPARE(MessageBoxCount, 0);
}

void tst_cloudupload::unusableSegmentCountsAsFree()
{
    // A key whose file cannot exist: the segment can be neither made nor found.
    QSharedMemory unusable;
    unusable.setNativeKey(m_f->dir.file(QStringLiteral("no such folder/marker")));
    // The result -1 means that nobody else is recording, and a segment that cannot be reached is
    // treated the same way. So a failure of shared memory does not block recording.
    QCOMPARE(claimScreenRecSegment(unusable, true), -1);
    QVERIFY(!unusable.isAttached());
    // Releasing a segment that was never attached has to be a call without effect.
    releaseScreenRecSegment(unusable);

    // A segment of another size is read up to its first zero byte only.
    QSharedMemory wide(SharedSegment::key(QStringLiteral("widemarker")));
    QVERIFY(SharedSegment::create(wide, 64));
    memset(wide.data(), 'x', 64);
    // Nine bytes are the eight letters and their closing zero, so the x bytes behind them are not
    // part of the tag.
    memcpy(wide.data(), "Tessaron", 9);
    QCOMPARE(claimScreenRecSegment(wide, true), 1);
    // The ninth byte is now an x and no zero is left in the 64 bytes. The text only begins with
    // the desktop's tag, which is not enough to refuse the claim.
    memcpy(wide.data(), "Tessaronx", 9);
    QCOMPARE(claimScreenRecSegment(wide, true), -1);
    // The claim writes 20 bytes, the seven letters and 13 zeros. Byte 21 still holds its x, so the
    // rest of a larger segment is left alone.
    QCOMPARE(QByteArray(static_cast<const char *>(wide.constData()), 21), QByteArray("Vantrel").leftJustified(20, '\0') + 'x');
}

void tst_cloudupload::overlayMadeKeptAndMadeAgain()
{
    pressRecord();
    // A QPointer turns null when the overlay is destroyed, which is how the deletion is seen
    // further down.
    QPointer<frmMain> first = controller()->regionOverlay;
    QVERIFY(first && first->isVisible());
    QSignalSpy escape(controller(), &CloudUpLoad::sigEscFrm);

    // Closed without a region: the marker stays, the overlay is kept and grabs again.
    first->exitFrmMain();
    QVERIFY(first->isHidden());
    QCOMPARE(m_peer->tag(), QByteArray("Vantrel"));
    bool ranModally = false;
    // The second press runs the kept overlay modally and does not return until it is closed. This
    // shot is set before the press and fires inside that nested loop, where the signal ends it;
    // without it the test would hang.
    QTimer::singleShot(0, this, [&] {
        ranModally = first->isVisible() && QApplication::activeModalWidget() == first;
        emit controller()->sigEscFrm();
    });
    pressRecord();
    QVERIFY(ranModally);
    // The same object was used again, not a new one with the same looks.
    QCOMPARE(controller()->regionOverlay, first);
    QVERIFY(first->isHidden());
    QCOMPARE(MessageBoxCount, 0);

    // A recording stopped: the board deletes the overlay and the next press makes one.
    startRecording(QStringLiteral("one.flv"));
    QVERIFY(controller()->recording);
    pressStop();
    // The controller lets go of the overlay at once, but the object itself dies only when the
    // deferred deletion is delivered in the next step.
    QVERIFY(!controller()->regionOverlay);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!first);
    // A newly made overlay is shown without a nested loop, so this press returns by itself, as the
    // first one did.
    pressRecord();
    QVERIFY(controller()->regionOverlay);
    QVERIFY(controller()->regionOverlay->isVisible());
}

// Commands 2 and 3 are those of the stop and upload buttons; the record button sets 1. The "-"
// again stands for no segment at all.
void tst_cloudupload::pressesThatOpenNoOverlayOnlyLook_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QByteArray>("held");
    QTest::addColumn<bool>("busy");
    QTest::newRow("stop, free") << 2 << QByteArray() << false;
    QTest::newRow("upload, free") << 3 << QByteArray() << false;
    QTest::newRow("stop, nobody") << 2 << QByteArray("-") << false;
    QTest::newRow("upload, desktop") << 3 << QByteArray("Tessaron") << true;
}

void tst_cloudupload::pressesThatOpenNoOverlayOnlyLook()
{
    QFETCH(int, command);
    QFETCH(QByteArray, held);
    QFETCH(bool, busy);
    if (held != "-")
        m_peer->hold(held);
    controller()->recordCommand = command;
    // The hot key acts with the last button's command.
    controller()->respond_StartAVIRecord();
    QVERIFY(!controller()->regionOverlay);
    QCOMPARE(m_p->texts(), busy ? QStringList{BusyText} : QStringList());
    // The segment holds exactly what it held before, so a press that opens no overlay claims
    // nothing.
    QCOMPARE(m_peer->tag(), held == "-" ? QByteArray() : held);
    // The look must also let go of the segment: a handle left attached would keep it alive for the
    // other programs.
    QVERIFY(!screenRecMemory.isAttached());
    // The desktop may record now; the record button still works afterwards.
    if (!busy) {
        // The press above started the quiet time. Without this stop the record press would fall
        // into it and be ignored.
        controller()->startTimer.stop();
        pressRecord();
        QCOMPARE(controller()->recordCommand, 1);
        QVERIFY(controller()->regionOverlay);
        QCOMPARE(m_peer->tag(), QByteArray("Vantrel"));
    }
}

void tst_cloudupload::regionChosenStartsAndStopEnds()
{
    pressRecord();
    QSignalSpy start(controller(), &CloudUpLoad::mStartScreenCap);
    QSignalSpy stop(controller(), &CloudUpLoad::mStopScreenCapSig);
    // Left over from an earlier request, as it were; the start of a new recording has to clear it.
    controller()->pendingUpload = true;
    window().hide();
    const QString file = startRecording(QStringLiteral("lesson.flv"));
    QCOMPARE(start.size(), 1);
    QVERIFY(controller()->recording);
    QVERIFY(!controller()->pendingUpload);
    QCOMPARE(controller()->recordFile, file);
    // A hidden board stays hidden.
    QVERIFY(window().isHidden());
    QCOMPARE(m_peer->tag(), QByteArray("Vantrel"));

    // A second region while recording changes nothing.
    controller()->startCaptureInRect();
    QCOMPARE(start.size(), 1);

    // Set by hand to stand for the last lesson's confirmation. Stopping has to drop it, or the new
    // lesson would count as confirmed.
    controller()->lessonDetails->accepted = true;
    pressStop();
    QCOMPARE(stop.size(), 1);
    QVERIFY(!controller()->recording);
    QVERIFY(!controller()->lessonDetails->accepted);
    // The file name outlives the stop because the upload that follows takes it from here.
    QCOMPARE(controller()->recordFile, file);
    // The peer holds no segment in this test, so the release may make the segment vanish or leave
    // it zeroed. Both mean that the marker is free.
    QVERIFY(m_peer->bytes().isEmpty() || m_peer->tag().isEmpty());
    QVERIFY(!window().screenCap()->isCapturing());
    QVERIFY(!window().actionBar()->clockTimer()->isActive());
}

void tst_cloudupload::failedStartReleasesTheMarker_data()
{
    QTest::addColumn<bool>("noDriver");
    QTest::newRow("save dialog cancelled") << false;
    QTest::newRow("screen cannot be read") << true;
}

void tst_cloudupload::failedStartReleasesTheMarker()
{
    QFETCH(bool, noDriver);
    // The peer keeps the segment in existence, so after the release its bytes can be read and
    // shown to be zero.
    m_peer->hold(QByteArray());
    pressRecord();
    QCOMPARE(m_peer->tag(), QByteArray("Vantrel"));
    // One case gets a valid file name and fails on the screen, the other fails on the empty name
    // before that.
    if (noDriver) {
        window().screenCap()->setScreenSourceProbe([] { return false; });
        m_p->answers << m_f->dir.file(QStringLiteral("x.flv"));
    } else {
        m_p->answers << QString();
    }
    window().sltSetCaptureRect(QRect(10, 10, 200, 150));
    QVERIFY(!controller()->recording);
    // The whole segment is compared and not just the tag, so a release that cleared only the first
    // byte would fail here.
    QCOMPARE(m_peer->bytes(), QByteArray(CloudUpLoad::MarkerBytes, '\0'));
    QVERIFY(controller()->recordFile.isEmpty());
    if (noDriver)
        QVERIFY(controller()->regionOverlay->isHidden());
}

// Times are in milliseconds from the first press. An ignored press starts the 2000 anew: after
// 3000, a press at 4999 comes 1999 later and is still ignored, while one at 5000 acts.
void tst_cloudupload::hotKeyQuietTime_data()
{
    QTest::addColumn<QList<int>>("presses");
    QTest::addColumn<int>("acts");
    QTest::newRow("0, 1500, 3000") << QList<int>{0, 1500, 3000} << 1;
    QTest::newRow("then 4999") << QList<int>{0, 1500, 3000, 4999} << 1;
    QTest::newRow("then 5000") << QList<int>{0, 1500, 3000, 5000} << 2;
    QTest::newRow("0, 2000") << QList<int>{0, 2000} << 2;
}

void tst_cloudupload::hotKeyQuietTime()
{
    QFETCH(QList<int>, presses);
    QFETCH(int, acts);
    // Every press that acts meets the sibling board's tag and says so.
    m_peer->hold("Mirrolantis");
    CloudUpLoad *c = controller();
    c->startTimer.setManualClock(true);
    int now = 0;
    for (int at : presses) {
        // The clock takes steps, not times: for presses at 0, 1500 and 3000 it is moved by 0, 1500
        // and 1500.
        c->startTimer.advance(at - now);
        now = at;
        c->respond_StartAVIRecord();
        // Holds after acting and ignored presses alike, since both start the wait again.
        QVERIFY(c->startTimer.isActive());
        QCOMPARE(c->startTimer.interval(), 2000);
    }
    QCOMPARE(m_p->texts().count(BusyText), acts);
    c->startTimer.advance(2000);
    QVERIFY(!c->startTimer.isActive());
}

// A pause takes effect 1000 milliseconds after the last press of a burst, so several quick presses
// make one change. The hot key for recording works the other way round and acts on the first.
void tst_cloudupload::pauseQuietTime()
{
    CloudUpLoad *c = controller();
    c->pauseTimer.setManualClock(true);
    // Not recording: a press does nothing.
    c->respond_PauseAVIRecord();
    QVERIFY(!c->pauseTimer.isActive());

    // Set directly, because only the timing is tested and no capture is needed.
    c->recording = true;
    int now = 0;
    for (int at : {0, 500, 900}) {
        c->pauseTimer.advance(at - now);
        now = at;
        c->respond_PauseAVIRecord();
    }
    // The last press was at 900, so the pause is due at 1900. This step of 999 stops one
    // millisecond short of it and the next completes it.
    c->pauseTimer.advance(1899 - now);
    QVERIFY(!c->paused);
    c->pauseTimer.advance(1);
    QVERIFY(c->paused);
    QVERIFY(!c->pauseTimer.isActive());
    // The timer fires once per burst; if it repeated, the pause would be taken back during these
    // 5000 milliseconds.
    c->pauseTimer.advance(5000);
    QVERIFY(c->paused);
}

void tst_cloudupload::pauseFollowsEverywhereAndStopClearsIt()
{
    CloudUpLoad *c = controller();
    c->pauseTimer.setManualClock(true);
    pressRecord();
    startRecording(QStringLiteral("p.flv"));
    // The four frames exist only after a region was chosen, and the loops below use them without a
    // check.
    QVERIFY(window().captureFrame(0));
    // The encoder is played here; the recorder's own pause is its tests' business.
    window().screenCap()->stopCapture();
    ActionBar *bar = window().actionBar();

    c->respond_PauseAVIRecord();
    // Lets the whole quiet time pass, so this press is settled and the next one counts as a new
    // one.
    c->pauseTimer.advance(1000);
    QVERIFY(c->paused);
    QVERIFY(!window().recordingState()->recordingShown());
    for (int side = 0; side < 4; ++side)
        QVERIFY(window().captureFrame(side)->isHidden());
    QVERIFY(!bar->clockTimer()->isActive());

    c->respond_PauseAVIRecord();
    c->pauseTimer.advance(1000);
    QVERIFY(!c->paused);
    QVERIFY(window().recordingState()->recordingShown());
    for (int side = 0; side < 4; ++side)
        QVERIFY(window().captureFrame(side)->isVisible());
    QVERIFY(bar->clockTimer()->isActive());

    // Stopped while paused, with a pause press still waiting: the next recording starts
    // running, and its first press pauses.
    c->respond_PauseAVIRecord();
    c->pauseTimer.advance(1000);
    QVERIFY(c->paused);
    // This press is not given its 1000 milliseconds. If the stop left it waiting, it would fire in
    // the next recording and pause it without anybody asking.
    c->respond_PauseAVIRecord();
    pressStop();
    QVERIFY(!c->paused);
    QVERIFY(!c->pauseTimer.isActive());
    pressRecord();
    startRecording(QStringLiteral("q.flv"));
    window().screenCap()->stopCapture();
    // The flag starts out false again, so one press pauses; a pause carried over from the last
    // recording would be lifted by it instead.
    c->respond_PauseAVIRecord();
    c->pauseTimer.advance(1000);
    QVERIFY(c->paused);
}

// The rows follow the order of the checks: account type, user id, network, then the recording.
// Each row passes the checks before its own, so its text names the one that stopped it.
void tst_cloudupload::uploadRefusals_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("network");
    QTest::addColumn<int>("recordingState");   // 0 nothing recorded, 1 recording, 2 recorded
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("className");
    QTest::newRow("student") << "1" << "10001" << true << 2 << TeacherOnlyText << "QMessageBox";
    QTest::newRow("nobody") << "" << "" << true << 2 << TeacherOnlyText << "QMessageBox";
    QTest::newRow("teacher without id") << "2" << "" << true << 2 << LoginFirstText << "HintDialog";
    QTest::newRow("no network") << "2" << "10002" << false << 2 << NetworkText << "HintDialog";
    QTest::newRow("nothing recorded") << "2" << "10002" << true << 0 << QString() << QString();
    QTest::newRow("still recording") << "2" << "10002" << true << 1 << QString() << QString();
}

void tst_cloudupload::uploadRefusals()
{
    QFETCH(QString, type);
    QFETCH(QString, id);
    QFETCH(bool, network);
    QFETCH(int, recordingState);
    QFETCH(QString, said);
    QFETCH(QString, className);
    writeUser(type, id);
    if (!network)
        QVERIFY(m_cloud->setFault(QStringLiteral("getHttpAddr"), QStringLiteral("wrong-code")));
    const QString file = m_f->dir.file(QStringLiteral("r.flv"));
    if (recordingState > 0)
        controller()->setRecordFile(file);
    controller()->recording = recordingState == 1;
    // Starts at 2 and not 0, so that a count reset to zero on the way out is told from one
    // properly lowered again.
    MessageBoxCount = 2;

    window().sltUpLoad();
    QCOMPARE(MessageBoxCount, 2);
    QCOMPARE(m_p->texts(), said.isEmpty() ? QStringList() : QStringList{said});
    if (!said.isEmpty()) {
        QCOMPARE(m_p->asked.at(0).className, className);
        // Raised by the upload and once more by its box.
        QCOMPARE(m_p->counts.at(0), 4);
    } else {
        QVERIFY2(takeTip(), "no tip at the mouse");
    }
    // Each refusal leaves the wish to upload standing, and the file name below stays too, so
    // nothing of the lesson is lost.
    QVERIFY(controller()->pendingUpload);
    QVERIFY(!controller()->lessonDetails->isVisible());
    QVERIFY(m_queue->activeUploads().isEmpty());
    QCOMPARE(controller()->recordFile, recordingState > 0 ? file : QString());
    // The lists were asked for before the user was looked at (the subjects only with an id).
    const QStringList functions = CloudCalls::functions(m_cloud->log());
    QCOMPARE(functions.contains(QStringLiteral("getUserSubject")), !id.isEmpty());
    QVERIFY(functions.contains(QStringLiteral("getUserGrade")));
    // The shared user is copied into the global even when the upload is then refused.
    QCOMPARE(UploadUser.UserType, type);
}

void tst_cloudupload::closedDialogHandsNothingOver()
{
    writeUser(QStringLiteral("2"), QStringLiteral("10002"));
    const QString file = m_f->dir.file(QStringLiteral("c.flv"));
    controller()->setRecordFile(file);
    // The teacher looks at the details and closes the dialog with its cross.
    m_p->onAsk = [this](const PromptRequest &r) {
        // Other prompts pass through the same hook, so only the details dialog is acted on.
        if (r.className == QLatin1String("ClassRecordWin")) {
            QVERIFY(controller()->lessonDetails->isVisible());
            QTest::mouseClick(controller()->lessonDetails->closeButton(), Qt::LeftButton);
        }
    };
    window().sltUpLoad();
    QVERIFY(!controller()->lessonDetails->accepted);
    QVERIFY(!controller()->lessonDetails->isVisible());
    // Closing the dialog is a postponement: file and request both stay, and a later press can
    // offer the lesson again.
    QCOMPARE(controller()->recordFile, file);
    QVERIFY(controller()->pendingUpload);
    QVERIFY(!rowValue(file, "ID").isValid());
    QVERIFY(m_queue->activeUploads().isEmpty());
    QCOMPARE(MessageBoxCount, 0);
    // The dialog ran with the count raised by the upload and by itself.
    QCOMPARE(m_p->counts.value(0), 2);
    // Centred with the start-up screen size, 430 pixels taken from the height.
    QCOMPARE(controller()->lessonDetails->pos(),
             QPoint((ScreenWidth - 600) / 2, (ScreenHeight - 430) / 2));
}

void tst_cloudupload::confirmedUploadIsHandedOver()
{
    writeUser(QStringLiteral("2"), QStringLiteral("10002"));
    const QString file = m_f->dir.file(QStringLiteral("lesson.flv"));
    m_f->dir.write(QStringLiteral("lesson.flv"), QByteArray(5000, 'l'));
    controller()->setRecordFile(file);
    m_p->onAsk = [this](const PromptRequest &r) {
        if (r.className != QLatin1String("ClassRecordWin"))
            return;
        // The dialog is the controller's own and is already filled at this moment, so the test
        // only changes what a teacher would.
        ClassRecordWin *d = controller()->lessonDetails;
        // The teacher's own title and the second grade.
        d->titleBox()->clear();
        QTest::keyClicks(d->titleBox(), QStringLiteral("Fractions"));
        d->gradeBox()->setCurrentIndex(1);
        QTest::mouseClick(d->okButton(), Qt::LeftButton);
    };
    // Made before the upload, as a spy records only what is emitted after its construction.
    QSignalSpy inform(m_queue.get(), &UploadManage::sigUploadInform);
    window().sltUpLoad();

    CloudUpLoad *c = controller();
    QVERIFY(c->lessonDetails->accepted);
    QVERIFY(!c->pendingUpload);
    QVERIFY(c->uploadStarted);
    // The name is given up with the hand-over, which is why the second press further down finds
    // nothing to upload.
    QVERIFY(c->recordFile.isEmpty());
    QCOMPARE(MessageBoxCount, 0);
    const QString classId = rowValue(file, "FILE_CLASSID").toString();
    // Twelve digits from the time, two each for year, month, day, hour, minute and second; the
    // next check reads them back as a date.
    QCOMPARE(classId.size(), 12);
    QVERIFY(QDateTime::fromString(classId, QStringLiteral("yyMMddHHmmss")).isValid());
    QCOMPARE(rowValue(file, "USER_NAME").toString(), QStringLiteral("10002"));
    QCOMPARE(rowValue(file, "SPEAKER").toString(), QStringLiteral("王芳"));
    QCOMPARE(rowValue(file, "TITLE").toString(), QStringLiteral("Fractions"));
    // The subject was left alone, so the first one of the cloud's list is stored, next to the
    // second grade chosen in the hook.
    QCOMPARE(rowValue(file, "SUBJECT_ID").toString(), QStringLiteral("GS001"));
    QCOMPARE(rowValue(file, "GRADE_ID").toString(), QStringLiteral("G0004"));
    QVERIFY(m_queue->hasTask(file));
    const UploadTask task = m_queue->task(file);
    QCOMPARE(task.title, QStringLiteral("Fractions"));
    QCOMPARE(task.uploadKind, 1);
    QCOMPARE(task.gradeId, QStringLiteral("G0004"));
    QVERIFY(m_queue->activeUploads().contains(file));
    // The announcement carries the same id as the stored row, which is what ties the two together.
    QCOMPARE(inform.value(0).value(0).toString(), classId);
    // The bar leaves its recording panel.
    QVERIFY(window().actionBar()->button(QStringLiteral("Record"))->isVisibleTo(window().actionBar()));

    // Offered once: a second press only shows the tip.
    m_p->asked.clear();
    window().sltUpLoad();
    QVERIFY(takeTip());
    for (const PromptRequest &r : m_p->asked)
        QVERIFY(r.className != QLatin1String("ClassRecordWin"));
}

void tst_cloudupload::emptyTitleStoresNothing()
{
    writeUser(QStringLiteral("2"), QStringLiteral("10002"));
    // The upload slot normally loads the user. queueUpload() is called directly here, so the
    // global has to be filled by hand.
    UploadUser = readSharedUserInfo();
    const QString file = m_f->dir.file(QStringLiteral("e.flv"));
    controller()->lessonDetails->prepare(file);
    controller()->lessonDetails->titleBox()->clear();
    controller()->pendingUpload = true;
    // Goes past the dialog and its own check of the title, so the refusal seen here is that of
    // queueUpload() itself.
    controller()->queueUpload();
    // The request is dropped even though nothing was queued.
    QVERIFY(!controller()->pendingUpload);
    QVERIFY(!controller()->uploadStarted);
    QVERIFY(!rowValue(file, "ID").isValid());
    QVERIFY(!m_queue->hasTask(file));
}

void tst_cloudupload::failedInsertStillQueues()
{
    writeUser(QStringLiteral("2"), QStringLiteral("10002"));
    UploadUser = readSharedUserInfo();
    {
        dataBaseConn conn;
        // The trigger aborts every insert into the table, so storing the row fails while the
        // database stays readable. The braces end this connection object before the controller
        // does its work.
        QVERIFY(QSqlQuery(conn.database())
                    .exec(QStringLiteral("create trigger refuse before insert on INTERRUPT_UPLOAD "
                                         "begin select raise(abort, 'refused'); end")));
    }
    const QString file = m_f->dir.file(QStringLiteral("f.flv"));
    m_f->dir.write(QStringLiteral("f.flv"), QByteArray(100, 'f'));
    controller()->lessonDetails->prepare(QString(file).replace(QLatin1Char('/'), QLatin1Char('\\')));
    controller()->queueUpload();
    QVERIFY(!rowValue(file, "ID").isValid());
    // Backslashes of the dialog's path become slashes.
    QVERIFY(m_queue->hasTask(file));
    // The stored row and the queue are independent here: a failed insert loses the record of the
    // upload, not the upload.
    QVERIFY(controller()->uploadStarted);
}

void tst_cloudupload::boardClosingHandsTheLessonOver()
{
    writeUser(QStringLiteral("2"), QStringLiteral("10002"));
    CloudUpLoad *c = controller();
    // An earlier lesson's details still stand in the dialog.
    UploadUser = readSharedUserInfo();
    // A subject name that the cloud does not have. Were the dialog not filled again on closing,
    // the task's title would begin with "Old".
    c->lessonDetails->setSubjectList({{QStringLiteral("GS009"), QStringLiteral("Old")}});
    c->lessonDetails->prepare(m_f->dir.file(QStringLiteral("old.flv")));

    pressRecord();
    const QString file = startRecording(QStringLiteral("closing.flv"));
    // Upload asked for during the recording: only the tip.
    window().sltUpLoad();
    QVERIFY(takeTip());
    // The request is remembered and not refused for good; closing the board acts on it.
    QVERIFY(c->pendingUpload);
    QVERIFY(!m_queue->hasTask(file));

    QSignalSpy stop(c, &CloudUpLoad::mStopScreenCapSig);
    // One call has to stop the recording, release the marker and queue the lesson, with no dialog
    // to confirm it.
    QVERIFY(window().mClose());
    QCOMPARE(stop.size(), 1);
    QVERIFY(!c->recording);
    QVERIFY(!c->pendingUpload);
    QVERIFY(m_peer->tag().isEmpty());
    QVERIFY(m_queue->hasTask(file));
    const UploadTask task = m_queue->task(file);
    QCOMPARE(task.videoFile, file);
    QVERIFY2(task.title.startsWith(QStringLiteral("语文CourseRec")), qPrintable(task.title));
    QCOMPARE(rowValue(file, "FILE_CLASSID").toString().size(), 12);
    // The board quits once, and only after the lesson was queued does the test look at it.
    QCOMPARE(m_f->quits, 1);
}

void tst_cloudupload::emptyUserSegmentMeansTeacherOnly()
{
    // Nothing was written, so the segment is all zeros and the record comes back with its
    // defaults.
    const USERINFO user = readSharedUserInfo();
    QCOMPARE(user.UserSex, 1);
    QCOMPARE(user.ConnectState, false);
    QVERIFY(user.UserType.isEmpty());
    // A list that claims more texts than its bytes hold is no user either.
    m_user->lock();
    memset(m_user->data(), 0, size_t(m_user->size()));
    // The bytes stand where the list keeps its number of texts. In either byte order that is at
    // least 4096, with only zeros behind it, so the reader must notice that the list is cut short.
    const uchar count[] = {0x00, 0x10, 0x00, 0x00};
    memcpy(m_user->data(), count, 4);
    m_user->unlock();
    QVERIFY(readSharedUserInfo().UserID.isEmpty());
    QVERIFY(!controller()->checkTeacherLogin());
    QCOMPARE(m_p->texts(), QStringList{TeacherOnlyText});
    // Lets go of the segment, so there is nothing to attach to; the reader then falls back to the
    // same defaults.
    m_user.reset();
    QCOMPARE(readSharedUserInfo().UserSex, 1);
}

void tst_cloudupload::progressWindowStopHidesIt()
{
    CloudUpLoad *c = controller();
    ProgressWindow *progress = c->progressWindow;
    QVERIFY(progress->isHidden());
    // A window without a parent is not destroyed or hidden along with the board's widgets by Qt.
    QVERIFY(!progress->parent());
    progress->show();
    QTest::mouseClick(progress->stopButton(), Qt::LeftButton);
    // Nothing was handed over: the window stays.
    QVERIFY(progress->isVisible());
    // The stop button acts only on a started upload. It then hides the window and clears the flag,
    // so a further press would find nothing to stop.
    c->uploadStarted = true;
    QTest::mouseClick(progress->stopButton(), Qt::LeftButton);
    QVERIFY(progress->isHidden());
    QVERIFY(!c->uploadStarted);
}

void tst_cloudupload::settingsStepSetsTheCamera()
{
    // The temporary object writes its value to the file when it is destroyed at the end of the
    // statement, before the controller reads the setting. The path is relative to the working
    // directory.
    QSettings(QStringLiteral("./RecordSetting.ini"), QSettings::IniFormat).setValue(QStringLiteral("isOpenCamera"), 1);
    MessageBoxCount = 0;
    controller()->respond_CaptureSet();
    QCOMPARE(m_p->asked.value(0).className, QStringLiteral("RecordSettingDialog"));
    // The settings dialog raises the count like the message boxes do and lowers it when it is
    // done.
    QCOMPARE(m_p->counts.value(0), 1);
    QCOMPARE(MessageBoxCount, 0);
    QVERIFY(window().screenCap()->useCamera);
}

KOVA_TEST_MAIN(tst_cloudupload)
#include "tst_cloudupload.moc"
