#ifndef RECT_H
#define RECT_H

#include "items/ezPolygon.h"

// A rectangle dragged from one corner to the opposite one.
class Rect : public ezPolygon
{
public:
    enum : int { TypeCode = 411, Vertices = 4 };

    explicit Rect(int x = 0, int y = 0);
    Rect(const PenStyle &pen, int x, int y);
    Rect(const Rect &other);

    bool creationInput(QEvent *event) override;
};

// The corners of the box the drag spans, from the press point round.
QVector<QPointF> rectVertices(const QPointF &press, const QPoint &pointer);

#endif
