// The board controller's edit operations that select mode and the text tools reach, and
// what it lends select mode as its host.
#include "board/BoardManage.h"

#include "board/BoardItemOrder.h"
#include "board/ItemClassTable.h"
#include "board/ItemTypeCodes.h"
#include "board/PageMgr.h"
#include "board/Widget.h"
#include "board/Work.h"
#include "board/ezCanvas.h"
#include "board/ezItemStore.h"
#include "board/ezPaint.h"
#include "items/EditMenu.h"
#include "items/RichTextEditWin.h"
#include "items/ezPaint_richText.h"
#include "items/TextEditMenu.h"
#include "tools/TextEdit.h"

#include <QPalette>

namespace {
// editCommand gets these as plain numbers; a code outside 21 to 25 falls through to its default
// case and changes nothing.
enum : int {
    EditCopyCommand = 21,
    PasteCommand = 22,
    EditCutCommand = 23,
    EditCloneCommand = 24,
    EditDeleteCommand = 25
};

bool isTextBox(const ezPaint *item)
{
    return item && item->typeCode() == TextBoxType;
}
}

// A copy from the clipboard joins the page on top, with its link in the page's map.
static void boardManageAddCopy(BoardManage &board, std::unique_ptr<ezPaint> copy)
{
    // The pointer is taken first because copy is empty once it has been moved into the store, and
    // the link and the history still need the item.
    ezPaint *item = copy.get();
    board.canvas()->addItem(item);
    const int id = board.store()->addItem(std::move(copy));
    PageMgr *pages = board.pageManager();
    // With no page, or a linked page id below zero, the link is left out; the item still joins the
    // canvas, the store and the history.
    PageEntry *page = pages->page(pages->currentIndex());
    // Beside any other links of the page to the same target.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    if (page && item->linkedPageId() >= 0)
        page->links.insertMulti(item->linkedPageId(), id);
    QT_WARNING_POP
    board.history().record(board.currentPageId(), id, Work::ItemAdded, false);
}

// Paste is handled before the selection is looked at, because it works from the clipboard and must
// run with nothing selected. The other commands return at once without a selection.
void BoardManage::editCommand(int code)
{
    if (code == PasteCommand) {
        // Kept to be compared as an address once copySelection has run; it is not followed, so it
        // may point at an item the store has replaced by then.
        ezPaint *oldClipboard = m_store->clipboardItem();
        if (std::unique_ptr<ezPaint> copy = m_store->paste())
            boardManageAddCopy(*this, std::move(copy));
        // The first paste after a cut clears the store's selection before copySelection runs.
        // Later pastes find the flag down and leave the selection alone.
        if (m_cutPending)
            m_store->setSelection(nullptr);
        m_cutPending = false;
        m_store->copySelection();
        // A new copy replaces the clipboard item the surface may still show as the clone.
        if (m_canvas->ghostItem() == oldClipboard && m_store->clipboardItem() != oldClipboard)
            m_canvas->setGhostItem(nullptr);
        return;
    }
    ezPaint *selection = m_store->selection();
    if (!selection)
        return;
    switch (code) {
    case EditCopyCommand:
        m_store->copySelection();
        break;
    case EditCutCommand: {
        m_store->cutSelection();
        // removeItem returns the place the item had, which could not be asked for afterwards. It
        // is kept on the item itself, while the history record carries just the id.
        const int position = m_canvas->removeItem(selection);
        selection->recordDeletion(qint16(position));
        m_history->record(currentPageId(), selection->itemId(), Work::ItemsDeleted, false);
        m_canvas->setSelectedItem(nullptr);
        // Read by the next paste, which then drops the selection and lowers the flag.
        m_cutPending = true;
        break;
    }
    case EditCloneCommand:
        // A clone is a copy and a paste in one command, with clone mode set between them, so it
        // goes through the clipboard too.
        m_store->copySelection();
        m_store->setCloneMode();
        if (std::unique_ptr<ezPaint> copy = m_store->paste())
            boardManageAddCopy(*this, std::move(copy));
        break;
    case EditDeleteCommand:
        deleteSelectedItems();
        break;
    default:
        break;
    }
}

// Needs a selection: the pointer is used unchecked, and editCommand returns before this call when
// there is none.
void BoardManage::deleteSelectedItems()
{
    ezPaint *selection = m_store->selection();
    QList<ezPaint *> doomed;
    if (selection->typeCode() == MultiType) {
        // A multiple selection is taken apart first and its members are then read from the
        // rubber-band list. Each gets its own history record, so three selected items give three
        // ItemsDeleted records.
        dissolveSelection();
        doomed = m_store->rubberBandList();
    } else {
        doomed << selection;
    }
    for (ezPaint *item : doomed) {
        const int position = m_canvas->removeItem(item);
        item->recordDeletion(qint16(position));
        m_history->record(currentPageId(), item->itemId(), Work::ItemsDeleted, false);
    }
    // Cleared after the loop, so that neither the store's selection nor the canvas's selected and
    // ghost items still name something just removed.
    m_store->setSelection(nullptr);
    m_canvas->setSelectedItem(nullptr);
    m_canvas->setGhostItem(nullptr);
}

void BoardManage::editText()
{
    m_textBusy = true;
    if (!isTextBox(m_store->selection()))
        return;
    // Opening switches to draw mode, so a second call for the same text box comes to the other
    // branch and ends the edit.
    if (m_mode == SelectMode)
        openTextForEditing();
    else if (m_mode == DrawMode)
        closeTextEditing();
}

void BoardManage::openTextForEditing()
{
    ezPaint *edited = m_store->selection();
    // The typing goes into a clone, the store's current item. The original stays selected and
    // unchanged, so closeTextEditing can compare the two.
    ezPaint *copy = m_store->setCurrentItem(m_store->cloneByType(edited));
    const ItemClass *textClass = ItemClassTable::joined(TextBoxType);
    if (!copy || !textClass || !textClass->startEditing) {
        // Nothing can take the typing: the box stays as it is.
        m_store->discardCurrentItem();
        m_textBusy = false;
        return;
    }
    m_canvas->redraw(false);
    // The input box must exist before startEditing, which receives it through m_context. It starts
    // with the font of the edited item.
    openTextBox(edited->font());
    textClass->startEditing(*copy, m_context, BoardItemOrder.indexOf(edited));
    // From here pointer input takes the draw mode paths, and with m_drawing at 1 a press is fed to
    // the clone instead of starting a new item.
    m_mode = DrawMode;
    m_drawing = 1;
}

TextEdit *BoardManage::openTextBox(const QFont &font)
{
    // One input box at a time: the previous one is deleted, which does nothing when the pointer is
    // null.
    delete m_context.textEdit;
    auto *box = new TextEdit(font, m_owner);
    m_context.textEdit = box;
    box->hide();
    box->setPalette(QPalette(Qt::gray));
    box->setToolBarFont(font);
    // The owner is asked at run time whether it has the slot, by its normalised signature. Without
    // it the board sets the font itself, in a connection that ends when the box is deleted.
    if (m_owner && m_owner->metaObject()->indexOfSlot("setTextInputFont(QFont)") >= 0)
        QObject::connect(box, SIGNAL(resetTextFont(QFont)), m_owner,
                         SLOT(setTextInputFont(QFont)));
    else
        QObject::connect(box, &TextEdit::resetTextFont, box,
                         [this](const QFont &f) { setTextFont(f); });
    return box;
}

void BoardManage::closeTextBox()
{
    delete m_context.textEdit;
    // Must be null after the delete, since openTextBox deletes whatever is here and releaseDrawing
    // tests it.
    m_context.textEdit = nullptr;
}

void BoardManage::closeTextEditing()
{
    ezPaint *edited = m_store->selection();
    closeTextBox();
    m_mode = SelectMode;
    m_drawing = 0;
    ezPaint *copy = m_store->currentItem();
    if (!copy)
        return;
    // The canvas lets go of the clone first, because the store may discard it just below.
    if (m_canvas->currentItem() == copy)
        m_canvas->setCurrentItem(nullptr);
    // Same text and same font means nothing was edited: the clone goes, the original stays and the
    // history gets no record.
    if (itemContentString(copy) == itemContentString(edited) && copy->font() == edited->font()) {
        m_store->discardCurrentItem();
        return;
    }
    const int id = m_store->commitCurrentItem();
    const int position = m_canvas->removeItem(edited);
    edited->recordDeletion(qint16(position));
    copy->clearErasure();
    m_store->setSelection(copy);
    // The new box takes the place of the old one, so what covered the old text still covers the
    // new. Removed from place 3, it goes in at 3; a negative place puts it at the end.
    BoardItemOrder.insert(position >= 0 ? position : BoardItemOrder.size(), copy);
    m_canvas->setSelectedItem(copy);
    m_canvas->redrawAroundSelection(false);
    // One record holds the old id followed by the new one, so the exchange is a single history
    // step.
    m_history->append(currentPageId(), {edited->itemId(), id}, Work::TextEdited, false);
    m_textBusy = false;
}

void BoardManage::editRichText()
{
    // The cast also gives null for no selection, so one test below covers both an empty and an
    // unsuitable selection.
    auto *rich = dynamic_cast<ezPaint_richText *>(m_store->selection());
    RichTextEditWin *editor = richTextEditor();
    if (m_mode != SelectMode || !rich || !editor)
        return;
    m_canvas->redraw(false);
    editor->clear();
    editor->setHtml(rich->html());
    const QSize size = rich->editorSize();
    editor->resize(size);
    editor->moveTo(rich->topLeft().x(), rich->topLeft().y());
    editor->setBackgroundMode(m_boardColourMode == 1 ? 2 : 4);
    editor->show();
}

void BoardManage::hideEditMenus()
{
    if (m_textEditMenu)
        m_textEditMenu->hide();
    if (m_editMenu)
        m_editMenu->hide();
}

void BoardManage::deleteSelection()
{
    // The command goes to the window by name, so renaming it there would not be noticed by the
    // compiler. The same holds for the other window commands below.
    invokeWindowCommand(m_owner, "deleteobject");
    m_drawing = 0;
}

void BoardManage::openOffice()
{
    invokeWindowCommand(m_owner, "slotOpenOffice");
}

void BoardManage::playMedia()
{
    invokeWindowCommand(m_owner, "slotPlay");
}

void BoardManage::pasteClone()
{
    // This is the ordinary paste; clone mode is not set here.
    editCommand(PasteCommand);
}

void BoardManage::playStrokes()
{
    invokeWindowCommand(m_owner, "slotPaintReview");
}

void BoardManage::showEditMenu(const QPoint &at)
{
    EditMenu *menu = editMenu();
    if (!menu)
        return;
    menu->showForSelection();
    menu->move(at);
}
