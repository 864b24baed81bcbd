/*
 * Painting helpers shared by the board items: the transform for turned or shifted items, the link
 * icon, the pen margin and the screen size.
 */
#include "items/ItemPainting.h"

#include "board/BoardView.h"
#include "board/ezPaint.h"
#include "main/ProgramGlobals.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QScreen>
#include <QTransform>

void setItemTransform(QPainter *painter, double angle, const QPoint &centre, int dx, int dy)
{
    if (angle == 0 && dx == 0 && dy == 0)
        return;
    QTransform t;
    if (angle != 0) {
        // QTransform applies these calls last to first: the centre moves to the origin, the turn
        // happens there, and the centre moves back.
        t.translate(centre.x(), centre.y());
        t.rotate(angle);
        t.translate(-centre.x(), -centre.y());
    }
    // Multiplied on the right, the shift follows the turn and so runs along the unturned axes.
    if (dx != 0 || dy != 0)
        t *= QTransform::fromTranslate(dx, dy);
    painter->setWorldTransform(t);
}

void setItemTransform(QPainter *painter, const ezPaint &item, int dx, int dy)
{
    setItemTransform(painter, item.angle(), item.rotationCentre(), dx, dy);
}

QRect linkMarkRect(const QPoint &bottomLeft)
{
    // QRect includes both corners, so x = 100 spans 92 to 108, which is 17 pixels.
    return QRect(QPoint(bottomLeft.x() - 8, bottomLeft.y() - 8),
                 QPoint(bottomLeft.x() + 8, bottomLeft.y() + 8));
}

void drawLinkMark(QPainter *painter, const QPoint &bottomLeft)
{
    drawLinkMark(painter, bottomLeft, boardView().boardColourMode() == 1);
}

void drawLinkMark(QPainter *painter, const QPoint &bottomLeft, bool dark)
{
    const QString path = dark ? QStringLiteral(":/images/link_black.png")
                              : QStringLiteral(":/images/link.png");
    QPixmap pixmap;
    if (!QPixmapCache::find(path, &pixmap)) {
        pixmap.load(path);
        QPixmapCache::insert(path, pixmap);
    }
    painter->drawPixmap(linkMarkRect(bottomLeft), pixmap);
}

int shapePenMargin(int penWidth)
{
    // Integer halves: width 1 gives 1, width 4 gives 3, width 5 gives 2.
    return penWidth / 2 + (penWidth < 5 ? 1 : 0);
}

QSize itemScreenSize()
{
    if (ScreenWidth > 0 && ScreenHeight > 0)
        return QSize(ScreenWidth, ScreenHeight);
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize(1920, 1080);
}
