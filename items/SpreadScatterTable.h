#ifndef SPREADSCATTERTABLE_H
#define SPREADSCATTERTABLE_H

#include <QtGlobal>

// The spray's 25 dab patterns, used in turn: 20 dots (x, y) each, 0 to 19 on both axes,
// laid around a dab's centre shifted by -10.
enum : int { SprayPatternCount = 25, SprayDotsPerDab = 20 };
extern const qint32 SpreadScatterTable[SprayPatternCount][SprayDotsPerDab][2];

#endif
