// Partial redraws of the drawing surface: an edit recomposes only the area it changed, a
// pen move lays only its segment's rectangle of ink onto the drawing layer, and a
// selection ends by drawing back only the items it had lifted off the composed layer.
#include "board/ezCanvas.h"

#include "board/BoardItemOrder.h"
#include "board/ItemPaintBounds.h"
#include "board/ReleaseLayer.h"
#include "board/ezPaint.h"

#include <QPainter>

void ezCanvas::drawItemsWithin(QPaintDevice *device, const QList<ezPaint *> &items,
                               const QRegion &area) const
{
    if (area.isEmpty() || device->width() <= 0 || device->height() <= 0)
        return;
    const QRect bounds = area.boundingRect();
    QPainter painter(device);
    setCanvasHints(&painter);
    painter.setClipRegion(area);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect &r : area)
        painter.drawPixmap(r, background(), r);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    for (ezPaint *item : items) {
        const QRect itemBounds = itemPaintBounds(item, m_size);
        if (itemBounds.intersects(bounds) && area.intersects(itemBounds))
            drawItem(item, &painter, 0, 0);
    }
}

void ezCanvas::redrawArea(const QRegion &area)
{
    ensureLayers();
    const QRegion inside = area.intersected(QRect(QPoint(0, 0), m_size));
    if (!m_composedFull && m_drawingFull) {
        assignLayer(m_composedLayer, m_drawingLayer);
        m_composedFull = true;
    }
    if (!m_composedFull || background().isNull()) {
        redraw(false);
        return;
    }
    m_belowSelectionKept = false;
    m_belowSelection.clear();
    drawItemsWithin(&m_composedLayer, BoardItemOrder, inside);
    clearUpperImage();
    assignLayer(m_drawingLayer, m_composedLayer);
    m_drawingFull = true;
}

// The composed layer holds the background and the items below the selection; when the
// order still starts with exactly those items, drawing the rest over it in order gives
// what a full redraw gives.
bool ezCanvas::finishSelectionRedraw()
{
    if (!m_belowSelectionKept)
        return false;
    m_belowSelectionKept = false;
    const QList<ezPaint *> below = m_belowSelection;
    m_belowSelection.clear();
    const QList<ezPaint *> &order = BoardItemOrder;
    if (order.size() < below.size() || background().isNull())
        return false;
    for (int i = 0; i < below.size(); ++i) {
        if (order.at(i) != below.at(i))
            return false;
    }
    drawItemsOnto(&m_composedLayer, order.mid(below.size()));
    clearUpperImage();
    assignLayer(m_drawingLayer, m_composedLayer);
    m_composedFull = m_drawingFull = true;
    return true;
}

// From a full composed layer, lifting the selection and the items above it off means
// redrawing only where those items can have pixels, with the items below.
bool ezCanvas::redrawAroundSelectionArea(const QList<ezPaint *> &items, int at)
{
    if (!m_composedFull || at < 0 || background().isNull())
        return false;
    QList<ezPaint *> above = items.mid(at + 1);
    above.removeAll(m_selectedItem);
    const QList<ezPaint *> below = items.mid(0, at);
    QRegion lifted = itemsPaintRegion(above, m_size);
    lifted += itemPaintBounds(m_selectedItem, m_size);
    drawItemsWithin(&m_composedLayer, below, lifted.intersected(QRect(QPoint(0, 0), m_size)));
    clearUpperImage();
    drawItemsOnto(&m_upperImage, above);
    m_upperClean = above.isEmpty();
    m_composedFull = false;
    m_belowSelection = below;
    m_belowSelectionKept = true;
    return true;
}

void ezCanvas::addInkDirty(const QRect &rect)
{
    m_inkDirty |= rect.intersected(QRect(QPoint(0, 0), m_size));
}

void ezCanvas::paintInk(QPainter *painter, int x, int y)
{
    ensureLayers();
    if (!m_inkDirty.isEmpty() && !m_drawingLayer.isNull()) {
        QPainter layer(&m_drawingLayer);
        setCanvasHints(&layer);
        layer.setCompositionMode(QPainter::CompositionMode_Source);
        layer.drawPixmap(m_inkDirty, m_composedLayer, m_inkDirty);
        layer.setCompositionMode(QPainter::CompositionMode_SourceOver);
        layer.drawImage(m_inkDirty, m_inkImage, m_inkDirty);
        m_drawingFull = false;
    }
    m_inkDirty = QRect();
    // Only what the window repaints is drawn: a pen move asks for its segment's rectangle.
    const QRect page(x, y, m_drawingLayer.width(), m_drawingLayer.height());
    const QRect shown = painter->hasClipping() ? painter->clipBoundingRect().toAlignedRect() & page
                                               : page;
    if (!shown.isEmpty())
        painter->drawPixmap(shown, m_drawingLayer, shown.translated(-x, -y));
}
