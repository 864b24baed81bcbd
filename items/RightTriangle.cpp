/*
 * Builds a closed three-vertex polygon from one drag, handing events to the polygon base with
 * rightTriangleVertices as the rule for its corners, and works out the small mark for the right
 * angle.
 */
#include "items/RightTriangle.h"

#include "board/ItemClassTable.h"
#include "board/ToolContext.h"

#include <cmath>

KOVA_JOIN_ITEM_TABLE(RightTriangle)
{
    ItemClass c = itemClassOf<RightTriangle>();
    c.createForTool = [](int, const ToolContext &context, const PenStyle &style,
                         bool) -> std::unique_ptr<ezPaint> {
        return std::make_unique<RightTriangle>(style, context.pressX, context.pressY);
    };
    ItemClassTable::join(RightTriangle::TypeCode, c);
}

RightTriangle::RightTriangle(int x, int y)
    : ezPolygon(x, y)
{
    becomeFigure(TypeCode, Vertices, true);
}

RightTriangle::RightTriangle(const PenStyle &pen, int x, int y)
    : ezPolygon(pen, x, y)
{
    becomeFigure(TypeCode, Vertices, true);
}

RightTriangle::RightTriangle(const RightTriangle &other)
    : ezPolygon(other)
{
    becomeFigure(TypeCode, Vertices, other.isClosed());
}

bool RightTriangle::creationInput(QEvent *event)
{
    return dragBuiltInput(event, rightTriangleVertices, DragOrigin::FirstVertex);
}

QVector<QPointF> rightTriangleVertices(const QPointF &press, const QPoint &pointer)
{
    const double px = press.x(), py = press.y();
    const double x = pointer.x(), y = pointer.y();
    return {QPointF(px, py), QPointF(x, y), QPointF(px, y)};
}

bool rightAngleMark(const QPointF &v0, const QPointF &v1, QLine &first, QLine &second)
{
    const double a = std::fabs(v0.x() - v1.x());
    const double b = std::fabs(v0.y() - v1.y());
    // The quotient is the squared height over the hypotenuse: legs of 20 and 20 give exactly 200
    // and are refused, 21 and 21 give 220.5 and pass.
    if (a == 0 || b == 0 || a * a * b * b / (a * a + b * b) <= 200)
        return false;
    // The signs point the mark into the triangle: v0 (0, 0) and v1 (100, 50) give nearY 40 and
    // farX 10, so the lines run (0, 40) to (10, 40) to (10, 50).
    const double sx = v1.x() > v0.x() ? 1 : -1;
    const double sy = v0.y() > v1.y() ? 1 : -1;
    const double nearY = v1.y() + 10 * sy;
    const double farX = v0.x() + 10 * sx;
    first = QLine(int(v0.x()), int(nearY), int(farX), int(nearY));
    second = QLine(int(farX), int(nearY), int(farX), int(v1.y()));
    return true;
}
