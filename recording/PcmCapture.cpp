/*
 * Records sound on one audio thread: the device fills a ring of buffers, its callback marks them
 * filled, and run copies the filled ones into a linked queue that the encoder takes whole. run
 * opens the device, waits for the encoder's first fetch, then obeys the control state that the
 * request methods set from outside its thread. Everything works on one shared CaptureState, so
 * there can be one capture at a time. The callback is told only that data came, not in which
 * buffer, so the ring relies on buffers coming back in the order they were queued.
 */
#include "recording/PcmCapture.h"

#include "recording/CaptureSignal.h"

#include <QDebug>
#include <QScopeGuard>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <thread>

std::atomic<bool> audioPresentFlag{true};

namespace {
const int IdleSleepMs = 20;
const int DeviceOpen = 1;
const int DeviceClosed = 2;

struct RingEntry
{
    WaveInHeader header;
    std::atomic<int> filled{0};
    char *buffer = nullptr;   // its part of the ring's memory
};

// The ring's block comes from calloc, so it must go back through free and not through delete.
struct PcmRingMemoryFree
{
    void operator()(char *memory) const { std::free(memory); }
};

// Shared by the audio thread, the device's callback and the callers of the request methods.
// deviceLock guards deviceState, and queueLock guards first and last. The callback moves
// writePosition on and the loop in run moves readPosition on; both go back to 0 whenever a new
// ring is put to use.
struct CaptureState
{
    std::atomic<int> control{PcmCapture::Run};
    std::atomic<int> paused{0};
    std::atomic<int> runs{0};
    std::mutex pauseLock;
    std::mutex deviceLock;
    std::condition_variable deviceChanged;
    int deviceState = DeviceClosed;
    std::unique_ptr<RingEntry[]> ring{new RingEntry[PcmCapture::RingEntries]};
    // One zeroed block for every buffer: its pages come as the device first writes them,
    // so queueing the ring costs no time at a start or a resume.
    std::unique_ptr<char, PcmRingMemoryFree> ringMemory;
    std::atomic<int> writePosition{0};
    std::atomic<int> readPosition{0};
    bool buffersOut = false;      // the ring's buffers are allocated
    WaveInDevice device;
    std::mutex queueLock;         // "PCM_BUFFER"
    AudioBlock *first = nullptr;
    AudioBlock *last = nullptr;
    PcmCapture::Waits waits;
};

CaptureState &state()
{
    static CaptureState s;
    return s;
}

int nextPosition(int position)
{
    return position + 1 == PcmCapture::RingEntries ? 0 : position + 1;
}

void sleepMs(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Polls condition every few milliseconds until it holds or ms have passed.
template <typename Condition>
bool waitUntil(int ms, Condition condition)
{
    // The condition is tested before the clock, so one that already holds succeeds even with a
    // wait of 0. The steady clock keeps the bound right when the system time is changed.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        sleepMs(5);
    }
    return true;
}
}

PcmCapture::Waits &PcmCapture::waits()
{
    return state().waits;
}

int PcmCapture::run(CaptureHandOver &handOver)
{
    CaptureState &s = state();
    ++s.runs;
    // Lowers the count on every return below, so running() cannot stay true after the thread has
    // left.
    const auto leaving = qScopeGuard([&s] { --s.runs; });
    if (!audioPresentFlag) {
        handOver.ready.give();
        return 0;
    }
    // The state outlives a capture, so the Stop that ended the last one has to be cleared here or
    // the loop would end at once.
    s.control = Run;
    s.paused = 0;
    if (!openDevice()) {
        audioPresentFlag = false;
        handOver.ready.give();
        return 0;
    }
    handOver.ready.give();

    // Waits for the encoder's first fetch; a stop or an encoder that never fetches
    // ends the capture instead of holding the recording's end.
    bool goAhead = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(s.waits.goAheadMs);
    // Waits in slices of IdleSleepMs, so a stop is noticed within about 20 ms instead of after the
    // whole goAheadMs.
    while (!goAhead && s.control != Stop && s.control != FinishAfterPause
           && std::chrono::steady_clock::now() < end)
        goAhead = handOver.goAhead.waitFor(IdleSleepMs);
    handOver.goAheadOpen = false;
    if (!goAhead) {
        if (s.control != Stop && s.control != FinishAfterPause)
            qWarning("Sound capture: the encoder never asked for sound; capture ends");
        stopDevice();
        return 0;
    }

    s.device.start();
    setPausedMark(0);
    for (;;) {
        // Read once per pass, so that all the comparisons below judge the same value even if a
        // request changes it meanwhile.
        const int control = s.control;
        if (control == FinishAfterPause) {
            closeAfterPause();
            return 0;
        }
        if (control == Stop) {
            stopDevice();
            return 0;
        }
        if (control == Pause) {
            // The control state stays at Pause for as long as the pause lasts. The mark makes
            // pauseDevice run on the first pass only; later passes just sleep.
            if (!s.paused)
                pauseDevice();
            sleepMs(IdleSleepMs);
        } else if (control == Continue) {
            resumeDevice();
            int expected = Continue;   // a stop asked for meanwhile stays
            // The exchange also keeps the Stop that resumeDevice sets when it gets no memory for
            // the ring.
            s.control.compare_exchange_strong(expected, Run);
        } else {
            RingEntry &entry = s.ring[s.readPosition];
            if (entry.filled.load(std::memory_order_acquire)) {
                // Cleared before takeBuffer queues the buffer again: from then on the callback may
                // mark it anew, and clearing it afterwards could wipe out that mark.
                entry.filled = 0;
                takeBuffer();
            } else {
                sleepMs(IdleSleepMs);
            }
        }
    }
}

bool PcmCapture::requestPause()
{
    CaptureState &s = state();
    s.control = Pause;
    // The mark is set by the loop in run, so this must not be called on the audio thread, which
    // would wait for itself until the time ran out.
    return waitUntil(s.waits.requestMs, [&s] { return s.paused == 1; });
}

bool PcmCapture::requestContinue()
{
    CaptureState &s = state();
    s.control = Continue;
    return waitUntil(s.waits.requestMs, [&s] { return s.paused == 0; });
}

void PcmCapture::requestStop()
{
    CaptureState &s = state();
    const int control = s.control;
    // A stop during a pause becomes FinishAfterPause, because the buffers have normally been
    // released by then and only the device is left to close.
    if (control != Stop && control != FinishAfterPause)   // asked twice, the first answer holds
        s.control = control == Pause ? FinishAfterPause : Stop;
}

void PcmCapture::waveInCallback(WaveInDevice::Message message)
{
    CaptureState &s = state();
    if (message == WaveInDevice::Data) {
        const int control = s.control;
        if (control == Pause || control == Continue)
            return;
        const int position = s.writePosition;
        // The release store pairs with the acquire load in run: once the loop sees the mark, it
        // also sees what this thread wrote before it.
        s.ring[position].filled.store(1, std::memory_order_release);
        s.writePosition = nextPosition(position);
        return;
    }
    std::lock_guard<std::mutex> guard(s.deviceLock);
    s.deviceState = message == WaveInDevice::Open ? DeviceOpen : DeviceClosed;
    s.deviceChanged.notify_all();
}

AudioBlock *PcmCapture::takeQueue()
{
    // The lock is held just long enough to detach the list. The caller then owns the blocks and
    // releases them with freeBlocks; an empty queue gives null.
    CaptureState &s = state();
    std::lock_guard<std::mutex> guard(s.queueLock);
    AudioBlock *first = s.first;
    s.first = s.last = nullptr;
    return first;
}

void PcmCapture::freeBlocks(AudioBlock *first)
{
    while (first) {
        AudioBlock *next = first->next;
        delete[] first->data;
        delete first;
        first = next;
    }
}

void PcmCapture::freeQueue()
{
    freeBlocks(takeQueue());
}

bool PcmCapture::running()
{
    return state().runs > 0;
}

int PcmCapture::controlState()
{
    return state().control;
}

int PcmCapture::pausedMark()
{
    return state().paused;
}

int PcmCapture::writePosition()
{
    return state().writePosition;
}

int PcmCapture::readPosition()
{
    return state().readPosition;
}

bool PcmCapture::openDevice()
{
    CaptureState &s = state();
    {
        // An Open left from before must not pass for this device's answer. The lock ends with this
        // block because the callback takes it too when it reports the opening.
        std::lock_guard<std::mutex> guard(s.deviceLock);
        s.deviceState = DeviceClosed;
    }
    QString error;
    if (!s.device.open(&PcmCapture::waveInCallback, &error)) {
        qWarning().noquote() << "Sound capture: no sound device," << error
                             << "- the recording goes on without sound";
        return false;
    }
    if (!waitDeviceState(DeviceOpen)) {
        qWarning("Sound capture: the sound device did not open in time");
        s.device.close();
        return false;
    }
    s.writePosition = 0;
    s.readPosition = 0;
    if (!queueBuffers()) {
        qWarning("Sound capture: no memory for the sound buffers");
        stopDevice();
        return false;
    }
    return true;
}

bool PcmCapture::queueBuffers()
{
    CaptureState &s = state();
    // Replacing the block frees the previous one, so the device must have given back or lost every
    // earlier buffer before this point.
    s.ringMemory.reset(static_cast<char *>(std::calloc(size_t(RingEntries), size_t(BufferBytes))));
    if (!s.ringMemory)
        return false;
    for (int i = 0; i < RingEntries; ++i) {
        RingEntry &entry = s.ring[i];
        entry.buffer = s.ringMemory.get() + size_t(i) * BufferBytes;
        entry.header = WaveInHeader{entry.buffer, quint32(BufferBytes), 0, 0, 0, 1, nullptr, 0};
        entry.filled = 0;
        s.buffersOut = true;
        s.device.prepareHeader(&entry.header);
        s.device.addBuffer(&entry.header);
    }
    return true;
}

void PcmCapture::takeBuffer()
{
    CaptureState &s = state();
    RingEntry &entry = s.ring[s.readPosition];
    // The sound is copied out before addBuffer, since the device may overwrite the buffer once it
    // is queued. A buffer that came back empty is queued again without producing a block.
    s.device.unprepareHeader(&entry.header);
    if (entry.header.bytesRecorded > 0)
        enqueueBlock(entry.header.data, entry.header.bytesRecorded);
    s.device.prepareHeader(&entry.header);
    s.device.addBuffer(&entry.header);
    s.readPosition = nextPosition(s.readPosition);
}

void PcmCapture::enqueueBlock(const char *data, quint32 length)
{
    CaptureState &s = state();
    auto *block = new (std::nothrow) AudioBlock;
    // The nothrow forms turn a lack of memory into null, which ends the capture through Stop
    // instead of throwing out of the audio thread.
    char *buffer = block ? new (std::nothrow) char[BufferBytes] : nullptr;
    if (!buffer) {
        delete block;
        s.control = Stop;
        return;
    }
    std::memcpy(buffer, data, qMin<quint32>(length, BufferBytes));
    *block = AudioBlock{buffer, quint32(BufferBytes), qMin<quint32>(length, BufferBytes), 0, 0, 1,
                        nullptr, 0};
    std::lock_guard<std::mutex> guard(s.queueLock);
    if (s.last)
        s.last->next = block;
    else
        s.first = block;
    s.last = block;
}

void PcmCapture::pauseDevice()
{
    CaptureState &s = state();
    s.device.reset();
    if (!waitAllReturned())
        closeDevice();   // a device that keeps its buffers must not write into freed ones
    releaseBuffers();
    // Sound captured but not yet taken by the encoder is lost at a pause.
    freeQueue();
    // Comes last because requestPause returns as soon as it sees the mark; by then the ring and
    // the queue must be gone.
    setPausedMark(1);
}

bool PcmCapture::waitAllReturned()
{
    CaptureState &s = state();
    const bool back = waitUntil(s.waits.buffersBackMs, [&s] {
        for (int i = 0; i < RingEntries; ++i) {
            // Entries without a buffer are not with the device, so they are not waited for.
            if (s.ring[i].buffer && !s.device.isDone(&s.ring[i].header))
                return false;
        }
        return true;
    });
    if (!back)
        qWarning("Sound capture: the sound device kept its buffers");
    return back;
}

void PcmCapture::releaseBuffers()
{
    CaptureState &s = state();
    for (int i = 0; i < RingEntries; ++i) {
        s.device.unprepareHeader(&s.ring[i].header);
        s.ring[i].buffer = nullptr;
        s.ring[i].header.data = nullptr;
        s.ring[i].filled = 0;
    }
    s.ringMemory.reset();
    s.buffersOut = false;
}

void PcmCapture::resumeDevice()
{
    CaptureState &s = state();
    // On failure the paused mark stays 1, so requestContinue runs out its wait and answers false
    // while the loop goes on to stop the device.
    if (!queueBuffers()) {
        s.control = Stop;
        return;
    }
    // The fresh ring was queued from entry 0, so both positions must start there before the device
    // does, or the callback would mark the wrong entry.
    s.writePosition = 0;
    s.readPosition = 0;
    s.device.start();
    setPausedMark(0);
}

void PcmCapture::stopDevice()
{
    CaptureState &s = state();
    // Filled buffers the loop has not yet taken are dropped with the ring, but blocks already in
    // the queue stay for the encoder to fetch.
    s.device.reset();
    waitAllReturned();
    // Closing ends the device's reader, so nothing writes into the buffers any more.
    closeDevice();
    releaseBuffers();
}

void PcmCapture::closeAfterPause()
{
    // The buffers went with the pause unless the pause never finished.
    if (state().buffersOut) {
        // A stop can overtake a pause before the loop has acted on it. The buffers are then still
        // queued and need the full order of reset, wait, close and release.
        stopDevice();
        return;
    }
    closeDevice();
}

void PcmCapture::closeDevice()
{
    CaptureState &s = state();
    s.device.close();
    if (!waitDeviceState(DeviceClosed))
        qWarning("Sound capture: the sound device did not close in time");
}

void PcmCapture::setPausedMark(int value)
{
    CaptureState &s = state();
    std::lock_guard<std::mutex> guard(s.pauseLock);
    s.paused = value;
}

bool PcmCapture::waitDeviceState(int wanted)
{
    CaptureState &s = state();
    std::unique_lock<std::mutex> lock(s.deviceLock);
    // The state is tested before sleeping, so a message that arrived earlier is not missed. The
    // wait gives up the lock while it sleeps, which lets the callback in; a timeout answers false.
    return s.deviceChanged.wait_for(lock, std::chrono::milliseconds(s.waits.deviceMs),
                                    [&s, wanted] { return s.deviceState == wanted; });
}
