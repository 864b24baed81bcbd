// The link mark an item that carries a hyperlink shows on its bottom-left corner: two
// chain links, dark for the light board and light for the dark one.
#include "ArtKit.h"

#include <QPainterPath>

using namespace ArtKit;

namespace {
QImage linkMark(const QColor &ink)
{
    // Exactly the 17 x 17 square the mark fills, so it is drawn unscaled.
    QImage image = canvas(17, 17);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(8.5, 8.5);
    p.rotate(-45);
    p.setPen(QPen(ink, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(-7.5, -2.6, 8.5, 5.2), 2.6, 2.6);
    p.drawRoundedRect(QRectF(-1.0, -2.6, 8.5, 5.2), 2.6, 2.6);
    return image;
}
}

KOVA_ART("images/link.png", [] { return linkMark(BrandDark); });
KOVA_ART("images/link_black.png", [] { return linkMark(Light); });
