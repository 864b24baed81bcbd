#ifndef RECORDSTREAM_H
#define RECORDSTREAM_H

#include <QDataStream>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QVector>

#include <initializer_list>

// Guards for reading counted data from item and page records: a count is believed only
// when the bytes it announces are still in the stream.

// Board, page and history files: Qt 4.4 streams, big-endian.
void prepareStream(QDataStream &stream);

// The record format's layout number lives in its low twelve bits.
inline constexpr int LowBitsMask = 0xfff;

qint64 bytesLeft(const QDataStream &in);

void markCorrupt(QDataStream &in);

// True when count items of unitSize bytes each can still be read; otherwise (also for a
// negative count) the stream is marked corrupt and the answer is false.
bool claimBytes(QDataStream &in, qint64 count, qint64 unitSize);

// Reads a qint32 count and that many qint32 (x, y) pairs into points. A count beyond the
// data keeps the pairs that are there; it, a negative count and a point beyond the stored
// bound mark the stream corrupt.
// True when the whole list was read.
bool readPointList(QDataStream &in, QVector<QPoint> &points);
// Coordinates, sizes and angles a board could have written lie within this bound, as
// far as any screen reaches; arithmetic on values inside it cannot overflow an int.
enum : int { MaxStoredCoordinate = 1000000 };

bool isStoredCoordinate(double value);
bool isStoredPoint(const QPoint &p);
bool isStoredPoint(const QPointF &p);
bool isStoredRect(const QRect &r);

// True when every value lies within the bound; otherwise the stream is marked corrupt.
bool checkStoredPoints(QDataStream &in, std::initializer_list<QPoint> points);
bool checkStoredValues(QDataStream &in, std::initializer_list<double> values);

#endif
