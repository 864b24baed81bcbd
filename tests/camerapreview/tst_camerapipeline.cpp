// The capture pipeline on the stand-in camera: frames of the asked size at the input's
// rate, a stop that joins the capture thread, the end of a file reported as the graph's
// end, and a teardown that leaves no frame going to a window that is gone.
#include "FakeCamera.h"
#include "StandInCameras.h"

#include "camerapreview/CDXFilter.h"
#include "camerapreview/CDXGraph.h"
#include "camerapreview/CImageGrabberFilter.h"
#include "camerapreview/CLiveCapture.h"
#include "camerapreview/CMsgReceiver.h"
#include "camerapreview/CTVInputFilters.h"
#include "camerapreview/CVideoWindow.h"
#include "camerapreview/CapturePipeline.h"
#include "camerapreview/FourCC.h"
#include "camerapreview/PinFunctions.h"
#include "camerapreview/StandInCaptureDevice.h"
#include "camerapreview/VideoSurface.h"
#include "platform/InstallSettings.h"
#include "tests/support/KovaTest.h"
#include "tests/support/ScopedEnv.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace quadrivo;

namespace {

const char TestSource[] = "lavfi:testsrc=size=640x480:rate=25";

class EndListener : public CMsgReceiver
{
public:
    bool ReceiveMessage(long kind, quintptr first, quintptr second) override
    {
        if (kind == MSG_GRAPH_ENDED)
            ++ended;
        return CMsgReceiver::ReceiveMessage(kind, first, second);
    }
    int ended = 0;
};

// Writes the stand-in setting: one camera per input.
void setStandIns(const QStringList &inputs)
{
    QList<StandInCameras::Camera> cameras;
    for (int i = 0; i < inputs.size(); ++i)
        cameras.append({QStringLiteral("Stand-in %1").arg(i), inputs.at(i)});
    StandInCameras::write(InstallSettings::filePath(), cameras);
}

// A graph built the way the preview builds it: input set, preview pin → grabber →
// renderer.
struct PreviewGraph
{
    explicit PreviewGraph(const QString &device)
    {
        settings.videoDevice = device;
        settings.width = 320;
        settings.height = 240;
        graph.Create();
        inputs = std::make_unique<CTVInputFilters>(&graph, &settings);
    }
    bool build()
    {
        if (!inputs->Build())
            return false;
        grabber = std::make_unique<CImageGrabberFilter>(graph.builder());
        renderer = std::make_unique<CVideoRendererFilter>(graph.builder(), 0);
        return grabber->Create() && renderer->Create()
               && graph.builder()->Connect(inputs->PreviewPin(),
                                           FindPin(grabber->filter(), QString(), PinDirection::Input))
               && graph.builder()->Connect(FindPin(grabber->filter(), QString(), PinDirection::Output),
                                           FindPin(renderer->filter(), QStringLiteral("Input"),
                                                   PinDirection::Input));
    }
    // Shows the graph in area, subclassed or only attached, with listener told of its
    // end, and runs it.
    bool runIn(QWidget *area, CVideoWindow *window, CMsgReceiver *listener, bool subclass)
    {
        if (!(subclass ? window->SubclassWindow(area) : window->Attach(area)))
            return false;
        window->SetGraph(&graph);
        AddMsgReceiver(&graph, listener);
        return graph.Run();
    }
    // Builds it and runs it in its own area.
    bool start(bool subclass)
    {
        return build() && runIn(&area, &window, &listener, subclass);
    }
    QWidget area;   // outlives the graph that shows in it
    CLiveCapture settings;
    CDXGraph graph;
    std::unique_ptr<CTVInputFilters> inputs;
    std::unique_ptr<CImageGrabberFilter> grabber;
    std::unique_ptr<CVideoRendererFilter> renderer;
    CVideoWindow window;
    EndListener listener;
};

} // namespace

class TestCameraPipeline : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_noNodes;
    std::unique_ptr<ScopedEnv> m_v4l2Dir;

private slots:
    void initTestCase()
    {
        // Whatever this machine has, the tests see no camera node: stand-ins only.
        m_v4l2Dir = std::make_unique<ScopedEnv>("KOVA_V4L2_DIR", m_noNodes.path().toLocal8Bit());
    }
    void cleanup()
    {
        QFile::remove(InstallSettings::filePath());
    }

    void theStandInDeliversFramesOfTheAskedSizeAtItsRate_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("320x240") << 320 << 240;
        QTest::newRow("640x480") << 640 << 480;
    }
    void theStandInDeliversFramesOfTheAskedSizeAtItsRate()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        StandInCaptureDevice device;
        QVERIFY(device.open(QString::fromLatin1(TestSource)));
        QCOMPARE(device.formats(), QList<quint32> {FourCC::RGB24});
        QVERIFY(device.setFormat(FourCC::RGB24, width, height));

        CapturePipeline pipeline;
        QList<QImage> frames;
        QList<qint64> times;
        QElapsedTimer clock;
        connect(&pipeline, &CapturePipeline::frameReady, this, [&](const QImage &frame) {
            frames.append(frame);
            times.append(clock.elapsed());
        });
        clock.start();
        QVERIFY(pipeline.start(&device));
        QTRY_VERIFY_WITH_TIMEOUT(frames.size() >= 6, 5000);
        pipeline.stop();
        QVERIFY(!pipeline.isRunning());

        for (const QImage &frame : qAsConst(frames))
            QCOMPARE(frame.size(), QSize(width, height));
        QVERIFY(StandInCameras::hasPattern(frames.first()));
        // Paced like a camera, not as fast as the frames decode: five intervals of 40 ms
        // take well over 100 ms even when a busy machine delays the first frame.
        QVERIFY2(times.at(5) - times.at(0) >= 120, qPrintable(QString::number(times.at(5) - times.at(0))));

        // Nothing arrives after the stop, not even what was queued before it.
        const int seen = frames.size();
        QTest::qWait(120);
        QCOMPARE(frames.size(), seen);
    }

    void anInputThatCannotBeOpenedFailsTheCaptureFilter()
    {
        setStandIns({QStringLiteral("/nonexistent/camera.avi")});
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot be opened")));
        PreviewGraph g(QStringLiteral("/nonexistent/camera.avi"));
        QVERIFY(!g.inputs->Build());
    }

    void theEndOfAFileEndsTheGraph()
    {
        const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
        if (ffmpeg.isEmpty())
            QSKIP("ffmpeg is not installed: no file to play");
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("camera.avi"));
        QProcess make;
        make.start(ffmpeg, {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"),
                            QStringLiteral("lavfi"), QStringLiteral("-i"),
                            QStringLiteral("testsrc=size=160x120:rate=25:duration=0.4"),
                            QStringLiteral("-y"), file});
        QVERIFY(make.waitForFinished(30000));
        QCOMPARE(make.exitCode(), 0);
        setStandIns({file});

        PreviewGraph g(file);
        QWidget &area = g.area;
        area.resize(640, 480);
        area.show();
        QVERIFY(g.start(true));
        QTRY_COMPARE_WITH_TIMEOUT(g.listener.ended, 1, 5000);
        QVERIFY(!g.graph.builder()->isRunning());
        // The frames went through the grabber to the renderer, at the asked size.
        QCOMPARE(g.grabber->lastFrame().size(), QSize(320, 240));
        VideoSurface *surface = g.graph.builder()->surface();
        QVERIFY(surface);
        QCOMPARE(surface->parentWidget(), &area);
        QCOMPARE(surface->geometry(), QRect(0, 0, 640, 480));
        QVERIFY(surface->framesShown() >= 8);
        // The area shows the last picture, not black.
        const QImage shown = area.grab().toImage();
        if (qEnvironmentVariableIsSet("KOVA_CAMERA_GRAB"))
            shown.save(QString::fromLocal8Bit(qgetenv("KOVA_CAMERA_GRAB")));
        QVERIFY(StandInCameras::hasPattern(shown));
        g.window.SetGraph(nullptr);
        QVERIFY(!g.graph.builder()->surface());
    }

    void anAttachedWindowDoesNotDrainTheEvents()
    {
        setStandIns({QStringLiteral("lavfi:testsrc=size=160x120:rate=25:duration=0.12")});
        PreviewGraph g(QStringLiteral("lavfi:testsrc=size=160x120:rate=25:duration=0.12"));
        QVERIFY(g.start(false));
        QTRY_VERIFY_WITH_TIMEOUT(!g.graph.builder()->isRunning(), 5000);
        QTest::qWait(20);
        QCOMPARE(g.listener.ended, 0);
        g.graph.HandleEvents();   // the event still waits in the graph
        QCOMPARE(g.listener.ended, 1);
    }

    void aDeviceErrorEndsTheGraph()
    {
        FakeCatalog catalog;
        catalog.video = {{QStringLiteral("Cam"), QStringLiteral("usb-1"), QStringLiteral("/dev/video0"), true}};
        FakeCamera::State &state = catalog.states[QStringLiteral("/dev/video0")];
        state.formats = {FourCC::YUYV};
        state.reads = {CaptureDevice::Read::Frame, CaptureDevice::Read::Frame,
                       CaptureDevice::Read::Error};
        PreviewGraph g(QStringLiteral("/dev/video0"));
        QVERIFY(g.start(true));
        QTRY_COMPARE_WITH_TIMEOUT(g.listener.ended, 1, 5000);
        QVERIFY(!g.graph.builder()->isRunning());
        QCOMPARE(g.graph.builder()->pipeline().framesDelivered(), quint64(2));
        QCOMPARE(g.grabber->lastFrame().pixel(0, 0), QColor(Qt::red).rgb());
    }

    void teardownStopsTheThreadBeforeTheWindowGoes()
    {
        setStandIns({QString::fromLatin1(TestSource)});
        auto g = std::make_unique<PreviewGraph>(QString::fromLatin1(TestSource));
        QVERIFY(g->build());
        auto area = std::make_unique<QWidget>();
        CVideoWindow window;
        EndListener listener;
        QVERIFY(g->runIn(area.get(), &window, &listener, false));
        QTRY_VERIFY_WITH_TIMEOUT(g->graph.builder()->surface()->framesShown() >= 2, 5000);

        // The window goes first while frames are still queued: they find no surface.
        area.reset();
        QTest::qWait(100);
        QVERIFY(g->graph.builder()->isRunning());

        // Removing the capture filter stops and joins the capture thread.
        g->inputs.reset();
        QVERIFY(!g->graph.builder()->isRunning());
        window.SetGraph(nullptr);
        g.reset();
        QTest::qWait(60);
    }
};

KOVA_TEST_MAIN(TestCameraPipeline)
#include "tst_camerapipeline.moc"
