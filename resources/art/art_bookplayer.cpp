// Pictures of the talking-book player: warm paper and wood, brown ink.
#include "ArtKit.h"

#include <QFont>
#include <QPainterPath>

using namespace ArtKit;

namespace {
// Paints the reader's keys, keypad, bars, slider parts and pages, and registers them under
// bookplayer/images/. The bar keys are table driven: the initialiser of registered walks the keys
// table and hands add a lambda for each look, which calls key, and key paints the tile, sets the
// pen and lets the row's glyph function draw into a square box. Keypad tiles are registered in the
// same initialiser through padKey. Single pictures have their own functions and are registered at
// the end. Glyph functions set neither pen nor brush, so they depend on what their caller left in
// the painter.
const QColor Ink(97, 62, 22);
const QColor Wood(176, 132, 84);
const QColor WoodDark(120, 82, 44);
const QColor Paper(244, 232, 208);
const QColor Cream(252, 246, 232);

// Selects the gradient, the outline strength and the ink of a key. Disabled pictures are
// registered just for table rows whose disabled flag is set.
enum class Look { Normal, Pressed, Disabled };
using Glyph = void (*)(QPainter &, const QRectF &);

// Takes the bare name, so a suffix has to be joined on before the call: "close_press" gives
// bookplayer/images/close_press.png.
QString file(const QString &name)
{
    return QStringLiteral("bookplayer/images/") + name + QStringLiteral(".png");
}

// Fills the bar with a vertical gradient, then draws a light line on the first pixel row and a
// dark one on row h - 1. Antialiasing stays off, which keeps these lines crisp.
QImage bar(int w, int h, const QColor &top, const QColor &bottom)
{
    QImage image = canvas(w, h);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(image.rect(), g);
    p.setPen(QPen(QColor(255, 255, 255, 90), 1));
    p.drawLine(0, 0, w, 0);
    p.setPen(QPen(QColor(60, 36, 10, 110), 1));
    p.drawLine(0, h - 1, w, h - 1);
    return image;
}

// Round caps extend a line by half the width at both ends, 1.2 pixels at the default, so glyphs
// need that much room around their end points.
QPen inkPen(const QColor &c, qreal width = 2.4)
{
    return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A rounded key of the reader's bars with its glyph in the middle square.
QImage key(int w, int h, Look look, Glyph glyph)
{
    QImage image = canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor top = look == Look::Pressed ? QColor(214, 178, 128)
                       : look == Look::Disabled ? QColor(226, 214, 196) : Cream;
    const QColor bottom = look == Look::Pressed ? QColor(184, 142, 92)
                          : look == Look::Disabled ? QColor(206, 194, 176) : Paper;
    panel(p, QRectF(1, 1, w - 2, h - 2), top, bottom, 7);
    p.setPen(QPen(QColor(120, 82, 44, look == Look::Disabled ? 70 : 150), 1));
    // Without this the outline would be filled and hide the gradient. The empty brush also carries
    // over to the glyph, so squares, sheets and the speaker appear as outlines.
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(1.5, 1.5, w - 3, h - 3), 7, 7);
    // The glyph box is a centred square with 7 pixels free above and below. A 61 x 35 key gives
    // side 21 and a box at (20, 7).
    const qreal side = h - 14;
    const QRectF box((w - side) / 2, (h - side) / 2, side, side);
    // Must come before the glyph call, since the outline's thin pen is still set at this point.
    p.setPen(inkPen(look == Look::Disabled ? QColor(160, 140, 118) : Ink));
    glyph(p, box);
    return image;
}

void cross(QPainter &p, const QRectF &r)
{
    const QRectF c = r.adjusted(3, 3, -3, -3);
    p.drawLine(c.topLeft(), c.bottomRight());
    p.drawLine(c.topRight(), c.bottomLeft());
}

void dash(QPainter &p, const QRectF &r)
{
    p.drawLine(QPointF(r.left() + 3, r.bottom() - 3), QPointF(r.right() - 3, r.bottom() - 3));
}

void square(QPainter &p, const QRectF &r)
{
    p.drawRect(r.adjusted(2, 3, -2, -2));
}

// The front square is drawn whole; the back one is an open line that starts on the front's top
// edge and ends on its right edge, leaving out the hidden corner. In a 21 pixel box the front
// spans 2 to 14 across and 7 to 19 down, the back 7 to 19 across and 2 to 14 down.
void twoSquares(QPainter &p, const QRectF &r)
{
    p.drawRect(r.adjusted(2, 7, -7, -2));
    p.drawPolyline(QPolygonF({QPointF(r.left() + 7, r.top() + 7), QPointF(r.left() + 7, r.top() + 2),
                              QPointF(r.right() - 2, r.top() + 2), QPointF(r.right() - 2, r.bottom() - 7),
                              QPointF(r.right() - 7, r.bottom() - 7)}));
}

// x0 holds the two open ends and x1 the tip, and left swaps the sides. In a 21 pixel box a left
// chevron opens at 15 and points to 6.
void chevron(QPainter &p, const QRectF &r, bool left)
{
    const qreal x0 = left ? r.right() - 6 : r.left() + 6;
    const qreal x1 = left ? r.left() + 6 : r.right() - 6;
    p.drawPolyline(QPolygonF({QPointF(x0, r.top() + 2), QPointF(x1, r.center().y()), QPointF(x0, r.bottom() - 2)}));
}

void leftArrow(QPainter &p, const QRectF &r) { chevron(p, r, true); }
void rightArrow(QPainter &p, const QRectF &r) { chevron(p, r, false); }

// Outlines the page and puts three text lines at its quarter heights, 3 pixels in from the sides.
void sheet(QPainter &p, const QRectF &r)
{
    p.drawRect(r);
    for (int i = 1; i <= 3; ++i)
        p.drawLine(QPointF(r.left() + 3, r.top() + i * r.height() / 4),
                   QPointF(r.right() - 3, r.top() + i * r.height() / 4));
}

void onePage(QPainter &p, const QRectF &r)
{
    sheet(p, QRectF(r.center().x() - 6, r.top() + 1, 12, r.height() - 2));
}

// Two 12 pixel sheets with a gap of 2 around the centre, 26 pixels together. That is wider than
// the 21 pixel box, so they extend 2.5 pixels past it on both sides, which the 51 pixel key has
// room for.
void twoPages(QPainter &p, const QRectF &r)
{
    sheet(p, QRectF(r.center().x() - 13, r.top() + 1, 12, r.height() - 2));
    sheet(p, QRectF(r.center().x() + 1, r.top() + 1, 12, r.height() - 2));
}

// Shared by sound and mute, so the speaker stays in place when one picture replaces the other. The
// offsets are fixed pixels and do not scale with the box; 16 pixels of height are needed at the
// mouth.
void speaker(QPainter &p, const QRectF &r)
{
    const qreal cy = r.center().y();
    QPolygonF body({QPointF(r.left() + 1, cy - 3), QPointF(r.left() + 5, cy - 3), QPointF(r.left() + 10, cy - 8),
                    QPointF(r.left() + 10, cy + 8), QPointF(r.left() + 5, cy + 3), QPointF(r.left() + 1, cy + 3)});
    p.drawPolygon(body);
}

void sound(QPainter &p, const QRectF &r)
{
    speaker(p, r);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. Starting
    // at -50 and spanning 100 gives a wave that opens evenly to the right.
    p.drawArc(QRectF(r.left() + 6, r.center().y() - 5, 10, 10), -50 * 16, 100 * 16);
    p.drawArc(QRectF(r.left() + 5, r.center().y() - 9, 17, 18), -50 * 16, 100 * 16);
}

void mute(QPainter &p, const QRectF &r)
{
    speaker(p, r);
    const qreal cy = r.center().y();
    p.drawLine(QPointF(r.left() + 14, cy - 4), QPointF(r.left() + 21, cy + 4));
    p.drawLine(QPointF(r.left() + 14, cy + 4), QPointF(r.left() + 21, cy - 4));
}

void plus(QPainter &p, const QRectF &r)
{
    p.drawLine(QPointF(r.center().x(), r.top() + 3), QPointF(r.center().x(), r.bottom() - 3));
    p.drawLine(QPointF(r.left() + 3, r.center().y()), QPointF(r.right() - 3, r.center().y()));
}

void minus(QPainter &p, const QRectF &r)
{
    p.drawLine(QPointF(r.left() + 3, r.center().y()), QPointF(r.right() - 3, r.center().y()));
}

// One row describes a bar key in its looks; the file names are derived from name.
struct KeySet
{
    const char *name;
    int w, h;
    Glyph glyph;
    // Adds a third picture with the suffix _disable.
    bool disabled;
};

// With a height of 35 throughout, the glyph box is 21 pixels square in these rows. The ssound and
// smute rows repeat the drawing of sound and mute under separate file names.
const KeySet keys[] = {
    {"close", 61, 35, cross, false},        {"min", 59, 35, dash, false},
    {"screen", 61, 35, square, false},      {"original", 61, 35, twoSquares, false},
    {"last", 79, 35, leftArrow, true},      {"next", 79, 35, rightArrow, true},
    {"double", 51, 35, twoPages, true},     {"signal", 51, 35, onePage, true},
    {"sound", 62, 35, sound, false},        {"mute", 62, 35, mute, false},
    {"ssound", 62, 35, sound, false},       {"smute", 62, 35, mute, false},
    {"sadd", 62, 35, plus, false},          {"sreduce", 62, 35, minus, false},
};

// A key of the page keypad: a digit or a word on a round-cornered tile.
QImage padKey(const QString &text, bool pressed)
{
    QImage image = canvas(64, 44);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    panel(p, QRectF(3, 3, 58, 38), pressed ? QColor(214, 178, 128) : Cream,
          pressed ? QColor(184, 142, 92) : Paper, 8);
    p.setPen(Ink);
    QFont font(QStringLiteral("DejaVu Sans"));
    // A longer text such as "OK" gets the smaller size to fit the tile; digits and the back arrow
    // are single characters and use 20.
    font.setPixelSize(text.size() > 1 ? 15 : 20);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(0, 0, 64, 44), Qt::AlignCenter, text);
    return image;
}

// The lambda is called on the spot, so the pictures are registered while the program's static
// objects are initialised; the stored 0 has no meaning. Keep this below the keys table, because
// variables of one source file are initialised in the order they are defined.
const int registered = [] {
    for (const KeySet &k : keys) {
        const QString name = QString::fromLatin1(k.name);
        // Capturing k by value gives the lambda its own copy of the row, so it does not rely on
        // the loop variable.
        add(file(name), [k] { return key(k.w, k.h, Look::Normal, k.glyph); });
        add(file(name + QStringLiteral("_press")), [k] { return key(k.w, k.h, Look::Pressed, k.glyph); });
        if (k.disabled)
            add(file(name + QStringLiteral("_disable")), [k] { return key(k.w, k.h, Look::Disabled, k.glyph); });
    }
    // Keypad pictures mark the pressed state with _2 instead of _press: 7 gives 7.png and 7_2.png.
    for (int d = 0; d <= 9; ++d) {
        const QString digit = QString::number(d);
        add(file(digit), [digit] { return padKey(digit, false); });
        add(file(digit + QStringLiteral("_2")), [digit] { return padKey(digit, true); });
    }
    // Here the file name differs from the label, so these keys cannot go through the digit loop.
    add(file(QStringLiteral("ok")), [] { return padKey(QStringLiteral("OK"), false); });
    add(file(QStringLiteral("ok_2")), [] { return padKey(QStringLiteral("OK"), true); });
    add(file(QStringLiteral("back")), [] { return padKey(QStringLiteral("\u2190"), false); });
    add(file(QStringLiteral("back_2")), [] { return padKey(QStringLiteral("\u2190"), true); });
    return 0;
}();

QImage topBar() { return bar(983, 50, QColor(196, 152, 100), WoodDark); }
QImage bottomBar() { return bar(983, 78, Wood, WoodDark); }

QImage pageArea()
{
    QImage image = canvas(983, 590);
    QPainter p(&image);
    // The corners lie about 573 pixels from the centre, inside the radius of 620, so the darkening
    // reaches them without running into a flat outer colour.
    QRadialGradient g(491, 295, 620);
    g.setColorAt(0, QColor(226, 200, 160));
    g.setColorAt(1, QColor(180, 140, 96));
    p.fillRect(image.rect(), g);
    return image;
}

QImage logo()
{
    QImage image = canvas(64, 46);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(inkPen(Cream, 2.2));
    p.setBrush(QColor(255, 250, 238, 60));
    // An open book with a wave rising from it.
    QPainterPath book;
    // The outline is symmetrical about x = 32: both page edges bend towards the spine, whose ends
    // (32, 18) and (32, 42) are points of the path. Move the spine line below together with them.
    book.moveTo(8, 16);
    book.quadTo(20, 10, 32, 18);
    book.quadTo(44, 10, 56, 16);
    book.lineTo(56, 40);
    book.quadTo(44, 34, 32, 42);
    book.quadTo(20, 34, 8, 40);
    book.closeSubpath();
    p.drawPath(book);
    p.drawLine(QPointF(32, 18), QPointF(32, 42));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(26, 2, 12, 12), 30 * 16, 120 * 16);
    return image;
}

QImage groove(int w, int h, bool vertical)
{
    QImage image = canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Centres the track across the short side; dividing by 2.0 keeps the half pixel for odd sizes.
    // A 600 x 36 groove gives a track at (4, 13) of 592 x 10, and a 34 x 110 vertical one gives
    // (13, 2) of 8 x 106.
    const QRectF track = vertical ? QRectF(w / 2.0 - 4, 2, 8, h - 4) : QRectF(4, h / 2.0 - 5, w - 8, 10);
    p.setPen(QPen(QColor(80, 50, 20, 160), 1));
    p.setBrush(QColor(90, 58, 26, 120));
    p.drawRoundedRect(track, 5, 5);
    return image;
}

QImage knob()
{
    QImage image = canvas(34, 34);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient's centre lies up and left of the knob's own centre (17, 17), which makes the
    // light seem to fall from that side.
    QRadialGradient g(13, 12, 18);
    g.setColorAt(0, Cream);
    g.setColorAt(1, QColor(206, 160, 104));
    p.setBrush(g);
    p.setPen(QPen(WoodDark, 1.5));
    p.drawEllipse(QRectF(5, 5, 24, 24));
    p.setBrush(Ink);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(14, 14, 6, 6));
    return image;
}

QImage field(int w, int h, const QColor &fill)
{
    QImage image = canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(120, 82, 44, 160), 1));
    p.setBrush(fill);
    // The half pixel inset puts the 1 pixel outline on whole pixel rows and columns, so it is
    // sharp and not cut off at the edge.
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 5, 5);
    return image;
}

QImage navPanel()
{
    QImage image = canvas(180, 35);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    panel(p, QRectF(1, 1, 178, 33), QColor(236, 214, 180), QColor(214, 186, 146), 6);
    return image;
}

QImage keypadPanel()
{
    QImage image = canvas(252, 256);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    panel(p, QRectF(1, 1, 250, 254), QColor(203, 173, 135), QColor(170, 130, 88), 12);
    return image;
}

// Shown beside the last page: a closed book on paper.
QImage lastPage()
{
    // A new QImage holds undefined pixels, so the opaque gradient fill below has to cover the
    // whole sheet before anything else is drawn.
    QImage image(600, 850, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 600, 850);
    g.setColorAt(0, Cream);
    g.setColorAt(1, Paper);
    p.fillRect(image.rect(), g);
    p.setPen(QPen(QColor(200, 170, 130), 3));
    p.drawRect(QRectF(24, 24, 552, 802));
    p.setPen(inkPen(QColor(150, 110, 66), 8));
    p.setBrush(QColor(214, 178, 128));
    p.drawRoundedRect(QRectF(200, 300, 200, 250), 14, 14);
    p.drawLine(QPointF(230, 300), QPointF(230, 550));
    return image;
}
} // namespace

KOVA_ART("bookplayer/images/top.png", topBar);
KOVA_ART("bookplayer/images/down_bg.png", bottomBar);
KOVA_ART("bookplayer/images/background.png", pageArea);
KOVA_ART("bookplayer/images/logo.png", logo);
KOVA_ART("bookplayer/images/jd_bg.png", [] { return groove(600, 36, false); });
KOVA_ART("bookplayer/images/s_bar_back.png", [] { return groove(34, 110, true); });
KOVA_ART("bookplayer/images/bar.png", knob);
KOVA_ART("bookplayer/images/input.png", [] { return field(50, 27, Cream); });
KOVA_ART("bookplayer/images/total.png", [] { return field(67, 26, QColor(236, 220, 194)); });
KOVA_ART("bookplayer/images/nav2.png", navPanel);
KOVA_ART("bookplayer/images/numkey.png", keypadPanel);
KOVA_ART("bookplayer/images/lastpage.png", lastPage);
