// Drawing one item with its erasure: the item is rendered unrotated into the shared
// scratch picture, erased there, and the picture is drawn turned by the item's angle.
#include "board/ezCanvas.h"

#include "board/ItemTypeCodes.h"
#include "board/ezPaint.h"

#include <QPainter>

#include <algorithm>
#include <cstring>

namespace {

bool hasZeroByte(quint64 v)
{
    return ((v - 0x0101010101010101ULL) & ~v & 0x8080808080808080ULL) != 0;
}

// Pixels of one row whose mask byte is 0 become transparent, 16 at a time: a run of
// 16 bytes without a zero is passed over whole.
void maskRow(quint32 *pixels, const uchar *mask, int count)
{
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        quint64 words[2];
        std::memcpy(words, mask + i, sizeof(words));
        if (!hasZeroByte(words[0]) && !hasZeroByte(words[1]))
            continue;
        for (int k = i; k < i + 16; ++k) {
            if (!mask[k])
                pixels[k] = 0;
        }
    }
    for (; i < count; ++i) {
        if (!mask[i])
            pixels[i] = 0;
    }
}
}

void clearErasedRect(QImage &image, const QPoint &topLeft, const QRect &rect, int edgeMargin)
{
    if (image.depth() != 32)
        return;
    const qint64 left = std::max<qint64>(qint64(topLeft.x()) + rect.left(), 0);
    const qint64 right = std::min<qint64>(qint64(topLeft.x()) + rect.right(),
                                          qint64(image.width()) - edgeMargin);
    const qint64 top = std::max<qint64>(qint64(topLeft.y()) + rect.top(), 0);
    const qint64 bottom = std::min<qint64>(qint64(topLeft.y()) + rect.bottom(),
                                           qint64(image.height()) - edgeMargin);
    if (left >= right || top >= bottom)
        return;
    for (qint64 row = top; row < bottom; ++row) {
        auto *pixels = reinterpret_cast<quint32 *>(image.scanLine(int(row)));
        std::fill(pixels + left, pixels + right, 0u);
    }
}

void applyEraseMask(QImage &image, const QPoint &topLeft, const uchar *mask, int width,
                    int height, int edgeMargin)
{
    if (!mask || width <= 0 || height <= 0 || image.depth() != 32)
        return;
    // Mask columns and rows that land on the picture; the rest is skipped, not read.
    const qint64 x = topLeft.x();
    const qint64 y = topLeft.y();
    const qint64 firstColumn = std::max<qint64>(0, -x);
    const qint64 endColumn = std::min<qint64>(width, qint64(image.width()) - edgeMargin - x);
    const qint64 firstRow = std::max<qint64>(0, -y);
    const qint64 endRow = std::min<qint64>(height, qint64(image.height()) - edgeMargin - y);
    if (firstColumn >= endColumn || firstRow >= endRow)
        return;
    for (qint64 row = firstRow; row < endRow; ++row) {
        quint32 *pixels = reinterpret_cast<quint32 *>(image.scanLine(int(y + row)))
                          + (x + firstColumn);
        maskRow(pixels, mask + row * width + firstColumn, int(endColumn - firstColumn));
    }
}

void ezCanvas::drawItem(ezPaint *item, QPainter *painter, int x, int y)
{
    drawItemWithin(item, painter, x, y, 0);
}

void ezCanvas::drawItemShortOfEdges(ezPaint *item, QPainter *painter, int x, int y)
{
    drawItemWithin(item, painter, x, y, 1);
}

void ezCanvas::drawItemWithin(ezPaint *item, QPainter *painter, int x, int y, int edgeMargin)
{
    if (!item || !painter)
        return;
    const QVector<QRect> rects = item->erasedRects();
    if (!item->hasMask() && rects.isEmpty() && item->typeCode() == PenStrokeType) {
        // Pen strokes leave the painter as they found it; a page holds thousands.
        item->paint(painter, x, y);
        return;
    }
    painter->save();
    if (!item->hasMask() && rects.isEmpty()) {
        item->paint(painter, x, y);
        painter->restore();
        return;
    }

    // An item drawn while another is being rendered into the shared scratch picture (a
    // group's erased member) gets a picture of its own rather than overwrite that one.
    static int scratchUsers = 0;
    QImage &shared = eraseScratchImage();
    QImage own;
    if (scratchUsers > 0 && !shared.isNull())
        own = QImage(shared.size(), QImage::Format_ARGB32_Premultiplied);
    QImage &scratch = scratchUsers > 0 ? own : shared;
    if (scratch.isNull()) {
        painter->restore();
        return;
    }
    struct ScratchUse
    {
        ScratchUse() { ++scratchUsers; }
        ~ScratchUse() { --scratchUsers; }
    } use;
    scratch.fill(0);
    const double angle = item->angle();
    {
        QPainter render(&scratch);
        setCanvasHints(&render);
        if (angle != 0)
            item->setAngleOnly(0);
        item->paint(&render, 0, 0);
        if (angle != 0)
            item->setAngleOnly(angle);
    }
    for (const QRect &r : rects)
        clearErasedRect(scratch, item->topLeft(), r, edgeMargin);
    if (item->hasMask()) {
        applyEraseMask(scratch, item->topLeft(),
                       reinterpret_cast<const uchar *>(item->mask().constData()),
                       item->maskWidth(), item->maskHeight(), edgeMargin);
    }

    if (angle == 0) {
        painter->drawImage(x, y, scratch);
    } else {
        const QPoint c = item->rotationCentre();
        painter->translate(x + c.x(), y + c.y());
        painter->rotate(angle);
        painter->translate(-c.x(), -c.y());
        painter->drawImage(0, 0, scratch);
    }
    painter->restore();
}
