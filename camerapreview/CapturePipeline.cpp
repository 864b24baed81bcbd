/*
 * Reads frames on a worker thread and hands them to the object's own thread as queued calls. Both
 * start and stop raise m_generation, and deliver and finish ignore calls that carry an older
 * number, so nothing from an earlier run gets through. The worker raises m_inFlight and deliver
 * lowers it, which bounds the queue when the receiver is slow.
 */
#include "camerapreview/CapturePipeline.h"

#include "camerapreview/CaptureDevice.h"

namespace quadrivo {

CapturePipeline::CapturePipeline(QObject *parent) : QObject(parent) {}

CapturePipeline::~CapturePipeline()
{
    stop();
}

bool CapturePipeline::start(CaptureDevice *device)
{
    stop();
    if (!device || !device->startStreaming())
        return false;
    m_stop = false;
    // Frames left over from an earlier run are discarded without lowering the counter, so each run
    // has to start it at zero.
    m_inFlight = 0;
    m_running = true;
    const quint64 generation = ++m_generation;
    m_thread = std::thread([this, device, generation] { captureLoop(device, generation); });
    return true;
}

void CapturePipeline::stop()
{
    m_stop = true;
    // The worker checks m_stop between reads, so this waits for about one read slice of 50 ms at
    // most.
    if (m_thread.joinable())
        m_thread.join();
    // Calls already queued from the thread carry the old generation and are dropped.
    ++m_generation;
    m_running = false;
}

bool CapturePipeline::isRunning() const
{
    return m_running;
}

void CapturePipeline::captureLoop(CaptureDevice *device, quint64 generation)
{
    int reason = 0;
    while (!m_stop) {
        QImage frame;
        const CaptureDevice::Read read = device->readFrame(&frame, ReadSliceMs);
        if (read == CaptureDevice::Read::Frame) {
            // With two frames still queued, a third is read from the device, counted as dropped
            // and discarded.
            if (m_inFlight.load() >= MaxFramesInFlight) {
                ++m_dropped;
                continue;
            }
            ++m_inFlight;
            QMetaObject::invokeMethod(
                this, [this, frame, generation] { deliver(frame, generation); },
                Qt::QueuedConnection);
        } else if (read == CaptureDevice::Read::End) {
            reason = EndOfStream;
            break;
        } else if (read == CaptureDevice::Read::Error) {
            reason = DeviceError;
            break;
        }
    }
    device->stopStreaming();
    // After a stop request reason is still 0, so no end is reported for it.
    if (reason)
        QMetaObject::invokeMethod(
            this, [this, reason, generation] { finish(reason, generation); }, Qt::QueuedConnection);
}

void CapturePipeline::deliver(const QImage &frame, quint64 generation)
{
    if (generation != m_generation)
        return;
    --m_inFlight;
    ++m_delivered;
    emit frameReady(frame);
}

void CapturePipeline::finish(int reason, quint64 generation)
{
    if (generation != m_generation)
        return;
    // Queuing this call was the worker's last step, so the join hardly waits. m_running is cleared
    // before the signal so that a handler sees the run as over and may call start again.
    if (m_thread.joinable())
        m_thread.join();
    m_running = false;
    emit ended(reason);
}

} // namespace quadrivo
