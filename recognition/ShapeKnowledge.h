#ifndef SHAPEKNOWLEDGE_H
#define SHAPEKNOWLEDGE_H

#include <string>

namespace vorec {

// The shape recogniser's thresholds, as a shape knowledge resource gives them. Lengths
// are fractions of the stroke's box diagonal unless named otherwise.
struct ShapeKnowledge
{
    int resamplePoints = 64;        // points a stroke is resampled to
    int strawWindow = 3;            // corner finder's window, in resampled points
    double cornerStraw = 0.90;      // a corner's straw is below this part of a straight one
    double mergeDegrees = 20;       // neighbouring sides closer in direction are one side
    double closeGap = 0.18;         // ends nearer than this part of the length: closed
    double lineTolerance = 0.025;   // mean distance of the points to their sides
    double ellipseTolerance = 0.05; // mean distance of the points to the ellipse
    double polygonPreference = 1.2; // a polygon wins when its error is this much smaller
    double minimumSize = 6;         // pixels: a smaller stroke is a point
    int maximumSides = 20;          // more sides than this is no shape
    double circleSnap = 0.08;       // radii closer than this part of the larger: a circle
    double axisSnapDegrees = 6;     // a line this close to level or upright is made so
};

// Reads "shk 1" followed by "name value" lines ('#' starts a comment); names not listed
// are refused, as is any value out of its sane range. False with knowledge unchanged on
// any fault.
bool parseShapeKnowledge(const std::string &text, ShapeKnowledge &knowledge);

}

#endif
