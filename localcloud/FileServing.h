#ifndef FILESERVING_H
#define FILESERVING_H

#include "localcloud/FaultTable.h"
#include "localcloud/FixtureFiles.h"

#include <httplib.h>

#include <QString>

struct ByteRange
{
    bool asked = false;
    bool satisfiable = false;
    qint64 first = 0;
    qint64 last = 0;
};

// One "bytes=a-b", "bytes=a-" or "bytes=-n"; several ranges are served as the whole file.
ByteRange parseRange(const QString &header, qint64 size);

// Answers one download of a file: the whole file, the asked range (206) or 416, streamed
// in pieces, as the fault of its path bends it. Stalls and trickles wait on the table, so
// stopping the server ends them.
void serveFixtureFile(const httplib::Request &req, httplib::Response &res, const FixtureFile &file,
                      const Fault &fault, FaultTable &faults);

#endif
