#ifndef RECORDSTREAM_H
#define RECORDSTREAM_H

#include <QDataStream>
#include <QPoint>
#include <QVector>

// Guards for reading counted data from item and page records: a count is believed only
// when the bytes it announces are still in the stream.

qint64 bytesLeft(const QDataStream &in);

void markCorrupt(QDataStream &in);

// True when count items of unitSize bytes each can still be read; otherwise (also for a
// negative count) the stream is marked corrupt and the answer is false.
bool claimBytes(QDataStream &in, qint64 count, qint64 unitSize);

// Reads a qint32 count and that many qint32 (x, y) pairs into points. A count beyond the
// data keeps the pairs that are there; it, and a negative count, mark the stream corrupt.
// True when the whole list was read.
bool readPointList(QDataStream &in, QVector<QPoint> &points);

#endif
