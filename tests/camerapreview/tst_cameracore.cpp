// The camera library's core without hardware: stations, the device list over a fake
// device category, and the choices the input sets make (format, period, standard,
// inputs, audio lines, DV resolution).
#include "FakeCamera.h"

#include "camerapreview/CCrossbarRoutes.h"
#include "camerapreview/CDXGraph.h"
#include "camerapreview/CDeviceObserver.h"
#include "camerapreview/CLiveCapture.h"
#include "camerapreview/CMsgReceiver.h"
#include "camerapreview/CNodeList.h"
#include "camerapreview/CDXFilter.h"
#include "camerapreview/CImageGrabberFilter.h"
#include "camerapreview/CTVInputFilters.h"
#include "camerapreview/CVideoWindow.h"
#include "camerapreview/PinFunctions.h"
#include "camerapreview/CVideoCaptureFilter.h"
#include "camerapreview/CVideoDevices.h"
#include "camerapreview/DeviceFunctions.h"
#include "camerapreview/FourCC.h"
#include "camerapreview/InputChoices.h"
#include "platform/InstallSettings.h"
#include "platform/V4l2Device.h"
#include "tests/support/KovaTest.h"
#include "tests/support/ScopedEnv.h"

#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <functional>

using namespace quadrivo;

// QtTest passes row values through the meta-type system, so V4l2Input has to be registered here,
// at global scope and before routes_data() uses a list of them as a column type.
Q_DECLARE_METATYPE(V4l2Input)

namespace {

// Writes every message into a shared log as "name:kind", so a test can check with one string list
// both who was called and in which order.
class Listener : public CMsgReceiver
{
public:
    Listener(const QString &name, QStringList *log) : name(name), log(log) {}
    bool ReceiveMessage(long kind, quintptr first, quintptr second) override
    {
        // Logged before the hook and the base class run, so the entry is there whatever those two
        // do. Listener B receiving kind 88890 adds "B:88890".
        log->append(QStringLiteral("%1:%2").arg(name).arg(kind));
        if (onReceive)
            onReceive();
        // The base class has to be called: it is the one that turns a MSG_RECORD into an
        // OnMessage() call, which this override does not do itself.
        return CMsgReceiver::ReceiveMessage(kind, first, second);
    }
    bool OnMessage(quint32 code, quintptr sender, quintptr w1, quintptr w2) override
    {
        // Keeps a copy, so the test can still look at the values after the sender's record is
        // gone.
        record = {code, sender, w1, w2};
        return true;
    }
    QString name;
    // Not owned. The log must outlive the listener, so the tests declare it before their stations
    // and listeners, which makes it the last to be destroyed.
    QStringList *log;
    MsgRecord record;
    // Optional hook run in the middle of a delivery. A test uses it to change the receivers while
    // a broadcast is still going on.
    std::function<void()> onReceive;
};

// Makes a catalog entry that counts as having a device path. Without a display name it gets one
// built from the path: "/dev/video0" gives "bus:/dev/video0". Pass one explicitly where the test
// notifies by display name.
DeviceRecord camera(const QString &name, const QString &path, const QString &display = QString())
{
    return {name, display.isEmpty() ? QStringLiteral("bus:") + path : display, path, true};
}

} // namespace

// QtTest runs each private slot as a test and feeds it once per row of the slot with the same name
// plus "_data". The tests are meant to be independent of each other, so whatever is static or on
// disk, such as the device list, the removal delay and the settings file, has to be put back.
class TestCameraCore : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this after every test and every data row. The device list is built once and
    // then kept, so without the reset a test would see the devices of the one before it.
    void cleanup() { CVideoDevices::resetInstance(); }

    // --- stations
    void broadcastCallsTheLastAttachedFirst()
    {
        QStringList log;
        CMsgStation station;
        Listener a(QStringLiteral("A"), &log), b(QStringLiteral("B"), &log);
        AddMsgReceiver(&station, &a);
        AddMsgReceiver(&station, &b);
        AddMsgReceiver(&station, &a);        // attached once only
        // A null receiver is ignored. It adds no entry, so the broadcast below reaches two
        // receivers.
        AddMsgReceiver(&station, nullptr);
        QVERIFY(Broadcast(&station, MSG_GRAPH_ENDED, 0, 0));
        // Attaching A a second time must not move it either: if it went to the end of the list, A
        // would be called before B.
        QCOMPARE(log, (QStringList {QStringLiteral("B:88890"), QStringLiteral("A:88890")}));
        QCOMPARE(a.m_stations.size(), 1);
    }

    void recordsReachOnMessageAndOtherKindsAreNotHandled()
    {
        QStringList log;
        CMsgStation station;
        Listener a(QStringLiteral("A"), &log);
        MsgRecord record {MSG_VIDEO_DEVICE_CHANGED, quintptr(&station), 0, 0};
        // The record travels by address in the first argument, so it only has to stay valid until
        // the call returns.
        QVERIFY(a.ReceiveMessage(MSG_RECORD, quintptr(&record), 0));
        QCOMPARE(a.record.code, quint32(0x6C636171));
        QCOMPARE(a.record.sender, quintptr(&station));
        // The result tells whether the message was handled. A kind other than a record does not
        // reach OnMessage() here and comes back as false.
        QVERIFY(!a.ReceiveMessage(MSG_DEVICE_ARRIVAL, 0, 0));
        CMsgReceiver plain;
        // Same record, but a receiver that does not override OnMessage() leaves it unhandled.
        QVERIFY(!plain.ReceiveMessage(MSG_RECORD, quintptr(&record), 0));
    }

    void aStationGoneIsDroppedByItsReceivers()
    {
        QStringList log;
        Listener a(QStringLiteral("A"), &log);
        // Held by pointer so that the station can be destroyed while its receiver is still alive.
        auto station = std::make_unique<CMsgStation>();
        AddMsgReceiver(station.get(), &a);
        station.reset();
        // Kind 0 is what a receiver gets when its station goes away. It must then forget the
        // station, or its own destructor would later reach into freed memory.
        QCOMPARE(log, QStringList {QStringLiteral("A:0")});
        QVERIFY(a.m_stations.isEmpty());
    }

    void aDestroyedReceiverLeavesEveryStation()
    {
        QStringList log;
        CMsgStation one, two;
        auto a = std::make_unique<Listener>(QStringLiteral("A"), &log);
        Listener b(QStringLiteral("B"), &log);
        AddMsgReceiver(&one, a.get());
        AddMsgReceiver(&two, a.get());
        AddMsgReceiver(&one, &b);
        a.reset();
        // The receiver was attached to two stations and has to leave both, not just the first or
        // the last one.
        QVERIFY(two.m_receivers.isEmpty());
        Broadcast(&one, MSG_GRAPH_ENDED, 0, 0);
        // Only B is in the log: a receiver that goes away leaves silently, and the station holds
        // no pointer to it any more.
        QCOMPARE(log, QStringList {QStringLiteral("B:88890")});
    }

    void aReceiverDestroyedDuringABroadcastIsNotCalled()
    {
        QStringList log;
        CMsgStation station;
        auto a = std::make_unique<Listener>(QStringLiteral("A"), &log);
        Listener b(QStringLiteral("B"), &log);
        AddMsgReceiver(&station, a.get());
        AddMsgReceiver(&station, &b);
        // B was attached last and is called first, so A is destroyed while its turn is still to
        // come. A broadcast walking a plain copy of the receiver list would now call a dead
        // object.
        b.onReceive = [&] { a.reset(); };
        Broadcast(&station, MSG_GRAPH_ENDED, 0, 0);
        QCOMPARE(log, QStringList {QStringLiteral("B:88890")});
    }

    // --- the device list
    void theListTakesDevicesWithAPathInOrder()
    {
        // Constructing the catalog is enough to put it in place of the system's devices; it is not
        // handed to anything. It has to exist before the first Instance() call, which reads the
        // devices.
        FakeCatalog catalog;
        DeviceRecord noPath = camera(QStringLiteral("No path"), QString());
        // camera() sets this flag even for an empty path, so it is cleared by hand.
        noPath.hasDevicePath = false;
        catalog.video = {camera(QStringLiteral("Cam"), QStringLiteral("/dev/video0")), noPath,
                         camera(QStringLiteral("Cam"), QStringLiteral("/dev/video2"))};
        CVideoDevices *devices = CVideoDevices::Instance();
        // Two cameras with the same friendly name both stay, since the name is no key. The entry
        // without a path is skipped, so "/dev/video2" moves up to index 1.
        QCOMPARE(devices->devices().size(), 2);
        QCOMPARE(devices->devices().at(1).devicePath, QStringLiteral("/dev/video2"));
        QCOMPARE(devices->devices().at(1).kind, 4);

        CDSDevice found;
        QVERIFY(devices->FindDevice("/dev/video2", &found));
        QCOMPARE(found.devicePath, QStringLiteral("/dev/video2"));
        QCOMPARE(found.displayName, QStringLiteral("bus:/dev/video2"));
        QVERIFY(!devices->FindDevice("/DEV/VIDEO2", &found));   // exact, case counts
        // A null path is a plain miss, not a crash.
        QVERIFY(!devices->FindDevice(nullptr, &found));

        // Built once: a later change of the system is not seen.
        catalog.video.clear();
        QCOMPARE(CVideoDevices::Instance(), devices);
        QCOMPARE(CVideoDevices::Instance()->devices().size(), 2);
    }

    void aPathLongerThanTheNameBufferIsLeftOut()
    {
        FakeCatalog catalog;
        // One slash and 98 letters make 99 bytes, the longest path here that is still accepted.
        // One more letter makes 100 and is refused.
        const QString fits = QStringLiteral("/") + QString(98, QLatin1Char('a'));
        const QString tooLong = fits + QLatin1Char('b');
        // Three bytes in the local encoding for one character.
        const QString wide = QStringLiteral("/") + QString(33, QChar(0x6444));
        catalog.video = {camera(QStringLiteral("A"), fits), camera(QStringLiteral("B"), tooLong),
                         camera(QStringLiteral("C"), wide)};
        // Each call covers exactly one message and the test fails if that message does not come.
        // Two paths are refused, so two calls are needed.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("left out")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("left out")));
        QList<CDSDevice> list;
        // Leaving a device out is no failure: the call still succeeds and the list holds the rest.
        QVERIFY(EnumerateDevices(DeviceCategory::VideoInput, list));
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.at(0).friendlyName, QStringLiteral("A"));
    }

    void noEnumeratorGivesAnEmptyList()
    {
        FakeCatalog catalog;
        catalog.enumerator = false;
        catalog.video = {camera(QStringLiteral("Cam"), QStringLiteral("/dev/video0"))};
        QList<CDSDevice> list;
        // The catalog does have a camera, but without an enumerator it cannot be reached. The
        // direct call reports this as a failure, while the device list just stays empty.
        QVERIFY(!EnumerateDevices(DeviceCategory::VideoInput, list));
        QVERIFY(CVideoDevices::Instance()->devices().isEmpty());
    }

    void sameDevicePath_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        // When both paths contain a double backslash, only the part from there on is compared,
        // without regard to case. The text in front of it, "@device:pnp:" here, does not count.
        QTest::newRow("prefix before the double backslash")
            << QStringLiteral("@device:pnp:\\\\?\\usb#vid_046d&pid_0825#{65e8773d}")
            << QStringLiteral("\\\\?\\USB#VID_046D&PID_0825#{65E8773D}") << true;
        QTest::newRow("rest differs") << QStringLiteral("x\\\\?\\usb#1")
                                      << QStringLiteral("\\\\?\\usb#2") << false;
        QTest::newRow("whole, case ignored") << QStringLiteral("/dev/Video0")
                                             << QStringLiteral("/DEV/video0") << true;
        QTest::newRow("only one has the mark")
            << QStringLiteral("a\\\\b") << QStringLiteral("\\\\b") << true;
        // Cutting needs the mark in both paths. "b" has none, so the whole strings "x\\b" and "b"
        // are compared and differ.
        QTest::newRow("one without the mark is compared whole")
            << QStringLiteral("x\\\\b") << QStringLiteral("b") << false;
        QTest::newRow("whole, different") << QStringLiteral("usb-1") << QStringLiteral("usb-2") << false;
    }
    void sameDevicePath()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        QCOMPARE(SameDevicePath(a, b), same);
        // The order of the arguments must not matter, so every row is checked both ways round.
        QCOMPARE(SameDevicePath(b, a), same);
    }

    void arrivalsAndRemovalsChangeTheListWhenNotified()
    {
        FakeCatalog catalog;
        catalog.video = {camera(QStringLiteral("Cam"), QStringLiteral("/dev/video0"))};
        // The list has to be built before the second camera is added to the catalog, otherwise it
        // would be there from the start and the arrival would prove nothing.
        CVideoDevices *devices = CVideoDevices::Instance();
        // With no delay the removal takes effect within notifyRemoval(), so the size can be
        // checked right after it without running an event loop.
        CVideoDevices::setRemovalDelayMs(0);
        catalog.video.append(camera(QStringLiteral("New"), QStringLiteral("/dev/video4"),
                                    QStringLiteral("usb-4")));
        // The notification carries the display name, not the device path, and is matched without
        // regard to case: "USB-4" finds the camera shown as "usb-4".
        devices->observer()->notifyArrival(QStringLiteral("USB-4"));
        QCOMPARE(devices->devices().size(), 2);
        QCOMPARE(devices->devices().at(1).friendlyName, QStringLiteral("New"));
        QCOMPARE(devices->devices().at(1).devicePath, QStringLiteral("/dev/video4"));
        devices->observer()->notifyArrival(QStringLiteral("usb-9"));   // unknown: nothing
        QCOMPARE(devices->devices().size(), 2);
        devices->observer()->notifyRemoval(QStringLiteral("usb-4"));
        // The catalog still contains the camera, so the entry goes because of the notification and
        // not because the devices were read again.
        QCOMPARE(devices->devices().size(), 1);
        // The delay is static and survives resetInstance(), so it is set back for the tests that
        // follow.
        CVideoDevices::setRemovalDelayMs(100);
    }

    void standInsComeFromTheInstallationSettingWhenNoNodeExists()
    {
        // An empty directory takes the place of the one with the device nodes, so cameras of the
        // machine running the test cannot get into the list. No FakeCatalog is used here, because
        // the real enumeration is what is being tested.
        QTemporaryDir noNodes;
        ScopedEnv dir("KOVA_V4L2_DIR", noNodes.path().toLocal8Bit());
        {
            // The inner block matters: QSettings writes the file when it is destroyed, and that
            // has to happen before the device list reads it.
            QSettings s(InstallSettings::filePath(), QSettings::IniFormat);
            // An empty key removes every entry, so nothing left in the file by an earlier run can
            // take part.
            s.remove(QString());
            s.beginWriteArray(QStringLiteral("CameraStandIns"));
            s.setArrayIndex(0);
            s.setValue(QStringLiteral("name"), QStringLiteral("A"));
            s.setValue(QStringLiteral("input"), QStringLiteral("lavfi:testsrc=size=640x480:rate=25"));
            s.setArrayIndex(1);
            s.setValue(QStringLiteral("name"), QStringLiteral("B"));
            s.setValue(QStringLiteral("input"), QStringLiteral("lavfi:testsrc2=size=320x240:rate=25"));
            s.endArray();
        }
        const QList<CDSDevice> list = CVideoDevices::Instance()->devices();
        // Removed before the checks, since a failing QCOMPARE returns from the function at once
        // and would leave the file behind for other tests. The list was copied above and does not
        // need it any more.
        QFile::remove(InstallSettings::filePath());
        QCOMPARE(list.size(), 2);
        QCOMPARE(list.at(0).friendlyName, QStringLiteral("A"));
        QCOMPARE(list.at(0).devicePath, QStringLiteral("lavfi:testsrc=size=640x480:rate=25"));
        QCOMPARE(list.at(1).friendlyName, QStringLiteral("B"));

        // Production: no setting, no node, no device.
        CVideoDevices::resetInstance();
        QVERIFY(CVideoDevices::Instance()->devices().isEmpty());
    }

    // --- capture format, period and standard, through the input set
    void captureFormatChoice_data()
    {
        QTest::addColumn<QList<quint32>>("formats");
        QTest::addColumn<quint32>("current");
        QTest::addColumn<quint32>("chosen");
        QTest::newRow("YUY2 then RGB24") << QList<quint32> {FourCC::YUYV, FourCC::RGB24}
                                         << FourCC::YUYV << FourCC::RGB24;
        // BGR24 and RGB24 rank equally, so the one the device lists first is taken, although
        // neither is the current format.
        QTest::newRow("two RGB24: the first") << QList<quint32> {FourCC::BGR24, FourCC::RGB24}
                                              << FourCC::YUYV << FourCC::BGR24;
        // MJPG is not among the preferred formats. With nothing better on offer the device keeps
        // what it has.
        QTest::newRow("only MJPG: the current") << QList<quint32> {FourCC::MJPG}
                                                << FourCC::MJPG << FourCC::MJPG;
        // The rank decides, not the place in the list: RGB565 comes last here and still wins over
        // both YUV formats.
        QTest::newRow("UYVY, YUY2, RGB565") << QList<quint32> {FourCC::UYVY, FourCC::YUYV, FourCC::RGB565}
                                            << FourCC::UYVY << FourCC::RGB565;
        QTest::newRow("RGB32 beats RGB24") << QList<quint32> {FourCC::RGB24, FourCC::XRGB32}
                                           << FourCC::RGB24 << FourCC::XRGB32;
        QTest::newRow("RGB555 beats YUY2") << QList<quint32> {FourCC::YUYV, FourCC::RGB555}
                                           << FourCC::YUYV << FourCC::RGB555;
    }
    void captureFormatChoice()
    {
        QFETCH(QList<quint32>, formats);
        QFETCH(quint32, current);
        QFETCH(quint32, chosen);
        FakeCatalog catalog;
        catalog.video = {camera(QStringLiteral("Cam"), QStringLiteral("/dev/video0"))};
        // A reference, because the fake camera writes what was set into this state and the checks
        // below read it back.
        FakeCamera::State &state = catalog.states[QStringLiteral("/dev/video0")];
        state.formats = formats;
        state.currentFourcc = current;

        CLiveCapture settings;
        settings.videoDevice = QStringLiteral("/dev/video0");
        settings.width = 320;
        settings.height = 240;
        CDXGraph graph;
        // The graph must be created first, as the input set adds its filters to it.
        QVERIFY(graph.Create());
        CTVInputFilters inputs(&graph, &settings);
        QVERIFY(inputs.Build());
        QCOMPARE(state.setFourcc, chosen);
        QCOMPARE(state.setWidth, 320);
        QCOMPARE(state.setHeight, 240);
        // The period is in units of 100 ns: 10,000,000 / 25 = 400,000.
        QCOMPARE(state.period, qint64(400000));   // no decoder: 25 frames a second
        // The device offers no preview pin of its own, yet PreviewPin() must return one. The set
        // then puts a tee behind the camera and hands out the tee's two outputs.
        QVERIFY(!inputs.hasPreviewPin());
        QVERIFY(inputs.PreviewPin());
        QCOMPARE(inputs.PreviewPin()->name, QStringLiteral("Preview"));   // from the tee
        QCOMPARE(inputs.CapturePin()->name, QStringLiteral("Capture"));
        // No audio device named: no audio, and the line index stays unset.
        QVERIFY(!inputs.AudioPin());
        QCOMPARE(settings.audioLineIndex, -1);
        QCOMPARE(inputs.AudioLineCount(), 0);
    }

    void aMissingDeviceFailsTheBuild()
    {
        FakeCatalog catalog;
        CLiveCapture settings;
        settings.videoDevice = QStringLiteral("/dev/video7");
        CDXGraph graph;
        QVERIFY(graph.Create());
        CTVInputFilters inputs(&graph, &settings);
        QVERIFY(!inputs.Build());
        // A failed build must not leave filters behind, so the graph is as empty as before.
        QVERIFY(graph.builder()->filters().isEmpty());
    }

    void standardsOfAnAnalogDevice_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<quint32>("available");
        QTest::addColumn<quint32>("set");
        QTest::addColumn<qint64>("period");
        // The standards are a bit mask. 0x3 offers both 0x1 and 0x2, and the lower one is tried
        // first. The period for NTSC is 10,000,000 * 1001 / 30000, rounded to 333,667.
        QTest::newRow("NTSC M") << 0 << 0x3u << 0x1u << qint64(333667);
        QTest::newRow("NTSC M/J only") << 0 << 0x2u << 0x2u << qint64(333667);
        // 0x10 is a PAL bit, so no NTSC standard is on offer. The choice then falls back to a
        // fixed one of the family, even though the device does not list it.
        QTest::newRow("NTSC none: 4.43") << 0 << 0x10u << 0x4u << qint64(333667);
        // 0x30 offers 0x10 and 0x20. The order of preference is not the order of the bits, so 0x20
        // is chosen.
        QTest::newRow("PAL D before B") << 1 << 0x30u << 0x20u << qint64(400000);
        QTest::newRow("PAL I") << 1 << 0x100u << 0x100u << qint64(400000);
        QTest::newRow("PAL none: N combination") << 1 << 0x1u << 0x100000u << qint64(400000);
        QTest::newRow("SECAM K") << 2 << 0x10000u << 0x10000u << qint64(400000);
        QTest::newRow("SECAM none: L1") << 2 << 0x0u << 0x80000u << qint64(400000);
        // A kind outside the three families gives 0, and the device's standard is left as it was.
        // The period is then that of 25 frames a second.
        QTest::newRow("other kind: untouched") << 5 << 0x30u << 0x0u << qint64(400000);
    }
    void standardsOfAnAnalogDevice()
    {
        QFETCH(int, kind);
        QFETCH(quint32, available);
        QFETCH(quint32, set);
        QFETCH(qint64, period);
        // First the choice on its own, then the same choice through a whole build, so a failure
        // shows which of the two is wrong.
        QCOMPARE(PickStandard(kind, available), set);

        FakeCatalog catalog;
        catalog.video = {camera(QStringLiteral("Card"), QStringLiteral("/dev/video0"))};
        FakeCamera::State &state = catalog.states[QStringLiteral("/dev/video0")];
        state.formats = {FourCC::YUYV};
        // The standard is set only for a device with a decoder, and the frame period then follows
        // from the standard kind.
        state.decoder = true;
        state.standards = available;
        CLiveCapture settings;
        settings.videoDevice = QStringLiteral("/dev/video0");
        settings.videoStandard = kind;
        CDXGraph graph;
        QVERIFY(graph.Create());
        CTVInputFilters inputs(&graph, &settings);
        QVERIFY(inputs.Build());
        QCOMPARE(state.standard, set);
        QCOMPARE(state.period, period);
    }

    void analogVideoCodesMapToV4l2Standards()
    {
        // Every code of the three families names a V4L2 standard and maps back.
        for (quint32 bit = 1; bit <= 0x100000; bit <<= 1) {
            // Walks the single bits from 0x1 to 0x100000 and skips those that belong to no family,
            // and 0x8 as well.
            if (!(bit & (NtscMask | PalMask | SecamMask)) || bit == 0x8)
                continue;
            const quint64 std = V4l2Device::stdFromAnalogVideo(bit);
            // The bit is printed in hex, as a failure inside the loop would otherwise not tell
            // which code it was.
            QVERIFY2(std != 0, qPrintable(QString::number(bit, 16)));
            // The way back must give the same single bit, so no two codes may share a V4L2
            // standard.
            QCOMPARE(V4l2Device::analogVideoFromStd(std), bit);
        }
        // PAL D happens to have the same number on both sides, but NTSC M and SECAM K do not, so a
        // code must never be passed on without conversion.
        QCOMPARE(V4l2Device::stdFromAnalogVideo(0x20), quint64(0x20));       // PAL D
        QCOMPARE(V4l2Device::stdFromAnalogVideo(0x1), quint64(0x1000));      // NTSC M
        QCOMPARE(V4l2Device::stdFromAnalogVideo(0x10000), quint64(0x100000)); // SECAM K
        // This PAL code lies above SECAM codes such as 0x10000, so the kind has to come from the
        // masks and not from a range of numbers.
        QCOMPARE(StandardKindOf(0x100000), int(StandardPAL));
        QCOMPARE(StandardKindOf(0x4000), int(StandardSECAM));
        QCOMPARE(StandardKindOf(0), int(StandardOther));
    }

    // --- inputs as crossbar routes
    void routes_data()
    {
        QTest::addColumn<QList<V4l2Input>>("inputs");
        QTest::addColumn<QList<int>>("types");
        QTest::addColumn<QStringList>("names");
        // With a single input there is nothing to switch, so the set reports no inputs at all
        // instead of one.
        QTest::newRow("one input: no routes")
            << QList<V4l2Input> {{0, QStringLiteral("Camera 1"), false, 0}} << QList<int> {}
            << QStringList {};
        QTest::newRow("tuner, composite, S-Video")
            << QList<V4l2Input> {{0, QStringLiteral("Television"), true, 0xFF},
                                 {1, QStringLiteral("Composite1"), false, 0xFF},
                                 {2, QStringLiteral("S-Video"), false, 0xFF}}
            << QList<int> {1, 2, 3}
            << QStringList {QStringLiteral("Video Tuner"), QStringLiteral("Video Composite"),
                            QStringLiteral("Video SVideo")};
        // Names that match no connector still count as routes and can be selected by index. They
        // get type 0 and the name "Unknown".
        QTest::newRow("unknown names")
            << QList<V4l2Input> {{0, QStringLiteral("Camera 1"), false, 0},
                                 {1, QStringLiteral("Input 2"), false, 0}}
            << QList<int> {0, 0} << QStringList {QStringLiteral("Unknown"), QStringLiteral("Unknown")};
    }
    void routes()
    {
        QFETCH(QList<V4l2Input>, inputs);
        QFETCH(QList<int>, types);
        QFETCH(QStringList, names);
        FakeCatalog catalog;
        catalog.video = {camera(QStringLiteral("Card"), QStringLiteral("/dev/video0"))};
        FakeCamera::State &state = catalog.states[QStringLiteral("/dev/video0")];
        state.inputs = inputs;
        CLiveCapture settings;
        settings.videoDevice = QStringLiteral("/dev/video0");
        CDXGraph graph;
        QVERIFY(graph.Create());
        CTVInputFilters inputSet(&graph, &settings);
        QVERIFY(inputSet.Build());
        QCOMPARE(inputSet.InputCount(), types.size());
        for (int i = 0; i < types.size(); ++i) {
            QCOMPARE(inputSet.InputType(i), types.at(i));
            QCOMPARE(inputSet.InputName(i), names.at(i));
        }
        // The default connector (composite) is selected when there is one.
        QCOMPARE(state.input, types.indexOf(2));
        QCOMPARE(inputSet.hasTuner(), types.contains(1));
        // One past the last input gives an empty name, not "Unknown", which is kept for inputs
        // that exist.
        QCOMPARE(inputSet.InputName(types.size()), QString());
    }

    void connectorNames()
    {
        QCOMPARE(ConnectorName(1), QStringLiteral("Video Tuner"));
        QCOMPARE(ConnectorName(13), QStringLiteral("Video Encoder"));
        QCOMPARE(ConnectorName(4097), QStringLiteral("Audio Line"));
        // The numbers have a gap: 13 still has a name, 14 has none, and the audio connectors are
        // up at 4097.
        QCOMPARE(ConnectorName(14), QStringLiteral("Unknown"));
        QCOMPARE(ConnectorName(0), QStringLiteral("Unknown"));
        // The name is matched by its start, with or without the hyphen, so "SVideo 2" gives the
        // same type 3 as "S-Video".
        QCOMPARE(ConnectorTypeOf(false, QStringLiteral("SVideo 2")), 3);
        QCOMPARE(ConnectorTypeOf(false, QStringLiteral("Component (YPbPr)")), 5);
    }

    void selectingARouteOutOfRangeChangesNothing()
    {
        FakeCatalog catalog;
        catalog.video = {camera(QStringLiteral("Card"), QStringLiteral("/dev/video0"))};
        FakeCamera::State &state = catalog.states[QStringLiteral("/dev/video0")];
        state.inputs = {{0, QStringLiteral("Composite"), false, 0}, {1, QStringLiteral("S-Video"), false, 0}};
        auto filter = FindDeviceFilter(DeviceCategory::VideoInput, QStringLiteral("/dev/video0"));
        QVERIFY(filter);
        // Starts as a failure, so S_OK below proves that the constructor has written the result.
        long result = E_FAIL;
        CCrossbarRoutes routes(filter->pins().back().get(), &result);
        QCOMPARE(result, long(S_OK));
        QCOMPARE(routes.SelectRoute(1), long(S_OK));
        QCOMPARE(state.input, 1);
        // There are two routes, 0 and 1, so 2 is the first index out of range. Neither the device
        // nor the remembered selection may change.
        QCOMPARE(routes.SelectRoute(2), long(E_FAIL));
        QCOMPARE(state.input, 1);
        QCOMPARE(routes.selectedRoute(), 1);
        int type = 0;
        QCOMPARE(routes.RouteInputType(0, nullptr), long(E_FAIL));
        QCOMPARE(routes.RouteInputType(0, &type), long(S_OK));
        // Asking for a type works for any route, not just the selected one: route 0 is the
        // composite input while route 1 is active.
        QCOMPARE(type, 2);
        long nullResult = S_OK;
        CCrossbarRoutes none(nullptr, &nullResult);
        QCOMPARE(nullResult, long(E_POINTER));
        // A failed constructor still leaves an object that can be asked; it simply has no routes.
        QCOMPARE(none.RouteCount(), 0);
    }

    // --- audio lines and DV resolution
    void audioLines_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("level");
        QTest::newRow("Mic + Line-In") << QStringList {QStringLiteral("Mic"), QStringLiteral("Line-In")} << 1 << 1.0;
        // Without a line-in the first line is taken, and the level of -1.0 marks that case apart
        // from the 1.0 of a line-in that was found.
        QTest::newRow("Mic + CD") << QStringList {QStringLiteral("Mic"), QStringLiteral("CD")} << 0 << -1.0;
        QTest::newRow("line, any case") << QStringList {QStringLiteral("CD"), QStringLiteral("LINEIN")} << 1 << 1.0;
        QTest::newRow("Line") << QStringList {QStringLiteral("Line")} << 0 << 1.0;
        // "Line" alone counts as a line-in, so matching only the start of the name would wrongly
        // accept "Line Out" too.
        QTest::newRow("Line Out is no line in")
            << QStringList {QStringLiteral("Mic"), QStringLiteral("Line Out")} << 0 << -1.0;
        // With nothing to choose from, the index of -1 must not be used to reach into the list.
        QTest::newRow("no lines") << QStringList {} << -1 << 0.0;
    }
    void audioLines()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, index);
        QFETCH(double, level);
        const AudioLineChoice choice = ChooseAudioLine(lines);
        QCOMPARE(choice.index, index);
        QCOMPARE(choice.level, level);
    }

    void enabledLineIndex()
    {
        QCOMPARE(EnabledLineIndex(QList<bool> {}), -1);
        // The first enabled line wins, even if several are enabled.
        QCOMPARE(EnabledLineIndex(QList<bool> {false, true, true}), 1);
        // With none enabled the answer is the last index, here 2, and not -1. Only an empty list
        // gives -1.
        QCOMPARE(EnabledLineIndex(QList<bool> {false, false, false}), 2);
    }

    void dvResolution_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("resolution");
        // The rows sit on both sides of the limits 180, 360 and 720. Each limit already belongs to
        // the higher resolution, so 179 gives DVRES_DC and 180 gives DVRES_QUARTER.
        QTest::newRow("179") << 179 << int(DVRES_DC);
        QTest::newRow("180") << 180 << int(DVRES_QUARTER);
        QTest::newRow("320") << 320 << int(DVRES_QUARTER);
        QTest::newRow("360") << 360 << int(DVRES_HALF);
        QTest::newRow("719") << 719 << int(DVRES_HALF);
        QTest::newRow("720") << 720 << int(DVRES_FULL);
        QTest::newRow("1920") << 1920 << int(DVRES_FULL);
    }
    void dvResolution()
    {
        QFETCH(int, width);
        QFETCH(int, resolution);
        QCOMPARE(DVResolutionForWidth(width), resolution);
    }

    // --- graph, filters and the video window
    void pinsAreFoundByNameAndDirection()
    {
        CDXGraph graph;
        QVERIFY(graph.Create());
        // A graph can be created only once and the second call fails. The filter classes differ:
        // their Create() succeeds again and keeps the existing filter.
        QVERIFY(!graph.Create());
        CSmartTeeFilter tee(graph.builder());
        QVERIFY(tee.Create());
        QVERIFY(tee.Create());   // exists: nothing new
        QCOMPARE(graph.builder()->filters().size(), 1);
        QCOMPARE(tee.filter()->name, QStringLiteral("Smart Tee"));
        QCOMPARE(FindPin(tee.filter(), QStringLiteral("Preview"), PinDirection::Output)->name,
                 QStringLiteral("Preview"));
        // An empty name stands for any pin of that direction, which is how callers get at a filter
        // whose pin names do not matter.
        QCOMPARE(FindPin(tee.filter(), QString(), PinDirection::Input)->name, QStringLiteral("Input"));
        // The name alone is not enough: "Preview" exists, but as an output.
        QVERIFY(!FindPin(tee.filter(), QStringLiteral("Preview"), PinDirection::Input));
        QVERIFY(!FindPin(nullptr, QString(), PinDirection::Input));
        int inputs = 0, outputs = 0;
        QVERIFY(CountPins(tee.filter(), &inputs, &outputs));
        QCOMPARE(inputs, 1);
        QCOMPARE(outputs, 2);
        QVERIFY(!CountPins(nullptr, &inputs, &outputs));
        QVERIFY(!AllPinsConnected(tee.filter()));
        QVERIFY(!AllPinsConnected(nullptr));
        tee.Release();
        QVERIFY(graph.builder()->filters().isEmpty());
    }

    void removeDownstreamTakesWhatFollowsAndKeepsTheFilter()
    {
        FakeCatalog catalog;
        catalog.video = {camera(QStringLiteral("Cam"), QStringLiteral("/dev/video0"))};
        CDXGraph graph;
        QVERIFY(graph.Create());
        FilterGraph *g = graph.builder();
        CVideoCaptureFilter capture(g, QStringLiteral("/dev/video0"));
        CSmartTeeFilter tee(g);
        CImageGrabberFilter grabber(g);
        CVideoRendererFilter renderer(g, 0);
        std::unique_ptr<CDXFilter> nullRenderer = MakePlainFilter(g, FilterClass::NullRenderer);
        QVERIFY(capture.Create() && tee.Create() && grabber.Create() && renderer.Create()
                && nullRenderer->Create());
        QCOMPARE(nullRenderer->name(), QStringLiteral("Null Renderer"));
        // Builds a chain that forks: capture to tee, then tee Preview to grabber to renderer, and
        // tee Capture to the null renderer.
        QVERIFY(g->Connect(FindPin(capture.filter(), QString(), PinDirection::Output),
                           FindPin(tee.filter(), QString(), PinDirection::Input)));
        QVERIFY(!g->Connect(FindPin(capture.filter(), QString(), PinDirection::Output),
                            FindPin(grabber.filter(), QString(), PinDirection::Input)));   // taken
        QVERIFY(g->Connect(FindPin(tee.filter(), QStringLiteral("Preview"), PinDirection::Output),
                           FindPin(grabber.filter(), QString(), PinDirection::Input)));
        QVERIFY(g->Connect(FindPin(grabber.filter(), QString(), PinDirection::Output),
                           FindPin(renderer.filter(), QString(), PinDirection::Input)));
        QVERIFY(g->Connect(FindPin(tee.filter(), QStringLiteral("Capture"), PinDirection::Output),
                           FindPin(nullRenderer->filter(), QString(), PinDirection::Input)));
        QVERIFY(AllPinsConnected(grabber.filter()));

        // Has to follow both branches of the tee. Four filters go and only the one it started from
        // stays.
        RemoveDownstream(g, capture.filter());
        QCOMPARE(g->filters(), QList<BaseFilter *> {capture.filter()});
        // The output has to be free again, since a pin that still has a peer refuses the next
        // connection.
        QVERIFY(!FindPin(capture.filter(), QString(), PinDirection::Output)->peer);
        // The grabber is out of the graph but its wrapper still holds the filter, so its pins must
        // not point to the removed renderer.
        QVERIFY(!FindPin(grabber.filter(), QString(), PinDirection::Output)->peer);
    }

    void theVideoWindowFollowsItsGraph()
    {
        QWidget area;
        area.resize(320, 240);
        CVideoWindow window;
        QVERIFY(window.Attach(&area));
        // The window takes one area, and a second Attach() is refused even for the same one.
        QVERIFY(!window.Attach(&area));
        CDXGraph one, two;
        QVERIFY(one.Create());
        QVERIFY(two.Create());
        window.SetGraph(&one);
        VideoSurface *surface = one.builder()->surface();
        QVERIFY(surface);
        // The surface becomes a child of the area and fills it, so it starts at 0,0 with the
        // area's size of 320 by 240.
        QCOMPARE(surface->parentWidget(), &area);
        QCOMPARE(surface->geometry(), QRect(0, 0, 320, 240));
        QCOMPARE(one.builder()->notifyWindow(), &area);
        window.SetGraph(&one);   // shown already: nothing changes
        QCOMPARE(one.builder()->surface(), surface);

        window.SetGraph(&two);
        // The old graph has to give up its surface, owner and notify window, or both graphs would
        // draw into the same area.
        QVERIFY(!one.builder()->surface());
        QVERIFY(!one.builder()->owner());
        QVERIFY(!one.builder()->notifyWindow());
        QVERIFY(two.builder()->surface());
        window.SetGraph(nullptr);
        QVERIFY(!two.builder()->owner());
        QVERIFY(!AttachVideoWindow(nullptr, &area));
        CDXGraph empty;
        // This graph was never created, so there is nothing to attach a window to and the call
        // fails.
        QVERIFY(!AttachVideoWindow(&empty, &area));
    }

    void aGraphGoneTellsItsReceiversAndLeavesItsFiltersEmpty()
    {
        QStringList log;
        Listener controller(QStringLiteral("C"), &log);
        auto graph = std::make_unique<CDXGraph>();
        QVERIFY(graph->Create());
        AddMsgReceiver(graph.get(), &controller);
        CSmartTeeFilter tee(graph->builder());
        QVERIFY(tee.Create());
        // The graph is itself a station, so its receivers get kind 0 like those of any other. The
        // tee outlives the graph on purpose.
        graph.reset();
        QCOMPARE(log, QStringList {QStringLiteral("C:0")});
        QVERIFY(controller.m_stations.isEmpty());
        tee.Release();   // its graph is gone: nothing to take it out of
        QVERIFY(!tee.filter());
    }

    // --- the generic list
    void nodeListReusesUpToItsCache()
    {
        // The list stores bare pointers and keeps up to two removed nodes for reuse.
        CNodeList list("RoutingList", 2);
        int a = 1, b = 2, c = 3;
        CNodeList::POSITION pa = list.AddTail(&a);
        list.AddTail(&b);
        CNodeList::POSITION pc = list.AddTail(&c);
        QCOMPARE(list.RemoveAt(pc), static_cast<void *>(&c));
        QCOMPARE(list.RemoveAt(pa), static_cast<void *>(&a));
        QCOMPARE(list.cachedNodes(), 2);
        QCOMPARE(list.RemoveHead(), static_cast<void *>(&b));
        QCOMPARE(list.cachedNodes(), 2);   // the cache is full: the third node is freed
        list.AddTail(&a);
        list.AddTail(&c);
        // Both new elements took their nodes from the cache, which goes from 2 down to 0.
        QCOMPARE(list.cachedNodes(), 0);
        CNodeList::POSITION pos = list.GetHeadPosition();
        // GetNext() returns the element at the position and moves the position on. After the last
        // element it is null, which ends a loop.
        QCOMPARE(list.GetNext(pos), static_cast<void *>(&a));
        QCOMPARE(list.GetNext(pos), static_cast<void *>(&c));
        QVERIFY(!pos);
        QCOMPARE(list.GetCount(), 2);
    }
};

KOVA_TEST_MAIN(TestCameraCore)
#include "tst_cameracore.moc"
