/*
 * Stateless arithmetic that turns pointer movement during a handle drag into scale factors, an
 * anchor and a verdict on the resulting box.
 */
#include "items/ShapeResize.h"

#include "main/ProgramGlobals.h"

#include <cstdlib>

float ratioOrZero(float numerator, float denominator)
{
    return denominator == 0 ? 0 : numerator / denominator;
}

float edgeResizeFactor(const QPoint &pointer, const QPoint &centre, const QPoint &last)
{
    const QPoint p = pointer;
    const QPoint c = centre;
    // With the centre at (0, 0), a move from (10, 20) to (15, 20) gives (1 + 1.5) / 2 = 1.25;
    // absolute distances keep the factor from going negative.
    return (float(std::abs(p.y() - c.y())) / float(std::abs(last.y() - c.y()))
            + float(std::abs(p.x() - c.x())) / float(std::abs(last.x() - c.x())))
           * 0.5f;
}

bool refusedShapeBox(const QPoint &topLeft, const QPoint &bottomRight)
{
    const int width = bottomRight.x() - topLeft.x();
    const int height = bottomRight.y() - topLeft.y();
    return width >= ScreenWidth || height >= ScreenHeight || width <= 10 || height <= 10;
}

QPointF cornerResizeAnchor(int corner, const QPoint &topLeft, const QPoint &bottomRight,
                           const QPointF &anchor)
{
    if (corner == 2)
        return topLeft;
    if (corner == 0)
        return bottomRight;
    return anchor;
}

QPointF cornerResizeFactors(const QPoint &pointer, const QPoint &last, const QPointF &anchor)
{
    const float ax = float(anchor.x());
    const float ay = float(anchor.y());
    // The differences keep their sign, so dragging past the anchor gives a negative factor.
    return QPointF(ratioOrZero(pointer.x() - ax, last.x() - ax),
                   ratioOrZero(pointer.y() - ay, last.y() - ay));
}
