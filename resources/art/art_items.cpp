// The link mark an item that carries a hyperlink shows on its bottom-left corner: two
// chain links, dark for the light board and light for the dark one.
#include "ArtKit.h"

#include <QPainterPath>

using namespace ArtKit;

namespace {
QImage linkMark(const QColor &ink)
{
    const int size = 34;
    QImage image = canvas(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(size / 2.0, size / 2.0);
    p.rotate(-45);
    p.setPen(QPen(ink, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(-15, -5.5, 17, 11), 5.5, 5.5);
    p.drawRoundedRect(QRectF(-2, -5.5, 17, 11), 5.5, 5.5);
    return image;
}
}

KOVA_ART("images/link.png", [] { return linkMark(BrandDark); });
KOVA_ART("images/link_black.png", [] { return linkMark(Light); });
