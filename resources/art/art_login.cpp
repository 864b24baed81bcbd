// Pictures of the cloud login form, the user card and the personal information pop-up.
#include "ArtKit.h"

#include <QPainterPath>
#include <QtMath>

using namespace ArtKit;

// The light rounded card every picture here starts from.
static QImage lightCard(int w, int h, int alpha = 255)
{
    QImage image = canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Both ends of the gradient get the same alpha, so the card is equally opaque from top to
    // bottom.
    panel(p, QRectF(0, 0, w, h), QColor(236, 244, 252, alpha), QColor(214, 228, 244, alpha), 10);
    return image;
}

static QImage loginForm()
{
    QImage image = lightCard(192, 560);
    // The painter inside lightCard ended when it returned, so a new one can be opened on the
    // finished card.
    QPainter p(&image);
    // Brand's components are repeated to give the colour an alpha of 90. The rule is a filled
    // strip one pixel high, 12 pixels in from either side.
    p.fillRect(QRectF(12, 160, 168, 1), QColor(Brand.red(), Brand.green(), Brand.blue(), 90));
    return image;
}

static QImage busyCover()
{
    // Same size as the login form, so it covers it exactly; alpha 250 is just short of opaque.
    return lightCard(192, 560, 250);
}

// A cloud over a small board.
static QImage welcome()
{
    QImage image = canvas(156, 92);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    panel(p, QRectF(28, 40, 100, 48), QColor(56, 120, 80), QColor(36, 90, 60), 4);
    p.setPen(QPen(Light, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(42, 62), QPointF(80, 56));
    p.drawLine(QPointF(42, 72), QPointF(100, 68));
    QPainterPath cloud;
    // The three ellipses and the rounded bar all end at y 36, which gives the cloud a level base 4
    // pixels above the board. Keep that sum of top and height when changing one of them.
    cloud.addEllipse(QRectF(52, 6, 34, 30));
    cloud.addEllipse(QRectF(74, 0, 40, 36));
    cloud.addEllipse(QRectF(100, 10, 30, 26));
    cloud.addRoundedRect(QRectF(56, 20, 70, 16), 8, 8);
    p.fillPath(cloud.simplified(), Brand);
    return image;
}

static QImage boxCaption(const QString &text)
{
    QImage image = canvas(68, 13);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont font;
    font.setPixelSize(10);
    p.setFont(font);
    p.setPen(QColor(40, 52, 70));
    // The first 16 pixels stay free of text; the remaining 52 are all the room the words have.
    p.drawText(QRectF(16, 0, 52, 13), Qt::AlignLeft | Qt::AlignVCenter, text);
    return image;
}

// Eight dots round a circle, the bright one moving on by one each frame.
static QList<QImage> spinner()
{
    const int count = 8, w = 130, h = 74;
    QList<QImage> frames;
    for (int f = 0; f < count; ++f) {
        QImage frame = canvas(w, h);
        QPainter p(&frame);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        for (int d = 0; d < count; ++d) {
            // The dots are 45 degrees apart, starting at the right. As y grows downwards, rising
            // angles run clockwise, and so does the bright dot.
            const qreal angle = d * 2 * M_PI / count;
            const QPointF c(w / 2.0 + 22 * qCos(angle), h / 2.0 + 22 * qSin(angle));
            // Frame f brightens dot f. After frame 7 comes frame 0 again, so the turn repeats
            // without a jump.
            p.setBrush(d == f ? Brand : QColor(150, 180, 215));
            p.drawEllipse(c, 6, 6);
        }
        frames << frame;
    }
    return frames;
}

static QImage userCard()
{
    QImage image = lightCard(192, 217);
    QPainter p(&image);
    // Antialiasing is left off here, so the one pixel lines stay sharp instead of spreading over
    // two rows.
    p.setPen(QPen(QColor(Brand.red(), Brand.green(), Brand.blue(), 90), 1));
    p.drawLine(QPointF(12, 80), QPointF(180, 80));
    p.drawLine(QPointF(12, 166), QPointF(180, 166));
    return image;
}

static QImage avatar(int size)
{
    QImage image = canvas(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    panel(p, QRectF(0, 0, size, size), QColor(200, 214, 232), QColor(170, 188, 212), size / 8.0);
    p.setPen(Qt::NoPen);
    p.setBrush(Light);
    // Head and shoulders are fractions of size, so the figure scales with the picture. At 70 the
    // head spans x 23.8 to 46.2 and y 11.2 to 33.6.
    p.drawEllipse(QRectF(size * 0.34, size * 0.16, size * 0.32, size * 0.32));
    QPainterPath body;
    // The shape runs past the lower edge on purpose of the bust: at 70 it goes from y 37.8 to
    // 72.8, so its lower rounding falls outside.
    body.addRoundedRect(QRectF(size * 0.2, size * 0.54, size * 0.6, size * 0.5), size * 0.25, size * 0.25);
    // Cuts the shoulders off straight 2 pixels above the bottom, at y 68 for size 70, and keeps
    // the card's lower rim visible.
    p.setClipRect(QRectF(0, 0, size, size - 2));
    p.drawPath(body);
    return image;
}

static QImage photoFrame()
{
    QImage image = canvas(74, 74);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 255, 255, 230), 2));
    // Half of the 2 wide pen falls on each side of the edge, so the outline fills the canvas from
    // 0 to 74. No brush is set and the inside stays free for the photo.
    p.drawRoundedRect(QRectF(1, 1, 72, 72), 6, 6);
    return image;
}

KOVA_ART("images/bg.png", loginForm);
KOVA_ART("images/logining_bg.png", busyCover);
KOVA_ART("images/photo.png", welcome);
KOVA_ART("images/savePwd.png", [] { return boxCaption(QStringLiteral("Save")); });
KOVA_ART("images/autoLogin.png", [] { return boxCaption(QStringLiteral("Auto login")); });
KOVA_ART_ANIMATION("images/loading.gif", 100, spinner);
KOVA_ART("images/userBack.png", userCard);
KOVA_ART("images/usericon.png", [] { return avatar(70); });
KOVA_ART("images/UserInfo.png", [] { return lightCard(299, 134); });
KOVA_ART("images/photobox_b.png", photoFrame);
