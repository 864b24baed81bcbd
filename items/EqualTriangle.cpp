/*
 * Shapes a three-cornered polygon item from a mouse drag, with equalTriangleVertices as the rule
 * that turns press and pointer into corners.
 */
#include "items/EqualTriangle.h"

#include "board/ItemClassTable.h"
#include "board/ToolContext.h"

#include <cmath>

KOVA_JOIN_ITEM_TABLE(EqualTriangle)
{
    ItemClass c = itemClassOf<EqualTriangle>();
    c.createForTool = [](int, const ToolContext &context, const PenStyle &style,
                         bool) -> std::unique_ptr<ezPaint> {
        return std::make_unique<EqualTriangle>(style, context.pressX, context.pressY);
    };
    ItemClassTable::join(EqualTriangle::TypeCode, c);
}

EqualTriangle::EqualTriangle(int x, int y)
    : ezPolygon(x, y)
{
    becomeFigure(TypeCode, Vertices, true);
}

EqualTriangle::EqualTriangle(const PenStyle &pen, int x, int y)
    : ezPolygon(pen, x, y)
{
    becomeFigure(TypeCode, Vertices, true);
}

EqualTriangle::EqualTriangle(const EqualTriangle &other)
    : ezPolygon(other)
{
    becomeFigure(TypeCode, Vertices, other.isClosed());
}

bool EqualTriangle::creationInput(QEvent *event)
{
    return dragBuiltInput(event, equalTriangleVertices, DragOrigin::FirstVertex);
}

QVector<QPointF> equalTriangleVertices(const QPointF &press, const QPoint &pointer)
{
    const double px = press.x(), py = press.y();
    const double y = pointer.y();
    // Half the base is the height over the root of 3, cut to a whole number: press (100, 100) and
    // pointer y 13 give 87 / 1.732 = 50, so the base runs from 150 to 50. A pointer below the
    // press makes c negative and swaps the two base corners.
    const int c = int(std::sqrt(3.0) / 3 * (py - y));
    return {QPointF(px, py), QPointF(px + c, y), QPointF(px - c, y)};
}
