/*
 * Turns raw pen samples into strokes with bounding boxes and groups consecutive strokes into
 * characters. voimMakeStroke grows the box while it copies the points; voimSplitCharacters then
 * walks the strokes once, in writing order, and compares each with the newest span alone, so an
 * earlier character is never reopened.
 */
#include "recognition/voim_segment.h"

#include <algorithm>

VoimStroke voimMakeStroke(const float *x, int xStride, const float *y, int yStride, int count)
{
    // count must not be negative, since the cast would turn it into a huge reservation. A count of
    // 0 gives an empty stroke with a zero box, which voimSplitCharacters skips.
    VoimStroke stroke;
    stroke.x.reserve(size_t(count));
    stroke.y.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        // Strides count floats, not bytes: interleaved x, y pairs take stride 2, with y pointing
        // one float past x.
        const float px = x[size_t(i) * size_t(xStride)];
        const float py = y[size_t(i) * size_t(yStride)];
        stroke.x.push_back(px);
        stroke.y.push_back(py);
        if (i == 0) {
            stroke.left = stroke.right = px;
            stroke.top = stroke.bottom = py;
        } else {
            stroke.left = std::min(stroke.left, px);
            stroke.right = std::max(stroke.right, px);
            stroke.top = std::min(stroke.top, py);
            stroke.bottom = std::max(stroke.bottom, py);
        }
    }
    return stroke;
}

namespace {

// A dot still claims room for the rest of its character.
constexpr float VoimMinimumSide = 24.0f;
constexpr float VoimMarginShare = 0.15f;

bool voimStartsClear(const VoimCharacterSpan &c, const VoimStroke &s)
{
    // A box from 100 to 140 across and 20 high has side 40, so half is 20 + 6 = 26 about centre
    // 120: a stroke is beside it when wholly right of 146 or left of 94. A dot gets side 24 and
    // half 15.6.
    const float side = std::max({c.right - c.left, c.bottom - c.top, VoimMinimumSide});
    const float half = side / 2 + side * VoimMarginShare;
    const float cx = (c.left + c.right) / 2;
    const float cy = (c.top + c.bottom) / 2;
    // front() needs a point, which is why the caller drops empty strokes first.
    const float sx = s.x.front();
    const float sy = s.y.front();
    const bool pointClear = sx < cx - half || sx > cx + half || sy < cy - half || sy > cy + half;
    const bool beside = s.left > cx + half || s.right < cx - half;
    return pointClear && beside;
}
}

std::vector<VoimCharacterSpan> voimSplitCharacters(const std::vector<VoimStroke> &strokes)
{
    std::vector<VoimCharacterSpan> spans;
    for (int i = 0; i < int(strokes.size()); ++i) {
        const VoimStroke &s = strokes[size_t(i)];
        if (s.x.empty())
            continue;
        // The empty test has to come first, because back() needs a span.
        if (spans.empty() || voimStartsClear(spans.back(), s)) {
            spans.push_back({i, i, s.left, s.top, s.right, s.bottom});
            continue;
        }
        VoimCharacterSpan &c = spans.back();
        // first and last index the caller's vector, so a range can include skipped empty strokes.
        c.last = i;
        c.left = std::min(c.left, s.left);
        c.top = std::min(c.top, s.top);
        c.right = std::max(c.right, s.right);
        c.bottom = std::max(c.bottom, s.bottom);
    }
    return spans;
}
