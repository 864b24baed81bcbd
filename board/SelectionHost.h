#ifndef SELECTIONHOST_H
#define SELECTIONHOST_H

#include <QPoint>
#include <QRect>

class Work;
class ezCanvas;
class ezItemStore;

// What the board controller lends to its select mode: the history with the current page,
// and the commands that belong to the board window and the edit bars. The reactions below
// do the rest on the item store and the drawing surface.
class SelectionHost
{
public:
    virtual ~SelectionHost();

    virtual Work &history() = 0;
    virtual int currentPageId() const = 0;
    // Both edit bars hidden.
    virtual void hideEditMenus() = 0;
    // The board window's delete command; the controller's drawing flag is cleared.
    virtual void deleteSelection() = 0;
    virtual void editRichText() = 0;
    virtual void openOffice() = 0;
    // Plays a media or Flash item.
    virtual void playMedia() = 0;
    // The controller's paste of a dropped clone.
    virtual void pasteClone() = 0;
    // Stroke-order playback of a rich-text item.
    virtual void playStrokes() = 0;
    // The edit bar for the selection, moved to that window position.
    virtual void showEditMenu(const QPoint &at) = 0;
};

// The controller's reactions to the answers of ezItemStore::selectMouseEvent; each answers
// whether the window should repaint.
bool reactToSelectionPress(int code, ezItemStore &store, ezCanvas &canvas, SelectionHost &host);
bool reactToSelectionMove(int code, ezItemStore &store, ezCanvas &canvas);
// windowPos: the release's window position (the edit bar is placed from it).
bool reactToSelectionRelease(int code, const QPoint &windowPos, ezItemStore &store,
                             ezCanvas &canvas, SelectionHost &host);

// Ends a multiple selection: out of the drawing order, its members back on top of it in
// selection order, the surface's selection cleared.
void dissolveSelection(ezItemStore &store, ezCanvas &canvas);

// The selection rectangle the surface shows while no rubber band has been dragged yet.
QRect noSelectionRect();

#endif
