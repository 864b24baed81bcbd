#ifndef RECORDSTREAM_H
#define RECORDSTREAM_H

#include <QDataStream>

// Guards for reading counted data from item and page records: a count is believed only
// when the bytes it announces are still in the stream.

qint64 bytesLeft(const QDataStream &in);

void markCorrupt(QDataStream &in);

// True when count items of unitSize bytes each can still be read; otherwise (also for a
// negative count) the stream is marked corrupt and the answer is false.
bool claimBytes(QDataStream &in, qint64 count, qint64 unitSize);

#endif
