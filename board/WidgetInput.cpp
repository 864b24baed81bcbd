// The board window's pointer input, painting, drops and context menu.
#include "board/Widget.h"

#include "board/BoardManage.h"
#include "board/QPanel.h"
#include "board/ToolCodes.h"
#include "board/ezItemStore.h"
#include "board/ezPaint.h"
#include "items/EditMenu.h"
#include "items/RichTextEditWin.h"
#include "items/TextEditMenu.h"
#include "main/ProgramGlobals.h"
#include "tools/QPenColorLab.h"

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QUrl>

#include <algorithm>

namespace {
// Narrowest width contextMenuPlace() reckons with, even if the menu reports less.
const int MinMenuWidth = 221;
const int MenuMargin = 5;

bool richTextEditorShown(BoardManage &board)
{
    // The editor may not have been built yet, in which case the pointer is null and it counts as
    // hidden.
    RichTextEditWin *editor = board.builtRichTextEditor();
    return editor && editor->isVisible();
}

bool endsWithSuffix(const QString &path, const char *suffix)
{
    // Compares the last four characters, so the suffix must be four long, dot included. Case is
    // ignored: "A.GIF" matches ".gif".
    return path.right(4).compare(QLatin1String(suffix), Qt::CaseInsensitive) == 0;
}
}

bool Widget::eventFilter(QObject *, QEvent *)
{
    // False lets a watched object's events go on to it untouched.
    return false;
}

void Widget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // The surface draws its layers only within what is repainted.
    painter.setClipRegion(event->region());
    m_board->paint(&painter);
}

void Widget::timerEvent(QTimerEvent *event)
{
    m_board->timerTick(event);
    QObject::timerEvent(event);
    update();
}

void Widget::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (m_board->doubleClick(event))
        update();
}

void Widget::mousePressEvent(QMouseEvent *event)
{
    if (m_penColorLab->isVisible())
        m_penColorLab->sltHidePenColorLab();
    // buttons() is the whole set held down, so a left press while another button is held is
    // ignored too.
    if (event->buttons() != Qt::LeftButton)
        return;
    // Board coordinates are window coordinates less the page offset: a press at (500, 300) with an
    // offset of (100, 0) is (400, 300).
    const QPoint board = event->pos() - m_board->pageOffset();
    m_pressX = m_textPressX = board.x();
    m_pressY = m_textPressY = board.y();
    // While the rich text editor is open, a press outside it draws nothing; the release that
    // follows commits the text and hides the editor.
    if (richTextEditorShown(*m_board)) {
        event->setAccepted(false);
        return;
    }
    if (EditMenu *menu = m_board->editMenu(); menu && menu->isVisible())
        menu->hide();
    if (TextEditMenu *menu = m_board->textEditMenu(); menu && menu->isVisible())
        menu->hide();
    m_pressed = true;

    const bool repaint = m_board->mousePress(event);
    // Both paste actions are switched off after the board has handled the press.
    m_pasteImageAction->setEnabled(false);
    m_pasteTextAction->setEnabled(false);
    if (repaint)
        update();
}

void Widget::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() != Qt::LeftButton)
        return;
    if (richTextEditorShown(*m_board)) {
        event->setAccepted(false);
        return;
    }
    bool repaint = false;
    if (m_pressed) {
        repaint = m_board->mouseMove(event);
    } else {
        // The press began elsewhere (on another window): it starts here, where the
        // pointer is now.
        const QPoint global = QCursor::pos();
        // The board is given a made-up left press before the move, so its mouseMove() does not run
        // without a starting point.
        QMouseEvent press(QEvent::MouseButtonPress, mapFromGlobal(global), global,
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        m_board->mousePress(&press);
        repaint = m_board->mouseMove(event);
        m_pressed = true;
    }
    if (!repaint)
        return;
    // A partial repaint updates just the rectangle the board reports, and an empty rectangle means
    // nothing needs painting.
    if (!m_board->moveRepaintsPart())
        update();
    else if (!m_board->moveRepaintRect().isEmpty())
        update(m_board->moveRepaintRect());
}

void Widget::mouseReleaseEvent(QMouseEvent *event)
{
    // Posted rather than called, so the menu opens from customEvent() after this release has been
    // dealt with. With the shape recognition pen the right button goes on to the code below
    // instead.
    if (event->button() == Qt::RightButton && m_board->toolCode() != ShapeRecognitionPen) {
        // The right button asks for the item menu.
        QCoreApplication::postEvent(this, new QEvent(QEvent::Type(ContextMenuEvent)));
        return;
    }
    bool repaint = false;
    RichTextEditWin *editor = m_board->builtRichTextEditor();
    if (!editor || !editor->isVisible()) {
        repaint = m_board->mouseRelease(event);
    } else {
        if (!editor->toPlainText().isEmpty()) {
            m_board->commitRichText();
            repaint = true;
        } else {
            // A rich text emptied in the editor goes; an empty new text leaves the board as
            // it was (the selection is not the text's).
            const bool editedItem = !editor->creatingNew;
            editor->creatingNew = false;
            if (editedItem)
                deleteobject();
        }
        editor->hide();
    }
    if (repaint)
        update();
    // With the flag down, a later drag that arrives without its own press gets one from
    // mouseMoveEvent().
    m_pressed = false;
}

void Widget::dragEnterEvent(QDragEnterEvent *event)
{
    // source() is null for a drag from another program, so such drags are not accepted, nor are
    // drags that began on the board itself.
    if (event->source() && event->source() != this) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    }
}

void Widget::dragMoveEvent(QDragMoveEvent *event)
{
    // Repeats the test of dragEnterEvent(), as Qt asks again while the drag moves over the window.
    if (event->source() && event->source() != this) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    }
}

void Widget::dropEvent(QDropEvent *event)
{
    // The position and the source are passed on separately, so takeDrop() does not depend on the
    // event object.
    if (!takeDrop(event->mimeData(), event->pos(), event->source())) {
        event->setAccepted(false);
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

// Inserts or opens what was dropped. The result tells whether the drop came from another widget of
// the program, not whether something was inserted: text with no known prefix still gives true.
bool Widget::takeDrop(const QMimeData *data, const QPoint &windowPos, QObject *source)
{
    // Runs before the source is checked, so even a refused drop ends a drawing in progress.
    m_board->cancelDrawing();
    const QPoint at = windowPos - m_board->pageOffset();
    // Only the program's own lists drop items here.
    if (!source || source == this)
        return false;

    QString path;
    switch (dropKindOf(data ? data->text() : QString(), &path)) {
    case DropKind::Gif:
        m_board->insertGif(this, path, at.x(), at.y());
        break;
    case DropKind::Image:
        m_board->insertImage(path, at);
        break;
    case DropKind::Template:
        // A template is applied just in panel mode 4; in other modes the drop is taken without
        // effect.
        if (m_panel && m_panel->mode() == 4)
            m_board->useTemplate(QPixmap(path));
        break;
    case DropKind::Flash:
        m_board->insertFlash(path, at.x(), at.y());
        break;
    case DropKind::Media:
        m_board->insertMedia(path, at.x(), at.y());
        break;
    case DropKind::File:
        // maybeSave() must agree before another document is opened over the present one.
        if (maybeSave() && !path.isEmpty())
            openDocument(path);
        break;
    case DropKind::Office:
        m_board->insertOffice(path, at.x(), at.y());
        break;
    case DropKind::Default:
        openWithShell(path);
        break;
    case DropKind::None:
        break;
    }
    // Whatever the kind, an accepted drop leaves the panel on its default tool.
    if (m_panel)
        m_panel->selectDefaultTool();
    return true;
}

bool Widget::openWithShell(const QString &path)
{
    // False for an empty path, or when the desktop could not open the file.
    if (path.isEmpty())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

// Splits dropped text into a kind and a path. "image|C:/a/cat.GIF" gives Gif and "C:/a/cat.GIF";
// "media|b.swf" gives Flash and "b.swf". The path pointer may be null, and with no known prefix
// the path is cleared.
DropKind dropKindOf(const QString &text, QString *path)
{
    struct Prefix
    {
        const char *text;
        DropKind kind;
    };
    // Tried in this order, so the first entry found decides if the text holds more than one.
    static const Prefix prefixes[] = {
        {"image|", DropKind::Image}, {"template|", DropKind::Template},
        {"media|", DropKind::Media}, {"file|", DropKind::File},
        {"office|", DropKind::Office}, {"default|", DropKind::Default}};
    for (const Prefix &prefix : prefixes) {
        const QString p = QString::fromLatin1(prefix.text);
        const int at = text.indexOf(p);
        if (at < 0)
            continue;
        // Cuts out just the prefix; text standing before it stays in the path.
        const QString rest = QString(text).remove(at, p.size());
        if (path)
            *path = rest;
        if (prefix.kind == DropKind::Image && endsWithSuffix(rest, ".gif"))
            return DropKind::Gif;
        if (prefix.kind == DropKind::Media && endsWithSuffix(rest, ".swf"))
            return DropKind::Flash;
        return prefix.kind;
    }
    if (path)
        path->clear();
    return DropKind::None;
}

void Widget::customEvent(QEvent *event)
{
    if (int(event->type()) == ContextMenuEvent)
        showContextMenu();
    else if (int(event->type()) == RestoreEvent)
        restoreAfterOutsideAction();
}

void Widget::showContextMenu()
{
    // The actions are set first because the visible ones decide the size that the placement
    // measures.
    prepareContextMenu();
    const QPoint board = mapFromGlobal(QCursor::pos()) - m_board->pageOffset();
    placeContextMenu(board.x(), board.y());
    m_contextMenu->popup(QPoint(m_menuX, m_menuY));
}

// Fits the menu to the selection. The actions keep their state between openings, so each branch
// sets both the shown and the hidden ones.
void Widget::prepareContextMenu()
{
    const ezItemStore &store = *m_board->store();

    m_openOfficeAction->setVisible(store.selectionIsOffice());
    if (store.selectionIsLocalMedia()) {
        m_mediaPlayAction->setVisible(true);
        m_mediaPlayAction->setEnabled(true);
        m_webMediaPlayAction->setVisible(false);
    } else if (store.selectionIsWebLink()) {
        m_webMediaPlayAction->setVisible(true);
        m_webMediaPlayAction->setEnabled(true);
        m_mediaPlayAction->setVisible(false);
    } else {
        m_mediaPlayAction->setVisible(false);
        m_webMediaPlayAction->setVisible(false);
    }
    m_picSaveAction->setVisible(store.selectionIsImage());
    m_dictAction->setVisible(store.selectionIsText());
    m_strokeReviewAction->setVisible(store.selectionIsRichText());

    const int centreKind = store.selectionCentreMarkKind();
    // Kind 1 offers to cover the centre mark, kind 2 to show it; other kinds hide the action but
    // still reset its text.
    if (centreKind != 1 && centreKind != 2) {
        m_centreAction->setVisible(false);
        m_centreAction->setText(tr("The centre of a circle(Ctrl+S)"));
    } else {
        m_centreAction->setVisible(true);
        m_centreAction->setText(centreKind == 1 ? tr("Under cover(Ctrl+S)")
                                                : tr("The centre of a circle(Ctrl+S)"));
    }

    m_zoomAction->setVisible(store.selectionResizeKind() != 0);
    ezPaint *selection = store.selection();
    // Without a selection this is false, which also keeps isLocked() below from being called on
    // null.
    const bool lockable = selection && selection->typeCode() != 428;
    m_lockAction->setVisible(lockable);
    m_lockAction->setText(lockable && selection->isLocked() ? tr("UnLock") : tr("Lock"));

    // Kind 1 can be combined and kind 2 taken apart again.
    switch (store.selectionGroupKind()) {
    case 1:
        m_combineAction->setVisible(true);
        m_combineAction->setText(tr("Combine(Ctrl+B)"));
        break;
    case 2:
        m_combineAction->setVisible(true);
        m_combineAction->setText(tr("Relieve combine(Ctrl+B)"));
        break;
    default:
        m_combineAction->setVisible(false);
        m_combineAction->setText(tr("Combine(Ctrl+B)"));
        break;
    }

    m_linkAction->setVisible(store.selectionIsPlainItem());
    m_reEditTextAction->setVisible(store.selectionIsTextBox());
    m_reEditRichTextAction->setVisible(store.selectionIsRichText());
    // Must come after the resize test above, which may have shown the zoom action; rich text goes
    // without it.
    if (store.selectionIsRichText())
        m_zoomAction->setVisible(false);

    const bool copyable = store.canCopySelection();
    m_cloneAction->setEnabled(copyable);
    m_copyAction->setEnabled(copyable);
    m_cutAction->setEnabled(copyable);
    m_deleteAction->setEnabled(store.canDeleteSelection());
    m_pasteAction->setEnabled(store.canPaste());
    m_snapMenu->setEnabled(store.hasUnlockedSelection());
    m_topAction->setEnabled(store.canRaiseSelection());

    // -1 means transparency does not apply, 0 allows both directions, 1 only adding and 2 only
    // subtracting.
    const int alpha = store.selectionAlphaState();
    m_transMenu->setEnabled(alpha != -1);
    m_addTransAction->setEnabled(alpha == 0 || alpha == 1);
    m_subTransAction->setEnabled(alpha == 0 || alpha == 2);
}

void Widget::placeContextMenu(int x, int y)
{
    const QSize menu = m_contextMenu->sizeHint();
    const QPoint at = contextMenuPlace(x, y, menu.width(), menu.height(), ScreenWidth, ScreenHeight);
    m_menuX = at.x();
    m_menuY = at.y();
}

// Keeps the menu on the screen. On 1920 by 1080, a 200 by 300 menu asked for at (1800, 700) counts
// as 221 wide and lands at (1694, 400).
QPoint contextMenuPlace(int x, int y, int menuWidth, int menuHeight, int screenWidth,
                        int screenHeight)
{
    const int w = std::max(menuWidth, MinMenuWidth);
    const int h = menuHeight;
    const int W = screenWidth;
    const int H = screenHeight;

    // A menu that would cross the right edge is pushed back to leave a 5 pixel margin; otherwise x
    // is at least 5.
    x = x + w > W ? W - w - MenuMargin : std::max(x, MenuMargin);

    // A menu shorter than half the screen opens downwards from the upper half and upwards from the
    // lower half.
    if (h < H / 2) {
        if (y > H / 2)
            y -= h;   // opens upwards
    } else if (h > H) {
        // Taller than the screen, it starts at the top margin and runs off the bottom.
        y = MenuMargin;
    } else if (y > H / 2) {
        // Too tall for the room below, it is set against the bottom edge: height 600 at y 700 on a
        // 1080 screen gives 475.
        if (H - y <= h)
            y = H - h - MenuMargin;
    } else {
        y = y > h ? y - h : MenuMargin;
    }
    return QPoint(x, y);
}

void Widget::restoreAfterOutsideAction()
{
    // Kind 1 goes back to the original state; other values select the page remembered in
    // m_restorePage.
    if (m_restoreKind == 1)
        originalState();
    else
        selectPage(m_restorePage);
}
