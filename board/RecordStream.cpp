#include "board/RecordStream.h"

#include <QIODevice>

qint64 bytesLeft(const QDataStream &in)
{
    const QIODevice *device = in.device();
    return device ? qMax<qint64>(0, device->bytesAvailable()) : 0;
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
