// Pictures of the shortcut window, the pen colour palette and the picture buttons.
#include "ArtKit.h"

#include <QPainterPath>

using namespace ArtKit;

namespace {
// Paints pictures at run time with QPainter and registers each under an image path. The drawing
// functions share one shape: make a canvas, paint on it, return it; where a picture has several
// states, a Look or a flag picks the colours. Registration takes two routes. Pictures with a name
// of their own go through KOVA_ART at the end, while the pen pictures come from the Pens table,
// which addPens walks when pensAdded is initialised.
enum class Look { Normal, Hover, Pressed };

QImage shortcutBackground()
{
    QImage image = canvas(788, 600);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    panel(p, QRectF(0, 0, 788, 600), QColor(250, 252, 255), QColor(232, 240, 248), 10);
    // The title band behind the close button and the column header.
    QPainterPath band;
    // All four corners are rounded here, although only the upper two are meant to stay so.
    band.addRoundedRect(QRectF(2, 2, 784, 38), 9, 9);
    p.fillPath(band, Brand);
    // The lower corners start to curve at y 31 (40 less the radius of 9). This strip from y 30 to
    // 40 fills them in, so the band ends in a straight edge. It must keep the band's own left,
    // right and bottom edges.
    p.fillRect(QRectF(2, 30, 784, 10), Brand);
    p.setPen(QPen(QColor(200, 212, 226), 1));
    p.drawLine(QPointF(10, 72), QPointF(778, 72));
    return image;
}

QImage closeButton(Look look)
{
    QImage image = canvas(22, 22);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Only Normal is told apart, so Hover and Pressed both give the red disc.
    p.setBrush(look == Look::Normal ? QColor(255, 255, 255, 60) : QColor(210, 60, 50));
    p.drawEllipse(QRectF(1, 1, 20, 20));
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(7, 7), QPointF(15, 15));
    p.drawLine(QPointF(15, 7), QPointF(7, 15));
    return image;
}

QImage defaultButton(Look look)
{
    QImage image = canvas(84, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // One base colour for each state. The panel runs from a lighter shade of it to the colour
    // itself, so a change here carries the shading along.
    const QColor body = look == Look::Normal ? Brand : look == Look::Hover ? Brand.lighter(120)
                                                                            : BrandDark;
    panel(p, QRectF(0, 0, 84, 32), body.lighter(110), body, 6);
    p.setPen(Qt::white);
    QFont font = p.font();
    // A size in pixels keeps the word in proportion to the 84 x 32 picture whatever the screen's
    // resolution.
    font.setPixelSize(14);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(0, 0, 84, 32), Qt::AlignCenter, QStringLiteral("Default"));
    return image;
}

// A picture button's state: a soft rounded square over the button's picture.
QImage buttonState(Look look)
{
    QImage image = canvas(38, 38);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The inset leaves room for the outline: a 1.5 wide pen on an edge at 1.5 reaches out to 0.75,
    // still inside the canvas.
    path.addRoundedRect(QRectF(1.5, 1.5, 35, 35), 6, 6);
    // Every look but Pressed takes the lighter branch. Both fills are translucent, so what lies
    // under the picture stays visible.
    if (look == Look::Pressed) {
        p.fillPath(path, QColor(14, 62, 120, 120));
        p.setPen(QPen(BrandDark, 1.5));
    } else {
        p.fillPath(path, QColor(24, 110, 190, 60));
        p.setPen(QPen(Brand, 1.5));
    }
    // No brush has been set, so this adds the outline alone and leaves the fill as it is.
    p.drawPath(path);
    return image;
}

QImage paletteBackground()
{
    QImage image = canvas(94, 486);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    panel(p, QRectF(4, 0, 86, 486), QColor(40, 80, 130, 235), QColor(22, 50, 92, 235), 12);
    return image;
}

// A pen-colour button: a crayon pointing left, its tip and band in the colour; the
// checked picture adds a light ring and a tick.
QImage crayon(const QColor &colour, bool checked)
{
    QImage image = canvas(54, 76);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The body's left edge at x 16 is also the base of the tip, and both are centred on y 38, so
    // the parts must be moved together.
    const QRectF body(16, 26, 34, 24);
    QPainterPath tip;
    tip.moveTo(16, 26);
    tip.lineTo(3, 38);
    tip.lineTo(16, 50);
    tip.closeSubpath();
    p.setPen(QPen(QColor(0, 0, 0, 90), 1));
    p.setBrush(QColor(246, 240, 226));
    p.drawPath(tip);
    QPainterPath point;
    // The coloured point lies on the slopes of the tip. The upper slope falls 12 over 13 pixels,
    // so at x 8 it is at 26 + 12 * 8 / 13, about 33.4; the lower one mirrors it at 42.6.
    point.moveTo(8, 33.4);
    point.lineTo(3, 38);
    point.lineTo(8, 42.6);
    point.closeSubpath();
    // This brush fills both the point and the body; the two bands after them take a darker shade.
    p.setBrush(colour);
    p.drawPath(point);
    p.drawRoundedRect(body, 3, 3);
    p.setBrush(colour.darker(125));
    p.drawRect(QRectF(22, 26, 4, 24));
    p.drawRect(QRectF(40, 26, 4, 24));
    if (checked) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(255, 255, 255, 230), 2.5));
        // The ring goes round the whole crayon, tip included. With its 2.5 wide pen it spans x
        // 0.25 to 53.75 and so just fits the 54 pixel width.
        p.drawRoundedRect(QRectF(1.5, 22, 51, 32), 8, 8);
        // The tick must stand out from the body. Yellow has a grey value of 202 and white 255, so
        // they get a dark tick; the other colours in Pens stay under 150 (light blue is nearest
        // with 145) and get a white one.
        const bool light = qGray(colour.rgb()) > 150;
        p.setPen(QPen(light ? QColor(40, 40, 40) : Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap,
                      Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(27, 38), QPointF(31, 42), QPointF(38, 33)}));
    }
    return image;
}

// Tool-panel glyphs, white on the panel's blue, 32 x 32.
QImage shortcutGlyph()
{
    QImage image = canvas(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawRoundedRect(QRectF(3, 8, 26, 17), 3, 3);
    // Dots at x 9, 14, 19 and 24; the round cap of the 2 wide pen makes each point a small disc.
    for (int i = 0; i < 4; ++i)
        p.drawPoint(QPointF(9 + i * 5, 13));
    p.drawLine(QPointF(10, 20), QPointF(22, 20));
    return image;
}

QImage paletteGlyph()
{
    QImage image = canvas(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(Qt::NoBrush);
    QPainterPath board;
    board.addEllipse(QRectF(3, 4, 26, 23));
    QPainterPath hole;
    hole.addEllipse(QRectF(18, 17, 6, 6));
    // The hole lies wholly inside the board, so subtracting it leaves an outer and an inner
    // outline. With no brush both are only stroked.
    p.drawPath(board.subtracted(hole));
    const QColor dots[4] = {QColor(255, 0, 0), QColor(255, 229, 0), QColor(0, 236, 25),
                            QColor(0, 124, 255)};
    // Positions pair with dots by index, and the loop below runs over the same four.
    const QPointF at[4] = {QPointF(10, 12), QPointF(16, 9), QPointF(22, 11), QPointF(9, 19)};
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i) {
        p.setBrush(dots[i]);
        p.drawEllipse(at[i], 2.6, 2.6);
    }
    return image;
}

// One pen colour with the two image paths, plain and checked, that its pictures are registered
// under.
struct Pen
{
    const char *normal;
    const char *checked;
    QColor colour;
};
// The checked names differ in case and spelling, so they cannot be derived from the plain ones;
// each is registered exactly as written. The table must stay above pensAdded, because objects in
// one file are initialised in order of definition.
const Pen Pens[8] = {
    {"images/penBtnPic/black.png", "images/penBtnPic/black_checked.png", QColor(0, 0, 0)},
    {"images/penBtnPic/white.png", "images/penBtnPic/white_checked.png", QColor(255, 255, 255)},
    {"images/penBtnPic/red.png", "images/penBtnPic/red_Checked.png", QColor(255, 0, 0)},
    {"images/penBtnPic/yellow.png", "images/penBtnPic/yellow_checked.png", QColor(255, 229, 0)},
    {"images/penBtnPic/green.png", "images/penBtnPic/green_checked.png", QColor(0, 236, 25)},
    {"images/penBtnPic/lightBlue.png", "images/penBtnPic/lightBlue_checked.png", QColor(0, 212, 255)},
    {"images/penBtnPic/blue.png", "images/penBtnPic/blue_checked.png", QColor(0, 124, 255)},
    {"images/penBtnPic/purple.png", "images/penBtnPic/purple_chekcked.png", QColor(247, 0, 255)}};

// Registers two pictures for each entry of Pens. The result carries no information; it only gives
// pensAdded something to be initialised with.
int addPens()
{
    for (const Pen &pen : Pens) {
        // The callables capture this copy by value, so they do not depend on the loop's reference.
        const QColor colour = pen.colour;
        ArtKit::add(QString::fromLatin1(pen.normal), [colour] { return crayon(colour, false); });
        ArtKit::add(QString::fromLatin1(pen.checked), [colour] { return crayon(colour, true); });
    }
    return 0;
}
const int pensAdded = addPens();
}

KOVA_ART("images/shortccutbackground.png", shortcutBackground);
KOVA_ART("images/close_normal.png", [] { return closeButton(Look::Normal); });
KOVA_ART("images/close_press.png", [] { return closeButton(Look::Pressed); });
KOVA_ART("images/default_normal.png", [] { return defaultButton(Look::Normal); });
KOVA_ART("images/default_hover.png", [] { return defaultButton(Look::Hover); });
KOVA_ART("images/default_press.png", [] { return defaultButton(Look::Pressed); });
KOVA_ART("images/button-pressed.png", [] { return buttonState(Look::Pressed); });
KOVA_ART("images/button-hover.png", [] { return buttonState(Look::Hover); });
KOVA_ART("images/penBtnPic/penColorLabBkPic.png", paletteBackground);
KOVA_ART("images/panel/shortcut.png", shortcutGlyph);
KOVA_ART("images/panel/palette.png", paletteGlyph);
