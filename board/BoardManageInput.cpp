// The board controller's pointer input: presses, moves, releases, double clicks and timer
// ticks by controller mode and tool mode, and the paint of the board window.
#include "board/BoardManage.h"

#include "board/BoardItemOrder.h"
#include "board/ItemClassTable.h"
#include "board/ItemPaintBounds.h"
#include "board/ItemTypeCodes.h"
#include "board/ToolCodes.h"
#include "board/Widget.h"
#include "board/Work.h"
#include "board/ezCanvas.h"
#include "board/ezItemStore.h"
#include "board/ezPaint.h"
#include "items/Pencil.h"
#include "items/ezPaintEraser.h"
#include "items/ezPaintEraserRect.h"
#include "tools/ezToolsMgr.h"

#include <QMouseEvent>
#include <QRegion>

namespace {
// Tool codes the controller tells apart.
enum : int {
    FillTool = 212,
    RectEraser = 222,
    ObjectEraser = 223,
    PageEraser = 224
};
// The surface's own mode for the whole-page eraser.
const int PageEraserPaintMode = 8;
}

// Turns a window position into a board position. With a pan offset of (0, -300) a press at (100,
// 50) becomes (100, 350). The screen position stays, the timestamp is set by hand because the
// constructor does not take it, and the caller's event is left unchanged.
QMouseEvent offsetEvent(const QMouseEvent &event, const QPoint &offset)
{
    const QPointF d(offset);
    QMouseEvent moved(event.type(), event.localPos() - d, event.windowPos() - d,
                      event.screenPos(), event.button(), event.buttons(), event.modifiers(),
                      event.source());
    moved.setTimestamp(event.timestamp());
    return moved;
}

// For these tools the shape code, not the tool code, says which item a press makes.
bool isShapeGroupCode(int toolCode)
{
    switch (toolCode) {
    case 201:
    case 202:
    case 203:
    case 204:
    case 228:
        return true;
    default:
        return false;
    }
}

// Tool 201 with shape 303 gives 303. Shapes 320 and 321 win over whatever tool is set; in other
// cases the tool code itself comes back.
int pressItemCode(int toolCode, int shapeCode)
{
    if (isShapeGroupCode(toolCode) || shapeCode == 320 || shapeCode == 321)
        return shapeCode;
    return toolCode;
}

// True when the tool makes its own item. The second test is needed for a group tool whose shape
// code happens to equal its tool code, which the first test alone would let through.
bool pressSavesLayer(int toolCode, int shapeCode)
{
    return pressItemCode(toolCode, shapeCode) == toolCode && !isShapeGroupCode(toolCode);
}

// Drawing and shape tools take every move, recognition tools only with the two pens. The last line
// looks at the tool code alone, whatever the tool mode. The object eraser is left out, as it acts
// on release.
bool moveFeedsItem(int toolMode, int toolCode)
{
    if (toolMode == BoardManage::DrawingTools || toolMode == BoardManage::ShapeTools)
        return true;
    if (toolMode == BoardManage::RecognitionTools
        && (toolCode == HandwritingPen || toolCode == ShapeRecognitionPen))
        return true;
    return toolCode == StrokeEraser || toolCode == RectEraser;
}

// These shapes stay open from one press to the next, so a double click is what tells releaseShape
// to end them.
bool doubleClickEndsShape(int shapeCode)
{
    return shapeCode == 303 || shapeCode == 311 || shapeCode == 321;
}

// An item that is neither kind of eraser, or a null pointer, gives an empty list.
QVector<int> touchedByEraser(const ezPaint *eraser)
{
    if (const auto *stroke = dynamic_cast<const ezPaintEraser *>(eraser))
        return stroke->touchedItems();
    if (const auto *rect = dynamic_cast<const ezPaintEraserRect *>(eraser))
        return rect->touchedItems();
    return {};
}

// Unites the squares around the points of the stroke: a point at (50, 40) with radius 10 adds the
// square from (40, 30), 20 wide and 20 high. A rectangle eraser or null gives an empty rectangle.
QRect strokeEraserPath(const ezPaint *eraser)
{
    const auto *stroke = dynamic_cast<const ezPaintEraser *>(eraser);
    if (!stroke)
        return QRect();
    QRect path;
    for (const EraserPoint *p = stroke->firstPoint(); p; p = p->next)
        path |= QRect(p->x - p->radius, p->y - p->radius, 2 * p->radius, 2 * p->radius);
    return path;
}

// Every code but StrokeEraser counts as the rectangle eraser, so call it just for an eraser that
// has left an item.
int eraserAction(int toolCode)
{
    return toolCode == StrokeEraser ? Work::StrokeErased : Work::RectErased;
}

// Picks how the window is painted while an item is being drawn. Shape tools, text tools and an
// idle board get the plain surface; the tool code matters only for the drawing, eraser and
// recognition tools. noteInkChange asks the same function, so both agree on when the ink image is
// in use.
PaintRoute paintRoute(int toolMode, int toolCode, bool drawing)
{
    const bool drawingTools = toolMode == BoardManage::DrawingTools
                              || toolMode == BoardManage::EraserTools
                              || toolMode == BoardManage::RecognitionTools;
    if (!drawingTools || !drawing)
        return PaintRoute::Surface;
    switch (toolCode) {
    case FillTool:
        return PaintRoute::SurfaceThenLayer;
    case StrokeEraser:
    case ShapeRecognitionPen:
        return PaintRoute::CurrentStep;
    case RectEraser:
        return PaintRoute::Surface;
    case PageEraser:
        return PaintRoute::WholePage;
    default:
        return PaintRoute::Ink;
    }
}

QPoint paintOffset(int mode, const QPoint &moveOffset, const QPoint &panOffset)
{
    return mode == BoardManage::MovePageMode ? moveOffset : panOffset;
}

// Presses.

bool BoardManage::mousePress(QMouseEvent *event, bool smallEraser)
{
    if (m_inputBlocked || !event)
        return false;
    // Items and tools work in board positions and get this shifted copy. Moving the page and
    // panning use the original event, because they measure distances in the window.
    QMouseEvent board = offsetEvent(*event, m_panOffset);
    switch (m_mode) {
    case DrawMode:
        return pressInDrawMode(&board, smallEraser);
    case SelectMode:
        return reactToSelectionPress(m_store->selectMouseEvent(&board), *m_store, *m_canvas,
                                     *this);
    case MovePageMode:
        m_moveStart = event->pos();
        m_store->dragAll(event);
        m_history->markStart();
        return false;
    case PanMode:
        m_panStart = event->pos();
        return false;
    case TeachingToolMode:
        m_tools->mouseEvent(&board);
        return true;
    default:
        return false;
    }
}

void BoardManage::feedPress(QMouseEvent *event)
{
    // The current item is read after the feed, so the canvas and m_drawing follow whatever the
    // store holds by then.
    m_store->feedCurrentItem(event);
    m_canvas->setCurrentItem(m_store->currentItem());
    // A tool whose item class is missing makes nothing; the board must not wait for an
    // item that will never end.
    m_drawing = m_store->currentItem() ? 1 : 0;
}

void BoardManage::startItem(int code, bool smallEraser)
{
    // A fill reads the drawing layer through the tool context.
    m_canvas->drawingLayer();
    m_store->createForTool(code, &m_context, &m_penStyle, smallEraser);
}

bool BoardManage::pressInDrawMode(QMouseEvent *event, bool smallEraser)
{
    // Stored for each press in draw mode, also when it continues an item, and in board positions.
    m_context.pressX = event->x();
    m_context.pressY = event->y();
    // An item still being drawn takes the press itself. No second item is made and the history
    // start is not marked again.
    if (m_drawing) {
        m_store->feedCurrentItem(event);
        return false;
    }
    switch (m_toolMode) {
    case DrawingTools:
    case ShapeTools:
    case RecognitionTools:
        // releaseShape left an open shape in the store; this press adds to it instead of creating
        // another.
        if (isShapeGroupCode(m_toolCode) && m_shapeContinues) {
            feedPress(event);
            return false;
        }
        // Done before startItem, so the saved layer does not yet hold the new item.
        if (pressSavesLayer(m_toolCode, m_shapeCode))
            m_canvas->saveLayer();
        if (ItemClassTable::typeOfTool(pressItemCode(m_toolCode, m_shapeCode)) == TextBoxType) {
            // A new text box is typed into its own input box, made before the item that
            // takes it and deleted when the box is complete.
            m_textBusy = true;
            openTextBox(m_penStyle.font);
        }
        startItem(pressItemCode(m_toolCode, m_shapeCode), false);
        m_history->markStart();
        feedPress(event);
        return false;
    case EraserTools:
        return pressEraser(event, smallEraser);
    default:
        return false;
    }
}

bool BoardManage::pressEraser(QMouseEvent *event, bool smallEraser)
{
    // The stroke and rectangle erasers make an item that collects what they touch. The others make
    // none here and mark just the start for the history.
    switch (m_toolCode) {
    case StrokeEraser:
        startItem(StrokeEraser, smallEraser);
        feedPress(event);
        m_history->markStart();
        return true;
    case RectEraser:
        startItem(RectEraser, false);
        m_history->markStart();
        feedPress(event);
        return false;
    default:
        m_history->markStart();
        return false;
    }
}

// Moves.

bool BoardManage::mouseMove(QMouseEvent *event)
{
    if (m_inputBlocked || !event)
        return false;
    // Cleared on each move, so a rectangle from an earlier move cannot limit the repaint of this
    // one. noteInkChange sets both again when a pen has drawn.
    m_moveRepaintRect = QRect();
    m_moveRepaintsPart = false;
    QMouseEvent board = offsetEvent(*event, m_panOffset);
    switch (m_mode) {
    case DrawMode:
        if (moveFeedsItem(m_toolMode, m_toolCode)) {
            m_store->feedCurrentItem(&board);
            noteInkChange();
        }
        return true;
    case SelectMode:
        return reactToSelectionMove(m_store->selectMouseEvent(&board), *m_store, *m_canvas);
    case MovePageMode:
        // Counted from the press and not from the last move, so nothing adds up. With a base of
        // (20, 0), a press at (100, 100) and the pointer at (130, 90), the offset is (50, -10).
        // Panning below works the same way.
        m_moveOffset = m_moveBase + (event->pos() - m_moveStart);
        m_store->dragAll(event);
        return true;
    case PanMode:
        m_panOffset = m_panBase + (event->pos() - m_panStart);
        // The tool context carries a copy of the pan offset, so it has to be updated together with
        // m_panOffset.
        m_context.offsetX = m_panOffset.x();
        m_context.offsetY = m_panOffset.y();
        return true;
    case TeachingToolMode:
        m_tools->mouseEvent(&board);
        return true;
    default:
        return false;
    }
}

// A pen reports the rectangle its segment changed, and only that is shown again; any
// other item drawing into the ink image gets the whole page composed.
void BoardManage::noteInkChange()
{
    // Outside the ink route the two repaint members stay as mouseMove reset them.
    if (!m_drawing
        || paintRoute(m_toolMode, m_toolCode, true) != PaintRoute::Ink)
        return;
    auto *pen = dynamic_cast<Pencil *>(m_store->currentItem());
    if (!pen) {
        m_canvas->addInkDirty(QRect(QPoint(0, 0), m_canvas->screenSize()));
        return;
    }
    const QRect changed = pen->takeInkDirty();
    m_canvas->addInkDirty(changed);
    m_moveRepaintsPart = true;
    // The pen reports board positions while the repaint needs window positions, so the offset that
    // offsetEvent took away is added back: with (0, -300), board y 350 becomes window y 50.
    m_moveRepaintRect = changed.translated(paintOffset(m_mode, m_moveOffset, m_panOffset));
}

// Releases.

bool BoardManage::mouseRelease(QMouseEvent *event)
{
    if (m_inputBlocked || !event)
        return false;
    QMouseEvent board = offsetEvent(*event, m_panOffset);
    switch (m_mode) {
    case DrawMode:
        return releaseInDrawMode(&board);
    case SelectMode:
        return reactToSelectionRelease(m_store->selectMouseEvent(&board), event->pos(),
                                       *m_store, *m_canvas, *this);
    case MovePageMode:
        return releaseMovePage(event);
    case PanMode:
        // The next pan starts from here; without this the page would jump back to the old base at
        // the first move.
        m_panBase = m_panOffset;
        return false;
    case TeachingToolMode:
        m_tools->mouseEvent(&board);
        return true;
    default:
        return false;
    }
}

bool BoardManage::releaseInDrawMode(QMouseEvent *event)
{
    switch (m_toolMode) {
    case DrawingTools:
    case RecognitionTools:
        return releaseDrawing(event);
    case ShapeTools:
        return releaseShape(event);
    case EraserTools:
        return releaseEraser(event);
    case TextTools:
        return releaseText(event);
    default:
        return false;
    }
}

// The item is read before the commit, which hands it over from being the current item. The id is
// for the caller's history record.
int BoardManage::commitDrawnItem()
{
    ezPaint *item = m_store->currentItem();
    const int id = m_store->commitCurrentItem();
    m_canvas->addItem(item);
    return id;
}

void BoardManage::endItemDrawing()
{
    m_canvas->setCurrentItem(nullptr);
    m_drawing = 0;
}

bool BoardManage::releaseDrawing(QMouseEvent *event)
{
    // The feed says whether the item is complete. If not, m_drawing stays up and the next press is
    // fed to the same item; for the shape recognition pen it goes down, so the next press starts
    // anew.
    if (!m_store->feedCurrentItem(event)) {
        if (m_toolCode == ShapeRecognitionPen)
            m_drawing = 0;
        return false;
    }
    if (m_toolCode == ShapeRecognitionPen) {
        // The recogniser's item stays the item being drawn; what it found goes on as a
        // new item through the teaching-tool manager.
        if (m_tools->polygonPending())
            m_tools->emitRecognizedPolygon(event);
        else
            m_tools->emitRecognizedCircle(event);
    } else if (m_store->currentItem()->canReplay()) {
        const int id = commitDrawnItem();
        m_canvas->finishStroke();
        m_history->record(currentPageId(), id, Work::ItemDrawn, true);
    } else {
        // A click without a stroke.
        m_canvas->setCurrentItem(nullptr);
        m_store->discardCurrentItem();
    }
    // The input box that pressInDrawMode opened for a new text box is deleted after the item has
    // been committed or discarded, so it still exists during the last feed.
    if (m_context.textEdit && m_toolMode == DrawingTools) {
        closeTextBox();
        m_textBusy = false;
    }
    endItemDrawing();
    return true;
}

// Ends in one of three ways: the item is complete and is kept or discarded, a double click closes
// the shape, or the shape stays open for the next press.
bool BoardManage::releaseShape(QMouseEvent *event)
{
    if (m_store->feedCurrentItem(event)) {
        if (m_store->currentItem()->canReplay()) {
            // Must come before the commit, while the shape is still the current item.
            m_canvas->paintCurrentIntoLayer();
            const int id = commitDrawnItem();
            m_history->record(currentPageId(), id, Work::ItemDrawn, true);
        } else {
            m_canvas->setCurrentItem(nullptr);
            m_store->discardCurrentItem();
        }
        m_canvas->setCurrentItem(nullptr);
        m_shapeContinues = 0;
        m_doubleClicked = false;
        m_drawing = 0;
        return true;
    }
    // The double click ends the shape although its item has not reported itself complete, so the
    // next press creates a new one.
    if (m_doubleClicked) {
        m_shapeContinues = 0;
        m_doubleClicked = false;
        m_drawing = 0;
        return false;
    }
    // An open shape: the next press adds to it.
    m_shapeContinues = m_store->currentItem() ? 1 : 0;
    // The item stays in the store while m_drawing goes down. It is m_shapeContinues that sends the
    // next press to it.
    m_drawing = 0;
    return true;
}

bool BoardManage::releaseEraser(QMouseEvent *event)
{
    if (m_store->feedCurrentItem(event)) {
        if (m_store->currentItem()->canReplay()) {
            // Erasers live in the history only; they are never drawn as items.
            const QVector<int> touched = touchedByEraser(m_store->currentItem());
            // The layers show the touched items with their new erasure, and what the
            // squares covered of items an eraser passes over.
            QRegion area = strokeEraserPath(m_store->currentItem());
            // The touched ids and the path are read above, while the eraser is still the current
            // item.
            const int id = m_store->commitCurrentItem();
            m_history->record(currentPageId(), id, eraserAction(m_toolCode), true);
            // An id the store no longer knows gives null and adds nothing to the area.
            for (int touchedId : touched) {
                if (ezPaint *item = m_store->itemAt(touchedId))
                    area += itemPaintBounds(item, m_canvas->screenSize());
            }
            m_canvas->setCurrentItem(nullptr);
            m_canvas->redrawArea(area);
        } else {
            m_canvas->setCurrentItem(nullptr);
            m_store->discardCurrentItem();
        }
        endItemDrawing();
        return true;
    }
    if (m_toolCode != ObjectEraser)
        return false;
    // The object eraser made no item on the press. It removes what lies under the point of
    // release; with nothing there the history gets no record.
    if (ezPaint *item = m_store->itemAtPoint(event->x(), event->y())) {
        // The bounds are taken while the item is still on the canvas, and the area is redrawn once
        // it is gone.
        const QRect area = itemPaintBounds(item, m_canvas->screenSize());
        const int position = m_canvas->removeItem(item);
        item->recordDeletion(qint16(position));
        m_history->record(currentPageId(), item->itemId(), Work::ItemsDeleted, false);
        m_canvas->redrawArea(area);
    }
    m_drawing = 0;
    return true;
}

bool BoardManage::releaseText(QMouseEvent *event)
{
    if (!m_store->feedCurrentItem(event))
        return false;
    editText();
    // editText raises m_textBusy before its own checks and can return early, so the flag is
    // lowered here whichever way it went.
    m_textBusy = false;
    if (m_owner)
        m_owner->activateWindow();
    m_drawing = 0;
    return true;
}

bool BoardManage::releaseMovePage(QMouseEvent *event)
{
    m_moveBase = m_moveOffset;
    // The store gets the same unshifted events for press, move and release, so their distances
    // agree. The release returns the ids that go into one ItemsMoved record.
    const QVector<int> ids = m_store->dragAll(event);
    m_history->append(currentPageId(), ids, Work::ItemsMoved, true);
    return false;
}

// Double clicks and timer ticks.

bool BoardManage::doubleClick(QMouseEvent *event)
{
    if (m_inputBlocked || !event || m_mode != DrawMode)
        return false;
    // Items work in board positions, so the double click is moved like every other event.
    QMouseEvent board = offsetEvent(*event, m_panOffset);
    // While an item is being drawn the double click is simply fed to it. Between the presses of an
    // open shape m_drawing is down, so the flag is set for the release that follows a double
    // click, where releaseShape ends the shape.
    if (m_drawing) {
        m_store->feedCurrentItem(&board);
    } else if (m_toolMode == ShapeTools && doubleClickEndsShape(m_shapeCode)) {
        m_store->feedCurrentItem(&board);
        m_doubleClicked = true;
    }
    return false;
}

void BoardManage::timerTick(QEvent *event)
{
    // Ticks reach the item being made under the drawing and recognition tools; shapes, erasers and
    // text get none.
    if (m_mode != DrawMode || (m_toolMode != DrawingTools && m_toolMode != RecognitionTools))
        return;
    if (ezPaint *item = m_store->currentItem())
        item->creationInput(event);
}

// Painting.

void BoardManage::paint(QPainter *painter)
{
    const QPoint offset = paintOffset(m_mode, m_moveOffset, m_panOffset);
    switch (paintRoute(m_toolMode, m_toolCode, m_drawing != 0)) {
    case PaintRoute::SurfaceThenLayer:
        // The surface is shown first and the fill is then put into the drawing layer, so it is
        // part of the layer from the next paint on.
        m_canvas->paint(painter, m_mode, offset.x(), offset.y(), m_inputBlocked);
        m_canvas->paintCurrentIntoLayer();
        break;
    case PaintRoute::CurrentStep:
        m_canvas->paintCurrentStep(painter, m_panOffset.x(), m_panOffset.y());
        break;
    case PaintRoute::WholePage:
        // The surface gets its own mode number in place of the controller's m_mode, which is not
        // changed.
        m_canvas->paint(painter, PageEraserPaintMode, offset.x(), offset.y(), m_inputBlocked);
        break;
    case PaintRoute::Ink:
        m_canvas->paintInk(painter, offset.x(), offset.y());
        break;
    case PaintRoute::Surface:
        m_canvas->paint(painter, m_mode, offset.x(), offset.y(), m_inputBlocked);
        break;
    }
}
