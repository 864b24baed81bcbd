/*
 * Makes a four-cornered figure from a drag and enters its class in the board's item table. The
 * tool press creates the item; creationInput then has the polygon base rebuild it with
 * rectVertices.
 */
#include "items/Rect.h"

#include "board/ItemClassTable.h"
#include "board/ToolContext.h"

KOVA_JOIN_ITEM_TABLE(Rect)
{
    ItemClass c = itemClassOf<Rect>();
    c.createForTool = [](int, const ToolContext &context, const PenStyle &style,
                         bool) -> std::unique_ptr<ezPaint> {
        return std::make_unique<Rect>(style, context.pressX, context.pressY);
    };
    ItemClassTable::join(Rect::TypeCode, c);
}

Rect::Rect(int x, int y)
    : ezPolygon(x, y)
{
    becomeFigure(TypeCode, Vertices, true);
}

Rect::Rect(const PenStyle &pen, int x, int y)
    : ezPolygon(pen, x, y)
{
    becomeFigure(TypeCode, Vertices, true);
}

Rect::Rect(const Rect &other)
    : ezPolygon(other)
{
    becomeFigure(TypeCode, Vertices, other.isClosed());
}

bool Rect::creationInput(QEvent *event)
{
    return dragBuiltInput(event, rectVertices, DragOrigin::FirstVertex);
}

QVector<QPointF> rectVertices(const QPointF &press, const QPoint &pointer)
{
    const double px = press.x(), py = press.y();
    const double x = pointer.x(), y = pointer.y();
    // The corners are not sorted: from (10, 20) to (50, 5) they are (10, 20), (50, 20), (50, 5),
    // (10, 5), still beginning at the press.
    return {QPointF(px, py), QPointF(x, py), QPointF(x, y), QPointF(px, y)};
}
