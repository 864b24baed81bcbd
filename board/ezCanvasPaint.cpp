// Painting the board window from the layers, by controller mode.
#include "board/ezCanvas.h"

#include "board/ezPaint.h"
#include "tools/ezTools.h"
#include "tools/jhTool.h"

#include <QPainter>

namespace {
// Puts the board window together from the canvas layers, choosing by mode which are drawn and at
// what offset. The window is first filled with grey, then shows either the kept picture alone or
// the layers its mode asks for. A tool overlay or an unlisted mode also rewrites the drawing
// layer, which is marked incomplete beforehand.
enum Mode { Drawing = 1, Selecting = 2, MovingPage = 3, ShowingLayer = 4, TeachingTool = 5 };
}

void ezCanvas::paint(QPainter *painter, int mode, int x, int y, bool noFrame)
{
    // The kept picture stands for the drawing layer where nothing is drawn over it.
    const bool pictureOnly = m_showingPicture && !m_currentItem && !m_toolOverlay
                             && !m_compassOverlay
                             && (mode == Drawing || mode == TeachingTool || mode == ShowingLayer);
    if (!pictureOnly)
        ensureLayers();
    setCanvasHints(painter);
    // This QRect constructor takes inclusive corners: a canvas of 1920 by 1080 ends at (1919,
    // 1079). The grey shows where a page moved by x and y leaves the window uncovered.
    painter->fillRect(QRect(QPoint(0, 0), QPoint(m_size.width() - 1, m_size.height() - 1)),
                      QBrush(Qt::lightGray, Qt::SolidPattern));
    if (pictureOnly) {
        painter->drawImage(x, y, m_shownPicture);
        return;
    }

    // The painter on the drawing layer is opened only by the modes that draw on it:
    // opening one copies a layer that shares its pixels with another.
    switch (mode) {
    case Drawing:
    case TeachingTool:
        paintDrawing(painter, x, y);
        break;
    case Selecting:
        paintSelection(painter, x, y, noFrame);
        break;
    case ShowingLayer:
        painter->drawPixmap(x, y, m_drawingLayer);
        break;
    case MovingPage:
        painter->drawPixmap(0, 0, background());
        painter->drawImage(x, y, m_upperImage);
        break;
    default:
        painter->drawPixmap(x, y, background());
        if (!m_drawingLayer.isNull()) {
            m_drawingFull = false;
            QPainter layer(&m_drawingLayer);
            setCanvasHints(&layer);
            layer.drawPixmap(0, 0, background());
        }
        break;
    }
}

void ezCanvas::paintDrawing(QPainter *painter, int x, int y)
{
    painter->drawPixmap(x, y, m_drawingLayer);
    if (m_currentItem)
        m_currentItem->paint(painter, x, y);
    // The layer starts again from the composed layer at each paint, so what the tool drew last
    // time does not pile up. The copy handed to the tool is taken before it draws.
    if (m_toolOverlay && !m_drawingLayer.isNull()) {
        m_drawingFull = false;
        {
            QPainter layer(&m_drawingLayer);
            setCanvasHints(&layer);
            layer.drawPixmap(0, 0, m_composedLayer);
            m_toolOverlay->draw(&layer, m_drawingLayer.copy());
        }
        painter->drawPixmap(x, y, m_drawingLayer);
    }
    if (m_compassOverlay)
        m_compassOverlay->paint(painter);
}

void ezCanvas::paintSelection(QPainter *painter, int x, int y, bool noFrame)
{
    painter->drawPixmap(x, y, m_composedLayer);
    // Follows the item order: what lies below, the selected item, the ghost, then what lies above.
    // drawItem returns at once for a null item.
    drawItem(m_selectedItem, painter, x, y);
    drawItem(m_ghostItem, painter, x, y);
    painter->drawImage(x, y, m_upperImage);
    painter->save();
    painter->translate(x, y);
    // The qualified name calls the base class's paint, not the item's own override; coming after
    // the upper image, it is not covered by items above.
    if (!noFrame && m_selectedItem)
        m_selectedItem->ezPaint::paint(painter, 0, 0);
    if (m_showSelectionRect) {
        painter->setPen(QPen(Qt::red));
        painter->setBrush(Qt::NoBrush);
        // Corners (10, 20) and (110, 70) give 100 by 50, one less than QRect's own width and
        // height, so the outline runs through both corners.
        const QRect &r = m_selectionRect;
        painter->drawRect(r.left(), r.top(), r.right() - r.left(), r.bottom() - r.top());
    }
    painter->restore();
}
