/*
 * Registers a four-cornered polygon with the item table and computes its corners from the press
 * point and the current pointer.
 */
#include "items/Trapezia.h"

#include "board/ItemClassTable.h"
#include "board/ToolContext.h"

KOVA_JOIN_ITEM_TABLE(Trapezia)
{
    ItemClass c = itemClassOf<Trapezia>();
    c.createForTool = [](int, const ToolContext &context, const PenStyle &style,
                         bool) -> std::unique_ptr<ezPaint> {
        return std::make_unique<Trapezia>(style, context.pressX, context.pressY);
    };
    ItemClassTable::join(Trapezia::TypeCode, c);
}

Trapezia::Trapezia(int x, int y)
    : ezPolygon(x, y)
{
    becomeFigure(TypeCode, Vertices, true);
}

Trapezia::Trapezia(const PenStyle &pen, int x, int y)
    : ezPolygon(pen, x, y)
{
    becomeFigure(TypeCode, Vertices, true);
}

Trapezia::Trapezia(const Trapezia &other)
    : ezPolygon(other)
{
    // Unlike the other constructors, a copy takes the closed flag from its source.
    becomeFigure(TypeCode, Vertices, other.isClosed());
}

bool Trapezia::creationInput(QEvent *event)
{
    return dragBuiltInput(event, trapeziaVertices, DragOrigin::StartPoint);
}

QVector<QPointF> trapeziaVertices(const QPointF &press, const QPoint &pointer)
{
    const int px = int(press.x()), py = int(press.y());
    const int x = pointer.x(), y = pointer.y();
    // A press at (10, 20) and pointer at (40, 50) give t = 10 and a top side from 20 to 30.
    // Dragging left makes t negative, so the inset still points inward.
    const int t = (x - px) / 3;
    return {QPointF(px + t, py), QPointF(x - t, py), QPointF(x, y), QPointF(px, y)};
}
