// Drawing a figure: its outline while it is built, the closed polygon once it is done.
#include "items/ezPolygon.h"

#include "board/BoardView.h"
#include "items/ItemPainting.h"
#include "items/RightTriangle.h"
#include "items/ShapeValues.h"

#include <QPainter>
#include <QPolygonF>

namespace {
// The free polygon and the triangle join their sides round, the fixed figures sharp.
Qt::PenJoinStyle joinOf(int typeCode)
{
    return typeCode == ezPolygon::TypeCode || typeCode == 409 ? Qt::RoundJoin : Qt::MiterJoin;
}
}

void ezPolygon::paintOutline(QPainter *painter)
{
    // Each side needs the vertex after it, so the last slot starts none.
    const int sides = qMin(m_placedCount, MaxVertices - 1);
    for (int i = 0; i < sides; ++i)
        painter->drawLine(truncatedPoint(m_vertices[i]), truncatedPoint(m_vertices[i + 1]));
}

void ezPolygon::finishPaint(QPainter *painter)
{
    if (!m_linkText.isEmpty())
        drawLinkMark(painter, QPoint(m_topLeft.x(), m_bottomRight.y()),
                     boardView().boardColourMode() == 1);
    painter->restore();
}

void ezPolygon::paint(QPainter *painter, int dx, int dy)
{
    if (m_deleted)
        return;
    painter->save();
    setItemTransform(painter, m_angle, m_rotationCentre, dx, dy);
    painter->setPen(QPen(QBrush(m_colour, Qt::SolidPattern), m_penWidth,
                         Qt::PenStyle(m_penStyle), Qt::RoundCap, joinOf(m_typeCode)));
    painter->setBrush(QBrush(m_colour, Qt::BrushStyle(m_fillStyle)));
    if (!m_closed) {
        paintOutline(painter);
    } else if (m_placedCount == 2) {
        painter->drawLine(truncatedPoint(m_vertices[0]), truncatedPoint(m_vertices[1]));
    } else {
        painter->drawPolygon(QPolygonF(vertices()), Qt::OddEvenFill);
        QLine first, second;
        if (m_typeCode == RightTriangle::TypeCode
            && rightAngleMark(m_vertices[0], m_vertices[1], first, second)) {
            painter->drawLine(first);
            painter->drawLine(second);
        }
    }
    finishPaint(painter);
}
