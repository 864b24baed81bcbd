/*
 * Supplies the hexagon board item and its entry in the item table, which builds one at the tool's
 * press point. A drag is passed to the base class's dragBuiltInput together with hexagonVertices,
 * which turns press and pointer into the six corners.
 */
#include "items/Hexagonal.h"

#include "board/ItemClassTable.h"
#include "board/ToolContext.h"

#include <cmath>

KOVA_JOIN_ITEM_TABLE(Hexagonal)
{
    ItemClass c = itemClassOf<Hexagonal>();
    c.createForTool = [](int, const ToolContext &context, const PenStyle &style,
                         bool) -> std::unique_ptr<ezPaint> {
        return std::make_unique<Hexagonal>(style, context.pressX, context.pressY);
    };
    ItemClassTable::join(Hexagonal::TypeCode, c);
}

Hexagonal::Hexagonal(int x, int y)
    : ezPolygon(x, y)
{
    becomeFigure(TypeCode, Vertices, true);
}

Hexagonal::Hexagonal(const PenStyle &pen, int x, int y)
    : ezPolygon(pen, x, y)
{
    becomeFigure(TypeCode, Vertices, true);
}

Hexagonal::Hexagonal(const Hexagonal &other)
    : ezPolygon(other)
{
    // A copy keeps the closed state of its source, where a new hexagon always starts closed.
    becomeFigure(TypeCode, Vertices, other.isClosed());
}

bool Hexagonal::creationInput(QEvent *event)
{
    return dragBuiltInput(event, hexagonVertices, DragOrigin::StartPoint);
}

QVector<QPointF> hexagonVertices(const QPointF &press, const QPoint &pointer)
{
    const float px = float(press.x()), py = float(press.y());
    const float dx = float(pointer.x()) - px, dy = float(pointer.y()) - py;
    // Only the drag's length counts, not its direction. Press (100, 100) and pointer (110, 100)
    // give r = 10, h = 5 and k about 8.66, so the first corner is (105, 91.34).
    const float r = std::sqrt(dx * dx + dy * dy);
    const float h = r / 2;
    const float k = r * std::sqrt(3.0f) / 2;
    return {QPointF(px + h, py - k), QPointF(px + r, py), QPointF(px + h, py + k),
            QPointF(px - h, py + k), QPointF(px - r, py), QPointF(px - h, py - k)};
}
