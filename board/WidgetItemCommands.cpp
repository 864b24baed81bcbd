// The board window's item, media and text commands: each asks the item store whether the
// selection allows it, hands it to the board controller and repaints.
#include "board/Widget.h"

#include "board/BoardFile.h"
#include "board/BoardManage.h"
#include "board/FileOperateManger.h"
#include "board/MessageBoxCount.h"
#include "board/QPanel.h"
#include "board/ezCanvas.h"
#include "board/ezItemStore.h"
#include "board/ezPaint.h"
#include "desktop/PlayMainWin.h"
#include "download/DownloadManage.h"
#include "items/LabelItem.h"
#include "items/MyTextEdit.h"
#include "items/QGifWin.h"
#include "items/RichTextEditWin.h"
#include "items/ezPaintFlash.h"
#include "items/ezPaint_gif.h"
#include "items/ezPaintmediaplayer.h"
#include "main/ProgramGlobals.h"
#include "platform/InstallSettings.h"
#include "platform/PromptService.h"
#include "recording/HintDialog.h"
#include "tools/Liangjiaoqi.h"
#include "tools/MouseInputWid.h"
#include "tools/Sanjiaochi.h"
#include "tools/TextEdit.h"
#include "tools/Zhichi.h"
#include "tools/ezToolsMgr.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

namespace {
// These are the codes editCommand() takes for the edit commands below. topObject() has no code of
// its own and is built from the clone and delete codes.
enum : int { WidgetCopy = 21, WidgetPaste = 22, WidgetCut = 23, WidgetClone = 24, WidgetDelete = 25 };

// Gives 0 when nothing is selected, so callers can compare the result with a type code such as 427
// or 429 without a null test first.
int widgetSelectionType(const ezItemStore &store)
{
    return store.selection() ? store.selection()->typeCode() : 0;
}

// Hidden and system entries count, so a folder holding a single hidden file gives true. A missing
// folder lists nothing and gives false, the same answer as an empty one.
bool widgetFolderHasEntries(const QString &path)
{
    return !QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden
                                 | QDir::System).isEmpty();
}
}

// The order of the calls is the order of the menu entries. Run this once per window: a second run
// would add another separator and connect add_image twice, so each tool picture would be inserted
// twice.
void Widget::connectItemCommands()
{
    // The actions whose visibility the menu sets each time follow the six edit actions.
    m_contextMenu->addAction(m_deleteAction);
    m_contextMenu->addSeparator();
    for (QAction *action :
         {m_linkAction, m_zoomAction, m_reEditTextAction, m_reEditRichTextAction,
          m_strokeReviewAction, m_mediaPlayAction, m_webMediaPlayAction, m_openOfficeAction,
          m_dictAction, m_centreAction, m_lockAction, m_picSaveAction})
        m_contextMenu->addAction(action);
    m_contextMenu->addMenu(m_snapMenu);
    m_contextMenu->addMenu(m_transMenu);
    connect(m_board->tools(), &ezToolsMgr::add_image, this, &Widget::insertToolPicture);
}

// An instrument pointer may be null, and one that is hidden is left alone. The play commands call
// this before they start any media.
void Widget::closeVisibleInstruments()
{
    if (m_protractor && m_protractor->isVisible())
        m_protractor->mtoolclose();
    if (m_setSquare && m_setSquare->isVisible())
        m_setSquare->mtoolclose();
    if (m_ruler && m_ruler->isVisible())
        m_ruler->mtoolclose();
}

// Returns the number of the button the user chose. The callers act on 1 (get the data) and 2
// (carry on without asking again) and treat any other value as no decision.
int Widget::askHint(const QString &picture, const QString &text)
{
    // The hint dialog shows its own warning picture until it takes one from the caller.
    Q_UNUSED(picture)
    HintDialog dialog;
    dialog.showWarning(text);
    // The flag has to surround the modal call exactly. If it stayed set after exec() returned, the
    // program would go on believing that a message box is open.
    setMessageBoxActive(true);
    const int answer = PromptService::exec(&dialog, text);
    setMessageBoxActive(false);
    // With scripted prompts the answer is what exec() returned. Otherwise the dialog's own
    // buttonCode holds the choice, and the result of exec() is not used.
    return PromptService::isScripted() ? answer : dialog.buttonCode;
}

void Widget::copyobject()
{
    if (!m_board->store()->canCopySelection())
        return;
    m_board->editCommand(WidgetCopy);
}

void Widget::pasteobject()
{
    if (!m_board->store()->canPaste())
        return;
    // The pointer goes from screen to window coordinates, and the page offset is then taken off to
    // reach page coordinates. A pointer at (500, 300) in the window with a page offset of (100,
    // 50) gives (400, 250).
    const QPoint at = mapFromGlobal(QCursor::pos()) - m_board->pageOffset();
    // The point is also kept as the last press position, which is where pasteImageSlot() puts its
    // picture.
    m_pressX = at.x();
    m_pressY = at.y();
    // The count is compared after the command, because a paste that adds nothing would otherwise
    // make last() an older item and move that one to the pointer.
    const int before = m_board->store()->items().size();
    m_board->editCommand(WidgetPaste);
    // The copy lands where the pointer is.
    if (m_board->store()->items().size() > before)
        m_board->store()->items().last()->moveTo(at.x(), at.y());
    m_board->canvas()->redraw(false);
    update();
}

void Widget::cutobject()
{
    if (!m_board->store()->canCopySelection())
        return;
    m_board->editCommand(WidgetCut);
    m_board->canvas()->redraw(false);
    update();
}

void Widget::cloneobject()
{
    if (!m_board->store()->canCopySelection())
        return;
    m_board->editCommand(WidgetClone);
    m_board->canvas()->redraw(false);
    update();
}

void Widget::deleteobject()
{
    ezItemStore *store = m_board->store();
    if (!store->canDeleteSelection())
        return;
    // The animation window is closed while selection() still yields the item, so this has to stay
    // ahead of the delete command. The cast gives null for an empty selection or another kind of
    // item.
    if (auto *gif = dynamic_cast<ezPaint_gif *>(store->selection()))
        gif->closeGifWin();
    m_board->editCommand(WidgetDelete);
    m_board->canvas()->redraw(false);
    update();
}

// Raises the selection by cloning it and then deleting, so it runs through the same two edit
// commands as the menu. The redraws at the end run even when raising is refused, and repaint()
// paints at once where the other commands queue an update().
void Widget::topObject()
{
    ezItemStore *store = m_board->store();
    if (store->canRaiseSelection()) {
        // The flag is set before the clone so that both edit commands run with it. Items of type
        // 427 are raised without it.
        if (widgetSelectionType(*store) != 427)
            store->setRaising(true);
        // The clone must come first, since after the delete there would be nothing left to copy.
        m_board->editCommand(WidgetClone);
        m_board->editCommand(WidgetDelete);
    }
    m_board->canvas()->redrawAroundSelection(false);
    m_board->canvas()->redraw(false);
    repaint();
}

void Widget::slotcombin()
{
    // Zero and negative kinds both mean that the selection can be neither grouped nor ungrouped.
    if (m_board->store()->selectionGroupKind() <= 0)
        return;
    m_board->combine();
    update();
}

// An alignment of the unlocked selection, then the layers around it again.
static void widgetAlign(Widget &window, void (BoardManage::*align)())
{
    // The alignment arrives as a pointer to a BoardManage method, so the three slots below share
    // one lock check and one redraw. A new alignment needs just another one-line slot.
    BoardManage &board = *window.board();
    if (!board.store()->hasUnlockedSelection())
        return;
    (board.*align)();
    board.canvas()->redrawAroundSelection(false);
    window.update();
}

void Widget::slotFlushleft()
{
    widgetAlign(*this, &BoardManage::alignLeft);
}

void Widget::slotFlushmiddle()
{
    widgetAlign(*this, &BoardManage::alignCentre);
}

void Widget::slotFlushright()
{
    widgetAlign(*this, &BoardManage::alignRight);
}

void Widget::slotAddTrans()
{
    // State 0 allows a change in both directions, 1 just towards more transparent and 2 just
    // towards less. A selection in state 2 is therefore refused here but accepted by
    // slotSubTrans(), and any other state is refused by both.
    const int state = m_board->store()->selectionAlphaState();
    if (state != 0 && state != 1)
        return;
    m_board->moreTransparent();
    m_board->canvas()->redrawAroundSelection(false);
    update();
}

void Widget::slotSubTrans()
{
    const int state = m_board->store()->selectionAlphaState();
    if (state != 0 && state != 2)
        return;
    m_board->lessTransparent();
    m_board->canvas()->redrawAroundSelection(false);
    update();
}

void Widget::slotCentre()
{
    // Kind 2 calls showCentre(true) and kind 1 calls showCentre(false). Any other kind has no
    // centre mark to switch, and the page is left as it is.
    const int kind = m_board->store()->selectionCentreMarkKind();
    if (kind != 1 && kind != 2)
        return;
    m_board->showCentre(kind == 2);
    m_board->canvas()->redrawAroundSelection(false);
    update();
}

void Widget::ToLock()
{
    // Needs a selection, and items of type 428 cannot be locked from here.
    ezPaint *selection = m_board->store()->selection();
    if (!selection || selection->typeCode() == 428)
        return;
    const bool locked = m_board->toggleLock();
    // The entry names what the next click will do, so it reads "UnLock" once the item is locked.
    // toggleLock() returns the new state, not the old one.
    m_lockAction->setText(locked ? tr("UnLock") : tr("Lock"));
    update();
}

void Widget::slotZoom()
{
    // The old value picks the label and the new one goes to the board. Leaving equal ratio writes
    // "Zoom of freedom" and passes 0; entering it writes "Zoom of equal ratio" and passes 1.
    const bool wasEqualRatio = m_zoomEqualRatio;
    m_zoomEqualRatio = !m_zoomEqualRatio;
    m_zoomAction->setText(wasEqualRatio ? tr("Zoom of freedom") : tr("Zoom of equal ratio"));
    m_board->setCornerResize(m_zoomEqualRatio ? 1 : 0);
}

void Widget::slotUrlShow()
{
    if (!m_board->store()->selectionIsPlainItem())
        return;
    m_board->setLink();
    update();
}

void Widget::alphavalue(int value)
{
    m_board->setPenAlpha(value);
}

void Widget::editText()
{
    if (!m_board->store()->selectionIsTextBox())
        return;
    m_board->editText();
    update();
}

void Widget::editRichText()
{
    if (!m_board->store()->selectionIsRichText())
        return;
    m_board->editRichText();
    update();
}

void Widget::CloseSingleGif()
{
    // An empty selection or an item of another kind makes the cast null, and nothing happens.
    if (auto *gif = dynamic_cast<ezPaint_gif *>(m_board->store()->selection()))
        gif->closeGifWin();
}

void Widget::slotOpenOffice()
{
    if (!m_board->store()->selectionIsOffice())
        return;
    // The store's answer does not prove the C++ type, so the cast is tested as well before the
    // item is used.
    auto *office = dynamic_cast<LabelItem *>(m_board->store()->selection());
    if (!office)
        return;
    QString path = office->resolveBoardFilePath();
    // The "board|" mark tags files that belong to the board and is no part of a real path, so the
    // shell must not see it.
    path.remove(QStringLiteral("board|"));
    openWithShell(path);
}

// The file of a media item: as stored, or beside the open ".wbb" board when it was packed
// with it.
static QString widgetMediaFile(const QString &content, const QString &boardFile)
{
    // With content "board|D:\a\clip.mp4" and the board "E:/lesson/x.wbb", the path becomes
    // "D:/a/clip.mp4" and, if that file is missing, "E:/lesson/clip.mp4". The slashes are turned
    // first so that fileName() can find the last part. The result may still not exist, so the
    // caller has to check it.
    QString path = content;
    path.remove(QStringLiteral("board|"));
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!QFileInfo::exists(path) && boardFile.endsWith(QLatin1String(".wbb"))) {
        const QString folder = boardFile.left(boardFile.lastIndexOf(QLatin1Char('/')));
        path = folder + QLatin1Char('/') + QFileInfo(path).fileName();
    }
    return path;
}

// Sends the selection to one of three players: type 429 to the board's own animation playback, a
// flash item to itself, and other local media to a new PlayMainWin. The first two return before
// the player window is touched.
void Widget::slotMediaPlay()
{
    ezItemStore *store = m_board->store();
    const int type = widgetSelectionType(*store);
    // Type 429 is let through separately, so it can be played even if selectionIsLocalMedia() does
    // not count it.
    if (!store->selectionIsLocalMedia() && type != 429)
        return;
    closeVisibleInstruments();
    if (type == 429) {
        m_board->playGif(this);
        return;
    }
    if (auto *flash = dynamic_cast<ezPaintFlash *>(store->selection())) {
        flash->play();
        return;
    }
    const QString path = widgetMediaFile(itemContentString(store->selection()),
                                         m_board->boardFile()->currentFile());
    // The previous player goes before the new file is checked, so at most one exists, and asking
    // for a missing file still ends what was playing. The pointer is cleared at once because the
    // early return below would leave it dangling.
    delete m_player;
    m_player = nullptr;
    if (!QFileInfo::exists(path)) {
        fileOperateManger()->showNoFile();
        return;
    }
    m_player = new PlayMainWin(this);
    connect(m_player, &PlayMainWin::Printscreen, this, &Widget::respond_PrintScreen);
    connect(m_player, &PlayMainWin::quitSignal, this, &Widget::respond_QuitPlayMainWin);
    m_player->show();
    // The player titles a board's own file by its plain name, so the mark stays with
    // the file found.
    const QString stored = itemContentString(store->selection());
    m_player->SlotPlayBtn(stored.contains(QStringLiteral("board|")) ? QStringLiteral("board|") + path : path);
}

void Widget::slotWebMediaPlay()
{
    ezItemStore *store = m_board->store();
    if (!store->selectionIsWebLink())
        return;
    closeVisibleInstruments();
    // A web item plays itself in the browser, so no player window is made. A selection that is
    // neither of these two classes does nothing.
    if (auto *flash = dynamic_cast<ezPaintFlash *>(store->selection()))
        flash->playInBrowser();
    else if (auto *media = dynamic_cast<ezPaintmediaplayer *>(store->selection()))
        media->playInBrowser();
}

void Widget::slotPlay()
{
    // Both questions are put to the store one after the other, and slotMediaPlay() and
    // slotWebMediaPlay() repeat their own check, so they can also be called directly.
    if (m_board->store()->selectionIsLocalMedia())
        slotMediaPlay();
    if (m_board->store()->selectionIsWebLink())
        slotWebMediaPlay();
}

void Widget::respond_openVSHFile()
{
    closeVisibleInstruments();
    // Remembers whether the player was made by this call, because just such a player may be thrown
    // away below. One that was already open stays, whatever the file dialog returns.
    const bool made = !m_player;
    if (made) {
        m_player = new PlayMainWin(this);
        connect(m_player, &PlayMainWin::Printscreen, this, &Widget::respond_PrintScreen);
        connect(m_player, &PlayMainWin::quitSignal, this, &Widget::respond_QuitPlayMainWin);
    }
    const int result = m_player->SlotOpenBtn();
    // The window is shown after SlotOpenBtn() and just when the player's own flag asks for it, so
    // a new player does not appear before a file has been chosen.
    if (m_player->m_showFlag)
        m_player->show();
    if (made && result == 1)
        respond_QuitPlayMainWin();
}

void Widget::respond_QuitPlayMainWin()
{
    // This slot answers the player's quitSignal, so the player may still be running its own code.
    // deleteLater() waits for the event loop, where a plain delete would destroy the sender in the
    // middle of its signal. The pointer is cleared now, so the next command makes a new player.
    if (m_player)
        m_player->deleteLater();
    m_player = nullptr;
}

// The picture argument is not used: the board loads the image from the file.
void Widget::createImageObject(QImage, QPoint at, QString file)
{
    m_board->insertImage(file, at);
    update();
}

void Widget::insertToolPicture(QImage picture, QPoint at)
{
    if (picture.isNull())
        return;
    m_board->insertImageData(picture, at);
    m_board->canvas()->redraw(false);
    update();
}

// The old editor is dropped in both cases, so opening twice gives a fresh editor and not a second
// one.
void Widget::OpenTextEdit(bool open)
{
    delete m_textEdit;
    m_textEdit = nullptr;
    // The board context holds a second pointer to the editor. It is cleared together with the
    // member, or the board could reach a deleted widget.
    m_board->context().textEdit = nullptr;
    if (!open)
        return;
    m_textEdit = new TextEdit(m_board->textFont(), this);
    m_textEdit->hide();
    m_textEdit->setPalette(QPalette(Qt::gray));
    m_textEdit->setToolBarFont(m_board->textFont());
    m_board->context().textEdit = m_textEdit;
    connect(m_textEdit, &TextEdit::resetTextFont, this, &Widget::setTextInputFont);
}

void Widget::setTextInputFont(QFont font)
{
    m_board->setTextFont(font);
}

void Widget::richTextInputSlot(bool open)
{
    RichTextEditWin *editor = m_board->richTextEditor();
    // Passing false closes nothing here; it just leaves an existing editor as it is.
    if (!open || !editor)
        return;
    // A stroke in progress is ended before the editor takes the focus. creatingNew marks the text
    // as a new item and not a change to an existing one.
    m_board->cancelDrawing();
    editor->creatingNew = true;
    editor->clear();
    editor->moveTo(400, 350);
    editor->setBackgroundMode(m_board->boardColourMode() == 1 ? 1 : 3);
    editor->show();
    editor->textArea()->setFocus();
}

void Widget::pasteDataSlot()
{
    RichTextEditWin *editor = m_board->richTextEditor();
    // Pasting needs an editor, text on the clipboard and the paste switch. A clipboard that holds
    // just a picture has empty text and is turned away here.
    if (!editor || QApplication::clipboard()->text().isEmpty() || !m_pasteEnabled)
        return;
    m_board->cancelDrawing();
    editor->creatingNew = true;
    editor->clear();
    // The text goes in before fitToContent(), which needs it to find the size. The place comes
    // from the text press position, not from the press position used for pictures.
    editor->pasteFromClipboard();
    editor->moveTo(m_textPressX, m_textPressY);
    editor->fitToContent();
    editor->setBackgroundMode(4);
    editor->show();
}

void Widget::pasteImageSlot()
{
    m_board->cancelDrawing();
    const QMimeData *data = QApplication::clipboard()->mimeData();
    // A stroke in progress has already been cancelled by now, even if the clipboard turns out to
    // hold no picture.
    if (!data || !data->hasImage())
        return;
    const QImage picture = qvariant_cast<QImage>(data->imageData());
    if (picture.isNull())
        return;
    // The program's folder may not be writable: the picture passes through a folder of
    // this user's own.
    QTemporaryDir scratch(QDir::tempPath() + QStringLiteral("/TmpImages-XXXXXX"));
    if (!scratch.isValid())
        return;
    // The folder is removed by hand further down, so the automatic removal is switched off and the
    // two do not both work on it.
    scratch.setAutoRemove(false);
    const QString folder = scratch.path();
    const QString file = folder + QLatin1Char('/')
                         + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"))
                         + QStringLiteral(".png");
    // A failed save skips the insertion but not the clean-up. The file disappears right after
    // insertImage() returns, so the board must have read it by then.
    if (picture.save(file, "PNG"))
        m_board->insertImage(file, QPoint(m_pressX, m_pressY));
    removeFolderTree(folder);
    update();
    if (m_panel)
        m_panel->selectDefaultTool();
}

// Removes the contents depth first and then the folder itself: for a/b/c.txt the file goes first,
// then b, then a. It gives false for an empty path, a missing folder, a link or a plain file.
bool Widget::removeFolderTree(const QString &path)
{
    // QDir takes an empty path as the current folder, so without this test the program's working
    // folder would be emptied.
    if (path.isEmpty())
        return false;
    const QFileInfo root(path);
    if (!root.exists() || root.isSymLink() || !root.isDir())
        return false;
    QDir dir(path);
    // Hidden and system entries are listed too, because a single one left behind would make the
    // final rmdir() fail.
    const QFileInfoList entries = dir.entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
        QDir::Size | QDir::Reversed);
    for (const QFileInfo &entry : entries) {
        // A link is removed as a link: what it points at stays untouched.
        if (entry.isSymLink() || !entry.isDir())
            QFile::remove(entry.absoluteFilePath());
        else
            removeFolderTree(entry.absoluteFilePath());
    }
    // rmdir() succeeds just on an empty folder, so failures further down, whose results are not
    // looked at in the loop, still show up in this answer.
    return dir.rmdir(path);
}

void Widget::slotPaintReview()
{
    // Once the user has chosen the download, every later call leads to the download page, before
    // the selection or the data folder is looked at.
    if (m_downloadOffered) {
        if (GlobalDownloadManage)
            GlobalDownloadManage->showDownloadPage();
        return;
    }
    if (!m_board->store()->selectionIsRichText())
        return;
    if (widgetFolderHasEntries(QDir::currentPath() + tr("/teachchinese"))) {
        // The flag means that the question need not be asked again, not that the files are there:
        // answer 2 below sets it too.
        m_strokeDataPresent = true;
        m_board->playRichTextStrokes();
        return;
    }
    // The folder is empty and the user has already been asked, so the command ends quietly.
    if (m_strokeDataPresent)
        return;
    // Answer 2 stops further questions, and answer 1 starts the download and sets the flag tested
    // at the top. Any other answer changes nothing, so the next call asks again.
    switch (askHint(QString(), tr("no sound data!"))) {
    case 2:
        m_strokeDataPresent = true;
        break;
    case 1:
        if (GlobalDownloadManage)
            GlobalDownloadManage->downloadHandwritingPackage();
        m_downloadOffered = true;
        break;
    default:
        break;
    }
}

void Widget::slotPaintReviewV2()
{
    // Plays without looking at the selection or the data folder. Setting the flag also keeps
    // slotPaintReview() from asking later.
    m_strokeDataPresent = true;
    m_board->playRichTextStrokes();
}

void Widget::slotDict()
{
    if (!m_board->store()->selectionIsText())
        return;
    // The folder is looked at until it has been found filled or the user has given answer 2. After
    // that the lookup runs straight away.
    if (!m_dictDataChecked) {
        if (widgetFolderHasEntries(QDir::currentPath() + tr("/SOUND"))) {
            m_dictDataChecked = true;
        } else {
            const int answer = askHint(QString(), tr("no sound data!"));
            if (answer == 2) {
                m_dictDataChecked = true;
            } else if (answer == 1) {
                // The portal's base address is the default when the setting is absent. Answer 1
                // opens the page and skips the lookup, while any answer other than 1 and 2 goes on
                // to the lookup and is asked again next time.
                const QString host = InstallSettings::value(QStringLiteral("Dict/DataHost"),
                                                            QString(PortalBaseUrl)).toString();
                QDesktopServices::openUrl(
                    QUrl(host + QStringLiteral("/service/download_detail.aspx?InfoID=86")));
                return;
            }
        }
    }
    m_board->lookUpWord();
}

// The argument is true to take the panel away and false to bring it up.
void Widget::slotMouseInput(bool hide)
{
    if (!m_mouseInput)
        return;
    if (hide) {
        m_mouseInput->hide();
        return;
    }
    // The picture is the desktop of now, taken before the panel covers it.
    m_mouseInput->setBakImg();
    m_mouseInput->show();
    m_mouseInput->raise();
    m_mouseInput->activateWindow();
    // The tool panel stays above it: its button takes the panel away again.
    if (m_panel && m_panel->isVisible())
        m_panel->raise();
}
