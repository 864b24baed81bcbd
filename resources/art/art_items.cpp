// The link mark an item that carries a hyperlink shows on its bottom-left corner (two
// chain links, dark for the light board and light for the dark one), and the icons of
// document labels.
#include "ArtKit.h"

#include <QPainterPath>

using namespace ArtKit;

namespace {
QImage linkMark(const QColor &ink)
{
    // Exactly the 17 x 17 square the mark fills, so it is drawn unscaled.
    QImage image = canvas(17, 17);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(8.5, 8.5);
    p.rotate(-45);
    p.setPen(QPen(ink, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(-7.5, -2.6, 8.5, 5.2), 2.6, 2.6);
    p.drawRoundedRect(QRectF(-1.0, -2.6, 8.5, 5.2), 2.6, 2.6);
    return image;
}
}

KOVA_ART("images/link.png", [] { return linkMark(BrandDark); });
KOVA_ART("images/link_black.png", [] { return linkMark(Light); });

// The 16 x 16 icons of the labels that stand for a document on the page: a sheet with a
// folded corner in the colour of its kind and the kind's letter, a film strip for media
// and a red badge for Flash.
namespace {
QImage documentIcon(const QColor &colour, const QString &letter)
{
    QImage image = canvas(16, 16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath sheet;
    sheet.moveTo(2.5, 0.5);
    sheet.lineTo(10.5, 0.5);
    sheet.lineTo(14.5, 4.5);
    sheet.lineTo(14.5, 15.5);
    sheet.lineTo(2.5, 15.5);
    sheet.closeSubpath();
    p.setPen(QPen(colour.darker(140), 1));
    p.setBrush(Qt::white);
    p.drawPath(sheet);
    p.setBrush(colour.lighter(150));
    p.drawPolygon(QPolygonF({QPointF(10.5, 0.5), QPointF(10.5, 4.5), QPointF(14.5, 4.5)}));
    if (!letter.isEmpty()) {
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawRoundedRect(QRectF(0.5, 6.5, 10, 8), 1.5, 1.5);
        QFont font;
        font.setPixelSize(8);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(0.5, 6.5, 10, 8), Qt::AlignCenter, letter);
    } else {
        p.setPen(QPen(colour, 1));
        for (int row = 0; row < 4; ++row)
            p.drawLine(QPointF(5, 6.5 + 2.5 * row), QPointF(12, 6.5 + 2.5 * row));
    }
    return image;
}

QImage mediaIcon()
{
    QImage image = canvas(16, 16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(BrandDark);
    p.drawRoundedRect(QRectF(0.5, 2.5, 15, 11), 2, 2);
    p.setBrush(Qt::white);
    for (int i = 0; i < 4; ++i) {
        p.drawRect(QRectF(2 + 3.5 * i, 3.5, 2, 1.5));
        p.drawRect(QRectF(2 + 3.5 * i, 11, 2, 1.5));
    }
    p.setBrush(Brand.lighter(160));
    p.drawPolygon(QPolygonF({QPointF(6, 5.5), QPointF(11, 8), QPointF(6, 10.5)}));
    return image;
}

QImage flashIcon()
{
    QImage image = canvas(16, 16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 30, 40));
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    QPainterPath f;
    f.moveTo(11.5, 3.5);
    f.cubicTo(7, 3, 7, 6, 7, 9);
    f.cubicTo(7, 12, 6, 13, 3.5, 12.5);
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(f);
    p.drawLine(QPointF(4.5, 7.5), QPointF(10.5, 7.5));
    return image;
}
}

KOVA_ART("images/b_mediaIcon.png", mediaIcon);
KOVA_ART("images/b_flashIcon.png", flashIcon);
KOVA_ART("images/b_docIcon.png", [] { return documentIcon(QColor(40, 90, 180), QStringLiteral("W")); });
KOVA_ART("images/b_pptIcon.png", [] { return documentIcon(QColor(210, 90, 40), QStringLiteral("P")); });
KOVA_ART("images/b_xlsIcon.png", [] { return documentIcon(QColor(30, 130, 70), QStringLiteral("X")); });
KOVA_ART("images/b_pdfIcon.png", [] { return documentIcon(QColor(190, 30, 40), QStringLiteral("A")); });
KOVA_ART("images/officeIcon.png", [] { return documentIcon(QColor(90, 100, 120), QString()); });
