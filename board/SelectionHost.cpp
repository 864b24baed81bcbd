/*
 * Turns the item store's answers to a press, move or release in select mode into changes of the
 * drawing surface, history steps and calls on the host. A press that hits an item or starts a
 * rubber band marks the start of a history step, a move stretches the band, and a release runs a
 * command or records the change. Store and surface hold separate state, so a change of the
 * multiple selection must be carried over to the surface's drawing order here.
 */
#include "board/SelectionHost.h"

#include "board/Work.h"
#include "board/ezCanvas.h"
#include "board/ezItemStore.h"
#include "board/ezPaint.h"
#include "board/ezPaint_Mulit.h"

SelectionHost::~SelectionHost() = default;

QRect noSelectionRect()
{
    // The corners run backwards: the width is -3 - (-1) + 1 = -1, and so is the height, which
    // makes the rectangle invalid and empty in Qt's terms.
    return QRect(QPoint(-1, -1), QPoint(-3, -3));
}

void dissolveSelection(ezItemStore &store, ezCanvas &canvas)
{
    if (!store.multiSelection())
        return;
    // The multiple item leaves the surface while the store still hands it out; after the next call
    // the store may no longer know it. The member list is read after that call, so the dissolve
    // has to leave it filled.
    canvas.removeItem(store.multiSelection());
    store.dissolveMultiSelection();
    canvas.addItems(store.rubberBandList());
    canvas.setSelectedItem(nullptr);
}

bool reactToSelectionPress(int code, ezItemStore &store, ezCanvas &canvas, SelectionHost &host)
{
    switch (code) {
    case ezItemStore::ItemHit:
    case ezItemStore::ItemHitOutsideMulti: {
        host.hideEditMenus();
        ezPaint *selection = store.selection();
        canvas.setSelectedItem(selection);
        canvas.setGhostItem(selection && selection->isCloneArmed() ? store.clipboardItem()
                                                                   : nullptr);
        canvas.setSelectionRect(noSelectionRect());
        canvas.redrawAroundSelection(false);
        host.history().markStart();
        if (code == ezItemStore::ItemHitOutsideMulti) {
            // This clears the selected item set on the surface above. A release answered with
            // NothingToDo sets it again from the store.
            dissolveSelection(store, canvas);
            canvas.redraw(false);
            host.history().markStart();
        }
        return true;
    }
    case ezItemStore::RubberBand:
    case ezItemStore::RubberBandOutsideMulti:
        canvas.setSelectionRect(noSelectionRect());
        canvas.setShowSelectionRect(true);
        host.history().markStart();
        if (code == ezItemStore::RubberBandOutsideMulti) {
            dissolveSelection(store, canvas);
            canvas.redraw(false);
            host.history().markStart();
        }
        return false;
    default:
        return false;
    }
}

bool reactToSelectionMove(int code, ezItemStore &store, ezCanvas &canvas)
{
    if (code == ezItemStore::RubberBand) {
        canvas.setSelectionRect(store.rubberBandRect());
        canvas.setShowSelectionRect(true);
    }
    return true;
}

namespace {
void recordSelection(int action, ezItemStore &store, SelectionHost &host)
{
    host.history().append(host.currentPageId(), store.selectedIds(), action, true);
}

// Several items (or none) caught: they become one multiple selection on top of the order.
void gatherRubberBand(ezItemStore &store, ezCanvas &canvas)
{
    canvas.setSelectionRect(store.rubberBandRect());
    canvas.setShowSelectionRect(false);
    // Any answer but 0 leaves the drawing order and the surface's selected item alone. On 0 the
    // members leave the order before the multiple item enters it, so they are not drawn twice;
    // dissolveSelection reverses this.
    if (store.makeMultiSelection() != 0)
        return;
    canvas.removeItems(store.rubberBandList());
    canvas.addItem(store.multiSelection());
    canvas.setSelectedItem(store.multiSelection());
    canvas.redrawAroundSelection(false);
}
}

bool reactToSelectionRelease(int code, const QPoint &windowPos, ezItemStore &store,
                             ezCanvas &canvas, SelectionHost &host)
{
    ezPaint *selection = store.selection();
    switch (code) {
    case ezItemStore::NothingToDo:
        canvas.setShowSelectionRect(false);
        canvas.setSelectedItem(selection);
        canvas.redrawAroundSelection(false);
        break;
    case ezItemStore::DeleteClicked:
        host.deleteSelection();
        break;
    case ezItemStore::ReeditClicked:
        if (selection && !selection->isLocked())
            host.editRichText();
        break;
    case ezItemStore::OpenClicked:
        if (selection && selection->typeCode() == 434)
            host.openOffice();
        else if (selection && (selection->typeCode() == 421 || selection->typeCode() == 422))
            host.playMedia();
        break;
    case ezItemStore::CloneArmed:
        store.copySelection();
        canvas.setGhostItem(store.clipboardItem());
        break;
    case ezItemStore::CloneDropped:
        host.pasteClone();
        break;
    case ezItemStore::CloneDisarmed:
        canvas.setGhostItem(nullptr);
        break;
    case ezItemStore::MenuClicked:
        if (selection && selection->typeCode() == 432)
            host.playStrokes();
        else
            host.showEditMenu(QPoint(windowPos.x() - 38, windowPos.y() + 8));
        // The one release answer that asks for no repaint.
        return false;
    case ezItemStore::ItemHit:
        break;
    case ezItemStore::RubberBand:
        gatherRubberBand(store, canvas);
        break;
    default:
        // Moves, rotations, resizes and anything else the store reports.
        recordSelection(code, store, host);
        break;
    }
    return true;
}
