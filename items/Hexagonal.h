#ifndef HEXAGONAL_H
#define HEXAGONAL_H

#include "items/ezPolygon.h"

// A regular hexagon dragged from its centre out to its radius.
class Hexagonal : public ezPolygon
{
public:
    enum : int { TypeCode = 416, Vertices = 6 };

    explicit Hexagonal(int x = 0, int y = 0);
    Hexagonal(const PenStyle &pen, int x, int y);
    Hexagonal(const Hexagonal &other);

    bool creationInput(QEvent *event) override;
};

// A regular hexagon about the press point, its radius the drag's length, two vertices
// level with the centre.
QVector<QPointF> hexagonVertices(const QPointF &press, const QPoint &pointer);

#endif
