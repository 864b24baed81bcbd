/*
 * Registers the ellipse with the item table and draws it from its centre outward. The press point,
 * stored by the circle's input code, stays the centre while mouse moves set the two radii
 * separately. Other events go to the circle, so a press has to come before the moves.
 */
#include "items/ezPaint_ellipse.h"

#include "board/ItemClassTable.h"
#include "board/ToolContext.h"

#include <QMouseEvent>

#include <cstdlib>

KOVA_JOIN_ITEM_TABLE(ezPaint_ellipse)
{
    ItemClass c = itemClassOf<ezPaint_ellipse>();
    c.createForTool = [](int, const ToolContext &context, const PenStyle &style,
                         bool) -> std::unique_ptr<ezPaint> {
        return std::make_unique<ezPaint_ellipse>(style, context.pressX, context.pressY);
    };
    c.axisMarksShown = [](const ezPaint &item) {
        return static_cast<const ezPaint_circle &>(item).axisMarksShown();
    };
    ItemClassTable::join(ezPaint_ellipse::TypeCode, c);
}

ezPaint_ellipse::ezPaint_ellipse()
{
    // Set after the circle's constructor has run, so this code is the one that stays.
    m_typeCode = TypeCode;
}

ezPaint_ellipse::ezPaint_ellipse(const PenStyle &pen, int x, int y)
    : ezPaint_circle(pen, x, y)
{
    m_typeCode = TypeCode;
}

ezPaint_ellipse::ezPaint_ellipse(const ezPaint_ellipse &other)
    : ezPaint_circle(other)
{
    m_typeCode = TypeCode;
}

bool ezPaint_ellipse::creationInput(QEvent *event)
{
    const auto *mouse = dynamic_cast<QMouseEvent *>(event);
    if (event->type() != QEvent::MouseMove || !mouse)
        return ezPaint_circle::creationInput(event);
    const QPoint pos = mouse->pos();
    m_dragX = pos.x();
    m_dragY = pos.y();
    const int cx = m_pressX;
    const int cy = m_pressY;
    const float rx = float(std::abs(m_dragX - m_pressX));
    const float ry = float(std::abs(m_dragY - m_pressY));
    m_rotationCentre = QPoint(cx, cy);
    // The added pixel keeps a radius above zero when the drag runs along one axis. A press at
    // (100, 100) dragged to (140, 100) gives radii 41 and 1 before the box is built.
    m_rx = rx + 1;
    m_ry = ry + 1;
    boxFromRadii();
    // As for the circle, the radii are then measured from the box, with the pen margin in them.
    m_rx = float(cx - m_topLeft.x());
    m_ry = float(cy - m_topLeft.y());
    updateFrame();
    placeAxisMarks();
    recordDrawingStep(pos, QEvent::MouseMove);
    return false;
}
