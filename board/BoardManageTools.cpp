// The board controller's teaching tools and the items that the shape recogniser and the
// compass hand it.
#include "board/BoardManage.h"

#include "board/ItemClassTable.h"
#include "board/Work.h"
#include "board/ezCanvas.h"
#include "board/ezItemStore.h"
#include "board/ezPaint.h"
#include "items/ezPaint_circle.h"
#include "items/ezPolygon.h"
#include "items/pie_circle.h"
#include "tools/Deform.h"
#include "tools/ezTools.h"
#include "tools/ezToolsMgr.h"
#include "tools/jhGui.h"

#include <cmath>

namespace {
// Codes handed to the item class table. Each caller casts the result to the class it needs and
// drops the item if the table made something else, so a code and its cast must be changed
// together.
enum : int { FreePolygonTool = 311, CircleTool = 326, EllipseTool = 327, SectorTool = 360 };

// The item a drawing tool makes at the context's press point; the item being drawn (the
// recogniser's stroke) stays as it is.
std::unique_ptr<ezPaint> makeShape(int tool, const ToolContext &context, const PenStyle &pen)
{
    return ItemClassTable::createForTool(tool, context, pen, false);
}
}

bool BoardManage::useTeachingTool(int code)
{
    ezTools *tool = teachingTool(code);
    // An unknown code is refused before any state changes, so the current drawing, overlay and
    // mode survive.
    if (!tool)
        return false;
    cancelDrawing();
    // The tools draw over the composed page; it must hold what was drawn last.
    m_canvas->redraw(false);
    m_tools->toolCode = code;
    m_tools->currentTool = tool;
    m_canvas->setOverlay(tool);
    // Only the magnifier is given a remembered value on entry, and its reset follows that.
    if (code == ezToolsMgr::Magnifier) {
        m_tools->setToolValue(LastMagnifierValue);
        tool->reset();
    }
    m_mode = TeachingToolMode;
    repaintOwner();
    return true;
}

// Sets the tool code and the compass overlay but leaves currentTool as it was, unlike the other
// teaching tools.
void BoardManage::useCompass()
{
    if (!m_compass)
        return;
    cancelDrawing();
    m_tools->toolCode = ezToolsMgr::Compass;
    m_canvas->setCompassOverlay(m_compass);
    m_mode = TeachingToolMode;
    repaintOwner();
}

void BoardManage::resetToolStates()
{
    m_drawing = 0;
    m_shapeContinues = 0;
    m_doubleClicked = false;
    m_moveStart = QPoint();
    m_moveOffset = QPoint();
    m_moveBase = QPoint();
}

void BoardManage::setFillFlag(int fill)
{
    // Any non-zero value is stored as 1, so 5 and 1 have the same effect.
    m_penStyle.fillStyle = fill ? 1 : 0;
}

int BoardManage::addShapedItem(std::unique_ptr<ezPaint> made)
{
    // The plain pointer is taken before the move, because made is empty afterwards while the
    // surface still needs the item. Callers must pass a non-null item.
    ezPaint *item = made.get();
    const int id = m_store->addItem(std::move(made));
    m_canvas->addItem(item);
    m_canvas->redraw(false);
    m_history->record(currentPageId(), id, Work::ItemAdded, false);
    return id;
}

static PenStyle recognisedPen(const PenStyle &own)
{
    // Works on a copy: recognised shapes get fixed style and width but keep the remaining pen
    // settings, and the board's own pen does not change.
    PenStyle pen = own;
    pen.penStyle = 1;
    pen.penWidth = 2;
    return pen;
}

void BoardManage::addRecognizedPolygon(const QPoint &topLeft, const QPoint &bottomRight, int top,
                                       const QVector<QPoint> &polygon, int sides)
{
    // An empty outline has no first point to serve as the press point below.
    if (polygon.isEmpty())
        return;
    m_context.pressX = polygon.first().x();
    m_context.pressY = polygon.first().y();
    const PenStyle pen = recognisedPen(m_penStyle);
    std::unique_ptr<ezPaint> made = makeShape(FreePolygonTool, m_context, pen);
    // This pointer only looks into made, which keeps ownership; if the cast fails, the return
    // destroys the new item.
    auto *item = dynamic_cast<ezPolygon *>(made.get());
    if (!item)
        return;
    item->setShape(topLeft, bottomRight, top, polygon, sides);
    item->setClosed(true);
    addShapedItem(std::move(made));
}

void BoardManage::addRecognizedCircle(const QPoint &centre, float rx, float ry, double angle)
{
    // Radii less than 1 apart count as a circle: 50 and 50.6 do, 50 and 51 make an ellipse.
    const int tool = std::abs(rx - ry) < 1 ? CircleTool : EllipseTool;
    // The press point is the top left of the unrotated box, cut towards zero: centre 100 with
    // radius 30.5 gives 69.
    m_context.pressX = int(std::trunc(centre.x() - rx));
    m_context.pressY = int(std::trunc(centre.y() - ry));
    const PenStyle pen = recognisedPen(m_penStyle);
    std::unique_ptr<ezPaint> made = makeShape(tool, m_context, pen);
    auto *item = dynamic_cast<ezPaint_circle *>(made.get());
    if (!item)
        return;
    item->setEllipse(centre, rx, ry, angle);
    addShapedItem(std::move(made));
}

// Uses the board's own pen unchanged and always the circle code, even if the two radii differ.
void BoardManage::addCompassCircle(const QPoint &centre, float rx, float ry)
{
    m_context.pressX = int(std::trunc(centre.x() - rx));
    m_context.pressY = int(std::trunc(centre.y() - ry));
    std::unique_ptr<ezPaint> made = makeShape(CircleTool, m_context, m_penStyle);
    auto *item = dynamic_cast<ezPaint_circle *>(made.get());
    if (!item)
        return;
    item->setEllipse(centre, rx, ry, 0);
    addShapedItem(std::move(made));
}

void BoardManage::addCompassArc(const QRect &sector, const QRect &circle, float start, float span)
{
    m_context.pressX = sector.left();
    m_context.pressY = sector.top();
    std::unique_ptr<ezPaint> made = makeShape(SectorTool, m_context, m_penStyle);
    auto *item = dynamic_cast<pie_circle *>(made.get());
    if (!item)
        return;
    // The circle's box is drawn in by one unit on each side, so a 100 by 100 box becomes 98 by 98
    // around the same centre.
    item->setSector(sector, circle.adjusted(1, 1, -1, -1), start, span);
    addShapedItem(std::move(made));
}
