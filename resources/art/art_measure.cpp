// Pictures of the geometry instruments: the zone marks of the ruler and the set square,
// the tick of the unit menu and the protractor's half ring with its two degree scales.
#include "ArtKit.h"

#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

using namespace ArtKit;

namespace {
const double MeasureArtPi = 3.14159265358979;

// A turning arrow: three quarters of a circle with a head at its end.
QImage rotateMark()
{
    QImage image = canvas(20, 20);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(4, 4, 12, 12), 90 * 16, 270 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({{10, 0.5}, {15, 4}, {10, 7.5}}));
    return image;
}

// Two arrow heads apart along the bar: lengthen or shorten.
QImage zoomMark()
{
    QImage image = canvas(20, 20);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4, 10), QPointF(16, 10));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({{1, 10}, {6, 5.5}, {6, 14.5}}));
    p.drawPolygon(QPolygonF({{19, 10}, {14, 5.5}, {14, 14.5}}));
    return image;
}

QImage checkMark()
{
    QImage image = canvas(16, 16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Brand, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({{3, 8.5}, {6.5, 12}, {13, 4}}));
    return image;
}

QPointF protractorPoint(double degrees, double r)
{
    // 0 degrees at the left end of the flat edge, 180 at the right, over the top.
    const double a = degrees * MeasureArtPi / 180;
    return QPointF(197 - r * std::cos(a), 197 - r * std::sin(a));
}

// Drawn in the window's own coordinates (centre 197, 197; radius 196) and squeezed into
// the picture's 369 x 196, which the protractor stretches back to 396 x 198.
QImage protractorPicture()
{
    QImage image = canvas(369, 196);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(369.0 / 396.0, 196.0 / 198.0);

    // Filled out to the window's round edge: a pixel left open there shows black on a
    // screen without a compositor.
    QPainterPath disc;
    disc.moveTo(197, 198);
    disc.arcTo(QRectF(-1, -1, 396, 396), 0, 180);
    disc.closeSubpath();
    p.fillPath(disc, QColor(214, 230, 248));
    QPainterPath rim;
    rim.moveTo(197, 197);
    rim.arcTo(QRectF(1, 1, 392, 392), 0, 180);
    rim.closeSubpath();
    QPainterPath hub;
    hub.moveTo(197, 197);
    hub.arcTo(QRectF(77, 77, 240, 240), 0, 180);
    hub.closeSubpath();
    p.fillPath(hub, QColor(242, 247, 253));
    p.setPen(QPen(BrandDark, 1.2));
    p.drawPath(rim);
    p.drawArc(QRectF(77, 77, 240, 240), 0, 180 * 16);

    for (int d = 0; d <= 180; ++d) {
        const double len = d % 10 == 0 ? 16 : d % 5 == 0 ? 11 : 6;
        p.setPen(QPen(BrandDark, d % 10 == 0 ? 1.3 : 0.8));
        p.drawLine(protractorPoint(d, 195), protractorPoint(d, 195 - len));
        if (d % 10 == 0)
            p.drawLine(protractorPoint(d, 120), protractorPoint(d, 128));
    }
    QFont font;
    font.setPixelSize(11);
    p.setFont(font);
    p.setPen(BrandDark);
    for (int d = 0; d <= 180; d += 10) {
        // The end labels stand clear of the flat edge.
        const QPointF lift(0, d == 0 || d == 180 ? 7 : 0);
        const QRectF outerLabel(protractorPoint(d, 168) - QPointF(12, 7) - lift, QSizeF(24, 14));
        const QRectF innerLabel(protractorPoint(d, 140) - QPointF(12, 7) - lift, QSizeF(24, 14));
        if (d != 90)   // the turning mark stands there
            p.drawText(outerLabel, Qt::AlignCenter, QString::number(d));
        p.drawText(innerLabel, Qt::AlignCenter, QString::number(180 - d));
    }
    // The turning mark at the top of the arc, where the rotate zone lies.
    p.setPen(QPen(Brand, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(190, 15, 14, 14), 90 * 16, 270 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(Brand);
    p.drawPolygon(QPolygonF({{197, 12}, {202, 15.5}, {197, 19}}));
    // The centre mark on the flat edge.
    p.setPen(QPen(BrandDark, 1.2));
    p.drawLine(QPointF(1, 196.5), QPointF(393, 196.5));
    p.drawLine(QPointF(197, 186), QPointF(197, 197));
    p.drawEllipse(QPointF(197, 196), 3, 3);
    return image;
}
}

KOVA_ART("images/rotate_jh.png", rotateMark);
KOVA_ART("images/zoom_jh.png", zoomMark);
KOVA_ART("images/check.png", checkMark);
KOVA_ART("images/liangjiaoqi2.png", protractorPicture);
