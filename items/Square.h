#ifndef SQUARE_H
#define SQUARE_H

#include "items/ezPolygon.h"

// A square dragged from one corner; its side follows the horizontal distance only.
class Square : public ezPolygon
{
public:
    enum : int { TypeCode = 412, Vertices = 4 };

    explicit Square(int x = 0, int y = 0);
    Square(const PenStyle &pen, int x, int y);
    Square(const Square &other);

    bool creationInput(QEvent *event) override;
};

// A square whose side is the drag's horizontal distance, toward the pointer's side
// vertically; upward it stops at the top of the board.
QVector<QPointF> squareVertices(const QPointF &press, const QPoint &pointer);

#endif
