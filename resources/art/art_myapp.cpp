// Pictures of the application desktop's tool bar: the bar itself, its round add, sync
// and delete buttons, the page arrows and the go-to-page box with its field and button.
#include "ArtKit.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QPolygonF>

using namespace ArtKit;

namespace {

// A translucent bar across the foot of the page.
QImage myAppBar()
{
    QImage image = canvas(188, 52);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The band covers only y 12 to 42 of the 52 rows, so 12 rows above it and 10 below stay as
    // canvas() made them.
    panel(p, QRectF(0, 12, 188, 30), QColor(255, 255, 255, 70), QColor(255, 255, 255, 35), 15);
    return image;
}

using MyAppGlyph = void (*)(QPainter &);

// A round 20 x 20 button with a white glyph; brighter and ringed when hovered.
QImage myAppRound(MyAppGlyph glyph, bool hover)
{
    QImage image = canvas(20, 20);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The outline is centred on an ellipse from 1 to 19, so its 1.2 width reaches from 0.4 to 19.6
    // and is not cut at the picture's edge.
    p.setPen(QPen(QColor(255, 255, 255, hover ? 230 : 150), 1.2));
    p.setBrush(hover ? Brand : QColor(14, 62, 120, 150));
    p.drawEllipse(QRectF(1, 1, 18, 18));
    // The glyph inherits this pen and the empty brush. Without the brush reset, a closed shape in
    // a glyph would be filled with the disc's colour.
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    glyph(p);
    return image;
}

// The arms reach 4.5 either way from the disc's centre at (10, 10). With the round caps of the 2
// wide pen that is 5.5, well inside the disc's radius of 9.
void myAppPlus(QPainter &p)
{
    p.drawLine(QPointF(10, 5.5), QPointF(10, 14.5));
    p.drawLine(QPointF(5.5, 10), QPointF(14.5, 10));
}

void myAppMinus(QPainter &p)
{
    p.drawLine(QPointF(5.5, 10), QPointF(14.5, 10));
}

// Two half circles chasing each other.
void myAppSync(QPainter &p)
{
    // A thinner pen than the one myAppRound set keeps the gaps between arcs and arrowheads open at
    // this size.
    p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QRectF ring(5, 5, 10, 10);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The arcs
    // run from 30 to 180 and from 210 to 360 degrees, leaving a gap of 30 degrees before each.
    p.drawArc(ring, 30 * 16, 150 * 16);
    p.drawArc(ring, 210 * 16, 150 * 16);
    p.setBrush(Qt::white);
    // Each head sits where an arc ends and points the way it turns: down at the left, up at the
    // right. The second is the first turned half round (10, 10), so (5.5, 13) becomes (14.5, 7).
    p.drawPolygon(QPolygonF({{4, 10.5}, {7.5, 10.5}, {5.5, 13}}));
    p.drawPolygon(QPolygonF({{16, 9.5}, {12.5, 9.5}, {14.5, 7}}));
}

// A 10 x 11 page arrow pointing left or right.
QImage myAppArrow(bool right, bool hover)
{
    QImage image = canvas(10, 11);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(hover ? QColor(211, 69, 69) : QColor(255, 255, 255, 220));
    // The two triangles mirror each other about x = 5, so a change to one needs x replaced by 10 -
    // x in the other.
    p.drawPolygon(right ? QPolygonF({{2, 1}, {9, 5.5}, {2, 10}}) : QPolygonF({{8, 1}, {1, 5.5}, {8, 10}}));
    return image;
}

// The go-to-page box: a bubble over the page label with room for the field and button.
QImage myAppSkipBox()
{
    QImage image = canvas(191, 53);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(1, 1, 189, 36), 8, 8);
    QPainterPath pointer;
    // The pointer starts at y 36, one row inside the bubble, which ends at 37. The overlap lets
    // united() merge them into one outline, with no line drawn across the joint.
    pointer.addPolygon(QPolygonF({{143, 36}, {150, 43}, {157, 36}}));
    QLinearGradient g(0, 0, 0, 43);
    g.setColorAt(0, QColor(24, 110, 190, 235));
    g.setColorAt(1, QColor(14, 62, 120, 235));
    const QPainterPath shape = bubble.united(pointer);
    p.fillPath(shape, g);
    p.setPen(QPen(QColor(255, 255, 255, 150), 1));
    p.drawPath(shape);
    QFont font;
    font.setPixelSize(12);
    p.setFont(font);
    p.setPen(Light);
    // The first label ends at x 54 and the second starts at 96. That gap of 42 holds the 38 wide
    // myAppInput picture, and the space right of 126 holds the 48 wide button.
    p.drawText(QRectF(8, 9, 46, 20), Qt::AlignCenter, QStringLiteral("跳至"));
    p.drawText(QRectF(96, 9, 30, 20), Qt::AlignCenter, QStringLiteral("页"));
    return image;
}

QImage myAppInput()
{
    QImage image = canvas(38, 20);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 255, 255, 180), 1));
    p.setBrush(QColor(0, 20, 50, 120));
    // The half pixel inset puts the 1 pixel outline exactly on the outermost pixels instead of
    // smearing it over two.
    p.drawRoundedRect(QRectF(0.5, 0.5, 37, 19), 4, 4);
    return image;
}

// The 48 x 22 go button: normal, hovered, pressed.
QImage myAppGo(int state)
{
    QImage image = canvas(48, 22);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // State 2 is pressed, 1 is hovered and any other value gives the normal look. The pressed
    // gradient runs from dark to light, the reverse of the other two, and its label drops by one
    // pixel, so the button looks pushed in.
    const QColor top = state == 2 ? QColor(170, 50, 50) : state == 1 ? QColor(235, 100, 90) : QColor(220, 80, 70);
    const QColor bottom = state == 2 ? QColor(200, 70, 60) : state == 1 ? QColor(200, 70, 60) : QColor(180, 55, 50);
    panel(p, QRectF(0, 0, 48, 22), top, bottom, 6);
    QFont font;
    font.setPixelSize(12);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, state == 2 ? 1 : 0, 48, 22), Qt::AlignCenter, QStringLiteral("确定"));
    return image;
}

}

KOVA_ART("images/page_bk.png", myAppBar);
// The lambdas fix the glyph and hover arguments, so that each entry is a function without
// parameters, as myAppBar is.
KOVA_ART("images/jia.png", [] { return myAppRound(myAppPlus, false); });
KOVA_ART("images/jia_h.png", [] { return myAppRound(myAppPlus, true); });
KOVA_ART("images/appSync_btn.png", [] { return myAppRound(myAppSync, false); });
KOVA_ART("images/appSync_btn_h.png", [] { return myAppRound(myAppSync, true); });
KOVA_ART("images/jian.png", [] { return myAppRound(myAppMinus, false); });
KOVA_ART("images/jian_h.png", [] { return myAppRound(myAppMinus, true); });
KOVA_ART("images/zuo.png", [] { return myAppArrow(false, false); });
KOVA_ART("images/zuo_h.png", [] { return myAppArrow(false, true); });
KOVA_ART("images/you.png", [] { return myAppArrow(true, false); });
KOVA_ART("images/you_h.png", [] { return myAppArrow(true, true); });
KOVA_ART("images/skipPage_bk.png", myAppSkipBox);
KOVA_ART("images/page_input.png", myAppInput);
KOVA_ART("images/skip_btn.png", [] { return myAppGo(0); });
KOVA_ART("images/skip_btn_h.png", [] { return myAppGo(1); });
KOVA_ART("images/skip_btn_p.png", [] { return myAppGo(2); });
