#ifndef EZITEMSTORE_H
#define EZITEMSTORE_H

#include "board/PenStyle.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVector>

#include <memory>
#include <vector>

class QDataStream;
class QMouseEvent;
class QWidget;
class ezPaint;
class ezPaint_Mulit;
struct ItemInsert;
struct ToolContext;

// The items of the board page in memory: the committed items, the item being drawn, the
// selection, the clipboard and the next item id. It makes items through the item table
// (board/ItemClassTable.h), writes and reads a page's item list and does the editing of
// select mode. Hit-testing walks BoardItemOrder from the top.
//
// Ownership: the store owns the items of its items list, the items-to-write copy (after a
// page write hands them over), the current item, the clipboard item and the multiple
// selection. A page switch copies the items for writing, then reset(false) empties the
// items list and resetWriteList(true) deletes them once written.
class ezItemStore
{
public:
    // Answers of selectMouseEvent.
    enum SelectResult : int {
        NothingToDo = 0,
        Moved = 3,
        Rotated = 4,
        CornerResized = 6,
        EdgeResized = 7,
        DeleteClicked = 8,
        ReeditClicked = 13,
        OpenClicked = 18,
        CloneArmed = 19,
        CloneDropped = 20,
        CloneDisarmed = 21,
        MenuClicked = 99,
        ItemHit = 4097,
        RubberBand = 4098,
        ItemHitOutsideMulti = 4105,
        RubberBandOutsideMulti = 4106
    };
    // Hit parts: the selection handles, the frame, nothing.
    enum HitPart : int { CloneHandle = 0, DeleteHandle = 1, ResizeHandle = 2, MenuHandle = 3,
                         RotateHandle = 4, Frame = 5, NoHit = -1 };
    enum ClipboardMode : int { NoClipboard = 0, CopyMode = 1, CutMode = 2, CloneMode = 3 };

    ezItemStore();
    ~ezItemStore();
    ezItemStore(const ezItemStore &) = delete;
    ezItemStore &operator=(const ezItemStore &) = delete;

    // Making and committing items.
    ezPaint *createForTool(int tool, const ToolContext *context, const PenStyle *style,
                           bool smallEraser);
    void discardCurrentItem();
    // An item made elsewhere (a text box being edited again) becomes the current item; any
    // previous one is deleted.
    ezPaint *setCurrentItem(std::unique_ptr<ezPaint> item);
    bool feedCurrentItem(QMouseEvent *event);
    int commitCurrentItem();
    // Forgets the items without deleting them (they are owned elsewhere by then).
    void clearAll();
    ezPaint *itemAt(int index) const;
    // Takes an item made elsewhere (a paste) and gives it the next id.
    int addItem(std::unique_ptr<ezPaint> item);
    std::unique_ptr<ezPaint> createByType(int type) const;
    std::unique_ptr<ezPaint> cloneByType(const ezPaint *item) const;

    // Insert helpers: the new item becomes the current item; none when its class has not
    // joined the item table.
    ezPaint *createImageItem(const QString &path, int x, int y);
    ezPaint *createImageItemFromPicture(const QImage &picture, int x, int y);
    ezPaint *createRichTextItem(int x, int y, int maxWidth, int maxHeight, const QString &html);
    ezPaint *createGifItem(QWidget *window, const QString &path, int x, int y);
    ezPaint *createMediaItem(const QString &source, int x, int y);
    ezPaint *createOfficeItem(const QString &path, int x, int y);
    ezPaint *createFlashItem(const QString &source, int x, int y);

    void reset(bool deleteItems);
    // The write copy takes the present items (before a page write).
    void copyItemsForWrite();
    void resetWriteList(bool deleteItems);

    // The item list of a page file.
    void writeItems(QDataStream &out) const;
    void readItems(QDataStream &in);
    bool probeItems(QDataStream &in, int format);

    // Select mode.
    int selectMouseEvent(QMouseEvent *event);
    ezPaint *itemAtPoint(int x, int y) const;
    void clearHitPart() { m_hitPart = NoHit; }
    QVector<int> dragAll(QMouseEvent *event);
    QVector<int> selectedIds() const;

    // Clipboard.
    void copySelection();
    void cutSelection();
    void setCloneMode() { m_clipboardMode = CloneMode; }
    std::unique_ptr<ezPaint> paste();
    bool canPaste() const;

    // Groups and the multiple selection.
    int groupSelection();
    int makeMultiSelection();
    void dissolveMultiSelection();
    QVector<int> ungroupSelection(int position);

    // Alignment; each answers the ids of the items moved.
    QVector<int> alignLeft();
    QVector<int> alignCentre(int screenWidth, int screenHeight);
    QVector<int> alignRight(int screenWidth, int screenHeight);

    // Questions about the selection.
    bool canDeleteSelection() const;
    bool canCopySelection() const;
    bool canRaiseSelection() const;
    bool hasUnlockedSelection() const;
    bool hasSingleSelection() const;
    bool selectionIsPlainItem() const;
    bool selectionIsRichText() const;
    bool selectionIsTextBox() const;
    bool selectionIsText() const;
    bool selectionIsImage() const;
    bool selectionIsOffice() const;
    bool selectionIsWebLink() const;
    bool selectionIsLocalMedia() const;
    int selectionGroupKind() const;
    int selectionResizeKind() const;
    int selectionCentreMarkKind() const;
    int selectionAlphaState() const;

    // Picture commands.
    void stepPictureAlpha(bool up);
    bool saveSelectedPicture(const QString &path) const;

    const QList<ezPaint *> &items() const { return m_items; }
    QList<ezPaint *> &itemsToWrite() { return m_itemsToWrite; }
    int nextItemId() const { return m_nextItemId; }
    // The page reader of an empty page file sets the count itself.
    void setNextItemId(int id) { m_nextItemId = id; }
    ezPaint *currentItem() const { return m_currentItem.get(); }
    ezPaint *selection() const { return m_selection; }
    void setSelection(ezPaint *item) { m_selection = item; }
    ezPaint_Mulit *multiSelection() const { return m_multiItem.get(); }
    const QList<ezPaint *> &multiMembers() const { return m_multiMembers; }
    const QList<ezPaint *> &rubberBandList() const { return m_rubberBandList; }
    ezPaint *clipboardItem() const { return m_clipboardItem.get(); }
    int clipboardMode() const { return m_clipboardMode; }
    void setClipboardMode(int mode) { m_clipboardMode = mode; }
    int hitPart() const { return m_hitPart; }
    bool rubberBandActive() const { return m_rubberBandActive; }
    QPoint rubberBandStart() const { return m_rubberBandStart; }
    QPoint rubberBandPoint() const { return m_rubberBandPoint; }
    // Left, top, right, bottom as dragged (not normalised); all -1 when there is none.
    QRect rubberBandRect() const;
    bool cornerResize() const { return m_cornerResize; }
    void setCornerResize(bool corner) { m_cornerResize = corner; }
    bool raising() const { return m_raising; }
    void setRaising(bool raising) { m_raising = raising; }
    int recordFormat() const { return m_recordFormat; }
    void setRecordFormat(int format) { m_recordFormat = format; }
    QPoint pressPoint() const { return m_pressPoint; }
    // The pause between the moves and the releases of an alignment, 100 ms.
    void setAlignPause(int ms) { m_alignPauseMs = ms; }

private:
    void dropItemsFromFailedPicture(QDataStream &in, int failedPicture,
                                    const std::vector<int> &picturesBefore);
    ezPaint *makeCurrent(std::unique_ptr<ezPaint> item);
    ezPaint *insertItem(int type, const ItemInsert &insert, bool select);
    void dropMultiSelection();
    void forgetSelection();
    int pressEvent(QMouseEvent *event);
    int moveEvent(QMouseEvent *event);
    int releaseEvent(QMouseEvent *event);
    int releaseOnSelection(QMouseEvent *event);
    int releaseRubberBand(QMouseEvent *event);
    bool resizeSelection(QMouseEvent *event);
    void storeClipboard(int mode);
    ezPaint *itemWithId(int id) const;
    void collectGroupMembers(const ezPaint &group, int id, QList<ezPaint *> &found,
                             QVector<int> &visited) const;
    QList<ezPaint *> itemsToAlign() const;
    QVector<int> align(const QList<ezPaint *> &items, const QVector<QPoint> &presses,
                       const QVector<QPoint> &moves);
    void afterAlign();

    QList<ezPaint *> m_multiMembers;
    QList<ezPaint *> m_rubberBandList;
    int m_nextItemId = 0;
    int m_hitPart = NoHit;
    QPoint m_rubberBandStart;
    QPoint m_rubberBandPoint;
    bool m_rubberBandActive = false;
    bool m_cornerResize = true;
    bool m_raising = false;
    int m_rubberBand[4] = {-1, -1, -1, -1};
    QList<ezPaint *> m_items;
    QList<ezPaint *> m_itemsToWrite;
    std::unique_ptr<ezPaint> m_currentItem;
    ezPaint *m_selection = nullptr;
    std::unique_ptr<ezPaint_Mulit> m_multiItem;
    std::unique_ptr<ezPaint> m_clipboardItem;
    int m_recordFormat = 1024;
    QPoint m_pressPoint;
    int m_clipboardMode = NoClipboard;
    int m_alignPauseMs = 100;
};

// Decisions of the store, free so they can be checked on their own.

// Whether a press and a release count as a click: less than 5 pixels apart, the distance
// truncated to whole pixels.
bool isClickDistance(const QPoint &press, const QPoint &release);
// Types a rubber band never picks: media, Flash, animated pictures, rich text, office.
bool rubberBandSkipsType(int type);
// Types copy, cut, clone and bring-to-top refuse: media, Flash, multiple selection,
// animated pictures, office.
bool isUncopyableType(int type);
// How the selection's resize handle works: 0 not at all, 1 by the store's corner or edge
// choice, 2 a group in corner mode (which only edge resizing serves).
int resizeKindOf(const ezPaint *item, bool cornerResize);
// "http://" at the start, without regard to case.
bool isWebAddress(const QString &text);
// The first text after the base part of an item (text box text, media or office path).
QString itemContentString(const ezPaint *item);

#endif
