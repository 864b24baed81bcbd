// The recorder as the board drives it, at 1920 × 1080 with a lavfi camera of 640 × 480 at
// 10 frames a second and the "null" sound device: how long startCapture (its save dialog
// answered at once) holds the caller until the encoder has its first frame, how long
// the camera takes to its first picture, how long stopCapture takes to closed files
// (each the longest of three recordings; start_min_ms the shortest start), and the CPU of a recording in cores. Without
// a display it starts its own Xvfb.
#include "bench/BenchDisplay.h"
#include "camerapreview/QuadrivoPreview.h"
#include "encoder/QuadrivoCapture.h"
#include "platform/InstallSettings.h"
#include "platform/ProgramLauncher.h"
#include "platform/PromptService.h"
#include "recording/PcmCapture.h"
#include "recording/ScreenCapWid.h"
#include "recording/ScreenCaptureEngine.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

namespace {
const int RecorderWidth = 1920;
const int RecorderHeight = 1080;

bool recorderTiny()
{
    return qEnvironmentVariableIntValue("KOVA_BENCH_TINY") == 1;
}

struct RecorderSession
{
    RecorderSession()
    {
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("KOVA_V4L2_DIR", cameras.path().toLocal8Bit());   // the lavfi camera alone
        // QApplication keeps references to both for its whole life.
        static int argc = 1;
        static char name[] = "bench_recorder";
        static char *argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
        const QString bin = qEnvironmentVariableIsSet("KOVA_BIN_DIR")
                                ? qEnvironmentVariable("KOVA_BIN_DIR")
                                : QStringLiteral(KOVA_BIN_DIR_DEFAULT);
        ProgramLauncher::setProgramFolder(bin);
        const QString conf = dir.filePath(QStringLiteral("TZDesk.conf"));
        {
            QSettings settings(conf, QSettings::IniFormat);
            settings.setValue(QStringLiteral("AudioDevice"), QStringLiteral("null"));
            settings.setValue(QStringLiteral("CameraStandIns/size"), 1);
            settings.setValue(QStringLiteral("CameraStandIns/1/input"),
                              QStringLiteral("lavfi:testsrc=size=640x480:rate=10"));
        }
        // Through the environment: the camera library keeps a settings reader of its own.
        qputenv("KOVA_SETTINGS_FILE", conf.toLocal8Bit());
        InstallSettings::setFilePath(QString());
        recorder = std::make_unique<ScreenCapWid>();
        recorder->useCamera = true;
        PromptService::setResponder([this](const PromptRequest &) { return QVariant(nextFile); });
    }
    void run(int ms)
    {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }

    BenchDisplay display{RecorderWidth, RecorderHeight};
    QTemporaryDir dir;
    QTemporaryDir cameras;
    std::unique_ptr<QApplication> app;
    std::unique_ptr<ScreenCapWid> recorder;
    QString nextFile;
};

RecorderSession &recorderSession()
{
    static RecorderSession s;
    return s;
}
} // namespace

static void BM_RecorderStartToStop(benchmark::State &state)
{
    RecorderSession &s = recorderSession();
    ScreenCapWid &recorder = *s.recorder;
    if (!recorder.devicePresent()) {
        state.SkipWithError("the lavfi camera is not listed");
        return;
    }
    const int seconds = recorderTiny() ? 2 : 20;
    double startMinMs = 1e9, startMs = 0, cameraMs = 0, stopMs = 0, cores = 0, flvBytes = 0, cameraFrames = 0;
    int round = 0;
    for (auto _ : state) {
        s.nextFile = s.dir.filePath(QStringLiteral("lesson%1.flv").arg(round++));
        recorder.setCaptureRect(0, 0, RecorderWidth, RecorderHeight);
        audioPresentFlag = true;
        QString chosen;
        QElapsedTimer wall;
        wall.start();
        if (!recorder.startCapture(chosen)) {
            state.SkipWithError("the recording does not start");
            return;
        }
        startMs = qMax(startMs, wall.nsecsElapsed() / 1e6);
        startMinMs = qMin(startMinMs, wall.nsecsElapsed() / 1e6);
        recorder.cameraCapture()->waitFirstFrame(5000);
        cameraMs = qMax(cameraMs, wall.nsecsElapsed() / 1e6);
        const std::clock_t cpuStart = std::clock();
        QElapsedTimer running;
        running.start();
        s.run(seconds * 1000);
        cores = double(std::clock() - cpuStart) / CLOCKS_PER_SEC / (running.elapsed() / 1000.0);
        QElapsedTimer stopping;
        stopping.start();
        recorder.stopCapture();
        stopMs = qMax(stopMs, stopping.nsecsElapsed() / 1e6);
        flvBytes = QFileInfo(chosen).size();
        cameraFrames = recorder.cameraCapture()->framesWritten();
    }
    state.counters["start_ms"] = startMs;
    state.counters["start_min_ms"] = startMinMs;
    state.counters["camera_first_ms"] = cameraMs;
    state.counters["stop_ms"] = stopMs;
    state.counters["cores"] = cores;
    state.counters["flv_bytes"] = flvBytes;
    state.counters["camera_frames"] = cameraFrames;
    state.counters["seconds"] = seconds;
}
BENCHMARK(BM_RecorderStartToStop)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
