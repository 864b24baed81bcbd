/*
 * Records a known picture through the capture engine and checks size, colours, pointer, sound
 * level and length of the result with ffprobe and ffmpeg. A window with four coloured quarters
 * lies under the recorded region, so expected pixels can be worked out from screen coordinates.
 * The start, pause, resume and stop helpers take the engine's steps in the order it needs and
 * share the CaptureRect, audioPresentFlag and currentMirrorDriver globals with it. The sound
 * device comes from a settings file that useSettings rewrites before a start. Two tests run a
 * helper process instead, one to kill it mid-recording and one to read what it prints.
 */
#include "platform/InstallSettings.h"
#include "recording/MirrorDriverControl.h"
#include "recording/PcmCapture.h"
#include "recording/ScreenCaptureEngine.h"
#include "tests/recording/FakePcmSource.h"
#include "tests/support/KovaTest.h"

#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>

namespace {
// The recorded region and the picture under it: four coloured quarters meeting at
// (260, 220); the pointer rests on the blue one.
const QRect Region(100, 100, 321, 241);
// Relative to the region's corner this is (230, 50), well inside the blue quarter, so the drawn
// arrow has one plain colour around it.
const QPoint Pointer(330, 150);
// Relative to the region this is (160, 120), the middle of the 320x240 picture, so each colour
// fills one quarter of it.
const QPoint Meeting(260, 220);

struct Probe
{
    QMap<QString, QStringList> values;   // key → one value a stream (or the format)
    // A key that was not reported gives an empty string, which reads as 0 when turned into a
    // number and so fails the range checks on the duration.
    QString first(const QString &key) const { return values.value(key).value(0); }
};

// Waits up to a minute and returns the standard output; the exit code is ignored, so a program
// that failed shows itself by missing output. The error stream is handed over only to callers that
// ask for it, as maxVolume does.
QByteArray run(const QString &program, const QStringList &args, QByteArray *errors = nullptr)
{
    QProcess process;
    process.start(program, args);
    process.waitForFinished(60000);
    if (errors)
        *errors = process.readAllStandardError();
    return process.readAllStandardOutput();
}

// Values are appended in stream order, so a file with picture and sound gives codec_name as h264,
// aac. Duration is asked of the format alone and therefore appears once.
Probe probe(const QString &file)
{
    Probe result;
    const QByteArray out = run(QStringLiteral("ffprobe"),
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
         QStringLiteral("stream=codec_type,codec_name,width,height,r_frame_rate,sample_rate,channels:format=duration"),
         QStringLiteral("-of"), QStringLiteral("default=nw=1"), file});
    for (const QByteArray &line : out.split('\n')) {
        const int eq = line.indexOf('=');
        // Lines without a key in front of an equals sign, such as the empty last one, are left
        // out.
        if (eq > 0)
            result.values[QString::fromUtf8(line.left(eq))] << QString::fromUtf8(line.mid(eq + 1));
    }
    return result;
}

// The time of the last video packet, which is how long a cut-off file plays.
double lastVideoTime(const QString &file)
{
    const QByteArray out = run(QStringLiteral("ffprobe"),
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"),
         QStringLiteral("v"), QStringLiteral("-show_entries"), QStringLiteral("packet=pts_time"),
         QStringLiteral("-of"), QStringLiteral("csv=p=0"), file});
    // Stays at -1 when the file has no readable video packet, which is below any length a test
    // accepts.
    double last = -1;
    for (const QByteArray &line : out.split('\n'))
        if (!line.trimmed().isEmpty())
            last = qMax(last, line.toDouble());
    return last;
}

// Writes one picture at the given time to the png path and loads it. If ffmpeg produces nothing
// the image is null, and the caller's size check fails before any pixel is read.
QImage frameAt(const QString &file, double seconds, const QString &png)
{
    run(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"),
                                   QStringLiteral("-ss"), QString::number(seconds), QStringLiteral("-i"), file,
                                   QStringLiteral("-frames:v"), QStringLiteral("1"), png});
    return QImage(png);
}

// max_volume in dB of the file's sound.
double maxVolume(const QString &file)
{
    QByteArray errors;
    run(QStringLiteral("ffmpeg"), {QStringLiteral("-hide_banner"), QStringLiteral("-i"), file,
                                   QStringLiteral("-vn"), QStringLiteral("-af"), QStringLiteral("volumedetect"),
                                   QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")}, &errors);
    const int at = errors.indexOf("max_volume:");
    if (at < 0)
        return 1000;
    // Skips the 11 characters of "max_volume:" and takes the first word after it: "max_volume:
    // -17.5 dB" gives -17.5.
    return errors.mid(at + 11).trimmed().split(' ').value(0).toDouble();
}

// Each channel may be off by up to 47, because the picture has been through lossy encoding. The
// test colours differ by 255 in at least one channel, so they cannot be confused.
bool near(QRgb pixel, QColor expected)
{
    return qAbs(qRed(pixel) - expected.red()) < 48 && qAbs(qGreen(pixel) - expected.green()) < 48
        && qAbs(qBlue(pixel) - expected.blue()) < 48;
}

// The steps the recorder front end takes around the engine.
bool startRecording(const QString &file)
{
    // The pointer is overwritten on the next line, so the driver of an earlier recording has to be
    // released first.
    releaseMirrorDriver();
    currentMirrorDriver = new MirrorDriverControl;
    if (!prepareMirrorDriver())
        return false;
    const QByteArray name = file.toUtf8();
    if (!ScreenCaptureEngine::start(1, name.constData(), CaptureRect.width, CaptureRect.height,
                                    CaptureRect.width, CaptureRect.height))
        return false;
    // The acknowledgement starts at 0 for each recording, so that an answer left from the last one
    // is not read as a pause.
    ScreenCaptureEngine::setPauseAck(0, 0);
    return true;
}

// The picture stops first and the sound only after the encoder has answered with 1; without an
// answer the microphone is left alone. With no sound device that step counts as done.
bool pauseRecording()
{
    ScreenCaptureEngine::setState(CaptureVideoPause);
    if (!ScreenCaptureEngine::waitForPauseAck(1))
        return false;
    return !audioPresentFlag || PcmCapture::requestPause();
}

bool resumeRecording()
{
    // Sets the acknowledgement to 1 before asking. Otherwise a 0 left from earlier would satisfy
    // the wait below before the encoder had answered.
    ScreenCaptureEngine::setPauseAck(0, 1);
    ScreenCaptureEngine::setState(CaptureVideoResume);
    if (!ScreenCaptureEngine::waitForPauseAck(0))
        return false;
    const bool audio = !audioPresentFlag || PcmCapture::requestContinue();
    // The run state comes last, after the sound has been told to continue, and is set even if that
    // failed; the caller learns of the failure from the return value.
    ScreenCaptureEngine::setState(CaptureVideoRun);
    return audio;
}

// Both sides are told to stop before the engine is, which ends the recording and leaves the file
// ready for probing.
void stopRecording()
{
    ScreenCaptureEngine::setState(CaptureVideoStop);
    PcmCapture::requestStop();
    ScreenCaptureEngine::stop();
}
}

class tst_screenrecording : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void recordsRegionWithCursorAndTone();
    void nullDeviceGivesSilenceAndPausesAreLeftOut();
    void noSoundDeviceRecordsPictureOnly();
    void killedRecordingStillPlays();
    void encoderThatCannotOpenItsFileFailsTheStart();
    void probeAndMissingEncoderMessage();

private:
    void useSettings(const QMap<QString, QString> &values);

    QLabel m_picture;
    QTemporaryDir m_dir;
};

void tst_screenrecording::initTestCase()
{
    QImage image(640, 480, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, Meeting.x(), Meeting.y(), Qt::red);
    // The widths and heights reach past the image edge on purpose of simplicity in the numbers;
    // the painter clips them.
    painter.fillRect(Meeting.x(), 0, 640, Meeting.y(), Qt::blue);
    painter.fillRect(0, Meeting.y(), Meeting.x(), 480, Qt::green);
    painter.fillRect(Meeting.x(), Meeting.y(), 640, 480, Qt::yellow);
    // The painter has to let go of the image before it is turned into a pixmap.
    painter.end();
    m_picture.setPixmap(QPixmap::fromImage(image));
    m_picture.setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    m_picture.setGeometry(0, 0, 640, 480);
    m_picture.show();
    // Recording what is on the screen needs the window to be really there, not just requested.
    QVERIFY(QTest::qWaitForWindowExposed(&m_picture));
    QCursor::setPos(Pointer);
    // The move of the pointer goes through the window system, so its new position is polled and
    // not assumed.
    QTRY_COMPARE(QCursor::pos(), Pointer);
    CaptureRect = CaptureRectangle{Region.x(), Region.y(), Region.width(), Region.height()};
}

void tst_screenrecording::init()
{
    audioPresentFlag = true;
    useSettings({{QStringLiteral("AudioDevice"), QStringLiteral("null")}});
}

// Reached with a recording still running when a check failed in the middle of a test; without the
// stop the next start would meet a busy engine.
void tst_screenrecording::cleanup()
{
    if (ScreenCaptureEngine::isRunning())
        stopRecording();
    InstallSettings::setFilePath(QString());
}

// Replaces the file as a whole, so values from an earlier call do not linger. Call it before
// startRecording or before starting a helper.
void tst_screenrecording::useSettings(const QMap<QString, QString> &values)
{
    const QString conf = m_dir.filePath(QStringLiteral("TZDesk.conf"));
    QFile::remove(conf);
    QSettings settings(conf, QSettings::IniFormat);
    for (auto it = values.begin(); it != values.end(); ++it)
        settings.setValue(it.key(), it.value());
    // The object is still alive here, so the entries are written out explicitly before anyone is
    // pointed at the file.
    settings.sync();
    InstallSettings::setFilePath(conf);
}

void tst_screenrecording::recordsRegionWithCursorAndTone()
{
    auto script = std::make_shared<FakePcmScript>();
    script->toneHz = 440;
    // Has to stay in scope for the whole recording, as it is what puts the scripted 440 Hz tone in
    // place of a real device.
    FakePcmSource::Installed installed(script);
    const QString file = m_dir.filePath(QStringLiteral("region.flv"));
    QVERIFY(startRecording(file));
    QTest::qWait(3000);   // the length of the recording
    stopRecording();

    const Probe p = probe(file);
    QCOMPARE(p.values.value(QStringLiteral("codec_name")),
             QStringList({QStringLiteral("h264"), QStringLiteral("aac")}));
    // The region is 321x241, and the odd column and row are dropped: the picture has even sides.
    QCOMPARE(p.first(QStringLiteral("width")), QStringLiteral("320"));
    QCOMPARE(p.first(QStringLiteral("height")), QStringLiteral("240"));
    QCOMPARE(p.first(QStringLiteral("r_frame_rate")), QStringLiteral("10/1"));
    // Only the sound stream has these.
    QCOMPARE(p.values.value(QStringLiteral("sample_rate")), QStringList{QStringLiteral("44100")});
    QCOMPARE(p.values.value(QStringLiteral("channels")), QStringList{QStringLiteral("2")});
    const double duration = p.first(QStringLiteral("duration")).toDouble();
    // Allows for the time that starting and stopping add to the 3 seconds.
    QVERIFY2(duration > 2.7 && duration < 3.5, qPrintable(QString::number(duration)));

    // Taken from the middle of the recording, away from its start and end.
    const QImage frame = frameAt(file, 1.5, m_dir.filePath(QStringLiteral("middle.png")));
    QCOMPARE(frame.size(), QSize(320, 240));
    const QPoint origin = Region.topLeft();
    // The points are given on the screen and moved into the picture: (150, 150) minus (100, 100)
    // is (50, 50), inside the red quarter.
    QVERIFY(near(frame.pixel(QPoint(150, 150) - origin), Qt::red));
    QVERIFY(near(frame.pixel(QPoint(400, 300) - origin), Qt::yellow));
    QVERIFY(near(frame.pixel(QPoint(200, 300) - origin), Qt::green));
    QVERIFY(near(frame.pixel(QPoint(400, 130) - origin), Qt::blue));
    // The arrow: its black tip at the pointer, its white body below it, blue around.
    const QPoint tip = Pointer - origin;
    QVERIFY(near(frame.pixel(tip + QPoint(2, 9)), Qt::white));
    QVERIFY(near(frame.pixel(tip + QPoint(3, 7)), Qt::white));
    QVERIFY(near(frame.pixel(tip + QPoint(20, 9)), Qt::blue));
    QVERIFY(qGray(frame.pixel(tip + QPoint(0, 1))) < 90);

    const double volume = maxVolume(file);
    // 0 dB is full scale, so this asks for a tone that is clearly audible; a silent track would
    // lie far below -20.
    QVERIFY2(volume > -20 && volume <= 0, qPrintable(QString::number(volume)));
}

void tst_screenrecording::nullDeviceGivesSilenceAndPausesAreLeftOut()
{
    const QString file = m_dir.filePath(QStringLiteral("paused.flv"));
    QVERIFY(startRecording(file));
    QElapsedTimer running;
    running.start();
    QTest::qWait(2000);
    QVERIFY(pauseRecording());
    // Read after the pause has been acknowledged, since the recording runs on until then.
    qint64 recordedMs = running.elapsed();
    QTest::qWait(2000);
    // Restarted before the resume for the same reason: the time the resume steps take belongs to
    // the second stretch.
    running.restart();
    QVERIFY(resumeRecording());
    QTest::qWait(2000);
    recordedMs += running.elapsed();
    stopRecording();

    const Probe p = probe(file);
    QCOMPARE(p.values.value(QStringLiteral("codec_name")),
             QStringList({QStringLiteral("h264"), QStringLiteral("aac")}));
    // The paused two seconds are left out; what ran, pause and resume steps included, is in.
    const double duration = p.first(QStringLiteral("duration")).toDouble();
    // Two stretches of about 2 seconds make about 4. Had the pause been kept, the file would last
    // about 6 and miss the measured time by far more than 0.4.
    QVERIFY2(duration > 3.8 && qAbs(duration - recordedMs / 1000.0) < 0.4,
             qPrintable(QStringLiteral("%1 s for %2 ms").arg(duration).arg(recordedMs)));
    // The null device delivers zeros, so the sound track exists but its loudest sample is next to
    // nothing.
    QVERIFY2(maxVolume(file) < -80, qPrintable(QString::number(maxVolume(file))));
}

void tst_screenrecording::noSoundDeviceRecordsPictureOnly()
{
    useSettings({{QStringLiteral("AudioDevice"), QStringLiteral("kova_no_such_device")}});
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no sound device")));
    const QString file = m_dir.filePath(QStringLiteral("silent.flv"));
    QVERIFY(startRecording(file));
    // init set the flag to true; the start itself clears it when the device cannot be opened, and
    // the pause helpers go by it.
    QVERIFY(!audioPresentFlag);
    QCOMPARE(ScreenCaptureEngine::audioPresent(), 0);
    QTest::qWait(1000);
    // Pause and resume skip the sound steps.
    QVERIFY(pauseRecording());
    QVERIFY(resumeRecording());
    stopRecording();
    const Probe p = probe(file);
    // One entry in the list means the file has no sound stream at all, as opposed to a silent one.
    QCOMPARE(p.values.value(QStringLiteral("codec_type")), QStringList{QStringLiteral("video")});
}

void tst_screenrecording::killedRecordingStillPlays()
{
    const QString file = m_dir.filePath(QStringLiteral("killed.flv"));
    QProcess helper;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The path set in this process is unknown to the helper, which learns it from the environment.
    env.insert(QStringLiteral("KOVA_SETTINGS_FILE"), InstallSettings::filePath());
    helper.setProcessEnvironment(env);
    helper.start(qEnvironmentVariable("KOVA_BIN_DIR") + QStringLiteral("/kova-capturehelper"),
                 {file, QStringLiteral("60"), QString::number(Region.x()), QString::number(Region.y()),
                  QString::number(Region.width()), QString::number(Region.height())});
    QByteArray said;
    // The word may arrive in pieces, so each try appends what has come since and searches all of
    // it.
    QTRY_VERIFY_WITH_TIMEOUT((said += helper.readAllStandardOutput()).contains("started"), 20000);
    QTest::qWait(5000);   // the recording runs 5 s before it is killed
    helper.kill();
    QVERIFY(helper.waitForFinished());
    // Measured from the packets, as a file cut off by the kill was never closed properly.
    const double played = lastVideoTime(file);
    // Up to a second may still have been waiting to be written when the process died; more than
    // that counts as lost.
    QVERIFY2(played >= 4.0, qPrintable(QString::number(played)));
}

void tst_screenrecording::encoderThatCannotOpenItsFileFailsTheStart()
{
    const QString file = m_dir.filePath(QStringLiteral("no/such/folder/out.flv"));
    QVERIFY(!startRecording(file));
    QVERIFY(!ScreenCaptureEngine::isRunning());
    // startRecording returns without releasing the driver, so a null pointer here means that the
    // failing start cleaned up after itself.
    QVERIFY(!currentMirrorDriver);
    QVERIFY(!QFile::exists(file));
}

void tst_screenrecording::probeAndMissingEncoderMessage()
{
    // With a display present the probe for the driver answers 1.
    QCOMPARE(attachMirrorDriver(), 1);

    useSettings({{QStringLiteral("Libraries/mplayer"), QStringLiteral("/nonexistent/libmplayer.so")}});
    QProcess helper;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KOVA_SETTINGS_FILE"), InstallSettings::filePath());
    helper.setProcessEnvironment(env);
    // The arguments are the file, the seconds to record and then x, y, width and height. The
    // recording is not expected to get as far as using them.
    helper.start(qEnvironmentVariable("KOVA_BIN_DIR") + QStringLiteral("/kova-capturehelper"),
                 {m_dir.filePath(QStringLiteral("none.flv")), QStringLiteral("1"), QStringLiteral("0"),
                  QStringLiteral("0"), QStringLiteral("64"), QStringLiteral("48")});
    QVERIFY(helper.waitForFinished(20000));
    QCOMPARE(helper.exitCode(), 1);
    QVERIFY(helper.readAllStandardOutput().contains("load mplayer.dll false\n"));
}

KOVA_TEST_MAIN(tst_screenrecording)
#include "tst_screenrecording.moc"
