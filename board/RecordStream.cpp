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
