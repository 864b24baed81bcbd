// Pictures of the board's tool panel and of the teaching tools: white line glyphs on the
// panel's dark-blue column, the magnifier's button strip and the recognition colour bars.
#include "ArtKit.h"

#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

using namespace ArtKit;

namespace {
// The button's size is tied to the scale in glyphImage: 16 grid units times 2 make 32. Changing
// one without the other would leave the glyphs too small or cut off.
const int Side = 32;

using Glyph = void (*)(QPainter &);

// A glyph drawn on a 16 x 16 grid, scaled into a 32 x 32 button picture.
QImage glyphImage(Glyph glyph)
{
    QImage image = canvas(Side, Side);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The scale applies to the pen as well, so a width of 1.2 comes out as 2.4 pixels. Glyphs that
    // set their own pen are scaled the same way.
    p.scale(2, 2);
    p.setPen(QPen(Qt::white, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // Every glyph starts from this pen and an empty brush on a fresh painter, so whatever it
    // changes cannot reach another picture.
    glyph(p);
    return image;
}

void arrowCursor(QPainter &p)
{
    p.drawPolygon(QPolygonF({{4, 2}, {4, 13}, {7, 10}, {9.5, 14.5}, {11, 13.5}, {8.5, 9.5},
                             {12, 9.5}}));
}
void pen(QPainter &p)
{
    p.drawLine(QPointF(3, 13), QPointF(12, 4));
    p.drawLine(QPointF(10, 2.5), QPointF(13.5, 6));
    p.drawLine(QPointF(2.5, 13.5), QPointF(4.5, 13));
}
void brush(QPainter &p)
{
    QPainterPath s;
    s.moveTo(2, 13);
    s.cubicTo(5, 8, 8, 14, 14, 3);
    // Nearly twice the usual width, 4.4 pixels in the finished picture, sets the brush stroke
    // apart from the pen's thin line.
    p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(s);
}
void spray(QPainter &p)
{
    p.drawRect(QRectF(3, 7, 5, 7));
    p.drawLine(QPointF(4, 7), QPointF(4, 5));
    // A point takes the shape of the pen's tip. With the round cap each becomes a round dot 2.4
    // pixels across.
    for (const QPointF &d : {QPointF(11, 4), QPointF(13, 6), QPointF(11, 8), QPointF(14, 9),
                             QPointF(12, 11)})
        p.drawPoint(d);
}
void fill(QPainter &p)
{
    p.drawPolygon(QPolygonF({{3, 8}, {8, 3}, {13, 8}, {8, 13}}));
    p.drawLine(QPointF(13, 10), QPointF(13, 13));
}
void line(QPainter &p)
{
    p.drawLine(QPointF(2, 13), QPointF(14, 3));
}
// Draws an arrowhead as two strokes along the axes from the tip. The signs of dx and dy must lead
// back towards the line's other end: for the tip (14, 3), -4 and 4 give strokes to (10, 3) and
// (14, 7).
void head(QPainter &p, const QPointF &tip, qreal dx, qreal dy)
{
    p.drawLine(tip, tip + QPointF(dx, 0));
    p.drawLine(tip, tip + QPointF(0, dy));
}
void arrow(QPainter &p)
{
    line(p);
    head(p, QPointF(14, 3), -4, 4);
}
// Adds a head at the lower left end of what arrow() draws, so the ends of line() are repeated here
// and in arrow() and must move together.
void doubleArrow(QPainter &p)
{
    arrow(p);
    head(p, QPointF(2, 13), 4, -4);
}
void measure(QPainter &p)
{
    p.drawRect(QRectF(1.5, 5.5, 13, 5));
    // Ticks stand at 4, 6, 8, 10 and 12. Those divisible by 4 are 3 long and the two between them
    // 2 long.
    for (int x = 4; x <= 12; x += 2)
        p.drawLine(QPointF(x, 5.5), QPointF(x, x % 4 == 0 ? 8.5 : 7.5));
}
void eraser(QPainter &p)
{
    p.drawPolygon(QPolygonF({{2, 11}, {8, 4}, {14, 9}, {9, 14}, {5, 14}}));
    p.drawLine(QPointF(5, 8), QPointF(11, 13));
}
void eraserRect(QPainter &p)
{
    // This replaces the pen from glyphImage, as the dashes mark a selection frame instead of a
    // solid shape.
    p.setPen(QPen(Qt::white, 1.2, Qt::DashLine));
    p.drawRect(QRectF(2.5, 3.5, 11, 9));
}
void shapes(QPainter &p)
{
    p.drawEllipse(QRectF(2, 2, 7, 7));
    p.drawRect(QRectF(7, 7, 7, 7));
}
void text(QPainter &p)
{
    p.drawLine(QPointF(3, 3), QPointF(13, 3));
    p.drawLine(QPointF(8, 3), QPointF(8, 14));
}
// A lens with a handle that starts just outside its rim. magnifier() draws on top of it, so a
// change here shows in both pictures.
void teach(QPainter &p)
{
    p.drawEllipse(QRectF(2, 2, 9, 9));
    p.drawLine(QPointF(10, 10), QPointF(14, 14));
}
void circle(QPainter &p) { p.drawEllipse(QRectF(2.5, 2.5, 11, 11)); }
void ellipse(QPainter &p) { p.drawEllipse(QRectF(1.5, 4.5, 13, 7)); }
void outline(QPainter &p) { p.drawRect(QRectF(3, 3, 10, 10)); }
void solid(QPainter &p)
{
    // Apart from this brush the square is the one outline() draws, so the two pictures differ only
    // in the filling.
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3, 3, 10, 10));
}
void equalTriangle(QPainter &p) { p.drawPolygon(QPolygonF({{8, 2.5}, {14, 13}, {2, 13}})); }
void rightTriangle(QPainter &p) { p.drawPolygon(QPolygonF({{3, 2.5}, {13, 13}, {3, 13}})); }
void threeTriangle(QPainter &p) { p.drawPolygon(QPolygonF({{5, 3}, {14, 13}, {2, 11}})); }
// The small ring marks the first corner of threeTriangle(), whose coordinates are repeated here
// and have to follow if that corner moves.
void customTriangle(QPainter &p)
{
    threeTriangle(p);
    p.drawPoint(QPointF(5, 3));
    p.drawEllipse(QPointF(5, 3), 1, 1);
}
void square(QPainter &p) { p.drawRect(QRectF(3, 3, 10, 10)); }
void rect(QPainter &p) { p.drawRect(QRectF(1.5, 4.5, 13, 7)); }
void rhombus(QPainter &p) { p.drawPolygon(QPolygonF({{8, 2}, {14, 8}, {8, 14}, {2, 8}})); }
void trapezia(QPainter &p) { p.drawPolygon(QPolygonF({{5, 4}, {11, 4}, {14, 12}, {2, 12}})); }
void paralle(QPainter &p) { p.drawPolygon(QPolygonF({{5, 4}, {14, 4}, {11, 12}, {2, 12}})); }
// Returns the corners of a regular polygon with n sides, radius 6, around (8, 8.5). An n of zero
// or less gives an empty polygon.
QPolygonF regular(int n)
{
    QPolygonF poly;
    for (int i = 0; i < n; ++i) {
        // Starting at -90 degrees puts the first corner at the top, since y grows downwards. For n
        // = 5 the first is (8, 2.5) and the second, at -18 degrees, about (13.7, 6.6). M_PI comes
        // first in the product, so the division by n is not an integer one.
        const qreal a = -M_PI / 2 + 2 * M_PI * i / n;
        poly << QPointF(8 + 6 * std::cos(a), 8.5 + 6 * std::sin(a));
    }
    return poly;
}
void pentagon(QPainter &p) { p.drawPolygon(regular(5)); }
void hexagon(QPainter &p) { p.drawPolygon(regular(6)); }
void freePolygon(QPainter &p)
{
    p.drawPolygon(QPolygonF({{2, 6}, {7, 2}, {14, 5}, {12, 13}, {5, 11}}));
}
void spotlight(QPainter &p)
{
    p.setBrush(QColor(255, 255, 255, 70));
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    // The brush is cleared so that the circle is only an outline over the veil and does not
    // lighten it a second time.
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(4, 4, 8, 8));
}
void magnifier(QPainter &p)
{
    teach(p);
    // The plus is centred on (6.5, 6.5), the middle of the lens that teach() draws.
    p.drawLine(QPointF(4.5, 6.5), QPointF(8.5, 6.5));
    p.drawLine(QPointF(6.5, 4.5), QPointF(6.5, 8.5));
}
void camera(QPainter &p)
{
    p.drawRoundedRect(QRectF(1.5, 4.5, 13, 9), 1.5, 1.5);
    p.drawEllipse(QRectF(5.5, 6.5, 5, 5));
    p.drawLine(QPointF(5, 4.5), QPointF(6.5, 2.5));
    p.drawLine(QPointF(6.5, 2.5), QPointF(9.5, 2.5));
    p.drawLine(QPointF(9.5, 2.5), QPointF(11, 4.5));
}
void region(QPainter &p)
{
    p.setPen(QPen(Qt::white, 1.2, Qt::DashLine));
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    // Back to a solid pen, or the circle would be dashed like the frame around it.
    p.setPen(QPen(Qt::white, 1.2));
    p.drawEllipse(QRectF(5.5, 5.5, 5, 5));
}
void protractor(QPainter &p)
{
    // drawArc takes the box of the full circle, of which only the upper half is drawn. Its centre
    // is at y 10.5, so the base line below meets both ends of the arc.
    p.drawArc(QRectF(1.5, 4, 13, 13), 0, 180 * 16);
    p.drawLine(QPointF(1.5, 10.5), QPointF(14.5, 10.5));
}
// setSquare and ruler borrow the shapes of rightTriangle and measure, so editing either of those
// changes an instrument's picture too.
void setSquare(QPainter &p) { rightTriangle(p); }
void ruler(QPainter &p) { measure(p); }
void compass(QPainter &p)
{
    p.drawLine(QPointF(8, 2), QPointF(3, 14));
    p.drawLine(QPointF(8, 2), QPointF(13, 14));
    p.drawEllipse(QPointF(8, 2), 1, 1);
}
void script(QPainter &p)
{
    QPainterPath s;
    s.moveTo(2, 11);
    s.cubicTo(4, 2, 6, 14, 8, 7);
    s.cubicTo(10, 1, 12, 14, 14, 8);
    p.drawPath(s);
}
void graph(QPainter &p)
{
    p.drawEllipse(QRectF(2, 2, 6, 6));
    p.drawPolygon(QPolygonF({{11, 8}, {14, 14}, {8, 14}}));
}
void equation(QPainter &p)
{
    p.drawLine(QPointF(3, 6), QPointF(13, 6));
    p.drawLine(QPointF(3, 10), QPointF(13, 10));
}
void other(QPainter &p)
{
    for (qreal x : {4.0, 8.0, 12.0})
        p.drawEllipse(QPointF(x, 8), 1, 1);
}
void note(QPainter &p)
{
    p.drawRect(QRectF(3, 1.5, 10, 13));
    for (qreal y : {5.0, 8.0, 11.0})
        p.drawLine(QPointF(5, y), QPointF(11, y));
}
void board(QPainter &p)
{
    p.setBrush(QColor(255, 255, 255, 60));
    p.drawRect(QRectF(1.5, 2.5, 13, 9));
    p.drawLine(QPointF(5, 14), QPointF(8, 11.5));
    p.drawLine(QPointF(11, 14), QPointF(8, 11.5));
}
void desk(QPainter &p) { p.drawRect(QRectF(1.5, 2.5, 13, 11)); }
void dark(QPainter &p)
{
    p.setBrush(Qt::white);
    // The pie starts at the top and turns 180 degrees anticlockwise, which fills the left half.
    // The brush must be cleared before the full circle, or that would fill the right half as well.
    p.drawPie(QRectF(2, 2, 12, 12), 90 * 16, 180 * 16);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(2, 2, 12, 12));
}
void colour(QPainter &p)
{
    const QColor colours[3] = {QColor(235, 70, 60), QColor(80, 190, 90), QColor(70, 140, 235)};
    for (int i = 0; i < 3; ++i) {
        p.setBrush(colours[i]);
        // The middle circle sits 4 lower than its neighbours. They are 7 wide but only 4 apart,
        // and the colours are opaque, so a later circle covers part of the one before.
        p.drawEllipse(QRectF(2 + i * 4, 3 + (i % 2) * 4, 7, 7));
    }
}
void language(QPainter &p)
{
    p.drawEllipse(QRectF(2, 2, 12, 12));
    p.drawEllipse(QRectF(5.5, 2, 5, 12));
    p.drawLine(QPointF(2, 8), QPointF(14, 8));
}
void exitTools(QPainter &p)
{
    p.drawLine(QPointF(4, 4), QPointF(12, 12));
    p.drawLine(QPointF(12, 4), QPointF(4, 12));
}

// Ties a picture's name to the function that draws it. The name holds only the part between
// images/panel/ and .png.
struct Named
{
    const char *name;
    Glyph glyph;
};
// One function may serve several names: pen and pen_plain look alike, and the outline and solid
// squares stand for every fill choice. A new button picture needs only a glyph function and a row
// here.
const Named Glyphs[] = {
    {"edit", arrowCursor}, {"pen", pen}, {"eraser", eraser}, {"shape", shapes},
    {"text", text}, {"teach", teach}, {"pen_plain", pen}, {"pen_brush", brush},
    {"pen_spray", spray}, {"pen_fill", fill}, {"line_plain", line}, {"line_arrow", arrow},
    {"line_double", doubleArrow}, {"line_measure", measure}, {"eraser_stroke", eraser},
    {"eraser_rect", eraserRect}, {"eraser_object", eraser}, {"eraser_page", exitTools},
    {"shape_circle", circle}, {"shape_ellipse", ellipse}, {"fill_circle_outline", outline},
    {"fill_circle_solid", solid}, {"shape_equal_triangle", equalTriangle},
    {"shape_right_triangle", rightTriangle}, {"shape_three_triangle", threeTriangle},
    {"shape_custom_triangle", customTriangle}, {"fill_triangle_outline", outline},
    {"fill_triangle_solid", solid}, {"shape_square", square}, {"shape_rect", rect},
    {"shape_rhombus", rhombus}, {"shape_trapezia", trapezia}, {"shape_paralle", paralle},
    {"fill_rect_outline", outline}, {"fill_rect_solid", solid},
    {"shape_five_polygon", pentagon}, {"shape_six_polygon", hexagon},
    {"shape_free_polygon", freePolygon}, {"fill_polygon_outline", outline},
    {"fill_polygon_solid", solid}, {"teach_spotlight", spotlight},
    {"teach_magnifier", magnifier}, {"teach_snapshot", camera}, {"teach_region", region},
    {"instrument_protractor", protractor}, {"instrument_setsquare", setSquare},
    {"instrument_ruler", ruler}, {"instrument_compass", compass}, {"script", script},
    {"graph", graph}, {"equation", equation}, {"recog_other", other}, {"mode_note", note},
    {"mode_board", board}, {"mode_desk", desk}, {"dark", dark}, {"colour", colour},
    {"language", language}, {"exit", exitTools},
};

// The lambda is called on the spot, so the registration runs while this constant is initialised at
// program start. Glyphs therefore has to be defined above it. The 0 returned has no meaning.
const int Registered = [] {
    for (const Named &n : Glyphs) {
        const Glyph glyph = n.glyph;
        ArtKit::add(QStringLiteral("images/panel/%1.png").arg(QLatin1String(n.name)),
                    [glyph] { return glyphImage(glyph); });
    }
    return 0;
}();

// The panel's column: dark blue, lighter at the top.
QImage panelBack()
{
    QImage image = canvas(224, 613);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    panel(p, QRectF(0, 0, 224, 613), QColor(28, 78, 140, 235), QColor(12, 40, 80, 235), 10);
    return image;
}

// The magnifier's strip: zoom in, zoom out and back to 2, 30 px each.
QImage deformButtons()
{
    QImage image = canvas(90, 29);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 3; ++i) {
        // Each cell is inset by 1 within its 30 pixels, so neighbouring buttons are 2 apart. The
        // second one spans x 31 to 59, with its centre at (45, 14.5).
        const QRectF cell(i * 30 + 1, 1, 28, 27);
        panel(p, cell, Brand, BrandDark, 5);
        p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
        const QPointF c = cell.center();
        // The first two buttons share the horizontal bar. The upright added for the first alone
        // turns its minus into a plus.
        if (i < 2)
            p.drawLine(c - QPointF(7, 0), c + QPointF(7, 0));
        if (i == 0)
            p.drawLine(c - QPointF(0, 7), c + QPointF(0, 7));
        if (i == 2) {
            // Back to 2: a circular arrow.
            p.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap));
            // The arc runs anticlockwise from 60 to 350 degrees and leaves a gap of 70 at the
            // upper right. Its start lies at 6 times the cosine and sine of 60 degrees, about (3,
            // -5.2) from the centre, which is where the two strokes of the arrowhead meet.
            p.drawArc(QRectF(c - QPointF(6, 6), QSizeF(12, 12)), 60 * 16, 290 * 16);
            p.drawLine(c + QPointF(3, -5.2), c + QPointF(6.5, -6.5));
            p.drawLine(c + QPointF(3, -5.2), c + QPointF(4, -1.5));
        }
    }
    return image;
}

// The colour bar behind the recognition colours, one tint per recogniser.
QImage colourBar(const QColor &tint)
{
    QImage image = canvas(200, 28);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The tint itself is the lower end of the gradient and a version 30 percent brighter the upper
    // one, so a caller picks just one colour per bar.
    panel(p, QRectF(0, 0, 200, 28), tint.lighter(130), tint, 6);
    return image;
}
}

KOVA_ART("images/panel/panel_back.png", panelBack);
KOVA_ART("images/deformbutton.png", deformButtons);
KOVA_ART("images/b_scriptcolorbackimage.png", [] { return colourBar(QColor(40, 110, 70)); });
KOVA_ART("images/b_graphcolorbackimage.png", [] { return colourBar(QColor(40, 80, 140)); });
KOVA_ART("images/b_equationcolorbackimage.png", [] { return colourBar(QColor(120, 60, 130)); });
