// Pictures of the lesson details dialog and the upload progress window: their panels,
// the browse button in three looks and the small user icon.
#include "ArtKit.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainterPath>

using namespace ArtKit;

namespace {
enum class ClassRecordLook { Normal, Hover, Pressed };

// A light card with a brand band of the given height across its top; the close cross
// sits on the band, the form below it.
QImage classRecordCard(int w, int h, int band)
{
    QImage image = canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    panel(p, QRectF(0, 0, w, h), QColor(250, 252, 255), QColor(226, 236, 248), 12);
    QPainterPath top;
    top.addRoundedRect(QRectF(2, 2, w - 4, band), 11, 11);
    QPainterPath square;
    square.addRect(QRectF(2, band / 2.0, w - 4, band / 2.0 + 2));
    QLinearGradient g(0, 2, 0, band + 2);
    g.setColorAt(0, Brand);
    g.setColorAt(1, BrandDark);
    p.fillPath(top.united(square), g);
    return image;
}

// A film camera with an upward arrow: a lesson on its way to the cloud.
void classRecordBadge(QPainter &p, const QPointF &at)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Light);
    p.drawRoundedRect(QRectF(at.x(), at.y(), 24, 16), 3, 3);
    QPainterPath lens;
    lens.moveTo(at + QPointF(24, 8));
    lens.lineTo(at + QPointF(33, 2));
    lens.lineTo(at + QPointF(33, 14));
    lens.closeSubpath();
    p.fillPath(lens, Light);
    p.setPen(QPen(Brand, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(at + QPointF(12, 13), at + QPointF(12, 4));
    p.drawLine(at + QPointF(8, 8), at + QPointF(12, 4));
    p.drawLine(at + QPointF(16, 8), at + QPointF(12, 4));
}

QImage classRecordBackground()
{
    QImage image = classRecordCard(600, 325, 38);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    classRecordBadge(p, QPointF(20, 12));
    // A quiet rule between the form and its bottom row.
    p.setPen(QPen(QColor(193, 191, 192), 1));
    p.drawLine(QPointF(43, 246), QPointF(557, 246));
    return image;
}

QImage classRecordProgressBackground()
{
    QImage image = classRecordCard(351, 139, 56);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    classRecordBadge(p, QPointF(20, 20));
    return image;
}

QImage classRecordBrowse(ClassRecordLook look)
{
    const int w = 61, h = 24;
    QImage image = canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor top = look == ClassRecordLook::Hover ? Brand.lighter(125)
                       : look == ClassRecordLook::Pressed ? BrandDark : Brand;
    panel(p, QRectF(0, 0, w, h), top, top.darker(125), 5);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Light);
    const int shift = look == ClassRecordLook::Pressed ? 1 : 0;
    p.drawText(QRectF(shift, shift, w, h), Qt::AlignCenter, QStringLiteral("Browse"));
    return image;
}

QImage classRecordUserIcon()
{
    QImage image = canvas(16, 15);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(36, 177, 29));
    p.drawEllipse(QRectF(5, 1, 6, 6));
    p.drawChord(QRectF(2, 8, 12, 13), 0, 180 * 16);
    return image;
}
}

KOVA_ART("images/classRecordWin/background.png", classRecordBackground);
KOVA_ART("images/classRecordWin/progress_backg.png", classRecordProgressBackground);
KOVA_ART("images/classRecordWin/browsebtn.png", [] { return classRecordBrowse(ClassRecordLook::Normal); });
KOVA_ART("images/classRecordWin/browsebtn_h.png", [] { return classRecordBrowse(ClassRecordLook::Hover); });
KOVA_ART("images/classRecordWin/browsebtn_h_p.png", [] { return classRecordBrowse(ClassRecordLook::Pressed); });
KOVA_ART("images/classRecordWin/usericon.png", classRecordUserIcon);
