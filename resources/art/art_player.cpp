// Pictures of the media player's control bar: dark-blue line glyphs on a light bar; under
// the pointer the glyph turns white on a brand-blue disc.
#include "ArtKit.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QPolygonF>

using namespace ArtKit;

namespace {
const int Side = 20;

// Glyphs are drawn on a 16 x 16 grid in the pen and brush colour given.
using Glyph = void (*)(QPainter &, const QColor &);

void outline(QPainter &p, const QColor &ink)
{
    QPen pen(ink, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setCosmetic(true);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
}

void pauseBars(QPainter &p, const QColor &ink)
{
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawRoundedRect(QRectF(4, 3, 3, 10), 0.8, 0.8);
    p.drawRoundedRect(QRectF(9, 3, 3, 10), 0.8, 0.8);
}

void playTriangle(QPainter &p, const QColor &ink)
{
    p.setPen(QPen(ink, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(ink);
    p.drawPolygon(QPolygonF({{5, 3}, {13, 8}, {5, 13}}));
}

void stopSquare(QPainter &p, const QColor &ink)
{
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawRoundedRect(QRectF(4, 4, 8, 8), 1, 1);
}

void openFolder(QPainter &p, const QColor &ink)
{
    outline(p, ink);
    QPainterPath folder;
    folder.moveTo(2, 4);
    folder.lineTo(6, 4);
    folder.lineTo(7.5, 5.5);
    folder.lineTo(13, 5.5);
    folder.lineTo(13, 7.5);
    folder.moveTo(2, 4);
    folder.lineTo(2, 13);
    folder.lineTo(12, 13);
    folder.lineTo(14.5, 7.5);
    folder.lineTo(4.5, 7.5);
    folder.lineTo(2, 13);
    p.drawPath(folder);
}

// A second picture laid over the first, crossed out.
void hideScreens(QPainter &p, const QColor &ink)
{
    outline(p, ink);
    p.drawRect(QRectF(2, 3, 9, 7));
    p.drawRect(QRectF(5, 6, 9, 7));
    p.drawLine(QPointF(2.5, 14), QPointF(14, 2.5));
}

void fullScreenCorners(QPainter &p, const QColor &ink)
{
    outline(p, ink);
    for (const QPointF &c : {QPointF(2.5, 2.5), QPointF(13.5, 2.5), QPointF(13.5, 13.5), QPointF(2.5, 13.5)}) {
        const qreal dx = c.x() < 8 ? 4 : -4;
        const qreal dy = c.y() < 8 ? 4 : -4;
        p.drawPolyline(QPolygonF({c + QPointF(dx, 0), c, c + QPointF(0, dy)}));
    }
}

void camera(QPainter &p, const QColor &ink)
{
    outline(p, ink);
    QPainterPath body;
    body.addRoundedRect(QRectF(1.5, 4.5, 13, 9), 1.5, 1.5);
    p.drawPath(body);
    p.drawPolyline(QPolygonF({{5, 4.5}, {6.5, 2.5}, {9.5, 2.5}, {11, 4.5}}));
    p.drawEllipse(QPointF(8, 9), 2.6, 2.6);
}

QImage barButton(Glyph glyph, bool hover)
{
    QImage image = canvas(Side, Side);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QColor ink = BrandDark;
    if (hover) {
        p.setPen(Qt::NoPen);
        p.setBrush(Brand);
        p.drawEllipse(QRectF(0.5, 0.5, Side - 1, Side - 1));
        ink = Qt::white;
    }
    p.translate(2, 2);
    glyph(p, ink);
    return image;
}

// The bar under the picture: a light band with a brand-blue edge on top.
QImage bottomBar()
{
    const int w = 640, h = 60;
    QImage image = canvas(w, h);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, Light);
    g.setColorAt(1, QColor(200, 218, 238));
    p.fillRect(image.rect(), g);
    p.fillRect(QRect(0, 0, w, 2), Brand);
    p.fillRect(QRect(0, h - 1, w, 1), QColor(170, 192, 220));
    return image;
}

}

KOVA_ART("images/MainWinBottom.png", bottomBar);
KOVA_ART("images/PauseBtn.png", [] { return barButton(pauseBars, false); });
KOVA_ART("images/PauseBtnHover.png", [] { return barButton(pauseBars, true); });
KOVA_ART("images/PlayBtn.png", [] { return barButton(playTriangle, false); });
KOVA_ART("images/PlayBtnHover.png", [] { return barButton(playTriangle, true); });
KOVA_ART("images/StopBtn.png", [] { return barButton(stopSquare, false); });
KOVA_ART("images/StopBtnHover.png", [] { return barButton(stopSquare, true); });
KOVA_ART("images/OpenFileBtn.png", [] { return barButton(openFolder, false); });
KOVA_ART("images/OpenFileBtnHover.png", [] { return barButton(openFolder, true); });
KOVA_ART("images/HideBtn.png", [] { return barButton(hideScreens, false); });
KOVA_ART("images/HideBtnHover.png", [] { return barButton(hideScreens, true); });
KOVA_ART("images/FullScreen.png", [] { return barButton(fullScreenCorners, false); });
KOVA_ART("images/FullScreenHover.png", [] { return barButton(fullScreenCorners, true); });
KOVA_ART("images/PrintScreen.png", [] { return barButton(camera, false); });
KOVA_ART("images/PrintScreenHover.png", [] { return barButton(camera, true); });
