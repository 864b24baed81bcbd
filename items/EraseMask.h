#ifndef ERASEMASK_H
#define ERASEMASK_H

#include <QByteArray>
#include <QRect>
#include <QVector>

// An item's erase mask is one byte per pixel of its box, row by row: 1 shown, 0 erased.
// History records keep it run-length coded, one 16-bit word per run: bit 15 the run's
// value (set for a non-zero byte), bits 0..14 its length, 1 to 32767.

// The runs of the first width x height bytes of mask. Empty for a box of no size, for a
// mask shorter than the box, and when no memory could be had for the runs.
QVector<quint16> encodeEraseMask(const QByteArray &mask, int width, int height);

// Writes the runs into destination, each run's value (0 or 1) repeated its length, and
// never more bytes than destination holds; bytes past the last run are left as they are.
void decodeEraseMask(QByteArray &destination, const QVector<quint16> &runs);

// source and destination are masks laid row by row over inclusive rectangles in board
// coordinates, each buffer holding its rectangle's width x height bytes. Over the two
// rectangles' intersection every destination byte becomes destination AND source.
void andMaskRegion(const uchar *source, uchar *destination, const QRect &sourceRect,
                   const QRect &destinationRect);

#endif
