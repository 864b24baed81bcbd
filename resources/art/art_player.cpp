// Pictures of the media player: its control bar (dark-blue line glyphs on a light bar;
// under the pointer the glyph turns white on a brand-blue disc) and its window (a dark
// frame around the video with a brand-blue title band and a round mini form).
#include "ArtKit.h"

#include <QFont>
#include <QLinearGradient>
#include <QRadialGradient>
#include <QPainterPath>
#include <QPolygonF>

using namespace ArtKit;

namespace {
// Paints the player's pictures with QPainter and ties each painting function to an image path
// through KOVA_ART. A control-bar picture takes two steps: barButton prepares a square of Side
// pixels, picks the ink and moves the origin, then calls a Glyph function, which knows nothing of
// hover or image size. The window pictures have functions of their own, with playerMark shared by
// the band's logo and the mini form. The functions keep no state between calls, so the variants
// differ by the arguments in the lambdas alone.
const int Side = 20;

// Glyphs are drawn on a 16 x 16 grid in the pen and brush colour given.
using Glyph = void (*)(QPainter &, const QColor &);

// Prepares the painter for line glyphs and draws nothing itself. The empty brush matters: on a
// hover picture the disc's brush is still set, and it would fill the folder, the rectangles and
// the camera body.
void outline(QPainter &p, const QColor &ink)
{
    QPen pen(ink, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // A cosmetic pen stays 1.5 pixels wide under any scaling, so the line weight would not follow
    // if the 16-unit grid were ever enlarged.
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
    // The pen in the same ink rounds the three corners and grows the triangle by half a unit all
    // round.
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
    // A second subpath from the same corner: down the left edge, along the bottom, then round the
    // slanted front flap and back to the bottom left.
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
        // The arms point inwards, towards the middle of the grid at 8. For the corner (13.5, 2.5),
        // dx is -4 and dy is 4, so the line runs (9.5, 2.5), (13.5, 2.5), (13.5, 6.5).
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
    // The disc is measured in image pixels, so it has to be drawn before the origin moves; drawn
    // later it would cover the glyph as well.
    if (hover) {
        p.setPen(Qt::NoPen);
        p.setBrush(Brand);
        p.drawEllipse(QRectF(0.5, 0.5, Side - 1, Side - 1));
        ink = Qt::white;
    }
    // Centres the 16-unit grid in the 20-pixel square: 2 + 16 + 2. A change of Side needs a new
    // offset here.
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
    // The edge lines go on after the gradient, which fills the whole image and would cover them.
    p.fillRect(QRect(0, 0, w, 2), Brand);
    p.fillRect(QRect(0, h - 1, w, 1), QColor(170, 192, 220));
    return image;
}

// The window behind the video: a dark frame, lighter towards the top.
QImage playerBackground()
{
    const int w = 640, h = 540;
    QImage image = canvas(w, h);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, QColor(44, 52, 66));
    g.setColorAt(1, QColor(18, 22, 30));
    p.fillRect(image.rect(), g);
    p.fillRect(QRect(0, 0, 1, h), BrandDark);
    p.fillRect(QRect(w - 1, 0, 1, h), BrandDark);
    return image;
}

// The title band the file name is written on.
QImage playerTopBand()
{
    const int w = 640, h = 24;
    QImage image = canvas(w, h);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, QColor(60, 140, 215));
    g.setColorAt(1, Brand);
    p.fillRect(image.rect(), g);
    p.fillRect(QRect(0, h - 1, w, 1), BrandDark);
    return image;
}

// A play triangle in a ring, the mark at the band's left end.
void playerMark(QPainter &p, const QPointF &centre, qreal radius, const QColor &ink)
{
    // The ring's thickness follows the radius: 1.6 for the logo's radius of 8, 3.6 for the mini
    // form's 18.
    p.setPen(QPen(ink, radius / 5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, radius, radius);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    // The tip lies r to the right of the centre and the upright side 0.6 r to the left, which puts
    // the triangle's centre of mass almost on the ring's centre. With radius 8, r is 4 and the
    // triangle spans -2.4 to 4 across and -4 to 4 down.
    const qreal r = radius * 0.5;
    p.drawPolygon(QPolygonF({centre + QPointF(-r * 0.6, -r), centre + QPointF(r, 0), centre + QPointF(-r * 0.6, r)}));
}

QImage playerLogo()
{
    QImage image = canvas(90, 24);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    playerMark(p, QPointF(12, 12), 8, Qt::white);
    QFont font;
    font.setPixelSize(12);
    font.setBold(true);
    p.setFont(font);
    // Text is drawn with the pen, and playerMark leaves the painter without one, so the word would
    // not appear if this were dropped.
    p.setPen(Qt::white);
    p.drawText(QRectF(26, 0, 64, 24), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Player"));
    return image;
}

// The 72 x 72 mini form: a brand disc with the mark.
QImage playerMini()
{
    QImage image = canvas(72, 72);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The bright centre sits up and left of the disc's own centre (36, 36), which makes the disc
    // look lit from that side. Past radius 44 the colour stays BrandDark.
    QRadialGradient g(QPointF(30, 26), 44);
    g.setColorAt(0, QColor(70, 150, 225));
    g.setColorAt(1, BrandDark);
    p.setPen(QPen(Light, 2));
    p.setBrush(g);
    p.drawEllipse(QRectF(2, 2, 68, 68));
    playerMark(p, QPointF(36, 36), 18, Qt::white);
    return image;
}

// The 25 x 15 buttons of the title band.
QImage titleButton(bool close, bool hover)
{
    QImage image = canvas(25, 15);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (hover) {
        p.setPen(Qt::NoPen);
        p.setBrush(close ? QColor(210, 60, 50) : QColor(255, 255, 255, 70));
        p.drawRoundedRect(QRectF(0.5, 0.5, 24, 14), 3, 3);
    }
    p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
    if (close) {
        // Both strokes cross at (12.5, 7.5), the exact middle of the 25 x 15 button.
        p.drawLine(QPointF(9, 4), QPointF(16, 11));
        p.drawLine(QPointF(16, 4), QPointF(9, 11));
    } else {
        p.drawLine(QPointF(8, 10.5), QPointF(17, 10.5));
    }
    return image;
}

}

KOVA_ART("images/MainPlayWin.png", playerBackground);
KOVA_ART("images/MainWinTop.png", playerTopBand);
KOVA_ART("images/Logo.png", playerLogo);
KOVA_ART("images/MainMinWin.png", playerMini);
// The arguments are close, then hover. Commas in these lambdas must stay inside parentheses, or
// the preprocessor takes them as separators between macro arguments.
KOVA_ART("images/MinWinBtn.png", [] { return titleButton(false, false); });
KOVA_ART("images/MinWinBtnHover.png", [] { return titleButton(false, true); });
KOVA_ART("images/CloseWinBtn.png", [] { return titleButton(true, false); });
KOVA_ART("images/CloseWinBtnHover.png", [] { return titleButton(true, true); });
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
