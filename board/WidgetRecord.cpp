// The board window's capture, recording, print and export slots: the front of the
// recorder and the upload controller, the red frame around the recorded area, printing
// the board, the PowerPoint export and the screen shot as page background.
#include "board/Widget.h"

#include "board/BoardManage.h"
#include "board/CaptureFrame.h"
#include "board/MessageBoxCount.h"
#include "board/PageEntry.h"
#include "board/PageMgr.h"
#include "board/QPanel.h"
#include "board/ezCanvas.h"
#include "board/ezItemStore.h"
#include "main/PrintLibrary.h"
#include "main/ProgramGlobals.h"
#include "main/ZipLibrary.h"
#include "platform/DesktopGrab.h"
#include "platform/PromptService.h"
#include "recording/CloudUpLoad.h"
#include "recording/HintDialog.h"
#include "recording/RecordSettingDialog.h"
#include "recording/ScreenCapWid.h"
#include "recording/recState.h"
#include "tools/ActionBar.h"
#include "tools/PageExport.h"
#include "tools/frmMain.h"
#include "tools/Liangjiaoqi.h"
#include "tools/Sanjiaochi.h"
#include "tools/Zhichi.h"
#include "tools/lProcessBar.h"
#include "tools/lProcessBarThread.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QStandardPaths>
#include <QTimer>

namespace {
// How long a screen shot waits for the board to leave the screen.
const int UnmapWaitMs = 500;
}

// The four bars lie outside the area and are two pixels thick, so they cover none of its pixels.
// Left and right take the corners, and top and bottom fit between them without overlap. QRect's
// right() and bottom() are the last pixels inside: for x 10 to 109 and y 10 to 59, the left bar
// covers x 8 to 9 and y 8 to 61, the bottom one x 10 to 109 and y 60 to 61.
QVector<QRect> captureFrameRects(const QRect &area)
{
    const int l = area.left(), t = area.top(), r = area.right(), b = area.bottom();
    return {QRect(QPoint(l - 2, t - 2), QPoint(l - 1, b + 2)), QRect(QPoint(l, t - 2), QPoint(r, t - 1)),
            QRect(QPoint(r + 1, t - 2), QPoint(r + 2, b + 2)), QRect(QPoint(l, b + 1), QPoint(r, b + 2))};
}

// The frame is dropped when the stored ratio is 3 and the area spans the full width or the full
// height of the screen; one of the two is enough. On a 1920 by 1080 screen an area of 1920 by 800
// gets no frame with ratio 3, but gets one with ratio 1.
bool captureFrameWanted(int storedRatio, const QRect &area, int screenWidth, int screenHeight)
{
    return !(storedRatio == 3 && (area.width() == screenWidth || area.height() == screenHeight));
}

// Sets the command and starts nothing itself, unlike sltUpLoad(), which also makes the call.
void Widget::sltStartRecord()
{
    m_upLoad->recordCommand = 1;
}

void Widget::sltStopRecord()
{
    m_upLoad->recordCommand = 2;
}

// The command and the pending flag are set before uploadRecording() runs, so they already hold
// when it does.
void Widget::sltUpLoad()
{
    m_upLoad->recordCommand = 3;
    m_upLoad->pendingUpload = true;
    m_upLoad->uploadRecording();
}

void Widget::slotRecordS()
{
    m_upLoad->respond_StartAVIRecord();
}

void Widget::slotRecordP()
{
    m_upLoad->respond_PauseAVIRecord();
}

void Widget::sltSetCaptureRect(QRect rect)
{
    // QRect edges are inclusive, hence the + 1: left 10 and right 109 give a width of 100.
    m_screenCap->setCaptureRect(rect.left(), rect.top(), rect.right() - rect.left() + 1,
                                rect.bottom() - rect.top() + 1);
    m_captureLeft = rect.left();
    m_captureTop = rect.top();
    m_captureRight = rect.right();
    m_captureBottom = rect.bottom();
    // Comes last, so that the region and the four stored edges are already those of the new area
    // when the capture starts.
    m_upLoad->startCaptureInRect();
}

// The string is ignored; the file name is taken from m_recordingFileName.
void Widget::sltStartCaptureAndMovie(QString)
{
    sltStartCaptureAndMovie();
}

void Widget::sltStartCaptureAndMovie()
{
    // A failed start returns before the clock, the buttons, the frame or the state window are
    // touched, so cancelCaptureStart() has none of them to undo.
    if (!m_screenCap->startCapture(m_recordingFileName)) {
        m_upLoad->cancelCaptureStart();
        return;
    }
    m_actionBar->setClockRunning(true);
    m_actionBar->clockTimer()->start(1000);
    m_actionBar->slotStartRecordBtn();
    m_upLoad->recording = true;
    m_upLoad->setRecordFile(m_recordingFileName);
    m_actionBar->showRecordingButtons(true);
    if (captureFrameWanted(RecordSettingDialog::readRatio(), captureRect(), ScreenWidth, ScreenHeight))
        placeCaptureFrame();
    m_recState->sltSetState(true);
    m_recState->show();
}

// The bars are made on first use and reused for later recordings. The board is their parent and so
// deletes them, yet Qt::Window makes each a top-level window, placed in screen coordinates and
// free to lie outside the board.
void Widget::placeCaptureFrame()
{
    const QVector<QRect> bars = captureFrameRects(captureRect());
    // The index follows the order of captureFrameRects(): 0 left, 1 top, 2 right, 3 bottom.
    for (int side = 0; side < 4; ++side) {
        if (!m_captureFrame[side]) {
            m_captureFrame[side] = new QLabel(this);
            m_captureFrame[side]->setWindowFlags(Qt::Window | Qt::FramelessWindowHint
                                                 | Qt::WindowStaysOnTopHint);
            m_captureFrame[side]->setStyleSheet(QStringLiteral("background:red"));
        }
        m_captureFrame[side]->setGeometry(bars[side]);
        m_captureFrame[side]->show();
    }
}

void Widget::sltStopCaptureAndMovie()
{
    m_screenCap->stopCapture();
    m_actionBar->slotStopRecord();
    if (m_upLoad->regionOverlay) {
        m_upLoad->regionOverlay->deleteLater();
        // deleteLater() frees the overlay only when control is back in the event loop; clearing
        // the pointer now keeps later slots, such as noVNCDriver(), from using it.
        m_upLoad->regionOverlay = nullptr;
    }
    // The first bar stands for all four, since they are created, shown and hidden together.
    if (m_captureFrame[0] && m_captureFrame[0]->isVisible())
        hideCaptureFrame();
    m_recState->hide();
}

// Bars that were not created yet are null and are skipped, so this may be called before any
// recording.
void Widget::hideCaptureFrame()
{
    for (QLabel *bar : m_captureFrame)
        if (bar)
            bar->hide();
}

void Widget::showCaptureFrame()
{
    for (QLabel *bar : m_captureFrame)
        if (bar)
            bar->show();
}

void Widget::setCaptureFrameShown(bool shown)
{
    if (shown)
        showCaptureFrame();
    else
        hideCaptureFrame();
}

void Widget::originalState()
{
    rememberInstruments();
    m_panel->showBoardTools();
    hide();
}

// Gives up a capture that could not start. The overlay is hidden but kept, whereas
// sltStopCaptureAndMovie() deletes it.
void Widget::noVNCDriver()
{
    m_upLoad->cancelCaptureStart();
    if (m_upLoad->regionOverlay && m_upLoad->regionOverlay->isVisible())
        m_upLoad->regionOverlay->hide();
    // The X screen is read directly: no mirror driver exists to install here.
    qWarning() << "[record] the screen cannot be read; \"dfmirage-setup.exe\" has no"
                  " counterpart on this system";
}

// True means that quitting may go on: either no upload has started or the user answered Yes. Any
// other answer returns false.
bool Widget::CheckUploadState()
{
    if (!m_upLoad->uploadStarted)
        return true;
    // The flag brackets the dialog, so each path that sets it must also clear it.
    setMessageBoxActive(true);
    const auto answer = PromptService::message(this, QMessageBox::Question, tr("Tips"),
                                               tr("uploading now, are you sure quit?"),
                                               QMessageBox::Yes | QMessageBox::No);
    setMessageBoxActive(false);
    return answer == QMessageBox::Yes;
}

void Widget::slotprint()
{
    setMessageBoxActive(true);
    if (!PrintLibrary::available()) {
        PromptService::message(this, QMessageBox::Warning, tr("Print"), PrintLibrary::missingText());
    } else {
        const QImage layer = m_board->canvas()->drawingLayer()->toImage();
        PrintLibrary::print({layer}, this, m_printerPreset,
                            [this](QDialog *dialog) { return PromptService::exec(dialog, tr("Print")); });
    }
    // The current directory belongs to the whole process, so it is set to the work folder again
    // once the dialogs are done. An empty path leaves it alone.
    if (!WorkDirPath.isEmpty())
        QDir::setCurrent(WorkDirPath);
    setMessageBoxActive(false);
}

void Widget::sltSaveAsPowerPoint()
{
    // WorkDirPath is joined without a separator and must end in a slash: "/opt/board/" suggests
    // "/opt/board/Courseware/NewPresentation.pptx".
    const QString file = PromptService::saveFileName(
        this, tr("Save As PowerPoint"),
        QStringLiteral("%1%2%3").arg(WorkDirPath, QStringLiteral("Courseware/"), QStringLiteral("NewPresentation.pptx")),
        tr("PowerPoint 2007(*.pptx)"));
    if (!file.isEmpty())
        startPageExport(file);
    m_emailAfterExport = false;
}

// The name is fixed, so each mail export uses the same path and the caller has to clear away the
// previous file.
QString Widget::mailExportFile()
{
    // The per-user runtime folder is private to this user (mode 0700).
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + QStringLiteral("/KOVA_Attchments.pptx");
}

void Widget::sltSaveAsPowerPointAndWxportEmail()
{
    // The attachment an export still running writes stays where it is.
    if (m_exportThread->isRunning())
        return;
    const QString file = mailExportFile();
    if (QFile::exists(file)) {
        // Owner write permission is added first so that a read-only leftover does not block the
        // removal.
        QFile::setPermissions(file, QFile::permissions(file) | QFile::WriteOwner);
        QFile::remove(file);
    }
    // The flag is set only for an export that really started; sltSetProcessBar() reads it when the
    // export ends.
    if (startPageExport(file))
        m_emailAfterExport = true;
}

// True means that the thread was started, not that a file exists; sltSetProcessBar() judges the
// outcome. A running export or a missing zip library gives false.
bool Widget::startPageExport(const QString &file)
{
    if (m_exportThread->isRunning())
        return false;
    if (!ZipLibrary::available()) {
        setMessageBoxActive(true);
        PromptService::message(this, QMessageBox::Warning, tr("Save As PowerPoint"), ZipLibrary::missingText());
        setMessageBoxActive(false);
        return false;
    }
    // The writer reads these copies on its own thread, never the live page list.
    setExportFileName(file);
    PageMgr *pages = m_board->pageManager();
    m_board->canvas()->saveDrawingLayer(QStringLiteral("%1tmp/backgroundView%2.png")
                                            .arg(WorkDirPath)
                                            .arg(pages->currentPageId()));
    QVector<int> ids;
    // A missing page is entered as -1 so that positions still match the page count: three pages
    // with a gap in the middle may give 7, -1, 9.
    for (int i = 0; i < pages->pageCount(); ++i)
        ids << (pages->page(i) ? pages->page(i)->id : -1);
    setExportPageIds(ids);
    setExportPageCount(pages->pageCount());
    // The mode, like the file name and the page ids, must be set before start(), because the
    // thread may run at once.
    m_exportThread->mode = 1;
    m_exportThread->start(QThread::InheritPriority);
    return true;
}

// State 1 shows the bar when the work begins; any other value ends the export.
void Widget::sltSetProcessBar(int state)
{
    if (state == 1) {
        m_processBar->show();
        return;
    }
    m_processBar->hide();
    m_exportThread->quit();
    // Blocks until the thread has finished, so the result and the file are looked at only after
    // the writer is done with them.
    m_exportThread->wait();
    const QString file = exportFileName();
    // An old file at the target must not pass for this export's result.
    if (m_exportThread->result() != 0 || !QFileInfo::exists(file)) {
        setMessageBoxActive(true);
        HintDialog hint;
        hint.showWarning(tr("Export file failed!"));
        PromptService::exec(&hint, hint.message());
        setMessageBoxActive(false);
    } else if (m_emailAfterExport) {
        m_actionBar->sltAddEmail();
    }
    m_emailAfterExport = false;
}

void Widget::slotpicsave()
{
    // The stamp holds the day of the month and the time, but no month: the 5th at 14:03:09 gives
    // "5_14_03_09".
    const QString time = QDateTime::currentDateTime().toString(QStringLiteral("d_hh_mm_ss"));
    const QString file = PromptService::saveFileName(
        this, tr("Save As Picture"), QStringLiteral("%1%2").arg(WorkDirPath, tr("CustomRes/PrintScreen/") + time),
        tr("Vantrel Picture(*.png)"));
    if (file.isEmpty())
        return;
    if (!m_board->store()->saveSelectedPicture(file))
        qWarning() << "[picture] not saved:" << file;
}

// Hides the board, pictures the desktop and makes that the page background. It does nothing while
// a message box is counted as open. If the board does not leave the screen in time, it logs a
// warning and grabs anyway.
void Widget::slotScreanCap()
{
    if (MessageBoxCount != 0)
        return;
    hide();
    // Grabbing before the server has taken the board away would picture the board.
    if (!DesktopGrab::waitUntilUnmapped(windowHandle(), UnmapWaitMs))
        qWarning() << "[screen shot] the board was still on the screen";
    const QPixmap shot = DesktopGrab::grab();
    if (m_panel->mode() == 2 || m_panel->mode() == 18) {
        m_panel->applyPageMode();
    } else if (QAbstractButton *first = m_panel->button(QStringLiteral("mode_note"))) {
        first->setChecked(true);
    }
    // A failed grab keeps the old background, but the board is shown again in either case;
    // otherwise it would stay hidden.
    if (!shot.isNull())
        m_board->setBackgroundPicture(shot);
    showFullScreen();
    update();
}
