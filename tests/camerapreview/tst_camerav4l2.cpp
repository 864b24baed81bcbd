// A real camera, where the machine has one: it is listed and gives a frame.
#include "camerapreview/DeviceFunctions.h"
#include "camerapreview/V4l2CaptureDevice.h"
#include "camerapreview/FourCC.h"
#include "platform/V4l2Device.h"
#include "platform/V4l2FrameConverter.h"
#include "tests/support/KovaTest.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

using namespace quadrivo;

// The first three tests need no hardware: they hand byte buffers to V4l2FrameConverter and names
// in a temporary folder to V4l2Device. The last one opens a real node, and skips itself when
// captureDevices() finds none.
class TestCameraV4l2 : public QObject
{
    Q_OBJECT

private slots:
    // What a camera's frames become, without the camera.
    void framesConvertToRgb_data()
    {
        QTest::addColumn<quint32>("fourcc");
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QRgb>("pixel");
        const int w = 64, h = 48;
        // Two bytes a pixel, 6144 in all. With each byte at 128, luma and both chroma values are
        // equal, so one buffer serves YUYV and UYVY whatever their byte order.
        QByteArray grey(w * h * 2, char(128));
        QTest::newRow("YUYV grey") << quadrivo::FourCC::YUYV << grey << qRgb(128, 128, 128);
        QTest::newRow("UYVY grey") << quadrivo::FourCC::UYVY << grey << qRgb(128, 128, 128);
        QByteArray red;
        // Each pixel is 0xF800, low byte first: red 31 of 31, green and blue 0. The expected 248
        // is 31 shifted left by 3; a red stretched to 255 would be 7 off and fail the tolerance.
        for (int i = 0; i < w * h; ++i)
            red.append(char(0x00)).append(char(0xF8));   // RGB565, little-endian
        QTest::newRow("RGB565 red") << quadrivo::FourCC::RGB565 << red << qRgb(248, 0, 0);
        QImage picture(w, h, QImage::Format_RGB888);
        picture.fill(QColor(0, 0, 255));
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(picture.save(&buffer, "JPEG", 95));
        // Pure blue does not survive JPEG exactly: it is stored as Y 29 and Cb 255, which gives
        // back 29 + 1.772 * 127, about 254.
        QTest::newRow("MJPEG blue") << quadrivo::FourCC::MJPG << jpeg << qRgb(0, 0, 254);
    }
    void framesConvertToRgb()
    {
        QFETCH(quint32, fourcc);
        QFETCH(QByteArray, frame);
        QFETCH(QRgb, pixel);
        V4l2FrameConverter converter;
        QVERIFY(converter.isValid());
        QImage image;
        QVERIFY2(converter.convert(fourcc, 64, 48, 0, reinterpret_cast<const uchar *>(frame.constData()),
                                   frame.size(), &image),
                 qPrintable(converter.errorString()));
        QCOMPARE(image.size(), QSize(64, 48));
        const QRgb got = image.pixel(30, 20);
        // The pictures are flat, so one pixel speaks for the whole. The margin of 4 a channel
        // absorbs rounding: grey 128 read as video-range luma would come out near 130 and still
        // pass.
        QVERIFY2(qAbs(qRed(got) - qRed(pixel)) <= 4 && qAbs(qGreen(got) - qGreen(pixel)) <= 4
                     && qAbs(qBlue(got) - qBlue(pixel)) <= 4,
                 qPrintable(QColor(got).name()));
    }

    void framesThatDoNotConvertAreRefused()
    {
        V4l2FrameConverter converter;
        QImage image;
        const QByteArray shortFrame(100, char(128));
        const auto *bytes = reinterpret_cast<const uchar *>(shortFrame.constData());
        // 100 bytes are far short of the 6144 that YUYV needs at 64x48. The same bytes hold no
        // JPEG start marker, and the third call has a width of 0.
        QVERIFY(!converter.convert(quadrivo::FourCC::YUYV, 64, 48, 0, bytes, shortFrame.size(), &image));
        QVERIFY(!converter.convert(quadrivo::FourCC::MJPG, 64, 48, 0, bytes, shortFrame.size(), &image));
        QVERIFY(!converter.convert(quadrivo::FourCC::YUYV, 0, 48, 0, bytes, shortFrame.size(), &image));
        // A refused frame must leave the caller's image as it was, here still null.
        QVERIFY(image.isNull());
    }

    void nodesThatAreNoCaptureDeviceAreNotListed()
    {
        QTemporaryDir dir;
        // Only video0 has the name of a camera node, and it is a plain file, so a matching name
        // alone must not get it listed.
        for (const char *name : {"video0", "video1x", "videos", "camera0"}) {
            QFile f(dir.filePath(QString::fromLatin1(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // A character device that answers no capability query.
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), dir.filePath(QStringLiteral("video3"))));
        QVERIFY(V4l2Device::captureDevices(dir.path()).isEmpty());
        // A folder that does not exist gives an empty list, just like one without cameras.
        QVERIFY(V4l2Device::captureDevices(dir.filePath(QStringLiteral("missing"))).isEmpty());

        V4l2Device device;
        // After a failed open the object must still answer: a reason in errorString(), no inputs,
        // and a refusal to stream.
        QVERIFY(!device.open(dir.filePath(QStringLiteral("missing"))));
        QVERIFY(!device.errorString().isEmpty());
        QVERIFY(device.inputs().isEmpty());
        QVERIFY(!device.startStreaming());
    }

    void aCameraNodeIsListedAndGivesAFrame()
    {
        const QList<V4l2CaptureInfo> nodes = V4l2Device::captureDevices();
        if (nodes.isEmpty())
            QSKIP("no /dev/video* capture node on this machine: the stand-in tests cover the pipeline");
        QList<CDSDevice> list;
        QVERIFY(EnumerateDevices(DeviceCategory::VideoInput, list));
        QVERIFY(!list.isEmpty());
        // Both lists must agree on their first entry, the card name becoming the friendly name.
        QCOMPARE(list.first().devicePath, nodes.first().path);
        QCOMPARE(list.first().friendlyName, nodes.first().card);

        V4l2CaptureDevice device;
        QVERIFY(device.open(nodes.first().path));
        QVERIFY(!device.formats().isEmpty());
        QVERIFY(device.startStreaming());
        QImage frame;
        CaptureDevice::Read read = CaptureDevice::Read::Timeout;
        // A timeout is tried again, up to 40 times, since a camera may need a while for its first
        // frame. A frame or an error ends the loop, and the comparison below tells them apart.
        for (int i = 0; i < 40 && read == CaptureDevice::Read::Timeout; ++i)
            read = device.readFrame(&frame, 100);
        // Stopped before the checks, because a failing QCOMPARE leaves the function at once.
        device.stopStreaming();
        QCOMPARE(int(read), int(CaptureDevice::Read::Frame));
        QVERIFY(!frame.isNull());
    }
};

KOVA_TEST_MAIN(TestCameraV4l2)
#include "tst_camerav4l2.moc"
