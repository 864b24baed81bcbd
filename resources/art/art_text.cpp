// The text tools: the text box's style buttons, the rich-text editor's format icons and
// the arrow of their size boxes.
#include "ArtKit.h"

#include <QFont>

using namespace ArtKit;

namespace {
// Draws the format icons of the text tools and the small arrow, and registers each under its image
// path. One function paints the icons from three values: which format, the edge length and whether
// the tile is highlighted. Letters and alignment lines are measured as fractions of the edge, so
// the same code serves the 20 and the 32 pixel sets. The entries at the end go through a helper
// that packs these values into a callable without arguments.
enum class Format { Bold, Italic, Under, Left, Center, Right };

// A letter glyph (B, I, U) or alignment lines on a plain or a highlighted (checked) tile.
QImage formatIcon(Format format, int size, bool highlighted)
{
    QImage image = canvas(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF tile(1, 1, size - 2, size - 2);
    if (highlighted) {
        p.setPen(QPen(BrandDark, 1));
        // Translucent, so that the dark glyph stays readable on it. A plain icon gets no tile at
        // all.
        p.setBrush(QColor(Brand.red(), Brand.green(), Brand.blue(), 90));
        p.drawRoundedRect(tile, 3, 3);
    }
    const QColor ink = highlighted ? BrandDark : QColor(50, 50, 50);
    // The stroke grows with the icon, about 1.7 at 20 and 2.7 at 32, but never falls below 1.5.
    // The letters take their colour from this pen as well.
    p.setPen(QPen(ink, qMax(1.5, size / 12.0), Qt::SolidLine, Qt::RoundCap));
    switch (format) {
    case Format::Bold:
    case Format::Italic:
    case Format::Under: {
        QFont font(QStringLiteral("DejaVu Serif"));
        // Cut to a whole number, as pixel sizes are integers: 20 gives 14, and 32 gives 22 from
        // 22.4.
        font.setPixelSize(int(size * 0.7));
        font.setBold(format == Format::Bold);
        font.setItalic(format == Format::Italic);
        p.setFont(font);
        const QString letter = format == Format::Bold ? QStringLiteral("B")
                               : format == Format::Italic ? QStringLiteral("I")
                                                          : QStringLiteral("U");
        QRectF letterBox = tile;
        if (format == Format::Under)
            letterBox.setBottom(size * 0.8);
        p.drawText(letterBox, Qt::AlignCenter, letter);
        if (format == Format::Under)
            p.drawLine(QPointF(size * 0.28, size * 0.84), QPointF(size * 0.72, size * 0.84));
        break;
    }
    case Format::Left:
    case Format::Center:
    case Format::Right: {
        // At size 32 the margin is 6.4 and the full length 19.2.
        const qreal margin = size * 0.2;
        const qreal full = size - 2 * margin;
        for (int i = 0; i < 4; ++i) {
            // Dividing by 3 spreads four lines over the whole height, the first and last on the
            // margins: 6.4, 12.8, 19.2 and 25.6 at size 32.
            const qreal y = margin + i * full / 3;
            // Every second line is shorter, 11.52 against 19.2, for only uneven lines can show an
            // alignment. The short ones then start at 6.4 for left, 10.24 for centre and 14.08 for
            // right.
            const qreal length = i % 2 ? full * 0.6 : full;
            qreal x = margin;
            if (format == Format::Center)
                x = margin + (full - length) / 2;
            else if (format == Format::Right)
                x = margin + full - length;
            p.drawLine(QPointF(x, y), QPointF(x + length, y));
        }
        break;
    }
    }
    return image;
}

// A filled triangle with a margin of 1 pixel on all sides of its 12 x 8 picture.
QImage downArrow()
{
    QImage image = canvas(12, 8);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 70, 70));
    p.drawPolygon(QPolygonF({QPointF(1, 1), QPointF(11, 1), QPointF(6, 7)}));
    return image;
}

// The lambda captures by value, so it holds its own copies and can be called after this function
// has returned; captured by reference, the parameters would be gone by then.
std::function<QImage()> icon(Format format, int size, bool highlighted)
{
    return [=] { return formatIcon(format, size, highlighted); };
}
}

// The 20 pixel icons are made without highlight only; the 32 pixel ones below come in pairs, and
// the _h picture is the highlighted one.
KOVA_ART("images/bold.png", icon(Format::Bold, 20, false));
KOVA_ART("images/italic.png", icon(Format::Italic, 20, false));
KOVA_ART("images/under.png", icon(Format::Under, 20, false));
KOVA_ART("images/classRecordWin/downarrow.png", downArrow);
KOVA_ART("MyTextEditWinImages/textbold.png", icon(Format::Bold, 32, false));
KOVA_ART("MyTextEditWinImages/textbold_h.png", icon(Format::Bold, 32, true));
KOVA_ART("MyTextEditWinImages/textitalic.png", icon(Format::Italic, 32, false));
KOVA_ART("MyTextEditWinImages/textitalic_h.png", icon(Format::Italic, 32, true));
KOVA_ART("MyTextEditWinImages/textunder.png", icon(Format::Under, 32, false));
KOVA_ART("MyTextEditWinImages/textunder_h.png", icon(Format::Under, 32, true));
KOVA_ART("MyTextEditWinImages/textleft.png", icon(Format::Left, 32, false));
KOVA_ART("MyTextEditWinImages/textleft_h.png", icon(Format::Left, 32, true));
KOVA_ART("MyTextEditWinImages/textcenter.png", icon(Format::Center, 32, false));
KOVA_ART("MyTextEditWinImages/textcenter_h.png", icon(Format::Center, 32, true));
KOVA_ART("MyTextEditWinImages/textright.png", icon(Format::Right, 32, false));
KOVA_ART("MyTextEditWinImages/textright_h.png", icon(Format::Right, 32, true));
