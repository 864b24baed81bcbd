// Pictures of the desktop panel's frame: message box, title bar, tabs, bubble, badge,
// floating button.
#include "ArtKit.h"

#include <QPainterPath>

using namespace ArtKit;

namespace {

// Paints the desktop panel's pictures at run time instead of loading them from image files. The
// registrations at the end tie each image path to a callable that takes no arguments and answers a
// QImage, so drawing functions with parameters are wrapped in small lambdas there. Message marks,
// crosses and title bar buttons go through roundBadge, which paints a disc and then hands its
// painter to a glyph callback. Look affects a picture only through shade, so the states of a
// button differ in colour and never in shape. No drawing function keeps anything between calls.
enum class Look { Normal, Hover, Pressed };

// Hover multiplies the colour's HSV value by 1.25 and Pressed divides it by 1.3, so a value of 200
// becomes 250 or about 154. Normal hands the colour back unchanged.
QColor shade(const QColor &c, Look look)
{
    return look == Look::Hover ? c.lighter(125) : look == Look::Pressed ? c.darker(130) : c;
}

// The glyph callback runs before this returns, so callers may capture their own locals by
// reference. It inherits the painter with no pen and the badge colour as brush, and must set a pen
// before it draws lines or text.
QImage roundBadge(int size, const QColor &colour, const std::function<void(QPainter &)> &glyph)
{
    QImage image = canvas(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // One pixel stays free on each side so the smoothed rim is not cut off; at size 20 the disc
    // spans 1 to 19.
    p.drawEllipse(QRectF(1, 1, size - 2, size - 2));
    glyph(p);
    return image;
}

QImage kindPicture(const QColor &colour, const QString &mark)
{
    return roundBadge(48, colour, [&](QPainter &p) {
        QFont font;
        font.setPixelSize(30);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Light);
        // The text rectangle repeats the badge size passed above; change both together or the mark
        // drifts off centre.
        p.drawText(QRectF(0, 0, 48, 48), Qt::AlignCenter, mark);
    });
}

QImage cross(int size, const QColor &colour, Look look)
{
    return roundBadge(size, shade(colour, look), [&](QPainter &p) {
        // Dividing by 9.0 keeps the fraction: size 22 gives a pen about 2.44 wide, where integer
        // division would give 2. The arms below run from 7.04 to 14.96, centred on 11.
        p.setPen(QPen(Light, size / 9.0, Qt::SolidLine, Qt::RoundCap));
        const qreal a = size * 0.32, b = size * 0.68;
        p.drawLine(QPointF(a, a), QPointF(b, b));
        p.drawLine(QPointF(a, b), QPointF(b, a));
    });
}

QImage textButton(const QString &text, const QColor &colour, Look look)
{
    QImage image = canvas(84, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Shading comes first, so both panel colours derived from c follow the look.
    const QColor c = shade(colour, look);
    panel(p, QRectF(0, 0, 84, 32), c.lighter(115), c, 6);
    QFont font;
    font.setPixelSize(13);
    p.setFont(font);
    p.setPen(Light);
    p.drawText(QRectF(0, 0, 84, 32), Qt::AlignCenter, text);
    return image;
}

// A gear for set-up, a bar for minimise, a cross for close: light on a round brand badge.
QImage titleButton(int kind, Look look)
{
    // Kind 2 alone gets the red base colour. The glyph branch below treats any kind other than 0
    // and 1 as the cross.
    return roundBadge(20, shade(kind == 2 ? QColor(200, 60, 50) : Brand, look), [&](QPainter &p) {
        p.setPen(QPen(Light, 2, Qt::SolidLine, Qt::RoundCap));
        if (kind == 0) {
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(10, 10), 4, 4);
            for (int i = 0; i < 8; ++i) {
                // Saving and restoring inside the loop makes each tooth start from the unmoved
                // painter; otherwise the translations and rotations would pile up from one turn to
                // the next.
                p.save();
                p.translate(10, 10);
                p.rotate(i * 45);
                // The ring's outer edge lies at radius 5 (4 plus half the pen). With its round
                // caps a tooth reaches from 4.5 to 8, so it touches the ring and stays inside the
                // badge's radius of 9.
                p.drawLine(QPointF(0, 5.5), QPointF(0, 7));
                p.restore();
            }
        } else if (kind == 1) {
            p.drawLine(QPointF(6, 13), QPointF(14, 13));
        } else {
            p.drawLine(QPointF(7, 7), QPointF(13, 13));
            p.drawLine(QPointF(7, 13), QPointF(13, 7));
        }
    });
}

// The three tab icons (user, resources, applications); the selected one is lit.
QImage tabBack(int selected)
{
    QImage image = canvas(192, 55);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    panel(p, QRectF(0, 0, 192, 55), QColor(10, 40, 80, 150), QColor(6, 26, 56, 170), 8);
    for (int i = 0; i < 3; ++i) {
        // Tabs repeat every 64 pixels, a third of the 192 width, with a margin of 2 on either
        // side: the cells span 2 to 62, 66 to 126 and 130 to 190.
        const QRectF cell(i * 64 + 2, 3, 60, 49);
        if (i == selected) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255, 60));
            p.drawRoundedRect(cell, 6, 6);
        }
        const QColor ink = i == selected ? Light : QColor(170, 196, 226);
        p.setPen(QPen(ink, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The selected cell has just set a translucent white brush, which would fill its icon if
        // it were not cleared here.
        p.setBrush(Qt::NoBrush);
        const QPointF c = cell.center();
        if (i == 0) {
            p.drawEllipse(QPointF(c.x(), c.y() - 7), 6, 6);
            // Qt counts arc angles in sixteenths of a degree, so 180 * 16 is a half circle. It
            // covers the upper half of the rectangle and forms the shoulders under the head.
            p.drawArc(QRectF(c.x() - 12, c.y() + 1, 24, 20), 0, 180 * 16);
        } else if (i == 1) {
            p.drawRect(QRectF(c.x() - 10, c.y() - 13, 20, 26));
            p.drawLine(QPointF(c.x() - 5, c.y() - 5), QPointF(c.x() + 5, c.y() - 5));
            p.drawLine(QPointF(c.x() - 5, c.y() + 2), QPointF(c.x() + 5, c.y() + 2));
        } else {
            // Squares of 10 set 14 apart leave gaps of 4 and span -12 to 12 around the cell's
            // centre.
            for (int r = 0; r < 2; ++r)
                for (int k = 0; k < 2; ++k)
                    p.drawRoundedRect(QRectF(c.x() - 12 + k * 14, c.y() - 12 + r * 14, 10, 10), 2, 2);
        }
    }
    return image;
}

// As wide as one tab of tabBack. The fill's alpha of 30 out of 255, about 12 percent, lets
// whatever lies beneath show through.
QImage tabHover()
{
    QImage image = canvas(64, 48);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 255, 255, 120), 1.5));
    p.setBrush(QColor(255, 255, 255, 30));
    p.drawRoundedRect(QRectF(3, 2, 58, 44), 6, 6);
    return image;
}

QImage wordLogo()
{
    QImage image = canvas(56, 35);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    panel(p, QRectF(0, 4, 27, 27), Light, QColor(200, 220, 244), 6);
    p.setPen(QPen(Brand, 2.5, Qt::SolidLine, Qt::RoundCap));
    QPainterPath stroke;
    stroke.moveTo(5, 22);
    stroke.cubicTo(10, 10, 16, 28, 22, 12);
    p.drawPath(stroke);
    QFont font;
    font.setPixelSize(13);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Light);
    // The text starts 2 pixels right of the mark and ends at the canvas edge, 29 + 27 = 56.
    p.drawText(QRectF(29, 0, 27, 35), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("TZ"));
    return image;
}

QImage floatButton()
{
    QImage image = canvas(60, 60);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient's centre lies up and left of the disc's centre at (30, 30), which makes the
    // button look lit from that side. Past radius 36 the end colour simply continues.
    QRadialGradient g(QPointF(24, 22), 36);
    g.setColorAt(0, Brand.lighter(130));
    g.setColorAt(1, BrandDark);
    p.setPen(QPen(QColor(255, 255, 255, 200), 2));
    p.setBrush(g);
    p.drawEllipse(QRectF(3, 3, 54, 54));
    p.setPen(QPen(Light, 3, Qt::SolidLine, Qt::RoundCap));
    QPainterPath stroke;
    stroke.moveTo(16, 38);
    stroke.cubicTo(24, 16, 34, 46, 44, 22);
    p.drawPath(stroke);
    return image;
}

QImage bubbleBack()
{
    return pointedPanel(249, 100, 86, 210, 10);
}

QImage badge(const QColor &colour)
{
    QImage image = canvas(20, 22);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 255, 255, 220), 1.5));
    p.setBrush(colour);
    p.drawEllipse(QRectF(1, 2, 18, 18));
    return image;
}

QImage badgeFull()
{
    // The painter inside badge is gone once it returns, so a second one can be opened on the
    // finished picture to add the dots.
    QImage image = badge(QColor(170, 30, 30));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Light);
    // The dots sit at x 5.5, 10 and 14.5, which centres the row on the disc's middle at (10, 11).
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(5.5 + i * 4.5, 11), 1.6, 1.6);
    return image;
}

QImage storeBack()
{
    QImage image = canvas(805, 600);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    panel(p, QRectF(0, 0, 805, 600), Light, QColor(214, 228, 244), 10);
    // Painted after the panel, which would otherwise cover the strip.
    p.fillRect(QRectF(0, 0, 805, 40), Brand);
    return image;
}

// Answers the canvas with nothing drawn on it.
QImage transparent(int w, int h)
{
    return canvas(w, h);
}

}

KOVA_ART("images/question.png", [] { return kindPicture(QColor(230, 150, 30), QStringLiteral("?")); });
KOVA_ART("images/info.png", [] { return kindPicture(Brand, QStringLiteral("i")); });
KOVA_ART("images/close_btn.png", [] { return cross(22, QColor(120, 140, 170), Look::Normal); });
// The hover cross changes its base colour from grey to red, so it keeps Look::Normal and is not
// lightened as well.
KOVA_ART("images/close_btn_h.png", [] { return cross(22, QColor(200, 60, 50), Look::Normal); });
KOVA_ART("images/sure_button.png", [] { return textButton(QStringLiteral("OK"), Brand, Look::Normal); });
KOVA_ART("images/sure_button_h.png", [] { return textButton(QStringLiteral("OK"), Brand, Look::Hover); });
KOVA_ART("images/nay_button.png", [] { return textButton(QStringLiteral("Cancel"), QColor(120, 132, 150), Look::Normal); });
KOVA_ART("images/nay_button_h.png", [] { return textButton(QStringLiteral("Cancel"), QColor(120, 132, 150), Look::Hover); });
KOVA_ART("images/nay_button_p.png", [] { return textButton(QStringLiteral("Cancel"), QColor(120, 132, 150), Look::Pressed); });
KOVA_ART("images/setup.png", [] { return titleButton(0, Look::Normal); });
KOVA_ART("images/setup_h.png", [] { return titleButton(0, Look::Hover); });
KOVA_ART("images/setup_p.png", [] { return titleButton(0, Look::Pressed); });
KOVA_ART("images/x.png", [] { return titleButton(1, Look::Normal); });
KOVA_ART("images/x_h.png", [] { return titleButton(1, Look::Hover); });
KOVA_ART("images/x_p.png", [] { return titleButton(1, Look::Pressed); });
KOVA_ART("images/guan.png", [] { return titleButton(2, Look::Normal); });
KOVA_ART("images/guan_h.png", [] { return titleButton(2, Look::Hover); });
KOVA_ART("images/guan_p.png", [] { return titleButton(2, Look::Pressed); });
KOVA_ART("images/logo.png", wordLogo);
// The numbers in these paths are not the tab index: 1, 3 and 4 stand for tabs 0, 1 and 2.
KOVA_ART("images/tabBack1.png", [] { return tabBack(0); });
KOVA_ART("images/tabBack3.png", [] { return tabBack(1); });
KOVA_ART("images/tabBack4.png", [] { return tabBack(2); });
KOVA_ART("images/tab_hover.png", tabHover);
KOVA_ART("images/noimage.png", [] { return transparent(64, 48); });
KOVA_ART("images/floatBtn.png", floatButton);
KOVA_ART("images/prompt_bk.png", bubbleBack);
KOVA_ART("images/infoBtn.png", [] { return badge(QColor(214, 48, 40)); });
KOVA_ART("images/infoBtn_h.png", badgeFull);
KOVA_ART("images/download.png", storeBack);
