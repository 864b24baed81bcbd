// Camera preview at the device's rate: frames per second the 25 fps stand-in delivers
// through the capture thread to the GUI thread, and the CPU one frame costs to capture
// and convert.
#include "camerapreview/CapturePipeline.h"
#include "camerapreview/FourCC.h"
#include "camerapreview/StandInCaptureDevice.h"
#include "platform/V4l2FrameConverter.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <ctime>

using quadrivo::CapturePipeline;
using quadrivo::StandInCaptureDevice;

namespace {
const char Source[] = "lavfi:testsrc=size=%1x%2:rate=25";

QString sourceFor(int width, int height)
{
    return QString::fromLatin1(Source).arg(width).arg(height);
}

bool tiny()
{
    return qEnvironmentVariableIsSet("KOVA_BENCH_TINY");
}
} // namespace

// Wall-clock run of the preview pipeline; "fps" must read 25, "cpu_ms_per_frame" is
// the whole process's CPU (capture thread, scaling, hand-off) divided by the frames.
static void BM_StandInPreviewRate(benchmark::State &state)
{
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    const int width = int(state.range(0));
    const int height = int(state.range(1));
    const double seconds = tiny() ? 0.3 : 4.0;
    double fps = 0;
    double cpuPerFrame = 0;
    for (auto _ : state) {
        StandInCaptureDevice device;
        if (!device.open(sourceFor(width, height))) {
            state.SkipWithError("stand-in cannot be opened");
            return;
        }
        device.setFormat(quadrivo::FourCC::RGB24, width, height);
        CapturePipeline pipeline;
        quint64 frames = 0;
        qint64 firstAt = -1;
        qint64 lastAt = 0;
        QElapsedTimer clock;
        QObject::connect(&pipeline, &CapturePipeline::frameReady, [&](const QImage &) {
            const qint64 now = clock.nsecsElapsed();
            if (firstAt < 0)
                firstAt = now;
            lastAt = now;
            ++frames;
        });
        const std::clock_t cpuStart = std::clock();
        clock.start();
        pipeline.start(&device);
        QEventLoop loop;
        QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
        loop.exec();
        pipeline.stop();
        const double cpuSeconds = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        if (frames > 1)
            fps = double(frames - 1) / (double(lastAt - firstAt) / 1e9);
        cpuPerFrame = frames ? cpuSeconds * 1000.0 / double(frames) : 0;
        state.counters["dropped"] = double(pipeline.framesDropped());
    }
    state.counters["fps"] = fps;
    state.counters["cpu_ms_per_frame"] = cpuPerFrame;
}
BENCHMARK(BM_StandInPreviewRate)
    ->Args({320, 240})
    ->Args({640, 480})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// One frame captured and converted, unpaced: the cost the capture thread pays per frame.
static void BM_StandInFrameCost(benchmark::State &state)
{
    const int width = int(state.range(0));
    const int height = int(state.range(1));
    StandInCaptureDevice device;
    if (!device.open(sourceFor(width, height))) {
        state.SkipWithError("stand-in cannot be opened");
        return;
    }
    device.setPaced(false);
    device.setFormat(quadrivo::FourCC::RGB24, width, height);
    device.startStreaming();
    QImage frame;
    for (auto _ : state) {
        if (device.readFrame(&frame, 50) != StandInCaptureDevice::Read::Frame) {
            state.SkipWithError("no frame");
            break;
        }
        benchmark::DoNotOptimize(frame.constBits());
    }
    device.stopStreaming();
}
BENCHMARK(BM_StandInFrameCost)->Args({320, 240})->Args({640, 480})->Unit(benchmark::kMillisecond);

// A camera's own frame to the RGB picture the preview shows: what the capture thread pays
// per frame on a real camera beside the copy out of the driver's buffer.
static void BM_CameraFrameConversion(benchmark::State &state)
{
    const bool jpeg = state.range(0) != 0;
    const int width = int(state.range(1));
    const int height = int(state.range(2));
    QByteArray frame;
    if (jpeg) {
        QImage picture(width, height, QImage::Format_RGB888);
        picture.fill(Qt::darkCyan);
        QBuffer buffer(&frame);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "JPEG", 85);
    } else {
        frame.resize(width * height * 2);
        for (int i = 0; i < frame.size(); ++i)
            frame[i] = char(i * 7);
    }
    V4l2FrameConverter converter;
    QImage image;
    for (auto _ : state) {
        if (!converter.convert(jpeg ? quadrivo::FourCC::MJPG : quadrivo::FourCC::YUYV, width, height,
                               0, reinterpret_cast<const uchar *>(frame.constData()), frame.size(),
                               &image)) {
            state.SkipWithError("frame does not convert");
            break;
        }
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_CameraFrameConversion)
    ->ArgNames({"mjpeg", "w", "h"})
    ->Args({0, 320, 240})
    ->Args({0, 640, 480})
    ->Args({1, 320, 240})
    ->Args({1, 640, 480})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
