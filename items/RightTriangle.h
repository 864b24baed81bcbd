#ifndef RIGHTTRIANGLE_H
#define RIGHTTRIANGLE_H

#include "items/ezPolygon.h"

#include <QLine>

// A right triangle dragged along its hypotenuse; it marks its right angle.
class RightTriangle : public ezPolygon
{
public:
    enum : int { TypeCode = 424, Vertices = 3 };

    explicit RightTriangle(int x = 0, int y = 0);
    RightTriangle(const PenStyle &pen, int x, int y);
    RightTriangle(const RightTriangle &other);

    bool creationInput(QEvent *event) override;
};

// The press point, the pointer, and the right-angle corner below or above the press point.
QVector<QPointF> rightTriangleVertices(const QPointF &press, const QPoint &pointer);

// The 10 px square corner in the right angle at (v0.x, v1.y), as two lines; none for a
// triangle too small to show it (its legs' a²b² / (a² + b²) at most 200) or a flat one.
bool rightAngleMark(const QPointF &v0, const QPointF &v1, QLine &first, QLine &second);

#endif
