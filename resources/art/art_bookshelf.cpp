// Pictures of the talking-book player's bookshelf: a wooden shelf with paper keys in
// the reader's warm colours and brown ink.
#include "ArtKit.h"

#include <QFont>
#include <QPainterPath>

using namespace ArtKit;

namespace {
// Paints the bookshelf's keys, row buttons, back wall and book pictures, and registers them in the
// folder the reader's pictures also use. Two tables drive the buttons: the initialiser of
// shelfRegistered walks both and hands add a lambda per picture, which calls shelfKey or
// shelfRowButton. These paint the button, set the pen and call the glyph function with a box to
// draw in. The wall, the cover frame and the blank cover have their own functions, registered at
// the end.
const QColor ShelfInk(97, 62, 22);
const QColor ShelfCream(252, 246, 232);
const QColor ShelfPaper(244, 232, 208);
const QColor ShelfWoodDark(120, 82, 44);

// Picks the key's gradient, with Normal as the fallback of both choices in shelfKey. Checked is a
// golden tone for keys that can stay selected.
enum class ShelfLook { Normal, Pressed, Checked };
using ShelfGlyph = void (*)(QPainter &, const QRectF &);

QString shelfFile(const QString &name)
{
    return QStringLiteral("bookplayer/images/") + name + QStringLiteral(".png");
}

QPen shelfPen(const QColor &c, qreal width = 2.2)
{
    return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Paints the tile and its outline first and the glyph last. The brush is emptied in between, so
// glyphs come out as line drawings, and the ink pen is set just before the glyph call because
// glyph functions choose no pen.
QImage shelfKey(int w, int h, ShelfLook look, ShelfGlyph glyph)
{
    QImage image = canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor top = look == ShelfLook::Pressed ? QColor(214, 178, 128)
                       : look == ShelfLook::Checked ? QColor(240, 204, 120) : ShelfCream;
    const QColor bottom = look == ShelfLook::Pressed ? QColor(184, 142, 92)
                          : look == ShelfLook::Checked ? QColor(214, 168, 84) : ShelfPaper;
    panel(p, QRectF(1, 1, w - 2, h - 2), top, bottom, 7);
    p.setPen(QPen(QColor(120, 82, 44, 150), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(1.5, 1.5, w - 3, h - 3), 7, 7);
    // Leaves 6 pixels above and below the glyph: a height of 35 gives a 23 pixel box, a height of
    // 30 gives 18.
    const qreal side = h - 12;
    p.setPen(shelfPen(ShelfInk));
    glyph(p, QRectF((w - side) / 2, (h - side) / 2, side, side));
    return image;
}

// The lens takes 60 percent of the box and the handle starts at 56 percent, just inside the ring,
// so that no gap shows between them. Both scale with the box.
void shelfMagnifier(QPainter &p, const QRectF &r)
{
    p.drawEllipse(QRectF(r.left() + 2, r.top() + 2, r.width() * 0.6, r.height() * 0.6));
    p.drawLine(QPointF(r.left() + r.width() * 0.56, r.top() + r.height() * 0.56),
               QPointF(r.right() - 2, r.bottom() - 2));
}

void shelfGrid(QPainter &p, const QRectF &r)
{
    // Leaves 2 pixels at both sides and 2 between the cells. A box of 23 gives cells of 8.5,
    // starting at 2 and 12.5 and ending at 21.
    const qreal s = (r.width() - 6) / 2;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            p.drawRect(QRectF(r.left() + 2 + i * (s + 2), r.top() + 2 + j * (s + 2), s, s));
}

void shelfLines(QPainter &p, const QRectF &r)
{
    for (int i = 0; i < 3; ++i) {
        // Spreads three rows evenly between 4 pixels from the top and 4 from the bottom; a 23
        // pixel box puts them at 4, 11.5 and 19.
        const qreal y = r.top() + 4 + i * (r.height() - 8) / 2;
        // A point drawn with a round-capped pen becomes a dot as wide as the pen, which makes the
        // bullet.
        p.drawPoint(QPointF(r.left() + 3, y));
        p.drawLine(QPointF(r.left() + 8, y), QPointF(r.right() - 2, y));
    }
}

// The dot and stem of the letter are placed by share of the height: in an 18 pixel box the dot
// sits at about 5.8 and the stem runs from about 8.3 to 13.
void shelfInfo(QPainter &p, const QRectF &r)
{
    p.drawEllipse(r.adjusted(2, 2, -2, -2));
    p.drawPoint(QPointF(r.center().x(), r.top() + r.height() * 0.32));
    p.drawLine(QPointF(r.center().x(), r.top() + r.height() * 0.46), QPointF(r.center().x(), r.bottom() - 5));
}

void shelfDash(QPainter &p, const QRectF &r)
{
    p.drawLine(QPointF(r.left() + 3, r.bottom() - 4), QPointF(r.right() - 3, r.bottom() - 4));
}

// Used by the exit key and by the delete row button, so a change here shows in both.
void shelfCross(QPainter &p, const QRectF &r)
{
    const QRectF c = r.adjusted(4, 4, -4, -4);
    p.drawLine(c.topLeft(), c.bottomRight());
    p.drawLine(c.topRight(), c.bottomLeft());
}

// x0 is the open side and x1 the tip. In a 23 pixel box the left chevron opens at 17 and points to
// 6; the right one is its mirror image.
void shelfChevron(QPainter &p, const QRectF &r, bool left)
{
    const qreal x0 = left ? r.right() - 6 : r.left() + 6;
    const qreal x1 = left ? r.left() + 6 : r.right() - 6;
    p.drawPolyline(QPolygonF({QPointF(x0, r.top() + 2), QPointF(x1, r.center().y()), QPointF(x0, r.bottom() - 2)}));
}

void shelfLeft(QPainter &p, const QRectF &r) { shelfChevron(p, r, true); }
void shelfRight(QPainter &p, const QRectF &r) { shelfChevron(p, r, false); }

// One row per key. The file names of the looks follow no common suffix rule, as searchBtn and
// Search_press show, so they are spelled out.
struct ShelfKeySet
{
    const char *name;
    // Null when the key has no pressed picture; the registration loop then skips it. The same
    // holds for checked.
    const char *pressed;
    const char *checked;
    int w, h;
    ShelfGlyph glyph;
};

// Keep the capital letters: Next here and next among the reader's keys share a folder and differ
// in case alone.
const ShelfKeySet shelfKeys[] = {
    {"searchBtn", "Search_press", nullptr, 70, 35, shelfMagnifier},
    {"edtBookLeft", "edtBookLeft_press", "edtBookLeft_check", 41, 35, shelfGrid},
    {"edtBookRight", "edtBookRight_press", "edtBookRight_check", 41, 35, shelfLines},
    {"version", "version_press", nullptr, 40, 30, shelfInfo},
    {"minMain", "minMain_press", nullptr, 40, 30, shelfDash},
    {"exit", "exit_press", nullptr, 40, 30, shelfCross},
    {"Pre", "Pre_press", nullptr, 59, 35, shelfLeft},
    {"Next", nullptr, nullptr, 59, 35, shelfRight},
};

// The small round buttons of the edit list's rows.
QImage shelfRowButton(bool pressed, ShelfGlyph glyph)
{
    QImage image = canvas(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ShelfWoodDark, 1.5));
    p.setBrush(pressed ? QColor(214, 168, 84) : QColor(176, 132, 84));
    p.drawEllipse(QRectF(1.5, 1.5, 29, 29));
    // The row buttons are darker than the keys, so their glyphs use cream and a thicker pen
    // instead of the brown ink.
    p.setPen(shelfPen(ShelfCream, 3.2));
    // A fixed 20 pixel box, centred on the 32 pixel button.
    glyph(p, QRectF(6, 6, 20, 20));
    return image;
}

void shelfPlus(QPainter &p, const QRectF &r)
{
    p.drawLine(QPointF(r.center().x(), r.top() + 3), QPointF(r.center().x(), r.bottom() - 3));
    p.drawLine(QPointF(r.left() + 3, r.center().y()), QPointF(r.right() - 3, r.center().y()));
}

// In the 20 pixel row box the tip is at (10, 5) and the ends at height 14; shelfDown mirrors this
// with the tip at 15 and the ends at 6.
void shelfUp(QPainter &p, const QRectF &r)
{
    p.drawPolyline(QPolygonF({QPointF(r.left() + 3, r.bottom() - 6), QPointF(r.center().x(), r.top() + 5),
                              QPointF(r.right() - 3, r.bottom() - 6)}));
}

void shelfDown(QPainter &p, const QRectF &r)
{
    p.drawPolyline(QPolygonF({QPointF(r.left() + 3, r.top() + 6), QPointF(r.center().x(), r.bottom() - 5),
                              QPointF(r.right() - 3, r.top() + 6)}));
}

const struct
{
    const char *name;
    ShelfGlyph glyph;
} shelfRowKeys[] = {{"add", shelfPlus}, {"up", shelfUp}, {"down", shelfDown}, {"delete", shelfCross}};

// Runs during static initialisation purely for its calls to add; the 0 is a dummy value. It reads
// both tables and therefore stands below them.
const int shelfRegistered = [] {
    for (const ShelfKeySet &k : shelfKeys) {
        add(shelfFile(QString::fromLatin1(k.name)), [k] { return shelfKey(k.w, k.h, ShelfLook::Normal, k.glyph); });
        // The null test has to come before fromLatin1, since a missing picture must not be
        // registered under an empty name.
        if (k.pressed)
            add(shelfFile(QString::fromLatin1(k.pressed)), [k] { return shelfKey(k.w, k.h, ShelfLook::Pressed, k.glyph); });
        if (k.checked)
            add(shelfFile(QString::fromLatin1(k.checked)), [k] { return shelfKey(k.w, k.h, ShelfLook::Checked, k.glyph); });
    }
    for (const auto &k : shelfRowKeys) {
        const QString name = QString::fromLatin1(k.name);
        // A plain copy of the function pointer, so the lambdas capture the glyph alone and not the
        // table row.
        const ShelfGlyph glyph = k.glyph;
        add(shelfFile(name), [glyph] { return shelfRowButton(false, glyph); });
        add(shelfFile(name + QStringLiteral("_press")), [glyph] { return shelfRowButton(true, glyph); });
    }
    return 0;
}();

// The shelf's back wall: warm wood with three shelf boards under the rows of covers.
QImage shelfBackground()
{
    QImage image = canvas(983, 718);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient wall(0, 0, 983, 718);
    wall.setColorAt(0, QColor(122, 84, 48));
    wall.setColorAt(1, QColor(84, 54, 28));
    p.fillRect(image.rect(), wall);
    p.setPen(QPen(QColor(255, 255, 255, 14), 1));
    // Faint grain lines every 9 pixels. The right end moves by -1, 0 or 1 in turn, so the lines at
    // 6, 15 and 24 end at 5, 15 and 25 and the wood looks less regular.
    for (int y = 6; y < 718; y += 9)
        p.drawLine(0, y, 983, y + ((y / 9) % 3) - 1);
    // Painted after the grain so that the header band covers it.
    QLinearGradient top(0, 0, 0, 60);
    top.setColorAt(0, QColor(196, 152, 100));
    top.setColorAt(1, ShelfWoodDark);
    p.fillRect(QRect(0, 0, 983, 60), top);
    // Under each line of covers: the cover view's lines are 196 pixels apart.
    for (int i = 0; i < 3; ++i) {
        // Board tops fall at 226, 422 and 618. If the line distance of the cover view changes, 196
        // has to change with it or the covers no longer stand on the boards.
        const int y = 226 + i * 196;
        // Gradient coordinates belong to the picture, not to the filled rectangle, so each board
        // needs its own, starting at its y.
        QLinearGradient board(0, y, 0, y + 16);
        board.setColorAt(0, QColor(214, 170, 112));
        board.setColorAt(1, QColor(142, 98, 54));
        p.fillRect(QRect(30, y, 923, 16), board);
        p.fillRect(QRect(30, y + 16, 923, 6), QColor(40, 24, 10, 90));
    }
    p.setPen(QPen(QColor(60, 36, 10, 160), 3));
    p.setBrush(Qt::NoBrush);
    // Drawn last to lie over the wall and header; with a 3 pixel pen the inset of 1.5 makes the
    // border fill the outermost 3 pixels.
    p.drawRect(QRectF(1.5, 1.5, 980, 715));
    return image;
}

// The frame every cover is painted into: a book's spine and the page edges at its right.
QImage shelfFrame()
{
    QImage image = canvas(105, 143);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The shadow goes down first. The page strip then covers it up to x = 101, leaving 4 pixels of
    // shadow visible at the right.
    p.setBrush(QColor(30, 16, 4, 70));
    p.drawRoundedRect(QRectF(4, 12, 101, 131), 3, 3);
    p.setBrush(ShelfCream);
    p.drawRect(QRectF(92, 11, 9, 133));
    p.setPen(QPen(QColor(200, 180, 150), 1));
    for (int x = 94; x < 101; x += 2)
        p.drawLine(QPointF(x, 12), QPointF(x, 142));
    return image;
}

// A book without cover picture: plain cloth with a paper label.
QImage shelfNoCover()
{
    QImage image = canvas(94, 137);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient cloth(0, 0, 94, 137);
    cloth.setColorAt(0, QColor(150, 62, 40));
    cloth.setColorAt(1, QColor(104, 38, 24));
    p.fillRect(image.rect(), cloth);
    // Half-transparent black darkens the cloth at the left edge into a spine while the gradient
    // still shows through.
    p.fillRect(QRect(0, 0, 8, 137), QColor(0, 0, 0, 50));
    p.setPen(QPen(QColor(60, 20, 10), 1));
    p.setBrush(ShelfPaper);
    p.drawRoundedRect(QRectF(18, 34, 62, 40), 4, 4);
    p.setPen(shelfPen(ShelfInk, 1.6));
    // Three label lines that shorten by 8 pixels each, ending at 72, 64 and 56, like a title with
    // smaller lines below.
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(26, 44 + i * 10), QPointF(72 - i * 8, 44 + i * 10));
    return image;
}
} // namespace

KOVA_ART("bookplayer/images/bookshelfbk.png", shelfBackground);
KOVA_ART("bookplayer/images/define.png", shelfFrame);
KOVA_ART("bookplayer/images/doc.png", shelfNoCover);
