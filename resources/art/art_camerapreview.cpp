// Pictures of the camera chooser: a brand-blue frame around the dark video well, a
// close tab in its top right corner and a light camera list at the bottom right.
#include "ArtKit.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QPolygonF>

using namespace ArtKit;

namespace {
// A small camera outline with its lens, in a 22 x 16 box at origin.
void camera(QPainter &p, const QPointF &origin, const QColor &ink)
{
    p.save();
    p.translate(origin);
    p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(1, 3, 15, 11), 2.5, 2.5);
    p.drawEllipse(QPointF(8.5, 8.5), 3.2, 3.2);
    p.drawPolygon(QPolygonF({{16, 6.5}, {21, 4}, {21, 13}, {16, 10.5}}));
    p.restore();
}

QImage frame()
{
    QImage image = canvas(672, 547);
    image.fill(BrandDark);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient body(0, 0, 0, 547);
    body.setColorAt(0, Brand);
    body.setColorAt(1, BrandDark);
    p.fillRect(image.rect(), body);
    p.setPen(QPen(QColor(255, 255, 255, 90), 1));
    p.drawRect(QRectF(0.5, 0.5, 671, 546));
    camera(p, QPointF(12, 5), Light);
    // The well the 640 x 480 video sits in.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(8, 20, 36));
    p.drawRoundedRect(QRectF(11, 24, 648, 488), 4, 4);
    camera(p, QPointF(362, 520), Light);
    return image;
}

QImage closeTab(const QColor &fill)
{
    QImage image = canvas(48, 18);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath tab;
    tab.addRoundedRect(QRectF(0, -6, 48, 24), 6, 6);
    p.fillPath(tab, fill);
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(19.5, 4.5), QPointF(28.5, 13.5));
    p.drawLine(QPointF(28.5, 4.5), QPointF(19.5, 13.5));
    return image;
}

QImage combo()
{
    QImage image = canvas(266, 26);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    panel(p, QRectF(0, 0, 266, 26), Qt::white, Light, 4);
    p.setPen(QPen(BrandDark, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(0.5, 0.5, 265, 25), 4, 4);
    p.drawLine(QPointF(240.5, 4), QPointF(240.5, 22));
    p.setPen(QPen(BrandDark, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({{248, 10}, {253, 15}, {258, 10}}));
    return image;
}
} // namespace

KOVA_ART("image/PreviewFrame.png", frame);
KOVA_ART("image/PreviewClose.png", [] { return closeTab(BrandDark.lighter(130)); });
KOVA_ART("image/PreviewClose_h.png", [] { return closeTab(QColor(205, 52, 48)); });
KOVA_ART("image/PreviewCombox.png", combo);
