// The equation window's recognise button: a rounded brand-coloured badge with a square-root
// sign and a check, drawn to sit beside fresh ink.
#include "ArtKit.h"

#include <QPainterPath>

using namespace ArtKit;

namespace {
QImage boardRecog()
{
    QImage image = canvas(38, 38);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(BrandDark, 1.5));
    p.setBrush(Brand);
    p.drawRoundedRect(QRectF(1, 1, 36, 36), 7, 7);
    p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath root;
    root.moveTo(8, 20);
    root.lineTo(11, 18);
    root.lineTo(15, 27);
    root.lineTo(19, 10);
    root.lineTo(30, 10);
    p.drawPath(root);
    p.drawLine(QPointF(21, 19), QPointF(24, 23));
    p.drawLine(QPointF(24, 23), QPointF(30, 15));
    return image;
}
}

KOVA_ART("images/BoardRecog.png", boardRecog);
