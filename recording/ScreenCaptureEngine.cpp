/*
 * Runs a recording on two threads, one for the sound and one inside the encoder library, with
 * their shared state in the single object behind captureEngine(). A start loads the library,
 * registers the callbacks, waits for the sound thread to get ready and only then runs the encoder,
 * until its first frame or a timeout. A failed start and a normal end both clean up through
 * stop(). The functions at the end manage the mirror driver that supplies the frames.
 */
#include "recording/ScreenCaptureEngine.h"

#include "platform/ProgramLauncher.h"
#include "recording/CaptureEngineState.h"
#include "recording/MirrorDriverControl.h"
#include "recording/PcmCapture.h"

#include <cstdio>

CaptureRectangle CaptureRect;
MirrorDriverControl *currentMirrorDriver = nullptr;
int CaptureFrameRate = 10;
char CaptureFrameRateText[10] = "10";

CaptureEngineState &captureEngine()
{
    static CaptureEngineState s;
    return s;
}

namespace {
// The engine's own failures go to the standard output, as the recorder always did.
void report(const char *text)
{
    std::fputs(text, stdout);
    std::fflush(stdout);
}

extern "C" {
// The library takes plain function pointers, so these forwarders with C linkage stand between it
// and the namespace's C++ functions.
static int cEncoderParams(int *a, int *b, int *c, int *d, int *e, int *f)
{
    return ScreenCaptureEngine::encoderParams(a, b, c, d, e, f);
}
static unsigned char *cGrabFrame(int *width, int *height, int *format)
{
    return ScreenCaptureEngine::grabFrame(width, height, format);
}
static AudioBlock *cFetchAudio(void)
{
    return ScreenCaptureEngine::fetchAudio();
}
static void cFreeAudio(AudioBlock *first)
{
    ScreenCaptureEngine::freeAudio(first);
}
static void cDebugLog(const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    writeDebugLog(format, arguments);
    va_end(arguments);
}
static void cSetPauseAck(int ignored, int value)
{
    ScreenCaptureEngine::setPauseAck(ignored, value);
}
static int cVideoState(void)
{
    return ScreenCaptureEngine::videoState();
}
static int cAudioPresent(void)
{
    return ScreenCaptureEngine::audioPresent();
}
}

// Succeeds only with both entry points resolved. On failure s.library is null again, which stop()
// checks before it unloads.
bool loadEncoder(CaptureEngineState &s)
{
    s.library = std::make_unique<QLibrary>(ProgramLauncher::libraryFile(QStringLiteral("mplayer.dll")));
    if (!s.library->load()) {
        report("load mplayer.dll false\n");
        s.library.reset();
        return false;
    }
    s.setVideoPfunc = reinterpret_cast<CaptureSetVideoPfuncFn>(s.library->resolve("set_video_pfunc"));
    s.xvidTask = reinterpret_cast<CaptureXvidTaskFn>(s.library->resolve("xvid_task"));
    if (!s.setVideoPfunc || !s.xvidTask) {
        // Neither entry point is called unless both are there.
        report(s.setVideoPfunc ? "load mplayer.dll false: no xvid_task\n"
                               : "load mplayer.dll false: no set_video_pfunc\n");
        s.library->unload();
        s.library.reset();
        s.setVideoPfunc = nullptr;
        s.xvidTask = nullptr;
        return false;
    }
    return true;
}

// Gives the overlay one zeroed entry per pixel, so 1920 x 1080 makes 2073600 entries. A negative
// width or height counts as 0, and with an empty overlay no cursor is drawn. The box is reset so
// that one from an earlier recording is not reused.
void prepareOverlay(CaptureEngineState &s)
{
    int left, top, right, bottom;
    captureRectOnScreen(&left, &top, &right, &bottom);
    s.overlayRect = {left, top, right, bottom};
    s.overlay.assign(size_t(qMax(0, right - left)) * size_t(qMax(0, bottom - top)), 0);
    s.cursor = {0, 0, 0, 0};
}

// What a thread that never ended may still use; kept for the rest of the run.
struct Abandoned
{
    std::vector<std::unique_ptr<CaptureHandOver>> handOvers;
    std::vector<std::unique_ptr<MirrorDriverControl>> drivers;
    std::vector<std::vector<unsigned char>> frames;
};

Abandoned &abandoned()
{
    static Abandoned a;
    return a;
}

// std::thread has no join with a timeout, so the wait is on the signal the thread gives as its
// last act, after which the join is short. A thread that never started is not joinable and counts
// as ended. On a timeout the thread is detached, because destroying a joinable std::thread
// terminates the program.
bool waitThreadEnd(std::thread &thread, CaptureSignal &ended, const char *name)
{
    if (!thread.joinable())
        return true;
    if (ended.waitFor(ScreenCaptureEngine::waits().threadEndMs)) {
        thread.join();
        return true;
    }
    std::fprintf(stdout, "the %s thread did not end\n", name);
    std::fflush(stdout);
    thread.detach();
    return false;
}
}

namespace ScreenCaptureEngine {

Waits &waits()
{
    static Waits w;
    return w;
}

bool start(int mode, const char *fileName, int width, int height, int encodeWidth, int encodeHeight)
{
    CaptureEngineState &s = captureEngine();
    if (s.running)
        return false;
    s.captureMode = mode;
    s.fileName = fileName ? fileName : "";
    s.captureWidth = width;
    s.captureHeight = height;
    s.encodeWidth = encodeWidth;
    s.encodeHeight = encodeHeight;
    setState(CaptureVideoRun);
    setPauseAck(0, 0);
    // The signals and the flag are cleared before the threads exist; a signal left from the last
    // recording would end a wait at once.
    s.firstFrameTaken = false;
    s.firstFrame.clear();
    s.audioEnded.clear();
    s.encoderEnded.clear();
    // Set before the first step that can fail, since stop() returns without cleaning up when
    // running is false.
    s.running = true;

    if (!loadEncoder(s)) {
        stop();
        return false;
    }
    s.setVideoPfunc(cEncoderParams, cGrabFrame, cFetchAudio, cFreeAudio, &s.captureMode,
                    cDebugLog, cSetPauseAck, cVideoState, cAudioPresent);
    prepareOverlay(s);

    // The hand-over must exist before the sound thread starts, as the thread dereferences it.
    s.handOver = std::make_unique<CaptureHandOver>();
    s.audioThread = std::thread([&s] {
        PcmCapture::freeQueue();
        PcmCapture::run(*s.handOver);
        s.audioEnded.give();
    });
    if (!s.handOver->ready.waitFor(waits().readyMs)) {
        report("the sound capture did not get ready\n");
        stop();
        return false;
    }

    // Set before the thread is created; set afterwards, it could overwrite the false of an encoder
    // that has already returned.
    s.encoderRunning = true;
    s.encoderThread = std::thread([&s] {
        s.xvidTask(s.fileName.c_str());
        s.encoderRunning = false;
        s.firstFrame.give();   // an encoder that gave up must not hold the start
        s.encoderEnded.give();
    });
    // An encoder that cannot open its file ends before its first frame.
    const bool taken = s.firstFrame.waitFor(waits().firstFrameMs) && s.firstFrameTaken;
    // The first-frame signal is also given when the encoder returns, so the signal alone is no
    // success: firstFrameTaken must be set too.
    if (!taken) {
        report("the encoder did not start\n");
        stop();
        return false;
    }
    return true;
}

// Also ends a half-finished start. Both sides are told to stop before either is waited for, so
// they wind down together; with the default bounds the two waits take at most 15000 + 15000 ms.
void stop()
{
    CaptureEngineState &s = captureEngine();
    if (!s.running)
        return;
    setState(CaptureVideoStop);
    PcmCapture::requestStop();
    const bool audioEnded = waitThreadEnd(s.audioThread, s.audioEnded, "sound");
    const bool encoderEnded = waitThreadEnd(s.encoderThread, s.encoderEnded, "encoder");
    if (!audioEnded) {
        // A sound device that stopped answering holds its thread: no sound for the rest
        // of the run, and the thread keeps its hand-over.
        audioPresentFlag = false;
        abandoned().handOvers.push_back(std::move(s.handOver));
    }
    s.handOver.reset();
    // The library may be unloaded and the frame source deleted only after the encoder thread has
    // ended, because that thread runs the library's code and reads frames.
    if (encoderEnded) {
        if (s.library)
            s.library->unload();
        s.library.reset();
        releaseMirrorDriver();
        s.frameBuffer.clear();
        s.frameBuffer.shrink_to_fit();
    } else {
        // A thread still inside the encoder keeps its library loaded (a QLibrary does not
        // unload when it goes), and its frame source and frame stay alive.
        s.library.reset();
        // Ownership of the driver passes to the abandoned list; the pointer is then nulled so that
        // a later releaseMirrorDriver cannot delete it.
        abandoned().drivers.emplace_back(currentMirrorDriver);
        currentMirrorDriver = nullptr;
        abandoned().frames.push_back(std::move(s.frameBuffer));
        s.frameBuffer.clear();
    }
    s.setVideoPfunc = nullptr;
    s.xvidTask = nullptr;
    s.fileName.clear();
    s.overlay.clear();
    s.overlay.shrink_to_fit();
    s.running = false;
}

bool isRunning()
{
    return captureEngine().running;
}

void setState(int value)
{
    CaptureEngineState &s = captureEngine();
    std::lock_guard<std::mutex> guard(s.lock);
    s.videoState = value;
}

void setPauseAck(int, int value)
{
    CaptureEngineState &s = captureEngine();
    std::lock_guard<std::mutex> guard(s.lock);
    s.pauseAck = value;
}

int pauseAck()
{
    return captureEngine().pauseAck;
}

// Polls every 5 ms and returns true at once if the value is already there. It gives up early when
// the encoder has returned, since no answer can come then.
bool waitForPauseAck(int value)
{
    CaptureEngineState &s = captureEngine();
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waits().pauseAckMs);
    while (s.pauseAck != value) {
        if (!s.encoderRunning || std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

int videoState()
{
    return captureEngine().videoState;
}

int audioPresent()
{
    return audioPresentFlag ? 1 : 0;
}

} // namespace ScreenCaptureEngine

// Returns 1 only once the buffers are mapped. A failed mapping deletes the driver, while the
// earlier returns of 0 leave currentMirrorDriver in place.
int prepareMirrorDriver()
{
    if (!currentMirrorDriver || !MirrorDriverControl::isWindowsNT())
        return 0;
    if (MirrorDriverControl::windowsAtLeast(5, 0) && currentMirrorDriver->isDriverActive())
        currentMirrorDriver->deactivate();
    int left, top, right, bottom;
    captureRectOnScreen(&left, &top, &right, &bottom);
    currentMirrorDriver->activate(true, left, top, right, bottom);
    // A failed version query ends the attempt only on Windows version 4.0; elsewhere the mapping
    // is still tried.
    if (!currentMirrorDriver->queryDriverVersion() && MirrorDriverControl::isWindowsVersion(4, 0))
        return 0;
    if (currentMirrorDriver->mapBuffers(true))
        return 1;
    releaseMirrorDriver();
    return 0;
}

// Deleting null does nothing, so this may be called repeatedly.
void releaseMirrorDriver()
{
    delete currentMirrorDriver;
    currentMirrorDriver = nullptr;
}

unsigned char *mirrorFrameSource(int *width, int *height, int *format)
{
    *width = CaptureRect.width;
    *height = CaptureRect.height;
    *format = CaptureFrameFormatBgrx;
    // The three outputs are filled even when null is returned. The driver's frame must match the
    // capture size exactly, or rows would be read at the wrong length. The result points into the
    // driver's own buffer, so it must not be used after the driver is released.
    MirrorDriverControl *driver = currentMirrorDriver;
    if (!driver || !driver->frameBufferMapped || driver->frameWidth() != *width
        || driver->frameHeight() != *height)
        return nullptr;
    driver->refreshFrame();
    return static_cast<unsigned char *>(driver->frameBuffer);
}

void captureRectOnScreen(int *left, int *top, int *right, int *bottom)
{
    // The X root window starts at the virtual screen's origin.
    *left = CaptureRect.left;
    *top = CaptureRect.top;
    *right = *left + CaptureRect.width;
    *bottom = *top + CaptureRect.height;
}
