/*
 * Builds a closed four-vertex polygon from one drag, with squareVertices placing the corners from
 * the press point and the pointer.
 */
#include "items/Square.h"

#include "board/ItemClassTable.h"
#include "board/ToolContext.h"

#include <cmath>

KOVA_JOIN_ITEM_TABLE(Square)
{
    ItemClass c = itemClassOf<Square>();
    c.createForTool = [](int, const ToolContext &context, const PenStyle &style,
                         bool) -> std::unique_ptr<ezPaint> {
        return std::make_unique<Square>(style, context.pressX, context.pressY);
    };
    ItemClassTable::join(Square::TypeCode, c);
}

Square::Square(int x, int y)
    : ezPolygon(x, y)
{
    becomeFigure(TypeCode, Vertices, true);
}

Square::Square(const PenStyle &pen, int x, int y)
    : ezPolygon(pen, x, y)
{
    becomeFigure(TypeCode, Vertices, true);
}

Square::Square(const Square &other)
    : ezPolygon(other)
{
    // Takes the closed state from the source, where the other constructors always set it.
    becomeFigure(TypeCode, Vertices, other.isClosed());
}

bool Square::creationInput(QEvent *event)
{
    return dragBuiltInput(event, squareVertices, DragOrigin::FirstVertex);
}

QVector<QPointF> squareVertices(const QPointF &press, const QPoint &pointer)
{
    const double px = press.x(), py = press.y();
    const double x = pointer.x();
    const int side = int(std::fabs(x - px));
    // The horizontal distance sets the side and the pointer's y only picks up or down, level
    // counting as up. Upwards the edge stops at 0: a press at (100, 30) with the pointer at (160,
    // 10) gives side 60 but edge 0, not -30.
    const int edge = pointer.y() > py ? int(py + side) : qMax(0, int(py - side));
    return {QPointF(px, py), QPointF(x, py), QPointF(x, edge), QPointF(px, edge)};
}
