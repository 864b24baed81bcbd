/*
 * Plays one handwriting session from start to end on real widgets: open a lesson, switch the panel
 * on, draw with mouse events, let the recognizer replace the ink with a word, and commit that word
 * to the board. The recognition timer decides when ink becomes a word, so the test holds it back
 * while drawing and fires it early afterwards. Committing closes the panel, so what the final
 * checks need from it is read before that click.
 */
#include "board/BoardManage.h"
#include "board/QPanel.h"
#include "board/Widget.h"
#include "board/ezItemStore.h"
#include "board/prepareTmpFolder.h"
#include "items/HWRMainWin.h"
#include "items/ezPaint_richText.h"
#include "main/ProgramGlobals.h"
#include "tests/board/BoardRoad.h"
#include "tests/board/SampleLesson.h"
#include "tests/support/HandwritingStrokes.h"
#include "tests/support/KovaTest.h"
#include "tests/support/SaveShot.h"
#include "tests/support/WindowMouse.h"
#include "tools/ShowResultWid.h"

#include <QDir>
#include <QToolButton>

// A person turns on handwriting in the tool panel, writes 十 on the panel that covers the
// board, waits for the word and commits: the board holds a rich-text item 十.
class tst_handwritingroad : public QObject
{
    Q_OBJECT
private slots:
    void aPersonWritesACharacter();
};

void tst_handwritingroad::aPersonWritesACharacter()
{
    BoardPlace place(800, 600);
    QVERIFY(copyProgramFiles(QStringLiteral("conf"), {QStringLiteral("Engine.properties"),
                                                      QStringLiteral("LanguageManager.properties"),
                                                      QStringLiteral("Recognizer.properties")}));

    const QString sample = saveSampleLesson();
    QVERIFY(!sample.isEmpty());
    ScriptedPrompts prompts;
    Widget window;
    window.setQuitAction([] {});
    BoardManage &board = *window.board();
    QPanel *panel = window.toolPanel();
    openFromActionBar(*window.actionBar(), prompts, sample);
    QVERIFY(window.isVisible());
    // Counted after the lesson is open, because the lesson's own items must not be taken for the
    // committed word.
    const int itemsBefore = board.store()->items().size();

    click(panel->button(QStringLiteral("script")));
    HWRMainWin *hwr = window.handwritingPanel();
    QVERIFY(hwr);
    QVERIFY(hwr->isVisible());
    QCOMPARE(hwr->geometry(), QRect(0, 0, 800, 600));
    // Without a recognizer the strokes would still be drawn, and the fault would show only as a
    // timeout further down.
    QVERIFY(hwr->handles().recognizer);
    QAbstractButton *commit = panel->button(QStringLiteral("recog_commit"));
    QVERIFY(commit && commit->isVisible());
    saveShot(*panel, QStringLiteral("handwriting-panel-bar.png"));
    // The program waits 2000 ms after the last stroke: long enough to look at the ink.
    QCOMPARE(hwr->recognizeTimer()->interval(), 2000);
    // Ten minutes instead of two seconds, so that a slow machine cannot start the recognition
    // between two strokes or before the ink is checked.
    hwr->recognizeTimer()->setInterval(600000);

    const auto ten = HandwritingStrokes::placed(HandwritingStrokes::load().value(QStringLiteral("十")),
                                                QPoint(250, 180));
    // Each stroke is one press, a run of moves and one release. 十 has two strokes, which gives the
    // two stroke images expected below.
    for (const auto &stroke : ten) {
        const auto points = HandwritingStrokes::dense(stroke);
        WindowMouse::press(hwr, points.first());
        for (int i = 1; i < points.size(); ++i)
            WindowMouse::move(hwr, points[i]);
        WindowMouse::release(hwr, points.last());
    }
    // Ink until the word replaces it; commit waits for the recognition.
    QVERIFY(!commit->isEnabled());
    QCOMPARE(hwr->strokeImageCount(), 2);
    // The test does not wait the whole time.
    hwr->recognizeTimer()->start(20);
    QTRY_COMPARE(hwr->shownWords(), 1);
    ShowResultWid *word = hwr->wordWidgets().first();
    QVERIFY(word->isVisible());
    QCOMPARE(word->resultText(), QStringLiteral("十"));
    QVERIFY(commit->isEnabled());
    hwr->update();
    QCoreApplication::processEvents();
    saveShot(*hwr, QStringLiteral("handwriting-panel.png"));
    saveShot(*word, QStringLiteral("handwriting-word.png"));
    // Box and colour are copied now: after the commit handwritingPanel() is null, and the word
    // widget must not be used any more.
    const QRect wordBox = word->geometry();
    const QColor colour = board.penStyle().colour;

    click(commit);
    QVERIFY(!window.handwritingPanel());
    QVERIFY(!panel->button(QStringLiteral("script"))->isChecked());
    QCOMPARE(board.store()->items().size(), itemsBefore + 1);
    auto *text = dynamic_cast<ezPaint_richText *>(board.store()->items().last());
    QVERIFY(text);
    QCOMPARE(text->plainText(), QStringLiteral("十"));
    QCOMPARE(text->colour(), colour);
    // The point size is three quarters of the box height in whole numbers: a box 50 high gives 150
    // / 4 = 37.
    QCOMPARE(text->font().pointSize(), wordBox.height() * 3 / 4);
    QCOMPARE(board.store()->selection(), text);
    QCOMPARE(text->box().topLeft(), wordBox.topLeft());
    window.update();
    QCoreApplication::processEvents();
    saveShot(window, QStringLiteral("handwriting-board.png"));
}

KOVA_TEST_MAIN(tst_handwritingroad)
#include "tst_handwritingroad.moc"
