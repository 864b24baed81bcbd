// A lesson recording at 1920 × 1080 and 10 frames a second with the "null" sound device:
// the CPU the whole recording takes (cores), the frames it writes and how far the sound
// is from the picture at the end; and the cost per frame of each step: the screen grab,
// the cursor blend, the conversion to yuv420p and the H.264 encoding. Without a display
// it starts its own Xvfb.
#include "bench/BenchDisplay.h"
#include "encoder/FlvEncoder.h"
#include "platform/InstallSettings.h"
#include "platform/ProgramLauncher.h"
#include "recording/MirrorDriverControl.h"
#include "recording/PcmCapture.h"
#include "recording/ScreenCaptureEngine.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPainter>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

namespace {
const int Width = 1920;
const int Height = 1080;

bool tiny()
{
    return qEnvironmentVariableIntValue("KOVA_BENCH_TINY") == 1;
}

// A board being written on: strokes that grow a little every frame.
QImage boardFrame(int index)
{
    QImage image(Width, Height, QImage::Format_RGB32);
    image.fill(QColor(250, 250, 245));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(20, 40, 160), 6, Qt::SolidLine, Qt::RoundCap));
    for (int line = 0; line < 8; ++line) {
        const int length = qMin(1600, (index + line * 7) * 40);
        painter.drawLine(160, 120 + line * 110, 160 + length, 140 + line * 110 + (index % 5) * 3);
    }
    return image;
}

// The moving board the recording sees.
class BoardWindow : public QWidget
{
public:
    BoardWindow()
    {
        setWindowFlags(Qt::FramelessWindowHint);
        setGeometry(0, 0, Width, Height);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            ++m_index;
            update();
        });
        m_timer.start(50);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, boardFrame(m_index % 40));
    }

private:
    QTimer m_timer;
    int m_index = 0;
};

struct Session
{
    Session()
    {
        qputenv("QT_QPA_PLATFORM", "xcb");
        int argc = 1;
        static char name[] = "bench_recording";
        static char *argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
        board = std::make_unique<BoardWindow>();
        board->show();
        const QString bin = qEnvironmentVariableIsSet("KOVA_BIN_DIR")
            ? qEnvironmentVariable("KOVA_BIN_DIR")
            : QStringLiteral(KOVA_BIN_DIR_DEFAULT);
        ProgramLauncher::setProgramFolder(bin);
        const QString conf = dir.filePath(QStringLiteral("TZDesk.conf"));
        QSettings settings(conf, QSettings::IniFormat);
        settings.setValue(QStringLiteral("AudioDevice"), QStringLiteral("null"));
        settings.sync();
        InstallSettings::setFilePath(conf);
        run(300);
    }
    void run(int ms)
    {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }

    BenchDisplay display{Width, Height};
    QTemporaryDir dir;
    std::unique_ptr<QApplication> app;
    std::unique_ptr<BoardWindow> board;
};

Session &session()
{
    static Session s;
    return s;
}
} // namespace

// The whole recording: "cores" is process CPU over wall time (under 1), "frames" what the
// encoder wrote against "expected_frames" (10 a second of the time between the start's
// return and the stop, plus the first), "sound_minus_video_s" the sound's length less the
// picture's ("captured_minus_video_s" before the encoder met the two), and how long the
// start and the stop held the caller.
static void BM_Recording(benchmark::State &state)
{
    Session &s = session();
    const int seconds = tiny() ? 2 : 60;
    long long frames = 0, samples = 0, captured = 0;
    ScreenCaptureEngine::setDebugSink([&](const char *text) {
        sscanf(text, "encoder: %lld frames, %lld sound samples (%lld captured)", &frames, &samples,
               &captured);
    });
    double cores = 0, startMs = 0, stopMs = 0, runningMs = 0;
    for (auto _ : state) {
        CaptureRect = CaptureRectangle{0, 0, Width, Height};
        audioPresentFlag = true;
        currentMirrorDriver = new MirrorDriverControl;
        if (!prepareMirrorDriver()) {
            state.SkipWithError("no display to grab");
            return;
        }
        const QByteArray file = s.dir.filePath(QStringLiteral("bench.flv")).toUtf8();
        QElapsedTimer wall;
        wall.start();
        const std::clock_t cpuStart = std::clock();
        if (!ScreenCaptureEngine::start(1, file.constData(), Width, Height, Width, Height)) {
            state.SkipWithError("recording does not start");
            return;
        }
        startMs = wall.elapsed();
        s.run(seconds * 1000);
        runningMs = wall.elapsed() - startMs;
        ScreenCaptureEngine::setState(CaptureVideoStop);
        PcmCapture::requestStop();
        ScreenCaptureEngine::stop();
        stopMs = wall.elapsed() - startMs - runningMs;
        cores = double(std::clock() - cpuStart) / CLOCKS_PER_SEC / (wall.elapsed() / 1000.0);
    }
    ScreenCaptureEngine::setDebugSink(nullptr);
    state.counters["cores"] = cores;
    state.counters["frames"] = double(frames);
    state.counters["expected_frames"] = 1 + int(runningMs / 100);
    state.counters["start_ms"] = startMs;
    state.counters["stop_ms"] = stopMs;
    state.counters["sound_minus_video_s"] = samples / 44100.0 - frames / 10.0;
    // Before the encoder padded or cut the sound to the picture's length.
    state.counters["captured_minus_video_s"] = captured / 44100.0 - frames / 10.0;
}
BENCHMARK(BM_Recording)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// One screen grab of the whole screen into the engine's frame buffer.
static void BM_Grab(benchmark::State &state)
{
    session();
    MirrorDriverControl driver;
    if (!driver.activate(true) || !driver.mapBuffers(true)) {
        state.SkipWithError("no display to grab");
        return;
    }
    std::vector<unsigned char> frame(size_t(Width) * Height * 4);
    for (auto _ : state) {
        driver.refreshFrame();
        memcpy(frame.data(), driver.frameBuffer, frame.size());
        benchmark::DoNotOptimize(frame.data());
    }
}
BENCHMARK(BM_Grab)->Unit(benchmark::kMillisecond);

// Drawing the arrow and blending its box into a frame.
static void BM_Blend(benchmark::State &state)
{
    using namespace ScreenCaptureEngine;
    std::vector<quint32> frame(size_t(Width) * Height, 0x00808080u);
    std::vector<quint32> overlay(frame.size(), 0);
    const OverlayRect rect{0, 0, Width, Height};
    const CursorBox box = cursorBox(QPoint(900, 500));
    for (auto _ : state) {
        drawCursor(overlay.data(), rect, box);
        blendCursor(frame.data(), overlay.data(), rect, box);
        benchmark::DoNotOptimize(frame.data());
    }
}
BENCHMARK(BM_Blend)->Unit(benchmark::kMicrosecond);

namespace {
struct EncoderFixture
{
    EncoderFixture()
    {
        for (int i = 0; i < 20; ++i)
            frames.push_back(boardFrame(i));
        FlvEncoder::Settings settings;
        settings.width = Width;
        settings.height = Height;
        settings.audio = false;
        ok = encoder.open(dir.filePath(QStringLiteral("stage.flv")).toStdString(), settings);
    }
    const unsigned char *frame(int i) const { return frames[size_t(i) % frames.size()].constBits(); }

    QTemporaryDir dir;
    std::vector<QImage> frames;
    FlvEncoder encoder;
    bool ok = false;
};
}

// BGRX to yuv420p.
static void BM_Convert(benchmark::State &state)
{
    EncoderFixture f;
    if (!f.ok) {
        state.SkipWithError("encoder does not open");
        return;
    }
    int i = 0;
    for (auto _ : state)
        f.encoder.convertFrame(f.frame(i++), Width, Height);
}
BENCHMARK(BM_Convert)->Unit(benchmark::kMillisecond);

// H.264 of one converted frame of a board being written on.
static void BM_Encode(benchmark::State &state)
{
    EncoderFixture f;
    if (!f.ok) {
        state.SkipWithError("encoder does not open");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.encoder.convertFrame(f.frame(i++), Width, Height);
        state.ResumeTiming();
        f.encoder.encodeFrame();
    }
}
BENCHMARK(BM_Encode)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
