#ifndef VOIM_SEGMENT_H
#define VOIM_SEGMENT_H

#include <vector>

// One stroke as the recogniser keeps it, with its bounding box.
struct VoimStroke
{
    std::vector<float> x;
    std::vector<float> y;
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
};

// The strokes of one character, first to last, and their bounding box.
struct VoimCharacterSpan
{
    int first = 0;
    int last = 0;
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
};

VoimStroke voimMakeStroke(const float *x, int xStride, const float *y, int yStride, int count);

// Splits strokes written left to right into characters: a stroke starts the next character
// when it starts clear of the current character's box, taken as a square about its
// centre with a margin, and lies wholly beside it (a stroke below or above, as in 二,
// stays in the character).
std::vector<VoimCharacterSpan> voimSplitCharacters(const std::vector<VoimStroke> &strokes);

#endif
