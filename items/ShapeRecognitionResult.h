#ifndef SHAPERECOGNITIONRESULT_H
#define SHAPERECOGNITIONRESULT_H

#include <QPoint>
#include <QVector>

// What the shape recogniser found in the last stroke: filled by the walk of the engine's
// result, read by the release that hands it on and by the picture drawn of it.
struct RecognizedShape
{
    enum Kind : qint32 { None = 0, Polyline = 1, Ellipse = 2, OtherPrimitive = 3 };

    qint32 kind = None;
    QVector<QPoint> points;   // the polyline's vertices, board coordinates
    float centreX = 0;
    float centreY = 0;
    float r1 = 0;             // along the ellipse's own x axis
    float r2 = 0;
    double angle = 0;         // the ellipse's orientation in degrees
};

// The program's one recognition result.
extern RecognizedShape ShapeRecognitionResult;
void resetShapeRecognitionResult();

// What the release hands to the teaching-tool manager.
struct ShapeHandOver
{
    enum What { Nothing, Circle, Polygon };
    What what = Nothing;
    int shapeCode = 0;        // 326 circle, 327 ellipse
    double angle = 0;
};

// A circle when the radii are less than 1 apart (the engine's angle), else an ellipse
// (the angle plus 90); a polyline of fewer than 12 points; nothing otherwise.
ShapeHandOver shapeHandOver(const RecognizedShape &shape);
// The margin the item's frame gets round the stroke and the shape.
int recognitionMargin(int penWidth, const RecognizedShape &shape);

#endif
