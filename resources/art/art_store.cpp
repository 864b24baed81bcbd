// Pictures of the cloud store window: logos, tabs, filter bar, pager and list pictures.
#include "ArtKit.h"

#include <QPainterPath>

using namespace ArtKit;

namespace {

// Paints the pictures of the store window in code and registers each under its image path. The
// functions follow one path: make a canvas, open a painter on it, draw, and return the image. A
// flag or a few arguments choose between the variants, so the resting and the lit picture of a
// button come from the same code and keep the same size. The search and refresh buttons start from
// a finished storeButton without a caption and draw their sign on top. Fonts come from the helper
// here, sized in pixels so that the words keep their proportion to the fixed pictures.
QFont storeFont(int px, bool bold = false)
{
    QFont font;
    font.setPixelSize(px);
    font.setBold(bold);
    return font;
}

// The store's logo: a cloud mark and the store's name on the title band.
QImage storeLogo(const QString &name)
{
    QImage image = canvas(136, 30);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath cloud;
    cloud.addEllipse(QRectF(2, 10, 14, 14));
    cloud.addEllipse(QRectF(9, 4, 16, 16));
    cloud.addEllipse(QRectF(18, 10, 14, 14));
    cloud.addRect(QRectF(9, 16, 16, 8));
    p.fillPath(cloud.simplified(), Light);
    p.setFont(storeFont(16, true));
    p.setPen(Light);
    // The name's box starts at x 38, clear of the cloud, which ends at 32, and runs to the
    // picture's right edge at 136.
    p.drawText(QRectF(38, 0, 98, 30), Qt::AlignVCenter | Qt::AlignLeft, name);
    return image;
}

// A tab picture of 129 x 38: a small mark and the tab's words.
QImage storeTab(const QString &words, const QColor &mark)
{
    QImage image = canvas(129, 38);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(mark);
    // The mark covers y 11 to 27, so its middle is at 19, half of the picture's 38, level with the
    // words.
    p.drawRoundedRect(QRectF(14, 11, 16, 16), 4, 4);
    p.setFont(storeFont(14, true));
    // Replaces the NoPen used for the mark; text is drawn with the pen and would not appear
    // without one.
    p.setPen(BrandDark);
    p.drawText(QRectF(38, 0, 91, 38), Qt::AlignVCenter | Qt::AlignLeft, words);
    return image;
}

// The tab's back, 38 x 129: a light plate when selected, a faint one when hovered.
QImage storeTabBack(bool selected)
{
    QImage image = canvas(38, 129);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    panel(p, QRectF(0, 0, 38, 129), selected ? QColor(255, 255, 255) : QColor(236, 244, 252),
          selected ? QColor(226, 238, 250) : QColor(214, 228, 244), 5);
    // The bar at the left edge is the selected tab's alone. It runs from y 8 to 121, which keeps
    // it clear of the plate's corners of radius 5.
    if (selected)
        p.fillRect(QRectF(0, 8, 4, 113), Brand);
    return image;
}

// A rounded button with a caption; lit when hovered or checked.
QImage storeButton(int w, int h, const QString &caption, bool lit)
{
    QImage image = canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(lit ? BrandDark : QColor(160, 182, 210), 1));
    p.setBrush(lit ? Brand : QColor(250, 252, 255));
    // The half-pixel inset puts the 1 wide pen exactly on the outermost pixels: at w 60 the right
    // edge lies at 59.5 and the line covers 59 to 60. On whole numbers the line would be blurred
    // over two pixels and partly cut off.
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 4, 4);
    p.setFont(storeFont(12));
    p.setPen(lit ? Light : BrandDark);
    // An empty caption draws nothing, which leaves a bare face for the buttons with a drawn sign.
    p.drawText(QRectF(0, 0, w, h), Qt::AlignCenter, caption);
    return image;
}

// A magnifier button of 60 x 24.
QImage storeSearchButton(bool hover)
{
    QImage image = storeButton(60, 24, QString(), hover);
    // A new painter starts with default settings, so antialiasing, pen and brush are set again
    // here; nothing carries over from storeButton.
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(hover ? Light : BrandDark, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(23, 5, 10, 10));
    // The lens has its centre at (28, 10) and radius 5. The handle starts 4 right and 4 down of
    // the centre, about 5.7 away, where it meets the outer edge of the 2 wide stroke.
    p.drawLine(QPointF(32, 14), QPointF(37, 19));
    return image;
}

// The search field: white, rounded, a thin frame.
QImage storeSearchEdit()
{
    QImage image = canvas(156, 28);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(160, 182, 210), 1));
    p.setBrush(Qt::white);
    // The numbers are the picture's 156 x 28 less one, with the half-pixel inset that storeButton
    // uses.
    p.drawRoundedRect(QRectF(0.5, 0.5, 155, 27), 4, 4);
    return image;
}

// The category button: a field with a drop arrow on its right.
QImage storeSelect(bool hover)
{
    QImage image = canvas(133, 28);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Hovering changes only the frame and the arrow; the field's fill stays the same.
    p.setPen(QPen(hover ? Brand : QColor(160, 182, 210), 1));
    p.setBrush(QColor(250, 252, 255));
    p.drawRoundedRect(QRectF(0.5, 0.5, 132, 27), 4, 4);
    QPainterPath arrow;
    // The arrow spans y 11 to 17, so it sits round the middle of the 28 high field, and ends 9
    // pixels before the right edge.
    arrow.moveTo(114, 11);
    arrow.lineTo(124, 11);
    arrow.lineTo(119, 17);
    arrow.closeSubpath();
    p.fillPath(arrow, hover ? Brand : BrandDark);
    return image;
}

// The triangle fills its picture from edge to edge: both upper corners and the middle of the foot
// at (5, 6). Its points are tied to the 10 x 6 canvas, so a new size means new points.
QImage storeDownArrow()
{
    QImage image = canvas(10, 6);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath arrow;
    arrow.moveTo(0, 0);
    arrow.lineTo(10, 0);
    arrow.lineTo(5, 6);
    arrow.closeSubpath();
    p.fillPath(arrow, BrandDark);
    return image;
}

// The filter bar's back: a light band with a rule at its foot.
QImage storeBarBack()
{
    QImage image = canvas(36, 47);
    QPainter p(&image);
    // The colours change only from top to bottom, so all columns are alike and the picture can be
    // repeated or stretched sideways without a seam.
    QLinearGradient g(0, 0, 0, 47);
    g.setColorAt(0, QColor(246, 250, 254));
    g.setColorAt(1, QColor(226, 236, 248));
    p.fillRect(QRectF(0, 0, 36, 47), g);
    // Painted after the gradient, because it covers the gradient's last pixel row, 46 to 47.
    p.fillRect(QRectF(0, 46, 36, 1), QColor(190, 208, 230));
    return image;
}

// The minimise button: a bar on a round plate.
QImage storeMinimize(bool hover)
{
    QImage image = canvas(22, 22);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // At rest the plate has alpha 0: it is painted but leaves no trace, and only the bar shows.
    p.setBrush(hover ? QColor(255, 255, 255, 70) : QColor(255, 255, 255, 0));
    p.drawEllipse(QRectF(0, 0, 22, 22));
    p.setPen(QPen(hover ? Qt::white : Light, 2.5, Qt::SolidLine, Qt::RoundCap));
    // Runs from 6 to 16, centred on x 11; the round caps add 1.25 at each end.
    p.drawLine(QPointF(6, 14), QPointF(16, 14));
    return image;
}

// A round arrow of refreshing on a small button.
QImage storeRefresh(bool hover)
{
    QImage image = storeButton(57, 22, QString(), hover);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink = hover ? Light : BrandDark;
    p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap));
    // In sixteenths of a degree, anticlockwise from three o'clock: the arc starts at 60 degrees
    // and runs 280 to end at 340. That leaves a gap of 80 degrees at the right for the arrow head.
    p.drawArc(QRectF(21, 4, 14, 14), 60 * 16, 280 * 16);
    QPainterPath head;
    // The head sits by the arc's starting point, which is at about (31.5, 4.9) on the circle of
    // radius 7 round (28, 11).
    head.moveTo(33, 3);
    head.lineTo(37, 9);
    head.lineTo(30, 9);
    head.closeSubpath();
    p.fillPath(head, ink);
    return image;
}

// An empty list: a faint tray with the list's note under it.
QImage storeEmptyList(int w, int h, const QString &note, const QColor &mark, const QString &sign)
{
    QImage image = canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRectF(0, 0, w, h), Qt::white);
    // The disc starts 80 above the middle and ends 20 below it, to make room for the note.
    // Dividing by 2.0 keeps the half pixel of an odd size: 755 x 429 gives a disc from (327.5,
    // 134.5) to (427.5, 234.5).
    const QRectF plate(w / 2.0 - 50, h / 2.0 - 80, 100, 100);
    p.setPen(Qt::NoPen);
    // The disc takes the sign's own colour at alpha 40, so a single argument colours both.
    p.setBrush(QColor(mark.red(), mark.green(), mark.blue(), 40));
    p.drawEllipse(plate);
    p.setFont(storeFont(54, true));
    p.setPen(mark);
    p.drawText(plate, Qt::AlignCenter, sign);
    p.setFont(storeFont(16));
    p.setPen(QColor(110, 130, 155));
    // Placed from the disc's foot, so it follows any height: for 429 the note's box starts at
    // 250.5.
    p.drawText(QRectF(0, plate.bottom() + 16, w, 30), Qt::AlignCenter, note);
    return image;
}

}

KOVA_ART("images/yybk_logo.png", [] { return storeLogo(QStringLiteral("应用宝库")); });
KOVA_ART("images/zybk_logo.png", [] { return storeLogo(QStringLiteral("资源宝库")); });
KOVA_ART("images/minimizeBtn.png", [] { return storeMinimize(false); });
KOVA_ART("images/minimizeBtn_h.png", [] { return storeMinimize(true); });
// storeTab knows no state, so there is one picture for each tab; being selected or hovered shows
// in the two plates of storeTabBack.
KOVA_ART("images/using.png", [] { return storeTab(QStringLiteral("应用列表"), Brand); });
KOVA_ART("images/update.png", [] { return storeTab(QStringLiteral("应用升级"), QColor(60, 160, 90)); });
KOVA_ART("images/recommend.png", [] { return storeTab(QStringLiteral("云推荐"), QColor(230, 150, 30)); });
KOVA_ART("images/store.png", [] { return storeTab(QStringLiteral("我的收藏"), QColor(210, 80, 90)); });
KOVA_ART("images/all.png", [] { return storeTab(QStringLiteral("全部资源"), Brand); });
KOVA_ART("images/statisticRes.png", [] { return storeTab(QStringLiteral("资源统计"), QColor(120, 90, 180)); });
KOVA_ART("images/cloud_source.png", [] { return storeTabBack(true); });
KOVA_ART("images/cloud_source_hovering.png", [] { return storeTabBack(false); });
KOVA_ART("images/btnBack.png", storeBarBack);
// Both pictures of a pair must be given the same size and caption and differ only in the flag, or
// the button would change its shape when lit.
KOVA_ART("images/usual.png", [] { return storeButton(79, 28, QStringLiteral("通用应用"), false); });
KOVA_ART("images/usual_h.png", [] { return storeButton(79, 28, QStringLiteral("通用应用"), true); });
KOVA_ART("images/subject.png", [] { return storeButton(79, 28, QStringLiteral("学科应用"), false); });
KOVA_ART("images/subject_h.png", [] { return storeButton(79, 28, QStringLiteral("学科应用"), true); });
KOVA_ART("images/down.png", storeDownArrow);
KOVA_ART("images/search_edit.png", storeSearchEdit);
KOVA_ART("images/search_btn.png", [] { return storeSearchButton(false); });
KOVA_ART("images/search_btn_h.png", [] { return storeSearchButton(true); });
KOVA_ART("images/select.png", [] { return storeSelect(false); });
KOVA_ART("images/select_h.png", [] { return storeSelect(true); });
KOVA_ART("images/refurbish.png", [] { return storeRefresh(false); });
KOVA_ART("images/refurbish_h.png", [] { return storeRefresh(true); });
KOVA_ART("images/jump.png", [] { return storeButton(37, 22, QStringLiteral("跳转"), false); });
KOVA_ART("images/jump_h.png", [] { return storeButton(37, 22, QStringLiteral("跳转"), true); });
// The three list pictures share one painter and are told apart by note, colour and sign.
KOVA_ART("images/noResult.png",
         [] { return storeEmptyList(755, 429, QStringLiteral("没有找到相关内容"), QColor(150, 170, 195), QStringLiteral("?")); });
KOVA_ART("images/require_timeout.png",
         [] { return storeEmptyList(755, 429, QStringLiteral("请求超时，请稍后刷新"), QColor(230, 150, 30), QStringLiteral("!")); });
// This one is 472 high instead of 429, which moves its disc's top to y 156 and its note to 272.
KOVA_ART("images/noNeedUpdate.png",
         [] { return storeEmptyList(755, 472, QStringLiteral("所有应用都是最新版本"), QColor(60, 160, 90), QStringLiteral("✓")); });
