/*
 * Packs a byte mask into 16-bit runs, unpacks it again, and combines two masks where their
 * rectangles overlap. scanRuns is the one place that decides where a run ends; the encoder calls
 * it twice, to count and then to write, so both passes agree.
 */
#include "items/EraseMask.h"

#include <cstring>
#include <new>

namespace {
// The longest length that fits beside the value bit in one word.
const int MaxRun = 32767;
const quint16 ValueBit = 0x8000;

// Runs are cut where a byte differs from the run's own byte value (so 1 and 2 make two
// runs) and where a run reaches its longest; after a full run the scan starts over at 0.
template<typename Emit>
void scanRuns(const uchar *bytes, qint64 size, Emit take)
{
    int value = 0;
    int count = 0;
    for (qint64 i = 0; i < size; ++i) {
        if (bytes[i] == value) {
            // 40000 bytes of 1 give runs of 32767 and 7233, stored as 0xFFFF and 0x9C41. After the
            // reset the next 1 differs from value 0, but count is 0, so no empty run is emitted.
            if (++count == MaxRun) {
                take(value, count);
                value = 0;
                count = 0;
            }
        } else {
            if (count)
                take(value, count);
            value = bytes[i];
            count = 1;
        }
    }
    if (count)
        take(value, count);
}
}

QVector<quint16> encodeEraseMask(const QByteArray &mask, int width, int height)
{
    if (width <= 0 || height <= 0)
        return {};
    // Widened before multiplying, so a large box cannot overflow int.
    const qint64 size = qint64(width) * height;
    if (mask.size() < size)
        return {};
    const auto *bytes = reinterpret_cast<const uchar *>(mask.constData());
    // Counting first sizes the result exactly, with no scratch space of one run per byte.
    int runCount = 0;
    scanRuns(bytes, size, [&runCount](int, int) { ++runCount; });
    QVector<quint16> runs;
    try {
        runs.reserve(runCount);
    } catch (const std::bad_alloc &) {
        return {};
    }
    scanRuns(bytes, size, [&runs](int value, int count) {
        runs.append(quint16(count) | (value ? ValueBit : 0));
    });
    return runs;
}

void decodeEraseMask(QByteArray &destination, const QVector<quint16> &runs)
{
    char *out = destination.data();
    const qint64 size = destination.size();
    qint64 at = 0;
    for (quint16 run : runs) {
        if (at >= size)
            break;
        // The length is cut to the room left, so runs that describe more than the destination
        // cannot write past its end.
        const qint64 length = qMin<qint64>(run & ~ValueBit, size - at);
        memset(out + at, (run & ValueBit) ? 1 : 0, size_t(length));
        at += length;
    }
}

void andMaskRegion(const uchar *source, uchar *destination, const QRect &sourceRect,
                   const QRect &destinationRect)
{
    const QRect common = sourceRect & destinationRect;
    if (common.isEmpty() || !source || !destination)
        return;
    const int sourceStride = sourceRect.width();
    const int destinationStride = destinationRect.width();
    for (int y = common.top(); y <= common.bottom(); ++y) {
        // Each buffer is indexed from its own rectangle's corner: for a source at (10, 10) of
        // width 20, the point (15, 12) is byte 2 * 20 + 5 = 45.
        const uchar *from = source + qint64(y - sourceRect.top()) * sourceStride
                            + (common.left() - sourceRect.left());
        uchar *to = destination + qint64(y - destinationRect.top()) * destinationStride
                    + (common.left() - destinationRect.left());
        for (int x = 0; x < common.width(); ++x)
            to[x] &= from[x];
    }
}
