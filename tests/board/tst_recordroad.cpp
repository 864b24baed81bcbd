/*
 * Clicks through recording, export and the screen shot with real windows, then checks window
 * states, pixels and the files that come out. A test builds a Place first, for the settings and
 * folders, and then, where it needs the board, a Board with its window and scripted prompts.
 * Answers to file prompts are queued before the click that asks for them. Export runs on a thread
 * of its own and is waited for, while the recording clock is moved by hand. Without an X server
 * nothing here runs.
 */
#include "board/BoardManage.h"
#include "board/QPanel.h"
#include "board/Widget.h"
#include "board/ezCanvas.h"
#include "board/prepareTmpFolder.h"
#include "main/ProgramGlobals.h"
#include "platform/DesktopGrab.h"
#include "platform/InstallSettings.h"
#include "recording/CloudUpLoad.h"
#include "recording/HintDialog.h"
#include "recording/ScreenCapWid.h"
#include "recording/recState.h"
#include "tests/board/BoardRoad.h"
#include "tests/board/ScreenPlace.h"
#include "tests/support/KovaTest.h"
#include "tests/support/SaveShot.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestAppDir.h"
#include "tools/ActionBar.h"
#include "tools/LoadFileBar.h"
#include "tools/frmMain.h"
#include "tools/lProcessBar.h"
#include "tools/lProcessBarThread.h"

#include <KZip>

#include <QAbstractButton>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSettings>

// Recording, export and the screen shot as a person reaches them on a real X screen:
// the action bar, the region overlay, the tool panel.
class tst_recordroad : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void exportFromTheActionBar();
    void recordARegionAndStop();
    void screenShotBecomesTheBackground();
    void newWindowsForALook();

private:
    void keepShot(const QString &name);
};

namespace {
// The ScreenPlace base is built first, so the settings file and WorkDirPath are looked up after
// its constructor has run. A test makes its Place before the Board, so that these settings are
// there when the window is built.
struct Place : ScreenPlace
{
    Place()
    {
        // The recorder's microphone: the silent device, whatever the machine has.
        QSettings settings(InstallSettings::filePath(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("AudioDevice"), QStringLiteral("null"));
        // settings is local to the constructor, so its destructor writes both values to the file
        // before the test goes on.
        settings.setValue(QStringLiteral("Libraries/mplayer"),
                          qEnvironmentVariable("KOVA_BIN_DIR") + QStringLiteral("/libmplayer.so"));
        QDir().mkpath(WorkDirPath + QStringLiteral("Courseware"));
    }
};

// The order of the members matters: the prompts are in place before the window is built and
// outlive it, and bar is bound to a part of the window, so it has to come after it.
struct Board
{
    Board()
        : bar(*window.actionBar())
    {
        // An empty quit action keeps a quit from the window from ending the test program.
        window.setQuitAction([] {});
    }
    ScriptedPrompts prompts;
    Widget window;
    ActionBar &bar;
};

// A failed QVERIFY in here marks the test as failed but returns from this helper alone; the
// calling test carries on.
void showBoard(Widget &w)
{
    w.showFullScreen();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
}
}

void tst_recordroad::initTestCase()
{
    // A skip in initTestCase skips all the tests of the class.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server (run under xvfb-run)");
}

// Grabs the whole desktop, and does so just when KOVA_SHOT_DIR is set. Whether the picture could
// be saved has no influence on the test.
void tst_recordroad::keepShot(const QString &name)
{
    const QString dir = qEnvironmentVariable("KOVA_SHOT_DIR");
    if (!dir.isEmpty())
        DesktopGrab::grab().save(dir + QLatin1Char('/') + name);
}

void tst_recordroad::exportFromTheActionBar()
{
    Place place;
    Board b;
    showBoard(b.window);
    dragOn(b.window, QPoint(40, 40), QPoint(300, 200));
    QVERIFY(b.bar.isVisible());
    click(b.bar.button(QStringLiteral("ExportFile")));
    QVERIFY(b.bar.exportPopup()->isVisible());
    const QString target = place.dir.file(QStringLiteral("Courseware/Unit 3.final.pptx"));
    b.prompts.queue(target);
    click(b.bar.exportPopup()->exportButton());
    // The export runs on its own thread, so its result and the file may be looked at only after it
    // has finished.
    QTRY_VERIFY(b.window.exportThread()->isFinished());
    QTRY_VERIFY(b.window.processBar()->isHidden());
    QCOMPARE(b.window.exportThread()->result(), 0);
    KZip zip(target);
    QVERIFY(zip.open(QIODevice::ReadOnly));
    const KArchiveDirectory *slides =
        static_cast<const KArchiveDirectory *>(zip.directory()->entry(QStringLiteral("ppt/slides")));
    // An entry that is not in the archive comes back as null and stays null through the cast, so
    // this also catches a missing folder.
    QVERIFY(slides);
    QCOMPARE(slides->entries().filter(QStringLiteral(".xml")).size(), 2);
    const auto *title = static_cast<const KArchiveFile *>(slides->entry(QStringLiteral("slide1.xml")));
    // The title is the file name up to its first dot: "Unit 3.final.pptx" gives "Unit 3", without
    // "final".
    QVERIFY(title->data().contains("<a:t>Unit 3</a:t>"));
    for (const PromptRequest &asked : b.prompts.asked())
        QVERIFY2(asked.text != QLatin1String("Export file failed!"), "the export failed");
}

void tst_recordroad::recordARegionAndStop()
{
    Place place;
    Board b;
    Widget &w = b.window;
    showBoard(w);
    qint64 now = 1000000;
    // The clock reads now by reference, so raising now further down moves the time on without any
    // waiting.
    b.bar.setTimeSource([&now] { return now; });

    click(b.bar.button(QStringLiteral("Record")));
    QPushButton *start = b.bar.button(QStringLiteral("StartRecord"));
    QTRY_VERIFY(start->isVisible());
    click(start);

    // The board steps aside and the overlay covers the screen.
    frmMain *overlay = w.upLoad()->regionOverlay;
    QVERIFY(overlay);
    QVERIFY(overlay->isVisible());
    QVERIFY(w.isHidden());
    QVERIFY(QTest::qWaitForWindowExposed(overlay));
    keepShot(QStringLiteral("road-overlay.png"));

    const QString file = place.dir.file(QStringLiteral("lesson.flv"));
    b.prompts.queue(file);
    click(overlay->acceptButton());
    QVERIFY(overlay->isHidden());
    QVERIFY(w.upLoad()->recording);
    QCOMPARE(w.upLoad()->recordingFileName, file);
    QVERIFY(w.isVisible());

    // The default 4:3 area, accepted as it was: 400 x 300 in the middle.
    const int left = int((ScreenWidth - 400) * 0.5);
    const int top = int((ScreenHeight - 400) * 0.5);
    const QRect area(left, top, 400, 300);
    QCOMPARE(w.captureRect(), area);
    QCOMPARE(w.screenCap()->captureRect(), area);
    for (int side = 0; side < 4; ++side) {
        QVERIFY(w.captureFrame(side));
        QVERIFY(w.captureFrame(side)->isVisible());
    }
    // The four strips lie outside the area, so they are not in the recording. The left one is 2
    // wide and 2 + 300 + 2 = 304 high, which takes in the corners; the bottom one starts at top +
    // 300, the first row below the area.
    QCOMPARE(w.captureFrame(0)->geometry(), QRect(left - 2, top - 2, 2, 304));
    QCOMPARE(w.captureFrame(3)->geometry(), QRect(left, top + 300, 400, 2));
    QVERIFY(w.recordingState()->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(w.captureFrame(1)));
    keepShot(QStringLiteral("road-recording.png"));

    // The clock runs every second.
    QVERIFY(b.bar.clockTimer()->isActive());
    QCOMPARE(b.bar.clockTimer()->interval(), 1000);
    now += 3000;
    // Called directly rather than waiting for the timer: the 3000 ms added above must show as
    // three seconds.
    b.bar.sltUpdateTimerlabel();
    QCOMPARE(b.bar.clockLabelText(), QStringLiteral("00:00:03"));

    QPushButton *stop = b.bar.button(QStringLiteral("StopRecord"));
    click(stop);
    QVERIFY(!w.upLoad()->recording);
    QVERIFY(!w.screenCap()->isCapturing());
    for (int side = 0; side < 4; ++side)
        QVERIFY(w.captureFrame(side)->isHidden());
    QVERIFY(w.recordingState()->isHidden());
    QVERIFY(!b.bar.clockTimer()->isActive());
    QCOMPARE(b.bar.clockLabelText(), QStringLiteral("00:00:00"));

    // The recorder wrote the area into a file that plays.
    QProcess probe;
    // With p=0 the stream's line carries no section name and reads codec, width, height. contains
    // is used because a sound stream would print a line of its own.
    probe.start(QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"),
                                            QStringLiteral("-show_entries"), QStringLiteral("stream=codec_name,width,height"),
                                            QStringLiteral("-of"), QStringLiteral("csv=p=0"), file});
    // This is also false when ffprobe cannot be started, so the test needs it on the path.
    QVERIFY(probe.waitForFinished(60000));
    QVERIFY2(probe.readAllStandardOutput().contains("h264,400,300"), qPrintable(file));
}

void tst_recordroad::screenShotBecomesTheBackground()
{
    Place place;
    // Something on the desktop behind the board.
    QWidget marker(nullptr, Qt::Window | Qt::FramelessWindowHint);
    marker.setGeometry(60, 80, 300, 200);
    marker.setStyleSheet(QStringLiteral("background: rgb(230, 0, 200);"));
    marker.setAutoFillBackground(true);
    QPalette magenta = marker.palette();
    magenta.setColor(QPalette::Window, QColor(230, 0, 200));
    marker.setPalette(magenta);
    marker.show();
    // The marker has to be on the screen before the full-screen board covers it.
    QVERIFY(QTest::qWaitForWindowExposed(&marker));

    Board b;
    showBoard(b.window);
    QPanel *panel = b.window.toolPanel();
    panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(panel));
    QPixmap white(ScreenWidth, ScreenHeight);
    white.fill(Qt::white);
    // White differs from both colours expected below, so a background that was not replaced would
    // be noticed.
    b.window.board()->setBackgroundPicture(white);
    click(panel->button(QStringLiteral("screencap")));
    QVERIFY(b.window.isVisible());
    const QImage background = b.window.board()->canvas()->background().toImage();
    QCOMPARE(background.size(), QSize(ScreenWidth, ScreenHeight));
    // The marker covers x 60 to 359 and y 80 to 279, so (200, 180) is on it and (20, 20) beside
    // it. Its colour can be in the shot only if the board was out of the way when the screen was
    // grabbed.
    QCOMPARE(background.pixelColor(200, 180), QColor(230, 0, 200));
    QCOMPARE(background.pixelColor(20, 20), QColor(Qt::black));   // Xvfb's bare root
}

// Checks no more than that both windows reach the screen; the pictures are for a person to look
// at.
void tst_recordroad::newWindowsForALook()
{
    Place place;
    lProcessBar bar;
    bar.setText(QStringLiteral("Exporting"));
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    saveShot(bar, QStringLiteral("road-processbar.png"));
    HintDialog hint;
    hint.showWarning(QStringLiteral("Export file failed!"));
    hint.show();
    QVERIFY(QTest::qWaitForWindowExposed(&hint));
    keepShot(QStringLiteral("road-hint.png"));
}

KOVA_TEST_MAIN(tst_recordroad)
#include "tst_recordroad.moc"
