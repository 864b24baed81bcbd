// Pictures of the store's category tree and statistics page: the tree's branch marks
// and the upload buttons of the statistics panels.
#include "ArtKit.h"

#include <QPainterPath>

using namespace ArtKit;

namespace {

// A small branch mark of 9 x 9: a right-pointing triangle when closed, a down-pointing
// one when open.
QImage storeFiltersBranch(bool open)
{
    QImage image = canvas(9, 9);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath mark;
    if (open) {
        mark.moveTo(0.5, 2);
        mark.lineTo(8.5, 2);
        mark.lineTo(4.5, 7.5);
    } else {
        mark.moveTo(2, 0.5);
        mark.lineTo(7.5, 4.5);
        mark.lineTo(2, 8.5);
    }
    mark.closeSubpath();
    p.fillPath(mark, open ? Brand : BrandDark);
    return image;
}

// The upload button of a statistics panel, 70 x 30: an upward arrow and the word.
QImage storeFiltersUpload(bool hover)
{
    QImage image = canvas(70, 30);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    panel(p, QRectF(2, 4, 66, 22), hover ? QColor(92, 170, 240) : QColor(64, 146, 226),
          hover ? QColor(54, 130, 214) : QColor(36, 112, 196), 4);
    QPainterPath arrow;
    arrow.moveTo(15, 9);
    arrow.lineTo(21, 15);
    arrow.lineTo(17.5, 15);
    arrow.lineTo(17.5, 21);
    arrow.lineTo(12.5, 21);
    arrow.lineTo(12.5, 15);
    arrow.lineTo(9, 15);
    arrow.closeSubpath();
    p.fillPath(arrow, Light);
    QFont font;
    font.setPixelSize(12);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Light);
    p.drawText(QRectF(24, 4, 42, 22), Qt::AlignCenter, QStringLiteral("上传"));
    return image;
}

}

KOVA_ART("images/Expansion.png", [] { return storeFiltersBranch(false); });
KOVA_ART("images/Collapse.png", [] { return storeFiltersBranch(true); });
KOVA_ART("images/border_Resour.png", [] { return storeFiltersUpload(false); });
KOVA_ART("images/border_Resour_h.png", [] { return storeFiltersUpload(true); });
