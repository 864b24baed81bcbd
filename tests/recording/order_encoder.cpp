// An encoder library for tests that writes no file: it notes, in order, every change
// of the video state it sees and every acknowledgement it gives, and lets the test's
// sound source add its own notes to the same list. Each acknowledgement comes late on
// purpose, so a recorder that does not wait for it shows in the order.
#include "recording/CaptureEncoderApi.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#define ORDER_ENCODER_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
CaptureVideoStateFn s_videoState = nullptr;
CaptureSetPauseAckFn s_setPauseAck = nullptr;
CaptureGrabFn s_grab = nullptr;
CaptureFetchAudioFn s_fetchAudio = nullptr;
CaptureFreeAudioFn s_freeAudio = nullptr;

std::mutex s_lock;
std::string s_events;
std::string s_copy;
std::atomic<int> s_ackDelayMs{100};
std::atomic<bool> s_deaf{false};

void note(const std::string &what)
{
    std::lock_guard<std::mutex> guard(s_lock);
    s_events += what;
    s_events += '\n';
}

void drainSound()
{
    if (AudioBlock *first = s_fetchAudio())
        s_freeAudio(first);
}

void answer(int value)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(s_ackDelayMs.load()));
    note("ack " + std::to_string(value));
    s_setPauseAck(0, value);
}
}

ORDER_ENCODER_EXPORT int set_video_pfunc(CaptureParamsFn, CaptureGrabFn grab, CaptureFetchAudioFn fetchAudio,
                                         CaptureFreeAudioFn freeAudio, int *, CaptureLogFn,
                                         CaptureSetPauseAckFn setPauseAck, CaptureVideoStateFn videoState,
                                         CaptureAudioPresentFn)
{
    s_grab = grab;
    s_fetchAudio = fetchAudio;
    s_freeAudio = freeAudio;
    s_setPauseAck = setPauseAck;
    s_videoState = videoState;
    return 0;
}

ORDER_ENCODER_EXPORT int xvid_task(const char *)
{
    int width = 0, height = 0, format = 0;
    s_grab(&width, &height, &format);   // the first frame lets the start return
    // The start hands over a running state. Reading it here instead would miss a pause
    // or resume the recorder made while this thread waited for the processor.
    int last = CaptureVideoRun;
    for (;;) {
        drainSound();
        const int state = s_videoState();
        if (state != last) {
            note("video " + std::to_string(state));
            last = state;
            if (!s_deaf && state == CaptureVideoPause)
                answer(1);
            else if (!s_deaf && state == CaptureVideoResume)
                answer(0);
        }
        if (state == CaptureVideoStop)
            return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

ORDER_ENCODER_EXPORT void order_encoder_note(const char *what)
{
    note(what);
}

ORDER_ENCODER_EXPORT const char *order_encoder_events()
{
    std::lock_guard<std::mutex> guard(s_lock);
    s_copy = s_events;
    return s_copy.c_str();
}

ORDER_ENCODER_EXPORT void order_encoder_reset(int ackDelayMs, int deaf)
{
    std::lock_guard<std::mutex> guard(s_lock);
    s_events.clear();
    s_ackDelayMs = ackDelayMs;
    s_deaf = deaf != 0;
}
