// The preview controller over a fake camera: which steps a build reaches and how the
// preview is wired for each grabber setting, what stops a running graph, the capture
// settings' device switch and the bounded copies into the exported name buffer.
#include "FakeCamera.h"

#include "camerapreview/CDVInputFilters.h"
#include "camerapreview/CDXGraph.h"
#include "camerapreview/CImageGrabberFilter.h"
#include "camerapreview/CLiveCapture.h"
#include "camerapreview/CPreviewController.h"
#include "camerapreview/CTVInputFilters.h"
#include "camerapreview/CVideoDevices.h"
#include "camerapreview/CVideoWindow.h"
#include "camerapreview/DeviceFunctions.h"
#include "camerapreview/FourCC.h"
#include "camerapreview/PinFunctions.h"
#include "camerapreview/QImageButton.h"
#include "camerapreview/VideoSurface.h"
#include "tests/support/KovaTest.h"

#include <cstring>

using namespace quadrivo;

namespace {

// Only a key shared by the device list and the states of the fake catalog; no such node is opened.
const QString Camera = QStringLiteral("/dev/video0");

// Records the build steps it is asked for.
class StepController : public CPreviewController
{
public:
    using CPreviewController::CPreviewController;
    bool CreateInputs() override
    {
        steps << QStringLiteral("inputs");
        return CPreviewController::CreateInputs();
    }
    bool CreateRenderers() override
    {
        steps << QStringLiteral("renderers");
        return CPreviewController::CreateRenderers();
    }
    bool ConnectStreams() override
    {
        steps << QStringLiteral("connect");
        return CPreviewController::ConnectStreams();
    }
    QStringList steps;
};

class RecordCounter : public CMsgReceiver
{
public:
    // Keeps the sender of each device change and not just a count, so a test can also check which
    // object sent it.
    bool OnMessage(quint32 code, quintptr sender, quintptr, quintptr) override
    {
        if (code == MSG_VIDEO_DEVICE_CHANGED)
            senders << sender;
        return true;
    }
    QList<quintptr> senders;
};

// The name of the filter feeding the first input pin whose name contains text.
QString feederOf(const BaseFilter *filter, const QString &text = QString())
{
    // An empty text matches the first input pin, whatever its name. A missing or unconnected pin
    // gives an empty string, which the tables use for "fed by nothing".
    const CDXPin *in = FindPin(filter, text, PinDirection::Input);
    return in && in->peer ? in->peer->filter->name : QString();
}

QStringList filterNames(const CDXGraph *graph)
{
    QStringList names;
    // Without a graph or a builder the list is empty, so callers need no check of their own.
    if (graph && graph->builder())
        for (const BaseFilter *f : graph->builder()->filters())
            names << f->name;
    return names;
}

// One fake camera in the device list, a settings object, a video area and the
// controller in the library-wide slot.
struct Rig
{
    // The catalog is the first member, so it already stands in for the system when this body runs.
    // The device list is reset only after the record is filled, so a list made from then on holds
    // the fake camera. The controller comes last, as it is given the addresses of the window and
    // the settings.
    Rig()
    {
        catalog.video = {{QStringLiteral("Fake Cam"), QStringLiteral("usb-1"), Camera, true}};
        FakeCamera::State &state = catalog.states[Camera];
        state.formats = {FourCC::YUYV};
        // Enough frames for a short run; after the fiftieth the camera answers with timeouts.
        for (int i = 0; i < 50; ++i)
            state.reads << CaptureDevice::Read::Frame;
        CVideoDevices::resetInstance();
        area.resize(640, 480);
        window.Attach(&area);
        controller = std::make_unique<StepController>(&window, &settings);
        // buildAndRun takes no argument and works on the controller in this slot.
        setCurrentController(controller.get());
    }
    ~Rig()
    {
        // The controller goes while the window, settings and catalog it works with still exist.
        // The list and the grabber flag are shared by the whole process, so both are put back for
        // the next test.
        controller.reset();
        CVideoDevices::resetInstance();
        CImageGrabberFilter::setAvailable(true);
    }
    FakeCatalog catalog;
    CLiveCapture settings;
    QWidget area;
    CVideoWindow window;
    std::unique_ptr<StepController> controller;
};

} // namespace

class TestCameraController : public QObject
{
    Q_OBJECT

private slots:
    void aBuildReachesItsStepsAndWiresThePreview_data()
    {
        // The last two columns name the filter directly before the renderer and the one directly
        // before the grabber.
        QTest::addColumn<int>("grabberSwitch");
        QTest::addColumn<bool>("grabberRegistered");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("rendererFedBy");
        QTest::addColumn<QString>("grabberFedBy");

        const QStringList all {"inputs", "renderers", "connect"};
        // Traced backwards: the renderer is fed by the grabber and the grabber by the tee. With
        // the switch at 0 the grabber drops out and the tee feeds the renderer directly.
        QTest::newRow("through the grabber") << 1 << true << Camera << all
                                             << "Image Grabber" << "Smart Tee";
        QTest::newRow("grabber switched off") << 0 << true << Camera << all << "Smart Tee" << "";
        // The grabber is asked for but cannot be made, so the build ends in the renderers step and
        // never reaches the connecting.
        QTest::newRow("grabber not registered")
            << 1 << false << Camera << QStringList {"inputs", "renderers"} << "" << "";
        // This path is not in the fake list, so the first step already fails.
        QTest::newRow("device gone") << 1 << true << "/dev/video9" << QStringList {"inputs"} << ""
                                     << "";
    }
    void aBuildReachesItsStepsAndWiresThePreview()
    {
        QFETCH(int, grabberSwitch);
        QFETCH(bool, grabberRegistered);
        QFETCH(QString, device);
        QFETCH(QStringList, steps);
        QFETCH(QString, rendererFedBy);
        QFETCH(QString, grabberFedBy);

        Rig rig;
        CImageGrabberFilter::setAvailable(grabberRegistered);
        rig.settings.imageGrabberSwitch = grabberSwitch;
        rig.settings.setVideoDevice(device.toLocal8Bit().constData());
        StepController &c = *rig.controller;

        const bool built = buildAndRun();
        QCOMPARE(c.steps, steps);
        // Success must go with all three steps; the two shorter lists are the builds that fail.
        QCOMPARE(built, steps.size() == 3);
        QCOMPARE(c.isBuilt(), built);
        // The graph exists even after a failed build, so the teardown below has something to
        // remove in every row.
        QVERIFY(c.graph());
        // The preview pin goes straight on: no decompressor, no null renderer.
        QVERIFY(!filterNames(c.graph()).contains(QStringLiteral("AVI Decompressor")));
        QVERIFY(!filterNames(c.graph()).contains(QStringLiteral("Null Renderer")));

        if (!built) {
            // Not shown and not run: the area keeps its own look.
            QVERIFY(!rig.window.graph());
            QVERIFY(!c.graph()->builder()->surface());
            QVERIFY(!c.graph()->builder()->isRunning());
            QCOMPARE(c.graph()->state, int(CDXGraph::Stopped));
        } else {
            QCOMPARE(feederOf(c.videoRenderer()->filter(), QStringLiteral("Input")), rendererFedBy);
            // With the switch off there is no grabber, and the empty name in that row is not
            // compared.
            if (c.grabber())
                QCOMPARE(feederOf(c.grabber()->filter()), grabberFedBy);
            QCOMPARE(rig.window.graph(), c.graph());
            QCOMPARE(c.graph()->state, int(CDXGraph::Running));
            VideoSurface *surface = c.graph()->builder()->surface();
            QVERIFY(surface);
            // The preview picture is a child of the caller's widget and not a window of its own.
            QCOMPARE(surface->parentWidget(), &rig.area);
            QTRY_VERIFY_WITH_TIMEOUT(surface->framesShown() >= 1, 5000);
        }

        // Runs after failed builds as well, since those also leave a graph behind.
        teardown(&c);
        QVERIFY(!c.graph());
        QVERIFY(!c.isBuilt());
        QVERIFY(!c.inputs());
        QVERIFY(!c.grabber());
        QVERIFY(!rig.window.graph());
        teardown(&c);   // nothing left to take: harmless
    }

    void aRebuildOnTheSameControllerStartsAFreshGraph()
    {
        Rig rig;
        rig.settings.setVideoDevice(Camera.toLocal8Bit().constData());
        QVERIFY(buildAndRun());
        // Built again without a teardown between: the old graph is dismantled first.
        QVERIFY(buildAndRun());
        QCOMPARE(rig.controller->graph()->state, int(CDXGraph::Running));
        // One capture filter, not two: the second build did not add its filters to those of the
        // first.
        QCOMPARE(filterNames(rig.controller->graph()).count(QStringLiteral("Video Capture")), 1);
        QCOMPARE(rig.window.graph(), rig.controller->graph());
    }

    void whatStopsARunningGraph_data()
    {
        QTest::addColumn<long>("kind");
        QTest::addColumn<bool>("ownDevice");
        // handled is the value ReceiveMessage returns and stops is what happens to the graph. They
        // differ for a foreign device, whose loss is taken note of while the graph runs on.
        QTest::addColumn<bool>("handled");
        QTest::addColumn<bool>("stops");
        QTest::newRow("graph ended") << long(MSG_GRAPH_ENDED) << false << true << true;
        QTest::newRow("input's device lost") << long(MSG_DEVICE_LOST) << true << true << true;
        QTest::newRow("another device lost") << long(MSG_DEVICE_LOST) << false << true << false;
        QTest::newRow("unknown kind") << 12345L << false << false << false;
    }
    void whatStopsARunningGraph()
    {
        QFETCH(long, kind);
        QFETCH(bool, ownDevice);
        QFETCH(bool, handled);
        QFETCH(bool, stops);
        Rig rig;
        rig.settings.setVideoDevice(Camera.toLocal8Bit().constData());
        QVERIFY(buildAndRun());
        CDXGraph *graph = rig.controller->graph();
        QVERIFY(graph->builder()->isRunning());

        // The fake camera gets the kind KindOther from the list, which leads to the TV set of
        // inputs.
        auto *inputs = dynamic_cast<CTVInputFilters *>(rig.controller->inputs());
        QVERIFY(inputs);
        int other = 0;
        // The address of a local int serves as a device that is certainly not the capture filter.
        const void *lost = ownDevice ? static_cast<const void *>(inputs->captureFilter()) : &other;
        // The message carries the address of the variable that holds the device pointer, not the
        // device pointer itself, hence the extra &.
        QCOMPARE(rig.controller->ReceiveMessage(kind, quintptr(&lost), 0), handled);
        QCOMPARE(graph->state, int(stops ? CDXGraph::Stopped : CDXGraph::Running));
        QCOMPARE(graph->builder()->isRunning(), !stops);
    }

    void theGraphTellsItsControllerItEnded()
    {
        Rig rig;
        rig.settings.setVideoDevice(Camera.toLocal8Bit().constData());
        QVERIFY(buildAndRun());
        CDXGraph *graph = rig.controller->graph();
        // Sent in the graph's name instead of calling the controller, so it has an effect only if
        // the build registered the controller as a receiver of its graph.
        Broadcast(graph, MSG_GRAPH_ENDED, 0, 0);
        QCOMPARE(graph->state, int(CDXGraph::Stopped));
        QVERIFY(!graph->builder()->isRunning());
    }

    void theVideoDeviceChangesOncePerPath()
    {
        Rig rig;
        RecordCounter counter;
        AddMsgReceiver(&rig.settings, &counter);
        // Starts from another kind, so that the KindOther expected below can only come from
        // looking the path up.
        rig.settings.deviceKind = KindDV;

        rig.settings.setVideoDevice(Camera.toLocal8Bit().constData());
        QCOMPARE(rig.settings.videoDevice, Camera);
        QCOMPARE(rig.settings.deviceKind, int(KindOther));   // the list's entry
        QCOMPARE(counter.senders, QList<quintptr> {quintptr(&rig.settings)});

        // The same path again: nothing, not even the kind, is touched.
        rig.settings.deviceKind = KindDV;
        rig.settings.setVideoDevice(Camera.toLocal8Bit().constData());
        QCOMPARE(rig.settings.deviceKind, int(KindDV));
        QCOMPARE(counter.senders.size(), 1);

        // With the notify switch off the change is silent.
        rig.settings.notifySwitch = 0;
        rig.settings.setVideoDevice("/dev/video9");
        QCOMPARE(rig.settings.videoDevice, QStringLiteral("/dev/video9"));
        QCOMPARE(counter.senders.size(), 1);
        RemoveMsgReceiver(&rig.settings, &counter);
    }

    void theDeviceKindChoosesTheInputSet()
    {
        Rig rig;
        // CreateInputs is called here without buildAndRun, so the graph it fills has to be made by
        // hand.
        QVERIFY(rig.controller->CreateGraph());
        rig.settings.deviceKind = KindDV;
        // The result is not looked at: the test asks which set is chosen, not whether it can be
        // built on the fake camera.
        rig.controller->CreateInputs();
        QVERIFY(dynamic_cast<CDVInputFilters *>(rig.controller->inputs()));

        // A path the list does not have is of kind 4: the TV set.
        rig.settings.setVideoDevice("/dev/video9");
        QCOMPARE(rig.settings.deviceKind, int(KindOther));
        // Called again on the same graph, it must replace the DV set and not keep it.
        rig.controller->CreateInputs();
        QVERIFY(dynamic_cast<CTVInputFilters *>(rig.controller->inputs()));
    }

    void aDestroyedControllerLeavesTheSlotAndStopsItsGraph()
    {
        Rig rig;
        rig.settings.setVideoDevice(Camera.toLocal8Bit().constData());
        QVERIFY(buildAndRun());
        QVERIFY(rig.window.graph());
        // Destroying the controller without a teardown must empty the slot and detach the graph
        // from the window. buildAndRun then finds no controller and answers false.
        rig.controller.reset();
        QVERIFY(!currentController());
        QVERIFY(!rig.window.graph());
        QVERIFY(!buildAndRun());
    }

    void thePictureAButtonShows_data()
    {
        QTest::addColumn<bool>("pressed");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("hovering");
        QTest::addColumn<int>("picture");
        const int normal = int(ButtonPicture::Normal);
        const int pressed = int(ButtonPicture::Pressed);
        const int hover = int(ButtonPicture::Hover);
        const int disabled = int(ButtonPicture::Disabled);
        QTest::newRow("resting") << false << false << true << false << normal;
        QTest::newRow("under the pointer") << false << false << true << true << hover;
        QTest::newRow("pressed under the pointer") << true << false << true << true << pressed;
        // Checked counts as pressed even with the button up and the pointer elsewhere.
        QTest::newRow("checked") << false << true << true << false << pressed;
        QTest::newRow("disabled") << false << false << false << false << disabled;
        // No single ranking covers the rows: disabled wins over pressed here, where the pointer is
        // away, yet pressed wins over hover two rows earlier, and hover wins over disabled in the
        // last one.
        QTest::newRow("disabled and pressed") << true << false << false << false << disabled;
        // Hover outranks disabled: a button disabled under the pointer keeps its hover.
        QTest::newRow("disabled under the pointer") << false << false << false << true << hover;
    }
    void thePictureAButtonShows()
    {
        QFETCH(bool, pressed);
        QFETCH(bool, checked);
        QFETCH(bool, enabled);
        QFETCH(bool, hovering);
        QFETCH(int, picture);
        QCOMPARE(int(PictureFor(pressed, checked, enabled, hovering)), picture);
    }

    void nameBufferCopiesAreBounded_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("kept");
        // Zero kept characters still need a terminator, so copying an empty name must write one.
        QTest::newRow("empty") << 0 << 0;
        QTest::newRow("99") << 99 << 99;
        // The first length that is cut: 99 characters are the most that are kept, and the
        // terminator takes the byte after them.
        QTest::newRow("100") << 100 << 99;
        QTest::newRow("300") << 300 << 99;
    }
    void nameBufferCopiesAreBounded()
    {
        QFETCH(int, length);
        QFETCH(int, kept);
        // The name buffer and a guard after it.
        char memory[NameBufferBytes + 32];
        // The fill holds no zero byte, so strlen can stop only at a terminator that the copy
        // wrote.
        std::memset(memory, '#', sizeof memory);
        CopyDeviceName(memory, QByteArray(length, 'p'));
        QCOMPARE(int(std::strlen(memory)), kept);
        // The 32 bytes behind the buffer must keep their fill, even for the name of 300
        // characters.
        for (int i = NameBufferBytes; i < int(sizeof memory); ++i)
            QCOMPARE(memory[i], '#');
    }
};

KOVA_TEST_MAIN(TestCameraController)
#include "tst_cameracontroller.moc"
