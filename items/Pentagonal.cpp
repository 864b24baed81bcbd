/*
 * Turns a drag into a regular pentagon and enters the item class in the board's table, so that a
 * tool press can make one. The press creates the item through createForTool; creationInput then
 * passes its events to the polygon base together with pentagonVertices, which needs no item state.
 */
#include "items/Pentagonal.h"

#include "board/ItemClassTable.h"
#include "board/ToolContext.h"

#include <cmath>

KOVA_JOIN_ITEM_TABLE(Pentagonal)
{
    ItemClass c = itemClassOf<Pentagonal>();
    c.createForTool = [](int, const ToolContext &context, const PenStyle &style,
                         bool) -> std::unique_ptr<ezPaint> {
        return std::make_unique<Pentagonal>(style, context.pressX, context.pressY);
    };
    ItemClassTable::join(Pentagonal::TypeCode, c);
}

Pentagonal::Pentagonal(int x, int y)
    : ezPolygon(x, y)
{
    becomeFigure(TypeCode, Vertices, true);
}

Pentagonal::Pentagonal(const PenStyle &pen, int x, int y)
    : ezPolygon(pen, x, y)
{
    becomeFigure(TypeCode, Vertices, true);
}

Pentagonal::Pentagonal(const Pentagonal &other)
    : ezPolygon(other)
{
    // A copy takes the source's closed state, where a new figure starts closed.
    becomeFigure(TypeCode, Vertices, other.isClosed());
}

bool Pentagonal::creationInput(QEvent *event)
{
    return dragBuiltInput(event, pentagonVertices, DragOrigin::StartPoint);
}

QVector<QPointF> pentagonVertices(const QPointF &press, const QPoint &pointer)
{
    const float px = float(press.x()), py = float(press.y());
    const float dx = float(pointer.x()) - px, dy = float(pointer.y()) - py;
    // Only the drag's length counts, its direction never turns the figure: from (100, 100) to
    // (100, 150) r is 50 and the last vertex is (100, 50).
    const float r = std::sqrt(dx * dx + dy * dy);
    const float a = std::sin(1.256f), b = std::sin(0.314f);
    const float c = std::sin(0.628f), d = std::sin(0.942f);
    return {QPointF(px + r * a, py - r * b), QPointF(px + r * c, py + r * d),
            QPointF(px - r * c, py + r * d), QPointF(px - r * a, py - r * b),
            QPointF(px, py - r)};
}
