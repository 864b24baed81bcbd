// Drawing the line, its arrow heads and its measuring label.
#include "items/ezPaintLine.h"

#include "board/BoardView.h"
#include "items/ItemPainting.h"
#include "items/ShapeValues.h"
#include "main/ProgramGlobals.h"

#include <QPainter>
#include <QPolygonF>

#include <cmath>

// The transform, pen and brush set here stay inside the save and restore pair, so later items do
// not inherit them. A deleted line returns before the save, which keeps the pair balanced.
void ezPaintLine::paint(QPainter *painter, int dx, int dy)
{
    if (m_deleted)
        return;
    painter->save();
    setItemTransform(painter, m_angle, m_rotationCentre, dx, dy);
    painter->setPen(QPen(QBrush(m_colour, Qt::SolidPattern), m_penWidth,
                         Qt::PenStyle(m_penStyle), Qt::RoundCap, Qt::BevelJoin));
    painter->setBrush(QBrush(m_colour, Qt::BrushStyle(m_fillStyle)));
    const QPoint start = QPoint(int(m_x1), int(m_y1));
    // The ends are compared as floats, before truncation: x ends at 10.2 and 10.8 still count as a
    // line although both become 10. A line of no length is drawn as a point and gets neither label
    // nor heads, since it has no direction.
    if (m_x1 == m_x2 && m_y1 == m_y2) {
        painter->drawPoint(start);
    } else {
        painter->drawLine(start, QPoint(int(m_x2), int(m_y2)));
        // The measuring mode is compared as a whole value and must be tested first, because
        // paintHeads reads the mode as a set of bits.
        if (m_mode == MeasuringLine)
            paintMeasure(painter);
        else if (m_mode != PlainLine)
            paintHeads(painter);
    }
    if (!m_linkText.isEmpty())
        drawLinkMark(painter, QPoint(m_topLeft.x(), m_bottomRight.y()),
                     boardView().boardColourMode() == 1);
    painter->restore();
}

// Runs after the line itself has been drawn in the item's own colour, so the board's line colour
// set here applies to the label alone.
void ezPaintLine::paintMeasure(QPainter *painter)
{
    painter->setPen(QPen(QBrush(boardView().lineColour(), Qt::SolidPattern), m_penWidth,
                         Qt::PenStyle(m_penStyle), Qt::RoundCap, Qt::MiterJoin));
    painter->setFont(QFont(QStringLiteral("Times"), 10));
    painter->drawText(measureLabelPoint(m_x1, m_y1, m_x2, m_y2, m_penWidth, ScreenWidth),
                      measureLabel(m_x1, m_y1, m_x2, m_y2));
}

void ezPaintLine::paintHeads(QPainter *painter)
{
    const float half = lineHeadSize(m_x1, m_y1, m_x2, m_y2) / 2;
    const QPointF start(m_x1, m_y1);
    const QPointF end(m_x2, m_y2);
    const QPen itemPen(QBrush(m_colour, Qt::SolidPattern), m_penWidth, Qt::PenStyle(m_penStyle),
                       Qt::RoundCap, Qt::BevelJoin);
    const QPen headPen(QBrush(m_colour, Qt::SolidPattern), m_penWidth, Qt::PenStyle(m_penStyle),
                       Qt::RoundCap, Qt::MiterJoin);
    // Strokes the two slanting sides on truncated points, as the line body is drawn, then fills
    // the triangle on the unrounded ones. The solid brush replaces the item's fill style, so a
    // head is filled even when that style is a pattern.
    auto drawHead = [&](const QPointF &tip, const QPointF &other) {
        const ArrowHead head = arrowHead(tip, other, half);
        painter->setPen(itemPen);
        painter->drawLine(truncatedPoint(tip), truncatedPoint(head.cornerA));
        painter->drawLine(truncatedPoint(tip), truncatedPoint(head.cornerB));
        painter->setPen(headPen);
        painter->setBrush(QBrush(m_colour, Qt::SolidPattern));
        painter->drawPolygon(QPolygonF({tip, head.cornerA, head.cornerB}));
    };
    if (m_mode & StartHead)
        drawHead(start, end);
    if (m_mode & EndHead)
        drawHead(end, start);
}

// The base lies half away from the tip towards the other end, and the corners lie half to either
// side of it. With tip (0,0), other (30,40) and half 5, c is 0.6 and n is 0.8, so the base is
// (3,4) and the corners are (7,1) and (-1,7).
ArrowHead arrowHead(const QPointF &tip, const QPointF &other, float half)
{
    const float tx = float(tip.x()), ty = float(tip.y());
    const float ox = float(other.x()), oy = float(other.y());
    ArrowHead head;
    // A vertical line has to leave here, because the slope below divides by the difference in x.
    if (tx == ox) {
        const float cy = oy > ty ? ty + half : ty - half;
        head.base = QPointF(tx, cy);
        head.cornerA = QPointF(tx - half, cy);
        head.cornerB = QPointF(tx + half, cy);
        return head;
    }
    if (ty == oy) {
        const float cx = ox > tx ? tx + half : tx - half;
        head.base = QPointF(cx, ty);
        head.cornerA = QPointF(cx, ty - half);
        head.cornerB = QPointF(cx, ty + half);
        return head;
    }
    // The arctangent cannot tell a direction from its opposite, so the sine and cosine are taken
    // without sign and sx and sy supply the direction towards the other end.
    const float a = std::atan((ty - oy) / (tx - ox));
    const float c = std::fabs(std::cos(a));
    const float n = std::fabs(std::sin(a));
    const float sx = ox < tx ? -1 : 1;
    const float sy = oy < ty ? -1 : 1;
    const float cx = tx + sx * c * half;
    const float cy = ty + sy * n * half;
    head.base = QPointF(cx, cy);
    head.cornerA = QPointF(cx + sx * n * half, cy - sy * c * half);
    head.cornerB = QPointF(cx - sx * n * half, cy + sy * c * half);
    return head;
}

// The length is cut down, not rounded: from (0,0) to (300,400) it is 500, and 500 / 5.32 is about
// 93.98, which gives 93CM.
QString measureLabel(float x1, float y1, float x2, float y2)
{
    const float q = (x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2);
    const float length = std::sqrt(qMax(0.0f, q));
    return QString::number(int(length / 5.32f)) + QStringLiteral("CM");
}

// Anchors the label at the leftmost end, or at the start when both x are equal, and pushes it
// inwards near the left, right and top borders. For (5,5) to (100,50) with pen width 4, h is 2, dx
// is 14 and dy is 10, giving (4,13).
QPoint measureLabelPoint(float x1, float y1, float x2, float y2, int penWidth, int screenWidth)
{
    const int h = penWidth / 2;
    const float left = qMin(x1, x2);
    const int dx = left <= 10 ? 14 : left >= screenWidth - 10 ? -20 : 0;
    if (x2 < x1) {
        const int dy = y2 <= 10 ? 10 : 0;
        return QPoint(int(x2 + h - 13 + dx), int(y2 + h + dy));
    }
    const int dy = y1 <= 10 ? 10 : 0;
    return QPoint(int(x1 - h - 13 + dx), int(y1 - h + dy));
}
