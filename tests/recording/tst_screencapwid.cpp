/*
 * Drives ScreenCapWid, the recorder front end, through whole recordings and through the ways a
 * start can be refused, then checks the written files with ffprobe and the globals shared with the
 * capture engine. Each test starts from a fresh settings file that names the camera and the sound
 * device; useEncoder adds the encoder library and has to run before the recording starts. Dialog
 * answers come from ScriptedPrompts, which also records what was asked. In the pause tests the
 * engine loads the order encoder and NotingPcmSource writes its own events into the same notes, so
 * one list shows the order of picture and sound steps.
 */
#include "board/MessageBoxCount.h"
#include "camerapreview/QuadrivoPreview.h"
#include "encoder/QuadrivoCapture.h"
#include "main/ProgramGlobals.h"
#include "platform/InstallSettings.h"
#include "platform/PcmSource.h"
#include "platform/WaveInDevice.h"
#include "recording/PcmCapture.h"
#include "recording/ScreenCapWid.h"
#include "recording/ScreenCaptureEngine.h"
#include "tests/support/KovaTest.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScriptedPrompts.h"

#include <QLibrary>
#include <QScreen>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cstring>
#include <thread>

namespace {
const char LavfiCamera[] = "lavfi:testsrc=size=640x480:rate=10";

// codec_name,codec_type for every stream of the file, in order.
QStringList streams(const QString &file)
{
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"),
                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                 QStringLiteral("stream=codec_type,codec_name"), QStringLiteral("-of"),
                 QStringLiteral("csv=p=0"), file});
    // The result is not looked at: an ffprobe that does not start, or prints nothing within the
    // minute, gives an empty list, and the callers' contains checks then fail.
    probe.waitForFinished(60000);
    QStringList found;
    for (const QByteArray &line : probe.readAllStandardOutput().split('\n'))
        if (!line.trimmed().isEmpty())
            found << QString::fromUtf8(line.trimmed());
    return found;
}

// Builds a preview whose device fields are set by hand, so a test decides whether there is a
// camera. An empty device name clears devExist. The raw pointer goes straight into a ScreenCapWid,
// and the tests do not delete it themselves.
QuadrivoPreview *previewOf(const QByteArray &device)
{
    auto *preview = new QuadrivoPreview;
    std::memset(preview->devName, 0, 100);
    // At most 99 bytes go into the 100 just zeroed, so a name that is too long is cut and still
    // ends in a zero byte.
    std::memcpy(preview->devName, device.constData(), size_t(qMin(device.size(), 99)));
    preview->devExist = !device.isEmpty();
    return preview;
}

// The order encoder's notes, shared by the library the engine loads and this test.
struct OrderEncoder
{
    QLibrary library;
    // The three entry points stay null until load has resolved them.
    void (*note)(const char *) = nullptr;
    const char *(*events)() = nullptr;
    void (*reset)(int, int) = nullptr;

    // Succeeds only when all three symbols are found. note and log call through the pointers
    // without a check, so nothing may use them after a false answer; initTestCase stops the run in
    // that case.
    bool load(const QString &file)
    {
        library.setFileName(file);
        if (!library.load())
            return false;
        note = reinterpret_cast<void (*)(const char *)>(library.resolve("order_encoder_note"));
        events = reinterpret_cast<const char *(*)()>(library.resolve("order_encoder_events"));
        reset = reinterpret_cast<void (*)(int, int)>(library.resolve("order_encoder_reset"));
        return note && events && reset;
    }
    // Splits the library's newline-separated notes into one entry per event. Empty parts are
    // dropped, so no notes gives an empty list and not a list with one empty string.
    QStringList log() const { return QString::fromUtf8(events()).split('\n', Qt::SkipEmptyParts); }
};
// NotingPcmSource objects are made by a factory and have no link to the fixture, so they reach the
// encoder through this pointer. initTestCase sets it before any test can start a recording.
OrderEncoder *s_orderEncoder = nullptr;

// A silent microphone that writes its starts and stops into the encoder's notes.
class NotingPcmSource : public PcmSource
{
public:
    bool open(QString *) override { return true; }
    void start() override { s_orderEncoder->note("audio start"); }
    void stop() override { s_orderEncoder->note("audio stop"); }
    void close() override {}
    // Always delivers the full number of frames, at once and as zeros, so the sound side neither
    // runs dry nor reports an error while a test watches the order of events.
    int read(char *buffer, int frames) override
    {
        std::memset(buffer, 0, size_t(frames) * BytesPerFrame);
        return frames;
    }
};
}

class tst_screencapwid : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void namesOfTheRecording_data();
    void namesOfTheRecording();
    void cancelledDialogReleasesEverything();
    void recordsScreenSoundAndCamera();
    void noCameraDeviceRecordsTheScreenOnly();
    void noDisplayShowsTheDriverBox();
    void emptyNameTouchesNothing();
    void failedEncoderAnswersFalse();
    void pauseAndResumeKeepTheirOrder();
    void resumeWaitsForTheEncoderEvenAfterAnOldZero();
    void silentEncoderStopsTheRecording();
    void closeStopsARunningRecording();

private:
    void useEncoder(const QString &library);
    QString file(const QString &name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    // Nothing is put into this folder, so a search for cameras in it finds none.
    QTemporaryDir m_noCameras;
    OrderEncoder m_order;
    QString m_settings;
};

void tst_screencapwid::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // No real camera of the machine answers: the one camera is the lavfi stand-in.
    qputenv("KOVA_V4L2_DIR", m_noCameras.path().toLocal8Bit());
    // Through the environment: the camera library keeps a settings reader of its own.
    m_settings = file(QStringLiteral("TZDesk.conf"));
    qputenv("KOVA_SETTINGS_FILE", m_settings.toLocal8Bit());
    InstallSettings::setFilePath(QString());
    const QString bin = QString::fromLocal8Bit(qgetenv("KOVA_BIN_DIR"));
    QVERIFY(m_order.load(bin + QStringLiteral("/libkova-orderencoder.so")));
    s_orderEncoder = &m_order;
    // The proposed names are relative, such as ./Media/Output5_09_07_03, so the working folder
    // decides where they point. Here that is the temporary folder.
    QDir::setCurrent(m_dir.path());
}

void tst_screencapwid::init()
{
    // Entries written by useEncoder in the test before would otherwise stay and choose the encoder
    // of this one.
    QFile::remove(m_settings);
    {
        // The inner block ends the life of the QSettings object, and its destructor writes the
        // file. Whoever opens the file after that sees these entries.
        QSettings settings(m_settings, QSettings::IniFormat);
        settings.setValue(QStringLiteral("AudioDevice"), QStringLiteral("null"));
        settings.setValue(QStringLiteral("CameraStandIns/size"), 1);
        settings.setValue(QStringLiteral("CameraStandIns/1/input"), QString::fromLatin1(LavfiCamera));
    }
    // These are process-wide values that tests change: one test clears the audio flag, one leaves
    // a box counted and one shortens the acknowledgement wait. Each is put back here so that the
    // order of the tests does not matter.
    audioPresentFlag = true;
    resetMessageBoxCount();
    ScreenCaptureEngine::waits() = ScreenCaptureEngine::Waits();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    CaptureRect = CaptureRectangle{0, 0, screen.width(), screen.height()};
}

// A failed check leaves the test function at once, so a recording can still be running here. The
// stop state is set before the engine is stopped, and the noting source is taken out so that the
// next test gets its sound device from the settings.
void tst_screencapwid::cleanup()
{
    if (ScreenCaptureEngine::isRunning()) {
        ScreenCaptureEngine::setState(CaptureVideoStop);
        ScreenCaptureEngine::stop();
    }
    WaveInDevice::setSourceFactory(nullptr);
    currentRecordingFile.clear();
}

// The local QSettings writes the file when it is destroyed on return. Call this before the
// recording starts, since it changes the settings and not an encoder that is already loaded.
void tst_screencapwid::useEncoder(const QString &library)
{
    QSettings settings(m_settings, QSettings::IniFormat);
    settings.setValue(QStringLiteral("Libraries/mplayer"), library);
}

void tst_screencapwid::namesOfTheRecording_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("recording");
    QTest::addColumn<QString>("camera");
    QTest::newRow("plain") << "lesson.flv" << "lesson.flv" << "lesson_.avi";
    QTest::newRow("every .flv goes") << "a.flv.flv" << "a.flv.flv" << "a_.avi";
    QTest::newRow("typed without suffix") << "/tmp/x/lesson" << "/tmp/x/lesson.flv" << "/tmp/x/lesson_.avi";
    // The name already ends in .flv, so nothing is added for the recording. For the camera both
    // .flv parts go, which leaves /m/b.c, and then _.avi is appended.
    QTest::newRow("inner .flv") << "/m/b.flv.c.flv" << "/m/b.flv.c.flv" << "/m/b.c_.avi";
    // Only the file name decides whether a suffix is missing; the dot in m.d does not count as
    // one.
    QTest::newRow("dot in the folder") << "/m.d/n" << "/m.d/n.flv" << "/m.d/n_.avi";
}

void tst_screencapwid::namesOfTheRecording()
{
    QFETCH(QString, chosen);
    QFETCH(QString, recording);
    QFETCH(QString, camera);
    QCOMPARE(ScreenCapWid::withRecordingSuffix(chosen), recording);
    QCOMPARE(ScreenCapWid::cameraFileName(recording), camera);
    // The day is written without a leading zero but hour, minute and second have two digits: 5
    // March, 09:07:03 gives 5_09_07_03. Month and year do not appear in the name.
    QCOMPARE(ScreenCapWid::proposedFileName(QDateTime(QDate(2026, 3, 5), QTime(9, 7, 3))),
             QStringLiteral("./Media/Output5_09_07_03"));
    QCOMPARE(ScreenCapWid::proposedFileName(QDateTime(QDate(2026, 12, 25), QTime(23, 59, 9))),
             QStringLiteral("./Media/Output25_23_59_09"));
}

void tst_screencapwid::cancelledDialogReleasesEverything()
{
    ScreenCapWid recorder(previewOf(LavfiCamera));
    recorder.useCamera = true;
    recorder.setClock([] { return QDateTime(QDate(2026, 3, 5), QTime(9, 7, 3)); });
    setMessageBoxActive(true);   // an outer box stays counted
    ScriptedPrompts prompts;
    // A null answer stands for the user closing the save dialog without choosing a file.
    prompts.queue(QString());
    // The name starts with a value so that the check below proves the cancelled start cleared it,
    // and not merely that it was empty all along.
    QString name = QStringLiteral("old");
    QVERIFY(!recorder.startCapture(name));
    QVERIFY(name.isEmpty());
    // Only the outer box is left in the count; whatever the dialog added has been taken back. A
    // plain reset to 0 would fail here.
    QCOMPARE(MessageBoxCount, 1);
    QVERIFY(!currentMirrorDriver);
    QVERIFY(recorder.closeWinFlag);
    QVERIFY(!recorder.isCapturing());
    // The camera must not open until a file has been chosen, because its file name is derived from
    // the recording's.
    QCOMPARE(recorder.cameraCapture()->state(), QuadrivoCapture::State::Idle);
    QCOMPARE(prompts.asked().size(), 1);
    const PromptRequest asked = prompts.asked().at(0);
    QCOMPARE(asked.kind, PromptRequest::SaveFile);
    QCOMPARE(asked.title, QStringLiteral("Save the file"));
    QCOMPARE(asked.text, QStringLiteral("./Media/Output5_09_07_03"));
    QCOMPARE(asked.filter, QStringLiteral("FLV Files (*.flv)"));
}

void tst_screencapwid::recordsScreenSoundAndCamera()
{
    useEncoder(QString());
    // The camera comes from the preview library's own device list: the lavfi stand-in.
    ScreenCapWid recorder;
    QVERIFY(recorder.devicePresent());
    QCOMPARE(QByteArray(recorder.preview()->devName), QByteArray(LavfiCamera));
    recorder.useCamera = true;
    ScriptedPrompts prompts;
    prompts.queue(file(QStringLiteral("lesson")));   // typed without a suffix
    QString name;
    // The spy is connected before the start, as the signal has already been sent when startCapture
    // returns.
    QSignalSpy started(&recorder, &ScreenCapWid::startCapSignal);
    QVERIFY(recorder.startCapture(name));
    QCOMPARE(name, file(QStringLiteral("lesson.flv")));
    QCOMPARE(currentRecordingFile, name);
    QCOMPARE(started.count(), 1);
    QCOMPARE(MessageBoxCount, 0);
    // The camera opens on its own time. Waiting for its first picture makes the following 3
    // seconds count as camera time, which the frame limits at the end rely on.
    QVERIFY(recorder.cameraCapture()->waitFirstFrame(5000));
    QTest::qWait(3000);
    recorder.stopCapture();
    QVERIFY(currentRecordingFile.isEmpty());
    QVERIFY(!ScreenCaptureEngine::isRunning());
    QCOMPARE(recorder.cameraCapture()->state(), QuadrivoCapture::State::Finished);

    const QStringList screen = streams(name);
    QVERIFY2(screen.contains(QStringLiteral("h264,video")), qPrintable(screen.join(' ')));
    QVERIFY2(screen.contains(QStringLiteral("aac,audio")), qPrintable(screen.join(' ')));
    const QString camera = file(QStringLiteral("lesson_.avi"));
    QCOMPARE(recorder.cameraFile(), camera);
    // Compared as a whole list, so an additional stream, such as sound in the camera file, would
    // fail too.
    QCOMPARE(streams(camera), QStringList{QStringLiteral("mjpeg,video")});
    // Paced at the camera's ten pictures a second, not as fast as lavfi makes them.
    const qint64 frames = recorder.cameraCapture()->framesWritten();
    // Three seconds at ten pictures a second make about 30. The limits of 20 and 45 leave room for
    // a slow machine, while unpaced reading of the generated input would go far beyond them.
    QVERIFY2(frames >= 20 && frames <= 45, qPrintable(QString::number(frames)));
}

void tst_screencapwid::noCameraDeviceRecordsTheScreenOnly()
{
    useEncoder(QString());
    ScreenCapWid recorder(previewOf(QByteArray()));
    QVERIFY(!recorder.devicePresent());
    // Without a device there is no capture object at all, so cameraCapture() has to be tested for
    // null before use on such a recorder.
    QVERIFY(!recorder.cameraCapture());
    recorder.cameraCapPreview();   // no chooser without a camera
    recorder.useCamera = true;
    // The warning is required as well as allowed: QtTest fails the test if an announced message
    // does not come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no camera")));
    const QString name = file(QStringLiteral("nocam.flv"));
    QVERIFY(recorder.StartCaptureSlot(name));
    QVERIFY(recorder.isCapturing());
    // The desktop's start leaves the board's file alone.
    QVERIFY(currentRecordingFile.isEmpty());
    recorder.stopCapture();
    QVERIFY(!QFile::exists(file(QStringLiteral("nocam_.avi"))));
    QVERIFY(streams(name).contains(QStringLiteral("h264,video")));
}

void tst_screencapwid::noDisplayShowsTheDriverBox()
{
    ScreenCapWid recorder(previewOf(LavfiCamera));
    recorder.useCamera = true;
    QSignalSpy noDriver(&recorder, &ScreenCapWid::noVNCDriver);
    // Stays in scope to the end of the test, so the second start through StartCaptureSlot meets
    // the same missing display.
    ScopedEnv noDisplay("DISPLAY", QByteArray());
    ScriptedPrompts prompts;
    QString name;
    // No answer is queued, because the driver check comes before the save dialog and the start
    // ends there.
    QVERIFY(!recorder.startCapture(name));
    QCOMPARE(noDriver.count(), 1);
    QCOMPARE(prompts.asked().size(), 1);   // the box, and no save dialog after it
    QCOMPARE(prompts.asked().at(0).kind, PromptRequest::Message);
    QCOMPARE(prompts.asked().at(0).title, QStringLiteral("Tips"));
    QCOMPARE(prompts.asked().at(0).text, QStringLiteral("Please install driver and restart your computer!"));
    QCOMPARE(MessageBoxCount, 0);
    QVERIFY(!currentMirrorDriver);
    QVERIFY(recorder.closeWinFlag);

    // The desktop's start shows the same box.
    QVERIFY(!recorder.StartCaptureSlot(file(QStringLiteral("desk.flv"))));
    QCOMPARE(noDriver.count(), 2);
    QCOMPARE(prompts.asked().size(), 2);
    QCOMPARE(recorder.cameraCapture()->state(), QuadrivoCapture::State::Idle);
}

void tst_screencapwid::emptyNameTouchesNothing()
{
    ScreenCapWid recorder(previewOf(LavfiCamera));
    recorder.useCamera = true;
    QSignalSpy noDriver(&recorder, &ScreenCapWid::noVNCDriver);
    QSignalSpy started(&recorder, &ScreenCapWid::startCapSignal);
    ScriptedPrompts prompts;
    // An empty name ends the call quietly: no prompt, no driver signal, no start signal and no
    // camera. Only closeWinFlag shows that the slot was through with it.
    QVERIFY(!recorder.StartCaptureSlot(QString()));
    QVERIFY(recorder.closeWinFlag);
    QVERIFY(!currentMirrorDriver);
    QVERIFY(prompts.asked().isEmpty());
    QCOMPARE(noDriver.count() + started.count(), 0);
    QCOMPARE(recorder.cameraCapture()->state(), QuadrivoCapture::State::Idle);
}

void tst_screencapwid::failedEncoderAnswersFalse()
{
    // The path lies in the temporary folder and nothing creates it, so loading the encoder fails
    // after the file has been chosen.
    useEncoder(file(QStringLiteral("no-such-encoder.so")));
    ScreenCapWid recorder(previewOf(LavfiCamera));
    recorder.useCamera = true;
    ScriptedPrompts prompts;
    prompts.queue(file(QStringLiteral("broken.flv")));
    QString name;
    QVERIFY(!recorder.startCapture(name));
    // The chosen name is taken back on failure, so a caller cannot mistake it for a file that is
    // being recorded.
    QVERIFY(name.isEmpty());
    QVERIFY(currentRecordingFile.isEmpty());
    QVERIFY(!recorder.isCapturing());
    QVERIFY(!currentMirrorDriver);
    QCOMPARE(MessageBoxCount, 0);
    // The camera that started with it is stopped again.
    QVERIFY(recorder.cameraCapture()->state() != QuadrivoCapture::State::Opening
            && recorder.cameraCapture()->state() != QuadrivoCapture::State::Recording);
    // The first prompt is the save dialog, the second the message about the failed start.
    QCOMPARE(prompts.asked().size(), 2);
    QCOMPARE(prompts.asked().at(1).kind, PromptRequest::Message);
}

void tst_screencapwid::pauseAndResumeKeepTheirOrder()
{
    useEncoder(m_order.library.fileName());
    m_order.reset(100, 0);
    WaveInDevice::setSourceFactory([](const QString &) {
        // Naming the base type makes the lambda return a PcmSource pointer and not one to the
        // derived class.
        return std::unique_ptr<PcmSource>(std::make_unique<NotingPcmSource>());
    });
    // A warning here is a failure, never a box left waiting for a click.
    ScriptedPrompts prompts;
    ScreenCapWid recorder(previewOf(QByteArray()));
    QVERIFY(recorder.StartCaptureSlot(file(QStringLiteral("order.flv"))));
    // The microphone's start may be noted after the call has returned. Without this wait it could
    // land behind the reset below and spoil the exact lists.
    QTRY_VERIFY(m_order.log().contains(QStringLiteral("audio start")));
    // Begins a new list, so that the comparisons see the pause and not the events of the start.
    m_order.reset(100, 0);

    QVERIFY(recorder.PauseOrContinueCapture(true));
    // The picture is halted and acknowledged before the microphone stops. The full list is
    // compared, so an extra or swapped step fails.
    QCOMPARE(m_order.log(), (QStringList{"video 3", "ack 1", "audio stop"}));
    QVERIFY(recorder.PauseOrContinueCapture(false));
    // The resume mirrors this: the encoder answers 0 first, then the sound starts, and only then
    // is the picture set running with state 1. Retried because the last notes may arrive a little
    // after the call.
    QTRY_COMPARE(m_order.log(), (QStringList{"video 3", "ack 1", "audio stop", "video 4", "ack 0",
                                             "audio start", "video 1"}));
    recorder.stopCapture();
    QVERIFY(m_order.log().contains(QStringLiteral("video 2")));
}

void tst_screencapwid::resumeWaitsForTheEncoderEvenAfterAnOldZero()
{
    useEncoder(m_order.library.fileName());
    WaveInDevice::setSourceFactory([](const QString &) {
        return std::unique_ptr<PcmSource>(std::make_unique<NotingPcmSource>());
    });
    // A warning here is a failure, never a box left waiting for a click.
    ScriptedPrompts prompts;
    ScreenCapWid recorder(previewOf(QByteArray()));
    QVERIFY(recorder.StartCaptureSlot(file(QStringLiteral("old0.flv"))));
    QCOMPARE(ScreenCaptureEngine::pauseAck(), 0);
    m_order.reset(300, 0);
    audioPresentFlag = false;   // a microphone is not asked to resume what never paused
    // A resume with no pause before it: the acknowledgement still reads 0 from the
    // start, and the call must wait for the encoder's own (late) answer all the same.
    const bool ok = recorder.PauseOrContinueCapture(false);
    QVERIFY2(ok, qPrintable(m_order.log().join(QLatin1Char('|'))));
    // Checked once, without retrying: the answer has to be in the notes already when the call
    // returns, which it would not be if the old 0 had been accepted.
    QVERIFY(m_order.log().contains(QStringLiteral("ack 0")));
    recorder.stopCapture();
}

void tst_screencapwid::silentEncoderStopsTheRecording()
{
    useEncoder(m_order.library.fileName());
    WaveInDevice::setSourceFactory([](const QString &) {
        return std::unique_ptr<PcmSource>(std::make_unique<NotingPcmSource>());
    });
    // Shortens the wait for an acknowledgement that will not come. init puts the default back for
    // the next test.
    ScreenCaptureEngine::waits().pauseAckMs = 200;
    ScreenCapWid recorder(previewOf(QByteArray()));
    QVERIFY(recorder.StartCaptureSlot(file(QStringLiteral("deaf.flv"))));
    // Changed only after the start has succeeded, so the encoder falls silent in the middle of a
    // recording and not while it is being opened.
    m_order.reset(0, 1);
    ScriptedPrompts prompts;
    // An unanswered pause does not leave a half-paused recording: the call gives up, stops
    // everything and shows one message. The stop state still reaches the encoder, which the "video
    // 2" note proves.
    QVERIFY(!recorder.PauseOrContinueCapture(true));
    QVERIFY(!recorder.isCapturing());
    QVERIFY(!ScreenCaptureEngine::isRunning());
    QVERIFY(m_order.log().contains(QStringLiteral("video 2")));
    QCOMPARE(prompts.asked().size(), 1);
    QCOMPARE(prompts.asked().at(0).kind, PromptRequest::Message);
    QCOMPARE(MessageBoxCount, 0);
}

void tst_screencapwid::closeStopsARunningRecording()
{
    useEncoder(QString());
    auto recorder = std::make_unique<ScreenCapWid>(previewOf(QByteArray()));
    ScriptedPrompts prompts;
    prompts.queue(file(QStringLiteral("closed.flv")));
    QString name;
    QVERIFY(recorder->startCapture(name));
    // Closing has to finish the file before it returns, since ffprobe reads it right afterwards
    // while the recorder object still exists.
    recorder->close();
    QVERIFY(!ScreenCaptureEngine::isRunning());
    QVERIFY(currentRecordingFile.isEmpty());
    QVERIFY2(streams(name).contains(QStringLiteral("h264,video")), qPrintable(name + QString::number(QFileInfo(name).size())));
}

KOVA_TEST_MAIN(tst_screencapwid)
#include "tst_screencapwid.moc"
