/*
 * Registers a polygon built by clicks and closes it through a rule passed to the shared click
 * handling. The vertex count is three while placing and four once closed.
 */
#include "items/Triangle.h"

#include "board/ItemClassTable.h"
#include "board/ToolContext.h"

bool Triangle::s_replayingFigure = false;

KOVA_JOIN_ITEM_TABLE(Triangle)
{
    ItemClass c = itemClassOf<Triangle>();
    c.createForTool = [](int, const ToolContext &context, const PenStyle &style,
                         bool) -> std::unique_ptr<ezPaint> {
        return std::make_unique<Triangle>(style, context.pressX, context.pressY);
    };
    ItemClassTable::join(Triangle::TypeCode, c);
}

Triangle::Triangle(int x, int y)
    : ezPolygon(x, y)
{
    becomeFigure(TypeCode, StoredVertices, true);
}

Triangle::Triangle(const PenStyle &pen, int x, int y)
    : ezPolygon(pen, x, y)
{
    // A figure begun with the tool starts open and expects three clicks; the constructor without a
    // pen makes a closed one directly.
    becomeFigure(TypeCode, Clicks, false);
}

Triangle::Triangle(const Triangle &other)
    : ezPolygon(other)
{
    becomeFigure(TypeCode, StoredVertices, other.isClosed());
}

void Triangle::resetReplayFlag()
{
    s_replayingFigure = false;
}

bool Triangle::creationInput(QEvent *event)
{
    // The release after the third click closes it.
    const CloseRule closes = [](ezPolygon &figure) {
        auto &triangle = static_cast<Triangle &>(figure);
        // With fewer than three points placed the figure stays open. At three the count rises to
        // four, making room for the repeated first vertex.
        if (triangle.m_placedCount < triangle.m_vertexCount)
            return false;
        triangle.m_vertexCount = StoredVertices;
        return true;
    };
    return clickBuiltInput(event, s_replayingFigure, Clicks, true, closes);
}
