/*
 * Supplies the isosceles triangle item and its item table entry, with the drag built from
 * isoTriangleVertices by the base class's dragBuiltInput.
 */
#include "items/IsoTriangle.h"

#include "board/ItemClassTable.h"
#include "board/ToolContext.h"

KOVA_JOIN_ITEM_TABLE(IsoTriangle)
{
    ItemClass c = itemClassOf<IsoTriangle>();
    c.createForTool = [](int, const ToolContext &context, const PenStyle &style,
                         bool) -> std::unique_ptr<ezPaint> {
        return std::make_unique<IsoTriangle>(style, context.pressX, context.pressY);
    };
    ItemClassTable::join(IsoTriangle::TypeCode, c);
}

IsoTriangle::IsoTriangle(int x, int y)
    : ezPolygon(x, y)
{
    becomeFigure(TypeCode, Vertices, true);
}

IsoTriangle::IsoTriangle(const PenStyle &pen, int x, int y)
    : ezPolygon(pen, x, y)
{
    becomeFigure(TypeCode, Vertices, true);
}

IsoTriangle::IsoTriangle(const IsoTriangle &other)
    : ezPolygon(other)
{
    // The source may be open, so its closed state is passed on instead of true.
    becomeFigure(TypeCode, Vertices, other.isClosed());
}

bool IsoTriangle::creationInput(QEvent *event)
{
    return dragBuiltInput(event, isoTriangleVertices, DragOrigin::FirstVertex);
}

QVector<QPointF> isoTriangleVertices(const QPointF &press, const QPoint &pointer)
{
    const double px = press.x(), py = press.y();
    const double x = pointer.x(), y = pointer.y();
    // The third corner mirrors the pointer across the vertical line through the apex, so the base
    // is always level. Press (100, 50) and pointer (130, 90) give corners (100, 50), (130, 90) and
    // (70, 90).
    return {QPointF(px, py), QPointF(x, y), QPointF(2 * px - x, y)};
}
