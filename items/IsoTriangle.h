#ifndef ISOTRIANGLE_H
#define ISOTRIANGLE_H

#include "items/ezPolygon.h"

// An isosceles triangle with its apex at the press point.
class IsoTriangle : public ezPolygon
{
public:
    enum : int { TypeCode = 410, Vertices = 3 };

    explicit IsoTriangle(int x = 0, int y = 0);
    IsoTriangle(const PenStyle &pen, int x, int y);
    IsoTriangle(const IsoTriangle &other);

    bool creationInput(QEvent *event) override;
};

// The apex at the press point, the base through the pointer, mirrored about the apex.
QVector<QPointF> isoTriangleVertices(const QPointF &press, const QPoint &pointer);

#endif
