/*
 * Runs capture on one reader thread that shares the queue and state flags with callers under
 * m_lock, with m_wake signalling changes. A caller opens the device, queues buffers and starts it;
 * the thread fills the front buffer, marks it done and reports it. The lock is dropped around
 * device reads and callbacks, so a callback may queue its buffer again. Reset and close merely
 * raise flags that the thread acts on, and close then waits for it to finish.
 */
#include "platform/WaveInDevice.h"

#include "platform/AlsaPcmSource.h"
#include "platform/InstallSettings.h"

#include <QDebug>

#include <cstring>

namespace {
WaveInDevice::SourceFactory &sourceFactory()
{
    // A function-local static is built on first use, so a factory can be installed whatever the
    // order of static initialisation.
    static WaveInDevice::SourceFactory factory;
    return factory;
}
}

WaveInDevice::WaveInDevice() = default;

WaveInDevice::~WaveInDevice()
{
    close();
}

QString WaveInDevice::deviceName()
{
    return InstallSettings::text(QStringLiteral("AudioDevice"));
}

void WaveInDevice::setSourceFactory(SourceFactory factory)
{
    sourceFactory() = std::move(factory);
}

bool WaveInDevice::open(Callback callback, QString *error)
{
    // Reopening ends an earlier session first; assigning to a std::thread that is still joinable
    // would terminate the process.
    close();
    const QString name = deviceName();
    if (sourceFactory())
        m_source = sourceFactory()(name);
    else
        m_source = std::make_unique<AlsaPcmSource>(name);
    if (!m_source || !m_source->open(error)) {
        m_source.reset();
        return false;
    }
    m_callback = std::move(callback);
    // No reader exists at this point, so state and queue can be set without the lock; the thread
    // must start last.
    m_closing = m_started = m_resetRequested = m_failed = false;
    m_queue.clear();
    m_reader = std::thread(&WaveInDevice::readerLoop, this);
    return true;
}

void WaveInDevice::prepareHeader(WaveInHeader *header)
{
    header->flags |= Prepared;
}

void WaveInDevice::unprepareHeader(WaveInHeader *header)
{
    header->flags &= ~quint32(Prepared);
}

void WaveInDevice::addBuffer(WaveInHeader *header)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Done is cleared as InQueue is set, so a reused buffer does not look finished. Prepared is
    // kept.
    header->flags = (header->flags & ~quint32(Done)) | InQueue;
    header->bytesRecorded = 0;
    m_queue.push_back(header);
    // Before start the reader has no use for a buffer, and start itself wakes it.
    if (m_started)
        m_wake.notify_all();
}

bool WaveInDevice::isDone(const WaveInHeader *header)
{
    std::lock_guard<std::mutex> guard(m_lock);
    return header->flags & Done;
}

void WaveInDevice::start()
{
    std::lock_guard<std::mutex> guard(m_lock);
    // A second start is ignored, as it would restart the pacing clock in mid-recording.
    if (m_started || !m_source)
        return;
    m_source->start();
    m_started = true;
    m_framesSinceStart = 0;
    m_startTime = std::chrono::steady_clock::now();
    m_wake.notify_all();
}

void WaveInDevice::reset()
{
    std::lock_guard<std::mutex> guard(m_lock);
    // The buffers come back later, from the reader thread; this call does not wait for them.
    m_resetRequested = true;
    m_wake.notify_all();
}

// Must not be called from the callback: that runs on the reader thread, which cannot join itself.
void WaveInDevice::close()
{
    if (!m_reader.joinable())
        return;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_closing = true;
        m_wake.notify_all();
    }
    // Joined without holding m_lock, which the reader needs in order to see m_closing and leave.
    // Source and callback are released afterwards because the reader uses both to the end.
    m_reader.join();
    m_queue.clear();
    m_source.reset();
    m_callback = nullptr;
}

void WaveInDevice::readerLoop()
{
    // Reported before the lock is taken, so the callback can already add buffers and call start.
    m_callback(Open);
    std::unique_lock<std::mutex> lock(m_lock);
    while (!m_closing) {
        // Checked ahead of the wait, so a reset is served even when nothing is started or queued.
        if (m_resetRequested) {
            returnAll(lock);
            continue;
        }
        if (!m_started || m_queue.empty()) {
            m_wake.wait(lock);
            continue;
        }
        if (fillFront(lock))
            pace(lock);
    }
    if (m_started)
        m_source->stop();
    m_source->close();
    lock.unlock();
    m_callback(Close);
}

// Fills the buffer at the front of the queue; true when it went back to its owner.
bool WaveInDevice::fillFront(std::unique_lock<std::mutex> &lock)
{
    WaveInHeader *header = m_queue.front();
    // Whole frames only: a remainder smaller than BytesPerFrame at the end of the buffer stays
    // unused.
    const int frames = int(header->bufferLength) / PcmSource::BytesPerFrame;
    // A read may block, so callers must be able to add buffers or request a reset meanwhile. The
    // header stays at the front of the queue during the read.
    lock.unlock();
    int got = m_failed ? -1 : m_source->read(header->data, frames);
    if (got < 0) {
        // A device gone mid-recording: keep the sound in step with the picture.
        if (!m_failed)
            qWarning("Sound capture: the device stopped answering; silence follows");
        // Stays set until the next open, so later buffers are filled with silence without asking
        // the source again.
        m_failed = true;
        std::memset(header->data, 0, size_t(frames) * PcmSource::BytesPerFrame);
        got = frames;
    }
    lock.lock();
    // With a reset pending, the buffer stays queued and returnAll hands it back as empty; on
    // closing it is dropped without a message.
    if (m_resetRequested || m_closing || m_queue.empty() || m_queue.front() != header)
        return false;
    m_queue.pop_front();
    header->bytesRecorded = quint32(got) * PcmSource::BytesPerFrame;
    header->flags = (header->flags & ~quint32(InQueue)) | Done;
    m_framesSinceStart += got;
    lock.unlock();
    m_callback(Data);
    lock.lock();
    return true;
}

// Hands every queued buffer back with what it holds (nothing) and stops reading.
void WaveInDevice::returnAll(std::unique_lock<std::mutex> &lock)
{
    m_resetRequested = false;
    if (m_started)
        m_source->stop();
    m_started = false;
    std::deque<WaveInHeader *> returned;
    // Emptying the queue under the lock keeps buffers that callbacks add again out of this round;
    // they wait for the next start.
    returned.swap(m_queue);
    for (WaveInHeader *header : returned) {
        header->bytesRecorded = 0;
        header->flags = (header->flags & ~quint32(InQueue)) | Done;
    }
    lock.unlock();
    for (size_t i = 0; i < returned.size(); ++i)
        m_callback(Data);
    lock.lock();
}

void WaveInDevice::pace(std::unique_lock<std::mutex> &lock)
{
    // The due time counts from the start, not from the previous buffer, so delays do not add up:
    // after SampleRate frames it is exactly one second past m_startTime. The predicate keeps a
    // mere addBuffer from ending the wait early.
    const auto due = m_startTime
        + std::chrono::microseconds(m_framesSinceStart * 1000000 / PcmSource::SampleRate);
    m_wake.wait_until(lock, due, [this] { return m_closing || m_resetRequested; });
}
