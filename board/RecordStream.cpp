#include "board/RecordStream.h"

#include <QIODevice>

#include <algorithm>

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
        points.append(QPoint(x, y));
    }
    if (present < n) {
        markCorrupt(in);
        return false;
    }
    return true;
}
