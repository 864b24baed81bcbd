#ifndef QUADRIVO_CAPTUREPIPELINE_H
#define QUADRIVO_CAPTUREPIPELINE_H

#include <QImage>
#include <QObject>

#include <atomic>
#include <thread>

namespace quadrivo {

class CaptureDevice;

// One capture thread reading a device; frames reach the pipeline's own thread (the GUI
// thread) by a queued call and leave through frameReady. stop() joins the thread, and
// no frame is emitted after it returns.
class CapturePipeline : public QObject
{
    Q_OBJECT
public:
    enum EndReason { EndOfStream = 1, DeviceError = 3 };

    explicit CapturePipeline(QObject *parent = nullptr);
    ~CapturePipeline() override;

    // device is not owned and must outlive the run; false when streaming cannot start.
    bool start(CaptureDevice *device);
    void stop();
    bool isRunning() const;

    quint64 framesDelivered() const { return m_delivered; }
    quint64 framesDropped() const { return m_dropped; }
    // Frames a slow GUI thread may have waiting before newer ones are dropped.
    static constexpr int MaxFramesInFlight = 2;
    static constexpr int ReadSliceMs = 50;

signals:
    void frameReady(const QImage &frame);
    void ended(int reason);

private:
    void captureLoop(CaptureDevice *device, quint64 generation);
    void deliver(const QImage &frame, quint64 generation);
    void finish(int reason, quint64 generation);

    std::thread m_thread;
    std::atomic<bool> m_stop {false};
    std::atomic<int> m_inFlight {0};
    quint64 m_generation = 0;   // GUI thread only
    bool m_running = false;
    quint64 m_delivered = 0;
    std::atomic<quint64> m_dropped {0};
};

} // namespace quadrivo

#endif
