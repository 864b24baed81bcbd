#ifndef SHAPEVALUES_H
#define SHAPEVALUES_H

#include <cmath>
#include <initializer_list>

// Whether every value read from a record is a number: a coordinate, radius or angle that
// is not (NaN or infinite) marks a damaged record.
inline bool allFinite(std::initializer_list<double> values)
{
    for (double v : values) {
        if (!std::isfinite(v))
            return false;
    }
    return true;
}

#endif
