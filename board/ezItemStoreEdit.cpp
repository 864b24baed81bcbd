// Clipboard, groups, the multiple selection and alignment.
#include "board/ezItemStore.h"

#include "board/ItemClassTable.h"
#include "board/ItemTypeCodes.h"
#include "board/ezPaint_Mulit.h"

#include <QMouseEvent>
#include <QThread>

namespace {

// Calls the item's dragEvent directly with an event built on the stack, so no window or event loop
// takes part. On a release the button stays left but the held buttons are none, as Qt reports a
// real release.
void sendDrag(ezPaint *item, QEvent::Type type, const QPoint &pos)
{
    QMouseEvent event(type, QPointF(pos), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    item->dragEvent(&event);
}

// Null until a class for GroupType has joined the item table, so callers test the answer before
// using its hooks. collectGroupMembers leaves that test to ungroupSelection.
const ItemClass *groupClass()
{
    return ItemClassTable::joined(GroupType);
}

// Searches the group's own member objects, not the page's items; null entries are passed over.
ezPaint *memberWithId(const ItemClass &g, const ezPaint &group, int id)
{
    for (ezPaint *member : g.groupMembers(group)) {
        if (member && member->itemId() == id)
            return member;
    }
    return nullptr;
}
}

// The mode changes even with nothing selected; the item already on the clipboard then stays and is
// pasted under the new mode.
void ezItemStore::storeClipboard(int mode)
{
    m_clipboardMode = mode;
    if (!m_selection)
        return;
    // The clipboard owns a clone, so it does not depend on the selected item living on. If no
    // clone can be made, the clipboard ends up empty instead of keeping the older item.
    m_clipboardItem.reset();
    m_clipboardItem = cloneByType(m_selection);
}

void ezItemStore::copySelection()
{
    storeClipboard(CopyMode);
}

// Takes the clone and notes the mode only; the selected item stays in the items list, and removing
// it is left to the caller.
void ezItemStore::cutSelection()
{
    storeClipboard(CutMode);
}

// The caller owns the result, which is not yet in the items list and gets its page id through
// addItem.
std::unique_ptr<ezPaint> ezItemStore::paste()
{
    if (m_clipboardMode == NoClipboard || !m_clipboardItem)
        return nullptr;
    // Cloning the clipboard item again keeps it in place, so copy mode can paste any number of
    // times.
    std::unique_ptr<ezPaint> copy = cloneByType(m_clipboardItem.get());
    if (!copy)
        return nullptr;
    copy->recordCreation();
    // Cut and clone are good for one paste. The clipboard item itself is kept, but with
    // NoClipboard set a second call answers null.
    if (m_clipboardMode == CutMode || m_clipboardMode == CloneMode)
        m_clipboardMode = NoClipboard;
    m_raising = false;
    return copy;
}

// CloneMode answers false here although paste() accepts it, so an armed clone does not count as
// something to paste.
bool ezItemStore::canPaste() const
{
    return m_clipboardItem && (m_clipboardMode == CopyMode || m_clipboardMode == CutMode);
}

// Needs at least two items in the rubber band list. Answers what addItem gives for the new group,
// or -1 with selection and list unchanged. The grouped items are not taken out of the items list
// here.
int ezItemStore::groupSelection()
{
    const ItemClass *g = groupClass();
    if (m_rubberBandList.size() < 2 || !g || !g->groupFromItems)
        return -1;
    std::unique_ptr<ezPaint> group = g->groupFromItems(m_rubberBandList);
    if (!group || group->typeCode() != GroupType)
        return -1;
    group->recordCreation();
    group->setSelected(true);
    // The plain pointers are taken before addItem receives ownership; the object stays where it
    // is, so they remain valid after the move.
    m_selection = group.get();
    m_rubberBandList = {group.get()};
    return addItem(std::move(group));
}

int ezItemStore::makeMultiSelection()
{
    // A second one would leave the first standing in the drawing order.
    if (m_rubberBandList.isEmpty() || m_multiItem)
        return -1;
    m_multiItem = std::make_unique<ezPaint_Mulit>(m_rubberBandList);
    m_selection = m_multiItem.get();
    // Both lists are read back from the new item, so they agree with the members it really holds.
    m_multiMembers = m_multiItem->members();
    m_rubberBandList = m_multiMembers;
    return 0;
}

// The former members go back to the rubber band list, so they still count as selected and
// makeMultiSelection can join them again.
void ezItemStore::dissolveMultiSelection()
{
    if (!m_multiItem)
        return;
    // Copied before the drop, because afterwards the multiple selection can no longer be asked for
    // its members.
    const QList<ezPaint *> members = m_multiItem->members();
    dropMultiSelection();
    m_selection = nullptr;
    m_rubberBandList = members;
    m_multiMembers.clear();
}

// The first match in list order wins. Entries are used without a null test, so the items list must
// not hold nulls.
ezPaint *ezItemStore::itemWithId(int id) const
{
    for (ezPaint *item : m_items) {
        if (item->itemId() == id)
            return item;
    }
    return nullptr;
}

// The members of `group` that stood for id: the member with that id, or, when id names a
// group of this page, the members for each of its ids in turn. Ids already seen are
// passed over, so a damaged page whose groups name each other ends.
void ezItemStore::collectGroupMembers(const ezPaint &group, int id, QList<ezPaint *> &found,
                                      QVector<int> &visited) const
{
    if (visited.contains(id))
        return;
    visited << id;
    const ItemClass *g = groupClass();
    const ezPaint *inner = itemWithId(id);
    if (inner && inner->typeCode() == GroupType) {
        // The recursion follows the inner group's ids but keeps searching the outer group for
        // members. If group 9 names 5 and 7, and 7 is a group of 6 and 8, the call for 7 finds the
        // members 6 and 8 held by group 9.
        for (qint16 memberId : g->groupMemberIds(*inner))
            collectGroupMembers(group, memberId, found, visited);
        return;
    }
    ezPaint *member = memberWithId(*g, group, id);
    if (member && !found.contains(member))
        found << member;
}

// The first id answered is the group's, followed by those of the new items; the list is empty when
// the selection is no group. The group stays in the items list and stays selected: only its
// deletion is recorded here.
QVector<int> ezItemStore::ungroupSelection(int position)
{
    QVector<int> ids;
    const ItemClass *g = groupClass();
    if (!m_selection || m_selection->typeCode() != GroupType || !g || !g->groupMemberIds
        || !g->groupMembers)
        return ids;
    ezPaint *group = m_selection;
    ids << group->itemId();
    // The position is narrowed to 16 bits, so it must not exceed 32767.
    group->recordDeletion(qint16(position));
    QList<ezPaint *> made;
    for (qint16 id : g->groupMemberIds(*group)) {
        std::unique_ptr<ezPaint> item;
        const ezPaint *inner = itemWithId(id);
        // A group that names itself is not expanded; its id is looked up as a plain member
        // instead.
        if (inner && inner != group && inner->typeCode() == GroupType) {
            QList<ezPaint *> found;
            // Starting with the outer group's id keeps a nested group that names it from expanding
            // it again.
            QVector<int> visited{group->itemId()};
            collectGroupMembers(*group, id, found, visited);
            if (!found.isEmpty() && g->groupFromItems)
                item = g->groupFromItems(found);
        } else if (const ezPaint *member = memberWithId(*g, *group, id)) {
            item = cloneByType(member);
        }
        // An id without a member, or one that cannot be rebuilt, is dropped, so fewer items can
        // come back than the group has ids.
        if (!item)
            continue;
        item->recordCreation();
        made << item.get();
        ids << addItem(std::move(item));
    }
    // The controller puts the new items in the drawing order from here.
    m_rubberBandList = made;
    return ids;
}

// A multiple selection is replaced by its unlocked members, so each is aligned by itself and not
// as one block.
QList<ezPaint *> ezItemStore::itemsToAlign() const
{
    QList<ezPaint *> items;
    if (!m_selection)
        return items;
    if (m_selection->typeCode() != MultiType) {
        items << m_selection;
        return items;
    }
    for (ezPaint *member : m_multiMembers) {
        if (!member->isLocked())
            items << member;
    }
    return items;
}

// Every item is dragged by a left-button press, move and release of its own: all presses,
// all moves, a pause, then all releases.
QVector<int> ezItemStore::align(const QList<ezPaint *> &items, const QVector<QPoint> &presses,
                                const QVector<QPoint> &moves)
{
    QVector<int> ids;
    if (items.isEmpty())
        return ids;
    // The three lists run in step: presses[i] and moves[i] belong to items[i], so callers must
    // fill them in the same order.
    for (int i = 0; i < items.size(); ++i)
        sendDrag(items[i], QEvent::MouseButtonPress, presses[i]);
    for (int i = 0; i < items.size(); ++i)
        sendDrag(items[i], QEvent::MouseMove, moves[i]);
    // This blocks the calling thread; a pause of 0 skips it.
    if (m_alignPauseMs > 0)
        QThread::msleep(ulong(m_alignPauseMs));
    for (int i = 0; i < items.size(); ++i) {
        // The release repeats the point of the last move, so the pointer travels no further.
        sendDrag(items[i], QEvent::MouseButtonRelease, moves[i]);
        ids << items[i]->itemId();
    }
    afterAlign();
    return ids;
}

// Members were dragged one by one, so the multiple selection has to work out its bounds again from
// their new places.
void ezItemStore::afterAlign()
{
    if (m_multiItem && m_selection == m_multiItem.get())
        m_multiItem->updateBounds();
    else if (m_selection)
        m_selection->updateFrame();
}

// Each item is gripped at its top left corner and taken to x = 10. From (240, 80) the pointer goes
// to (10, 81). The extra pixel down makes press and release differ even for an item already at x =
// 10.
QVector<int> ezItemStore::alignLeft()
{
    const QList<ezPaint *> items = itemsToAlign();
    QVector<QPoint> presses, moves;
    for (const ezPaint *item : items) {
        presses << item->topLeft();
        moves << QPoint(10, item->topLeft().y() + 1);
    }
    return align(items, presses, moves);
}

// Only the horizontal place is set. With a width of 1920 every centre is dragged to x = 960, so
// items of a multiple selection end up over each other's centre line, one pixel lower than before.
QVector<int> ezItemStore::alignCentre(int screenWidth, int screenHeight)
{
    Q_UNUSED(screenHeight)
    const QList<ezPaint *> items = itemsToAlign();
    QVector<QPoint> presses, moves;
    for (const ezPaint *item : items) {
        const QPoint centre = roundedMidpoint(item->topLeft(), item->bottomRight());
        presses << centre;
        moves << QPoint(screenWidth / 2, centre.y() + 1);
    }
    return align(items, presses, moves);
}

// The grip is the bottom right corner: with a width of 1920 it is dragged to x = 1910, leaving the
// same 10 pixel margin as on the left.
QVector<int> ezItemStore::alignRight(int screenWidth, int screenHeight)
{
    Q_UNUSED(screenHeight)
    const QList<ezPaint *> items = itemsToAlign();
    QVector<QPoint> presses, moves;
    for (const ezPaint *item : items) {
        presses << item->bottomRight();
        moves << QPoint(screenWidth - 10, item->bottomRight().y() + 1);
    }
    return align(items, presses, moves);
}
