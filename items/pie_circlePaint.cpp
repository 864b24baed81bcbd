// Resizing the sector and drawing it with its angle marker and label.
#include "items/pie_circle.h"

#include "board/BoardView.h"
#include "items/ItemPainting.h"
#include "items/ShapeResize.h"
#include "main/ProgramGlobals.h"

#include <QMouseEvent>
#include <QObject>
#include <QPainter>

#include <cmath>
#include <cstdlib>

bool pie_circle::dragEvent(QMouseEvent *event)
{
    // The pie follows the pointer's step from m_lastPointer, taken before the base class handles
    // the same event.
    if (event->type() == QEvent::MouseMove) {
        const QPoint d = event->pos() - m_lastPointer;
        m_pieRect.translate(d);
        m_pieCentre += d;
    }
    return ezPaint::dragEvent(event);
}

void pie_circle::resizeMove(QMouseEvent *event)
{
    const QPoint p = mapToItem(event->x(), event->y());
    const QPoint c = m_rotationCentre;
    const QPoint last = m_lastPointer;
    // With the previous pointer level with the centre on either axis, its distance there is zero,
    // so the move is skipped.
    if (last.x() == c.x() || last.y() == c.y())
        return;
    // One factor scales radii and half extents alike, keeping the proportions and the centre: at
    // 1.5, a radius of 40 becomes 60. If the resulting box is refused, the whole shape goes back
    // to its state before this move.
    const float f = edgeResizeFactor(p, c, last);
    const Shape before = shape();
    m_pieRx *= f;
    m_pieRy *= f;
    m_halfWidth *= f;
    m_halfHeight *= f;
    rebuild(true);
    if (refusedShapeBox(m_topLeft, m_bottomRight))
        restoreShape(before);
}

bool pie_circle::cornerResizeEvent(QMouseEvent *event, int corner)
{
    if (event->type() == QEvent::MouseMove)
        resizeMove(event);
    return ezPaint::cornerResizeEvent(event, corner);
}

bool pie_circle::edgeResizeEvent(QMouseEvent *event, int edge)
{
    if (event->type() == QEvent::MouseMove)
        resizeMove(event);
    return ezPaint::edgeResizeEvent(event, edge);
}

void pie_circle::paint(QPainter *painter, int dx, int dy)
{
    if (m_deleted)
        return;
    painter->save();
    setItemTransform(painter, m_angle, m_rotationCentre, dx, dy);
    const QPen itemPen(QBrush(m_colour, Qt::SolidPattern), m_penWidth, Qt::PenStyle(m_penStyle),
                       Qt::RoundCap, Qt::BevelJoin);
    painter->setPen(itemPen);
    // Any non-zero fill style paints solid; the particular pattern is not used.
    painter->setBrush(m_fillStyle != 0 ? QBrush(m_colour, Qt::SolidPattern) : QBrush());
    const SectorLabel label = sectorLabel(m_pieRect, m_pieCentre, m_startAngle, m_spanAngle);
    const int s = label.markerHalf;
    const QRect marker(m_pieCentre - QPoint(s, s), m_pieCentre + QPoint(s, s));
    // QPainter takes pie angles in sixteenths of a degree, the unit already stored, so they pass
    // without conversion.
    painter->drawPie(m_pieRect, int(m_startAngle), int(m_spanAngle));
    QPen thin = itemPen;
    thin.setWidth(1);
    painter->setPen(thin);
    painter->drawPie(marker, int(m_startAngle), int(m_spanAngle));
    painter->setPen(QPen(Qt::red));
    painter->setFont(QFont(QStringLiteral("Times"), 10));
    painter->drawText(label.point, sectorText(m_spanAngle));
    painter->setPen(itemPen);
    if (!m_linkText.isEmpty())
        drawLinkMark(painter, QPoint(m_topLeft.x(), m_bottomRight.y()), false);
    painter->restore();
}

SectorLabel sectorLabel(const QRect &pieRect, const QPoint &pieCentre, float startAngle,
                        float spanAngle)
{
    // The bisector in radians: 2880 sixteenths are half a turn. For start 0 and span 1440, mid is
    // about 0.785 and k is 1.25. A circle 200 wide then gets marker half-size 25 and distance 50,
    // so a centre of (100, 100) puts the label at (135, 64).
    const float mid = (spanAngle * 0.5f + startAngle) / 2880 * 3.14f;
    const float k = spanAngle * 0.0625f / 360 + 1;
    const int width = pieRect.right() - pieRect.left() + 1;
    SectorLabel label;
    float distance;
    if (width > 100) {
        label.markerHalf = int(20 * k);
        distance = 40 * k;
    } else {
        label.markerHalf = width / 10;
        distance = 15 * k;
    }
    // Angles run counter-clockwise while y grows downwards, hence the subtraction for y.
    label.point = QPoint(int(std::cos(mid) * distance + pieCentre.x()),
                         int(pieCentre.y() - distance * std::sin(mid)));
    return label;
}

QString sectorText(float spanAngle)
{
    // Part degrees are cut off: a span of 1000 is 62.5 degrees and shows as 62.
    return QString::number(int(spanAngle * 0.0625f)) + QObject::tr("°");
}
