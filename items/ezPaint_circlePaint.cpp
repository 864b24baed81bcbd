// Drawing the circle and its axis marks.
#include "items/ezPaint_circle.h"

#include "board/BoardView.h"
#include "items/ItemPainting.h"

#include <QPainter>

void ezPaint_circle::paint(QPainter *painter, int dx, int dy)
{
    if (m_deleted)
        return;
    painter->save();
    setItemTransform(painter, m_angle, m_rotationCentre, dx, dy);
    painter->setPen(QPen(QBrush(m_colour, Qt::SolidPattern), m_penWidth,
                         Qt::PenStyle(m_penStyle), Qt::RoundCap, Qt::BevelJoin));
    painter->setBrush(m_fillStyle != 0 ? QBrush(m_colour, Qt::SolidPattern) : QBrush());
    // The box includes the pen margin, so the ellipse is drawn that much inside it.
    const int h = shapePenMargin(m_penWidth);
    painter->drawEllipse(QRect(m_topLeft + QPoint(h, h), m_bottomRight - QPoint(h, h)));
    // The marks are drawn under the item's transform, so they turn with the shape. A mark at (50,
    // 50) gets lines from 48 to 52 on both axes. The pen has its default width here, whatever the
    // shape's own pen is.
    if (m_showAxisMarks) {
        painter->setPen(QPen(Qt::red));
        for (const QPoint &mark : {m_axisMark1, m_axisMark2}) {
            painter->drawLine(mark - QPoint(2, 0), mark + QPoint(2, 0));
            painter->drawLine(mark - QPoint(0, 2), mark + QPoint(0, 2));
        }
    }
    if (!m_linkText.isEmpty())
        drawLinkMark(painter, QPoint(m_topLeft.x(), m_bottomRight.y()),
                     boardView().boardColourMode() != 0);
    painter->restore();
}
