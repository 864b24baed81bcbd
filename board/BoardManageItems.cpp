// The board controller's insert operations and the commands on the selected item: state,
// transparency, alignment and grouping.
#include "board/BoardManage.h"

#include "board/BoardItemOrder.h"
#include "board/ItemPaintBounds.h"
#include "board/ItemTypeCodes.h"
#include "board/PageMgr.h"
#include "board/Widget.h"
#include "board/Work.h"
#include "board/ezCanvas.h"
#include "board/ezItemStore.h"
#include "board/ezPaint.h"
#include "cloud/urlfile.h"
#include "items/RichTextEditWin.h"
#include "items/ezPaint_circle.h"
#include "items/QGifWin.h"
#include "items/ezPaint_gif.h"
#include "items/ezPaint_richText.h"
#include "tools/Character.h"
#include "main/ProgramGlobals.h"

#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <functional>

namespace {
// The item records of a state change name no item.
const int BoardManageNoItem = -1;
}

// The store has just made the item (or nothing); it joins the page and the history.
static ezPaint *boardManageCommitMade(BoardManage &board, ezPaint *made, bool repaint)
{
    // When the store could make nothing, the null goes straight back to the caller: no id is used
    // up, nothing is drawn and the history stays as it was.
    if (!made)
        return nullptr;
    // The commit comes first because it yields the id that the history record below names.
    const int id = board.store()->commitCurrentItem();
    board.canvas()->addItem(made);
    board.canvas()->redrawArea(itemPaintBounds(made, board.canvas()->screenSize()));
    if (repaint && board.owner())
        board.owner()->update();
    board.history().record(board.currentPageId(), id, Work::ItemDrawn, false);
    return made;
}

// The store's maker runs as an argument, so the item already exists, or is null, before the shared
// commit step starts. The other inserts that follow work the same way and differ only in the maker
// they call.
ezPaint *BoardManage::insertImage(const QString &path, const QPoint &at)
{
    return boardManageCommitMade(*this, m_store->createImageItem(path, at.x(), at.y()), true);
}

ezPaint *BoardManage::insertGif(QWidget *window, const QString &path, int x, int y)
{
    return boardManageCommitMade(*this, m_store->createGifItem(window, path, x, y), true);
}

ezPaint *BoardManage::insertMedia(const QString &source, int x, int y)
{
    return boardManageCommitMade(*this, m_store->createMediaItem(source, x, y), true);
}

ezPaint *BoardManage::insertOffice(const QString &path, int x, int y)
{
    return boardManageCommitMade(*this, m_store->createOfficeItem(path, x, y), true);
}

ezPaint *BoardManage::insertFlash(const QString &source, int x, int y)
{
    return boardManageCommitMade(*this, m_store->createFlashItem(source, x, y), true);
}

ezPaint *BoardManage::insertImageData(const QImage &picture, const QPoint &at)
{
    // No window repaint is asked for here, and only the drawing surface's selection is set; the
    // store's selection is left alone.
    ezPaint *item = boardManageCommitMade(
        *this, m_store->createImageItemFromPicture(picture, at.x(), at.y()), false);
    if (item)
        m_canvas->setSelectedItem(item);
    return item;
}

// Takes whatever the store currently has as its item being drawn, so a create call must come
// before it; with no current item it answers null and records nothing.
ezPaint *BoardManage::commitInsertedItem()
{
    return boardManageCommitMade(*this, m_store->currentItem(), false);
}

void BoardManage::clearPage()
{
    if (BoardItemOrder.isEmpty())
        return;
    // Ids and positions are gathered while the item order is still filled, before the surface is
    // cleared. Items with ids 5, 9 and 2 store positions 0, 1 and 2, and the history gets 5, 9, 2
    // in that order.
    QVector<int> ids;
    ids.reserve(BoardItemOrder.size());
    for (int position = 0; position < BoardItemOrder.size(); ++position) {
        ezPaint *item = BoardItemOrder.at(position);
        item->recordDeletion(qint16(position));
        ids << item->itemId();
    }
    m_store->clearHitPart();
    m_canvas->clear();
    m_canvas->resetLayers();
    m_history->append(currentPageId(), ids, Work::ItemsDeleted, false);
    m_store->setSelection(nullptr);
    m_store->setClipboardMode(ezItemStore::NoClipboard);
    repaintOwner();
}

// Two paths share the editor's text and place: a new text becomes a fresh item, otherwise the
// selected rich-text item is rewritten in place.
void BoardManage::commitRichText()
{
    RichTextEditWin *editor = richTextEditor();
    if (!editor)
        return;
    const QSize size = editor->editorSize();
    const QPoint at = editor->position();
    if (editor->creatingNew) {
        // If no item can be made, creatingNew stays set, so a later call tries again to create it
        // instead of rewriting the selection.
        if (!m_store->createRichTextItem(at.x(), at.y(), size.width(), size.height(),
                                         editor->toHtml()))
            return;
        commitInsertedItem();
        editor->creatingNew = false;
        return;
    }
    // The cast gives null both for an empty selection and for an item of another class, so either
    // case ends here.
    auto *rich = dynamic_cast<ezPaint_richText *>(m_store->selection());
    if (!rich)
        return;
    // The order matters: the text is replaced before the item is fitted to its document, and the
    // centre is updated last, from the final box.
    rich->setTopLeft(at.x(), at.y());
    rich->setHtml(editor->toHtml());
    rich->fitToDocument(size.width(), size.height());
    rich->updateCentre();
    m_canvas->redraw(false);
}

// Answers the new lock state. False therefore means either that the item is now unlocked or that
// nothing was selected.
bool BoardManage::toggleLock()
{
    ezPaint *item = m_store->selection();
    if (!item)
        return false;
    item->setLocked(!item->isLocked());
    m_history->record(currentPageId(), BoardManageNoItem, Work::StateChanged, false);
    return item->isLocked();
}

QString BoardManage::getLinkTarget(QWidget *parent, int pageCount, const QString &current) const
{
    return urlfile::getLinkTarget(parent, current, pageCount);
}

void BoardManage::setLink()
{
    ezPaint *item = m_store->selection();
    if (!item)
        return;
    item->setHyperlink(m_owner, m_pageManager->pageCount());
    // m_linkKind is read only after setHyperlink has returned, so a kind changed during that call
    // is the one stored.
    item->setLinkKind(m_linkKind);
    // Kind 1 points to a file or address, not to a page; the -1 also keeps the item out of the
    // page's link table below.
    if (m_linkKind == 1)
        item->setLinkedPageId(-1);
    // The table is keyed by target page id and holds item ids. A multi-insert is needed since
    // several items may lead to one page: items 3 and 7 linking to page 12 give two entries under
    // 12.
    PageEntry *page = m_pageManager->page(m_pageManager->currentIndex());
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    if (page && item->linkedPageId() >= 0)
        page->links.insertMulti(item->linkedPageId(), item->itemId());
    QT_WARNING_POP
    m_history->record(currentPageId(), BoardManageNoItem, Work::StateChanged, false);
}

void BoardManage::showCentre(bool show)
{
    ezPaint *item = m_store->selection();
    // Both tests must pass: the type code has to be 407 or 408, and the item must also be an
    // ezPaint_circle. Anything else is ignored.
    if (!item || (item->typeCode() != 407 && item->typeCode() != 408))
        return;
    if (auto *circle = dynamic_cast<ezPaint_circle *>(item))
        circle->setAxisMarksShown(show);
}

void BoardManage::moreTransparent()
{
    if (m_store->selection())
        m_store->stepPictureAlpha(true);
}

void BoardManage::lessTransparent()
{
    if (m_store->selection())
        m_store->stepPictureAlpha(false);
}

// The selection aligned by the store, recorded as a move from the command's start.
static void boardManageAlign(BoardManage &board, const std::function<QVector<int>()> &align)
{
    if (!board.store()->selection())
        return;
    // The start is marked before the callback runs. Passing a callback rather than ready ids is
    // what makes this possible, since the store moves the items while it works out the ids.
    board.history().markStart();
    const QVector<int> ids = align();
    board.history().append(board.currentPageId(), ids, Work::ItemsMoved, true);
}

void BoardManage::alignLeft()
{
    boardManageAlign(*this, [this] { return m_store->alignLeft(); });
}

void BoardManage::alignCentre()
{
    boardManageAlign(*this, [this] { return m_store->alignCentre(ScreenWidth, ScreenHeight); });
}

void BoardManage::alignRight()
{
    boardManageAlign(*this, [this] { return m_store->alignRight(ScreenWidth, ScreenHeight); });
}

// Works as a toggle: a multiple selection of non-zero group kind becomes one group, a group is
// split into its members, and any other selection is left as it is.
void BoardManage::combine()
{
    ezPaint *selection = m_store->selection();
    if (!selection)
        return;
    if (selection->typeCode() == MultiType && m_store->selectionGroupKind() != 0) {
        dissolveSelection();
        // The list is copied, so later changes in the store's rubber-band list do not affect it.
        // Each entry of positions belongs to the member at the same index.
        const QList<ezPaint *> members = m_store->rubberBandList();
        const QVector<int> positions = m_canvas->removeItems(members);
        QVector<int> ids;
        for (const ezPaint *member : members)
            ids << member->itemId();
        const int groupId = m_store->groupSelection();
        // A missing position counts as 0 and every position is clamped to the list's length, so
        // the insert index stays valid: position 6 in a list of 4 becomes 4. This path adds no
        // history record and keeps the mode.
        if (groupId < 0) {
            // No group could be made: the items go back where they were.
            for (int i = 0; i < members.size(); ++i)
                BoardItemOrder.insert(qBound(0, positions.value(i), BoardItemOrder.size()),
                                      members.at(i));
            return;
        }
        // Old positions are stored in the members only once the group exists, so a failed grouping
        // leaves no such mark on them.
        for (int i = 0; i < members.size(); ++i)
            members.at(i)->recordDeletion(qint16(positions.value(i)));
        // The group's id goes last, after its members: members 4 and 6 in group 9 are recorded as
        // 4, 6, 9.
        ids << groupId;
        ezPaint *group = m_store->selection();
        m_canvas->addItem(group);
        m_canvas->setSelectedItem(group);
        m_canvas->redrawAroundSelection(false);
        m_history->append(currentPageId(), ids, Work::Grouped, false);
        m_mode = SelectMode;
    } else if (selection->typeCode() == GroupType) {
        // The group's place is taken as it leaves the page and handed to the store for the split.
        // If the store then answers 9, 4, 6, the record below names 4 and 6.
        const int position = m_canvas->removeItem(selection);
        const QVector<int> made = m_store->ungroupSelection(position);
        m_canvas->addItems(m_store->rubberBandList());
        m_canvas->setSelectedItem(nullptr);
        m_store->setSelection(nullptr);
        m_canvas->redraw(false);
        // The group's own id leads the list the store answers; the record names the
        // members.
        m_history->append(currentPageId(), made.mid(1), Work::Ungrouped, false);
        m_mode = SelectMode;
    }
}

ezPaint *BoardManage::insertRecognizedText(const QString &text, const QRect &rect,
                                           const QFont &font, const QColor &colour)
{
    QTextEdit scratch;
    scratch.setPlainText(text);
    // Setting plain text leaves the cursor without a selection, and merging a format would then
    // not touch the existing characters; the whole document is selected first.
    QTextCursor cursor = scratch.textCursor();
    if (!cursor.hasSelection())
        cursor.select(QTextCursor::Document);
    QTextCharFormat format;
    format.setForeground(QBrush(colour));
    format.setFont(font);
    cursor.mergeCharFormat(format);
    const QString html = scratch.toHtml();
    // A separate document with no text width set measures the text unwrapped, independent of the
    // scratch editor's own width.
    QTextDocument layout;
    layout.setHtml(html);
    const QSize size = layout.size().toSize();
    if (!m_store->createRichTextItem(rect.left(), rect.top(), size.width(), size.height(), html))
        return nullptr;
    auto *rich = dynamic_cast<ezPaint_richText *>(m_store->currentItem());
    QFont sized = font;
    // The point size is three quarters of the recognised height in whole numbers: 40 gives 30, and
    // 41 also gives 30.
    sized.setPointSize(rect.height() * 3 / 4);
    if (rich)
        rich->setTextStyle(colour, sized);
    ezPaint *item = m_store->currentItem();
    const int id = m_store->commitCurrentItem();
    // Unlike an inserted picture, the text becomes the selection of both the store and the drawing
    // surface.
    m_store->setSelection(item);
    m_canvas->setSelectedItem(item);
    m_canvas->addItem(item);
    m_history->append(currentPageId(), {id}, Work::ItemDrawn, false);
    return item;
}

void BoardManage::playRichTextStrokes()
{
    auto *rich = dynamic_cast<ezPaint_richText *>(m_store->selection());
    if (!rich)
        return;
    // The picker is set before playback starts, so the strokes are played with the controller's
    // m_character.
    rich->setStrokePicker(m_character);
    rich->playStrokes();
}

void BoardManage::playGif(QWidget *window)
{
    if (auto *gif = dynamic_cast<ezPaint_gif *>(m_store->selection()))
        gif->showGifWin(window);
}
