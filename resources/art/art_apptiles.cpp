// Pictures of the application tiles: the hover glow, the add tile, the recommended mark,
// the download progress frame and the small delete and cancel badges.
#include "ArtKit.h"

#include <QPainterPath>

using namespace ArtKit;

namespace {

// Paints the small overlay pictures of the application tiles and pairs them with their picture
// paths. Each function creates a canvas of fixed size, draws on it and returns the image, and no
// state is shared between them. The registrations at the end name a function directly, or wrap it
// in a lambda where one function serves several pictures. QPainter centres a stroke on its
// outline, so the hover glow insets its rectangle by half the pen: a 2 pixel pen on edges 1 and 41
// covers exactly 0 to 42.
QImage appTilesHover()
{
    QImage image = canvas(42, 42);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 255, 255, 200), 2));
    p.setBrush(QColor(255, 255, 255, 70));
    p.drawRoundedRect(QRectF(1, 1, 40, 40), 8, 8);
    return image;
}

QImage appTilesAdd()
{
    QImage image = canvas(64, 64);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    panel(p, QRectF(2, 2, 60, 60), QColor(255, 255, 255, 90), QColor(255, 255, 255, 50), 12);
    // Qt measures dashes in pen widths, so a thicker pen also lengthens the dashes and gaps.
    p.setPen(QPen(QColor(255, 255, 255, 220), 2.5, Qt::DashLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(6, 6, 52, 52), 10, 10);
    // The round caps add half the pen width, so the arms reach from 15 to 49 and stay clear of the
    // dashed frame at 6 and 58.
    p.setPen(QPen(Light, 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(32, 18), QPointF(32, 46));
    p.drawLine(QPointF(18, 32), QPointF(46, 32));
    return image;
}

// A corner ribbon reading "荐" over a tile's web icon.
QImage appTilesRecommend()
{
    QImage image = canvas(44, 44);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath corner;
    corner.moveTo(44, 0);
    corner.lineTo(44, 22);
    corner.lineTo(22, 0);
    corner.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(226, 92, 40));
    p.drawPath(corner);
    QFont font;
    font.setPixelSize(10);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Light);
    // The 14 pixel box is centred on (37, 7), close to the triangle's centre of gravity, which
    // keeps the character on the ribbon although the box's lower left corner lies outside it.
    p.drawText(QRectF(30, 0, 14, 14), Qt::AlignCenter, QStringLiteral("荐"));
    return image;
}

// A dark band with a clear slot where the 36 x 8 progress bar shows through.
QImage appTilesProgressBack()
{
    QImage image = canvas(42, 12);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath band;
    band.addRoundedRect(QRectF(0, 0, 42, 12), 4, 4);
    QPainterPath slot;
    slot.addRoundedRect(QRectF(3, 2, 36, 8), 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(10, 30, 60, 170));
    // Subtracting the slot leaves those pixels as the canvas had them; painting a second shape
    // over the band could not clear them. The margins add up to the canvas: 3 + 36 + 3 = 42 and 2
    // + 8 + 2 = 12.
    p.drawPath(band.subtracted(slot));
    p.setPen(QPen(QColor(255, 255, 255, 150), 1));
    p.setBrush(Qt::NoBrush);
    // The 1 pixel line covers 2 to 3 at the left and 39 to 40 at the right, so it runs just
    // outside the slot and takes nothing from the bar.
    p.drawRoundedRect(QRectF(2.5, 1.5, 37, 9), 3, 3);
    return image;
}

// Draws a disc with a light rim, then a diagonal cross if cross is set, otherwise a horizontal
// bar. The 0.5 inset keeps the 1 pixel rim within the 16 pixel canvas.
QImage appTilesBadge(const QColor &colour, bool cross)
{
    QImage image = canvas(16, 16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Light, 1));
    p.setBrush(colour);
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    p.setPen(QPen(Light, 2, Qt::SolidLine, Qt::RoundCap));
    if (cross) {
        p.drawLine(QPointF(5, 5), QPointF(11, 11));
        p.drawLine(QPointF(5, 11), QPointF(11, 5));
    } else {
        p.drawLine(QPointF(4.5, 8), QPointF(11.5, 8));
    }
    return image;
}

}

KOVA_ART("images/appBtn_h.png", appTilesHover);
KOVA_ART("images/add_btn.png", appTilesAdd);
KOVA_ART("images/recommendBtn.png", appTilesRecommend);
KOVA_ART("images/progressBK.png", appTilesProgressBack);
// The badge needs arguments, so a lambda without parameters supplies them. Its commas sit inside
// parentheses, which keeps the lambda one macro argument.
KOVA_ART("images/del.png", [] { return appTilesBadge(QColor(200, 60, 50), false); });
KOVA_ART("images/del1.png", [] { return appTilesBadge(QColor(232, 86, 70), false); });
KOVA_ART("images/cancelDownload.png", [] { return appTilesBadge(QColor(120, 130, 145), true); });
KOVA_ART("images/cancelDownload_h.png", [] { return appTilesBadge(QColor(200, 60, 50), true); });
