/*
 * Builds prefixed segment keys and creates zeroed segments after releasing leftovers.
 */
#include "platform/SharedSegment.h"

#include <cstring>

QString SharedSegment::key(const QString &name)
{
    return QString::fromLocal8Bit(qgetenv("KOVA_SHM_PREFIX")) + name;
}

void SharedSegment::releaseStale(QSharedMemory &memory)
{
    if (memory.isAttached())
        return;
    if (memory.attach())
        memory.detach();
}

bool SharedSegment::create(QSharedMemory &memory, int size, QSharedMemory::AccessMode mode)
{
    releaseStale(memory);
    if (!memory.create(size, mode))
        return false;
    // Another process can attach once the segment exists, so the clearing is done under its lock.
    memory.lock();
    std::memset(memory.data(), 0, size_t(memory.size()));
    memory.unlock();
    return true;
}
