#ifndef CAPTURESIGNAL_H
#define CAPTURESIGNAL_H

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

// A signal with a count of 0 or 1: give raises it, a wait takes it.
class CaptureSignal
{
public:
    void give()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_given = true;
        m_wake.notify_all();
    }
    void clear()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_given = false;
    }
    // True when the signal came within ms.
    bool waitFor(int ms)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        if (!m_wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_given; }))
            return false;
        m_given = false;
        return true;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_given = false;
};

// The start hand-over between the engine and the audio thread: ready once the
// microphone is open (or given up), go-ahead at the encoder's first audio fetch. The
// go-ahead stays open only until the audio thread has taken it.
struct CaptureHandOver
{
    CaptureSignal ready;
    CaptureSignal goAhead;
    std::atomic<bool> goAheadOpen{true};
};

#endif
