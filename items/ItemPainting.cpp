#include "items/ItemPainting.h"

#include "board/BoardView.h"
#include "board/ezPaint.h"

#include <QPainter>
#include <QPixmap>
#include <QTransform>

void setItemTransform(QPainter *painter, const ezPaint &item, int dx, int dy)
{
    QTransform t;
    bool any = false;
    if (item.angle() != 0) {
        const QPoint c = item.rotationCentre();
        t.translate(c.x(), c.y());
        t.rotate(item.angle());
        t.translate(-c.x(), -c.y());
        any = true;
    }
    if (dx != 0 || dy != 0) {
        t *= QTransform::fromTranslate(dx, dy);
        any = true;
    }
    if (any)
        painter->setWorldTransform(t);
}

QRect linkMarkRect(const QPoint &bottomLeft)
{
    return QRect(QPoint(bottomLeft.x() - 8, bottomLeft.y() - 8),
                 QPoint(bottomLeft.x() + 8, bottomLeft.y() + 8));
}

void drawLinkMark(QPainter *painter, const QPoint &bottomLeft)
{
    const QString icon = boardView().boardColourMode() == 1 ? QStringLiteral(":/images/link_black.png")
                                                            : QStringLiteral(":/images/link.png");
    painter->drawPixmap(linkMarkRect(bottomLeft), QPixmap(icon));
}
