/*
 * Draws two rays from a common corner and marks the angle between them with a pie sector and a
 * label. Once the figure is closed, paint takes the whole marker from angleMarker, which combines
 * the size from angleDegrees with the direction from angleStart. The second point passed along is
 * the corner throughout.
 */
#include "items/Angle.h"

#include "board/BoardView.h"
#include "board/ItemClassTable.h"
#include "board/ToolContext.h"
#include "items/ItemPainting.h"

#include <QObject>
#include <QPainter>

#include <cmath>

KOVA_JOIN_ITEM_TABLE(Angle)
{
    ItemClass c = itemClassOf<Angle>();
    c.createForTool = [](int, const ToolContext &context, const PenStyle &style,
                         bool) -> std::unique_ptr<ezPaint> {
        return std::make_unique<Angle>(style, context.pressX, context.pressY);
    };
    ItemClassTable::join(Angle::TypeCode, c);
}

namespace {
const double Pi = 3.1415926;

double squaredDistance(const QPointF &a, const QPointF &b)
{
    const double dx = a.x() - b.x();
    const double dy = a.y() - b.y();
    return dx * dx + dy * dy;
}

QPointF truncated(const QPointF &p)
{
    return QPointF(int(p.x()), int(p.y()));
}
}

Angle::Angle(int x, int y)
    : Triangle(x, y)
{
    m_typeCode = TypeCode;
}

Angle::Angle(const PenStyle &pen, int x, int y)
    : Triangle(pen, x, y)
{
    m_typeCode = TypeCode;
}

Angle::Angle(const Angle &other)
    : Triangle(other)
{
    m_typeCode = TypeCode;
    // A copy counts as having all its clicks, whatever the source had reached.
    m_placedCount = Clicks;
}

void Angle::paint(QPainter *painter, int dx, int dy)
{
    if (m_deleted)
        return;
    painter->save();
    setItemTransform(painter, m_angle, m_rotationCentre, dx, dy);
    painter->setPen(QPen(QBrush(m_colour, Qt::SolidPattern), m_penWidth,
                         Qt::PenStyle(m_penStyle), Qt::RoundCap, Qt::MiterJoin));
    painter->setBrush(QBrush(m_colour, Qt::BrushStyle(m_fillStyle)));
    paintOutline(painter);
    if (m_closed) {
        const AngleMarker marker = angleMarker(m_vertices[1], m_vertices[2], m_vertices[3]);
        painter->drawPie(marker.square, marker.start, marker.span);
        painter->setPen(QPen(boardView().lineColour()));
        painter->setFont(QFont(QStringLiteral("Times"), 10));
        painter->drawText(marker.labelPoint,
                          QString::number(marker.degrees) + QObject::tr("°"));
    }
    finishPaint(painter);
}

// Law of cosines on squared sides: p = 9, q = 16, r = 25 give cosine 0 and so 90 degrees. Below
// 179.5 the result is cut, not rounded: 45.9 gives 45.
int angleDegrees(const QPointF &v1, const QPointF &v2, const QPointF &v3)
{
    const QPointF a = truncated(v1);
    const QPointF b = truncated(v2);
    const double p = squaredDistance(a, b);
    const double q = squaredDistance(b, v3);
    const double r = squaredDistance(a, v3);
    if (p == 0 || q == 0 || r == 0)
        return 0;
    // Three points in a line can put the cosine a hair outside -1..1.
    const double cosine = qBound(-1.0, (q + p - r) / (2 * std::sqrt(q) * std::sqrt(p)), 1.0);
    const double degrees = std::acos(cosine) * 180 / Pi;
    return degrees >= 179.5 ? 180 : int(degrees);
}

double angleStart(const QPointF &v1, const QPointF &v2, const QPointF &v3)
{
    // Screen y grows downward, so the y differences are reversed to get counter-clockwise angles,
    // as drawPie expects.
    const double a1 = std::atan2(v2.y() - v1.y(), v1.x() - v2.x());
    const double a3 = std::atan2(v2.y() - v3.y(), v3.x() - v2.x());
    // atan2 jumps from 180 to -180 degrees, hence the sign cases: with a1 at 170 and a3 at -170
    // the difference is 340, over half a turn, so the sector starts at a1 and turns 20 across the
    // jump.
    const bool fromFirst = (a1 < 0 && a3 < 0 && a1 <= a3)
                           || (a1 < 0 && a3 >= 0 && a3 - a1 <= Pi)
                           || (a3 < 0 && a1 >= 0 && a1 - a3 > Pi)
                           || (a1 >= 0 && a3 >= 0 && a1 <= a3);
    return fromFirst ? a1 : a3;
}

AngleMarker angleMarker(const QPointF &v1, const QPointF &v2, const QPointF &v3)
{
    AngleMarker marker;
    marker.degrees = angleDegrees(v1, v2, v3);
    // The marker grows with the angle: 90 degrees give k = 1.25, a half side of 25 and a label
    // distance of 50.
    const float k = float(marker.degrees) / 360 + 1;
    const int half = int(20 * k);
    const QPoint centre(int(v2.x()), int(v2.y()));
    marker.square = QRect(centre - QPoint(half, half), centre + QPoint(half, half));
    marker.start = int(angleStart(v1, v2, v3) * 180 / Pi * 16);
    marker.span = 16 * marker.degrees;
    // Start plus half the span, in sixteenths of a degree; 2880 of them make 180 degrees, so this
    // is the bisector in radians.
    const float mid = float(8 * marker.degrees + marker.start) / 2880 * 3.14f;
    const float distance = 40 * k;
    marker.labelPoint = QPoint(int(std::cos(mid) * distance + v2.x()),
                               int(v2.y() - std::sin(mid) * distance));
    return marker;
}
