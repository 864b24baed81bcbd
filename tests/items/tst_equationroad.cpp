/*
 * Drives the equation tool from end to end through the real window: a sample lesson is opened, ink
 * is drawn, recognised and committed to the board. Each stage rests on the one before, and a
 * failed check ends the test there. The formula's image and position, noted before the commit, are
 * what the stored board item is compared with afterwards.
 */
#include "board/BoardManage.h"
#include "board/QPanel.h"
#include "board/Widget.h"
#include "board/ezItemStore.h"
#include "board/prepareTmpFolder.h"
#include "items/EquationRecognizer.h"
#include "items/EquationWidget.h"
#include "items/ezPaint_image.h"
#include "main/ProgramGlobals.h"
#include "tests/board/BoardRoad.h"
#include "tests/board/SampleLesson.h"
#include "tests/recognition/EquationWriting.h"
#include "tests/support/KovaTest.h"
#include "tests/support/SaveShot.h"
#include "tools/QImageButton.h"

#include <QDir>
#include <QFile>
#include <QTimer>

// A person turns on equation input in the tool panel, writes "1+2=3", waits for the
// recognise button, clicks it and finishes: the formula is a picture on the page.
class tst_equationroad : public QObject
{
    Q_OBJECT
private slots:
    void aPersonWritesAnEquation();
};

void tst_equationroad::aPersonWritesAnEquation()
{
    BoardPlace place(800, 600);
    QVERIFY(copyProgramFiles(QStringLiteral("equation"), {QStringLiteral("equation-ak.res"),
                                                          QStringLiteral("equation-grm-standard.res")}));

    const QString sample = saveSampleLesson();
    QVERIFY(!sample.isEmpty());
    ScriptedPrompts prompts;
    Widget window;
    window.setQuitAction([] {});
    BoardManage &board = *window.board();
    QPanel *panel = window.toolPanel();
    openFromActionBar(*window.actionBar(), prompts, sample);
    QVERIFY(panel->isVisible());
    // Counted after the lesson is open, so its own items are part of the baseline for the check
    // after the commit.
    const int items = board.store()->items().size();

    click(panel->button(QStringLiteral("equation")));
    EquationWidget *equation = window.equationWindow();
    QVERIFY(equation);
    QVERIFY(equation->isVisible());
    QCOMPARE(equation->geometry(), QRect(0, 0, 800, 600));
    // The 2000 ms wait, shortened for the test.
    QCOMPARE(equation->recognitionTimer()->interval(), 2000);
    // Set before any ink is drawn, because pen activity starts the timer.
    equation->recognitionTimer()->setInterval(10);

    eqink::Hand hand;
    drawStrokes(*equation, EquationWriting::points(EquationWriting::cases()[0].write(hand)));
    EquationRecognizer *recognise = equation->recognizeButton();
    QVERIFY(!recognise->isVisible());
    // QTRY_VERIFY keeps the event loop running while it polls, which lets the 10 ms timer fire.
    QTRY_VERIFY(recognise->isVisible());
    // With an ink box ending at (300, 200), the button belongs at (300, 168).
    QCOMPARE(recognise->pos(), equation->inkBox().bottomRight() - QPoint(0, 32));
    saveShot(*equation, QStringLiteral("equation-ink.png"));
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        grabScreenShot(QRect(0, 0, 1024, 768), QStringLiteral("equation-screen"));

    click(recognise->button());
    QCOMPARE(equation->pictures().size(), 1);
    QCOMPARE(equation->lastMathML(), EquationWriting::cases()[0].mathML);
    // Kept by value, since the commit below leaves no equation window to ask.
    const QImage formula = equation->pictures().first();
    const QPoint at = equation->positions().first();
    saveShot(*equation, QStringLiteral("equation-formula.png"));

    click(panel->button(QStringLiteral("equation_commit")));
    // Delivers events the commit click may have posted before the outcome is checked.
    QCoreApplication::processEvents();
    QVERIFY(!window.equationWindow());
    QCOMPARE(board.store()->items().size(), items + 1);
    // The cast gives null for another item type, so the next check guards the dereferences. Only
    // size and position are compared, not pixels.
    auto *picture = dynamic_cast<ezPaint_image *>(board.store()->items().last());
    QVERIFY(picture);
    QCOMPARE(picture->image.size(), formula.size());
    QCOMPARE(picture->box().topLeft(), at);
    // The panel left equation input.
    QVERIFY(!panel->button(QStringLiteral("equation"))->isChecked());
    saveShot(window, QStringLiteral("equation-board.png"));
}

KOVA_TEST_MAIN(tst_equationroad)
#include "tst_equationroad.moc"
