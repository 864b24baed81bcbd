#ifndef WAVEINDEVICE_H
#define WAVEINDEVICE_H

#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class PcmSource;

// One buffer handed to the device, laid out as the classic wave header.
struct WaveInHeader
{
    char *data;
    quint32 bufferLength;
    quint32 bytesRecorded;
    quintptr user;
    quint32 flags;
    quint32 loops;
    WaveInHeader *next;
    quintptr reserved;
};

// Sound capture with the classic wave-in contract over a PcmSource: buffers are added
// to a queue, a reader thread fills them in order and hands each back through the
// callback (message Data) with its done flag set; reset hands every queued buffer back
// at once; Open and Close are reported through the same callback from the same thread.
// A source answering faster than real time is paced to it.
class WaveInDevice
{
public:
    enum Message { Open, Data, Close };
    enum HeaderFlag : quint32 { Done = 0x1, Prepared = 0x2, InQueue = 0x10 };
    using Callback = std::function<void(Message)>;
    using SourceFactory = std::function<std::unique_ptr<PcmSource>(const QString &deviceName)>;

    WaveInDevice();
    ~WaveInDevice();

    // The setting "AudioDevice".
    static QString deviceName();
    // Tests put a source of their own behind the device; an empty factory restores ALSA.
    static void setSourceFactory(SourceFactory factory);

    // False with a reason when no device opens; Open follows from the reader thread.
    bool open(Callback callback, QString *error);
    void prepareHeader(WaveInHeader *header);
    void unprepareHeader(WaveInHeader *header);
    void addBuffer(WaveInHeader *header);
    // The done flag, read under the device's lock.
    bool isDone(const WaveInHeader *header);
    void start();
    void reset();
    // Ends the reader thread; Close is its last message. Buffers still queued are
    // forgotten, never written again.
    void close();

private:
    void readerLoop();
    bool fillFront(std::unique_lock<std::mutex> &lock);
    void returnAll(std::unique_lock<std::mutex> &lock);
    void pace(std::unique_lock<std::mutex> &lock);

    std::unique_ptr<PcmSource> m_source;
    Callback m_callback;
    std::thread m_reader;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<WaveInHeader *> m_queue;
    bool m_started = false;
    bool m_resetRequested = false;
    bool m_closing = false;
    bool m_failed = false;
    qint64 m_framesSinceStart = 0;
    std::chrono::steady_clock::time_point m_startTime;
};

#endif
