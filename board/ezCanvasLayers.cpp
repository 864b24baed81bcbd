// The drawing surface's layers: clearing them, composing the committed items into them,
// and what the item being drawn leaves on them.
#include "board/ezCanvas.h"

#include "board/BoardItemOrder.h"
#include "board/ReleaseLayer.h"
#include "board/ezPaint.h"
#include "main/ProgramGlobals.h"

#include <QPainter>

// Keeps the pictures a board page is built from: a composed layer of committed items, a drawing
// layer shown while something is being drawn, and transparent ink and upper images. A full redraw
// fills the composed layer from the background and the item list, then hands it to the drawing
// layer; around a selection, the items above it go to the upper image instead. Two flags tell
// whether the composed and drawing layers show the whole page, so code that changes a layer has to
// update its flag too. Item pointers are borrowed here: clearing drops them and deletes nothing.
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
    // m_upperClean saves refilling an image that is already transparent. Code that draws on the
    // upper image has to set it false, or the next clear leaves the old pixels standing.
    if (m_upperImage.size() == m_size && m_upperImage.format() == QImage::Format_ARGB32) {
        if (!m_upperClean)
            m_upperImage.fill(0);
    } else {
        m_upperImage = transparentImage();
    }
    m_upperClean = true;
}

void ezCanvas::forgetComposition()
{
    // Withdraws what the flags claim about the layers without touching a pixel; callers then set
    // the flags that the new content earns.
    m_composedFull = false;
    m_drawingFull = false;
    m_belowSelectionKept = false;
    m_belowSelection.clear();
}

void ezCanvas::forgetItems()
{
    m_currentItem = nullptr;
    m_ghostItem = nullptr;
    m_selectedItem = nullptr;
}

void ezCanvas::drawItemsOnto(QPaintDevice *device, const QList<ezPaint *> &items) const
{
    // Nothing to draw means no painter: opening one on a pixmap that shares its pixels would copy
    // them.
    if (items.isEmpty() || device->width() <= 0 || device->height() <= 0)
        return;
    QPainter painter(device);
    setCanvasHints(&painter);
    for (ezPaint *item : items)
        drawItem(item, &painter, 0, 0);
}

void ezCanvas::clear()
{
    dropPendingRender();
    ensureLayers();
    forgetItems();
    forgetComposition();
    assignLayer(m_composedLayer, background());
    assignLayer(m_drawingLayer, background());
    clearUpperImage();
    clearInkImage();
    BoardItemOrder.clear();
    m_localItems.clear();
    // With the order emptied, the background alone is the complete page.
    m_composedFull = m_drawingFull = true;
}

void ezCanvas::clearToPageColour()
{
    dropPendingRender();
    ensureLayers();
    forgetItems();
    QPixmap page(m_size);
    if (!page.isNull())
        page.fill(m_pageColour);
    assignLayer(*this, page);
    assignLayer(m_composedLayer, background());
    assignLayer(m_drawingLayer, background());
    clearUpperImage();
    BoardItemOrder.clear();
    m_localItems.clear();
    forgetComposition();
    m_composedFull = m_drawingFull = true;
}

void ezCanvas::resetLayers()
{
    dropPendingRender();
    ensureLayers();
    m_localItems.clear();
    forgetItems();
    assignLayer(m_composedLayer, background());
    assignLayer(m_drawingLayer, background());
    clearUpperImage();
    forgetComposition();
    // The item order is kept, while the layers now hold bare background: that is the whole page
    // just when the order is empty.
    m_composedFull = m_drawingFull = BoardItemOrder.isEmpty();
}

void ezCanvas::clearLocal()
{
    m_currentItem = nullptr;
    PanelItemOrder.clear();
}

void ezCanvas::setBackground(const QPixmap &picture, bool local)
{
    // Taken before dropPendingRender, which resets both the flag and the kept picture.
    const QImage shown = m_showingPicture ? m_shownPicture : QImage();
    dropPendingRender();
    ensureLayers();
    QPixmap source = picture;
    if (source.isNull()) {
        source = QPixmap(m_size);
        if (!source.isNull())
            source.fill(m_pageColour);
    }
    assignLayer(*this, source.isNull() ? QPixmap()
                                       : source.scaled(m_size, Qt::IgnoreAspectRatio,
                                                       Qt::FastTransformation));
    // With a kept picture on show the page can be composed on the pool. When startRenderInBands
    // refuses, as it does below 256 items, redraw does the work before returning.
    if (!shown.isNull() && !local && startRenderInBands(BoardItemOrder)) {
        // The window keeps the kept picture until the render is in place.
        m_shownPicture = shown;
        m_showingPicture = true;
        return;
    }
    redraw(local);
}

void ezCanvas::saveLayer()
{
    ensureLayers();
    assignLayer(m_composedLayer, m_drawingLayer);
    m_composedFull = m_drawingFull;
    // The composed layer now holds whatever the drawing layer showed, so the remembered list of
    // items below the selection no longer describes it.
    m_belowSelectionKept = false;
    // The ink image is empty when an item starts: the drawing layer shows the composed
    // layer, so a pen's moves only lay their segments over it.
    m_inkDirty = QRect();
}

void ezCanvas::redraw(bool local)
{
    ensureLayers();
    if (!local && finishSelectionRedraw())
        return;
    forgetComposition();
    const QList<ezPaint *> &items = local ? m_localItems : BoardItemOrder;
    // A false return has left the composed layer as it was, so a single painter starts again from
    // the background.
    if (!composeInBands(items)) {
        assignLayer(m_composedLayer, background());
        drawItemsOnto(&m_composedLayer, items);
    }
    clearUpperImage();
    assignLayer(m_drawingLayer, m_composedLayer);
    // A local list is not the page's own, so its composition does not count as full.
    m_composedFull = m_drawingFull = !local;
}

void ezCanvas::redrawAroundSelection(bool local)
{
    ensureLayers();
    const QList<ezPaint *> items = local ? m_localItems : BoardItemOrder;
    // Below the selection into the composed layer, above it into the upper image; with no
    // selection in the list everything is below.
    const int at = m_selectedItem ? items.indexOf(m_selectedItem) : -1;
    if (!local && redrawAroundSelectionArea(items, at))
        return;
    forgetComposition();
    assignLayer(m_composedLayer, background());
    clearUpperImage();
    if (at < 0) {
        drawItemsOnto(&m_composedLayer, items);
        m_composedFull = !local;
        return;
    }
    // With the order A, S, B, C and S selected, at is 1: A goes into the composed layer, B and C
    // into the upper image. S is in neither, as paintSelection draws it between the two.
    drawItemsOnto(&m_composedLayer, items.mid(0, at));
    QList<ezPaint *> above = items.mid(at + 1);
    above.removeAll(m_selectedItem);
    drawItemsOnto(&m_upperImage, above);
    m_upperClean = above.isEmpty();
    if (!local) {
        m_belowSelection = items.mid(0, at);
        m_belowSelectionKept = true;
    }
}

// Gives the page's items without the background, so the page-moving mode can paint them at an
// offset over a background that stays put.
void ezCanvas::paintAllToUpperImage()
{
    ensureLayers();
    clearUpperImage();
    drawItemsOnto(&m_upperImage, BoardItemOrder);
    m_upperClean = BoardItemOrder.isEmpty();
}

// Rebuilds the drawing layer as the composed layer plus the finished stroke, replacing whatever
// was drawn there meanwhile. The stroke has to be the last entry of BoardItemOrder by now, or the
// layer is marked incomplete.
void ezCanvas::finishStroke()
{
    ensureLayers();
    assignLayer(m_drawingLayer, m_composedLayer);
    // The stroke, committed last, completes the page only when the layer under it did.
    m_drawingFull = m_composedFull && m_currentItem && !BoardItemOrder.isEmpty()
                    && BoardItemOrder.last() == m_currentItem;
    // Cleared after m_drawingFull was worked out from it: the composed layer still lacks the
    // stroke.
    m_composedFull = false;
    m_belowSelectionKept = false;
    if (m_currentItem && !m_drawingLayer.isNull()) {
        QPainter painter(&m_drawingLayer);
        setCanvasHints(&painter);
        m_currentItem->paint(&painter, 0, 0);
    }
    clearInkImage();
    m_inkDirty = QRect();
}

// Unlike finishStroke, this paints over what the drawing layer already shows.
void ezCanvas::paintCurrentIntoLayer()
{
    ensureLayers();
    if (!m_currentItem || m_drawingLayer.isNull())
        return;
    // The item is committed after this: the layer saved under it lacks it from then on.
    m_drawingFull = false;
    m_composedFull = false;
    m_belowSelectionKept = false;
    QPainter painter(&m_drawingLayer);
    setCanvasHints(&painter);
    m_currentItem->paint(&painter, 0, 0);
}

void ezCanvas::paintCurrentStep(QPainter *painter, int x, int y)
{
    ensureLayers();
    if (m_currentItem)
        m_currentItem->paintReplay(painter, &m_drawingLayer, QPoint(x, y));
}

bool ezCanvas::saveDrawingLayer(const QString &path) const
{
    ensureLayers();
    return m_drawingLayer.save(path);
}

// Writes the items of m_orderSnapshot on a transparent ground, without the page background.
// WorkDirPath is joined without a separator, so it has to end in one.
bool ezCanvas::exportPicture(int n) const
{
    QImage picture = transparentImage(QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        return false;
    drawItemsOnto(&picture, m_orderSnapshot);
    return picture.save(QStringLiteral("%1tmp/insertpicture%2.png").arg(WorkDirPath).arg(n),
                        "PNG");
}
