#ifndef SHAPEVALUES_H
#define SHAPEVALUES_H

#include "board/RecordStream.h"

#include <QPoint>
#include <QPointF>

#include <initializer_list>

// Whether every value read from a record is one a board writes: a coordinate, radius or
// angle that is no number (NaN or infinite), or lies past MaxStoredCoordinate, where
// rounding it to an int would overflow, marks a damaged record.
inline bool allFinite(std::initializer_list<double> values)
{
    for (double v : values) {
        if (!isStoredCoordinate(v))
            return false;
    }
    return true;
}

// Towards zero, as the shapes have always drawn their points.
inline QPoint truncatedPoint(const QPointF &p)
{
    return QPoint(int(p.x()), int(p.y()));
}

#endif
