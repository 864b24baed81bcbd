#ifndef WALKBRUSHLINE_H
#define WALKBRUSHLINE_H

#include "items/BrushStamp.h"

#include <QtGlobal>

#include <cmath>
#include <cstdlib>

// A pixel the brush-pen line walk stamps, with the coverage of its centre by the line.
struct BrushWalkPixel
{
    qint32 x;
    qint32 y;
    quint8 coverage;
};

// The anti-aliased one-pixel walk of the brush-pen line rasterisers, midpoint rule on
// F(x, y) = dx * (y - y0) - dy * (x - x0) carried in float. step(index, count, pixels) runs
// once per step, index 1 to count, with three pixels: the walk pixel, then its neighbours
// one before and one after it across the minor axis. The start pixel is not visited: the
// piece before it covered it. Coordinates must fit an int (callers clip far pieces).
template<typename Step>
void walkBrushLine(float x0, float y0, float x1, float y1, Step &&step)
{
    const float dx = x1 - x0;
    const float dy = y1 - y0;
    const float len = std::sqrt(dx * dx + dy * dy);
    if (!(len >= 0.5f)) // also NaN
        return;

    int x = int(x0 + 0.5f);
    int y = int(y0 + 0.5f);
    const int sx = x0 <= x1 ? 1 : -1;
    const int sy = y0 <= y1 ? 1 : -1;
    const float s = float(sx * sy);
    float f = dx * (float(y) - y0) - dy * (float(x) - x0);
    BrushWalkPixel pixels[3];

    if (std::fabs(dy) <= std::fabs(dx)) {
        const int count = std::abs(int(x1 + 0.5f) - x);
        const float across = dx / len;
        for (int index = 1; index <= count; ++index) {
            x += sx;
            f -= dy * float(sx);
            // The line passes beyond the midpoint towards the next row: advance.
            if (s * (f + dx * float(sy) * 0.5f) < 0) {
                y += sy;
                f += dx * float(sy);
            }
            const float d = f / len;
            pixels[0] = {x, y, BrushStamp::coverage(d)};
            pixels[1] = {x, y - 1, BrushStamp::coverage(d - across)};
            pixels[2] = {x, y + 1, BrushStamp::coverage(d + across)};
            step(index, count, pixels);
        }
    } else {
        const int count = std::abs(int(y1 + 0.5f) - y);
        const float across = dy / len;
        for (int index = 1; index <= count; ++index) {
            y += sy;
            f += dx * float(sy);
            if (s * (f - dy * float(sx) * 0.5f) > 0) {
                x += sx;
                f -= dy * float(sx);
            }
            const float d = f / len;
            pixels[0] = {x, y, BrushStamp::coverage(d)};
            pixels[1] = {x - 1, y, BrushStamp::coverage(d + across)};
            pixels[2] = {x + 1, y, BrushStamp::coverage(d - across)};
            step(index, count, pixels);
        }
    }
}

#endif
