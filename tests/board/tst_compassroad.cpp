/*
 * Drives the compass and the three curtains through a real board window and reads back items, tool
 * state and pixels. The first test emits the compass's result signals by hand and checks the items
 * they leave in the store against exact numbers. The second clicks panel buttons and sends pointer
 * events, as a person would. Its steps share one window: a drag relies on the geometry and the
 * tool that earlier steps left, and item counts are measured from the number found once the lesson
 * is open. Reordering the steps therefore changes the expected numbers.
 */
#include "board/BoardManage.h"
#include "board/QPanel.h"
#include "board/Widget.h"
#include "board/ezCanvas.h"
#include "board/ezItemStore.h"
#include "items/ezPaint_circle.h"
#include "items/pie_circle.h"
#include "main/ProgramGlobals.h"
#include "tests/board/BoardRoad.h"
#include "tests/board/SampleLesson.h"
#include "tests/support/KovaTest.h"
#include "tests/support/SaveShot.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/WindowMouse.h"
#include "tools/Screen_free.h"
#include "tools/Screen_unila.h"
#include "tools/Screen_volunt.h"
#include "tools/ezToolsMgr.h"
#include "tools/jhGui.h"

#include <QAbstractButton>

#include <cmath>

// The compass and the screen curtains on the real board window: what the board makes of
// the compass's results, and a person's road from the tool panel.
class tst_compassroad : public QObject
{
    Q_OBJECT
private slots:
    void compassResultsBecomeItems();
    void aPersonUsesCompassAndCurtains();
};

namespace {
const int W = 800;
const int H = 600;
const QColor Curtain(Qt::darkGray);


// A drag by real pointer events through the board window: press, the moves, release.
void pointerDrag(QWidget &window, const QVector<QPoint> &path)
{
    // The path must not be empty. With a single point the loop sends no moves and last() is the
    // first point, so the drag becomes a click in place.
    WindowMouse::press(&window, path.first());
    for (int i = 1; i < path.size(); ++i)
        WindowMouse::move(&window, path.at(i));
    WindowMouse::release(&window, path.last());
}

QVector<QPoint> straight(QPoint from, QPoint to, int steps = 8)
{
    // The start is the first point, and the offset is divided last, so k = steps lands exactly on
    // the target. From (418, 420) to (418, 220) in 8 steps the first move goes to (418, 395).
    QVector<QPoint> path{from};
    for (int k = 1; k <= steps; ++k)
        path << from + (to - from) * k / steps;
    return path;
}

// Round a centre from a start angle, clockwise on the screen, by the given degrees.
QVector<QPoint> around(QPoint c, double r, double from, double by, int steps)
{
    QVector<QPoint> path;
    for (int k = 0; k <= steps; ++k) {
        // Screen y grows downwards, so a growing angle runs clockwise. Both ends are included: 390
        // degrees in 26 steps gives 27 points, 15 degrees apart.
        const double rad = (from + by * k / steps) * M_PI / 180;
        path << QPoint(int(std::lround(c.x() + r * std::cos(rad))),
                       int(std::lround(c.y() + r * std::sin(rad))));
    }
    return path;
}
}

void tst_compassroad::compassResultsBecomeItems()
{
    BoardPlace place(W, H);
    Widget window;
    window.setQuitAction([] {});
    BoardManage &b = *window.board();
    ezToolsMgr *tools = b.tools();
    QAbstractButton *compassButton = window.toolPanel()->button(QStringLiteral("instrument_compass"));
    compassButton->setChecked(true);
    QCOMPARE(b.mode(), int(BoardManage::TeachingToolMode));
    QCOMPARE(tools->toolCode, 317);
    QCOMPARE(b.canvas()->compassOverlay(), static_cast<jhTool *>(b.compass()));

    // The signals are emitted directly, so no pointer geometry enters the expected values. The
    // circle goes first and must be item 0.
    emit tools->CompassesAddCircle(QPoint(300, 250), 60.0f, 60.0f);
    emit tools->compassePieCircle(QRect(QPoint(300, 250), QPoint(360, 310)),
                                  QRect(240, 190, 120, 120), 4320.0f, 1440.0f);
    const QList<ezPaint *> items = b.store()->items();
    QCOMPARE(items.size(), 2);
    auto *circle = dynamic_cast<ezPaint_circle *>(items.at(0));
    QVERIFY(circle);
    QCOMPARE(circle->typeCode(), 407);
    QCOMPARE(circle->startPoint(), QPoint(240, 190));
    QCOMPARE(circle->rx(), 60.0f);
    QCOMPARE(circle->angle(), 0.0);
    QCOMPARE(circle->penStyle().colour, b.penStyle().colour);
    auto *sector = dynamic_cast<pie_circle *>(items.at(1));
    QVERIFY(sector);
    QCOMPARE(sector->typeCode(), 431);
    // The 120 by 120 rectangle comes back one pixel smaller on each side. The angles stay in
    // sixteenths of a degree: 4320 is 270 degrees, 1440 is 90.
    QCOMPARE(sector->pieRect(), QRect(241, 191, 118, 118));
    QCOMPARE(sector->startAngle(), 4320.0f);
    QCOMPARE(sector->spanAngle(), 1440.0f);

    // A release on the close part takes the panel's button off, and the compass with it.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(700, 100), QPointF(700, 100),
                      QPointF(700, 100), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    tools->mouseEvent(&press);
    // Set after the press, so that the release finds part 6 whatever the press itself made of the
    // field.
    tools->grabIndex = 6;
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(700, 100), QPointF(700, 100),
                        QPointF(700, 100), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    tools->mouseEvent(&release);
    QVERIFY(!compassButton->isChecked());
    QVERIFY(!b.canvas()->compassOverlay());
    QCOMPARE(b.mode(), int(BoardManage::DrawMode));
}

void tst_compassroad::aPersonUsesCompassAndCurtains()
{
    BoardPlace place(W, H);
    const QString sample = saveSampleLesson();
    QVERIFY(!sample.isEmpty());
    ScriptedPrompts prompts;
    Widget window;
    window.setQuitAction([] {});
    BoardManage &b = *window.board();
    QPanel *panel = window.toolPanel();
    openFromActionBar(*window.actionBar(), prompts, sample);
    QVERIFY(window.isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Counted after the lesson is open, so that later counts do not depend on what the sample
    // holds.
    const int before = b.store()->items().size();

    // The compass from the panel, at its place.
    click(panel->button(QStringLiteral("teach")));
    click(panel->button(QStringLiteral("instrument_compass")));
    QVERIFY(panel->button(QStringLiteral("instrument_compass"))->isChecked());
    jhGui &compass = *b.compass();
    QCOMPARE(b.canvas()->compassOverlay(), static_cast<jhTool *>(&compass));
    saveShot(*panel, QStringLiteral("panel-teaching.png"));

    // Up by its handle, so that it stands whole on the board.
    pointerDrag(window, straight(QPoint(418, 420), QPoint(418, 220)));
    QCOMPARE(compass.pivot, QPoint(419, 265));
    QCOMPARE(compass.centre, QPoint(398, 442));
    QImage shown = window.grab().toImage();
    saveShot(window, QStringLiteral("compass.png"));
    QVERIFY(qGray(shown.pixel(418, 220)) < 240);   // the handle, where the pointer left it

    // The pencil leg opened by its knob.
    pointerDrag(window, straight(compass.secondKnob, QPoint(500, 440)));
    QVERIFY(compass.secondLegAngle > 276 && compass.secondLegAngle < 360);
    const float r = compass.radius;
    // A whole radius matters further down: the circle's corner is needle minus r turned to int,
    // which loses nothing when r has no fraction.
    QCOMPARE(r, std::trunc(r));
    QVERIFY(r > 100);
    const QPoint needle = compass.centre;

    // The pencil knob turned once round: a circle on the page.
    const QPoint knob = compass.pencilPoint + QPoint(24, 0);
    // The knob's own direction from the needle, in the screen degrees that around() takes, so the
    // turn begins where the pencil is.
    const double start = std::atan2(knob.y() - needle.y(), knob.x() - needle.x()) * 180 / M_PI;
    // 390 degrees is a full turn and 30 more, so the pointer passes its start. It runs at 140 from
    // the needle, while the finished circle is checked against r, the radius the leg was opened
    // to.
    QVector<QPoint> round = around(needle, 140, start, 390, 26);
    round.prepend(knob);
    // Sent by hand instead of through pointerDrag(), because fullCircle and the half-done picture
    // are looked at before the release. The last point is left out of the moves and used for the
    // release.
    WindowMouse::press(&window, round.first());
    for (int i = 1; i < round.size() - 1; ++i)
        WindowMouse::move(&window, round.at(i));
    QVERIFY(compass.fullCircle);
    window.repaint();
    saveShot(window, QStringLiteral("compass-drawing.png"));
    WindowMouse::release(&window, round.last());
    QCOMPARE(b.store()->items().size(), before + 1);
    auto *circle = dynamic_cast<ezPaint_circle *>(b.store()->items().last());
    QVERIFY(circle);
    QCOMPARE(circle->rx(), r);
    QCOMPARE(circle->startPoint(), QPoint(int(needle.x() - r), int(needle.y() - r)));

    // A quarter turn: a sector.
    QVector<QPoint> quarter = around(needle, 140, start, 90, 9);
    quarter.prepend(knob);
    pointerDrag(window, quarter);
    QCOMPARE(b.store()->items().size(), before + 2);
    auto *sector = dynamic_cast<pie_circle *>(b.store()->items().last());
    QVERIFY(sector);
    // A quarter turn is 90 * 16 = 1440 in sixteenths of a degree. The margin of 16 allows one
    // degree either way, as the pointer's points are rounded to whole pixels.
    QVERIFY(std::abs(sector->spanAngle() - 90 * 16) <= 16);
    QCOMPARE(sector->pieRect(), compass.circleRect().adjusted(1, 1, -1, -1));
    shown = window.grab().toImage();
    saveShot(window, QStringLiteral("compass-items.png"));
    // The circle's rim, left of the needle.
    bool rim = false;
    // Seven columns round the expected rim are searched, so its line may lie up to three pixels
    // off.
    for (int x = needle.x() - int(r) - 3; x <= needle.x() - int(r) + 3; ++x)
        rim = rim || qGray(shown.pixel(x, needle.y())) < 128;
    QVERIFY(rim);

    // The compass away again.
    click(panel->button(QStringLiteral("instrument_compass")));
    QVERIFY(!b.canvas()->compassOverlay());

    // The free curtain: its top handle pulled down.
    click(panel->button(QStringLiteral("teach_curtain_free")));
    QCOMPARE(b.tools()->toolCode, 323);
    auto *free = qobject_cast<Screen_free *>(b.tools()->currentTool);
    QVERIFY(free);
    pointerDrag(window, straight(QPoint(W / 2, 10), QPoint(W / 2, 200)));
    QCOMPARE(free->top, 200);
    pointerDrag(window, straight(QPoint(W - 10, 400), QPoint(W - 260, 400)));
    QCOMPARE(free->right, W - 260);
    shown = window.grab().toImage();
    saveShot(window, QStringLiteral("curtain-free.png"));
    QCOMPARE(shown.pixelColor(10, 10), Curtain);
    QCOMPARE(shown.pixelColor(W - 100, 400), Curtain);
    QCOMPARE(shown.pixelColor(200, 450), QColor(Qt::white));

    // The one-sided curtain from the left, scribbled on.
    click(panel->button(QStringLiteral("teach_curtain_side")));
    auto *oneSided = qobject_cast<Screen_unila *>(b.tools()->currentTool);
    QVERIFY(oneSided);
    pointerDrag(window, straight(QPoint(10, 300), QPoint(350, 300)));
    QCOMPARE(oneSided->left, 350);
    // Begins on the covered part, well away from the edge at 350, so it draws and leaves the edge
    // alone. The fourth of its eight steps is (180, 185), the pixel checked for green.
    pointerDrag(window, straight(QPoint(80, 150), QPoint(280, 220)));
    shown = window.grab().toImage();
    saveShot(window, QStringLiteral("curtain-side.png"));
    QCOMPARE(shown.pixelColor(180, 185), QColor(Qt::green));
    QCOMPARE(shown.pixelColor(40, 500), Curtain);
    QCOMPARE(shown.pixelColor(500, 500), QColor(Qt::white));
    // A press in its opening wipes the scribble.
    pointerDrag(window, {QPoint(500, 500)});
    shown = window.grab().toImage();
    QCOMPARE(shown.pixelColor(180, 185), Curtain);

    // The movable curtain: narrowed from the right, then moved by its inside.
    click(panel->button(QStringLiteral("teach_curtain_block")));
    auto *movable = qobject_cast<Screen_volunt *>(b.tools()->currentTool);
    QVERIFY(movable);
    window.repaint();
    pointerDrag(window, straight(QPoint(W - 10, H / 2), QPoint(300, H / 2)));
    QCOMPARE(movable->right, 300);
    pointerDrag(window, straight(QPoint(150, 150), QPoint(350, 250)));
    // The inside is dragged by (200, 100), which moves all four edges: from (0, 0)-(300, 600) to
    // (200, 100)-(500, 700). The bottom may leave the board.
    QCOMPARE(QRect(QPoint(movable->left, movable->top), QPoint(movable->right, movable->bottom)),
             QRect(QPoint(200, 100), QPoint(500, H + 100)));
    shown = window.grab().toImage();
    saveShot(window, QStringLiteral("curtain-block.png"));
    QCOMPARE(shown.pixelColor(250, 550), Curtain);
    QCOMPARE(shown.pixelColor(100, 550), QColor(Qt::white));
    QCOMPARE(shown.pixelColor(250, 50), QColor(Qt::white));

    // Leaving the tools shows the page as it was, the compass's items on it.
    click(panel->button(QStringLiteral("exit")));
    QVERIFY(!b.canvas()->toolOverlay());
    // The curtains and the scribble add nothing to the store; the circle and the sector are still
    // the two new items.
    QCOMPARE(b.store()->items().size(), before + 2);
    shown = window.grab().toImage();
    saveShot(window, QStringLiteral("after-curtains.png"));
    QCOMPARE(shown.pixelColor(250, 550), QColor(Qt::white));
}

KOVA_TEST_MAIN(tst_compassroad)
#include "tst_compassroad.moc"
