#ifndef BOARDOPS_H
#define BOARDOPS_H

#include <QPoint>
#include <QString>

class BoardManage;
class QImage;
class QWidget;
class ezPaint;

// The board controller's insert, clear and rich-text commit operations that the board
// window's messages, drops and release need; they work on the controller's page through
// its item store, drawing surface and history. Each insert answers the new committed
// item, or null when the item's class cannot make one.
namespace BoardOps {

ezPaint *insertImage(BoardManage &board, const QString &path, const QPoint &at);
ezPaint *insertGif(BoardManage &board, QWidget *owner, const QString &path, int x, int y);
ezPaint *insertMedia(BoardManage &board, const QString &source, int x, int y);
ezPaint *insertOffice(BoardManage &board, const QString &path, int x, int y);
ezPaint *insertFlash(BoardManage &board, const QString &source, int x, int y);
// A picture from memory (the camera's); it also becomes the surface's selected item and
// the window is not repainted.
ezPaint *insertImageData(BoardManage &board, const QImage &picture, const QPoint &at);
// Commits the store's item being drawn as an inserted item.
ezPaint *commitInsertedItem(BoardManage &board);

// Deletes every item of the current page as one recorded operation (action 8 with all
// their ids, bottom first).
void clearPage(BoardManage &board);

// The rich-text editor's text becomes a board item when it holds a new text.
void commitRichText(BoardManage &board);

} // namespace BoardOps

#endif
