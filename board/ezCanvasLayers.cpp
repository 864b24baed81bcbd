// The drawing surface's layers: clearing them, composing the committed items into them,
// and what the item being drawn leaves on them.
#include "board/ezCanvas.h"

#include "board/BoardItemOrder.h"
#include "board/ezPaint.h"
#include "main/ProgramGlobals.h"

#include <QPainter>

void ezCanvas::clearInkImage()
{
    // Reused in place when it can be: a pen's raster engine holds its pixels.
    if (m_inkImage.size() == m_size && m_inkImage.format() == QImage::Format_ARGB32)
        m_inkImage.fill(0);
    else
        m_inkImage = transparentImage();
}

void ezCanvas::clearUpperImage()
{
    if (m_upperImage.size() == m_size && m_upperImage.format() == QImage::Format_ARGB32)
        m_upperImage.fill(0);
    else
        m_upperImage = transparentImage();
}

void ezCanvas::forgetItems()
{
    m_currentItem = nullptr;
    m_ghostItem = nullptr;
    m_selectedItem = nullptr;
}

void ezCanvas::drawItemsOnto(QPaintDevice *device, const QList<ezPaint *> &items) const
{
    if (items.isEmpty() || device->width() <= 0 || device->height() <= 0)
        return;
    QPainter painter(device);
    setCanvasHints(&painter);
    for (ezPaint *item : items)
        drawItem(item, &painter, 0, 0);
}

void ezCanvas::clear()
{
    forgetItems();
    m_composedLayer = background();
    m_drawingLayer = background();
    clearUpperImage();
    clearInkImage();
    BoardItemOrder.clear();
    m_localItems.clear();
}

void ezCanvas::clearToPageColour()
{
    forgetItems();
    QPixmap page(m_size);
    if (!page.isNull())
        page.fill(m_pageColour);
    QPixmap::operator=(page);
    m_composedLayer = background();
    m_drawingLayer = background();
    clearUpperImage();
    BoardItemOrder.clear();
    m_localItems.clear();
}

void ezCanvas::resetLayers()
{
    m_localItems.clear();
    forgetItems();
    m_composedLayer = background();
    m_drawingLayer = background();
    clearUpperImage();
}

void ezCanvas::clearLocal()
{
    m_currentItem = nullptr;
    PanelItemOrder.clear();
}

void ezCanvas::setBackground(const QPixmap &picture, bool local)
{
    QPixmap source = picture;
    if (source.isNull()) {
        source = QPixmap(m_size);
        if (!source.isNull())
            source.fill(m_pageColour);
    }
    QPixmap::operator=(source.isNull() ? QPixmap()
                                       : source.scaled(m_size, Qt::IgnoreAspectRatio,
                                                       Qt::FastTransformation));
    redraw(local);
}

void ezCanvas::saveLayer()
{
    m_composedLayer = m_drawingLayer;
}

void ezCanvas::redraw(bool local)
{
    m_composedLayer = background();
    drawItemsOnto(&m_composedLayer, local ? m_localItems : BoardItemOrder);
    clearUpperImage();
    m_drawingLayer = m_composedLayer;
}

void ezCanvas::redrawAroundSelection(bool local)
{
    const QList<ezPaint *> items = local ? m_localItems : BoardItemOrder;
    m_composedLayer = background();
    clearUpperImage();
    // Below the selection into the composed layer, above it into the upper image; with no
    // selection in the list everything is below.
    const int at = m_selectedItem ? items.indexOf(m_selectedItem) : -1;
    if (at < 0) {
        drawItemsOnto(&m_composedLayer, items);
        return;
    }
    drawItemsOnto(&m_composedLayer, items.mid(0, at));
    QList<ezPaint *> above = items.mid(at + 1);
    above.removeAll(m_selectedItem);
    drawItemsOnto(&m_upperImage, above);
}

void ezCanvas::paintAllToUpperImage()
{
    clearUpperImage();
    drawItemsOnto(&m_upperImage, BoardItemOrder);
}

void ezCanvas::finishStroke()
{
    m_drawingLayer = m_composedLayer;
    if (m_currentItem && !m_drawingLayer.isNull()) {
        QPainter painter(&m_drawingLayer);
        setCanvasHints(&painter);
        m_currentItem->paint(&painter, 0, 0);
    }
    clearInkImage();
}

void ezCanvas::paintCurrentIntoLayer()
{
    if (!m_currentItem || m_drawingLayer.isNull())
        return;
    QPainter painter(&m_drawingLayer);
    setCanvasHints(&painter);
    m_currentItem->paint(&painter, 0, 0);
}

void ezCanvas::paintInk(QPainter *painter, int x, int y)
{
    m_drawingLayer = m_composedLayer;
    if (!m_drawingLayer.isNull()) {
        QPainter layer(&m_drawingLayer);
        setCanvasHints(&layer);
        layer.drawImage(0, 0, m_inkImage);
    }
    painter->drawPixmap(x, y, m_drawingLayer);
}

void ezCanvas::paintCurrentStep(QPainter *painter, int x, int y)
{
    if (m_currentItem)
        m_currentItem->paintReplay(painter, &m_drawingLayer, QPoint(x, y));
}

bool ezCanvas::saveDrawingLayer(const QString &path) const
{
    return m_drawingLayer.save(path);
}

bool ezCanvas::exportPicture(int n) const
{
    QImage picture = transparentImage(QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        return false;
    drawItemsOnto(&picture, m_orderSnapshot);
    return picture.save(QStringLiteral("%1tmp/insertpicture%2.png").arg(WorkDirPath).arg(n),
                        "PNG");
}
