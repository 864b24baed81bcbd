#ifndef TRAPEZIA_H
#define TRAPEZIA_H

#include "items/ezPolygon.h"

// A trapezium in the box the drag spans, its top side a third shorter at each end.
class Trapezia : public ezPolygon
{
public:
    enum : int { TypeCode = 414, Vertices = 4 };

    explicit Trapezia(int x = 0, int y = 0);
    Trapezia(const PenStyle &pen, int x, int y);
    Trapezia(const Trapezia &other);

    bool creationInput(QEvent *event) override;
};

// Top side inset by a third of the drag's width at both ends, bottom side full.
QVector<QPointF> trapeziaVertices(const QPointF &press, const QPoint &pointer);

#endif
