// Pictures of the page strip above the action bar.
#include "ArtKit.h"

#include <QPainterPath>

using namespace ArtKit;

static QImage thumbnailFrame()
{
    const int w = 86, h = 70;
    QImage image = canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    panel(p, QRectF(0, 0, w, h), QColor(255, 255, 255), QColor(222, 232, 244), 4);
    // The outline takes BrandDark's three colour parts with an alpha of 90, so it stays a faint
    // edge and follows any change of the brand colour.
    p.setPen(QPen(QColor(BrandDark.red(), BrandDark.green(), BrandDark.blue(), 90), 1));
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 4, 4);
    return image;
}

static QImage endPiece(bool left)
{
    const int w = 32, h = 81;
    QImage image = canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    panel(p, QRectF(0, 0, w, h), Brand, BrandDark, 8);
    // A chevron pointing out of the strip: more pages lie that way.
    const qreal cx = w / 2.0, cy = h / 2.0, dx = left ? -5 : 5;
    QPainterPath chevron;
    // The sign of dx turns the chevron. At the left end dx is -5, so it runs from x 21 to its tip
    // at 11 and back; at the right end it runs from 11 to 21. The height is 18, centred on 40.5.
    chevron.moveTo(cx - dx, cy - 9);
    chevron.lineTo(cx + dx, cy);
    chevron.lineTo(cx - dx, cy + 9);
    p.setPen(QPen(Light, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(chevron);
    return image;
}

KOVA_ART("images/mypagebrowse.png", [] { return pointedPanel(492, 98, 88, 246, 10); });
KOVA_ART("images/itembackimage.png", thumbnailFrame);
KOVA_ART("images/leftlabel.png", [] { return endPiece(true); });
KOVA_ART("images/rightlabel.png", [] { return endPiece(false); });
