/*
 * Runs QuadrivoCapture against ffmpeg's synthetic lavfi source and a device path that does not
 * exist, so no real camera is needed. A recording goes through setDevExist, setDevName and
 * initLiveCap before cameraCapture starts it; waitFirstFrame then tells whether pictures arrive,
 * and stopCameraCapture leads to the state the test compares. The finished file is judged from
 * outside by ffprobe, not only by what the capture object reports about itself.
 */
#include "encoder/QuadrivoCapture.h"
#include "tests/support/KovaTest.h"

#include <QProcess>
#include <QTemporaryDir>

namespace {
// codec_name,width,height,nb_read_frames of the file's one video stream.
QString videoStream(const QString &file)
{
    // Without ffprobe on the path the output stays empty, and the comparisons made by the callers
    // fail. The -count_frames switch makes ffprobe read the stream through to fill nb_read_frames,
    // so the number reflects the file's real content.
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"),
                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
                 QStringLiteral("-select_streams"), QStringLiteral("v"), QStringLiteral("-show_entries"),
                 QStringLiteral("stream=codec_name,width,height,nb_read_frames"), QStringLiteral("-of"),
                 QStringLiteral("csv=p=0"), file});
    probe.waitForFinished(60000);
    return QString::fromUtf8(probe.readAllStandardOutput().trimmed());
}
}

class tst_quadrivocapture : public QObject
{
    Q_OBJECT
private slots:
    void inputFormatOf_data();
    void inputFormatOf();
    void recordsALavfiCameraAtItsOwnPace();
    void refusesToStartWithoutDeviceOrFile_data();
    void refusesToStartWithoutDeviceOrFile();
    void unopenableDeviceFailsWithAReason();
    void stopEndsAnInputThatNeverDelivers();

private:
    // Shared by the tests that record, so each of them picks its own file name in it.
    QTemporaryDir m_dir;
};

void tst_quadrivocapture::inputFormatOf_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("input");
    QTest::newRow("v4l2 node") << "/dev/video0" << "v4l2" << "/dev/video0";
    QTest::newRow("lavfi") << "lavfi:testsrc=size=64x48:rate=5" << "lavfi" << "testsrc=size=64x48:rate=5";
    // An empty format goes with the whole device string as input. The text before a colon is split
    // off only when it is a known format: "lavfi:" is removed, while "nosuchformat:x" and ":x"
    // come back unchanged.
    QTest::newRow("file") << "/tmp/cam.avi" << "" << "/tmp/cam.avi";
    QTest::newRow("unknown format word") << "nosuchformat:x" << "" << "nosuchformat:x";
    QTest::newRow("leading colon") << ":x" << "" << ":x";
}

void tst_quadrivocapture::inputFormatOf()
{
    QFETCH(QString, device);
    QFETCH(QString, format);
    QFETCH(QString, input);
    std::string rest;
    QCOMPARE(QString::fromStdString(QuadrivoCapture::inputFormatOf(device.toStdString(), &rest)), format);
    QCOMPARE(QString::fromStdString(rest), input);
}

void tst_quadrivocapture::recordsALavfiCameraAtItsOwnPace()
{
    const QString file = m_dir.filePath(QStringLiteral("cam_.avi"));
    QuadrivoCapture capture;
    capture.setDevExist(true);
    capture.setDevName("lavfi:testsrc=size=320x240:rate=10");
    QVERIFY(capture.initLiveCap(file.toLocal8Bit().constData()));
    QVERIFY(capture.cameraCapture());
    QVERIFY(!capture.cameraCapture());   // one recording at a time
    // Waiting here keeps the start-up time of the input out of the measured 1.5 s.
    QVERIFY(capture.waitFirstFrame(5000));
    QElapsedTimer clock;
    clock.start();
    QTRY_VERIFY_WITH_TIMEOUT(clock.elapsed() >= 1500, 3000);
    capture.stopCameraCapture();
    QCOMPARE(capture.state(), QuadrivoCapture::State::Finished);
    const QStringList stream = videoStream(file).split(QLatin1Char(','));
    QCOMPARE(stream.mid(0, 3), (QStringList{"mjpeg", "320", "240"}));
    // Ten a second for about 1.5 s: an unpaced lavfi input would give thousands.
    const int frames = stream.value(3).toInt();
    // At 10 frames a second 1.5 s gives about 15; the range 8 to 25 leaves room for a slow machine
    // at either end.
    QVERIFY2(frames >= 8 && frames <= 25, qPrintable(stream.join(',')));
    // The file may hold at most one frame more than the capture counted: with 15 counted, 16
    // passes and 17 fails.
    QVERIFY(frames <= capture.framesWritten() + 1);

    // The same object records again into a new file.
    const QString second = m_dir.filePath(QStringLiteral("again_.avi"));
    capture.initLiveCap(second.toLocal8Bit().constData());
    QVERIFY(capture.cameraCapture());
    QVERIFY(capture.waitFirstFrame(5000));
    capture.stopCameraCapture();
    QVERIFY(videoStream(second).startsWith(QStringLiteral("mjpeg,320,240")));
}

void tst_quadrivocapture::refusesToStartWithoutDeviceOrFile_data()
{
    QTest::addColumn<bool>("exist");
    QTest::addColumn<QByteArray>("device");
    QTest::addColumn<QByteArray>("file");
    // Each row leaves out just one of the three preconditions, so a refusal can be put down to
    // that one.
    QTest::newRow("no device flag") << false << QByteArray("lavfi:testsrc") << QByteArray("x_.avi");
    QTest::newRow("empty name") << true << QByteArray() << QByteArray("x_.avi");
    QTest::newRow("no file") << true << QByteArray("lavfi:testsrc") << QByteArray();
}

void tst_quadrivocapture::refusesToStartWithoutDeviceOrFile()
{
    QFETCH(bool, exist);
    QFETCH(QByteArray, device);
    QFETCH(QByteArray, file);
    QuadrivoCapture capture;
    capture.setDevExist(exist);
    capture.setDevName(device.constData());
    capture.initLiveCap(file.constData());
    QVERIFY(!capture.cameraCapture());
    QCOMPARE(capture.state(), QuadrivoCapture::State::Idle);
    capture.stopCameraCapture();   // nothing runs: nothing happens
}

void tst_quadrivocapture::unopenableDeviceFailsWithAReason()
{
    const QString file = m_dir.filePath(QStringLiteral("none_.avi"));
    QuadrivoCapture capture;
    capture.setDevExist(true);
    capture.setDevName("/dev/no-such-video-node");
    capture.initLiveCap(file.toLocal8Bit().constData());
    // The start itself succeeds even for a missing node. The failure shows later, as
    // waitFirstFrame returning false and, after the stop, as the Failed state with the device name
    // in the error text.
    QVERIFY(capture.cameraCapture());
    QVERIFY(!capture.waitFirstFrame(5000));
    capture.stopCameraCapture();
    QCOMPARE(capture.state(), QuadrivoCapture::State::Failed);
    QVERIFY(QString::fromStdString(capture.error()).contains(QStringLiteral("no-such-video-node")));
    QVERIFY(!QFile::exists(file));
}

void tst_quadrivocapture::stopEndsAnInputThatNeverDelivers()
{
    // A camera that is slow to deliver (one picture every 100 s) must not hold the stop.
    const QString file = m_dir.filePath(QStringLiteral("slow_.avi"));
    QuadrivoCapture capture;
    capture.setDevExist(true);
    // The first picture comes at once and the next is due 100 s later, so the stop falls into that
    // long wait. It has to return within 2 s and still count as Finished, not Failed.
    capture.setDevName("lavfi:testsrc=size=64x48:rate=1/100");
    capture.initLiveCap(file.toLocal8Bit().constData());
    QVERIFY(capture.cameraCapture());
    QVERIFY(capture.waitFirstFrame(5000));
    QElapsedTimer clock;
    clock.start();
    capture.stopCameraCapture();
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(capture.state(), QuadrivoCapture::State::Finished);
}

KOVA_TEST_MAIN(tst_quadrivocapture)
#include "tst_quadrivocapture.moc"
