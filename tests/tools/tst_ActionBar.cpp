/*
 * Drives an ActionBar through its buttons, slots and pop-ups and checks the resulting labels,
 * geometry, signals and timers. init() gives each test function, and each data row, a new
 * temporary folder and a new bar at a fixed place, so expected coordinates can be written as sums
 * from (300, 600). Time is simulated: the bar reads m_now, and a test moves the clock by adding
 * milliseconds to it. Pop-up hiding and glides run on real timers, so their results are awaited
 * with the QTRY macros. Dialogs are recorded by ScriptedPrompts, and the mail command comes from a
 * registry kept in the temporary folder.
 */
#include "board/MyPageBrowse.h"
#include "main/ProgramGlobals.h"
#include "platform/RegistryStore.h"
#include "tests/support/KovaTest.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestAppDir.h"
#include "tools/ActionBar.h"
#include "tools/LoadFileBar.h"
#include "tools/OpenLabelBar.h"

#include <QEnterEvent>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QTranslator>

#include <memory>

class tst_ActionBar : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void freshBar();
    void chineseToolTips();
    void pageNumber_data();
    void pageNumber();
    void pageButtonsEnabled();
    void buttonsSendTheirSignals_data();
    void buttonsSendTheirSignals();
    void pageStripReportsThePageChosen();

    void clockText_data();
    void clockText();
    void recordingClockLeavesOutPauses();
    void stopEndsIdle_data();
    void stopEndsIdle();
    void recordingPanelGlide();
    void conferenceRecordingClosesThePanel_data();
    void conferenceRecordingClosesThePanel();

    void filePopupToggles();
    void popupsHideEachOther();
    void popupsHideAfterThePointerLeft();

    void deleteCurrentPage_data();
    void deleteCurrentPage();

    void mailProgramOf_data();
    void mailProgramOf();
    void mailWithoutAClientShowsTheError_data();
    void mailWithoutAClientShowsTheError();
    void mailStartsTheClientWithTheFileAsOneArgument();

private:
    std::unique_ptr<TestAppDir> m_dir;
    std::unique_ptr<ActionBar> m_bar;
    // Milliseconds. It is not set back between tests, since just differences count: adding 10500
    // reads as 10 seconds on the clock label.
    qint64 m_now = 1000000;
};

namespace {

// A missing button is recorded as a failure here instead of being dereferenced. QVERIFY returns
// from this helper alone, so the calling test goes on.
void click(QPushButton *button)
{
    QVERIFY(button);
    button->click();
}

void enter(QWidget *widget)
{
    QEnterEvent event(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(widget, &event);
}

void leave(QWidget *widget)
{
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &event);
}

// Writes the default value of the mailto command key, which decides the mail client the bar
// starts. The store's root lies in the temporary folder, so a TestAppDir must exist first.
void setMailCommand(const QString &commandLine)
{
    RegistryStore key(QStringLiteral("HKEY_CLASSES_ROOT\\mailto\\shell\\open\\command"));
    QVERIFY(key.setValue(RegistryStore::defaultValueName(), commandLine));
}

}

void tst_ActionBar::init()
{
    // The folder comes first: its constructor resets the program globals, which could undo screen
    // sizes set earlier, and the bar must find the test registry and settings when it is built.
    m_dir = std::make_unique<TestAppDir>();
    ScreenWidth = 1024;
    ScreenHeight = 768;
    m_bar = std::make_unique<ActionBar>();
    m_bar->setTimeSource([this] { return m_now; });
    m_bar->move(300, 600);
}

void tst_ActionBar::cleanup()
{
    m_bar.reset();
    m_dir.reset();
}

// The bar is not shown here, so the checks use isHidden(), which tells whether a widget was itself
// hidden. isVisible() would be false for the children of an unshown window and prove nothing.
void tst_ActionBar::freshBar()
{
    ActionBar &bar = *m_bar;
    QCOMPARE(bar.size(), QSize(400, 58));
    QCOMPARE(qRound(bar.windowOpacity() * 100), 30);   // kept in 1/255 steps
    QVERIFY(bar.isWindow());
    QVERIFY(bar.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(bar.button(QStringLiteral("PageBrowse"))->text(), QStringLiteral("1/1"));
    QCOMPARE(bar.clockLabelText(), QStringLiteral("00:00:00"));
    QVERIFY(bar.recordingPanel()->isHidden());
    QVERIFY(bar.filePopup()->isHidden());
    QVERIFY(bar.exportPopup()->isHidden());
    QVERIFY(bar.pageBrowser()->isHidden());
    // Idle recording buttons.
    for (const char *shown : {"StartRecord", "CloudUp"})
        QVERIFY2(!bar.button(QLatin1String(shown))->isHidden(), shown);
    for (const char *hidden : {"PauseRecord", "ContinueRecord", "StopRecord"})
        QVERIFY2(bar.button(QLatin1String(hidden))->isHidden(), hidden);
    // Upload and download of the file pop-up stay disabled.
    QVERIFY(!bar.filePopup()->uploadButton()->isEnabled());
    QVERIFY(!bar.filePopup()->downloadButton()->isEnabled());
    QVERIFY(bar.filePopup()->openButton()->isEnabled());
}

void tst_ActionBar::chineseToolTips()
{
    QTranslator chinese;
    QVERIFY(chinese.load(QStringLiteral(":/images/deskTop_eng_ch.qm")));
    QCoreApplication::installTranslator(&chinese);
    // A second bar is needed because the one from init() took its texts before the translator was
    // installed. The translator can be removed before the checks, since the tool tips are already
    // stored in the widgets as plain strings.
    ActionBar bar;
    QCoreApplication::removeTranslator(&chinese);
    QCOMPARE(bar.exportPopup()->exportButton()->toolTip(), QStringLiteral("导出到PPT"));
    QCOMPARE(bar.button(QStringLiteral("PageDown"))->toolTip(), QStringLiteral("下一页"));
}

void tst_ActionBar::pageNumber_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("text");
    QTest::newRow("first of one") << 0 << 1 << "1/1";
    QTest::newRow("fifth of twelve") << 4 << 12 << "5/12";
    QTest::newRow("last of two") << 1 << 2 << "2/2";
}

// setPageNumber() takes a 0-based index while the label and currentPage() count from 1: index 4 of
// 12 reads "5/12" and currentPage() is 5.
void tst_ActionBar::pageNumber()
{
    QFETCH(int, index);
    QFETCH(int, count);
    QFETCH(QString, text);
    m_bar->setPageNumber(index, count);
    QCOMPARE(m_bar->button(QStringLiteral("PageBrowse"))->text(), text);
    QCOMPARE(m_bar->currentPage(), index + 1);
    QCOMPARE(m_bar->pageCount(), count);

    // A new board from the file pop-up starts again at 1/1.
    QSignalSpy newFile(m_bar.get(), &ActionBar::sendCreateNewFileSig);
    click(m_bar->filePopup()->newButton());
    QCOMPARE(newFile.count(), 1);
    QCOMPARE(m_bar->button(QStringLiteral("PageBrowse"))->text(), QStringLiteral("1/1"));
}

void tst_ActionBar::pageButtonsEnabled()
{
    const QStringList pageButtons{"NewPage", "DelPage", "FileControl", "PageUp", "PageDown"};
    const QStringList others{"PageBrowse", "Record", "ExportFile"};
    m_bar->setPageButtonsEnabled(false);
    for (const QString &name : pageButtons)
        QVERIFY2(!m_bar->button(name)->isEnabled(), qPrintable(name));
    for (const QString &name : others)
        QVERIFY2(m_bar->button(name)->isEnabled(), qPrintable(name));
    m_bar->setPageButtonsEnabled(true);
    for (const QString &name : pageButtons)
        QVERIFY2(m_bar->button(name)->isEnabled(), qPrintable(name));
}

// Each row pairs a button's object name with the bar signal it must raise. Continue expects
// sendPauseRecordSig() just as Pause does, so the signal alone does not tell which of the two was
// clicked.
void tst_ActionBar::buttonsSendTheirSignals_data()
{
    QTest::addColumn<QString>("popup");   // "", "file" or "export"
    QTest::addColumn<QString>("name");
    // The signature travels as text from the SIGNAL() macro, because rows naming different signals
    // must fit one column type. A name the bar lacks makes the spy invalid, and its count stays 0.
    QTest::addColumn<QByteArray>("signal");
    QTest::newRow("new page") << "" << "NewPage" << QByteArray(SIGNAL(sendNewPageSig()));
    QTest::newRow("page up") << "" << "PageUp" << QByteArray(SIGNAL(sendPageUpSig()));
    QTest::newRow("page down") << "" << "PageDown" << QByteArray(SIGNAL(sendPageDownSig()));
    QTest::newRow("start") << "" << "StartRecord" << QByteArray(SIGNAL(sendStartRecordSig()));
    QTest::newRow("pause") << "" << "PauseRecord" << QByteArray(SIGNAL(sendPauseRecordSig()));
    QTest::newRow("continue") << "" << "ContinueRecord" << QByteArray(SIGNAL(sendPauseRecordSig()));
    QTest::newRow("stop") << "" << "StopRecord" << QByteArray(SIGNAL(sendStopRecordSig()));
    QTest::newRow("upload") << "" << "CloudUp" << QByteArray(SIGNAL(sendUpLoad()));
    QTest::newRow("open") << "file" << "openfile" << QByteArray(SIGNAL(sendOpenWbbSig()));
    QTest::newRow("new board") << "file" << "newfile" << QByteArray(SIGNAL(sendCreateNewFileSig()));
    QTest::newRow("save") << "file" << "savefile" << QByteArray(SIGNAL(sendSaveFileSignal()));
    QTest::newRow("mail") << "export" << "ToEmail" << QByteArray(SIGNAL(sigAddToEmail()));
    QTest::newRow("print") << "export" << "ToPrint" << QByteArray(SIGNAL(sigPrint()));
    QTest::newRow("presentation") << "export" << "ToPDF" << QByteArray(SIGNAL(sigExportToPPT()));
}

void tst_ActionBar::buttonsSendTheirSignals()
{
    QFETCH(QString, popup);
    QFETCH(QString, name);
    QFETCH(QByteArray, signal);
    QWidget *owner = popup == QLatin1String("file") ? static_cast<QWidget *>(m_bar->filePopup())
                     : popup == QLatin1String("export") ? static_cast<QWidget *>(m_bar->exportPopup())
                                                        : m_bar.get();
    // The spy watches the bar whichever window owns the button, so the pop-up rows also check that
    // their clicks are passed on.
    QSignalSpy spy(m_bar.get(), signal.constData());
    // click() works on hidden buttons too, so Pause, Continue and Stop need no recording first; a
    // disabled button would send nothing.
    click(owner->findChild<QPushButton *>(name));
    QCOMPARE(spy.count(), 1);
}

void tst_ActionBar::pageStripReportsThePageChosen()
{
    QSignalSpy chosen(m_bar.get(), &ActionBar::sendSelectPageSig);
    // Emitting the strip's signal directly checks the relay without laying out thumbnails: 2 goes
    // in and must come out unchanged.
    emit m_bar->pageBrowser()->sendPageNum(2);
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.at(0).at(0).toInt(), 2);
}

// Hours wrap after a day: 90061 = 86400 + 3661 shows as 01:01:01. A negative count, possible when
// the system clock is set back, is held at zero.
void tst_ActionBar::clockText_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0 << "00:00:00";
    QTest::newRow("nine") << 9 << "00:00:09";
    QTest::newRow("59") << 59 << "00:00:59";
    QTest::newRow("one minute") << 60 << "00:01:00";
    QTest::newRow("3599") << 3599 << "00:59:59";
    QTest::newRow("one hour") << 3600 << "01:00:00";
    QTest::newRow("1:01:01") << 3661 << "01:01:01";
    QTest::newRow("last of a day") << 86399 << "23:59:59";
    QTest::newRow("a day") << 86400 << "00:00:00";
    QTest::newRow("a day and 1:01:01") << 90061 << "01:01:01";
    QTest::newRow("clock set back") << -5 << "00:00:00";
}

void tst_ActionBar::clockText()
{
    QFETCH(int, seconds);
    QFETCH(QString, text);
    QCOMPARE(ActionBar::clockText(seconds), text);
}

// The label and the stored seconds round differently. After 10500 ms the label shows the 10 full
// seconds, while pausing stores 11. The 60000 ms of pause add nothing, and two more seconds after
// continuing give 11 + 2 = 13.
void tst_ActionBar::recordingClockLeavesOutPauses()
{
    ActionBar &bar = *m_bar;
    // As the board window starts a recording.
    bar.setClockRunning(true);
    bar.clockTimer()->start(1000);
    bar.slotStartRecordBtn();
    bar.showRecordingButtons(true);
    QVERIFY(bar.button(QStringLiteral("StartRecord"))->isHidden());
    QVERIFY(!bar.button(QStringLiteral("PauseRecord"))->isHidden());
    QVERIFY(!bar.button(QStringLiteral("StopRecord"))->isHidden());
    QVERIFY(bar.button(QStringLiteral("CloudUp"))->isHidden());

    m_now += 10500;
    bar.sltUpdateTimerlabel();
    QCOMPARE(bar.clockLabelText(), QStringLiteral("00:00:10"));

    bar.slotPauseRecordBtn();
    QVERIFY(!bar.clockTimer()->isActive());
    QVERIFY(!bar.isClockRunning());
    QCOMPARE(bar.accumulatedSeconds(), 11);
    QCOMPARE(bar.clockLabelText(), QStringLiteral("00:00:10"));
    QVERIFY(!bar.button(QStringLiteral("ContinueRecord"))->isHidden());
    QVERIFY(bar.button(QStringLiteral("PauseRecord"))->isHidden());

    m_now += 60000;   // a minute of pause is not counted
    bar.slotContinueRecordBtn();
    QVERIFY(bar.clockTimer()->isActive());
    QVERIFY(bar.isClockRunning());
    m_now += 2000;
    bar.sltUpdateTimerlabel();
    QCOMPARE(bar.clockLabelText(), QStringLiteral("00:00:13"));

    bar.sltCloudUpLoad();
    QVERIFY(bar.button(QStringLiteral("StopRecord"))->isHidden());
    QVERIFY(!bar.button(QStringLiteral("CloudUp"))->isHidden());
}

void tst_ActionBar::stopEndsIdle_data()
{
    QTest::addColumn<int>("before");   // 0 idle, 1 recording, 2 paused, 3 continued
    QTest::newRow("idle") << 0;
    QTest::newRow("recording") << 1;
    QTest::newRow("paused") << 2;
    QTest::newRow("continued") << 3;
}

// The stages build on each other: row 3 starts, pauses and continues before stopping, while row 0
// stops a bar that never ran. Each row must end in the same idle state, even when there is nothing
// to stop.
void tst_ActionBar::stopEndsIdle()
{
    QFETCH(int, before);
    ActionBar &bar = *m_bar;
    if (before >= 1) {
        bar.setClockRunning(true);
        bar.clockTimer()->start(1000);
        bar.slotStartRecordBtn();
        bar.showRecordingButtons(true);
        m_now += 5000;
        bar.sltUpdateTimerlabel();
    }
    if (before >= 2)
        bar.slotPauseRecordBtn();
    if (before >= 3)
        bar.slotContinueRecordBtn();

    bar.slotStopRecord();
    QCOMPARE(bar.clockLabelText(), QStringLiteral("00:00:00"));
    QCOMPARE(bar.accumulatedSeconds(), 0);
    QVERIFY(!bar.clockTimer()->isActive());
    QVERIFY(!bar.isClockRunning());
    for (const char *shown : {"StartRecord", "CloudUp"})
        QVERIFY2(!bar.button(QLatin1String(shown))->isHidden(), shown);
    for (const char *hidden : {"PauseRecord", "ContinueRecord", "StopRecord"})
        QVERIFY2(bar.button(QLatin1String(hidden))->isHidden(), hidden);
}

// Opening is animated, so the final width is awaited before the positions are read; closing takes
// effect at once. With the panel open, its right side is at 332 + 147 = 479 and the export button
// starts 8 pixels further, at 487. With it closed, the button sits at 356.
void tst_ActionBar::recordingPanelGlide()
{
    ActionBar &bar = *m_bar;
    QPushButton *exportFile = bar.button(QStringLiteral("ExportFile"));
    bar.button(QStringLiteral("Record"))->setChecked(true);
    QTRY_COMPARE(bar.width(), 522);
    QCOMPARE(bar.recordingPanel()->size(), QSize(147, 30));
    QCOMPARE(bar.recordingPanel()->pos(), QPoint(332, 13));
    QCOMPARE(exportFile->pos(), QPoint(487, 17));
    QVERIFY(!bar.recordingPanel()->isHidden());

    bar.button(QStringLiteral("Record"))->setChecked(false);
    QVERIFY(bar.recordingPanel()->isHidden());
    QCOMPARE(exportFile->pos(), QPoint(356, 17));
    QCOMPARE(bar.width(), 522);   // the bar keeps its width; the rest stays transparent

    // The first frames leave the panel's width alone until it would be positive.
    bar.slotRecord(1);
    // Frames are fed in by hand, without the animation: frame 1 gives a bar width of 333 and
    // leaves the panel at 147, while frame 2 sets the panel to 11.
    QCOMPARE(bar.width(), 333);
    QCOMPARE(bar.recordingPanel()->width(), 147);
    bar.slotRecord(2);
    QCOMPARE(bar.recordingPanel()->width(), 11);
}

// A conference recording that starts must close the panel, and one that ends must leave it as it
// was. The row with a closed panel rules out a plain toggle, which would open it.
void tst_ActionBar::conferenceRecordingClosesThePanel_data()
{
    QTest::addColumn<bool>("panelOpen");
    QTest::addColumn<bool>("started");
    QTest::addColumn<bool>("openAfter");
    QTest::newRow("open, started") << true << true << false;
    QTest::newRow("open, ended") << true << false << true;
    QTest::newRow("closed, started") << false << true << false;
}

void tst_ActionBar::conferenceRecordingClosesThePanel()
{
    QFETCH(bool, panelOpen);
    QFETCH(bool, started);
    QFETCH(bool, openAfter);
    QPushButton *record = m_bar->button(QStringLiteral("Record"));
    record->setChecked(panelOpen);
    m_bar->sltWebexRec(started);
    QCOMPARE(record->isChecked(), openAfter);
    if (!openAfter)
        QVERIFY(m_bar->recordingPanel()->isHidden());
}

// The pop-ups stand directly on the bar: its top is at 600 and they are 50 high, so their top is
// 550. The file pop-up starts at the bar's left edge, 300, and the export one at 300 + 400 - 170 =
// 530.
void tst_ActionBar::filePopupToggles()
{
    m_bar->show();
    QPushButton *file = m_bar->button(QStringLiteral("FileControl"));
    click(file);
    QVERIFY(m_bar->filePopup()->isVisible());
    QCOMPARE(m_bar->filePopup()->geometry(), QRect(300, 550, 276, 50));
    click(file);
    QVERIFY(!m_bar->filePopup()->isVisible());

    click(m_bar->button(QStringLiteral("ExportFile")));
    QVERIFY(m_bar->exportPopup()->isVisible());
    // Its right edge meets the bar's.
    QCOMPARE(m_bar->exportPopup()->geometry(), QRect(300 + 400 - 170, 550, 170, 50));
}

// Order matters: each click relies on the pop-up that the step before left open. The strip is
// first shown directly, which skips its glide, so that the export click has two windows to close.
void tst_ActionBar::popupsHideEachOther()
{
    m_bar->show();
    click(m_bar->button(QStringLiteral("FileControl")));
    m_bar->pageBrowser()->show();
    click(m_bar->button(QStringLiteral("ExportFile")));
    QVERIFY(m_bar->exportPopup()->isVisible());
    QVERIFY(!m_bar->filePopup()->isVisible());
    QVERIFY(!m_bar->pageBrowser()->isVisible());

    click(m_bar->button(QStringLiteral("FileControl")));
    QVERIFY(m_bar->filePopup()->isVisible());
    QVERIFY(!m_bar->exportPopup()->isVisible());

    // The page button opens the strip with a glide and closes the other two.
    click(m_bar->button(QStringLiteral("PageBrowse")));
    QVERIFY(!m_bar->filePopup()->isVisible());
    QTRY_VERIFY(m_bar->pageBrowser()->isVisible());
    // The full size is awaited before the place is compared. The strip then starts at x = 254, and
    // its middle, 254 + 246 = 500, is also the bar's, 300 + 200.
    QTRY_COMPARE(m_bar->pageBrowser()->size(), QSize(492, 98));
    // It grows about the bar's middle, its bottom just above the bar.
    QCOMPARE(m_bar->pageBrowser()->geometry(), QRect(300 - 200 + 154, 600 - 98, 492, 98));

    // A recording-panel button closes nothing.
    click(m_bar->button(QStringLiteral("StartRecord")));
    QVERIFY(m_bar->pageBrowser()->isVisible());
    click(m_bar->button(QStringLiteral("NewPage")));
    QVERIFY(!m_bar->pageBrowser()->isVisible());
}

// Hiding depends on two facts: whether the pointer has left the bar's button, kept in
// pointerAway(), and whether it is over the pop-up. The timer is expected to run when the pointer
// leaves both and to stop when it enters either.
void tst_ActionBar::popupsHideAfterThePointerLeft()
{
    m_bar->show();
    m_bar->setPopupHideDelay(50);
    QPushButton *file = m_bar->button(QStringLiteral("FileControl"));
    OpenLabelBar *popup = m_bar->filePopup();
    click(file);
    QVERIFY(popup->isVisible());

    // Back on the button in time: the pop-up stays.
    leave(file);
    QVERIFY(m_bar->pointerAway());
    QVERIFY(popup->hideTimer()->isActive());
    enter(file);
    QVERIFY(!m_bar->pointerAway());
    QVERIFY(!popup->hideTimer()->isActive());
    QVERIFY(!m_bar->pageBrowser()->hideTimer()->isActive());

    // Into the pop-up and out again while the pointer is away from the bar's button.
    leave(file);
    enter(popup);
    QVERIFY(!popup->hideTimer()->isActive());
    leave(popup);
    // pointerAway() is still true from leave(file), so leaving the pop-up starts the timer again
    // and the pop-up closes after about 50 ms.
    QTRY_VERIFY(!popup->isVisible());
    QVERIFY(!popup->hideTimer()->isActive());

    // Leaving a pop-up while the pointer rests on the bar's button keeps it.
    click(file);
    QVERIFY(popup->isVisible());
    enter(file);
    leave(popup);
    QVERIFY(!popup->hideTimer()->isActive());
}

// An invalid QVariant queues no answer, because deleting a single page must be refused without a
// dialog. In the second row page index 1 of 3 is confirmed and reported as 1, still 0-based.
void tst_ActionBar::deleteCurrentPage_data()
{
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("current");   // 0-based
    QTest::addColumn<QVariant>("answer");
    QTest::addColumn<int>("deleted");   // -1: nothing
    QTest::addColumn<bool>("asked");
    QTest::newRow("the only page") << 1 << 0 << QVariant() << -1 << false;
    QTest::newRow("second of three, sure") << 3 << 1 << QVariant(int(QDialog::Accepted)) << 1 << true;
    QTest::newRow("second of three, cancel") << 3 << 1 << QVariant(int(QDialog::Rejected)) << -1 << true;
}

void tst_ActionBar::deleteCurrentPage()
{
    QFETCH(int, pages);
    QFETCH(int, current);
    QFETCH(QVariant, answer);
    QFETCH(int, deleted);
    QFETCH(bool, asked);
    ScriptedPrompts prompts;
    if (answer.isValid())
        prompts.queue(answer);
    // The strip holds one snapshot per page.
    QStringList snapshots;
    for (int i = 0; i < pages; ++i) {
        snapshots << m_dir->file(QStringLiteral("page%1.png").arg(i));
        QVERIFY(m_dir->write(QStringLiteral("page%1.png").arg(i), "png"));
        m_bar->pageBrowser()->SetModel(snapshots.last(), i, 0);
    }
    m_bar->setPageNumber(current, pages);
    QSignalSpy spy(m_bar.get(), &ActionBar::sendDelPageSig);

    click(m_bar->button(QStringLiteral("DelPage")));
    QCOMPARE(prompts.asked().size(), asked ? 1 : 0);
    if (asked)
        QVERIFY(prompts.asked().at(0).text.contains(QStringLiteral("Delete this page")));
    if (deleted < 0) {
        QCOMPARE(spy.count(), 0);
        QCOMPARE(m_bar->pageBrowser()->snapshotPaths(), snapshots);
        return;
    }
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), deleted);
    // The page's thumbnail goes first, with its file.
    QVERIFY(!QFile::exists(snapshots.at(deleted)));
    snapshots.removeAt(deleted);
    QCOMPARE(m_bar->pageBrowser()->snapshotPaths(), snapshots);
}

// The program is the text between the first pair of quotes, and a space inside it is kept. With
// fewer than two quotes, or nothing between them, the result is empty, which leaves no client to
// start.
void tst_ActionBar::mailProgramOf_data()
{
    QTest::addColumn<QString>("commandLine");
    QTest::addColumn<QString>("program");
    QTest::newRow("quoted") << "\"/opt/mail/bin/mail client\" -compose \"%1\"" << "/opt/mail/bin/mail client";
    QTest::newRow("no quotes") << "/usr/bin/mail %1" << "";
    QTest::newRow("one quote") << "\"/usr/bin/mail %1" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("empty quotes") << "\"\" x" << "";
}

void tst_ActionBar::mailProgramOf()
{
    QFETCH(QString, commandLine);
    QFETCH(QString, program);
    QCOMPARE(LoadFileBar::mailProgramOf(commandLine), program);
}

// The rows fail at different stages: no command stored, a command without a quoted program, and a
// quoted program that does not exist. Each must end in exactly one HintDialog.
void tst_ActionBar::mailWithoutAClientShowsTheError_data()
{
    QTest::addColumn<QString>("commandLine");   // "-" leaves the key out
    QTest::newRow("no key") << "-";
    QTest::newRow("no quotes") << "/usr/bin/mail /a %1";
    QTest::newRow("program missing") << "\"/nonexistent/mail-client\" /a %1";
}

void tst_ActionBar::mailWithoutAClientShowsTheError()
{
    QFETCH(QString, commandLine);
    if (commandLine != QLatin1String("-"))
        setMailCommand(commandLine);
    ScriptedPrompts prompts;
    m_bar->sltAddEmail();
    QCOMPARE(prompts.asked().size(), 1);
    QCOMPARE(prompts.asked().at(0).className, QStringLiteral("HintDialog"));
    QVERIFY(prompts.asked().at(0).text.contains(QStringLiteral("Start email client error!")));
}

// A shell script takes the place of the mail client and prints each argument on its own line, so a
// split file name would show up as extra lines. The script's own name contains a space to check
// the program path as well.
void tst_ActionBar::mailStartsTheClientWithTheFileAsOneArgument()
{
    const QString out = m_dir->file(QStringLiteral("mail-args.txt"));
    const QString client = m_dir->file(QStringLiteral("mail client.sh"));
    // The output is written to a temporary name and then renamed, so the awaited file appears
    // complete; without this the test could read it half written.
    QVERIFY(m_dir->write(QStringLiteral("mail client.sh"),
                         "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.tmp\" && mv \"$0.tmp\" \""
                             + out.toUtf8() + "\"\n"));
    QFile::setPermissions(client, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setMailCommand(QLatin1Char('"') + client + QStringLiteral("\" /a \"%1\""));
    // A file name with a space and what looks like an option stays one argument.
    setExportFileName(QStringLiteral("/tmp/lesson one; -x.pptx"));

    ScriptedPrompts prompts;
    m_bar->sltAddEmail();
    QVERIFY(prompts.asked().isEmpty());
    QTRY_VERIFY(QFile::exists(out));
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(file.readAll()), QStringLiteral("/a\n/tmp/lesson one; -x.pptx\n"));
    // The name is program-wide state outside the bar, so it is cleared for the tests that follow.
    setExportFileName(QString());
}

KOVA_TEST_MAIN(tst_ActionBar)
#include "tst_ActionBar.moc"
