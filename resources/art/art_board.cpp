// Pictures of the board's tools.
#include "ArtKit.h"

using namespace ArtKit;

namespace {
// The stroke eraser's cursor: a tilted eraser block on white, the hot spot in its middle.
QImage eraserCursor()
{
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(16, 16);
    p.rotate(-35);
    p.setPen(QPen(BrandDark, 1.5));
    p.setBrush(QColor(235, 120, 130));
    p.drawRoundedRect(QRectF(-12, -7, 14, 14), 2, 2);
    p.setBrush(Light);
    p.drawRoundedRect(QRectF(2, -7, 10, 14), 2, 2);
    return image;
}
}

KOVA_ART("images/b_eraser.bmp", eraserCursor);
