// Pictures of the local resource list: its header with the kind and search fields, the
// search field's frame and glass, the empty-list tip, and the list entries' pictures.
#include "ArtKit.h"

#include <QPainterPath>
#include <QPolygonF>

using namespace ArtKit;

namespace {

QFont myResFont(int px, bool bold = false)
{
    QFont font;
    font.setPixelSize(px);
    font.setBold(bold);
    return font;
}

// The header band: a translucent rounded bar with the kind field's frame and arrow.
QImage myResHeader()
{
    QImage image = canvas(192, 49);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    panel(p, QRectF(1, 5, 190, 37), QColor(255, 255, 255, 60), QColor(255, 255, 255, 25), 10);
    p.setPen(QPen(QColor(255, 255, 255, 170), 1));
    p.setBrush(QColor(0, 30, 70, 120));
    p.drawRoundedRect(QRectF(9.5, 11.5, 66, 23), 4, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 210));
    p.drawPolygon(QPolygonF({{62, 20}, {70, 20}, {66, 25}}));
    return image;
}

// The search field: a light frame with a magnifier at its right end.
QImage myResSearchBack()
{
    QImage image = canvas(98, 24);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 255, 255, 180), 1));
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawRoundedRect(QRectF(0.5, 0.5, 97, 23), 5, 5);
    p.setPen(QPen(BrandDark, 1.8, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(80, 6, 8, 8));
    p.drawLine(QPointF(87, 13), QPointF(91, 17));
    return image;
}

// The empty-list tip: an empty box, two lines of text and the store button.
QImage myResEmptyTip()
{
    QImage image = canvas(192, 130);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    panel(p, QRectF(1, 1, 190, 128), QColor(255, 255, 255, 55), QColor(255, 255, 255, 25), 10);
    p.setPen(QPen(QColor(255, 255, 255, 200), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(QPolygonF({{80, 22}, {112, 22}, {118, 34}, {74, 34}}));
    p.drawRect(QRectF(74, 34, 44, 20));
    p.setFont(myResFont(12));
    p.setPen(Light);
    p.drawText(QRectF(0, 60, 192, 18), Qt::AlignCenter, QStringLiteral("还没有下载的资源"));
    p.drawText(QRectF(0, 77, 192, 18), Qt::AlignCenter, QStringLiteral("去资源商店看看吧"));
    panel(p, QRectF(65, 100, 62, 20), QColor(235, 100, 90), QColor(180, 55, 50), 5);
    p.setFont(myResFont(12, true));
    p.setPen(Qt::white);
    p.drawText(QRectF(65, 100, 62, 20), Qt::AlignCenter, QStringLiteral("资源商店"));
    return image;
}

// An entry's frame, stretched by its border of 6.
QImage myResItemBack()
{
    QImage image = canvas(40, 40);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    panel(p, QRectF(1, 1, 38, 38), QColor(255, 255, 255, 45), QColor(255, 255, 255, 20), 5);
    return image;
}

// The delete mark over an entry's picture: a red disc with a white cross.
QImage myResDeleteMark()
{
    QImage image = canvas(48, 48);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(QColor(211, 69, 69, 220));
    p.drawEllipse(QRectF(30, 2, 16, 16));
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(34.5, 6.5), QPointF(41.5, 13.5));
    p.drawLine(QPointF(41.5, 6.5), QPointF(34.5, 13.5));
    return image;
}

// The hover cover of an entry's picture: a light ring with a play triangle.
QImage myResHover()
{
    QImage image = canvas(48, 48);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 255, 255, 230), 2));
    p.setBrush(QColor(0, 0, 0, 70));
    p.drawRoundedRect(QRectF(1, 1, 46, 46), 4, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 230));
    p.drawPolygon(QPolygonF({{19, 15}, {34, 24}, {19, 33}}));
    return image;
}

// The markers at the ends of a description that goes on beyond them.
QImage myResMore(bool up)
{
    QImage image = canvas(16, 8);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawPolygon(up ? QPolygonF({{2, 7}, {8, 1}, {14, 7}}) : QPolygonF({{2, 1}, {8, 7}, {14, 1}}));
    return image;
}

}

KOVA_ART("images/resSearch.png", myResHeader);
KOVA_ART("images/searchBK.png", myResSearchBack);
KOVA_ART("images/noRestip.png", myResEmptyTip);
KOVA_ART("localqml/content/pics/itemBk.png", myResItemBack);
KOVA_ART("localqml/content/pics/1.png", myResDeleteMark);
KOVA_ART("localqml/content/pics/2.png", myResHover);
KOVA_ART("localqml/content/pics/moreUp.png", [] { return myResMore(true); });
KOVA_ART("localqml/content/pics/moreDown.png", [] { return myResMore(false); });
