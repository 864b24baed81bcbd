#ifndef PARALLELOGRAM_H
#define PARALLELOGRAM_H

#include "items/ezPolygon.h"

// A parallelogram leaning by half the drag's width.
class Parallelogram : public ezPolygon
{
public:
    enum : int { TypeCode = 426, Vertices = 4 };

    explicit Parallelogram(int x = 0, int y = 0);
    Parallelogram(const PenStyle &pen, int x, int y);
    Parallelogram(const Parallelogram &other);

    bool creationInput(QEvent *event) override;
};

// Top side shifted right and bottom side left by half the drag's width.
QVector<QPointF> parallelogramVertices(const QPointF &press, const QPoint &pointer);

#endif
