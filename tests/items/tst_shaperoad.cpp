#include "board/BoardManage.h"
#include "board/QPanel.h"
#include "board/Widget.h"
#include "board/Work.h"
#include "board/ezItemStore.h"
#include "board/ezPaint.h"
#include "board/prepareTmpFolder.h"
#include "main/ProgramGlobals.h"
#include "tests/board/BoardRoad.h"
#include "tests/board/SampleLesson.h"
#include "tests/support/KovaTest.h"
#include "tests/support/SaveShot.h"
#include "tests/support/SketchStrokes.h"
#include "tests/support/TestAppDir.h"

#include <QDir>
#include <QFile>

// A person turns on shape recognition in the tool panel and sketches on the board: a
// rough circle becomes a circle item, a rough triangle a polygon item, each in the
// board's history.
class tst_shaperoad : public QObject
{
    Q_OBJECT
private slots:
    void aPersonSketchesShapes();
};

namespace {
void sketchOn(QWidget &window, const QVector<QPointF> &stroke)
{
    send(window, QEvent::MouseButtonPress, stroke.first().toPoint());
    for (int i = 1; i < stroke.size(); ++i)
        send(window, QEvent::MouseMove, stroke[i].toPoint());
    send(window, QEvent::MouseButtonRelease, stroke.last().toPoint());
}

bool isPen(QRgb c)
{
    return qGray(c) < 110;
}
}

void tst_shaperoad::aPersonSketchesShapes()
{
    TestAppDir dir;
    ScreenWidth = 800;
    ScreenHeight = 600;
    prepareTmpFolder(WorkDirPath);
    // The recogniser's knowledge lies beside the program.
    QVERIFY(copyProgramFiles(QStringLiteral("shape"), {QStringLiteral("shk-standard.res")}));

    // A lesson board with one pen stroke from an earlier lesson, opened from the action bar.
    const QString sample = saveSampleLesson();
    QVERIFY(!sample.isEmpty());
    ScriptedPrompts prompts;
    Widget window;
    window.setQuitAction([] {});
    BoardManage &board = *window.board();
    QPanel *panel = window.toolPanel();
    openFromActionBar(*window.actionBar(), prompts, sample);
    QVERIFY(window.isVisible());
    QVERIFY(panel->isVisible());
    QCOMPARE(board.store()->items().size(), 1);

    click(panel->button(QStringLiteral("graph")));
    QCOMPARE(QVector<int>({board.toolMode(), board.toolCode()}), QVector<int>({106, 342}));
    saveShot(*panel, QStringLiteral("shaperecognition-panel.png"));
    const int records = board.history().count();

    SketchStrokes::Sketch rough;
    rough.jitter = 3;
    rough.start = 0.3;
    rough.overdraw = 0.06;
    sketchOn(window, SketchStrokes::ellipse(QPointF(250, 250), 100, 94, 0, rough));
    QCOMPARE(board.store()->items().size(), 2);
    ezPaint *circle = board.store()->items().last();
    QCOMPARE(circle->typeCode(), 407);
    QVERIFY((circle->box().center() - QPoint(250, 250)).manhattanLength() <= 8);
    QCOMPARE(board.history().count(), records + 1);
    QCOMPARE(board.history().at(records).action, int(Work::ItemAdded));
    QCOMPARE(board.history().at(records).items, QVector<int>({circle->itemId()}));

    rough.reverse = true;
    rough.overdraw = 0;
    sketchOn(window, SketchStrokes::polygon({QPointF(450, 450), QPointF(700, 460), QPointF(560, 250)}, rough));
    QCOMPARE(board.store()->items().size(), 3);
    ezPaint *triangle = board.store()->items().last();
    QCOMPARE(triangle->typeCode(), 417);
    QVERIFY(triangle->box().adjusted(-10, -10, 10, 10).contains(QRect(450, 250, 250, 210)));
    QCOMPARE(board.history().count(), records + 2);
    // Still the recognition pen, for the next sketch.
    QCOMPARE(board.toolCode(), 342);

    window.update();
    QCoreApplication::processEvents();
    saveShot(window, QStringLiteral("shaperecognition-board.png"));
    const QImage shown = window.grab().toImage();
    // The circle's right edge crosses its centre's row; inside both shapes the page shows.
    bool edge = false;
    for (int x = circle->box().right() - 8; x <= circle->box().right(); ++x)
        edge = edge || isPen(shown.pixel(x, circle->box().center().y()));
    QVERIFY(edge);
    QCOMPARE(shown.pixelColor(250, 200), QColor(Qt::white));
    QCOMPARE(shown.pixelColor(570, 400), QColor(Qt::white));
}

KOVA_TEST_MAIN(tst_shaperoad)
#include "tst_shaperoad.moc"
