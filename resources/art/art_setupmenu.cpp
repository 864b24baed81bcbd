// Pictures of the set-up pop-up, the version box and the waiting badge.
#include "ArtKit.h"

#include <QPainterPath>
#include <QtMath>

using namespace ArtKit;

namespace {

// The pop-up hangs under the panel's set-up button: a pointer at its top right.
QImage setupBack()
{
    // The right and bottom edges below are worked out from w and h, while the pointer's points are
    // fixed numbers, so a new size moves the body but leaves the pointer where it is.
    const int w = 91, h = 93;
    QImage image = canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath body;
    // Covers x 14 to 89 and y 10 to 91 of the 91 x 93 picture: a strip stays free above for the
    // pointer, and 2 pixels at the right and the bottom keep the outline from being cut.
    body.addRoundedRect(QRectF(14, 10, w - 16, h - 12), 6, 6);
    QPainterPath pointer;
    // The pointer's foot lies at y 11, one pixel inside the body, whose top is at 10. The overlap
    // makes the two shapes join into one.
    pointer.moveTo(52, 11);
    pointer.lineTo(58, 2);
    pointer.lineTo(64, 11);
    pointer.closeSubpath();
    // United before painting, so that the gradient runs through both parts and the outline has no
    // line across the pointer's foot.
    const QPainterPath shape = body.united(pointer);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, QColor(248, 251, 254));
    g.setColorAt(1, QColor(220, 232, 246));
    p.fillPath(shape, g);
    p.setPen(QPen(BrandDark, 1));
    p.drawPath(shape);
    return image;
}

// A flat menu entry of 49 x 13 with its name; lit when hovered or pressed.
QImage menuEntry(const QString &text, bool lit)
{
    QImage image = canvas(49, 13);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (lit) {
        // Without this the painter's default black pen would frame the plate.
        p.setPen(Qt::NoPen);
        p.setBrush(Brand);
        p.drawRoundedRect(QRectF(0, 0, 49, 13), 3, 3);
    }
    QFont font;
    font.setPixelSize(11);
    p.setFont(font);
    // Has to follow the plate: with NoPen still set, drawText would draw nothing.
    p.setPen(lit ? Light : BrandDark);
    p.drawText(QRectF(0, 0, 49, 13), Qt::AlignCenter, text);
    return image;
}

// The version box: the dialog card with the program's name on its title band.
QImage versionBack()
{
    const int w = 528, h = 244;
    QImage image = titledPanel(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font;
    font.setPixelSize(20);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Light);
    // The text box is 58 high and centred vertically, which puts the name's middle at y 29.
    p.drawText(QRectF(24, 0, 300, 58), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("TZDesk"));
    // Brand is taken apart into its channels to get the same colour at alpha 70, leaving the
    // shared constant as it is.
    p.setPen(QPen(QColor(Brand.red(), Brand.green(), Brand.blue(), 70), 1));
    // A faint rule 26 above the foot: at y 218, from x 24 to 504.
    p.drawLine(QPointF(24, h - 26), QPointF(w - 24, h - 26));
    return image;
}

// The logo beside the texts: a small board on a stand.
QImage versionLogo()
{
    QImage image = canvas(54, 69);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(BrandDark, 3, Qt::SolidLine, Qt::RoundCap));
    // The stand comes before the board on purpose: the post starts at y 44 and the board reaches
    // down to 46, so the board covers the post's upper end.
    p.drawLine(QPointF(27, 44), QPointF(27, 62));
    p.drawLine(QPointF(15, 66), QPointF(27, 58));
    p.drawLine(QPointF(39, 66), QPointF(27, 58));
    panel(p, QRectF(2, 6, 50, 40), QColor(56, 120, 80), QColor(36, 90, 60), 4);
    p.setPen(QPen(Light, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 20), QPointF(36, 17));
    p.drawLine(QPointF(10, 30), QPointF(44, 27));
    return image;
}

// A single rounded square in translucent colours, white for the frame and dark blue for the fill.
// The inset of 1 leaves room for the outer half of the 1.5 wide pen, which is 0.75.
QImage waitBack()
{
    QImage image = canvas(78, 78);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 255, 255, 160), 1.5));
    p.setBrush(QColor(10, 40, 80, 170));
    p.drawRoundedRect(QRectF(1, 1, 76, 76), 14, 14);
    return image;
}

// An arc running round, as the badge's animation.
QList<QImage> waitTurning()
{
    // Twelve frames at 30 degrees each make 360, so the last frame leads back to the first without
    // a jump. A change of one number needs the other changed too.
    const int count = 12, size = 37;
    QList<QImage> frames;
    for (int f = 0; f < count; ++f) {
        QImage frame = canvas(size, size);
        QPainter p(&frame);
        p.setRenderHint(QPainter::Antialiasing);
        // The ring spans 5 to 32; with half the pen's width of 4 it reaches from 3 to 34, inside
        // the 37 pixels.
        const QRectF ring(5, 5, size - 10, size - 10);
        p.setPen(QPen(QColor(255, 255, 255, 60), 4));
        p.drawEllipse(ring);
        p.setPen(QPen(Light, 4, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The
        // minus sign makes the arc run clockwise: frame 3 starts at -90 degrees, which is six
        // o'clock.
        p.drawArc(ring, -f * 30 * 16, 100 * 16);
        frames << frame;
    }
    return frames;
}

}

// A painter without parameters is passed by its name; those with parameters are wrapped in a
// lambda that fixes the arguments, so each entry gets something callable without any.
KOVA_ART("images/setupBk.png", setupBack);
KOVA_ART("images/versionBtn.png", [] { return menuEntry(QStringLiteral("版本信息"), false); });
KOVA_ART("images/versionBtn_h.png", [] { return menuEntry(QStringLiteral("版本信息"), true); });
KOVA_ART("images/backstage.png", [] { return menuEntry(QStringLiteral("后台管理"), false); });
KOVA_ART("images/backstage_h.png", [] { return menuEntry(QStringLiteral("后台管理"), true); });
KOVA_ART("images/About/b_versioninfo.png", versionBack);
KOVA_ART("images/About/b_hintwinodwbackimage.png", versionLogo);
KOVA_ART("images/cirleSetLab/b_cricleclosebutton.png", [] { return closeCross(false); });
KOVA_ART("images/cirleSetLab/b_cricleclosebutton_h_or_p.png", [] { return closeCross(true); });
KOVA_ART("images/waitappBar.png", waitBack);
KOVA_ART_ANIMATION("images/waitapp.gif", 80, waitTurning);
