#ifndef SHAREDSEGMENT_H
#define SHAREDSEGMENT_H

#include <QSharedMemory>
#include <QString>

// Named shared memory with the keys the programs agree on. KOVA_SHM_PREFIX is put in
// front of every key so that test runs never meet each other or a running program.
class SharedSegment
{
public:
    static QString key(const QString &name);

    // A segment left behind by a crashed process stays in the system with nobody
    // attached; attaching and detaching once releases it. A live owner keeps it.
    static void releaseStale(QSharedMemory &memory);

    // releaseStale, then create with the size, zero-filled.
    static bool create(QSharedMemory &memory, int size,
                       QSharedMemory::AccessMode mode = QSharedMemory::ReadWrite);
};

#endif
