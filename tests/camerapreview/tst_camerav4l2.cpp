// A real camera, where the machine has one: it is listed and gives a frame.
#include "camerapreview/DeviceFunctions.h"
#include "camerapreview/V4l2CaptureDevice.h"
#include "platform/V4l2Device.h"
#include "tests/support/KovaTest.h"

#include <QFile>
#include <QTemporaryDir>

using namespace quadrivo;

class TestCameraV4l2 : public QObject
{
    Q_OBJECT

private slots:
    void nodesThatAreNoCaptureDeviceAreNotListed()
    {
        QTemporaryDir dir;
        for (const char *name : {"video0", "video1x", "videos", "camera0"}) {
            QFile f(dir.filePath(QString::fromLatin1(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // A character device that answers no capability query.
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), dir.filePath(QStringLiteral("video3"))));
        QVERIFY(V4l2Device::captureDevices(dir.path()).isEmpty());
        QVERIFY(V4l2Device::captureDevices(dir.filePath(QStringLiteral("missing"))).isEmpty());

        V4l2Device device;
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
        QCOMPARE(list.first().devicePath, nodes.first().path);
        QCOMPARE(list.first().friendlyName, nodes.first().card);

        V4l2CaptureDevice device;
        QVERIFY(device.open(nodes.first().path));
        QVERIFY(!device.formats().isEmpty());
        QVERIFY(device.startStreaming());
        QImage frame;
        CaptureDevice::Read read = CaptureDevice::Read::Timeout;
        for (int i = 0; i < 40 && read == CaptureDevice::Read::Timeout; ++i)
            read = device.readFrame(&frame, 100);
        device.stopStreaming();
        QCOMPARE(int(read), int(CaptureDevice::Read::Frame));
        QVERIFY(!frame.isNull());
    }
};

KOVA_TEST_MAIN(TestCameraV4l2)
#include "tst_camerav4l2.moc"
