/*
 * Tests the recording code from small calculations up to a whole recording: frame rates, encoder
 * parameters, log length, cursor drawing, the sound queue and the end of a recording whose sound
 * device hangs. A FakePcmScript, shared between the test and the fake device, decides what is read
 * and logs the calls made. AudioThread runs PcmCapture::run() on its own thread, so that pause,
 * continue and stop requests get an answer. Much of the capture state is global, so init() resets
 * the sound flag and the sound waits before each test, and some tests put back other values they
 * change.
 */
#include "platform/InstallSettings.h"
#include "recording/CaptureSignal.h"
#include "recording/MirrorDriverControl.h"
#include "recording/PcmCapture.h"
#include "recording/ScreenCaptureEngine.h"
#include "tests/recording/FakePcmSource.h"
#include "tests/support/KovaTest.h"
#include "tests/support/ScopedEnv.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <thread>

using namespace ScreenCaptureEngine;

namespace {
// Runs the audio thread's body as the engine does, until it ends.
class AudioThread
{
public:
    // The thread starts at once. It first empties the queue, so blocks left by an earlier test are
    // not taken for this one's sound.
    AudioThread()
        : m_thread([this] {
            PcmCapture::freeQueue();
            PcmCapture::run(m_handOver);
            m_ended = true;
        })
    {
    }
    // The stop request must come before join(), or a thread still capturing would never be done.
    // Blocks queued after the test's last fetch are freed once nobody can add more.
    ~AudioThread()
    {
        PcmCapture::requestStop();
        m_thread.join();
        PcmCapture::freeQueue();
    }
    // Also true when the device could not be opened: the thread reports that it is ready and then
    // ends. The limit turns a stuck start into a failed test.
    bool ready() { return m_handOver.ready.waitFor(5000); }
    // Until this is given, the audio thread holds at the hand-over.
    void goAhead() { m_handOver.goAhead.give(); }
    bool ended() const { return m_ended; }

private:
    CaptureHandOver m_handOver;
    // Written by the audio thread and polled by the test, hence atomic.
    std::atomic<bool> m_ended{false};
    // Declared last so that the hand-over and the flag exist before the thread starts to use them.
    std::thread m_thread;
};

// Blocks fetched so far, as (bytes, first sample) pairs.
QVector<QPair<int, int>> fetchBlocks()
{
    QVector<QPair<int, int>> blocks;
    // Takes the whole chain out of the queue, so a later call sees new blocks only. The caller
    // then owns it, and it is freed after the values are copied.
    AudioBlock *first = PcmCapture::takeQueue();
    for (AudioBlock *b = first; b; b = b->next)
        blocks << qMakePair(int(b->bytesRecorded), int(reinterpret_cast<qint16 *>(b->data)[0]));
    PcmCapture::freeBlocks(first);
    return blocks;
}
}

class tst_captureengine : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function and again before each data row.
    void init();
    void parseFrameRate_data();
    void parseFrameRate();
    void encoderParamsFollowTheRate();
    void debugLogCutsLongTexts_data();
    void debugLogCutsLongTexts();
    void cursorBoxAndClipping_data();
    void cursorBoxAndClipping();
    void blendPixel_data();
    void blendPixel();
    void audioBlockLayout();
    void emptyBuffersAreRequeued();
    void buffersWhilePausedAreDropped_data();
    void buffersWhilePausedAreDropped();
    void stopEndsTheAudioThread_data();
    void stopEndsTheAudioThread();
    void soundBeforeAPauseIsDropped();
    void noDeviceClearsAudioPresent();
    void missingEncoderFailsTheStart_data();
    void missingEncoderFailsTheStart();
    void probeWithoutDisplay();
    void hungSoundDeviceEndsTheRecording();
};

void tst_captureengine::init()
{
    audioPresentFlag = true;
    PcmCapture::waits() = PcmCapture::Waits();
    // Long enough for a running audio thread to answer. It is set after the defaults, which would
    // otherwise overwrite it.
    PcmCapture::waits().requestMs = 3000;
}

void tst_captureengine::parseFrameRate_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("numerator");
    QTest::addColumn<int>("denominator");
    QTest::newRow("10") << QByteArray("10") << 10 << 1;
    // The digits without the point go over a power of ten: two decimals give 2997 / 100.
    QTest::newRow("29.97") << QByteArray("29.97") << 2997 << 100;
    // The fraction is not reduced: 125 / 10, not 25 / 2.
    QTest::newRow("12.5") << QByteArray("12.5") << 125 << 10;
    QTest::newRow("25") << QByteArray("25") << 25 << 1;
}

void tst_captureengine::parseFrameRate()
{
    QFETCH(QByteArray, text);
    QFETCH(int, numerator);
    QFETCH(int, denominator);
    int gotNumerator = 0, gotDenominator = 0;
    ScreenCaptureEngine::parseFrameRate(text.constData(), &gotNumerator, &gotDenominator);
    QCOMPARE(gotNumerator, numerator);
    QCOMPARE(gotDenominator, denominator);
}

void tst_captureengine::encoderParamsFollowTheRate()
{
    int bitRate = 0, width = 0, height = 0, numerator = 0, denominator = 0, period = 0;
    // The return value is the frame period as well: 1000000 / 10 = 100000.
    QCOMPARE(encoderParams(&bitRate, &width, &height, &numerator, &denominator, &period), 100000);
    QCOMPARE(bitRate, 800000);
    QCOMPARE(numerator, 10);
    QCOMPARE(denominator, 1);
    QCOMPARE(period, 100000);

    // The period divides by the whole rate, the fraction comes from the text.
    CaptureFrameRate = 29;
    qstrcpy(CaptureFrameRateText, "29.97");
    encoderParams(&bitRate, &width, &height, &numerator, &denominator, &period);
    // Whole division gives 34482; the rate of 29.97 would have given about 33367.
    QCOMPARE(period, 1000000 / 29);
    QCOMPARE(numerator, 2997);
    QCOMPARE(denominator, 100);
    // Both are globals that later tests read, the recording at the end among them.
    CaptureFrameRate = 10;
    qstrcpy(CaptureFrameRateText, "10");
}

void tst_captureengine::debugLogCutsLongTexts_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("short") << 5 << QByteArray("xxxxx");
    QTest::newRow("3070") << 3070 << QByteArray(3070, 'x');
    // One character over the limit is enough for the cut: 3070 characters are kept and a line
    // break follows. A text of exactly 3070 passes whole, without the break.
    QTest::newRow("3071") << 3071 << QByteArray(3070, 'x') + '\n';
    QTest::newRow("5000") << 5000 << QByteArray(3070, 'x') + '\n';
}

void tst_captureengine::debugLogCutsLongTexts()
{
    QFETCH(int, length);
    QByteArray seen;
    setDebugSink([&seen](const char *text) { seen = text; });
    const QByteArray text(length, 'x');
    debugLog("%s", text.constData());
    // The sink refers to the local variable seen, so it must be removed before this function
    // returns.
    setDebugSink(nullptr);
    QFETCH(QByteArray, expected);
    QCOMPARE(seen, expected);
}

void tst_captureengine::cursorBoxAndClipping_data()
{
    // An overlay over the area 100..200 × 50..150; the arrow's first pixel is opaque black
    // (0xff000000), so every blended pixel of the box's top-left corner turns black.
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<bool>("drawn");
    // Compared only in the two rows near an edge, where the area cuts the arrow; the other rows
    // are judged by drawn.
    QTest::addColumn<int>("lastColumn");   // last frame column the box touches, −1 none
    QTest::addColumn<int>("lastRow");
    QTest::newRow("inside") << QPoint(120, 70) << true << 20 + 31 << 20 + 31;
    QTest::newRow("on the left edge") << QPoint(100, 70) << false << -1 << -1;
    QTest::newRow("on the top edge") << QPoint(120, 50) << false << -1 << -1;
    QTest::newRow("left of the area") << QPoint(90, 70) << false << -1 << -1;
    // The pointer is at column 90 of a 100 wide area, too near the edge for a box of 32, and the
    // last column to change is 97.
    QTest::newRow("near the right edge") << QPoint(190, 70) << true << 97 << 20 + 31;
    QTest::newRow("near the bottom edge") << QPoint(120, 140) << true << 20 + 31 << 97;
}

void tst_captureengine::cursorBoxAndClipping()
{
    QFETCH(QPoint, pointer);
    QFETCH(bool, drawn);
    QFETCH(int, lastColumn);
    QFETCH(int, lastRow);
    // Left, top, right and bottom on the screen; the frame and the overlay are indexed from its
    // corner, so screen x 120 is column 20.
    const OverlayRect rect{100, 50, 200, 150};
    const int width = 100, height = 100;
    // The top byte is zero because blending clears it. A pixel blended with a transparent overlay
    // thus stays equal to the background, and any difference comes from the arrow.
    const quint32 background = 0x00336699;
    QVector<quint32> frame(width * height, background);
    QVector<quint32> overlay(width * height, 0);
    const CursorBox box = cursorBox(pointer);
    QCOMPARE(box.x2 - box.x, 32);
    QCOMPARE(box.y2 - box.y, 32);

    // The arrow is drawn into the overlay first and mixed into the frame by the next call, which
    // also has to wipe the overlay.
    drawCursor(overlay.data(), rect, box);
    blendCursor(frame.data(), overlay.data(), rect, box);

    int seenColumn = -1, seenRow = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (frame[y * width + x] != background) {
                seenColumn = qMax(seenColumn, x);
                seenRow = qMax(seenRow, y);
            }
        }
    }
    // The arrow is narrower than its box: only check where it was cut.
    if (QTest::currentDataTag() == QByteArray("near the right edge"))
        QCOMPARE(seenColumn, lastColumn);
    else if (QTest::currentDataTag() == QByteArray("near the bottom edge"))
        QCOMPARE(seenRow, lastRow);
    // For a pointer on the edge or outside the area the whole frame must be untouched.
    QCOMPARE(seenColumn >= 0, drawn);
    if (drawn)
        QCOMPARE(frame[(box.y - rect.top) * width + box.x - rect.left], 0u);   // the black tip
    // Nothing spills into the next row, and the overlay is clear for the next frame.
    for (int y = 0; y < height; ++y)
        QVERIFY(frame[y * width] == background || pointer.x() <= rect.left + 1);
    QVERIFY(std::all_of(overlay.begin(), overlay.end(), [](quint32 p) { return p == 0; }));
}

void tst_captureengine::blendPixel_data()
{
    QTest::addColumn<quint32>("overlay");
    QTest::addColumn<quint32>("frame");
    QTest::addColumn<quint32>("expected");
    QTest::newRow("alpha 0 keeps the frame, clears its top byte")
        << 0x00ffffffu << 0x7f102030u << 0x00102030u;
    QTest::newRow("alpha 255 gives the overlay") << 0xff405060u << 0x00102030u << 0x00405060u;
    // White at alpha 128 over black: 255 × 128 / 255 = 128, which is 0x80. Dividing by 256 instead
    // would give 127.
    QTest::newRow("alpha 128") << 0x80ffffffu << 0x00000000u << 0x00808080u;
}

void tst_captureengine::blendPixel()
{
    QFETCH(quint32, overlay);
    QFETCH(quint32, frame);
    QFETCH(quint32, expected);
    QCOMPARE(ScreenCaptureEngine::blendPixel(overlay, frame), expected);
}

// An encoder library receives AudioBlock pointers through a C interface, so the order of the
// fields is part of that contract. With 8-byte pointers the first four lie at 0, 8, 12 and 16; the
// rest are checked by order alone.
void tst_captureengine::audioBlockLayout()
{
    QCOMPARE(offsetof(AudioBlock, data), size_t(0));
    QCOMPARE(offsetof(AudioBlock, bufferLength), sizeof(void *));
    QCOMPARE(offsetof(AudioBlock, bytesRecorded), sizeof(void *) + 4);
    QCOMPARE(offsetof(AudioBlock, user), sizeof(void *) + 8);
    QVERIFY(offsetof(AudioBlock, flags) > offsetof(AudioBlock, user));
    QVERIFY(offsetof(AudioBlock, loops) > offsetof(AudioBlock, flags));
    QVERIFY(offsetof(AudioBlock, next) > offsetof(AudioBlock, loops));
    QVERIFY(offsetof(AudioBlock, reserved) > offsetof(AudioBlock, next));
}

void tst_captureengine::emptyBuffersAreRequeued()
{
    // More empty buffers than the ring holds: sound only arrives when each went back.
    auto script = std::make_shared<FakePcmScript>();
    script->emptyReads = PcmCapture::RingEntries + 500;
    // A value other than zero tells delivered sound from a buffer that was merely cleared.
    script->value = 7;
    FakePcmSource::Installed installed(script);
    AudioThread audio;
    QVERIFY(audio.ready());
    audio.goAhead();
    QVector<QPair<int, int>> blocks;
    // Each poll fetches and adds what has arrived, because a fetch empties the queue. The inner
    // parentheses make the comma expression a single macro argument.
    QTRY_VERIFY_WITH_TIMEOUT((blocks += fetchBlocks(), blocks.size() >= 3), 20000);
    for (const auto &block : blocks) {
        // Empty reads must not show up as short blocks: what is queued is full.
        QCOMPARE(block.first, PcmCapture::BufferBytes);
        QCOMPARE(block.second, 7);
    }
}

void tst_captureengine::buffersWhilePausedAreDropped_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("marked");
    QTest::newRow("pause") << int(PcmCapture::Pause) << false;
    QTest::newRow("continue") << int(PcmCapture::Continue) << false;
    // A buffer that comes back during a stop still moves the write position, while one that comes
    // back during a pause or an unanswered continue does not.
    QTest::newRow("stop") << int(PcmCapture::Stop) << true;
}

void tst_captureengine::buffersWhilePausedAreDropped()
{
    QFETCH(int, state);
    // No audio thread answers: the requests only set the state (and give up waiting).
    PcmCapture::waits().requestMs = 10;
    PcmCapture::requestContinue();   // from a state the stop request leaves alone
    // The row for continue takes neither branch: with no thread to answer, the state stays at
    // Continue.
    if (state == PcmCapture::Pause) {
        PcmCapture::requestPause();
    } else if (state == PcmCapture::Stop) {
        PcmCapture::requestStop();
    }
    QCOMPARE(PcmCapture::controlState(), state);
    const int before = PcmCapture::writePosition();
    // Called here directly, in place of the device, so the effect of a single returned buffer can
    // be seen.
    PcmCapture::waveInCallback(WaveInDevice::Data);
    QFETCH(bool, marked);
    QCOMPARE(PcmCapture::writePosition() != before, marked);
}

void tst_captureengine::stopEndsTheAudioThread_data()
{
    QTest::addColumn<bool>("paused");
    QTest::addColumn<int>("state");
    QTest::newRow("running: reset and close") << false << int(PcmCapture::Stop);
    // A stop request that meets a paused capture sets a state of its own, which tells the thread
    // to leave out the reset.
    QTest::newRow("paused: close only") << true << int(PcmCapture::FinishAfterPause);
}

void tst_captureengine::stopEndsTheAudioThread()
{
    QFETCH(bool, paused);
    auto script = std::make_shared<FakePcmScript>();
    FakePcmSource::Installed installed(script);
    AudioThread audio;
    QVERIFY(audio.ready());
    audio.goAhead();
    // Waits for sound to flow, so that the request meets a running device and not one still
    // starting.
    QTRY_VERIFY(script->fullReads > 0);
    if (paused)
        QVERIFY(PcmCapture::requestPause());
    // Counted after the pause, so that a stop call made by the pause itself is not charged to the
    // stop request.
    const int resetsBefore = script->calls().count(QStringLiteral("stop"));
    PcmCapture::requestStop();
    QFETCH(int, state);
    QCOMPARE(PcmCapture::controlState(), state);
    QTRY_VERIFY(audio.ended());
    const QStringList calls = script->calls();
    // Closing must be the last thing asked of the device.
    QCOMPARE(calls.last(), QStringLiteral("close"));
    // A paused device is closed without another reset.
    QCOMPARE(calls.count(QStringLiteral("stop")) - resetsBefore, paused ? 0 : 1);
}

void tst_captureengine::soundBeforeAPauseIsDropped()
{
    auto script = std::make_shared<FakePcmScript>();
    script->value = 1;
    FakePcmSource::Installed installed(script);
    AudioThread audio;
    QVERIFY(audio.ready());
    audio.goAhead();
    // Several buffers of the old sound must have been read, or there would be nothing for the
    // pause to drop.
    QTRY_VERIFY(script->fullReads > 3);
    QVERIFY(PcmCapture::requestPause());
    // Changed between the answered pause and the continue, so a block that starts with 1 can only
    // hold sound from before the pause.
    script->value = 2;
    QVERIFY(PcmCapture::requestContinue());
    QVector<QPair<int, int>> blocks;
    QTRY_VERIFY((blocks += fetchBlocks(), blocks.size() >= 3));
    for (const auto &block : blocks)
        QCOMPARE(block.second, 2);
}

void tst_captureengine::noDeviceClearsAudioPresent()
{
    auto script = std::make_shared<FakePcmScript>();
    script->failOpen = true;
    FakePcmSource::Installed installed(script);
    // Registered before the thread exists, since the warning may come as soon as it runs. Qt Test
    // fails the test if the warning never comes.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("no sound device.*without sound")));
    AudioThread audio;
    QVERIFY(audio.ready());
    // No go-ahead is given: without a device the thread must end by itself.
    QTRY_VERIFY(audio.ended());
    QVERIFY(!audioPresentFlag);
    QCOMPARE(audioPresent(), 0);
}

void tst_captureengine::missingEncoderFailsTheStart_data()
{
    QTest::addColumn<QString>("library");
    QTest::newRow("no library") << QStringLiteral("/nonexistent/libmplayer.so");
    // A library that does load but lacks the encoder's functions, so the failure comes one step
    // later than in the row above.
    QTest::newRow("no entry points")
        << qEnvironmentVariable("KOVA_BIN_DIR") + QStringLiteral("/libTessaron_NetInterface.so");
}

void tst_captureengine::missingEncoderFailsTheStart()
{
    QFETCH(QString, library);
    QTemporaryDir dir;
    const QString conf = dir.filePath(QStringLiteral("TZDesk.conf"));
    {
        // Lives in a block of its own, so that the file is written before the settings are read
        // from it.
        QSettings settings(conf, QSettings::IniFormat);
        settings.setValue(QStringLiteral("Libraries/mplayer"), library);
    }
    InstallSettings::setFilePath(conf);
    auto script = std::make_shared<FakePcmScript>();
    FakePcmSource::Installed installed(script);
    const QByteArray file = dir.filePath(QStringLiteral("out.flv")).toUtf8();
    // The path is valid, so the start can fail only because of the encoder.
    QVERIFY(!ScreenCaptureEngine::start(1, file.constData(), 64, 48, 64, 48));
    QVERIFY(!ScreenCaptureEngine::isRunning());
    ScreenCaptureEngine::stop();   // returns, nothing to end
    InstallSettings::setFilePath(QString());
    // No audio thread was started to wait for a go-ahead that cannot come.
    QVERIFY(script->calls().isEmpty());
    QVERIFY(!QFile::exists(QString::fromUtf8(file)));
}

void tst_captureengine::probeWithoutDisplay()
{
    // Hides the display until the test returns, so there is no screen to capture from.
    ScopedEnv noDisplay("DISPLAY", QByteArray());
    QCOMPARE(attachMirrorDriver(), 0);
    CaptureRect = CaptureRectangle{0, 0, 64, 48};
    currentMirrorDriver = new MirrorDriverControl;
    QCOMPARE(prepareMirrorDriver(), 0);
    // A failed preparation also clears the global pointer, so the driver object made above must
    // not be used afterwards.
    QVERIFY(!currentMirrorDriver);
    // A grab without a frame source gives a black frame.
    int width = 0, height = 0, format = 0;
    QVERIFY(!mirrorFrameSource(&width, &height, &format));
    const unsigned char *pixels = grabFrame(&width, &height, &format);
    // The size comes from CaptureRect, even though nothing was captured.
    QCOMPARE(width, 64);
    QCOMPARE(height, 48);
    QCOMPARE(format, 2);
    // Four bytes a pixel: 64 × 48 × 4 = 12288 bytes, all of them zero.
    QVERIFY(std::all_of(pixels, pixels + 64 * 48 * 4, [](unsigned char c) { return c == 0; }));
}

void tst_captureengine::hungSoundDeviceEndsTheRecording()
{
    // Without a display the frames are black; the recording runs all the same.
    ScopedEnv noDisplay("DISPLAY", QByteArray());
    CaptureRect = CaptureRectangle{0, 0, 64, 48};
    auto script = std::make_shared<FakePcmScript>();
    FakePcmSource::Installed installed(script);
    // Both limits are shortened so that giving up on the device takes a fraction of a second.
    ScreenCaptureEngine::waits().threadEndMs = 300;
    PcmCapture::waits().buffersBackMs = 200;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("hung.flv"));
    const QByteArray name = file.toUtf8();
    QVERIFY(ScreenCaptureEngine::start(1, name.constData(), 64, 48, 64, 48));
    // Sound must be running first; a device that hung from the start would be a different case.
    QTRY_VERIFY(script->fullReads > 5);
    script->hang = true;
    // Set by read() itself, so the audio thread is now truly stuck inside the device and not just
    // about to be.
    QTRY_VERIFY(script->hanging);
    QTest::ignoreMessage(QtWarningMsg, "Sound capture: the sound device kept its buffers");

    QElapsedTimer stopping;
    stopping.start();
    // The video state changes first, then the sound is asked to stop, and stop() waits for both to
    // end. The capture helper ends its recording in the same order.
    ScreenCaptureEngine::setState(CaptureVideoStop);
    PcmCapture::requestStop();
    ScreenCaptureEngine::stop();
    // Far above the 300 and 200 ms limits, to allow for a busy machine, yet it still catches an
    // endless wait.
    QVERIFY2(stopping.elapsed() < 3000, qPrintable(QString::number(stopping.elapsed())));
    QVERIFY(!ScreenCaptureEngine::isRunning());
    QVERIFY(!audioPresentFlag);

    // The file was closed: it plays, with its picture.
    QProcess probe;
    // Prints the codec of each stream, one to a line. It needs ffprobe on the path; finding h264
    // shows that the video stream can be read.
    probe.start(QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"),
                                            QStringLiteral("-show_entries"), QStringLiteral("stream=codec_name"),
                                            QStringLiteral("-of"), QStringLiteral("csv=p=0"), file});
    QVERIFY(probe.waitForFinished());
    QVERIFY(probe.readAllStandardOutput().contains("h264"));

    // The recording is over, but its audio thread is still blocked in the fake device's read().
    QVERIFY(PcmCapture::running());
    script->hang = false;   // the device answers again; its thread ends on its own
    // The thread must be gone before the next test, which would share the global sound state with
    // it.
    QTRY_VERIFY(!PcmCapture::running());
    // Unlike the waits of PcmCapture, these are not reset by init().
    ScreenCaptureEngine::waits() = ScreenCaptureEngine::Waits();
}

KOVA_TEST_MAIN(tst_captureengine)
#include "tst_captureengine.moc"
