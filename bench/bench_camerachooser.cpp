// How soon the camera chooser shows a picture: from the exported call that opens it to
// the first frame painted in its video area, and from a choice in its list to the first
// painted frame of the newly chosen camera. Two stand-in cameras (25 fps test patterns);
// the target is 300 ms each.
#include "camerapreview/AnalogClock.h"
#include "camerapreview/CVideoDevices.h"
#include "camerapreview/DeviceFunctions.h"
#include "camerapreview/PreviewFront.h"
#include "camerapreview/QImageList.h"
#include "camerapreview/VideoSurface.h"
#include "platform/InstallSettings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

using namespace quadrivo;

namespace {

bool tiny()
{
    return qEnvironmentVariableIsSet("KOVA_BENCH_TINY");
}

// Notes when a video area first paints a frame after arm().
class FirstFrame : public QObject
{
public:
    FirstFrame() { qApp->installEventFilter(this); }
    ~FirstFrame() override { qApp->removeEventFilter(this); }

    void arm()
    {
        seenNs = -1;
        clock.start();
    }
    bool seen() const { return seenNs >= 0; }
    std::function<void()> onSeen;
    QElapsedTimer clock;
    qint64 seenNs = -1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && seenNs < 0) {
            auto *surface = qobject_cast<VideoSurface *>(watched);
            if (surface && surface->framesShown() > 0) {
                seenNs = clock.nsecsElapsed();
                if (onSeen)
                    QTimer::singleShot(0, onSeen);
            }
        }
        return false;
    }
};

// Two stand-in cameras and no camera node, for the whole run.
struct Cameras
{
    Cameras()
    {
        qputenv("KOVA_V4L2_DIR", dir.filePath(QStringLiteral("nodes")).toLocal8Bit());
        InstallSettings::setFilePath(dir.filePath(QStringLiteral("TZDesk.conf")));
        QSettings s(InstallSettings::filePath(), QSettings::IniFormat);
        s.beginWriteArray(QStringLiteral("CameraStandIns"));
        for (int i = 0; i < 2; ++i) {
            s.setArrayIndex(i);
            s.setValue(QStringLiteral("name"), QStringLiteral("Camera %1").arg(i));
            s.setValue(QStringLiteral("input"),
                       QStringLiteral("lavfi:testsrc=size=640x480:rate=25:decimals=%1").arg(i));
        }
        s.endArray();
        s.sync();
        QDir::setCurrent(dir.path());   // the chooser's log
        CVideoDevices::resetInstance();
    }
    QTemporaryDir dir;
};

bool waitFor(const FirstFrame &watch)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (watch.seen())
            loop.quit();
    });
    poll.start(1);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    return watch.seen();
}

} // namespace

static void BM_ChooserOpenToFirstFrame(benchmark::State &state)
{
    Cameras cameras;
    char name[NameBufferBytes] = {};
    FirstFrame watch;
    watch.onSeen = [] {
        if (QWidget *chooser = QApplication::activeModalWidget())
            chooser->close();
    };
    for (auto _ : state) {
        watch.arm();
        // A chooser that shows nothing must not hold the run.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] {
            if (QWidget *chooser = QApplication::activeModalWidget())
                chooser->close();
        });
        guard.start(5000);
        RunCameraPreview(name, true);
        if (!watch.seen()) {
            state.SkipWithError("no frame within 5 s");
            return;
        }
        state.SetIterationTime(double(watch.seenNs) / 1e9);
    }
}
BENCHMARK(BM_ChooserOpenToFirstFrame)
    ->UseManualTime()
    ->Iterations(tiny() ? 2 : 20)
    ->Unit(benchmark::kMillisecond);

static void BM_ChooserSwitchToFirstFrame(benchmark::State &state)
{
    Cameras cameras;
    char name[NameBufferBytes] = {};
    FirstFrame watch;
    AnalogClock chooser;
    chooser.setNameBuffer(name);
    chooser.setDevicePresent(true);
    chooser.fillDeviceList();
    watch.arm();
    chooser.startPreview();
    chooser.show();
    if (!waitFor(watch)) {
        state.SkipWithError("the first camera shows nothing");
        return;
    }
    int next = 1;
    for (auto _ : state) {
        watch.arm();
        chooser.deviceCombo()->setCurrentIndex(next);
        if (!waitFor(watch)) {
            state.SkipWithError("no frame within 5 s of the switch");
            break;
        }
        state.SetIterationTime(double(watch.seenNs) / 1e9);
        next = 1 - next;
    }
    chooser.close();
}
BENCHMARK(BM_ChooserSwitchToFirstFrame)
    ->UseManualTime()
    ->Iterations(tiny() ? 2 : 20)
    ->Unit(benchmark::kMillisecond);

// The chooser needs a widget application: it lives in main. The offscreen platform
// unless one was chosen.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    CVideoDevices::resetInstance();
    return 0;
}
