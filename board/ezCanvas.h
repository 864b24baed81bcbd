#ifndef EZCANVAS_H
#define EZCANVAS_H

#include "board/EraseBuffers.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QVector>

#include <functional>
#include <memory>

struct CanvasBandJob;
class QDataStream;
class QPainter;
class ezPaint;
class ezTools;
class jhTool;

// The board's drawing surface. The pixmap itself is the page background; beside it are
// the layers the window is painted from, so a pointer move repaints only what changes:
//  - drawingLayer: what the window shows while drawing (background, committed items,
//    finished strokes);
//  - composedLayer: background plus the committed items below the selection, or all of
//    them after a redraw;
//  - upperImage: the items above the selection, or all items while the page is moved;
//  - inkImage: the stroke being drawn, rendered by the pen items.
// It keeps pointers to items only; the item store owns them. Every picture has the screen
// size at construction. GUI thread only, except writeOrder and exportPicture, which the
// page writer runs on orderSnapshot while the GUI thread waits.
class ezCanvas : public QPixmap
{
public:
    ezCanvas();
    ~ezCanvas();
    ezCanvas(const ezCanvas &) = delete;
    ezCanvas &operator=(const ezCanvas &) = delete;

    // currentItem and selectedItem exclude each other, and so do the two overlays.
    void setCurrentItem(ezPaint *item);
    void setSelectedItem(ezPaint *item);
    void setGhostItem(ezPaint *item);
    void setOverlay(ezTools *tool);
    void setCompassOverlay(jhTool *compass);
    void clearOverlay();

    // Drawing order: BoardItemOrder (PanelItemOrder for addCommittedItem), bottom first.
    void addItem(ezPaint *item);
    void addCommittedItem(ezPaint *item);
    void addItems(const QList<ezPaint *> &items);
    // Position of the item before it was taken out, or -1 when it is not in the order.
    int removeItem(ezPaint *item);
    // For each listed item its position before any removal (-1 when absent); then every
    // occurrence of each is taken out.
    QVector<int> removeItems(const QList<ezPaint *> &items);
    // The order record of a page file: qint32 count, then each item's qint32 id, bottom
    // first, from orderSnapshot.
    void writeOrder(QDataStream &out) const;
    // Clears the surface, then rebuilds the order from the record; each value indexes
    // storeItems (the item store's list, where an item's id is its position). Values
    // outside the list are skipped.
    void readOrder(QDataStream &in, const QList<ezPaint *> &storeItems);

    // Layers.
    void clear();
    void clearToPageColour();
    void resetLayers();
    void clearLocal();
    // A null picture means a plain page of pageColour; the background is the picture
    // stretched to the screen. Redraws from localItems when local is set. After
    // showPicture the whole-page redraw runs on the pool when the page allows it.
    void setBackground(const QPixmap &picture, bool local);
    // A page shown from its kept picture: the window shows the picture (repainted at
    // once) until the page's render, which the next setBackground starts on the pool, is
    // in place. Every use of the layers waits for that render first, so what comes after
    // sees the layers a render in place would have left; clearing the surface or another
    // background drops it. Pages that cannot be rendered off the GUI thread are rendered
    // at once, as without a picture.
    void showPicture(const QImage &picture);
    bool renderPending() const { return bool(m_pendingRender); }
    // The kept picture on show, while the render is pending; null otherwise.
    QImage shownPicture() const { return m_pendingRender ? m_shownPicture : QImage(); }
    // Puts a pending render in place now (waiting for it); nothing when none is pending.
    void finishPendingRender();
    // The window: now set when the kept picture must be seen at once, unset when a
    // render finished in the background has been put in place.
    void setRepaintHandler(std::function<void(bool now)> handler) { m_repaint = std::move(handler); }
    // Whether the drawing layer holds exactly the background and the whole order, so a
    // picture of it is the page as a render would show it.
    bool drawingLayerWhole() const { return m_layersMade && m_drawingFull && !m_pendingRender; }
    // Keeps what lies under an item that starts being drawn.
    void saveLayer();
    // A full redraw; when the composed layer still holds the items below a selection that
    // is being ended, only the items from there up are drawn again (same pixels).
    void redraw(bool local);
    // Redraws only the area (clipped), drawing only the items whose paint bounds meet it;
    // elsewhere the layers keep their pixels. Equals redraw(false) as long as everything
    // that changed since the layers were last composed lies in the area; layers not
    // composed from the whole order get redraw(false).
    void redrawArea(const QRegion &area);
    // The ink image changed inside rect since the last paint (a pen segment).
    void addInkDirty(const QRect &rect);
    void redrawAroundSelection(bool local);
    void paintAllToUpperImage();
    void finishStroke();
    void paintCurrentIntoLayer();
    // The drawing layer gets the ink only where it changed since the last call; the
    // window painter draws the layer within its clip.
    void paintInk(QPainter *painter, int x, int y);
    void paintCurrentStep(QPainter *painter, int x, int y);
    // Format from the path's suffix; false when it could not be written.
    bool saveDrawingLayer(const QString &path) const;
    // The items of orderSnapshot on a transparent picture, saved as
    // "<WorkDirPath>tmp/insertpicture<n>.png"; false when it could not be written.
    bool exportPicture(int n) const;

    // Paints an item with its erase mask, erased rectangles and rotation at offset (x, y).
    // Masked items go through EraseScratchImage.
    static void drawItem(ezPaint *item, QPainter *painter, int x, int y);
    // As drawItem, for the members of groups and multiple selections: their erasure stops
    // one pixel short of the right and bottom screen edges.
    static void drawItemShortOfEdges(ezPaint *item, QPainter *painter, int x, int y);
    // Paints the board window for a controller mode; the page offset is (x, y) and noFrame
    // hides the selection frame.
    void paint(QPainter *painter, int mode, int x, int y, bool noFrame);

    const QPixmap &background() const { return *this; }
    QPixmap *drawingLayer() { ensureLayers(); return &m_drawingLayer; }
    // Where the drawing layer lives for the surface's life, without making its pixels:
    // holders of the address call drawingLayer() before they read it.
    QPixmap *drawingLayerPlace() { return &m_drawingLayer; }
    const QPixmap &composedLayer() const { ensureLayers(); return m_composedLayer; }
    const QImage &upperImage() const { ensureLayers(); return m_upperImage; }
    QImage *inkImage() { ensureLayers(); return &m_inkImage; }
    QList<ezPaint *> &localItems() { return m_localItems; }
    QList<ezPaint *> &orderSnapshot() { return m_orderSnapshot; }
    const QList<ezPaint *> &orderSnapshot() const { return m_orderSnapshot; }
    int itemCount() const { return m_itemCount; }
    // The rubber band, corner points inclusive; QRect() (0, 0, -1, -1) when none.
    QRect selectionRect() const { return m_selectionRect; }
    void setSelectionRect(const QRect &rect) { m_selectionRect = rect; }
    bool showSelectionRect() const { return m_showSelectionRect; }
    void setShowSelectionRect(bool show) { m_showSelectionRect = show; }
    ezPaint *lastAddedItem() const { return m_lastAddedItem; }
    ezPaint *currentItem() const { return m_currentItem; }
    ezPaint *ghostItem() const { return m_ghostItem; }
    ezPaint *selectedItem() const { return m_selectedItem; }
    ezTools *toolOverlay() const { return m_toolOverlay; }
    jhTool *compassOverlay() const { return m_compassOverlay; }
    QColor pageColour() const { return m_pageColour; }
    void setPageColour(const QColor &colour) { m_pageColour = colour; }
    // The screen size the surface was made for; every layer has it.
    QSize screenSize() const { return m_size; }

private:
    // The screen-size layers and the shared scratch buffers are made at first use, not
    // with the surface: the program starts on the desktop panel, not on the board.
    void ensureLayers() const;
    static void drawItemWithin(ezPaint *item, QPainter *painter, int x, int y, int edgeMargin);
    QImage transparentImage(QImage::Format format = QImage::Format_ARGB32) const;
    void clearInkImage();
    void clearUpperImage();
    void forgetItems();
    void drawItemsOnto(QPaintDevice *device, const QList<ezPaint *> &items) const;
    void paintDrawing(QPainter *painter, int x, int y);
    void paintSelection(QPainter *painter, int x, int y, bool noFrame);
    void drawItemsWithin(QPaintDevice *device, const QList<ezPaint *> &items,
                         const QRegion &area) const;
    bool finishSelectionRedraw();
    bool composeInBands(const QList<ezPaint *> &items);
    bool startRenderInBands(const QList<ezPaint *> &items);
    void dropPendingRender();
    void installRender(QImage page);
    bool redrawAroundSelectionArea(const QList<ezPaint *> &items, int at);
    void forgetComposition();

    QSize m_size;
    // Whether a layer holds exactly the background and every item of the order, as a
    // full redraw leaves it: the condition of a partial redraw.
    bool m_composedFull = false;
    bool m_drawingFull = false;
    bool m_upperClean = true;
    // The items the composed layer holds while a selection is shown (those below it).
    QList<ezPaint *> m_belowSelection;
    bool m_belowSelectionKept = false;
    QRect m_inkDirty;
    mutable bool m_layersMade = false;
    // A render of the page running on the pool (ezCanvasTiles.cpp), the picture shown
    // meanwhile and the ticket its completion message checks: the surface alone owns it.
    std::shared_ptr<CanvasBandJob> m_pendingRender;
    std::shared_ptr<int> m_renderTicket;
    QImage m_shownPicture;
    bool m_showingPicture = false;
    std::function<void(bool)> m_repaint;
    mutable QPixmap m_drawingLayer;
    mutable QPixmap m_composedLayer;
    mutable QImage m_upperImage;
    mutable QImage m_inkImage;
    QList<ezPaint *> m_localItems;
    QList<ezPaint *> m_orderSnapshot;
    int m_itemCount = -1;
    QRect m_selectionRect;
    bool m_showSelectionRect = false;
    ezPaint *m_lastAddedItem = nullptr;
    ezPaint *m_currentItem = nullptr;
    ezPaint *m_ghostItem = nullptr;
    ezPaint *m_selectedItem = nullptr;
    ezTools *m_toolOverlay = nullptr;
    jhTool *m_compassOverlay = nullptr;
    // The light board's page, as the page manager keeps it: pens start black, and no
    // tool panel is there to apply a board colour set.
    QColor m_pageColour = Qt::white;
};

// Render hints of every painter the surface opens: antialiasing, text antialiasing,
// smooth pixmap transform and high-quality antialiasing (15).
void setCanvasHints(QPainter *painter);

// Erasure on a rendered item, bounded by the picture itself. A rectangle relative to the
// item's top-left point is cleared from its left/top up to but not including its
// right/bottom. A mask of width x height bytes laid from topLeft clears every pixel whose
// byte is 0. Only 32-bit pictures are touched. edgeMargin keeps that many columns and rows
// at the right and bottom of the picture untouched.
void clearErasedRect(QImage &image, const QPoint &topLeft, const QRect &rect, int edgeMargin = 0);
void applyEraseMask(QImage &image, const QPoint &topLeft, const uchar *mask, int width,
                    int height, int edgeMargin = 0);

#endif
