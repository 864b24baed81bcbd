#include "cloud/MonitorThread.h"

#include "platform/SharedSegment.h"

#include <QDebug>

namespace {
struct SegmentSpec
{
    const char *key;
    int size;
};
const SegmentSpec Specs[] = {
    {"EduChangeFlagSection", 50},
    {"TessaronNetState", 100},
    {"UserInformation", 32768},
    {"APPCommand", 100},
    {"PublicResourceData", 1024},
};
}

MonitorThread::MonitorThread(QObject *parent)
    : QThread(parent)
{
    for (const SegmentSpec &spec : Specs) {
        Segment segment;
        segment.memory = std::make_unique<QSharedMemory>(SharedSegment::key(QLatin1String(spec.key)));
        segment.created = SharedSegment::create(*segment.memory, spec.size);
        if (!segment.created)
            qWarning() << "[MonitorThread]" << spec.key << segment.memory->errorString();
        m_segments.push_back(std::move(segment));
    }
}

MonitorThread::~MonitorThread()
{
    stop();
    wait();
}

void MonitorThread::stop()
{
    m_stop.storeRelease(1);
}

void MonitorThread::run()
{
    while (!m_stop.loadAcquire()) {
        for (int waited = 0; waited < PollIntervalMs && !m_stop.loadAcquire(); waited += 50)
            msleep(50);
    }
}
