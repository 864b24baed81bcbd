// The encoder library's two entry points. The engine hands it its callbacks once per
// recording; xvid_task then pulls frames and sound at the frame rate until the video
// state says stop.

#include "encoder/FlvEncoder.h"
#include "recording/CaptureEncoderApi.h"

#include <chrono>
#include <thread>

// C linkage keeps the names unmangled for lookup, and default visibility exports them even from a
// library built with hidden symbols.
#define ENCODER_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
struct Callbacks
{
    CaptureParamsFn params = nullptr;
    CaptureGrabFn grab = nullptr;
    CaptureFetchAudioFn fetchAudio = nullptr;
    CaptureFreeAudioFn freeAudio = nullptr;
    int *captureMode = nullptr;
    CaptureLogFn log = nullptr;
    CaptureSetPauseAckFn setPauseAck = nullptr;
    CaptureVideoStateFn videoState = nullptr;
    CaptureAudioPresentFn audioPresent = nullptr;
};
// Shared by both entry points without a lock: set_video_pfunc must have finished before xvid_task
// starts, and must not run during it.
Callbacks s_callbacks;

using Clock = std::chrono::steady_clock;
// While paused the state is looked at this often.
const auto PausePoll = std::chrono::milliseconds(10);

// Passes the fetched list of blocks to the encoder in order, then frees it once through its first
// block. A null list means no sound is waiting.
void takeSound(FlvEncoder &encoder, bool withSound)
{
    if (!withSound)
        return;
    AudioBlock *first = s_callbacks.fetchAudio();
    for (AudioBlock *block = first; block; block = block->next)
        encoder.addSound(block->data, int(block->bytesRecorded));
    if (first)
        s_callbacks.freeAudio(first);
}

// Waits out a pause: stops taking frames and sound, answers 1, and 0 again at the
// resume. Answers the state that ended it.
int holdPause(FlvEncoder &encoder)
{
    s_callbacks.setPauseAck(0, 1);
    int state = s_callbacks.videoState();
    while (state == CaptureVideoPause) {
        std::this_thread::sleep_for(PausePoll);
        state = s_callbacks.videoState();
    }
    // After a stop the acknowledgement stays at 1, as no frames will follow.
    if (state != CaptureVideoStop)
        s_callbacks.setPauseAck(0, 0);
    return state;
}

void encodeUntilStop(FlvEncoder &encoder, int periodMicroseconds, bool withSound)
{
    // A period of zero or less falls back to 100000 microseconds, ten frames a second.
    const auto period = std::chrono::microseconds(periodMicroseconds > 0 ? periodMicroseconds : 100000);
    // The first fetch lets the microphone start.
    takeSound(encoder, withSound);
    // Frame n is due at base + n × period, so with 100 ms frame 3 comes at 300 ms. Counting from a
    // fixed base keeps delays from adding up: after a slow grab, sleep_until returns at once until
    // the loop has caught up.
    auto base = Clock::now();
    int64_t sinceBase = 0;
    int lastState = CaptureVideoRun;
    for (;;) {
        int state = s_callbacks.videoState();
        if (state == CaptureVideoStop)
            break;
        if (state == CaptureVideoPause) {
            state = holdPause(encoder);
            if (state == CaptureVideoStop)
                break;
            takeSound(encoder, withSound);   // sound of the resume's first moments
            encoder.alignSound();
            // Without a new base the loop would rush out frames for the whole length of the pause.
            base = Clock::now();
            sinceBase = 0;
        } else if (state == CaptureVideoResume && lastState != CaptureVideoResume) {
            s_callbacks.setPauseAck(0, 0);   // a resume without a pause still answers
        }
        // holdPause may return the resume state, which it has acknowledged already; remembering it
        // keeps the next round from answering again.
        lastState = state;
        std::this_thread::sleep_until(base + period * sinceBase);
        int width = 0, height = 0, format = 0;
        const unsigned char *pixels = s_callbacks.grab(&width, &height, &format);
        // A grab in another format adds no frame, yet its time slot passes.
        if (format == CaptureFrameFormatBgrx)
            encoder.addFrame(pixels, width, height);
        ++sinceBase;
        takeSound(encoder, withSound);
    }
    // Sound that arrived up to the stop is taken before the two tracks are made to end together.
    takeSound(encoder, withSound);
    encoder.alignSound();
}
}

ENCODER_EXPORT int set_video_pfunc(CaptureParamsFn params, CaptureGrabFn grab,
                                   CaptureFetchAudioFn fetchAudio, CaptureFreeAudioFn freeAudio,
                                   int *captureMode, CaptureLogFn log,
                                   CaptureSetPauseAckFn setPauseAck, CaptureVideoStateFn videoState,
                                   CaptureAudioPresentFn audioPresent)
{
    s_callbacks = Callbacks{params, grab, fetchAudio, freeAudio, captureMode,
                            log, setPauseAck, videoState, audioPresent};
    return 0;
}

// Blocks for the whole recording. Returns 0 when the file closed properly and -1 otherwise.
ENCODER_EXPORT int xvid_task(const char *fileName)
{
    const Callbacks &c = s_callbacks;
    if (!c.params || !c.grab || !c.videoState || !c.setPauseAck || !c.log || !fileName)
        return -1;
    FlvEncoder::Settings settings;
    int width = 0, height = 0, period = 0;
    c.params(&settings.bitRate, &width, &height, &settings.rateNumerator,
             &settings.rateDenominator, &period);
    // The encoder needs even sizes: 1367 becomes 1366, and addFrame leaves out the last column.
    settings.width = width & ~1;
    settings.height = height & ~1;
    // The sound callbacks are optional, but both must be there, as takeSound calls them unchecked.
    settings.audio = c.audioPresent && c.audioPresent() && c.fetchAudio && c.freeAudio;

    FlvEncoder encoder;
    if (!encoder.open(fileName, settings)) {
        c.log("encoder: %s\n", encoder.error().c_str());
        return -1;
    }
    encodeUntilStop(encoder, period, settings.audio);
    // Closing first lets the log line report the result of the flush.
    const bool closed = encoder.close();
    c.log("encoder: %lld frames, %lld sound samples (%lld captured)%s%s\n",
          static_cast<long long>(encoder.framesWritten()),
          static_cast<long long>(encoder.soundSamples()),
          static_cast<long long>(encoder.soundCaptured()), closed ? "" : ", failed: ",
          closed ? "" : encoder.error().c_str());
    return closed ? 0 : -1;
}
