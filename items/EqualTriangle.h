#ifndef EQUALTRIANGLE_H
#define EQUALTRIANGLE_H

#include "items/ezPolygon.h"

// An equilateral triangle with its apex at the press point and its base at the pointer's height.
class EqualTriangle : public ezPolygon
{
public:
    enum : int { TypeCode = 425, Vertices = 3 };

    explicit EqualTriangle(int x = 0, int y = 0);
    EqualTriangle(const PenStyle &pen, int x, int y);
    EqualTriangle(const EqualTriangle &other);

    bool creationInput(QEvent *event) override;
};

// The apex at the press point, the base level with the pointer, sides of equal length.
QVector<QPointF> equalTriangleVertices(const QPointF &press, const QPoint &pointer);

#endif
