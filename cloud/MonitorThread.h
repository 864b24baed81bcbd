#ifndef MONITORTHREAD_H
#define MONITORTHREAD_H

#include <QAtomicInt>
#include <QSharedMemory>
#include <QThread>

#include <memory>
#include <vector>

// Watches the cloud-state shared-memory segments for the whole run.
class MonitorThread : public QThread
{
    Q_OBJECT
public:
    explicit MonitorThread(QObject *parent = nullptr);
    ~MonitorThread() override;

    void stop();
    static const int PollIntervalMs = 1000;

protected:
    void run() override;

private:
    struct Segment
    {
        std::unique_ptr<QSharedMemory> memory;
        bool created = false;
    };
    std::vector<Segment> m_segments;
    QAtomicInt m_stop;
};

#endif
