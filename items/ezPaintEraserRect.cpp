/*
 * Erases a dragged rectangle from the board items it meets and can rerun that drag later. Live
 * mouse events pass through creationInput, which keeps the two corners, records each step in the
 * eraser's own history and at release has eraseItems hand the rectangle to the items. Replay turns
 * the recorded steps back into mouse events for the same creationInput with m_rerunning set, so
 * only the corners and the painted patch change. A live press has to come first, since it begins
 * the record that the later steps join.
 */
#include "items/ezPaintEraserRect.h"

#include "board/BoardItemOrder.h"
#include "board/ItemClassTable.h"
#include "board/RecordStream.h"
#include "board/ToolContext.h"
#include "items/ezPaintEraser.h"

#include <QDataStream>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

KOVA_JOIN_ITEM_TABLE(ezPaintEraserRect)
{
    ItemClass c;
    c.create = [] { return std::unique_ptr<ezPaint>(std::make_unique<ezPaintEraserRect>()); };
    c.createForTool = [](int, const ToolContext &context, const PenStyle &,
                         bool) -> std::unique_ptr<ezPaint> {
        return std::make_unique<ezPaintEraserRect>(context.pressX, context.pressY);
    };
    ItemClassTable::join(ezPaintEraserRect::TypeCode, c);
}

int rectEraserCorner(int pointer, int start)
{
    // A pointer level with the start counts as beyond it: with start 100, pointer 90 gives 89, 150
    // gives 151 and 100 gives 101.
    return pointer < start ? pointer - 1 : pointer + 1;
}

// Both corners are set here because the live press in creationInput records its point without
// setting them.
ezPaintEraserRect::ezPaintEraserRect(int x, int y)
    : EraserItem(x, y)
    , m_startX(x)
    , m_currentX(x)
    , m_startY(y)
    , m_currentY(y)
{
    m_typeCode = TypeCode;
}

void ezPaintEraserRect::normalize()
{
    m_topLeft = QPoint(std::min(m_startX, m_currentX), std::min(m_startY, m_currentY));
    m_bottomRight = QPoint(std::max(m_startX, m_currentX), std::max(m_startY, m_currentY));
}

bool ezPaintEraserRect::creationInput(QEvent *event)
{
    m_painting = true;
    auto *mouse = dynamic_cast<QMouseEvent *>(event);
    if (!mouse)
        return false;
    const QPoint pos = mouse->pos();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // A rerun must not add to the history it is reading. Its press instead puts both corners
        // back on the recorded point, as the finished drag left them apart.
        if (!m_rerunning) {
            m_history.beginRecord(ezOpRecord::Drawn);
            m_history.addStep(pos.x(), pos.y(), QEvent::MouseButtonPress);
        } else {
            m_startX = m_currentX = pos.x();
            m_startY = m_currentY = pos.y();
            normalize();
        }
        return false;
    case QEvent::MouseMove:
        if (!m_rerunning)
            m_history.addStep(pos.x(), pos.y(), QEvent::MouseMove);
        m_currentX = rectEraserCorner(pos.x(), m_startX);
        m_currentY = rectEraserCorner(pos.y(), m_startY);
        normalize();
        return false;
    case QEvent::MouseButtonRelease:
        // A rerun stops short of eraseItems, which would write to the items' own histories again.
        if (m_rerunning)
            return true;
        eraseItems();
        m_history.addStep(pos.x(), pos.y(), QEvent::MouseButtonRelease);
        m_history.commitRecord();
        return true;
    default:
        return false;
    }
}

// A rectangle already inside one the item has erased adds nothing to it.
void ezPaintEraserRect::eraseItems()
{
    const QRect box = this->box();
    for (ezPaint *item : qAsConst(BoardItemOrder)) {
        if (!item || rectEraserSkips(item->typeCode()) || !item->box().intersects(box))
            continue;
        // The rectangle is kept relative to the item: a box at (120, 60) over an item at (100, 50)
        // becomes (20, 10). The containment test below compares it with rectangles stored in that
        // same form.
        const QRect rel = box.translated(-item->topLeft());
        const QVector<QRect> erased = item->erasedRects();
        if (std::any_of(erased.begin(), erased.end(),
                        [&rel](const QRect &r) { return r.contains(rel); }))
            continue;
        // Reached only when the item gains a rectangle, so the touched list and the items' own
        // records stay in step.
        touch(item->itemId());
        item->recordEraseRect(rel);
        item->addErasedRect(rel);
    }
}

void ezPaintEraserRect::paint(QPainter *painter, int dx, int dy)
{
    const QPixmap *source = eraserSource(false);
    if (!m_painting || !painter || !source || source->isNull())
        return;
    // The width is a plain difference, so the far column and row are left out: a drag from 100 to
    // pointer 150 has its corner at 151 and covers 100 to 150. The source is read at the board
    // position, and dx and dy shift only the target.
    const QRect from(m_topLeft.x(), m_topLeft.y(), m_bottomRight.x() - m_topLeft.x(),
                     m_bottomRight.y() - m_topLeft.y());
    painter->drawPixmap(from.topLeft() + QPoint(dx, dy), *source, from);
}

bool ezPaintEraserRect::replayStep(int action)
{
    switch (action) {
    case 12: {
        // Each call with action 12 plays one step; true means the replay is over.
        if (!m_history.advanceReplay())
            return true;
        m_rerunning = true;
        const ezOpRecord *r = m_history.replayCursor();
        const int at = m_history.stepIndex();
        bool done = true;
        if (r && at >= 0 && at < r->steps.size()) {
            const ezOpStep &s = r->steps[at];
            // A kind that is neither press nor release is played as a move.
            const QEvent::Type type = s.kind == QEvent::MouseButtonPress ? QEvent::MouseButtonPress
                                      : s.kind == QEvent::MouseButtonRelease
                                          ? QEvent::MouseButtonRelease
                                          : QEvent::MouseMove;
            QMouseEvent event(type, QPointF(s.x, s.y), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            done = creationInput(&event);
        }
        if (!done) {
            m_history.setStepIndex(at + 1);
            return false;
        }
        // A record without its release step ends here rather than never.
        m_history.setStepIndex(0);
        return finishEraserReplay(12);
    }
    case 9:
    case 10:
        return replayUndoRedo(action);
    default:
        return true;
    }
}

void ezPaintEraserRect::writeTo(QDataStream &out) const
{
    // Both x values go before both y values, then the touched list, then the base part; readFrom
    // relies on this order.
    out << qint32(m_startX) << qint32(m_currentX) << qint32(m_startY) << qint32(m_currentY);
    writeTouched(out);
    ezPaint::writeTo(out);
}

void ezPaintEraserRect::readFrom(QDataStream &in)
{
    qint32 startX = 0, currentX = 0, startY = 0, currentY = 0;
    in >> startX >> currentX >> startY >> currentY;
    // The corners are held in locals until the touched list has been read, so a failure here
    // leaves the item's corners as they were.
    if (!readTouched(in))
        return;
    m_startX = startX;
    m_currentX = currentX;
    m_startY = startY;
    m_currentY = currentY;
    ezPaint::readFrom(in);
}
