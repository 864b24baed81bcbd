/*
 * Carries out inserts, page clearing and the commit of new rich text for a board controller passed
 * in by the caller, keeping no state of its own. An insert has the store make an item, then a
 * shared step commits it, puts it on the drawing surface, redraws its area and records it in the
 * history. Clearing notes every item's position and id before emptying the surface, then records
 * them as one operation. The store, surface and history must stay in step, so new inserts should
 * go through the shared step.
 */
#include "board/BoardOps.h"

#include "board/BoardItemOrder.h"
#include "board/BoardManage.h"
#include "board/ItemPaintBounds.h"
#include "board/Widget.h"
#include "board/Work.h"
#include "board/ezCanvas.h"
#include "board/ezItemStore.h"
#include "board/ezPaint.h"
#include "items/RichTextEditWin.h"

#include <QImage>

namespace BoardOps {

namespace {
// The store has just made the item (or nothing); it joins the page and the history.
ezPaint *commitMade(BoardManage &board, ezPaint *made, bool repaint)
{
    if (!made)
        return nullptr;
    // The id exists only from the commit on, and the history record needs it.
    const int id = board.store()->commitCurrentItem();
    board.canvas()->addItem(made);
    board.canvas()->redrawArea(itemPaintBounds(made, board.canvas()->screenSize()));
    if (repaint && board.owner())
        board.owner()->update();
    board.history().record(board.currentPageId(), id, Work::ItemDrawn, false);
    return made;
}
}

ezPaint *insertImage(BoardManage &board, const QString &path, const QPoint &at)
{
    return commitMade(board, board.store()->createImageItem(path, at.x(), at.y()), true);
}

ezPaint *insertGif(BoardManage &board, QWidget *owner, const QString &path, int x, int y)
{
    return commitMade(board, board.store()->createGifItem(owner, path, x, y), true);
}

ezPaint *insertMedia(BoardManage &board, const QString &source, int x, int y)
{
    return commitMade(board, board.store()->createMediaItem(source, x, y), true);
}

ezPaint *insertOffice(BoardManage &board, const QString &path, int x, int y)
{
    return commitMade(board, board.store()->createOfficeItem(path, x, y), true);
}

ezPaint *insertFlash(BoardManage &board, const QString &source, int x, int y)
{
    return commitMade(board, board.store()->createFlashItem(source, x, y), true);
}

ezPaint *insertImageData(BoardManage &board, const QImage &picture, const QPoint &at)
{
    // The false skips the window repaint; a null result leaves the surface's selection unchanged.
    ezPaint *item = commitMade(
        board, board.store()->createImageItemFromPicture(picture, at.x(), at.y()), false);
    if (item)
        board.canvas()->setSelectedItem(item);
    return item;
}

ezPaint *commitInsertedItem(BoardManage &board)
{
    return commitMade(board, board.store()->currentItem(), false);
}

void clearPage(BoardManage &board)
{
    if (BoardItemOrder.isEmpty())
        return;
    // Filled bottom to top while the order list is still complete; each item's index is also
    // stored in the item itself.
    QVector<int> ids;
    ids.reserve(BoardItemOrder.size());
    for (int position = 0; position < BoardItemOrder.size(); ++position) {
        ezPaint *item = BoardItemOrder.at(position);
        item->recordDeletion(qint16(position));
        ids << item->itemId();
    }
    board.store()->clearHitPart();
    board.canvas()->clear();
    board.canvas()->resetLayers();
    board.history().append(board.currentPageId(), ids, Work::ItemsDeleted, false);
    board.store()->setSelection(nullptr);
    board.store()->setClipboardMode(ezItemStore::NoClipboard);
    if (board.owner())
        board.owner()->update();
}

void commitRichText(BoardManage &board)
{
    RichTextEditWin *editor = board.richTextEditor();
    // Only a new text is handled here; an editor opened on an existing item is left alone.
    if (!editor || !editor->creatingNew)
        return;
    const QSize size = editor->editorSize();
    const QPoint at = editor->position();
    if (!board.store()->createRichTextItem(at.x(), at.y(), size.width(), size.height(),
                                           editor->toHtml()))
        return;
    commitInsertedItem(board);
    // Cleared only after a successful commit, so a second call does not insert the same text
    // twice.
    editor->creatingNew = false;
}

} // namespace BoardOps
