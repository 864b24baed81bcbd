// The board window's page and file commands: pages, new board, open and the lesson save.
#include "board/Widget.h"

#include "board/BoardCommands.h"
#include "board/BoardFile.h"
#include "board/BoardManage.h"
#include "board/FileOperateManger.h"
#include "board/MessageBoxCount.h"
#include "board/MyPageBrowse.h"
#include "board/PageMgr.h"
#include "board/QPanel.h"
#include "board/Work.h"
#include "board/delDir.h"
#include "board/ezCanvas.h"
#include "main/ProgramGlobals.h"
#include "platform/PromptService.h"
#include "recording/CloudUpLoad.h"
#include "tools/ActionBar.h"
#include "tools/Liangjiaoqi.h"
#include "tools/Sanjiaochi.h"
#include "tools/Zhichi.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTimer>

namespace {
const char WarningPicture[] = ":/images/classRecordWin/warning.png";

// A page shown from its kept picture is painted at once, before the page is read, and
// again when its render has taken the picture's place.
void watchPageShows(Widget *window, ezCanvas *canvas)
{
    // The handler keeps a plain pointer to the window, so the window must outlive it or the
    // handler must be replaced. Page commands set it before they change the page, because the
    // first paint may come during that change.
    canvas->setRepaintHandler([window](bool now) {
        if (now)
            window->repaint();
        else
            window->update();
    });
}
}

int Widget::toolPanelMode() const
{
    // Without a panel the answer is NoToolPanel, which callers must rule out before they test mode
    // bits.
    return m_panel ? m_panel->mode() : NoToolPanel;
}

// Brings the label, the action bar and the panel's list into step with the page manager. The bar
// takes the index first and the panel takes the count first, so the arguments are easily swapped.
void Widget::updatePageIndicator()
{
    PageMgr *pages = m_board->pageManager();
    m_pageLabel = pageIndicatorText(pages->currentIndex(), pages->pageCount());
    m_actionBar->setPageNumber(pages->currentIndex(), pages->pageCount());
    if (m_panel)
        m_panel->refreshPageList(pages->pageCount(), pages->currentIndex());
}

void Widget::refreshPage()
{
    refreshBoardPage(*m_board);
    updatePageIndicator();
    update();
}

void Widget::applyEmptyPageRule()
{
    if (!m_panel)
        return;
    const Work &history = m_board->history();
    // Just a page without a single recorded edit takes the panel's page mode; a page that has been
    // worked on keeps what it has.
    if (history.countPageEdits(m_board->currentPageId()) == 0)
        m_panel->applyPageMode();
}

void Widget::syncToolPanelMode()
{
    m_board->hideEditMenus();
    const int mode = m_board->pageManager()->pageMode();
    if (m_panel)
        m_panel->showPageMode(mode);
    // In note board mode the page buttons are left as they are; otherwise they are enabled.
    if (mode & PageMgr::NoteBoardBit)
        return;
    m_actionBar->setPageButtonsEnabled(true);
}

void Widget::NewPage()
{
    PageMgr *pages = m_board->pageManager();
    // NoToolPanel is ruled out first so that its bits are not read as a mode. On a note board no
    // page is added, and the command just ends the stroke in progress.
    if (toolPanelMode() != NoToolPanel && (toolPanelMode() & PageMgr::NoteBoardBit)) {
        m_board->cancelDrawing();
        return;
    }
    // Open animation windows are told to close before the page changes, even if the new page is
    // then refused.
    emit closeGifPlayWin();
    if (!boardNewPage(*m_board, toolPanelMode()))
        return;
    // Index 1 is the second page, the first one that has a page before it.
    if (pages->currentIndex() == 1)
        m_actionBar->setPreviousPageEnabled(true);
    if (m_panel)
        m_panel->applyPageMode();
    updatePageIndicator();
    update();
}

void Widget::PageUp()
{
    watchPageShows(this, m_board->canvas());
    emit closeGifPlayWin();
    // When there is no step to take, the page is left alone and just the indicator is refreshed.
    // PageDown() follows the same path in the other direction.
    if (boardStepPage(*m_board, -1, toolPanelMode())) {
        applyEmptyPageRule();
        syncToolPanelMode();
        update();
    }
    updatePageIndicator();
}

void Widget::PageDown()
{
    watchPageShows(this, m_board->canvas());
    emit closeGifPlayWin();
    if (boardStepPage(*m_board, +1, toolPanelMode())) {
        applyEmptyPageRule();
        syncToolPanelMode();
        update();
    }
    updatePageIndicator();
}

void Widget::upPage()
{
    PageUp();
}

void Widget::downPage()
{
    PageDown();
}

void Widget::selectPage(int index)
{
    watchPageShows(this, m_board->canvas());
    emit closeGifPlayWin();
    boardSelectPage(*m_board, index);
    syncToolPanelMode();
    applyEmptyPageRule();
    updatePageIndicator();
    update();
    // Choosing a page also brings a hidden board window back.
    if (!isVisible())
        show();
    if (m_panel)
        m_panel->fitPageList();
}

void Widget::slotDelPage(int index)
{
    watchPageShows(this, m_board->canvas());
    // The mode is read again just after a real deletion, while the refresh below runs in either
    // case.
    if (boardDeletePage(*m_board, index))
        syncToolPanelMode();
    applyEmptyPageRule();
    refreshPage();
}

void Widget::slotSwapPage(int selected, int other)
{
    // The swap runs first and returns the index to show, which then goes through the full page
    // selection.
    selectPage(boardSwapPages(*m_board, selected, other));
}

void Widget::CreatNewFile()
{
    // A false answer keeps the current board, so nothing may be cleared before this line.
    if (!maybeSave())
        return;
    m_upLoad->clearRecordedFiles();
    m_board->dissolveSelection();
    emit closeGifPlayWin();
    m_board->boardFile()->reset();
    if (MyPageBrowse *strip = m_board->pageManager()->pageStrip())
        strip->SetClearList();
    if (m_panel) {
        // Bit 2 is tested before bit 4, so a mode with both, such as 6, is shown as 2. A mode with
        // neither leaves the panel as it is.
        if (m_panel->mode() & 2)
            m_panel->showPageMode(2);
        else if (m_panel->mode() & 4)
            m_panel->showPageMode(4);
    }
    createLessonResourceFolder();
    QDir().mkpath(m_lessonResourceFolder);
    if (m_panel)
        m_panel->applyPageMode();
    updatePageIndicator();
    update();
}

void Widget::OpenFile()
{
    if (!maybeSave())
        return;
    setMessageBoxActive(true);
    QString path = PromptService::openFileName(
        nullptr, tr("Open the file"), m_lastFolder,
        tr("Vantrel Data Files (*.wb *.wbm *.wbb);;PowerPoint(*.ppt *.pptx *.pps *.pot);;Word(*.doc *.docx *.dot)"));
    setMessageBoxActive(false);
    MyPageBrowse *strip = m_board->pageManager()->pageStrip();
    if (!path.isEmpty()) {
        if (strip)
            strip->SetClearList();
        // The slashes are turned before the folder is cut off: "D:\lessons\a.wb" gives
        // "D:/lessons" as the folder for the next dialog.
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
        m_lastFolder = path.left(path.lastIndexOf(QLatin1Char('/')));
        const QString suffix = QFileInfo(path).suffix();
        emit closeGifPlayWin();
        if (suffix == QLatin1String("wb") || suffix == QLatin1String("wbb")
            || suffix == QLatin1String("wbm")) {
            // The title is taken from the file before it is opened, so a later save starts from
            // that name.
            fileOperateManger()->name = fallbackLessonTitle(path);
            openDocument(path);
        } else {
            openWithShell(path);
        }
    }
    // The page strip is refreshed even when the dialog was cancelled.
    if (strip)
        strip->updateModel();
    updatePageIndicator();
}

void Widget::openDocument(const QString &path)
{
    m_board->dissolveSelection();
    hide();
    // A path without a dot gives -1 + 1 = 0, so the whole path becomes the suffix and matches no
    // office type.
    const QString suffix = path.mid(path.lastIndexOf(QLatin1Char('.')) + 1);
    static const QStringList office{QStringLiteral("ppt"), QStringLiteral("pptx"),
                                    QStringLiteral("pps"), QStringLiteral("pot"),
                                    QStringLiteral("doc"), QStringLiteral("docx"),
                                    QStringLiteral("dot")};
    int result = 0;
    const bool shell = office.contains(suffix);
    if (shell)
        openWithShell(path);
    else
        result = m_board->openFile(path);
    show();
    if (!shell) {
        // A failed load may leave parts behind, so the background and the file record are cleared.
        // The office branch opens nothing on the board and skips this block.
        if (result == BoardFile::Failed) {
            m_board->setBackgroundPicture(QPixmap());
            m_board->boardFile()->reset();
        } else {
            m_board->canvas()->redraw(false);
            syncToolPanelMode();
        }
    }
    updatePageIndicator();
    update();
}

bool Widget::SaveFile()
{
    return SaveFile(QString());
}

// Returns true when the board is saved or had nothing to save, and false when the user gave up or
// the write failed. An empty name makes it ask for one.
bool Widget::SaveFile(QString name)
{
    PageMgr *pages = m_board->pageManager();
    // The panel's mode is handed to the pages before the test for changes, so it is taken over
    // even when nothing is written.
    pages->setPageMode(handedOverBoardMode(pages->pageMode(), toolPanelMode()));
    if (!pages->isModified())
        return true;

    // Saving hides the window, so which instruments were out is noted here and put back after the
    // write.
    rememberInstruments();

    if (name.isEmpty())
        name = proposeSaveName();
    if (name.isEmpty())
        return false;
    // A refused title starts the save again with an empty name, which brings the question back.
    // The loop ends with a valid title or when the user cancels.
    if (!checkLessonTitle())
        return SaveFile(QString());
    const QString folder = prepareLessonFolder();
    if (folder.isEmpty())
        return false;
    copyRecordingsToLesson(folder);
    // The name is joined straight onto the folder, so the folder has to end in a slash.
    const bool saved = saveToFile(withBoardSuffix(folder + name));
    restoreInstruments();
    update();
    // A failed write has been reported; answering false keeps a closing board open.
    return saved;
}

QString Widget::proposeSaveName()
{
    BoardFile *file = m_board->boardFile();
    const QString current = file->currentFile();
    const QString office = file->officeSuffix().isEmpty() ? QString()
                                                          : file->noteDocumentPath(current);
    // The shared rule gets two callbacks: one asks the user and gives an empty name unless the
    // answer is 1, the other makes the board forget its current file.
    return ::proposeSaveName(
        office, current,
        [this, current]() -> QString {
            FileOperateManger *dialog = fileOperateManger();
            dialog->askSave(current);
            if (dialog->answer != 1)
                return QString();
            return dialog->name;
        },
        [file] { file->setCurrentFile(QString()); });
}

bool Widget::checkLessonTitle()
{
    // This is a reference to the dialog's own title, so the cleaned or replaced text is what the
    // rest of the save uses.
    QString &name = fileOperateManger()->name;
    name = cleanLessonTitle(name);
    if (isValidLessonTitle(name))
        return true;
    // The fallback is put in before the message, so the next question starts from a usable title.
    name = fallbackLessonTitle(m_board->boardFile()->currentFile());
    setMessageBoxActive(true);
    PromptService::message(this, QMessageBox::Warning, QString::fromLatin1(WarningPicture),
                           QStringLiteral("Invalid filenaem or empty filename!"));
    setMessageBoxActive(false);
    return false;
}

QString Widget::chooseLessonFolder()
{
    // A last folder of "/" means that none has been chosen yet, and the dialog then starts in the
    // courseware folder. Just in that case is the choice remembered.
    const bool fromDefault = m_lastFolder == QLatin1String("/");
    const QString start = fromDefault ? WorkDirPath + tr("Courseware/") : m_lastFolder;
    setMessageBoxActive(true);
    const QString chosen = PromptService::folderName(nullptr, tr("Catalog Select"), start);
    setMessageBoxActive(false);
    if (fromDefault && !chosen.isEmpty())
        m_lastFolder = chosen;
    return chosen;
}

QString Widget::prepareLessonFolder()
{
    const QString current = m_board->boardFile()->currentFile();
    // A board that already has a file is saved beside it without any question. The folder is made
    // again in case it has gone since.
    if (!current.isEmpty()) {
        const QString folder = folderOfFile(current);
        QDir().mkpath(folder);
        return folder;
    }
    const QString base = chooseLessonFolder();
    if (base.isEmpty())
        return QString();
    QString folder = lessonFolderPath(base, fileOperateManger()->name);
    if (!QDir(folder).exists()) {
        QDir().mkpath(folder);
        return folder;
    }
    setMessageBoxActive(true);
    const QMessageBox::StandardButton answer = PromptService::message(
        this, QMessageBox::Warning, tr("Warning"),
        tr("File already exist! If overwrite the existing file?"),
        QMessageBox::Yes | QMessageBox::No);
    setMessageBoxActive(false);
    // An empty answer makes SaveFile() stop and report false, the same as cancelling the folder
    // dialog.
    if (answer == QMessageBox::No)
        return QString();
    if (answer == QMessageBox::Yes)
        delDir(folder);
    return folder;
}

void Widget::copyRecordingsToLesson(const QString &folder)
{
    copyRecordingsInto(folder, m_upLoad->recordedFiles());
    // A folder "D:/work/Algebra/" with the title "Algebra" gives "D:/work/Algebra/Algebra.ini".
    m_lessonDetailsFile = folder + fileOperateManger()->name + QStringLiteral(".ini");
    writeLessonIni(m_lessonDetailsFile);
}

void Widget::writeLessonIni(const QString &path)
{
    if (path.isEmpty())
        return;
    // A failed write is just logged, so missing lesson details do not stop the board itself from
    // being saved.
    if (!::writeLessonIni(path, lessonDetailsOf(*fileOperateManger())))
        qWarning() << "[Widget] cannot write the lesson details" << path;
}

bool Widget::saveToFile(const QString &path)
{
    m_actionBar->hide();
    hide();
    const int result = m_board->boardFile()->save(path);
    // The window and the bar come back before the result is looked at, so they are visible again
    // on failure as well.
    show();
    m_actionBar->show();
    // Zero is the one value that means success.
    if (result != 0) {
        setMessageBoxActive(true);
        PromptService::message(nullptr, QMessageBox::Warning, tr("Warning"), tr("save failed"),
                               QMessageBox::Ok);
        setMessageBoxActive(false);
        return false;
    }
    // mRecognizeTimeout() later stops this timer and hides the file dialog object.
    m_recognizeTimer->start();
    m_board->pageManager()->waitForPictures();
    fileOperateManger()->showSaved();
    return true;
}

void Widget::rememberInstruments()
{
    m_instrumentsRemembered = true;
    // An instrument that was never made counts as hidden, so restoring does not create it.
    // isHidden() reads the widget's own flag, so one that is out of sight just because its parent
    // is hidden still counts as out.
    m_protractorHidden = !m_protractor || m_protractor->isHidden();
    m_setSquareHidden = !m_setSquare || m_setSquare->isHidden();
    m_rulerHidden = !m_ruler || m_ruler->isHidden();
}

void Widget::restoreInstruments()
{
    // The order must match the instrument codes: 1 is the protractor, 2 the set square and 3 the
    // ruler, so code 2 reads hidden[1].
    const bool hidden[3] = {m_protractorHidden, m_setSquareHidden, m_rulerHidden};
    for (int code = 1; code <= 3; ++code) {
        if (hidden[code - 1])
            continue;
        measureTool(code)->show();
        if (m_panel)
            m_panel->setInstrumentChecked(code, true);
    }
}

void Widget::mRecognizeTimeout()
{
    // Stopping the timer here makes each start good for one hiding.
    m_recognizeTimer->stop();
    if (m_fileOperate)
        m_fileOperate->hide();
}

void Widget::saveTemplate(QString path)
{
    const QPixmap picture = m_board->canvas()->composedLayer();
    picture.save(path);
    // remove() changes the local path itself, so the full picture has to be saved first. "t1.png"
    // becomes "t1_small.png".
    const QString small = path.remove(QStringLiteral(".png")) + QStringLiteral("_small.png");
    // The proportions are not kept: a page of 1600 by 900 is squeezed into 100 by 100.
    picture.scaled(100, 100, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).save(small);
}

// Forwards to the free function. Without the leading colons the call would find this method again
// and never end.
void Widget::delDir(QString &folder)
{
    ::delDir(folder);
}
