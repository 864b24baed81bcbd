#ifndef PROGRAMSEGMENTS_H
#define PROGRAMSEGMENTS_H

#include "platform/SharedSegment.h"

#include <QLatin1String>
#include <QSharedMemory>
#include <QString>

// A started program that a test kills leaves its named segments behind with nobody
// attached, under a prefix no later run uses; releasing them gives them back to the
// system, whose table of segments is small.
inline void releaseProgramSegments(const QString &prefix)
{
    static const char *const names[] = {"EduChangeFlagSection", "TessaronNetState",
                                        "UserInformation",      "APPCommand",
                                        "PublicResourceData",   "DESKTOPBoardOpened"};
    for (const char *name : names) {
        QSharedMemory memory(prefix + QLatin1String(name));
        SharedSegment::releaseStale(memory);
    }
}

// Releases them when the test ends, also when it fails half way.
class ProgramSegmentsRelease
{
public:
    explicit ProgramSegmentsRelease(const QString &prefix) : m_prefix(prefix) {}
    ~ProgramSegmentsRelease() { releaseProgramSegments(m_prefix); }
    ProgramSegmentsRelease(const ProgramSegmentsRelease &) = delete;
    ProgramSegmentsRelease &operator=(const ProgramSegmentsRelease &) = delete;

private:
    QString m_prefix;
};

#endif
