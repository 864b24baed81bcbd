// Pictures of the recording front end and the page export: the region overlay's size
// bar and close mark, the panel's screen-shot glyph, the export's wait dialog with its
// running bar, and the two logos of the exported slides.
#include "ArtKit.h"

#include <QFont>
#include <QPainterPath>

using namespace ArtKit;

namespace {
// Paints the recording and export pictures and ties them to their image paths, most of them as
// single images and the running bar as a list of frames. Look selects the state of a size-bar
// button: barButton asks fillOf for the plate colour and changes the caption's colour when the
// button is down. Some pictures are cut to fit each other, so their measures must change together:
// the button widths with the separators of toolBarBack, and the frames of runningBar with the
// trough in waitBack.
enum class Look { Normal, Hover, Down };

const QColor Sky(0, 174, 255);

QColor fillOf(Look look)
{
    switch (look) {
    case Look::Hover:
        return Brand.lighter(125);
    case Look::Down:
        return Sky;
    // Normal falls out of the switch to the fully transparent colour below. With no default label,
    // compilers can warn when a new Look is not handled.
    case Look::Normal:
        break;
    }
    return QColor(0, 0, 0, 0);
}

// A size-bar button: a caption on a rounded plate that lights up under the pointer.
QImage barButton(int width, const QString &caption, Look look)
{
    QImage image = canvas(width, 26);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // A normal button gets no plate, just its caption, so whatever lies behind it stays in view
    // around the letters.
    if (look != Look::Normal) {
        p.setPen(Qt::NoPen);
        p.setBrush(fillOf(look));
        p.drawRoundedRect(QRectF(2, 2, width - 4, 22), 4, 4);
    }
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    font.setBold(true);
    p.setFont(font);
    p.setPen(look == Look::Down ? Qt::white : Light);
    p.drawText(QRectF(0, 0, width, 26), Qt::AlignCenter, caption);
    return image;
}

QImage toolBarBack()
{
    QImage image = canvas(228, 26);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    panel(p, QRectF(0.5, 0.5, 227, 25), BrandDark.lighter(120), BrandDark, 5);
    p.setPen(QPen(QColor(255, 255, 255, 60), 1));
    // The lines stand where one button ends and the next begins: three of 54 pixels, then one of
    // 66, making the 228 of the bar. The added 0.5 centres the one-pixel pen on a pixel column; on
    // whole numbers antialiasing would smear it over two.
    for (int x : {54, 108, 162})
        p.drawLine(QPointF(x + 0.5, 5), QPointF(x + 0.5, 21));
    return image;
}

QImage closeMark()
{
    QImage image = canvas(24, 24);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(QColor(225, 55, 45));
    p.drawEllipse(QRectF(1.5, 1.5, 21, 21));
    p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 8), QPointF(16, 16));
    p.drawLine(QPointF(16, 8), QPointF(8, 16));
    return image;
}

// A camera over a framed screen: the desktop taken as the page.
QImage screenShotGlyph()
{
    QImage image = canvas(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Draws on a 16-unit grid at double size. The pen is not cosmetic, so its width of 1.2 becomes
    // 2.4 pixels.
    p.scale(2, 2);
    p.setPen(QPen(Qt::white, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(2, 4.5, 12, 9), 1.5, 1.5);
    p.drawRect(QRectF(5.5, 3, 5, 1.5));
    p.drawEllipse(QPointF(8, 9), 2.6, 2.6);
    // With a round cap a point comes out as a dot as wide as the pen.
    p.drawPoint(QPointF(12, 6.5));
    return image;
}

QImage waitBack()
{
    QImage image = canvas(173, 58);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    panel(p, QRectF(0.5, 0.5, 172, 57), Brand, BrandDark, 8);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    // The trough is one pixel larger on every side than a 136 x 10 frame of runningBar, so a frame
    // placed at (20, 35) keeps a thin dark border.
    p.drawRoundedRect(QRectF(19, 34, 138, 12), 4, 4);
    return image;
}

// A block of light sliding along the bar.
QList<QImage> runningBar()
{
    QList<QImage> frames;
    for (int f = 0; f < 12; ++f) {
        QImage image(136, 10, QImage::Format_ARGB32_Premultiplied);
        // An opaque ground over the whole frame, so no trace of the previous frame can show
        // through when the next one is drawn on top.
        image.fill(QColor(10, 40, 80));
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, 0, 10);
        g.setColorAt(0, Sky.lighter(130));
        g.setColorAt(1, Sky.darker(120));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        // The block travels 176 pixels, the frame's 136 plus its own 40, in twelve steps of about
        // 14.67. Frame 0 has it at -40, just out of sight on the left, and frame 11 at about 121.
        // A thirteenth frame would put it at 136, out of sight on the right, which looks the same
        // as frame 0, so the loop closes without a jump. The 176.0 keeps the division from being
        // cut to 14.
        const qreal x = -40 + f * (176.0 / 12);
        p.drawRoundedRect(QRectF(x, 1, 40, 8), 3, 3);
        frames << image;
    }
    return frames;
}

// The program's mark: a board with a pen stroke, then its name.
QImage titleLogo()
{
    QImage image = canvas(360, 96);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    panel(p, QRectF(6, 10, 100, 76), Brand, BrandDark, 10);
    QPainterPath stroke;
    stroke.moveTo(24, 64);
    stroke.cubicTo(40, 24, 62, 78, 88, 30);
    p.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap));
    // The stroke is an open curve; a brush would fill the area between it and the straight line
    // joining its ends.
    p.setBrush(Qt::NoBrush);
    p.drawPath(stroke);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(48);
    font.setBold(true);
    p.setFont(font);
    p.setPen(BrandDark);
    p.drawText(QRectF(122, 0, 238, 96), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("TZDesk"));
    return image;
}

QImage companyLogo()
{
    QImage image = canvas(504, 64);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Sky);
    p.drawEllipse(QRectF(6, 8, 48, 48));
    p.setBrush(BrandDark);
    // The second disc overlaps the first by 32 pixels and is painted later, so the left one shows
    // as a crescent. Swapping the two turns the mark round.
    p.drawEllipse(QRectF(22, 8, 48, 48));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(30);
    p.setFont(font);
    // The discs were drawn without a pen, so one must be set again before the text.
    p.setPen(BrandDark);
    p.drawText(QRectF(86, 0, 418, 64), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("KOVA Classroom"));
    return image;
}
}

KOVA_ART("images/VideoRecord/frm_tool_bar.png", toolBarBack);
KOVA_ART("images/VideoRecord/close.png", closeMark);
KOVA_ART("images/VideoRecord/four_three.png", [] { return barButton(54, QStringLiteral("4:3"), Look::Normal); });
KOVA_ART("images/VideoRecord/four_three_h.png", [] { return barButton(54, QStringLiteral("4:3"), Look::Hover); });
KOVA_ART("images/VideoRecord/four_three_h_p.png", [] { return barButton(54, QStringLiteral("4:3"), Look::Down); });
KOVA_ART("images/VideoRecord/sixteen_nine.png", [] { return barButton(54, QStringLiteral("16:9"), Look::Normal); });
KOVA_ART("images/VideoRecord/sixteen_nine_h.png", [] { return barButton(54, QStringLiteral("16:9"), Look::Hover); });
KOVA_ART("images/VideoRecord/sixteen_nine_h_p.png", [] { return barButton(54, QStringLiteral("16:9"), Look::Down); });
KOVA_ART("images/VideoRecord/fullScreen.png", [] { return barButton(54, QStringLiteral("Full"), Look::Normal); });
KOVA_ART("images/VideoRecord/fullScreen_h.png", [] { return barButton(54, QStringLiteral("Full"), Look::Hover); });
KOVA_ART("images/VideoRecord/fullScreen_h_p.png", [] { return barButton(54, QStringLiteral("Full"), Look::Down); });
// This button has no pressed picture, unlike the three size buttons above.
KOVA_ART("images/VideoRecord/complish.png", [] { return barButton(66, QStringLiteral("Done"), Look::Normal); });
KOVA_ART("images/VideoRecord/complish_h.png", [] { return barButton(66, QStringLiteral("Done"), Look::Hover); });
KOVA_ART("images/panel/screencap.png", screenShotGlyph);
KOVA_ART("images/graphBoard.png", waitBack);
KOVA_ART_ANIMATION("images/progress.gif", 80, runningBar);
KOVA_ART("lPowerPoint/images/ppt_logo.png", titleLogo);
KOVA_ART("lPowerPoint/images/cpmpany_logo.png", companyLogo);

namespace {
// The recording indicator: a red dot while recording, two bars while paused.
QImage indicator(bool recording)
{
    QImage image = canvas(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(QColor(30, 30, 30, 200));
    p.drawEllipse(QRectF(2, 2, 28, 28));
    p.setPen(Qt::NoPen);
    // Both marks are centred on (16, 16): the dot spans 9 to 23, the bars 11 to 21 with a gap of 2
    // between them.
    if (recording) {
        p.setBrush(QColor(225, 40, 35));
        p.drawEllipse(QRectF(9, 9, 14, 14));
    } else {
        p.setBrush(Qt::white);
        p.drawRect(QRectF(11, 10, 4, 12));
        p.drawRect(QRectF(17, 10, 4, 12));
    }
    return image;
}
}

// The play name goes with the red dot, the picture for a running recording, and the pause name
// with the two bars.
KOVA_ART("images/rec_play.png", [] { return indicator(true); });
KOVA_ART("images/rec_pause.png", [] { return indicator(false); });
