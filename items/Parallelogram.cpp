/*
 * Registers the shape with the item table and builds its four corners from the press point and the
 * current pointer. The polygon base handles the drag and calls parallelogramVertices for the
 * corners.
 */
#include "items/Parallelogram.h"

#include "board/ItemClassTable.h"
#include "board/ToolContext.h"

KOVA_JOIN_ITEM_TABLE(Parallelogram)
{
    ItemClass c = itemClassOf<Parallelogram>();
    c.createForTool = [](int, const ToolContext &context, const PenStyle &style,
                         bool) -> std::unique_ptr<ezPaint> {
        return std::make_unique<Parallelogram>(style, context.pressX, context.pressY);
    };
    ItemClassTable::join(Parallelogram::TypeCode, c);
}

Parallelogram::Parallelogram(int x, int y)
    : ezPolygon(x, y)
{
    becomeFigure(TypeCode, Vertices, true);
}

Parallelogram::Parallelogram(const PenStyle &pen, int x, int y)
    : ezPolygon(pen, x, y)
{
    becomeFigure(TypeCode, Vertices, true);
}

Parallelogram::Parallelogram(const Parallelogram &other)
    : ezPolygon(other)
{
    // A copy takes over the other's closed state, whereas new figures start closed.
    becomeFigure(TypeCode, Vertices, other.isClosed());
}

bool Parallelogram::creationInput(QEvent *event)
{
    return dragBuiltInput(event, parallelogramVertices, DragOrigin::StartPoint);
}

QVector<QPointF> parallelogramVertices(const QPointF &press, const QPoint &pointer)
{
    const int px = int(press.x()), py = int(press.y());
    const int x = pointer.x(), y = pointer.y();
    // Press (100,50) and pointer (180,110) give l = 40 and corners (220,50), (180,110), (60,110),
    // (100,50). A leftward drag makes l negative, which mirrors the lean.
    const int l = (x - px) / 2;
    return {QPointF(x + l, py), QPointF(x, y), QPointF(px - l, y), QPointF(px, py)};
}
