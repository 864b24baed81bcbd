// The camera chooser on two stand-in cameras under X: its items and log, the first
// camera previewed without a switch, a choice made with clicks switching the preview and
// the name buffer, the close button stopping the capture, dragging, and the modal run
// returning only after its capture has stopped.
#include "StandInCameras.h"

#include "camerapreview/AnalogClock.h"
#include "camerapreview/CDXGraph.h"
#include "camerapreview/CGraphController.h"
#include "camerapreview/CLiveCapture.h"
#include "camerapreview/CVideoWindow.h"
#include "camerapreview/CVideoDevices.h"
#include "camerapreview/DeviceCatalog.h"
#include "camerapreview/DeviceFunctions.h"
#include "camerapreview/PreviewFront.h"
#include "camerapreview/QImageButton.h"
#include "camerapreview/QImageList.h"
#include "camerapreview/VideoSurface.h"
#include "platform/InstallSettings.h"
#include "tests/support/KovaTest.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestAppDir.h"
#include "tests/support/WindowMouse.h"

#include <QTemporaryDir>
#include <QTimer>

#include <cstring>

using namespace quadrivo;

namespace {

// One picture has many colours and the other is plain green, so a grab of the preview shows which
// camera is running.
const QString PatternA = QStringLiteral("lavfi:testsrc=size=640x480:rate=25");
const QString GreenB = QStringLiteral("lavfi:color=c=0x00c000:size=640x480:rate=25");

// The real device category, counting the cameras it opens.
class CountingCatalog : public SystemDeviceCatalog
{
public:
    CountingCatalog() { setSystem(this); }
    ~CountingCatalog() override { setSystem(nullptr); }
    std::unique_ptr<CaptureDevice> open(DeviceCategory category,
                                        const DeviceRecord &record) const override
    {
        // Noted before the real open is tried, so an attempt that fails is listed too.
        opened << record.devicePath;
        return SystemDeviceCatalog::open(category, record);
    }
    mutable QStringList opened;
};

// Counts the device changes that reach it and answers true to any message, whatever its code.
class RecordCounter : public CMsgReceiver
{
public:
    bool OnMessage(quint32 code, quintptr, quintptr, quintptr) override
    {
        count += code == MSG_VIDEO_DEVICE_CHANGED;
        return true;
    }
    int count = 0;
};

bool isGreen(QRgb pixel)
{
    // The source colour is (0, 192, 0). The wide limits leave room for the small shifts of a
    // colour conversion on the way to the screen.
    return qGreen(pixel) > 150 && qRed(pixel) < 60 && qBlue(pixel) < 60;
}

} // namespace

// Each test starts with a new application folder, a new catalog and an empty device path, and must
// end with no controller alive. Only the environment change of initTestCase lasts for the whole
// run.
class TestCameraChooser : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_noNodes;
    std::unique_ptr<ScopedEnv> m_v4l2Dir;
    std::unique_ptr<TestAppDir> m_dir;
    std::unique_ptr<CountingCatalog> m_catalog;
    // The choosers are handed a pointer to this buffer, so it belongs to the test object, which
    // outlives them.
    char m_name[NameBufferBytes];

    // A chooser filled as the exported class fills it, shown.
    std::unique_ptr<AnalogClock> openChooser(bool preview)
    {
        // The name buffer is handed over before the list is filled, because the first camera's
        // path is expected in it even when no preview is started. A window that never appears
        // gives null, so callers verify the result before using it.
        auto chooser = std::make_unique<AnalogClock>();
        chooser->setNameBuffer(m_name);
        chooser->setDevicePresent(true);
        chooser->fillDeviceList();
        if (preview)
            chooser->startPreview();
        chooser->show();
        if (!QTest::qWaitForWindowExposed(chooser.get()))
            return nullptr;
        return chooser;
    }

    static VideoSurface *surfaceOf(AnalogClock *chooser)
    {
        // Null while no preview is built, both before the start and after the close button, so
        // tests wait for it or check that it is gone.
        return chooser->videoArea()->findChild<VideoSurface *>();
    }

private slots:
    void initTestCase()
    {
        // Whatever this machine has, the tests see no camera node: stand-ins only.
        m_v4l2Dir = std::make_unique<ScopedEnv>("KOVA_V4L2_DIR", m_noNodes.path().toLocal8Bit());
    }
    void init()
    {
        m_dir = std::make_unique<TestAppDir>();
        StandInCameras::write(InstallSettings::filePath(),
                              {{QStringLiteral("A"), PatternA}, {QStringLiteral("B"), GreenB}});
        m_catalog = std::make_unique<CountingCatalog>();
        CVideoDevices::resetInstance();
        // Setting the path that is already held does nothing. A path left by the previous test
        // would therefore swallow the first change of this one.
        theLiveCapture().videoDevice.clear();
        // Filled with a visible character, so a test can tell bytes that were zeroed from bytes
        // that were never touched.
        std::memset(m_name, '#', sizeof m_name);
    }
    void cleanup()
    {
        // The chooser of a test is a local and is gone by now, so a controller still in the slot
        // was left behind by it.
        QVERIFY(!currentController());
        m_catalog.reset();
        CVideoDevices::resetInstance();
        m_dir.reset();
    }

    void theChooserListsTheCamerasAndLogsThem()
    {
        // An older log is put there first; the exact comparison below then proves that the chooser
        // replaces the file instead of adding to it.
        QVERIFY(m_dir->write(QStringLiteral("CapturePreviewLog.log"), "an older chooser's lines\n"));
        auto chooser = openChooser(false);
        QVERIFY(chooser);

        QCOMPARE(chooser->size(), QSize(672, 547));
        // Equal limits are what keep the window from being resized.
        QCOMPARE(chooser->minimumSize(), chooser->maximumSize());
        QVERIFY(chooser->windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(chooser->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(chooser->metaObject()->className(), "AnalogClock");
        QCOMPARE(chooser->closeButton()->geometry(), QRect(620, 0, 48, 18));
        QCOMPARE(chooser->closeButton()->toolTip(), QStringLiteral("退出"));
        QCOMPARE(chooser->deviceCombo()->geometry(), QRect(393, 515, 266, 26));
        QCOMPARE(chooser->deviceCombo()->toolTip(), QStringLiteral("选择摄像头"));
        QVERIFY(!chooser->deviceCombo()->isEditable());
        QCOMPARE(chooser->videoArea()->geometry(), QRect(15, 28, 640, 480));
        QCOMPARE(chooser->videoArea()->styleSheet(), QStringLiteral("border:2px solid black;"));

        QCOMPARE(chooser->deviceCombo()->count(), 2);
        QCOMPARE(chooser->deviceCombo()->itemText(0), QStringLiteral("Vedia Device 0:A"));
        QCOMPARE(chooser->deviceCombo()->itemText(1), QStringLiteral("Vedia Device 1:B"));
        // Each camera's name is expected on a line of its own, but only the first one's path
        // follows its name.
        QCOMPARE(m_dir->read(QStringLiteral("CapturePreviewLog.log")),
                 "\nA\n" + PatternA.toLocal8Bit() + "\nB\n");
        // The buffer is zeroed, then holds the first camera's path.
        QCOMPARE(QByteArray(m_name), PatternA.toLocal8Bit());
        // Starts at the terminator and runs to the end of the buffer. The path is plain ASCII, so
        // its length in characters is also its length in bytes.
        for (int i = PatternA.size(); i < NameBufferBytes; ++i)
            QCOMPARE(m_name[i], '\0');
    }

    void theFirstCameraIsPreviewedWithoutASwitch()
    {
        RecordCounter changes;
        // Registered before the chooser exists, so a broadcast sent while the list is filled or
        // the preview starts would be counted.
        AddMsgReceiver(&theLiveCapture(), &changes);
        auto chooser = openChooser(true);
        QVERIFY(chooser);
        // One camera opened, by startPreview; no broadcast while the notify switch is off.
        QCOMPARE(m_catalog->opened, QStringList {PatternA});
        QCOMPARE(changes.count, 0);
        // The switch is expected to be on again once the chooser is up; left off, it would keep
        // later choices silent.
        QCOMPARE(theLiveCapture().notifySwitch, 1);
        // The camera delivers 640 by 480. The frame checked below is 320 by 240, so these settings
        // decide the preview's size, not the source.
        QCOMPARE(theLiveCapture().width, 320);
        QCOMPARE(theLiveCapture().height, 240);
        QCOMPARE(chooser->currentIndex(), 0);

        // Frames arrive while the event loop runs, so the surface may not exist yet or may still
        // be empty on the first look.
        QTRY_VERIFY_WITH_TIMEOUT(surfaceOf(chooser.get()) && surfaceOf(chooser.get())->framesShown() >= 2, 5000);
        QCOMPARE(surfaceOf(chooser.get())->frame().size(), QSize(320, 240));
        QVERIFY(StandInCameras::hasPattern(chooser->videoArea()->grab().toImage()));
        if (qEnvironmentVariableIsSet("KOVA_CHOOSER_GRAB"))
            chooser->grab().save(QString::fromLocal8Bit(qgetenv("KOVA_CHOOSER_GRAB")));
        // The settings object outlives this function and the counter does not, so the counter must
        // be taken off before it goes.
        RemoveMsgReceiver(&theLiveCapture(), &changes);
    }

    void choosingTheSecondCameraSwitchesThePreviewAndTheName()
    {
        auto chooser = openChooser(true);
        QVERIFY(chooser);
        // Added after the preview has started, so only the switch made below is counted.
        RecordCounter changes;
        AddMsgReceiver(&theLiveCapture(), &changes);
        QTRY_VERIFY_WITH_TIMEOUT(surfaceOf(chooser.get()), 5000);

        QVERIFY(StandInCameras::chooseWithClicks(chooser->deviceCombo(), 1));
        QCOMPARE(chooser->currentIndex(), 1);
        QCOMPARE(QByteArray(m_name), GreenB.toLocal8Bit());
        QCOMPARE(theLiveCapture().videoDevice, GreenB);
        QCOMPARE(changes.count, 1);
        // The first camera is not opened a second time on the way to the other one.
        QCOMPARE(m_catalog->opened, (QStringList {PatternA, GreenB}));
        // (320, 240) is the middle of the 640 by 480 video area. The new camera needs a moment to
        // deliver, so the grab is repeated until it is green.
        QTRY_VERIFY_WITH_TIMEOUT(
            isGreen(chooser->videoArea()->grab().toImage().pixel(320, 240)), 5000);
        RemoveMsgReceiver(&theLiveCapture(), &changes);
    }

    void theCloseButtonStopsTheCapture()
    {
        auto chooser = openChooser(true);
        QVERIFY(chooser);
        QTRY_VERIFY_WITH_TIMEOUT(surfaceOf(chooser.get()), 5000);
        // Fetched while the preview runs, so that the same controller can be examined after the
        // click.
        CGraphController *controller = currentController();
        QVERIFY(controller->graph()->builder()->isRunning());

        // Under the pointer the button shows its hover picture; a click closes.
        QTest::mouseMove(chooser->closeButton());
        QTRY_COMPARE(int(chooser->closeButton()->shownPicture()), int(ButtonPicture::Hover));
        QTest::mouseClick(chooser->closeButton(), Qt::LeftButton);
        QVERIFY(!chooser->isVisible());
        // Closing takes the graph down but leaves the controller alive; it must be gone only when
        // cleanup looks, after the chooser is destroyed.
        QVERIFY(!controller->graph());
        QVERIFY(!controller->isBuilt());
        QVERIFY(!surfaceOf(chooser.get()));
        chooser.reset();
    }

    void onlyALeftDragMovesTheChooser()
    {
        auto chooser = openChooser(false);
        QVERIFY(chooser);
        const QPoint start = chooser->pos();
        // A point above the video area, which starts at y = 28, and left of the close button at x
        // = 620, so the press reaches the dialog itself.
        const QPoint grip(200, 12);

        // The same movement with the right button comes first and must leave the dialog where it
        // was.
        WindowMouse::press(chooser.get(), grip, Qt::RightButton);
        WindowMouse::move(chooser.get(), grip + QPoint(40, 30));
        WindowMouse::release(chooser.get(), grip + QPoint(40, 30), Qt::RightButton);
        QCOMPARE(chooser->pos(), start);

        WindowMouse::press(chooser.get(), grip);
        WindowMouse::move(chooser.get(), grip + QPoint(40, 30));
        QTRY_COMPARE(chooser->pos(), start + QPoint(40, 30));
        // The dialog came along: the pointer is over the grip again.
        WindowMouse::release(chooser.get(), grip);
        QCOMPARE(chooser->pos(), start + QPoint(40, 30));
    }

    void theVideoWindowSlotFollowsTheRecordersWindow()
    {
        auto first = std::make_unique<QWidget>();
        auto second = std::make_unique<QWidget>();
        first->setGeometry(10, 20, 300, 200);
        InitVideoWin(first->winId());
        // A QPointer turns null when its object is deleted, which lets the test tell a window that
        // was replaced from one that was freed.
        QPointer<CVideoWindow> kept = libraryVideoWindow();
        QVERIFY(kept);
        QCOMPARE(kept->window(), first.get());
        // Taking a window into the slot leaves it alone: no subclassing, and the geometry stays as
        // set above.
        QVERIFY(!kept->isSubclassed());
        QCOMPARE(first->geometry(), QRect(10, 20, 300, 200));

        InitVideoWin(second->winId());
        QCOMPARE(libraryVideoWindow()->window(), second.get());
        QVERIFY(kept);   // replaced, not freed
        // An id that is no window of this process changes nothing.
        InitVideoWin(WId(0x7ffffff0));
        QCOMPARE(libraryVideoWindow()->window(), second.get());

        // Each goes with its own window.
        second.reset();
        QVERIFY(!libraryVideoWindow());
        first.reset();
        QVERIFY(!kept);
    }

    void theModalRunReturnsWithItsCaptureStopped()
    {
        bool sawFrames = false;
        // Queued before the modal call, which does not return until the dialog ends, so this runs
        // inside the dialog's own event loop. The captured locals are still alive then, as the
        // call returns before they go out of scope.
        QTimer::singleShot(0, this, [&] {
            AnalogClock *chooser = nullptr;
            // The modal function gives out no pointer to its dialog, so it is looked up among the
            // top-level widgets.
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *c = qobject_cast<AnalogClock *>(w))
                    chooser = c;
            QVERIFY(chooser);
            sawFrames = QTest::qWaitFor([&] {
                auto *surface = surfaceOf(chooser);
                return surface && surface->framesShown() >= 2;
            }, 5000);
            // Escape rejects the dialog without a close event.
            QTest::keyClick(chooser, Qt::Key_Escape);
        });
        RunCameraPreview(m_name, true);
        QVERIFY(sawFrames);
        // Checked directly after the return: no controller may outlast the call, while the chosen
        // path stays in the caller's buffer.
        QVERIFY(!currentController());
        QCOMPARE(QByteArray(m_name), PatternA.toLocal8Bit());
    }
};

KOVA_TEST_MAIN(TestCameraChooser)
#include "tst_camerachooser.moc"
