#ifndef CHANGEFLAGSEGMENT_H
#define CHANGEFLAGSEGMENT_H

#include <QtGlobal>

// The 50-byte segment of change counters that the programs share: signed 32-bit
// little-endian counters ten bytes apart, the rest reserved. A writer raises a counter
// after it changed the content it guards; readers only look for inequality.
class ChangeFlagSegment
{
public:
    enum Offset { NetState = 0, UserInfo = 10, Command = 20, PublicData = 30 };
    static const int Size = 50;

    // False when the bytes are too few to hold the counter at offset.
    static bool read(const char *bytes, int size, int offset, qint32 *counter);
    // Adds one, wrapping at the 32-bit limit; false when the counter does not fit.
    static bool raise(char *bytes, int size, int offset);
};

#endif
