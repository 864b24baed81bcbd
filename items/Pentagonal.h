#ifndef PENTAGONAL_H
#define PENTAGONAL_H

#include "items/ezPolygon.h"

// A regular pentagon dragged from its centre out to its radius.
class Pentagonal : public ezPolygon
{
public:
    enum : int { TypeCode = 415, Vertices = 5 };

    explicit Pentagonal(int x = 0, int y = 0);
    Pentagonal(const PenStyle &pen, int x, int y);
    Pentagonal(const Pentagonal &other);

    bool creationInput(QEvent *event) override;
};

// A regular pentagon about the press point, its radius the drag's length, one vertex
// straight above.
QVector<QPointF> pentagonVertices(const QPointF &press, const QPoint &pointer);

#endif
