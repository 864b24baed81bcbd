/*
 * Holds the one recognition result and works out from such a result what the release hands on and
 * how wide a margin the frame gets.
 */
#include "items/ShapeRecognitionResult.h"

#include <cmath>

RecognizedShape ShapeRecognitionResult;

void resetShapeRecognitionResult()
{
    ShapeRecognitionResult = RecognizedShape();
}

ShapeHandOver shapeHandOver(const RecognizedShape &shape)
{
    ShapeHandOver out;
    if (shape.kind == RecognizedShape::Ellipse) {
        const float d = std::abs(shape.r2 - shape.r1);
        out.what = ShapeHandOver::Circle;
        out.shapeCode = d < 1 ? 326 : 327;
        out.angle = d < 1 ? shape.angle : shape.angle + 90;
    } else if (shape.kind == RecognizedShape::Polyline && shape.points.size() < 12) {
        out.what = ShapeHandOver::Polygon;
    }
    return out;
}

int recognitionMargin(int penWidth, const RecognizedShape &shape)
{
    if (shape.kind != RecognizedShape::Ellipse)
        return penWidth + 5;
    // The second radius counts only when it exceeds the pen's part: width 3 and r2 40.7 give 40 +
    // 5 = 45.
    return int(std::trunc(std::max(float(penWidth + 5), shape.r2))) + 5;
}
