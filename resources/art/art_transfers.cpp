// Pictures of the transfer window and of the store tiles' buttons.
#include "ArtKit.h"

#include <QPainterPath>

using namespace ArtKit;

namespace {

// The window: a light card with a brand band under the title bar for the page buttons.
QImage transferBack()
{
    // The band and the rule take their widths from w, but their heights are fixed numbers.
    const int w = 678, h = 450;
    QImage image = canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    panel(p, QRectF(1, 1, w - 2, h - 2), QColor(250, 252, 255), QColor(232, 240, 250), 8);
    // The gradient ends at y 40 while the band reaches 45; Qt goes on with the last colour, so the
    // lowest strip is plain BrandDark.
    QLinearGradient band(0, 0, 0, 40);
    band.setColorAt(0, Brand);
    band.setColorAt(1, BrandDark);
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(1, 1, w - 2, 44), 8, 8);
    QPainterPath square;
    // Covers the lower part of the rounded rectangle, y 20 to 45. United with it, the band keeps
    // round corners at the top, matching the card's radius of 8, and gets square ones at its foot.
    square.addRect(QRectF(1, 20, w - 2, 25));
    p.fillPath(rounded.united(square), band);
    QFont font;
    font.setPixelSize(14);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Light);
    p.drawText(QRectF(20, 8, 300, 30), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("后台管理"));
    p.setPen(QPen(QColor(190, 208, 230), 1));
    // A thin rule across the card at y 92, from x 16 to 662.
    p.drawLine(QPointF(16, 92), QPointF(w - 16, 92));
    return image;
}

// An empty page: a faint tray with the page's note in its middle.
QImage emptyPage(const QString &note)
{
    const int w = 648, h = 347;
    QImage image = canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(190, 208, 230), 2));
    p.setBrush(QColor(244, 248, 253));
    // Centred by half its width: 324 less 46 puts it at x 278 to 370, and it reaches from y 100 to
    // 170.
    const QRectF tray(w / 2.0 - 46, 100, 92, 70);
    p.drawRoundedRect(tray, 10, 10);
    // Two strokes stand for lines of content. Both start at x 294; the first ends at 354 and the
    // second, with the larger inset, at 340.
    p.drawLine(QPointF(tray.left() + 16, tray.top() + 26), QPointF(tray.right() - 16, tray.top() + 26));
    p.drawLine(QPointF(tray.left() + 16, tray.top() + 44), QPointF(tray.right() - 30, tray.top() + 44));
    QFont font;
    font.setPixelSize(14);
    p.setFont(font);
    p.setPen(QColor(120, 140, 165));
    // Starts 16 below the tray's foot at 170. The number is fixed, so a moved or taller tray needs
    // it changed too.
    p.drawText(QRectF(0, 186, w, 30), Qt::AlignCenter, note);
    return image;
}

// A page button of 79 x 27: outlined at rest, filled when hovered or checked.
QImage pageButton(const QString &text, bool lit)
{
    QImage image = canvas(79, 27);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(lit ? BrandDark : QColor(170, 190, 215), 1));
    p.setBrush(lit ? Brand : QColor(250, 252, 255));
    // Size less one with a half-pixel inset, so the 1 wide outline falls on whole pixels at the
    // picture's edge.
    p.drawRoundedRect(QRectF(0.5, 0.5, 78, 26), 5, 5);
    QFont font;
    font.setPixelSize(13);
    p.setFont(font);
    // The caption turns light together with the filled face; either change without the other would
    // leave it hard to read.
    p.setPen(lit ? Light : BrandDark);
    p.drawText(QRectF(0, 0, 79, 27), Qt::AlignCenter, text);
    return image;
}

// A small rounded row button of 57 x 23 (its caption comes from the button).
QImage rowButton(bool hover)
{
    QImage image = canvas(57, 23);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Only the two face colours depend on hovering, so the button keeps its outline in both
    // states.
    panel(p, QRectF(0.5, 0.5, 56, 22), hover ? QColor(120, 180, 235) : QColor(245, 249, 253),
          hover ? Brand : QColor(214, 228, 244), 4);
    return image;
}

// A store tile's main button of 82 x 23 with its face: a plus, an arrow, a play mark or
// a coin, on a colour of its own.
enum class TileMark { Add, Down, Open, Price };

// Both ends of the face come from one argument: the colour itself and a version 25 percent
// brighter. A new kind of button needs only a mark and a colour.
QImage tileButton(TileMark mark, const QColor &colour)
{
    QImage image = canvas(82, 23);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    panel(p, QRectF(0.5, 0.5, 81, 22), colour.lighter(125), colour, 4);
    p.setPen(QPen(Light, 2, Qt::SolidLine, Qt::RoundCap));
    // The middle of the mark, at half of the height of 23 and near the left end. All marks are
    // drawn as offsets from it, so moving this point moves each of them, and the rest of the face
    // stays empty.
    const QPointF c(11, 11.5);
    switch (mark) {
    case TileMark::Add:
        p.drawLine(c + QPointF(-4, 0), c + QPointF(4, 0));
        p.drawLine(c + QPointF(0, -4), c + QPointF(0, 4));
        break;
    case TileMark::Down:
        // The shaft runs from y 6.5 to 15.5, and both barbs start at its sides on y 11.5 and meet
        // at its lower end, (11, 15.5).
        p.drawLine(c + QPointF(0, -5), c + QPointF(0, 4));
        p.drawLine(c + QPointF(-4, 0), c + QPointF(0, 4));
        p.drawLine(c + QPointF(4, 0), c + QPointF(0, 4));
        break;
    case TileMark::Open: {
        QPainterPath play;
        // A triangle from x 8 to its tip at 16. It is filled without the pen, so its corners stay
        // sharp.
        play.moveTo(c + QPointF(-3, -5));
        play.lineTo(c + QPointF(5, 0));
        play.lineTo(c + QPointF(-3, 5));
        play.closeSubpath();
        p.fillPath(play, Light);
        break;
    }
    case TileMark::Price:
        // The light pen set above is still active and gives the coin a rim. With half the pen's
        // width the radius of 5 becomes 6, which fits the height of 23.
        p.setBrush(QColor(255, 214, 90));
        p.drawEllipse(c, 5, 5);
        break;
    }
    return image;
}

}

KOVA_ART("images/BMbackground.png", transferBack);
// The three empty pages differ in their note alone, so a further page needs only another text.
KOVA_ART("images/noDownload.png", [] { return emptyPage(QStringLiteral("没有正在下载的任务")); });
KOVA_ART("images/noUpdate.png", [] { return emptyPage(QStringLiteral("没有正在升级的应用")); });
KOVA_ART("images/noUpload.png", [] { return emptyPage(QStringLiteral("没有正在上传的课件")); });
// The _h picture of each pair is the lit one, with the same words as the resting one.
KOVA_ART("images/BMdownload.png", [] { return pageButton(QStringLiteral("下载"), false); });
KOVA_ART("images/BMdownload_h.png", [] { return pageButton(QStringLiteral("下载"), true); });
KOVA_ART("images/BMupdate.png", [] { return pageButton(QStringLiteral("升级"), false); });
KOVA_ART("images/BMupdate_h.png", [] { return pageButton(QStringLiteral("升级"), true); });
KOVA_ART("images/BMupload.png", [] { return pageButton(QStringLiteral("上传"), false); });
KOVA_ART("images/BMupload_h.png", [] { return pageButton(QStringLiteral("上传"), true); });
KOVA_ART("images/BMclose.png", [] { return closeCross(false); });
KOVA_ART("images/BMclose_h.png", [] { return closeCross(true); });
KOVA_ART("images/BMrowBtn.png", [] { return rowButton(false); });
KOVA_ART("images/BMrowBtn_h.png", [] { return rowButton(true); });
KOVA_ART("images/addApp.png", [] { return tileButton(TileMark::Add, QColor(40, 150, 90)); });
KOVA_ART("images/down_load.png", [] { return tileButton(TileMark::Down, QColor(24, 110, 190)); });
// This entry and the next use the same mark and differ only in colour, as do the two with the
// price mark.
KOVA_ART("images/openAppBtn.png", [] { return tileButton(TileMark::Open, QColor(230, 130, 30)); });
KOVA_ART("images/openBtnright.png", [] { return tileButton(TileMark::Open, QColor(60, 130, 200)); });
KOVA_ART("images/wealthorscoreApp.png", [] { return tileButton(TileMark::Price, QColor(200, 80, 60)); });
KOVA_ART("images/wealthorscoreright.png", [] { return tileButton(TileMark::Price, QColor(170, 70, 140)); });
