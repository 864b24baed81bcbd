// Pictures of the handwriting panel: the commit tick of the recognition colour bar.
#include "ArtKit.h"

#include <QPainterPath>

using namespace ArtKit;

KOVA_ART("images/panel/recog_commit.png", [] {
    QImage image = canvas(24, 24);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Light, 1));
    p.setBrush(QColor(46, 150, 80));
    p.drawEllipse(QRectF(1.5, 1.5, 21, 21));
    QPainterPath tick;
    tick.moveTo(6.5, 12.5);
    tick.lineTo(10.5, 16.5);
    tick.lineTo(17.5, 8);
    p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
    return image;
});
