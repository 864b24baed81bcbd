#ifndef SHAPEFIT_H
#define SHAPEFIT_H

#include "recognition/ShapeKnowledge.h"

#include <string>
#include <vector>

namespace vorec {

struct Pt
{
    double x;
    double y;
};

// One primitive of a recognised shape; data by type: 4006 x1, y1, x2, y2; 4007 x, y;
// 4008 centre x, centre y, r1, r2, orientation, start, sweep (radians).
struct Primitive
{
    int type = 0;
    double data[7] = {0, 0, 0, 0, 0, 0, 0};
};

// One reading of a stroke: a recognised shape (4012) or a rejected one (4014).
struct Candidate
{
    int type = 0;
    std::string label;
    double resemblance = 0;
    bool closed = false;
    std::vector<Primitive> primitives;
};

struct Ellipse
{
    double cx = 0;
    double cy = 0;
    double r1 = 0;           // along the axis at orientation + pi/2
    double r2 = 0;
    double orientation = 0;
};

// Direct least-squares ellipse fit of at least six points; false when they fit no
// ellipse (a line, too few points).
bool fitEllipse(const std::vector<Pt> &points, Ellipse &ellipse);
// Mean distance of the points to the ellipse (first-order estimate).
double ellipseDistance(const std::vector<Pt> &points, const Ellipse &ellipse);

// Points every `spacing` along the polyline, first and last kept.
std::vector<Pt> resample(const std::vector<Pt> &points, int count);
// Indices of the corners of resampled points (short straws); a closed stroke wraps.
std::vector<int> findCorners(const std::vector<Pt> &points, int window, double ratio,
                             bool closed);

// What a stroke may be, best first (at least one candidate for a stroke of one point or
// more).
std::vector<Candidate> recogniseStroke(const std::vector<Pt> &stroke, const ShapeKnowledge &k);
// Tidies a recognised shape: a near circle becomes a circle, a single line near level or
// upright becomes so.
void beautify(Candidate &candidate, const ShapeKnowledge &k);

}

#endif
