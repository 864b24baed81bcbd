// Pictures of the cloud's information cards, detail windows and online previews.
#include "ArtKit.h"

#include <QPainterPath>

using namespace ArtKit;

namespace {

// The small brand mark with the program's name, 99 x 25, for title strips.
QImage cardsLogo()
{
    QImage image = canvas(99, 25);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    panel(p, QRectF(1, 2, 21, 21), Brand, BrandDark, 5);
    p.setPen(QPen(Light, 2, Qt::SolidLine, Qt::RoundCap));
    QPainterPath stroke;
    stroke.moveTo(6, 16);
    stroke.cubicTo(9, 6, 14, 20, 18, 8);
    p.drawPath(stroke);
    QFont font;
    font.setPixelSize(13);
    font.setBold(true);
    p.setFont(font);
    p.setPen(BrandDark);
    p.drawText(QRectF(27, 0, 72, 25), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("云资源"));
    return image;
}

// A window body: a light rounded card with a brand strip along its top edge.
QImage cardsWindowBack(int w, int h, int strip)
{
    QImage image = canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    panel(p, QRectF(0.5, 0.5, w - 1, h - 1), QColor(250, 252, 255), QColor(226, 236, 248), 8);
    QLinearGradient band(0, 0, 0, strip);
    band.setColorAt(0, QColor(232, 241, 252));
    band.setColorAt(1, QColor(210, 226, 246));
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(1, 1, w - 2, strip + 8), 8, 8);
    QPainterPath square;
    square.addRect(QRectF(1, strip, w - 2, 8));
    p.fillPath(rounded.subtracted(square), band);
    p.fillRect(QRectF(8, strip, w - 16, 1), QColor(180, 200, 226));
    return image;
}

// The preview's top bar: a brand band with a lighter sheen.
QImage cardsTopBar()
{
    const int w = 760, h = 25;
    QImage image = canvas(w, h);
    QPainter p(&image);
    QLinearGradient band(0, 0, 0, h);
    band.setColorAt(0, Brand.lighter(115));
    band.setColorAt(1, BrandDark);
    p.fillRect(QRectF(0, 0, w, h), band);
    p.fillRect(QRectF(0, 0, w, 1), QColor(255, 255, 255, 90));
    return image;
}

// The "Watch online" button of 82 x 23: a play mark on the button's colour.
QImage cardsPlayButton(const QColor &colour, bool coin)
{
    QImage image = canvas(82, 23);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    panel(p, QRectF(0.5, 0.5, 81, 22), colour.lighter(125), colour, 4);
    const QPointF c(11, 11.5);
    if (coin) {
        p.setPen(QPen(Light, 1.5));
        p.setBrush(QColor(255, 214, 90));
        p.drawEllipse(c, 5, 5);
        return image;
    }
    QPainterPath play;
    play.moveTo(c + QPointF(-3, -5));
    play.lineTo(c + QPointF(5, 0));
    play.lineTo(c + QPointF(-3, 5));
    play.closeSubpath();
    p.fillPath(play, Light);
    return image;
}

}

KOVA_ART("images/msg_logo.png", cardsLogo);
KOVA_ART("images/detail_back.png", [] { return cardsWindowBack(760, 531, 27); });
KOVA_ART("images/play_back.png", [] { return cardsWindowBack(763, 780, 25); });
KOVA_ART("images/Viewtop.png", cardsTopBar);
KOVA_ART("images/play.png", [] { return cardsPlayButton(QColor(24, 140, 110), false); });
KOVA_ART("images/onlyplay.png", [] { return cardsPlayButton(QColor(120, 90, 190), false); });
KOVA_ART("images/wealthorscorebk.png", [] { return cardsPlayButton(QColor(200, 120, 40), true); });
