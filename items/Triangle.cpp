#include "items/Triangle.h"

#include "board/ItemClassTable.h"
#include "board/ToolContext.h"

#include <QMouseEvent>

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
    if (event->type() == QEvent::None)
        return moveBackByOffset(false);
    const auto *mouse = dynamic_cast<QMouseEvent *>(event);
    if (!mouse)
        return false;
    const QPoint pos = mouse->pos();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        return clickPress(pos, s_replayingFigure, Clicks);
    case QEvent::MouseButtonDblClick:
        return clickDoubleClick(pos, s_replayingFigure, Clicks);
    case QEvent::MouseMove:
        if (m_placedCount == 1)
            m_placedCount = 2;
        // Back over the vertex placed last: the pointer takes that vertex up again.
        if (m_placedCount >= 1 && m_placedCount <= MaxVertices
            && m_vertices[m_placedCount - 1] == QPointF(pos))
            --m_placedCount;
        if (m_placedCount < MaxVertices)
            m_vertices[m_placedCount] = pos;
        if (!m_rerunning)
            m_history.addStep(pos.x(), pos.y(), QEvent::MouseMove);
        return false;
    case QEvent::MouseButtonRelease:
        if (m_placedCount < m_vertexCount)
            return false;
        m_vertexCount = StoredVertices;
        close();
        if (m_rerunning) {
            s_replayingFigure = false;
        } else {
            m_history.addStep(pos.x(), pos.y(), QEvent::MouseButtonRelease);
            m_history.commitRecord();
        }
        return true;
    default:
        return false;
    }
}
