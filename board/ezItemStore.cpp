// The store's items: making them through the item table, committing and resetting.
#include "board/ezItemStore.h"

#include "board/BoardItemOrder.h"
#include "board/ItemClassTable.h"
#include "board/ToolContext.h"
#include "board/ezPaint_Mulit.h"
#include "items/Pencil.h"

#include <QMouseEvent>
#include <QRunnable>
#include <QThreadPool>

#include <memory>
#include <vector>

// Holds a page's items and the one still being made. A new item stays the current item until
// commitCurrentItem gives it an id and moves it to the items list; making another before that
// destroys it. The list holds bare pointers that the store deletes itself. After copyItemsForWrite
// the write copy holds the same pointers, so code that deletes through one list also takes the
// pointer out of the other.
ezItemStore::ezItemStore() = default;

ezItemStore::~ezItemStore()
{
    // The write copy shares its items with the items list until a page write is done.
    QList<ezPaint *> owned = m_items;
    // An item in both lists must be deleted once: items A, B and a write copy B, C give A, B, C.
    for (ezPaint *item : qAsConst(m_itemsToWrite)) {
        if (!owned.contains(item))
            owned.append(item);
    }
    dropMultiSelection();
    m_selection = nullptr;
    qDeleteAll(owned);
}

ezPaint *ezItemStore::makeCurrent(std::unique_ptr<ezPaint> item)
{
    discardCurrentItem();
    m_currentItem = std::move(item);
    return m_currentItem.get();
}

ezPaint *ezItemStore::createForTool(int tool, const ToolContext *context, const PenStyle *style,
                                    bool smallEraser)
{
    // Done ahead of the check, so a missing context or style still ends the previous item.
    discardCurrentItem();
    if (!context || !style)
        return nullptr;
    return makeCurrent(ItemClassTable::createForTool(tool, *context, *style, smallEraser));
}

ezPaint *ezItemStore::setCurrentItem(std::unique_ptr<ezPaint> item)
{
    return makeCurrent(std::move(item));
}

void ezItemStore::discardCurrentItem()
{
    // Compared before the reset, while the pointer is still valid; otherwise the selection would
    // go on pointing at a destroyed item.
    if (m_currentItem && m_selection == m_currentItem.get())
        m_selection = nullptr;
    m_currentItem.reset();
}

bool ezItemStore::feedCurrentItem(QMouseEvent *event)
{
    return m_currentItem && event && m_currentItem->creationInput(event);
}

int ezItemStore::commitCurrentItem()
{
    if (!m_currentItem)
        return -1;
    // The move leaves m_currentItem empty. The object itself stays where it is, so a selection
    // pointing at it remains good.
    return addItem(std::move(m_currentItem));
}

// Empties the list without deleting the items, so pointers in the write copy stay valid. Ids start
// from 0 again.
void ezItemStore::clearAll()
{
    discardCurrentItem();
    m_nextItemId = 0;
    m_items.clear();
}

// Takes a position in the list, not an id. The two part once resetWriteList removes items: with
// the first of three gone, id 1 sits at index 0.
ezPaint *ezItemStore::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

int ezItemStore::addItem(std::unique_ptr<ezPaint> item)
{
    if (!item)
        return -1;
    const int id = m_nextItemId++;
    item->setItemId(id);
    m_items.append(item.release());
    return id;
}

// The new item goes to the caller; the store neither keeps it nor gives it an id.
std::unique_ptr<ezPaint> ezItemStore::createByType(int type) const
{
    return ItemClassTable::create(type, ItemClassTable::StoreCreates);
}

std::unique_ptr<ezPaint> ezItemStore::cloneByType(const ezPaint *item) const
{
    return item ? ItemClassTable::clone(*item, ItemClassTable::StoreClones) : nullptr;
}

namespace {
ItemInsert placedAt(int x, int y, const QString &source = QString())
{
    ItemInsert insert;
    insert.source = source;
    insert.x = x;
    insert.y = y;
    return insert;
}
}

// The item becomes the current one and is not in the list yet: commitCurrentItem still has to
// follow. When the table makes nothing, the previous current item is gone all the same and null is
// returned.
ezPaint *ezItemStore::insertItem(int type, const ItemInsert &insert, bool select)
{
    ezPaint *item = makeCurrent(ItemClassTable::createInserted(type, insert));
    if (item && select) {
        item->setSelected(true);
        m_selection = item;
    }
    return item;
}

ezPaint *ezItemStore::createImageItem(const QString &path, int x, int y)
{
    return insertItem(420, placedAt(x, y, path), false);
}

ezPaint *ezItemStore::createImageItemFromPicture(const QImage &picture, int x, int y)
{
    ItemInsert insert = placedAt(x, y);
    insert.picture = picture;
    return insertItem(420, insert, true);
}

ezPaint *ezItemStore::createRichTextItem(int x, int y, int maxWidth, int maxHeight,
                                         const QString &html)
{
    ItemInsert insert = placedAt(x, y);
    insert.html = html;
    insert.maxWidth = maxWidth;
    insert.maxHeight = maxHeight;
    return insertItem(432, insert, true);
}

ezPaint *ezItemStore::createGifItem(QWidget *window, const QString &path, int x, int y)
{
    ItemInsert insert = placedAt(x, y, path);
    insert.window = window;
    return insertItem(429, insert, false);
}

ezPaint *ezItemStore::createMediaItem(const QString &source, int x, int y)
{
    return insertItem(421, placedAt(x, y, source), false);
}

ezPaint *ezItemStore::createOfficeItem(const QString &path, int x, int y)
{
    return insertItem(434, placedAt(x, y, path), false);
}

ezPaint *ezItemStore::createFlashItem(const QString &source, int x, int y)
{
    return insertItem(422, placedAt(x, y, source), false);
}

void ezItemStore::forgetSelection()
{
    m_hitPart = NoHit;
    m_selection = nullptr;
    dropMultiSelection();
    m_raising = false;
    std::fill(std::begin(m_rubberBand), std::end(m_rubberBand), -1);
    m_multiMembers.clear();
}

// The multiple selection never outlives the store's knowledge of it. When it still stands
// in the drawing order, its members take its place there again, so nothing vanishes from
// the page and nothing draws a deleted item.
void ezItemStore::dropMultiSelection()
{
    if (!m_multiItem)
        return;
    ezPaint *multi = m_multiItem.get();
    // With the order A, M, B and members C, D, at is 1 and the result is A, C, D, B. A member
    // already in the order keeps its place and is not entered twice.
    int at = BoardItemOrder.indexOf(multi);
    if (at >= 0) {
        BoardItemOrder.removeAll(multi);
        for (ezPaint *member : m_multiItem->members()) {
            if (!BoardItemOrder.contains(member))
                BoardItemOrder.insert(at++, member);
        }
    }
    if (m_selection == multi)
        m_selection = nullptr;
    m_multiItem.reset();
}

// With deleteItems false the items are let go, not freed. After copyItemsForWrite they live on in
// the write copy, where resetWriteList(true) can delete them.
void ezItemStore::reset(bool deleteItems)
{
    discardCurrentItem();
    forgetSelection();
    if (deleteItems) {
        // Shared because the runnable's function has to be copyable, which a vector of unique_ptr
        // is not.
        auto aside = std::make_shared<std::vector<std::unique_ptr<ezPaint>>>();
        for (int i = m_items.size() - 1; i >= 0; --i) {
            ezPaint *item = m_items.at(i);
            // Taken out of the write copy first, or resetWriteList or the destructor would delete
            // the item again.
            m_itemsToWrite.removeAll(item);
            if (dynamic_cast<Pencil *>(item))
                aside->emplace_back(item);
            else
                delete item;
        }
        // A page holds thousands of pen strokes and freeing them stalls the GUI thread
        // at every page turn; they hold nothing of its own, so a worker frees them.
        if (!aside->empty())
            QThreadPool::globalInstance()->start(QRunnable::create([aside] { aside->clear(); }));
    }
    m_nextItemId = 0;
    m_items.clear();
    m_rubberBandList.clear();
    // Other clipboard items outlive the reset, so they can be carried to another page.
    if (m_clipboardItem && m_clipboardItem->typeCode() == 427)
        m_clipboardItem.reset();
}

void ezItemStore::copyItemsForWrite()
{
    m_itemsToWrite = m_items;
}

void ezItemStore::resetWriteList(bool deleteItems)
{
    if (deleteItems) {
        for (int i = m_itemsToWrite.size() - 1; i >= 0; --i) {
            ezPaint *item = m_itemsToWrite.at(i);
            // The items list may hold the same pointer and must lose it before the item is
            // deleted.
            m_items.removeAll(item);
            delete item;
        }
    }
    m_itemsToWrite.clear();
    forgetSelection();
    m_rubberBandList.clear();
}

QRect ezItemStore::rubberBandRect() const
{
    // The corners are inclusive and not put in order. After forgetSelection all four values are
    // -1, which gives a 1 by 1 rectangle at (-1, -1), not an empty one; dragging from (50, 50) to
    // (10, 10) gives a width of -39.
    return QRect(QPoint(m_rubberBand[0], m_rubberBand[1]), QPoint(m_rubberBand[2], m_rubberBand[3]));
}
