/*
 * Makes a rhombus from a drag and enters its class in the board's item table. After the press has
 * created the item, creationInput lets the polygon base shape it with rhombusVertices.
 */
#include "items/Rhombus.h"

#include "board/ItemClassTable.h"
#include "board/ToolContext.h"

KOVA_JOIN_ITEM_TABLE(Rhombus)
{
    ItemClass c = itemClassOf<Rhombus>();
    c.createForTool = [](int, const ToolContext &context, const PenStyle &style,
                         bool) -> std::unique_ptr<ezPaint> {
        return std::make_unique<Rhombus>(style, context.pressX, context.pressY);
    };
    ItemClassTable::join(Rhombus::TypeCode, c);
}

Rhombus::Rhombus(int x, int y)
    : ezPolygon(x, y)
{
    becomeFigure(TypeCode, Vertices, true);
}

Rhombus::Rhombus(const PenStyle &pen, int x, int y)
    : ezPolygon(pen, x, y)
{
    becomeFigure(TypeCode, Vertices, true);
}

Rhombus::Rhombus(const Rhombus &other)
    : ezPolygon(other)
{
    becomeFigure(TypeCode, Vertices, other.isClosed());
}

bool Rhombus::creationInput(QEvent *event)
{
    return dragBuiltInput(event, rhombusVertices, DragOrigin::StartPoint);
}

QVector<QPointF> rhombusVertices(const QPointF &press, const QPoint &pointer)
{
    const int px = int(press.x()), py = int(press.y());
    const int x = pointer.x(), y = pointer.y();
    // Integer halves drop the fraction: from (10, 20) to (51, 41) the vertices are (10, 30), (30,
    // 20), (51, 30) and (30, 41), left, pressed side, right and far side.
    return {QPointF(px, (py + y) / 2), QPointF((px + x) / 2, py), QPointF(x, (py + y) / 2),
            QPointF((px + x) / 2, y)};
}
