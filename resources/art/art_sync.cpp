// Pictures of the synchronisation window: logo, tabs, the empty list, the help card and
// the pager's small buttons.
#include "ArtKit.h"

#include <QPainterPath>

using namespace ArtKit;

namespace {

// Paints the pictures of the synchronising window and registers each under its image path. The
// two-arrow mark is the shared piece: logo, tabs and empty list call it with their own rectangle,
// colour and stroke width, on the painter they have already opened. The other pictures are a help
// card, a small help link and a bare button face, the last two with a flag for the lit variant.
// The font helper here serves the texts of all of them with sizes in pixels.
QFont syncArtFont(int px, bool bold = false)
{
    QFont font;
    font.setPixelSize(px);
    font.setBold(bold);
    return font;
}

// Two arrows chasing round a circle: the mark of synchronising.
void syncArtMark(QPainter &p, const QRectF &r, const QColor &ink, qreal width)
{
    // Pen and brush are changed on the caller's painter and not put back, so a caller has to set
    // its own pen before it draws text.
    p.setPen(QPen(ink, width, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Two arcs of 150 degrees, 30 to 180 and 210 to 360, anticlockwise in sixteenths of a degree.
    // Each ends at a side of the circle, left or right, where its arrow head sits.
    p.drawArc(r, 30 * 16, 150 * 16);
    p.drawArc(r, 210 * 16, 150 * 16);
    // The heads grow with the stroke: a width of 2.5 gives 4, a width of 5 gives 8. They stand out
    // from r by this much on both sides, so r needs that margin around it.
    const qreal a = width * 1.6;
    QPainterPath head;
    // The left head points down and the right one up, the way the anticlockwise arcs are moving at
    // those points. For the logo the left head goes from (2, 14.2) and (10, 14.2) to its tip at
    // (6, 19.4).
    head.moveTo(r.left() - a, r.center().y() - a * 0.2);
    head.lineTo(r.left() + a, r.center().y() - a * 0.2);
    head.lineTo(r.left(), r.center().y() + a * 1.1);
    head.closeSubpath();
    QPainterPath tail;
    tail.moveTo(r.right() - a, r.center().y() + a * 0.2);
    tail.lineTo(r.right() + a, r.center().y() + a * 0.2);
    tail.lineTo(r.right(), r.center().y() - a * 1.1);
    tail.closeSubpath();
    p.fillPath(head, ink);
    p.fillPath(tail, ink);
}

// The mark's rectangle ends at x 24 and its right head at 28, which leaves a gap of 10 before the
// words at 38.
QImage syncArtLogo()
{
    QImage image = canvas(136, 30);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    syncArtMark(p, QRectF(6, 7, 18, 16), Light, 2.5);
    p.setFont(syncArtFont(16, true));
    p.setPen(Light);
    p.drawText(QRectF(38, 0, 98, 30), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("云同步"));
    return image;
}

// A tab picture of 129 x 38: the sync mark in the tab's colour and its words.
QImage syncArtTab(const QString &words, const QColor &mark)
{
    QImage image = canvas(129, 38);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // With width 2.2 the heads stand out by about 3.5, so the mark takes x 10.5 to 33.5 and stays
    // clear of the words.
    syncArtMark(p, QRectF(14, 12, 16, 14), mark, 2.2);
    p.setFont(syncArtFont(14, true));
    p.setPen(BrandDark);
    p.drawText(QRectF(38, 0, 91, 38), Qt::AlignVCenter | Qt::AlignLeft, words);
    return image;
}

// A tinted disc with the mark in it, and the note 16 below. The disc sits above the picture's
// middle so that disc and note together look centred.
QImage syncArtEmpty()
{
    const int w = 754, h = 425;
    QImage image = canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRectF(0, 0, w, h), Qt::white);
    const QRectF plate(w / 2.0 - 50, h / 2.0 - 80, 100, 100);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 160, 90, 40));
    p.drawEllipse(plate);
    // Leaves 44 x 40 of the disc's 100 x 100; the heads add 8 on each side, which still fits well
    // inside.
    syncArtMark(p, plate.adjusted(28, 30, -28, -30), QColor(60, 160, 90), 5);
    p.setFont(syncArtFont(16));
    p.setPen(QColor(110, 130, 155));
    p.drawText(QRectF(0, plate.bottom() + 16, w, 30), Qt::AlignCenter, QStringLiteral("没有需要同步的内容"));
    return image;
}

// The help card: a light card with a title band, the question mark and its title.
QImage syncArtHelp()
{
    QImage image = titledPanel(320, 210);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 60));
    p.drawEllipse(QRectF(18, 16, 28, 28));
    p.setFont(syncArtFont(18, true));
    p.setPen(Light);
    // Uses the disc's own rectangle, so the sign stays in the middle of the disc; move both
    // together.
    p.drawText(QRectF(18, 16, 28, 28), Qt::AlignCenter, QStringLiteral("?"));
    p.setFont(syncArtFont(15, true));
    // Only the font was changed, so the title keeps the light pen of the sign. Its box is centred
    // on y 30, as the disc is.
    p.drawText(QRectF(56, 12, 200, 36), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("同步说明"));
    return image;
}

// The small "help" link of a tab header, 53 x 16.
QImage syncArtHelpButton(bool hover)
{
    QImage image = canvas(53, 16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(hover ? Brand : BrandDark);
    p.drawEllipse(QRectF(1, 1, 14, 14));
    p.setFont(syncArtFont(11, true));
    p.setPen(Light);
    p.drawText(QRectF(1, 1, 14, 14), Qt::AlignCenter, QStringLiteral("?"));
    p.setFont(syncArtFont(12));
    p.setPen(hover ? Brand : BrandDark);
    // The box begins 4 after the disc and takes the remaining 34 pixels of the 53.
    p.drawText(QRectF(19, 0, 34, 16), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("帮助"));
    return image;
}

// A plain rounded button face for the one-button and synchronise buttons.
QImage syncArtButton(int w, int h, bool lit)
{
    QImage image = canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(lit ? BrandDark : QColor(46, 110, 180), 1));
    // The gradient is as long as the button is high, so both end colours show at any size. The lit
    // variant is brighter at both ends.
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, lit ? QColor(74, 156, 232) : QColor(56, 132, 210));
    g.setColorAt(1, lit ? QColor(40, 120, 200) : QColor(30, 96, 170));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 4, 4);
    return image;
}

}

KOVA_ART("images/syncbk_logo.png", [] { return syncArtLogo(); });
KOVA_ART("images/appSysnc.png", [] { return syncArtTab(QStringLiteral("同步应用"), Brand); });
KOVA_ART("images/resSysnc.png", [] { return syncArtTab(QStringLiteral("同步资源"), QColor(60, 160, 90)); });
KOVA_ART("images/noSysnc.png", [] { return syncArtEmpty(); });
KOVA_ART("images/syncHelp_bk.png", [] { return syncArtHelp(); });
KOVA_ART("images/syncHelpBtn.png", [] { return syncArtHelpButton(false); });
KOVA_ART("images/syncHelpBtn_h.png", [] { return syncArtHelpButton(true); });
// Size and flag are all that this face takes; no words are painted into it.
KOVA_ART("images/syncBtn.png", [] { return syncArtButton(60, 23, false); });
KOVA_ART("images/syncBtn_h.png", [] { return syncArtButton(60, 23, true); });
