#include "board/RecordStream.h"

#include <QIODevice>

#include <algorithm>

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

void markCorrupt(QDataStream &in)
{
    in.setStatus(QDataStream::ReadCorruptData);
}

bool claimBytes(QDataStream &in, qint64 count, qint64 unitSize)
{
    if (in.status() != QDataStream::Ok)
        return false;
    if (count < 0 || unitSize < 0 || (unitSize > 0 && count > bytesLeft(in) / unitSize)) {
        markCorrupt(in);
        return false;
    }
    return true;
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
    const qint64 present = std::min<qint64>(n, bytesLeft(in) / 8);
    points.reserve(points.size() + int(present));
    for (qint64 i = 0; i < present; ++i) {
        qint32 x = 0, y = 0;
        in >> x >> y;
        if (!checkStoredPoints(in, {QPoint(x, y)}))
            return false;
        points.append(QPoint(x, y));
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
