/*
 * Reads counted data and checks it before it is used, reporting trouble through the stream's
 * status as well as the return value. Counts are compared with the bytes still present, and
 * coordinates with the stored bound. readPointList combines both checks, decoding whole blocks on
 * seekable devices and single points elsewhere. After a failure the stream stays failed, so a
 * caller may check the status once after several reads.
 */
#include "board/RecordStream.h"

#include <QIODevice>
#include <QVarLengthArray>
#include <QtEndian>

#include <algorithm>
#include <limits>

qint64 bytesLeft(const QDataStream &in)
{
    const QIODevice *device = in.device();
    return device ? qMax<qint64>(0, device->bytesAvailable()) : 0;
}

void prepareStream(QDataStream &stream)
{
    stream.setVersion(QDataStream::Qt_4_4);
    stream.setByteOrder(QDataStream::BigEndian);
}

// QDataStream keeps its first error, so an earlier ReadPastEnd is not replaced.
void markCorrupt(QDataStream &in)
{
    in.setStatus(QDataStream::ReadCorruptData);
}

bool claimBytes(QDataStream &in, qint64 count, qint64 unitSize)
{
    if (in.status() != QDataStream::Ok)
        return false;
    // Dividing avoids the overflow that count * unitSize could cause. With 20 bytes left and units
    // of 8, 20 / 8 = 2, so a count of 3 is refused. A unit size of 0 accepts any count that is not
    // negative.
    if (count < 0 || unitSize < 0 || (unitSize > 0 && count > bytesLeft(in) / unitSize)) {
        markCorrupt(in);
        return false;
    }
    return true;
}

namespace {
// The list's points read as one block, a page holds thousands of lists; stops where the
// point by point read stops, at the end of the first point out of range.
bool recordStreamReadPointBlock(QDataStream &in, qint64 count, QVector<QPoint> &points)
{
    QIODevice *device = in.device();
    const qint64 start = device->pos();
    // Eight bytes per point, so up to 128 points fit in the array's own storage without a heap
    // allocation.
    QVarLengthArray<char, 1024> block(int(count * 8));
    if (in.readRawData(block.data(), int(block.size())) != int(block.size())) {
        in.setStatus(QDataStream::ReadPastEnd);
        return false;
    }
    // Raw reads bypass the stream's own decoding, so its byte order is applied by hand.
    const bool big = in.byteOrder() == QDataStream::BigEndian;
    for (qint64 i = 0; i < count; ++i) {
        const char *at = block.data() + i * 8;
        const QPoint p(big ? qFromBigEndian<qint32>(at) : qFromLittleEndian<qint32>(at),
                       big ? qFromBigEndian<qint32>(at + 4) : qFromLittleEndian<qint32>(at + 4));
        if (!isStoredPoint(p)) {
            // The block read went past the bad point; for i = 2 the device goes back to start +
            // 24, just behind the third point.
            device->seek(start + (i + 1) * 8);
            markCorrupt(in);
            return false;
        }
        points.append(p);
    }
    return true;
}
}

bool readPointList(QDataStream &in, QVector<QPoint> &points)
{
    qint32 n = 0;
    in >> n;
    if (in.status() != QDataStream::Ok)
        return false;
    if (n < 0) {
        markCorrupt(in);
        return false;
    }
    // A count of 10 with 50 bytes left gives 6 whole points, so a huge count cannot reserve more
    // memory than the data justifies.
    const qint64 present = std::min<qint64>(n, bytesLeft(in) / 8);
    points.reserve(points.size() + int(present));
    // The block read needs a device that can seek and a byte size that fits an int.
    if (in.device() && !in.device()->isSequential() && present <= std::numeric_limits<int>::max() / 8) {
        if (!recordStreamReadPointBlock(in, present, points))
            return false;
    } else {
        for (qint64 i = 0; i < present; ++i) {
            qint32 x = 0, y = 0;
            in >> x >> y;
            if (!checkStoredPoints(in, {QPoint(x, y)}))
                return false;
            points.append(QPoint(x, y));
        }
    }
    if (present < n) {
        markCorrupt(in);
        return false;
    }
    return true;
}

bool isStoredCoordinate(double value)
{
    // NaN fails both comparisons.
    return value >= -MaxStoredCoordinate && value <= MaxStoredCoordinate;
}

bool isStoredPoint(const QPoint &p)
{
    return isStoredCoordinate(p.x()) && isStoredCoordinate(p.y());
}

bool isStoredPoint(const QPointF &p)
{
    return isStoredCoordinate(p.x()) && isStoredCoordinate(p.y());
}

bool isStoredRect(const QRect &r)
{
    // QRect's bottom right is left + width - 1 and top + height - 1, so testing two corners also
    // bounds the size.
    return isStoredPoint(r.topLeft()) && isStoredPoint(r.bottomRight());
}

bool checkStoredPoints(QDataStream &in, std::initializer_list<QPoint> points)
{
    for (const QPoint &p : points) {
        if (!isStoredPoint(p)) {
            markCorrupt(in);
            return false;
        }
    }
    return true;
}

bool checkStoredValues(QDataStream &in, std::initializer_list<double> values)
{
    for (double v : values) {
        if (!isStoredCoordinate(v)) {
            markCorrupt(in);
            return false;
        }
    }
    return true;
}
