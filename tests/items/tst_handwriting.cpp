/*
 * Exercises the handwriting panel from raw mouse events down to the rules behind it. Tests that
 * need recognition copy the library's configuration into a fresh directory and only then build a
 * panel, because the library is started together with the panel. Strokes go in through one helper,
 * and results are read back from the panel's word widgets, its stroke manager and its commit
 * signal. The ready and final flags are globals, so they are reset before each test. Taps,
 * deleting strokes, stable words and commit runs are also checked directly on fixed input, without
 * a panel.
 */
#include "items/CandidateWid.h"
#include "items/HWRMainWin.h"
#include "items/HwrEngine.h"
#include "items/PropertyList.h"
#include "items/StrokeManage.h"
#include "main/ProgramGlobals.h"
#include "tests/support/HandwritingStrokes.h"
#include "tests/support/KovaTest.h"
#include "tests/support/SaveShot.h"
#include "tests/support/TestAppDir.h"
#include "tools/ShowResultWid.h"

#include <QDir>
#include <QPushButton>
#include <QSignalSpy>

#include <csignal>
#include <cstring>

// The handwriting panel: what is a tap, when a result is shown, what deletes a word, the
// candidate bar, the runs a commit gives, and a start without the library's files.
class tst_handwriting : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void stableResult_data();
    void stableResult();
    void tapOrStroke_data();
    void tapOrStroke();
    void aTapReachesNeitherLibraryNorInk();
    void theTimerWaitsForAResult();
    void aWrittenCharacterShowsAndCanBeCrossedOut();
    void strokeDeletesWord_data();
    void strokeDeletesWord();
    void candidateBar();
    void commitRuns_data();
    void commitRuns();
    void strokeIndicesBeyondTheSentStrokesAreSkipped();
    void withoutConfTheErrorsAreLoggedAndThePanelOpens();
    void propertyList();
    void consoleCancelRunsOnTheGuiThread();

private:
    std::unique_ptr<TestAppDir> m_dir;
};

namespace {

void copyConf(const TestAppDir &dir)
{
    // A failed QVERIFY in here leaves only this helper: the test is marked as failed, but the
    // caller runs on. QFile::copy does not overwrite, so a second call on the same directory would
    // fail.
    QDir().mkpath(dir.file(QStringLiteral("conf")));
    for (const char *name : {"Engine.properties", "LanguageManager.properties", "Recognizer.properties"})
        QVERIFY(QFile::copy(qEnvironmentVariable("KOVA_BIN_DIR") + QStringLiteral("/conf/") + QLatin1String(name),
                            dir.file(QStringLiteral("conf/") + QLatin1String(name))));
}

void write(HWRMainWin &panel, const HandwritingStrokes::Stroke &stroke)
{
    // The stroke needs at least one point. Two equal points make a press and release on one spot,
    // which is how the candidate bar test taps a word.
    QTest::mousePress(&panel, Qt::LeftButton, {}, stroke.first());
    for (int i = 1; i < stroke.size(); ++i) {
        // The move is built by hand because it must carry the held left button. Button itself is
        // NoButton, as in any Qt move event; the pressed state belongs in the buttons argument.
        QMouseEvent move(QEvent::MouseMove, stroke[i], Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&panel, &move);
    }
    QTest::mouseRelease(&panel, Qt::LeftButton, {}, stroke.last());
}

// Filled by keepLog while that handler is installed. The list outlives a test, so it is cleared
// before each recording.
QStringList logged;
void keepLog(QtMsgType, const QMessageLogContext &, const QString &text)
{
    logged << text;
}

// Counts the calls of the cancel callback, which is a plain function pointer and so can only
// report through a global.
int s_cancelled = 0;
void countCancel(HwrHandles *)
{
    ++s_cancelled;
}
}

void tst_handwriting::init()
{
    // The old directory must be gone before the new one is made. Assignment alone would construct
    // the new one first and run the old destructor afterwards, over the fresh set-up.
    m_dir.reset();
    m_dir = std::make_unique<TestAppDir>();
    ScreenWidth = 800;
    ScreenHeight = 600;
    hwrResultReady = false;
    hwrResultFinal = false;
}

void tst_handwriting::stableResult_data()
{
    // The rows expect the newest three words to agree up to the length of the shortest. In "z",
    // "abc", "a", "abd" the last three all begin with "a", so index 2, counted in the whole list,
    // is returned. Of two equally short words the newer wins: "ab", "abc", "ab" gives 2, not 0. A
    // word already shown, or fewer than three words, gives -1 and leaves the shown word alone.
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("shownAfter");
    QTest::newRow("agreeing, newest shortest") << QStringList{"ab", "abc", "ab"} << "x" << 2 << "ab";
    QTest::newRow("disagreeing") << QStringList{"ab", "ac", "ab"} << "x" << -1 << "x";
    QTest::newRow("already shown") << QStringList{"ab", "abc", "ab"} << "ab" << -1 << "ab";
    QTest::newRow("middle shortest") << QStringList{"z", "abc", "a", "abd"} << "" << 2 << "a";
    QTest::newRow("only two") << QStringList{"ab", "ab"} << "" << -1 << "";
}

void tst_handwriting::stableResult()
{
    QFETCH(QStringList, words);
    QFETCH(QString, shown);
    QFETCH(int, index);
    QFETCH(QString, shownAfter);
    StrokeManage manage;
    manage.currentWords = words.toVector();
    manage.lastShownWord = shown;
    QCOMPARE(manage.stableResultIndex(), index);
    QCOMPARE(manage.lastShownWord, shownAfter);
}

void tst_handwriting::tapOrStroke_data()
{
    // The press is at (100, 100) throughout. Distance is the sum of both axes: (102, 102) is 2 + 2
    // = 4 and still a tap, (103, 102) is 3 + 2 = 5 and a stroke. Either limit is enough alone: the
    // last row releases where it pressed, but its box of 40 x 31 = 1240 lies above 1200.
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<QRect>("box");
    QTest::addColumn<bool>("stroke");
    QTest::newRow("still") << QPoint(100, 100) << QRect(100, 100, 1, 1) << false;
    QTest::newRow("4 px") << QPoint(102, 102) << QRect(100, 100, 3, 3) << false;
    QTest::newRow("5 px") << QPoint(103, 102) << QRect(100, 100, 4, 3) << true;
    QTest::newRow("box 1200") << QPoint(100, 100) << QRect(80, 80, 40, 30) << false;
    QTest::newRow("box 1240") << QPoint(100, 100) << QRect(80, 80, 40, 31) << true;
}

void tst_handwriting::tapOrStroke()
{
    QFETCH(QPoint, release);
    QFETCH(QRect, box);
    QFETCH(bool, stroke);
    QCOMPARE(hwrIsStroke(QPoint(100, 100), release, box), stroke);
}

void tst_handwriting::aTapReachesNeitherLibraryNorInk()
{
    copyConf(*m_dir);
    HWRMainWin panel(nullptr);
    QVERIFY(panel.handles().recognizer);
    panel.show();
    QSignalSpy strokeEnds(&panel, &HWRMainWin::mSendCommitEndSignal);
    // From (300, 300) to (303, 301) the pen travels 3 + 1 = 4, the longest distance that still
    // counts as a tap.
    write(panel, {QPoint(300, 300), QPoint(302, 301), QPoint(303, 301)});
    // Queued events are delivered first, so that the checks below also see whatever the release
    // posted.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(panel.strokeImageCount(), 0);
    QVERIFY(panel.strokeManage()->strokeRects.isEmpty());
    QVERIFY(!hwrResultReady);
    QCOMPARE(panel.penState(), int(HWRMainWin::PenUp));
    QVERIFY(strokeEnds.isEmpty());
    // The timer runs after a tap as after a stroke.
    QVERIFY(panel.recognizeTimer()->isActive());
}

void tst_handwriting::theTimerWaitsForAResult()
{
    copyConf(*m_dir);
    HWRMainWin panel(nullptr);
    QSignalSpy commits(&panel, &HWRMainWin::mSendCommitEndSignal);
    // Called by hand while the ready flag is false from init(). The timeout has to start the timer
    // again, or a result that comes late would never be picked up.
    panel.mRecognizeTimeout();
    QVERIFY(panel.recognizeTimer()->isActive());
    QVERIFY(commits.isEmpty());
    QVERIFY(panel.wordWidgets().isEmpty());
}

void tst_handwriting::aWrittenCharacterShowsAndCanBeCrossedOut()
{
    copyConf(*m_dir);
    HWRMainWin panel(nullptr);
    panel.show();
    QSignalSpy ends(&panel, &HWRMainWin::mSendCommitEndSignal);
    const auto ten = HandwritingStrokes::placed(HandwritingStrokes::load().value(QStringLiteral("十")),
                                                QPoint(200, 150));
    // The character has two strokes, and each one adds an ink image, a stroke rectangle and a
    // signal whose argument is false. The signal carries true once the result has been shown.
    for (const auto &stroke : ten)
        write(panel, HandwritingStrokes::dense(stroke));
    QCOMPARE(panel.strokeImageCount(), 2);
    QCOMPARE(panel.strokeManage()->strokeRects.size(), 2);
    QCOMPARE(ends.size(), 2);
    QVERIFY(!ends.last().at(0).toBool());
    // The macro runs the event loop while it waits, which lets the recogniser's result come in; a
    // single check here would be too early.
    QTRY_VERIFY(hwrResultFinal);
    panel.mRecognizeTimeout();
    QVERIFY(ends.last().at(0).toBool());
    QCOMPARE(panel.shownWords(), 1);
    ShowResultWid *word = panel.wordWidgets().first();
    QVERIFY(word->isVisible());
    QCOMPARE(word->resultText(), QStringLiteral("十"));
    // Where the ink was, in the panel's colour.
    QVERIFY((word->pos() - QPoint(225, 170)).manhattanLength() < 40);
    QCOMPARE(panel.strokeImageCount(), 0);
    QVERIFY(panel.strokeManage()->strokeRects.isEmpty());

    // The next cycle's line through the word at a slope of 0.1 deletes it and is not sent.
    const QRect r = word->geometry();
    // The word's rectangle was copied above because the stroke below takes the widget out of the
    // panel, and the word pointer is not used after that.
    QCoreApplication::sendPostedEvents();
    hwrResultFinal = true;
    // For a word 60 px wide, run is 80 and the line climbs 8 px. Since right() is left() + width -
    // 1, it spans 79 px, a slope of about 0.101, well under the 0.2 that no longer deletes.
    const int run = r.width() + 20;
    write(panel, {QPoint(r.left() - 10, r.center().y()),
                  QPoint(r.right() + 10, r.center().y() + run / 10)});
    QVERIFY(panel.wordWidgets().isEmpty());
    QVERIFY(panel.strokeManage()->strokeRects.isEmpty());
    QCOMPARE(panel.shownWords(), 0);
}

void tst_handwriting::strokeDeletesWord_data()
{
    // In the line rows length is the distance over both axes: 80 + 8 = 88, 80 + 16 = 96 and 60 + 2
    // = 62. The first two differ only in slope. The third is flat enough, but it starts inside the
    // word and is too short to cross it.
    QTest::addColumn<QPoint>("p1");
    QTest::addColumn<QPoint>("p2");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("deleted");
    // A word of 60 x 60 at (100, 100); its inner box is (105, 105) to (154, 154).
    QTest::newRow("line at 0.1") << QPoint(90, 120) << QPoint(170, 128) << 88 << true;
    QTest::newRow("line at 0.2") << QPoint(90, 120) << QPoint(170, 136) << 96 << false;
    QTest::newRow("line too short") << QPoint(110, 120) << QPoint(170, 122) << 62 << false;
    // The share is taken of the whole word, 60 x 60 = 3600. A scribble from 105 to 150 covers 46 x
    // 46 = 2116, about 58 %, and one from 105 to 144 covers 40 x 40 = 1600, about 44 %. The last
    // row has the box of the first with length 80 instead of 30, and that alone keeps the word.
    QTest::newRow("scribble over 58 %") << QPoint(105, 105) << QPoint(150, 150) << 30 << true;
    QTest::newRow("scribble over 44 %") << QPoint(105, 105) << QPoint(144, 144) << 30 << false;
    QTest::newRow("long stroke over it") << QPoint(105, 105) << QPoint(150, 150) << 80 << false;
}

void tst_handwriting::strokeDeletesWord()
{
    QFETCH(QPoint, p1);
    QFETCH(QPoint, p2);
    QFETCH(int, length);
    QFETCH(bool, deleted);
    QCOMPARE(hwrStrokeDeletesWord(p1, p2, length, QRect(100, 100, 60, 60), QSize(800, 600)), deleted);
}

void tst_handwriting::candidateBar()
{
    copyConf(*m_dir);
    HWRMainWin panel(nullptr);
    panel.show();
    hwrResultFinal = true;
    // Two words as a result lays them out.
    panel.strokeManage()->characters = {{QStringLiteral("大"), QStringLiteral("人")}};
    panel.strokeManage()->candidates = {{QStringLiteral("大犬"), QStringLiteral(" ")}};
    // The four lists run in parallel: entry 0 of each belongs to the result that layoutResult(0)
    // lays out. The rectangles start 60 px apart, but the second word must stand at the first
    // one's right edge.
    panel.strokeManage()->characterRects = {{QRect(100, 100, 50, 50), QRect(160, 100, 50, 50)}};
    panel.strokeManage()->lastStrokes = {3};
    panel.layoutResult(0);
    QCOMPARE(panel.wordWidgets().size(), 2);
    ShowResultWid *big = panel.wordWidgets()[0];
    ShowResultWid *person = panel.wordWidgets()[1];
    // The second character follows the first one's text.
    QCOMPARE(person->y(), big->y());
    QCOMPARE(person->x(), big->x() + big->width());

    // A tap on the word shows one button per candidate under it.
    const QPoint onBig = big->geometry().center();
    // The events go straight to the panel, not to the word widget lying at that point, so it is
    // the panel that finds the word under the tap.
    write(panel, {onBig, onBig});
    CandidateWid *bar = panel.candidateBar();
    QCOMPARE(panel.selectedWord(), big);
    QVERIFY(bar->isVisible());
    QVERIFY(bar->button(0)->isVisible() && bar->button(1)->isVisible());
    QVERIFY(!bar->button(2)->isVisible());
    QCOMPARE(bar->pos(), QPoint(big->x(), big->y() + big->height()));
    saveShot(*bar, QStringLiteral("handwriting-candidates.png"));
    // The string "大犬" gives one button per character, so button 1 holds the second of them and a
    // click puts it into the word.
    QTest::mouseClick(bar->button(1), Qt::LeftButton);
    QCOMPARE(big->resultText(), QStringLiteral("犬"));

    // " " offers nothing: the bar goes.
    const QPoint onPerson = person->geometry().center();
    write(panel, {onPerson, onPerson});
    QCOMPARE(panel.selectedWord(), person);
    QVERIFY(!bar->isVisible());
    QCOMPARE(big->windowOpacity(), 1.0);

    // At most four buttons are filled, so six letters return 4. The single space still counts as 1
    // here; hiding the bar for it is up to the panel.
    CandidateWid alone;
    QCOMPARE(alone.setCandidates(QStringLiteral("abcdef")), 4);
    QCOMPARE(alone.setCandidates(QStringLiteral(" ")), 1);
}

void tst_handwriting::commitRuns_data()
{
    // A space or line break ends a run and belongs to none. A leading space therefore closes a run
    // that is still empty, which stays in the list as "".
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("runs");
    QTest::newRow("a b space c") << QStringList{"a", "b", " ", "c"} << QStringList{"ab", "c"};
    QTest::newRow("leading space") << QStringList{" ", "a", "b"} << QStringList{"", "ab"};
    QTest::newRow("line break") << QStringList{"a", "\n", "b"} << QStringList{"a", "b"};
}

void tst_handwriting::commitRuns()
{
    QFETCH(QStringList, texts);
    QFETCH(QStringList, runs);
    QFont font(QStringLiteral("WenQuanYi Zen Hei"));
    font.setPointSize(30);
    const QFontMetrics metrics(font);
    QVector<HwrWordCell> words;
    // The cells are set edge to edge on one line, each starting where the one before it ended.
    int x = 50;
    for (const QString &t : texts) {
        const QSize size = metrics.size(Qt::TextSingleLine, t);
        words.append({t, QRect(QPoint(x, 80), size), font, QColor(Qt::red)});
        x += size.width();
    }
    const QVector<HwrWordCell> made = hwrCommitRuns(words);
    QStringList madeTexts;
    for (const HwrWordCell &run : made)
        madeTexts << run.text;
    QCOMPARE(madeTexts, runs);
    for (const HwrWordCell &run : made) {
        // An empty run has no place on the line, so the position and size checks below do not
        // apply to it.
        if (run.text.isEmpty()) {
            QVERIFY(run.rect.isEmpty());
            continue;
        }
        QCOMPARE(run.rect.top(), 80);
        // The width is that of the joined text, measured as a whole, since kerning can make it
        // differ from the sum of the single widths.
        QCOMPARE(run.rect.width(), metrics.horizontalAdvance(run.text));
        QCOMPARE(run.rect.height(), words.first().rect.height());
        QCOMPARE(run.colour, QColor(Qt::red));
    }
}

void tst_handwriting::strokeIndicesBeyondTheSentStrokesAreSkipped()
{
    copyConf(*m_dir);
    HWRMainWin panel(nullptr);
    const HwrHandles &h = panel.handles();
    // The library holds the two strokes of 十, the stroke manager only the first one.
    const auto ten = HandwritingStrokes::load().value(QStringLiteral("十"));
    for (const auto &s : ten) {
        QVector<float> x, y;
        for (const QPoint &p : s) {
            x << p.x();
            y << p.y();
        }
        QVERIFY(voim_addStroke(h.engine, h.recognizer, x.data(), 1, y.data(), 1, s.size()));
    }
    hwrPanelWindow = nullptr;
    QCoreApplication::sendPostedEvents();
    voim_Result *result = voim_getResult(h.engine, h.recognizer, 0, 1);
    StrokeManage manage;
    manage.addStrokeRect(25, 93, 175, 95);
    // The result refers to two strokes and the manager knows one. The entry is still appended,
    // with no character and -1 as its last stroke, so that the lists keep in step.
    manage.takeResult(QStringLiteral("十"), h.engine, result);
    QCOMPARE(manage.characters.size(), 1);
    QVERIFY(manage.characters[0].isEmpty());
    QCOMPARE(manage.lastStrokes[0], -1);
    manage.addStrokeRect(99, 20, 101, 180);
    // The same result is taken again, so the difference comes from the added stroke alone. The
    // rectangle is now the union of both: left 25 and right 175 from the first, top 20 and bottom
    // 180 from the second. Index 1 is the last stroke.
    manage.takeResult(QStringLiteral("十"), h.engine, result);
    QCOMPARE(manage.characters[1], QVector<QString>{QStringLiteral("十")});
    QCOMPARE(manage.characterRects[1].first(), QRect(QPoint(25, 20), QPoint(175, 180)));
    QCOMPARE(manage.lastStrokes[1], 1);
    QVERIFY(manage.candidates[1].first().startsWith(QStringLiteral("十")));
}

void tst_handwriting::withoutConfTheErrorsAreLoggedAndThePanelOpens()
{
    logged.clear();
    QtMessageHandler previous = qInstallMessageHandler(keepLog);
    {
        // The panel lives in its own block, so its destructor still runs under keepLog and before
        // the old handler returns.
        HWRMainWin panel(nullptr);
        panel.show();
        QVERIFY(panel.isVisible());
        QVERIFY(!panel.handles().engine);
        // Writing without a library keeps the ink.
        write(panel, {QPoint(100, 100), QPoint(200, 110)});
        QCOMPARE(panel.strokeImageCount(), 1);
    }
    qInstallMessageHandler(previous);
    QVERIFY(logged.contains(QStringLiteral("ERR:Failed To App_init!")));
    QVERIFY(logged.contains(QStringLiteral("ERR:Failed To mInitRecogizer!")));

    // The files there, but no model for the language: the second step fails.
    copyConf(*m_dir);
    QFile manager(m_dir->file(QStringLiteral("conf/LanguageManager.properties")));
    // WriteOnly truncates the copied file, so only the two lines below remain. This has to follow
    // copyConf, which could not copy onto an existing file.
    QVERIFY(manager.open(QIODevice::WriteOnly));
    manager.write("languages = zh-CN\nzh-CN.model = /nonexistent/model\n");
    manager.close();
    logged.clear();
    previous = qInstallMessageHandler(keepLog);
    {
        // Building the panel is enough: both start-up steps run without it being shown.
        HWRMainWin panel(nullptr);
    }
    qInstallMessageHandler(previous);
    QVERIFY(logged.contains(QStringLiteral("ERR:Failed To setModeAndCallBack!")));
    QVERIFY(logged.contains(QStringLiteral("ERR:Failed To mInitRecogizer!")));
}

void tst_handwriting::propertyList()
{
    // A null list starts a new one, and each return value replaces the list passed in. Setting
    // "lang" again changes entry 0 in place, so the list ends as lang, mode and an entry with a
    // null name that marks the end. The caller frees it.
    PropertyList list = propertyListSet(nullptr, "lang", "en-US");
    list = propertyListSet(list, "mode", "text");
    list = propertyListSet(list, "lang", "zh-CN");
    QVERIFY(list);
    QCOMPARE(QByteArray(list[0].name), QByteArray("lang"));
    QCOMPARE(QByteArray(list[0].value), QByteArray("zh-CN"));
    QCOMPARE(QByteArray(list[1].value), QByteArray("text"));
    QVERIFY(!list[2].name);
    propertyListFree(list);
}

void tst_handwriting::consoleCancelRunsOnTheGuiThread()
{
    s_cancelled = 0;
    QCOMPARE(installConsoleCancel(countCancel, nullptr), 0);
    QCOMPARE(hwrConsoleInterrupted, 0);
    // raise() returns only after the handler has run on this thread, so the next check sees the
    // state between the signal and the event loop's turn.
    std::raise(SIGINT);
    // The handler only wakes the event loop.
    QCOMPARE(s_cancelled, 0);
    QTRY_COMPARE(s_cancelled, 1);
    QCOMPARE(hwrConsoleInterrupted, 1);
    QVERIFY(!consoleCtrlHandler(2));
    // The first removal succeeds with 0; with nothing installed any more, the second returns -1.
    QCOMPARE(removeConsoleCancel(), 0);
    QCOMPARE(removeConsoleCancel(), -1);
}

KOVA_TEST_MAIN(tst_handwriting)
#include "tst_handwriting.moc"
