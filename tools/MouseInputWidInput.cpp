// The mouse input panel's pointer input and painting.
#include "tools/MouseInputWid.h"

#include "board/ezCanvas.h"
#include "board/ezItemStore.h"
#include "board/ezPaint.h"
#include "items/Pencil.h"
#include "tools/ezTools.h"
#include "tools/ezToolsMgr.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace {
// Null when there is no current item or when it is no Pencil, such as the eraser's; callers then
// do without the ink image.
Pencil *mouseInputPen(ezCanvas &canvas)
{
    return dynamic_cast<Pencil *>(canvas.currentItem());
}
}

void MouseInputWid::mousePressEvent(QMouseEvent *event)
{
    if (inputMode == ToolMode) {
        m_toolsMgr->mouseEvent(event);
    } else {
        pressPoint = event->pos();
        // A second button pressed during a stroke feeds the running item instead of starting
        // another one.
        if (drawing) {
            m_itemStore->feedCurrentItem(event);
        } else {
            // The context is passed to createForTool, so the press point and the ink have to be
            // filled in first.
            m_context.pressX = event->x();
            m_context.pressY = event->y();
            if (m_ink.isNull() && !layerImage.isNull()) {
                m_ink = QImage(layerImage.size(), QImage::Format_ARGB32);
                // A new QImage holds undefined pixels; zero makes each one transparent.
                m_ink.fill(0);
            }
            m_context.ink = m_ink.isNull() ? nullptr : &m_ink;
            if (m_itemStore->createForTool(penCode, &m_context, &penStyle, false)) {
                m_itemStore->feedCurrentItem(event);
                m_canvas->setCurrentItem(m_itemStore->currentItem());
                // The stroke shows over the frame it started on.
                framePixmap = QPixmap::fromImage(layerImage);
                // Set only when an item was made. It sends paintEvent to paintStroke, and without
                // it later moves are ignored.
                drawing = 1;
            }
        }
    }
    update();
    event->accept();
}

void MouseInputWid::mouseMoveEvent(QMouseEvent *event)
{
    if (inputMode == ToolMode) {
        m_toolsMgr->mouseEvent(event);
        update();
    } else if (drawing) {
        m_itemStore->feedCurrentItem(event);
        // A pen repaints only what its segment changed.
        if (Pencil *pen = mouseInputPen(*m_canvas))
            update(pen->takeInkDirty());
        else
            update();
    }
    event->accept();
}

void MouseInputWid::mouseReleaseEvent(QMouseEvent *event)
{
    // The eraser takes its last squares into the stencil at the release: they reach the
    // layer image first.
    if (inputMode == DrawingMode && drawing && penCode == EraserPen)
        flattenEraserSteps();
    if (inputMode == ToolMode) {
        m_toolsMgr->mouseEvent(event);
    } else if (!m_itemStore->feedCurrentItem(event)) {
        drawing = 0;
    } else {
        ezPaint *item = m_itemStore->currentItem();
        if (item && item->canReplay()) {
            if (penCode == EraserPen) {
                // The erased picture is already complete in the layer image, so the background
                // takes it whole and the item is not added to the canvas.
                backgroundImage = layerImage;
                m_itemStore->commitCurrentItem();
            } else {
                // A pen's item goes to the store and the canvas, and is also drawn into the
                // background, because paintComposed starts from that image.
                const int id = m_itemStore->commitCurrentItem();
                m_canvas->addCommittedItem(m_itemStore->itemAt(id));
                QPainter painter(&backgroundImage);
                setCanvasHints(&painter);
                // This uses the canvas's pointer from the press, so it has to come before the
                // pointer is cleared below.
                ezCanvas::drawItem(m_canvas->currentItem(), &painter, 0, 0);
            }
        } else {
            m_itemStore->discardCurrentItem();
        }
        // Left in place, the pointer would make paintComposed draw a committed stroke a second
        // time, or use an item that was discarded.
        m_canvas->setCurrentItem(nullptr);
        drawing = 0;
    }
    update();
    event->accept();
}

// QWidget's own handler treats a double click as a press; here the second press of a quick pair
// starts no stroke.
void MouseInputWid::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->ignore();
}

void MouseInputWid::flattenEraserSteps()
{
    ezPaint *item = m_canvas->currentItem();
    if (!item)
        return;
    // The squares go onto the frame and from there into the layer image; the window
    // shows them at its next paint.
    QImage sink(1, 1, QImage::Format_ARGB32_Premultiplied);
    // paintReplay needs a working painter, but only its effect on the frame and layer matters
    // here. A painter on the window works only inside paintEvent, so a one-pixel image takes the
    // output.
    QPainter painter(&sink);
    item->paintReplay(&painter, &framePixmap, QPoint(0, 0));
}

// The background is not written during a stroke, so the next composed paint shows the picture as
// it was before the press, even after partial erasing.
void MouseInputWid::endStroke()
{
    if (inputMode == DrawingMode)
        m_itemStore->discardCurrentItem();
    m_canvas->setCurrentItem(nullptr);
    drawing = 0;
}

void MouseInputWid::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    if (drawing == 1)
        paintStroke(painter, event->region());
    else
        paintComposed(painter);
}

void MouseInputWid::paintStroke(QPainter &painter, const QRegion &region)
{
    // Only the exposed rectangles are copied from the frame, which keeps a pen move as cheap as
    // its changed segment.
    for (const QRect &r : region)
        painter.drawPixmap(r, framePixmap, r);
    ezPaint *item = m_canvas->currentItem();
    if (!item)
        return;
    item->paintReplay(&painter, &framePixmap, QPoint(0, 0));
    // A pen's stroke lies in the ink image and goes on top of the frame last.
    if (mouseInputPen(*m_canvas) && !m_ink.isNull()) {
        for (const QRect &r : region)
            painter.drawImage(r, m_ink, r);
    }
}

void MouseInputWid::paintComposed(QPainter &painter)
{
    // The background is opaque and of the layer's size: drawing it is taking it.
    if (!backgroundImage.isNull())
        layerImage = backgroundImage;
    if (layerImage.isNull()) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    // An item still current is painted onto the layer, not straight onto the window, so that a
    // tool drawn next includes it.
    if (ezPaint *item = m_canvas->currentItem()) {
        QPainter onLayer(&layerImage);
        setCanvasHints(&onLayer);
        item->paint(&onLayer, 0, 0);
    }
    if (ezTools *tool = m_canvas->toolOverlay()) {
        // The tool reads from this separate copy while it paints over the layer.
        const QPixmap board = QPixmap::fromImage(layerImage.copy());
        QPainter onLayer(&layerImage);
        setCanvasHints(&onLayer);
        tool->draw(&onLayer, board);
    }
    painter.drawImage(0, 0, layerImage);
    // The background stays free of the lens, the spotlight and unfinished erasing, so leaving a
    // tool shows the plain picture again.
    if (penCode == EraserPen || inputMode == ToolMode)
        return;
    // The window was painted just above, so the saved picture shows from the next paint on.
    if (restoreAfterZoom) {
        layerImage = zoomBackup;
        restoreAfterZoom = false;
    }
    backgroundImage = layerImage;
}
