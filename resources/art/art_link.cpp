// The link mark items with a hyperlink carry: two chain links, dark on the light board
// and light on the dark one.
#include "ArtKit.h"

using namespace ArtKit;

namespace {
QImage linkMark(const QColor &ink)
{
    QImage image = canvas(17, 17);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(8.5, 8.5);
    p.rotate(-45);
    p.setPen(QPen(ink, 1.8));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(-7.5, -2.6, 8.5, 5.2), 2.6, 2.6);
    p.drawRoundedRect(QRectF(-1.0, -2.6, 8.5, 5.2), 2.6, 2.6);
    return image;
}
}

KOVA_ART("images/link.png", [] { return linkMark(Brand); });
KOVA_ART("images/link_black.png", [] { return linkMark(Light); });
