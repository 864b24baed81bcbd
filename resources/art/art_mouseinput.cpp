// The tool panel's mouse input switch: a screen written on with a pen, in the panel's
// white line glyphs.
#include "ArtKit.h"

#include <QPainterPath>

using namespace ArtKit;

namespace {
QImage mouseInputGlyph()
{
    QImage image = canvas(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(2, 2);
    p.setPen(QPen(Qt::white, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The screen and its stand.
    p.drawRoundedRect(QRectF(1.5, 2.5, 11, 8), 1, 1);
    p.drawLine(QPointF(7, 10.5), QPointF(7, 12.5));
    p.drawLine(QPointF(4.5, 12.5), QPointF(9.5, 12.5));
    // A stroke written across it.
    QPainterPath ink;
    ink.moveTo(3.5, 8);
    ink.cubicTo(5, 5, 7, 9, 9.5, 5);
    p.drawPath(ink);
    // The pen in front.
    p.drawLine(QPointF(9.5, 14.5), QPointF(14.5, 9.5));
    p.drawLine(QPointF(13.5, 8.5), QPointF(15.5, 10.5));
    return image;
}
}

KOVA_ART("images/panel/mouseinput.png", mouseInputGlyph);
