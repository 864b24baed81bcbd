#ifndef RHOMBUS_H
#define RHOMBUS_H

#include "items/ezPolygon.h"

// A rhombus through the midpoints of the sides of the box the drag spans.
class Rhombus : public ezPolygon
{
public:
    enum : int { TypeCode = 413, Vertices = 4 };

    explicit Rhombus(int x = 0, int y = 0);
    Rhombus(const PenStyle &pen, int x, int y);
    Rhombus(const Rhombus &other);

    bool creationInput(QEvent *event) override;
};

// The midpoints of the drag box's sides, in whole pixels.
QVector<QPointF> rhombusVertices(const QPointF &press, const QPoint &pointer);

#endif
