// Pictures of the screen curtains and the compass: the curtains' grab handles (a bar with
// an arrow over it) and the compass's handle and two legs, drawn on white, which the
// compass masks out; the panel's curtain buttons.
#include "ArtKit.h"

#include <QPainterPath>
#include <QPolygonF>

using namespace ArtKit;

namespace {
const QColor HandleTop(215, 215, 215);
const QColor HandleBottom(170, 170, 170);

// A handle bar the curtain is pulled by: a rounded grey tab with three grip lines.
QImage curtainBar(int w, int h)
{
    QImage image = canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, HandleTop);
    g.setColorAt(1, HandleBottom);
    p.setPen(QPen(QColor(95, 95, 95), 1));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 6, 6);
    p.setPen(QPen(QColor(90, 90, 90), 1.5, Qt::SolidLine, Qt::RoundCap));
    const bool across = w > h;
    for (int i = -1; i <= 1; ++i) {
        if (across)
            p.drawLine(QPointF(8, h / 2.0 + i * 5), QPointF(15, h / 2.0 + i * 5));
        else
            p.drawLine(QPointF(w / 2.0 + i * 5, 8), QPointF(w / 2.0 + i * 5, 15));
    }
    return image;
}

// A white arrow with a dark rim, pointing the way the handle pushes its curtain back;
// angle 0 points up, then clockwise.
QImage curtainArrow(int w, int h, qreal angle)
{
    QImage image = canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(w / 2.0, h / 2.0);
    p.rotate(angle);
    QPainterPath arrow;
    arrow.moveTo(0, -12);
    arrow.lineTo(13, 2);
    arrow.lineTo(5, 2);
    arrow.lineTo(5, 11);
    arrow.lineTo(-5, 11);
    arrow.lineTo(-5, 2);
    arrow.lineTo(-13, 2);
    arrow.closeSubpath();
    p.setPen(QPen(QColor(40, 40, 40), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawPath(arrow);
    return image;
}

// A picture drawn smooth, then made hard-edged on white: white is the compass's masked
// colour, so no half-white fringe may stay round the parts.
QImage onWhite(const QImage &drawn)
{
    QImage image(drawn.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    const QImage straight = drawn.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = straight.pixel(x, y);
            if (qAlpha(c) < 128)
                continue;
            QRgb solid = qRgb(qRed(c), qGreen(c), qBlue(c));
            if (solid == qRgb(255, 255, 255))
                solid = qRgb(254, 254, 254);
            image.setPixel(x, y, solid);
        }
    }
    return image;
}

const QColor Metal(120, 130, 140);
const QColor MetalLight(200, 205, 212);
const QColor MetalDark(60, 66, 74);

// The grip at the top of the compass, 16 x 44: a knurled cylinder.
QImage compassHandle()
{
    QImage image = canvas(16, 44);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 16, 0);
    g.setColorAt(0, MetalDark);
    g.setColorAt(0.45, MetalLight);
    g.setColorAt(1, MetalDark);
    p.setPen(QPen(MetalDark, 1));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(2, 0.5, 12, 43), 4, 4);
    p.setPen(QPen(MetalDark, 1));
    for (int y = 6; y < 40; y += 4)
        p.drawLine(QPointF(3, y), QPointF(13, y));
    return onWhite(image);
}

// A leg from the hinge to its tip with the grab knob on an arm beside it; the legs share
// their hinge with the handle above. Coordinates are the leg picture's own (88 x 212).
void compassLeg(QPainter &p, QPointF hinge, QPointF tip, QPointF knob)
{
    QLineF leg(hinge, tip);
    QLineF normal = leg.normalVector().unitVector();
    const QPointF side(normal.dx() * 5, normal.dy() * 5);
    QPolygonF body({hinge + side, hinge - side, tip - side * 0.4 - QPointF(0, 18),
                    tip + side * 0.4 - QPointF(0, 18)});
    QLinearGradient g(hinge - side, hinge + side);
    g.setColorAt(0, MetalDark);
    g.setColorAt(0.5, MetalLight);
    g.setColorAt(1, Metal);
    p.setPen(QPen(MetalDark, 1));
    p.setBrush(g);
    p.drawPolygon(body);
    // The arm out to the knob, level with it.
    const QPointF onLeg = leg.pointAt((knob.y() - hinge.y()) / (tip.y() - hinge.y()));
    p.setPen(QPen(MetalDark, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(onLeg, knob);
    p.setPen(QPen(MetalDark, 1));
    p.setBrush(QColor(225, 140, 40));
    p.drawEllipse(knob, 7, 7);
    // The hinge, with the neck up to the handle.
    p.setPen(QPen(MetalDark, 1));
    p.setBrush(Metal);
    p.drawRect(QRectF(hinge.x() - 4, 12, 8, hinge.y() - 12));
    p.drawEllipse(hinge, 10, 10);
    p.setBrush(MetalLight);
    p.drawEllipse(hinge, 3, 3);
}

// The needle leg: hinge (55, 35), needle point (34, 212), knob (18, 160).
QImage compassNeedleLeg()
{
    QImage image = canvas(88, 212);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF tip(34, 211.5);
    compassLeg(p, QPointF(55, 35), tip, QPointF(18, 160));
    p.setPen(QPen(QColor(30, 30, 30), 1.2));
    p.setBrush(QColor(170, 170, 175));
    p.drawPolygon(QPolygonF({tip - QPointF(3, 19), tip - QPointF(-3, 19), tip}));
    return onWhite(image);
}

// The pencil leg: hinge (48, 35), lead point (63, 212), knob (79, 160).
QImage compassPencilLeg()
{
    QImage image = canvas(88, 212);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF tip(63, 211.5);
    compassLeg(p, QPointF(48, 35), tip, QPointF(79, 160));
    // The pencil in its clamp: wood, then the lead.
    p.setPen(QPen(QColor(90, 60, 20), 1));
    p.setBrush(QColor(240, 200, 120));
    p.drawPolygon(QPolygonF({tip - QPointF(5, 26), tip - QPointF(-5, 26), tip - QPointF(-2, 6),
                             tip - QPointF(2, 6)}));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 40, 40));
    p.drawPolygon(QPolygonF({tip - QPointF(2, 6), tip - QPointF(-2, 6), tip}));
    return onWhite(image);
}

// The panel's curtain buttons (32 x 32, white line glyphs like the panel's others): a
// screen with the part the curtain covers filled.
QImage curtainButton(int kind)
{
    QImage image = canvas(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(2, 2);
    p.setPen(QPen(Qt::white, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QRectF screen(2, 3, 12, 10);
    p.setBrush(QColor(255, 255, 255, 150));
    switch (kind) {
    case 0:   // free: curtains all round an opening
        p.drawRect(screen);
        p.setBrush(QColor(28, 78, 140));
        p.drawRect(QRectF(5, 6, 6, 4));
        break;
    case 1:   // one-sided: the top pulled down
        p.setBrush(Qt::NoBrush);
        p.drawRect(screen);
        p.setBrush(QColor(255, 255, 255, 150));
        p.drawRect(QRectF(2, 3, 12, 5));
        p.drawLine(QPointF(8, 9.5), QPointF(8, 12));
        break;
    default:   // movable: one block on the screen
        p.setBrush(Qt::NoBrush);
        p.drawRect(screen);
        p.setBrush(QColor(255, 255, 255, 150));
        p.drawRect(QRectF(4, 5, 6, 5));
        break;
    }
    return image;
}
}

KOVA_ART("images/screen_horizontal.png", [] { return curtainBar(77, 38); });
KOVA_ART("images/screen_vertical.png", [] { return curtainBar(38, 77); });
KOVA_ART("images/screen_up.png", [] { return curtainArrow(77, 38, 0); });
KOVA_ART("images/screen_down.png", [] { return curtainArrow(73, 38, 180); });
KOVA_ART("images/screen_left.png", [] { return curtainArrow(38, 77, 270); });
KOVA_ART("images/screen_right.png", [] { return curtainArrow(38, 77, 90); });
KOVA_ART("images/jhyuangui.png", compassHandle);
KOVA_ART("images/jhyuangui1.png", compassNeedleLeg);
KOVA_ART("images/jhyuangui2.png", compassPencilLeg);
KOVA_ART("images/panel/teach_curtain_free.png", [] { return curtainButton(0); });
KOVA_ART("images/panel/teach_curtain_side.png", [] { return curtainButton(1); });
KOVA_ART("images/panel/teach_curtain_block.png", [] { return curtainButton(2); });
