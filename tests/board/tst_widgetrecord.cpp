/*
 * Exercises the board window's recording, printing, exporting and picture saving without a real
 * screen, encoder or person. A new WindowFixture is made for each test, with a screen probe and an
 * engine start that report success. Answers are queued in the fixture's prompts first, and the
 * slot called next takes them. A recording goes from the chosen rectangle through the capture and
 * the upload controller to the frame, the clock and the state window. Exports run on a thread, so
 * their results are read after finishExport().
 */
#include "board/CaptureFrame.h"
#include "board/MessageBoxCount.h"
#include "board/QPanel.h"
#include "board/ezCanvas.h"
#include "main/ProgramGlobals.h"
#include "recording/CloudUpLoad.h"
#include "recording/RecordSettingDialog.h"
#include "recording/ScreenCapWid.h"
#include "recording/recState.h"
#include "tests/board/WidgetFixture.h"
#include "tests/support/KovaTest.h"
#include "tests/support/PdfPages.h"
#include "tools/ActionBar.h"
#include "tools/PageExport.h"
#include "tools/frmMain.h"
#include "tools/lProcessBar.h"
#include "tools/lProcessBarThread.h"
#include "tools/Zhichi.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>

#include <memory>

// The board window's recording, print and export slots, with the recorder and the
// prompts answered by script.
class tst_widgetrecord : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void frameBars_data();
    void frameBars();
    void frameWanted_data();
    void frameWanted();
    void recordingShowsFrameAndClockAndStopHidesThem();
    void wholeScreenRecordingHasNoFrame();
    void failedStartCancelsTheCapture_data();
    void failedStartCancelsTheCapture();
    void pauseToggleHidesTheFrame();
    void requestCodes();
    void originalStateRemembersInstruments();
    void quitWhileUploading_data();
    void quitWhileUploading();
    void printShowsTheDrawingLayer();
    void cancelledPrintPrintsNothing();
    void cancelledExportStartsNothing();
    void mailAskedDuringAnExportMailsNothing();
    void exportReportsAFailure();
    void exportNamesPagesById();
    void mailExportStaysPrivate();
    void pictureSaveWritesTheSelectedPicture();
    void screenShotWaitsForOpenBoxes();

private:
    void record(const QRect &area, const QString &file);
    void finishExport();

    std::unique_ptr<WindowFixture> m_f;
};

// Qt Test calls this before every test function and every data row, so rows share neither a window
// nor a prompt queue nor a folder.
void tst_widgetrecord::init()
{
    m_f = std::make_unique<WindowFixture>();
    m_f->window.screenCap()->setScreenSourceProbe([] { return true; });
    // No screen or encoder offscreen: the engine's start is played.
    m_f->window.screenCap()->setEngineStarter([](const QByteArray &, int, int) { return true; });
    // The count is global and outlives the fixture; the tests that expect 0 rely on this reset.
    resetMessageBoxCount();
}

void tst_widgetrecord::cleanup()
{
    m_f.reset();
}

// Starts a recording as the region choice does: the rectangle arrives and the slot asks for a
// file, so the answer must be queued first. An empty name plays a cancelled dialog.
void tst_widgetrecord::record(const QRect &area, const QString &file)
{
    m_f->prompts.queue(file);
    m_f->window.sltSetCaptureRect(area);
}

// Brings an export on the worker thread to its end. A finished thread is not enough: the window
// reacts in the event loop, so the progress bar must be hidden and the remaining events handled
// before results and prompts are read.
void tst_widgetrecord::finishExport()
{
    lProcessBarThread *thread = m_f->window.exportThread();
    QTRY_VERIFY(thread->isFinished());
    // The end report reaches the window queued.
    QTRY_VERIFY(m_f->window.processBar()->isHidden());
    QCoreApplication::processEvents();
}

void tst_widgetrecord::frameBars_data()
{
    QTest::addColumn<QRect>("area");
    // The order is left, top, right, bottom. The left and right bars run two pixels past the area
    // at both ends and fill the corners, so the top and bottom bars are exactly as wide as the
    // area.
    QTest::addColumn<QVector<QRect>>("bars");
    // Corners inclusive: area (10, 20)-(109, 69).
    QTest::newRow("inside the screen") << QRect(QPoint(10, 20), QPoint(109, 69))
                                       << QVector<QRect>{QRect(QPoint(8, 18), QPoint(9, 71)),
                                                         QRect(QPoint(10, 18), QPoint(109, 19)),
                                                         QRect(QPoint(110, 18), QPoint(111, 71)),
                                                         QRect(QPoint(10, 70), QPoint(109, 71))};
}

void tst_widgetrecord::frameBars()
{
    QFETCH(QRect, area);
    QFETCH(QVector<QRect>, bars);
    const QVector<QRect> got = captureFrameRects(area);
    QCOMPARE(got, bars);
    for (const QRect &bar : got)
        QVERIFY(!bar.intersects(area));
    QCOMPARE(got[0].width(), 2);
    QCOMPARE(got[1].height(), 2);
}

// At setting 3, covering the full width or the full height of the 320 by 240 screen is enough to
// drop the frame. At setting 1 the frame stays even around the whole screen.
void tst_widgetrecord::frameWanted_data()
{
    QTest::addColumn<int>("ratio");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<bool>("wanted");
    QTest::newRow("whole screen") << 3 << QRect(0, 0, 320, 240) << false;
    QTest::newRow("full width") << 3 << QRect(0, 10, 320, 200) << false;
    QTest::newRow("full height") << 3 << QRect(10, 0, 200, 240) << false;
    QTest::newRow("part, setting 3") << 3 << QRect(10, 10, 200, 200) << true;
    QTest::newRow("full width, 4:3") << 1 << QRect(0, 0, 320, 240) << true;
}

void tst_widgetrecord::frameWanted()
{
    QFETCH(int, ratio);
    QFETCH(QRect, area);
    QFETCH(bool, wanted);
    QCOMPARE(captureFrameWanted(ratio, area, 320, 240), wanted);
}

void tst_widgetrecord::recordingShowsFrameAndClockAndStopHidesThem()
{
    Widget &w = m_f->window;
    const QString file = m_f->dir.file(QStringLiteral("lesson.flv"));
    // The corners are inclusive: 40 to 239 is 200 wide and 30 to 179 is 150 high, which is the
    // size expected from captureRect() below.
    const QRect area(QPoint(40, 30), QPoint(239, 179));
    record(area, file);
    QVERIFY(w.upLoad()->recording);
    QCOMPARE(w.upLoad()->recordFile, file);
    QCOMPARE(w.screenCap()->captureRect(), QRect(40, 30, 200, 150));
    QCOMPARE(w.captureRect(), area);
    // A board that was hidden when the region was chosen stays hidden.
    QVERIFY(w.isHidden());
    QVERIFY(w.actionBar()->clockTimer()->isActive());
    QVERIFY(w.actionBar()->isClockRunning());
    QVERIFY(w.recordingState()->isVisible());
    QVERIFY(w.recordingState()->recordingShown());
    const QVector<QRect> bars = captureFrameRects(area);
    // The side number must mean the same in captureFrame() and captureFrameRects(), or a bar would
    // be compared with the wrong rectangle.
    for (int side = 0; side < 4; ++side) {
        QLabel *bar = w.captureFrame(side);
        QVERIFY(bar);
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->geometry(), bars[side]);
        QCOMPARE(bar->styleSheet(), QStringLiteral("background:red"));
    }
    QCOMPARE(m_f->prompts.asked().at(0).title, QStringLiteral("Save the file"));

    // The bar's stop goes through the controller to the window.
    w.sltStopRecord();
    // The stop takes two calls: sltStopRecord() leaves code 2 in recordCommand, and
    // respond_AVIRecord() then does the controller's part.
    w.upLoad()->respond_AVIRecord();
    QVERIFY(!w.upLoad()->recording);
    QVERIFY(!w.screenCap()->isCapturing());
    QVERIFY(!w.actionBar()->clockTimer()->isActive());
    for (int side = 0; side < 4; ++side)
        QVERIFY(w.captureFrame(side)->isHidden());
    QVERIFY(w.recordingState()->isHidden());
}

void tst_widgetrecord::wholeScreenRecordingHasNoFrame()
{
    RecordSettingDialog::writeRatio(3);
    record(QRect(0, 0, 320, 240), m_f->dir.file(QStringLiteral("all.flv")));
    QVERIFY(m_f->window.upLoad()->recording);
    // A null pointer means that this bar was not even created. After a stopped recording the bars
    // still exist and are hidden.
    QVERIFY(!m_f->window.captureFrame(0));
    QVERIFY(m_f->window.recordingState()->isVisible());
}

// Each row breaks exactly one condition, so either of them must be enough by itself to cancel the
// start.
void tst_widgetrecord::failedStartCancelsTheCapture_data()
{
    QTest::addColumn<bool>("fileChosen");
    QTest::addColumn<bool>("screenReadable");
    QTest::newRow("file dialog cancelled") << false << true;
    QTest::newRow("screen cannot be read") << true << false;
}

void tst_widgetrecord::failedStartCancelsTheCapture()
{
    QFETCH(bool, fileChosen);
    QFETCH(bool, screenReadable);
    Widget &w = m_f->window;
    w.screenCap()->setScreenSourceProbe([screenReadable] { return screenReadable; });
    // The area covers part of the screen, so the missing frame below comes from the cancelled
    // start and not from the whole-screen rule.
    record(QRect(10, 10, 250, 200), fileChosen ? m_f->dir.file(QStringLiteral("x.flv")) : QString());
    QVERIFY(!w.upLoad()->recording);
    QVERIFY(!w.captureFrame(0));
    QVERIFY(!w.actionBar()->clockTimer()->isActive());
    QVERIFY(w.recordingState()->isHidden());
}

void tst_widgetrecord::pauseToggleHidesTheFrame()
{
    Widget &w = m_f->window;
    record(QRect(40, 30, 200, 150), m_f->dir.file(QStringLiteral("p.flv")));
    w.hideCaptureFrame();
    for (int side = 0; side < 4; ++side)
        QVERIFY(w.captureFrame(side)->isHidden());
    w.showCaptureFrame();
    for (int side = 0; side < 4; ++side)
        QVERIFY(w.captureFrame(side)->isVisible());
    // Pausing goes through the controller's timer; the test checks that it was started and does
    // not wait for it to fire.
    w.slotRecordP();
    QVERIFY(w.upLoad()->pauseTimer.isActive());
}

// The window hands its request to the controller as a number: 1 to start, 2 to stop, 3 to upload.
void tst_widgetrecord::requestCodes()
{
    Widget &w = m_f->window;
    w.sltStartRecord();
    QCOMPARE(w.upLoad()->recordCommand, 1);
    w.sltStopRecord();
    QCOMPARE(w.upLoad()->recordCommand, 2);
    // Nobody is logged in: the upload stops at the teacher check and stays asked for.
    w.sltUpLoad();
    QCOMPARE(w.upLoad()->recordCommand, 3);
    QVERIFY(w.upLoad()->pendingUpload);
    QCOMPARE(m_f->prompts.asked().size(), 1);
    QCOMPARE(m_f->prompts.asked().at(0).text, QStringLiteral("sorry,only the teacher account can use this function."));
    QCOMPARE(MessageBoxCount, 0);
}

void tst_widgetrecord::originalStateRemembersInstruments()
{
    Widget &w = m_f->window;
    w.show();
    w.ruler()->show();
    w.originalState();
    QVERIFY(w.isHidden());
    // The board tools are chosen for when the board comes back: first mode, the pen.
    QVERIFY(w.toolPanel()->button(QStringLiteral("mode_note"))->isChecked());
    QVERIFY(w.toolPanel()->button(QStringLiteral("pen"))->isChecked());
    QVERIFY(!w.ruler()->isHidden());
}

// Without an upload the window must agree to quit unasked. The idle row therefore queues a No that
// stays unused: the result is true and no prompt is recorded.
void tst_widgetrecord::quitWhileUploading_data()
{
    QTest::addColumn<bool>("uploading");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("quit");
    QTest::newRow("idle") << false << int(QMessageBox::No) << true;
    QTest::newRow("uploading, yes") << true << int(QMessageBox::Yes) << true;
    QTest::newRow("uploading, no") << true << int(QMessageBox::No) << false;
}

void tst_widgetrecord::quitWhileUploading()
{
    QFETCH(bool, uploading);
    QFETCH(int, answer);
    QFETCH(bool, quit);
    m_f->window.upLoad()->uploadStarted = uploading;
    m_f->prompts.queue(answer);
    QCOMPARE(m_f->window.CheckUploadState(), quit);
    QCOMPARE(m_f->prompts.asked().size(), uploading ? 1 : 0);
    QCOMPARE(MessageBoxCount, 0);
}

// Prints the board to a PDF and renders the page back to pixels, so the check covers what reaches
// the paper and not just that a file was made.
void tst_widgetrecord::printShowsTheDrawingLayer()
{
    Widget &w = m_f->window;
    QPixmap page(320, 240);
    page.fill(QColor(20, 160, 40));
    m_f->board.setBackgroundPicture(page);
    m_f->board.canvas()->redraw(false);
    const QString pdf = m_f->dir.file(QStringLiteral("board.pdf"));
    // The preset turns the printer towards a file. The lambda holds its own copy of the path,
    // because it is handed over here and called later, while slotprint() runs.
    w.setPrinterPreset([pdf](QPrinter *printer) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
    });
    m_f->prompts.queue(int(QDialog::Accepted));
    w.slotprint();
    QCOMPARE(MessageBoxCount, 0);
    QVERIFY(QFileInfo(pdf).size() > 0);
    QCOMPARE(pdfPageCount(pdf), 1);
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty())
        QSKIP("pdftoppm is not installed");
    QProcess render;
    // 20 dots per inch keeps the picture small, and -singlefile leaves the page number out of the
    // name, giving print.png.
    render.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("20"), QStringLiteral("-png"),
                            QStringLiteral("-singlefile"), pdf, m_f->dir.file(QStringLiteral("print"))});
    QVERIFY(render.waitForFinished(30000));
    const QImage printed(m_f->dir.file(QStringLiteral("print.png")));
    QVERIFY(!printed.isNull());
    // Scaled to the page's width with the layer's proportion: green at the top, paper below.
    const QColor top = printed.pixelColor(printed.width() / 2, printed.height() / 10);
    // A 320 by 240 layer at full width reaches down three quarters of the page's width. On an
    // upright page one tenth of the height lies inside it and nine tenths lies below. The limits
    // leave room around the green of (20, 160, 40).
    QVERIFY2(top.green() > 120 && top.red() < 80, qPrintable(top.name()));
    const QColor below = printed.pixelColor(printed.width() / 2, printed.height() * 9 / 10);
    QCOMPARE(below, QColor(Qt::white));
}

void tst_widgetrecord::cancelledPrintPrintsNothing()
{
    const QString pdf = m_f->dir.file(QStringLiteral("never.pdf"));
    // The printer is set up as for a real print, so a job that went on after the refusal would
    // leave this file behind.
    m_f->window.setPrinterPreset([pdf](QPrinter *printer) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
    });
    m_f->prompts.queue(int(QDialog::Rejected));
    m_f->window.slotprint();
    QVERIFY(!QFileInfo::exists(pdf));
    QCOMPARE(MessageBoxCount, 0);
}

void tst_widgetrecord::cancelledExportStartsNothing()
{
    Widget &w = m_f->window;
    m_f->prompts.queue(QString());
    w.sltSaveAsPowerPoint();
    // A thread that was never started is neither running nor finished, so the two checks together
    // tell this apart from an export that ended quickly.
    QVERIFY(!w.exportThread()->isRunning());
    QVERIFY(!w.exportThread()->isFinished());
    QCOMPARE(m_f->prompts.asked().at(0).title, QStringLiteral("Save As PowerPoint"));
    QCOMPARE(m_f->prompts.asked().at(0).filter, QStringLiteral("PowerPoint 2007(*.pptx)"));

    // A mail export under way, then a plain export cancelled: nothing is mailed.
    w.sltSaveAsPowerPointAndWxportEmail();
    m_f->prompts.queue(QString());
    w.sltSaveAsPowerPoint();
    finishExport();
    QCOMPARE(w.exportThread()->result(), 0);
    // The mail step speaks of email in a prompt, as mailExportStaysPrivate() shows, so the absence
    // of such a text means the step was not reached.
    for (const PromptRequest &asked : m_f->prompts.asked())
        QVERIFY2(!asked.text.contains(QStringLiteral("email")), qPrintable(asked.text));
    QFile::remove(Widget::mailExportFile());
}

// The mail request comes while the plain export is being handled. It must neither disturb that
// export's target nor send the older attachment.
void tst_widgetrecord::mailAskedDuringAnExportMailsNothing()
{
    Widget &w = m_f->window;
    // A mail attachment left from before, and a plain export under way when mail is asked.
    const QString attachment = Widget::mailExportFile();
    QFile old(attachment);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("earlier");
    old.close();
    const QString target = m_f->dir.file(QStringLiteral("Plain.pptx"));
    // One answer is enough, since the mail export does not ask for a file name.
    m_f->prompts.queue(target);
    w.sltSaveAsPowerPoint();
    w.sltSaveAsPowerPointAndWxportEmail();
    finishExport();
    QCOMPARE(w.exportThread()->result(), 0);
    QVERIFY(QFileInfo::exists(target));
    for (const PromptRequest &asked : m_f->prompts.asked())
        QVERIFY2(!asked.text.contains(QStringLiteral("email")), qPrintable(asked.text));
    QFile::remove(attachment);
}

void tst_widgetrecord::exportReportsAFailure()
{
    Widget &w = m_f->window;
    // An older presentation at the target; the new one cannot be written.
    const QString target = m_f->dir.file(QStringLiteral("Lesson.pptx"));
    QVERIFY(m_f->dir.write(QStringLiteral("Lesson.pptx"), "older"));
    const int id = m_f->board.pageManager()->currentPageId();
    w.NewPage();
    const int second = m_f->board.pageManager()->currentPageId();
    // mkpath() makes a folder with the very name of the first page's picture file. A file cannot
    // be written where a folder stands, so saving that picture fails whatever rights the user has.
    QVERIFY(QDir().mkpath(QStringLiteral("%1tmp/backgroundView%2.png").arg(WorkDirPath).arg(id)));
    Q_UNUSED(second);
    m_f->prompts.queue(target);
    w.sltSaveAsPowerPoint();
    finishExport();
    // 1 reports a failure and 0 a success. The older presentation must keep its bytes, so a failed
    // export may not leave a partly written file at the target.
    QCOMPARE(w.exportThread()->result(), 1);
    QCOMPARE(m_f->dir.read(QStringLiteral("Lesson.pptx")), QByteArray("older"));
    QCOMPARE(m_f->prompts.asked().last().text, QStringLiteral("Export file failed!"));
    QCOMPARE(MessageBoxCount, 0);
}

void tst_widgetrecord::exportNamesPagesById()
{
    Widget &w = m_f->window;
    PageMgr *pages = m_f->board.pageManager();
    const QString target = m_f->dir.file(QStringLiteral("Two.pptx"));
    m_f->prompts.queue(target);
    w.sltSaveAsPowerPoint();
    finishExport();
    QCOMPARE(w.exportThread()->result(), 0);
    QVERIFY(QFileInfo::exists(target));
    // The list of pictures can still be read after the export has ended. Their names carry the
    // page's id, not its position among the pages.
    const QStringList pictures = exportPageImages();
    QVERIFY(pictures.contains(QDir(WorkDirPath + QStringLiteral("tmp")).absolutePath()
                              + QStringLiteral("/backgroundView%1.png").arg(pages->currentPageId())));
    for (const QString &p : pictures)
        QVERIFY(!p.contains(QLatin1Char('\\')));
    QCOMPARE(exportFileName(), target);   // no quotes around it
}

void tst_widgetrecord::mailExportStaysPrivate()
{
    Widget &w = m_f->window;
    const QString file = Widget::mailExportFile();
    QVERIFY(!file.startsWith(QStringLiteral("C:")));
    // The folder is checked rather than the file, because the right to write in a folder decides
    // who can add or replace files there: the owner may, others may not.
    const QFileInfo folder(QFileInfo(file).absolutePath());
    QVERIFY(folder.permissions() & QFileDevice::WriteOwner);
    QVERIFY(!(folder.permissions() & QFileDevice::WriteOther));
    w.sltSaveAsPowerPointAndWxportEmail();
    finishExport();
    QCOMPARE(w.exportThread()->result(), 0);
    QVERIFY(QFileInfo::exists(file));
    // The mail program is started for the file (none is set up here: the bar says so).
    QVERIFY(!m_f->prompts.asked().isEmpty());
    QVERIFY(m_f->prompts.asked().last().text.contains(QStringLiteral("email")));
    QFile::remove(file);
}

void tst_widgetrecord::pictureSaveWritesTheSelectedPicture()
{
    ezItemStore *store = m_f->board.store();
    QImage picture(30, 20, QImage::Format_ARGB32);
    picture.fill(QColor(200, 10, 10));
    ezPaint *item = store->createImageItemFromPicture(picture, 5, 5);
    QVERIFY(item);
    // Commit comes before selection: the new picture is first the store's current item, while
    // slotpicsave() works on the selected one.
    store->commitCurrentItem();
    store->setSelection(item);
    const QString file = m_f->dir.file(QStringLiteral("saved.png"));
    m_f->prompts.queue(file);
    m_f->window.slotpicsave();
    QCOMPARE(m_f->prompts.asked().at(0).title, QStringLiteral("Save As Picture"));
    const QImage saved(file);
    QCOMPARE(saved.size(), QSize(30, 20));
    QCOMPARE(saved.pixelColor(3, 3), QColor(200, 10, 10));

    // A cancelled dialog writes nothing.
    m_f->prompts.queue(QString());
    m_f->window.slotpicsave();
    // One PNG, the one saved before, shows that the cancelled call did not write a picture under
    // some other name either.
    QCOMPARE(QDir(m_f->dir.path()).entryList({QStringLiteral("*.png")}).size(), 1);
}

// Asks for a screen shot while a message box counts as open. The request must have no effect: the
// window stays on screen and the board keeps its background.
void tst_widgetrecord::screenShotWaitsForOpenBoxes()
{
    Widget &w = m_f->window;
    w.show();
    const QImage before = m_f->board.canvas()->background().toImage();
    setMessageBoxActive(true);
    w.slotScreanCap();
    // Released before the checks, since a failing QVERIFY returns from the test and would leave
    // the box marked as open.
    setMessageBoxActive(false);
    QVERIFY(w.isVisible());
    QCOMPARE(m_f->board.canvas()->background().toImage(), before);
}

KOVA_TEST_MAIN(tst_widgetrecord)
#include "tst_widgetrecord.moc"
