/*
 * Reads and raises the counters at given byte offsets, once it is sure that all four bytes lie
 * inside the block.
 */
#include "cloud/ChangeFlagSegment.h"

#include <QtEndian>

namespace {
bool fits(int size, int offset)
{
    // Subtracting from size avoids the overflow that offset + 4 could have. In 50 bytes, 46 is the
    // last offset that fits.
    return offset >= 0 && size >= 4 && offset <= size - 4;
}
}

bool ChangeFlagSegment::read(const char *bytes, int size, int offset, qint32 *counter)
{
    if (!bytes || !fits(size, offset))
        return false;
    *counter = qFromLittleEndian<qint32>(bytes + offset);
    return true;
}

bool ChangeFlagSegment::raise(char *bytes, int size, int offset)
{
    if (!bytes || !fits(size, offset))
        return false;
    // Unsigned arithmetic: the wrap at the limit is defined.
    const quint32 next = qFromLittleEndian<quint32>(bytes + offset) + 1u;
    qToLittleEndian<quint32>(next, bytes + offset);
    return true;
}
