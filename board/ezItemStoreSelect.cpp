// Select mode: hit-testing, the rubber band and handing the pointer to the selection.
#include "board/ezItemStore.h"

#include "board/BoardItemOrder.h"
#include "board/ezPaint_Mulit.h"
#include "main/ProgramGlobals.h"

#include <QMouseEvent>

#include <cmath>

namespace {
bool isLinkedFileType(int type)
{
    return type == 421 || type == 422 || type == 434;
}
}

// The three events build on each other: the press picks the selection and hit part, which the move
// and release then use without testing the point again. A null event or any other event type
// changes nothing.
int ezItemStore::selectMouseEvent(QMouseEvent *event)
{
    if (!event)
        return NothingToDo;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        return pressEvent(event);
    case QEvent::MouseMove:
        return moveEvent(event);
    case QEvent::MouseButtonRelease:
        return releaseEvent(event);
    default:
        return NothingToDo;
    }
}

// The answer is the item's own. m_selection must be set; callers first check that
// selectionResizeKind() is 1.
bool ezItemStore::resizeSelection(QMouseEvent *event)
{
    return m_cornerResize ? m_selection->cornerResizeEvent(event, ResizeHandle)
                          : m_selection->edgeResizeEvent(event, ResizeHandle);
}

int ezItemStore::pressEvent(QMouseEvent *event)
{
    const int x = event->x();
    const int y = event->y();
    bool missedMulti = false;
    // Asked first only to learn whether the press missed the multiple selection, which picks the
    // "OutsideMulti" answers. The loop below sets m_hitPart anew for each item it tests.
    if (m_multiItem) {
        m_hitPart = m_multiItem->handleAt(x, y);
        missedMulti = m_hitPart == NoHit;
    }

    // Kept past the clearing below so its clone arming can be taken back once another item is hit.
    ezPaint *previous = m_selection;
    if (m_selection)
        m_selection->setSelected(false);
    m_selection = nullptr;
    for (ezPaint *item : qAsConst(m_rubberBandList))
        item->setSelected(false);
    m_rubberBandList.clear();

    // The end of the drawing order is the top, so walking backwards lets the uppermost item under
    // the pointer win.
    for (int i = BoardItemOrder.size() - 1; i >= 0; --i) {
        ezPaint *item = BoardItemOrder.at(i);
        if (!item)
            continue;
        m_hitPart = item->handleAt(x, y);
        if (m_hitPart == NoHit)
            continue;
        std::fill(std::begin(m_rubberBand), std::end(m_rubberBand), -1);
        m_selection = item;
        // Pressing the armed item itself keeps it armed, since that press may start dragging the
        // clone; pressing an unarmed one disarms the previous selection.
        if (!item->isCloneArmed() && previous)
            previous->setCloneArmed(false);
        if (!item->isLocked()) {
            m_pressPoint = QPoint(x, y);
            switch (m_hitPart) {
            case ResizeHandle:
                item->setCloneArmed(false);
                // This reads m_selection, so the selection has to be set before the switch.
                if (selectionResizeKind() != 1)
                    return NothingToDo;
                resizeSelection(event);
                break;
            case MenuHandle:
                item->setCloneArmed(false);
                break;
            case RotateHandle:
                item->setCloneArmed(false);
                item->rotateEvent(event);
                break;
            case Frame:
                // While armed, the drag goes to the clipboard item and the original stays put. The
                // press point is kept so the release can tell a drop from a press without
                // movement.
                if (item->isCloneArmed()) {
                    ClonePressPoint = QPoint(x, y);
                    if (m_clipboardItem)
                        m_clipboardItem->dragEvent(event);
                } else {
                    item->dragEvent(event);
                }
                break;
            default:
                break;
            }
        }
        // Locked items are selected as well; they merely get no pointer events in the switch
        // above.
        item->setSelected(true);
        return missedMulti ? ItemHitOutsideMulti : ItemHit;
    }

    // Nothing was hit, so the press becomes the first corner of a rubber band.
    m_hitPart = NoHit;
    m_rubberBandStart = QPoint(x, y);
    m_rubberBandActive = true;
    return missedMulti ? RubberBandOutsideMulti : RubberBand;
}

// A drag of the selection answers NothingToDo even when the item changed; the outcome is reported
// at the release. Only a growing rubber band answers at each move.
int ezItemStore::moveEvent(QMouseEvent *event)
{
    if (m_selection && !m_selection->isLocked()) {
        switch (m_hitPart) {
        case ResizeHandle:
            if (selectionResizeKind() == 1)
                resizeSelection(event);
            break;
        case RotateHandle:
            m_selection->rotateEvent(event);
            break;
        case Frame:
            if (m_selection->isCloneArmed()) {
                if (m_clipboardItem)
                    m_clipboardItem->dragEvent(event);
            } else {
                m_selection->dragEvent(event);
            }
            break;
        default:
            break;
        }
        return NothingToDo;
    }
    if (!m_rubberBandActive)
        return NothingToDo;
    m_rubberBandPoint = event->pos();
    // Start point first, then the pointer, in drag order: dragging up or left gives a second pair
    // smaller than the first.
    m_rubberBand[0] = m_rubberBandStart.x();
    m_rubberBand[1] = m_rubberBandStart.y();
    m_rubberBand[2] = event->x();
    m_rubberBand[3] = event->y();
    return RubberBand;
}

int ezItemStore::releaseEvent(QMouseEvent *event)
{
    if (m_selection)
        return releaseOnSelection(event);
    if (m_rubberBandActive)
        return releaseRubberBand(event);
    return NothingToDo;
}

// Turns the hit part of the press into an answer. Deleting, opening, editing again and the menu
// are only reported here; carrying them out is left to the caller.
int ezItemStore::releaseOnSelection(QMouseEvent *event)
{
    ezPaint *item = m_selection;
    const int type = item->typeCode();
    const bool locked = item->isLocked();
    switch (m_hitPart) {
    case CloneHandle:
        // The handle that arms cloning does nothing for these types, and for type 432 it asks for
        // editing again instead.
        if (isLinkedFileType(type))
            return NothingToDo;
        if (type == 432)
            return ReeditClicked;
        // A second click takes the arming back. With a multiple selection present no item can be
        // armed.
        if (item->isCloneArmed() || m_multiItem) {
            item->setCloneArmed(false);
            return CloneDisarmed;
        }
        // Disarming everything in the drawing order first leaves at most one armed item there.
        for (ezPaint *other : qAsConst(BoardItemOrder)) {
            if (other)
                other->setCloneArmed(false);
        }
        item->setCloneArmed(true);
        return CloneArmed;
    case DeleteHandle:
        return DeleteClicked;
    case ResizeHandle:
        // The order matters: the release reaches the item only when it is resizable and unlocked,
        // and its answer then decides whether a resize is reported.
        if (selectionResizeKind() != 1 || locked || !resizeSelection(event))
            return NothingToDo;
        return m_cornerResize ? CornerResized : EdgeResized;
    case MenuHandle:
        if (isLinkedFileType(type))
            return OpenClicked;
        return isClickDistance(m_pressPoint, event->pos()) ? MenuClicked : NothingToDo;
    case RotateHandle:
        return !locked && item->rotateEvent(event) ? Rotated : NothingToDo;
    case Frame:
        if (locked)
            return NothingToDo;
        if (item->isCloneArmed()) {
            // Only a release on exactly the press point counts as no drop; one pixel of movement
            // is enough to drop the clone.
            if (event->pos() == ClonePressPoint || !m_clipboardItem)
                return NothingToDo;
            m_clipboardItem->dragEvent(event);
            return CloneDropped;
        }
        return item->dragEvent(event) ? Moved : NothingToDo;
    default:
        return NothingToDo;
    }
}

int ezItemStore::releaseRubberBand(QMouseEvent *event)
{
    m_rubberBandPoint = event->pos();
    m_rubberBand[0] = m_rubberBandStart.x();
    m_rubberBand[1] = m_rubberBandStart.y();
    m_rubberBand[2] = event->x();
    m_rubberBand[3] = event->y();
    const QRect band = rubberBandRect();
    m_rubberBandList.clear();
    for (ezPaint *item : qAsConst(BoardItemOrder)) {
        // An item is caught by its centre, so one that merely overlaps the band is left out.
        if (!item || item->isLocked() || rubberBandSkipsType(item->typeCode())
            || !item->centreInRect(band))
            continue;
        item->setSelected(true);
        m_rubberBandList.append(item);
    }
    m_rubberBandActive = false;
    // None or several items answer RubberBand and stay in the list. A single one becomes the
    // ordinary selection, as if it had been clicked.
    if (m_rubberBandList.size() != 1)
        return RubberBand;
    // Taking it out empties the list, so selectedIds goes on to m_selection.
    m_selection = m_rubberBandList.takeFirst();
    return NothingToDo;
}

// Looks from the top like pressEvent but changes no state. A point on a rotate handle does not
// count, so an item beneath it can be found.
ezPaint *ezItemStore::itemAtPoint(int x, int y) const
{
    for (int i = BoardItemOrder.size() - 1; i >= 0; --i) {
        ezPaint *item = BoardItemOrder.at(i);
        if (!item)
            continue;
        const int part = item->handleAt(x, y);
        if (part != NoHit && part != RotateHandle)
            return item;
    }
    return nullptr;
}

// Drags the whole page: locked items get the event too, and every item's id is answered whether it
// moved or not. The caller has to send press, move and release in turn.
QVector<int> ezItemStore::dragAll(QMouseEvent *event)
{
    QVector<int> ids;
    if (!event)
        return ids;
    for (ezPaint *item : qAsConst(BoardItemOrder)) {
        if (!item)
            continue;
        item->dragEvent(event);
        ids << item->itemId();
    }
    return ids;
}

// The rubber band list goes first, then the members of a multiple selection, then the single item.
// The multiple selection's own id is not given, only those of its members.
QVector<int> ezItemStore::selectedIds() const
{
    QVector<int> ids;
    if (!m_rubberBandList.isEmpty()) {
        for (const ezPaint *item : m_rubberBandList)
            ids << item->itemId();
    } else if (m_selection && m_multiItem && m_selection == m_multiItem.get()) {
        for (const ezPaint *item : m_multiMembers)
            ids << item->itemId();
    } else if (m_selection) {
        ids << m_selection->itemId();
    }
    return ids;
}

bool isClickDistance(const QPoint &press, const QPoint &release)
{
    const QPoint d = release - press;
    // Offsets of 4 and 2 give 4.47, cut to 4, a click; 4 and 3 give exactly 5, which is none.
    // Squaring in double avoids integer overflow.
    return int(std::sqrt(double(d.x()) * d.x() + double(d.y()) * d.y())) < 5;
}

// Not the same set as isUncopyableType: 432 can be copied but not caught by a band, while 428 is
// the other way round.
bool rubberBandSkipsType(int type)
{
    return type == 421 || type == 422 || type == 429 || type == 432 || type == 434;
}
