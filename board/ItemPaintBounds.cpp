/*
 * Works out a repaint area in one of three ways: nothing for a null item, the whole page where the
 * box can't be relied on, otherwise the box grown by a margin. A multi-selection recurses into its
 * members, so one member of an unlisted type already widens the result to the page.
 */
#include "board/ItemPaintBounds.h"

#include "board/ezPaint.h"
#include "board/ezPaint_Mulit.h"

#include <QTransform>

namespace {
// Beyond the pen width: antialiasing, round caps and the link mark (8 px around a corner).
const int BoundsMargin = 16;

bool paintsWithinBox(int typeCode)
{
    switch (typeCode) {
    case 400:               // pen stroke
    case 406: case 407: case 408: case 409: case 410: case 411: case 412:
    case 413: case 414: case 415: case 416: case 417:
    case 420:               // picture
    case 423: case 424: case 425: case 426:
    case 431:
        return true;
    default:
        return false;
    }
}
}

QRect itemPaintBounds(const ezPaint *item, const QSize &page)
{
    if (!item)
        return QRect();
    const QRect whole(QPoint(0, 0), page);
    if (const auto *multi = dynamic_cast<const ezPaint_Mulit *>(item)) {
        if (multi->angle() != 0)
            return whole;
        QRect bounds;
        for (const ezPaint *member : multi->members())
            bounds |= itemPaintBounds(member, page);
        return bounds;
    }
    if (!paintsWithinBox(item->typeCode()))
        return whole;
    // A negative pen width counts as 0; a width of 4 gives a margin of 4 + 16 = 20 on each side.
    const int margin = qMax(item->penWidth(), 0) + BoundsMargin;
    QRect box = item->box().normalized();
    if (item->angle() != 0) {
        const QPoint c = item->rotationCentre();
        // Qt applies the last call first: centre to origin, turn, then back.
        QTransform turn;
        turn.translate(c.x(), c.y());
        turn.rotate(item->angle());
        turn.translate(-c.x(), -c.y());
        box = turn.mapRect(QRectF(box)).toAlignedRect();
    }
    return box.adjusted(-margin, -margin, margin, margin);
}

QRegion itemsPaintRegion(const QList<ezPaint *> &items, const QSize &page)
{
    QRegion region;
    for (const ezPaint *item : items)
        region += itemPaintBounds(item, page);
    return region;
}
