/*
 * Checks three on-screen measuring tools in two ways: by calling the geometry functions with fixed
 * numbers, and by sending mouse events to real tool widgets and reading back their zones, mask,
 * angle and length. The events go through a few helpers that imitate a hand: hover over a zone,
 * press, move in steps, release. Window sizes and length limits depend on the global screen size,
 * which is set to the same values before each test. Expected pixel positions are therefore exact
 * and hold only for that size.
 */
#include "main/ProgramGlobals.h"
#include "tests/support/KovaTest.h"
#include "tools/Liangjiaoqi.h"
#include "tools/MeasureGeometry.h"
#include "tools/Sanjiaochi.h"
#include "tools/Zhichi.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTimer>

using namespace MeasureGeometry;

// The ruler, the protractor and the set square without a window server: their geometry,
// their menus and what the pointer does to them.
class tst_measuretools : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void rulerAtStart();
    void rulerUnits_data();
    void rulerUnits();
    void labelsFromTheHundredthDivision();
    void angleFromThePointer_data();
    void angleFromThePointer();
    void angleNeverNaN();
    void rulerLengthBounds();
    void turnedZonesAndMask();
    void resetKeepsLengthAndPlace();
    void transparencyEntries_data();
    void transparencyEntries();
    void exitAsksAndStays();
    void zoneTipsAndCursors();
    void menuZoneAndRightButton();
    void protractorAtStart();
    void protractorAngles_data();
    void protractorAngles();
    void protractorCutAtOctants_data();
    void protractorCutAtOctants();
    void protractorDragKeepsAQuarter();
    void protractorMenuZoneDrags();
    void setSquareAtStart();
    void setSquareBounds();
    void setSquareMenuZone();
};

namespace {
// Drops the divisions without a text and keeps the order, so 56 divisions of a ruler come down to
// its six numbers.
QList<QString> labels(const QVector<Division> &scale)
{
    QList<QString> out;
    for (const Division &d : scale)
        if (!d.label.isEmpty())
            out << d.label;
    return out;
}

// A pointer event at a window position, as the window system delivers it.
void pointer(QWidget *w, QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::NoButton,
             Qt::MouseButtons buttons = Qt::NoButton)
{
    // The local position also serves as the position in the window, which is right only for
    // top-level widgets such as these tools. sendEvent returns after the widget has handled the
    // event, so results can be checked at once.
    const QPointF local(pos);
    const QPointF global(w->mapToGlobal(pos));
    QMouseEvent e(type, local, local, global, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void hover(QWidget *w, QPoint pos)
{
    // No button is held here. The tools update their tip and cursor on such a move, so a test
    // hovers over a zone before it presses there.
    pointer(w, QEvent::MouseMove, pos);
}

// Hover, press, moves with the left button, release: a drag as a hand makes it. The
// pointer moves on the screen; a window that follows it sees it at new places.
void drag(QWidget *w, QPoint from, QPoint to, int steps = 4)
{
    const QPoint start = w->mapToGlobal(from);
    // The path is fixed on the screen at the start and turned back into window coordinates at each
    // step, because a dragged window has moved in the meantime. Multiplying before dividing makes
    // the last step land exactly on the target: for 2000 pixels in 4 steps the stops are 500,
    // 1000, 1500 and 2000.
    auto at = [&](int k) { return w->mapFromGlobal(start + (to - from) * k / steps); };
    hover(w, from);
    pointer(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int k = 1; k <= steps; ++k)
        pointer(w, QEvent::MouseMove, at(k), Qt::NoButton, Qt::LeftButton);
    pointer(w, QEvent::MouseButtonRelease, at(steps), Qt::LeftButton, Qt::NoButton);
}

// The text must match exactly. Without a match the result is null, which transparencyEntries
// relies on to tell a menu entry from a stray one.
QAction *entry(QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

// Searches the actions attached to the window itself, which form its context menu. The protractor
// has none, so exitAsksAndStays gets null for it.
QAction *windowEntry(QWidget *w, const QString &text)
{
    for (QAction *a : w->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}
}

void tst_measuretools::init()
{
    // QtTest runs init() before each test function and each data row. The tools must be made after
    // this: with 1024 by 768 the ruler's window is 2048 by 1536 and its longest length 758.
    ScreenWidth = 1024;
    ScreenHeight = 768;
}

void tst_measuretools::rulerAtStart()
{
    Zhichi ruler;
    QCOMPARE(ruler.size(), QSize(2048, 1536));
    QCOMPARE(ruler.length(), 300);
    // A QRect made from two corners includes both, so this one is 301 pixels wide although the
    // ruler's length is 300. The mask below is given by width and ends one pixel earlier, at 1323.
    QCOMPARE(ruler.body(), QRect(QPoint(1024, 743), QPoint(1324, 793)));
    QCOMPARE(ruler.pivotPoint(), QPoint(1024, 763));
    QCOMPARE(ruler.currentAngle(), 0.0);
    QCOMPARE(ruler.windowOpacity(), 0.8);
    QVERIFY(ruler.windowFlags() & Qt::Tool);
    QVERIFY(ruler.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(ruler.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(ruler.hasMouseTracking());
    QCOMPARE(ruler.mask().boundingRect(), QRect(1024, 743, 300, 50));

    const QVector<Division> scale = divisions(RulerScale, 1024, 1324, 300, ruler.scaleFactor());
    // Divisions run from 0 to 55, and every tenth has a number, so the last label is 50. Tens get
    // a line of 15, fives one of 10 and the others one of 5.
    QCOMPARE(scale.size(), 56);
    QCOMPARE(labels(scale), QList<QString>({"0", "10", "20", "30", "40", "50"}));
    QCOMPARE(scale.first().x, 1029);
    QCOMPARE(scale.first().lineLength, 15);
    QCOMPARE(scale.at(5).lineLength, 10);
    QCOMPARE(scale.at(1).lineLength, 5);

    // What is painted: a blue bar whose top row is broken by the 56 white lines.
    const QImage bar = ruler.grab(ruler.body()).toImage();
    QCOMPARE(bar.pixelColor(150, 45), QColor(87, 124, 208));
    int runs = 0;
    bool inLine = false;
    for (int x = 0; x < bar.width(); ++x) {
        // The bar's green value is 124 and a white line's is 255, so 150 separates them. Only the
        // change from dark to light is counted, so a line more than one pixel wide still counts
        // once.
        const bool light = bar.pixelColor(x, 3).green() > 150;
        runs += light && !inLine;
        inLine = light;
    }
    QCOMPARE(runs, 56);
}

void tst_measuretools::rulerUnits_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<double>("factor");
    QTest::addColumn<QList<QString>>("expected");
    // The factor multiplies the number at each tenth division: 10 * 10 gives "100" in mm, and 10 *
    // 0.1 gives "1" in dm.
    QTest::newRow("mm") << "mm" << 10.0 << QList<QString>({"0", "100", "200", "300", "400", "500"});
    QTest::newRow("dm") << "dm" << 0.1 << QList<QString>({"0", "1", "2", "3", "4", "5"});
    QTest::newRow("cm") << "cm" << 1.0 << QList<QString>({"0", "10", "20", "30", "40", "50"});
}

void tst_measuretools::rulerUnits()
{
    QFETCH(QString, unit);
    QFETCH(double, factor);
    QFETCH(QList<QString>, expected);
    Zhichi ruler;
    // "cm" starts switched on; go through "mm" so every entry toggles.
    entry(ruler.unitsMenu(), QStringLiteral("mm"))->trigger();
    QAction *chosen = entry(ruler.unitsMenu(), unit);
    chosen->trigger();
    QCOMPARE(ruler.scaleFactor(), factor);
    QVERIFY(chosen->isChecked());
    QVERIFY(!chosen->icon().isNull());
    // The icon marks the chosen unit, so choosing one has to clear it from all the others.
    for (QAction *other : ruler.unitsMenu()->actions())
        if (other != chosen)
            QVERIFY(other->icon().isNull());
    const QVector<Division> cm = divisions(RulerScale, 1024, 1324, 300, 1);
    const QVector<Division> scale = divisions(RulerScale, 1024, 1324, 300, factor);
    // Only the texts depend on the unit. The lines must stay where they are for cm, or changing
    // the unit would change the measured length.
    QCOMPARE(labels(scale), expected);
    for (int i = 0; i < scale.size(); ++i)
        QCOMPARE(scale.at(i).x, cm.at(i).x);
}

void tst_measuretools::labelsFromTheHundredthDivision()
{
    const QVector<Division> scale = divisions(RulerScale, 0, 600, 600, 1);
    QCOMPARE(scale.size(), 112);
    QCOMPARE(scale.at(90).label, QStringLiteral("90"));
    // The text starts 5 pixels left of its line at 90 and 10 pixels left at 100, where it gains a
    // third digit and needs more room to stay under the line.
    QCOMPARE(scale.at(90).labelX, scale.at(90).x - 5);
    QCOMPARE(scale.at(100).label, QStringLiteral("100"));
    QCOMPARE(scale.at(100).labelX, scale.at(100).x - 10);
    QCOMPARE(scale.at(100).x - scale.at(99).x, 5);   // 5.32 apart, truncated
}

void tst_measuretools::angleFromThePointer_data()
{
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<double>("angle");
    // Angles start at the pivot's right and grow clockwise, because y grows downwards on the
    // screen: a pointer below gives 90 and one above gives 270. On the pivot there is no
    // direction, and the result must be 0.
    QTest::newRow("below") << QPoint(0, 80) << 90.0;
    QTest::newRow("above") << QPoint(0, -80) << 270.0;
    QTest::newRow("left") << QPoint(-80, 0) << 180.0;
    QTest::newRow("right") << QPoint(80, 0) << 0.0;
    QTest::newRow("on the pivot") << QPoint(0, 0) << 0.0;
    QTest::newRow("below right") << QPoint(50, 50) << 45.0;
}

void tst_measuretools::angleFromThePointer()
{
    QFETCH(QPoint, offset);
    QFETCH(double, angle);
    Zhichi ruler;
    Sanjiaochi square;
    const QList<RulerFrame *> tools = {&ruler, &square};
    for (RulerFrame *tool : tools) {
        const QPoint at = tool->pivotPoint() + offset;
        QMouseEvent e(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        // treat() is called directly, without a hover or a press, so only the step from pointer
        // position to angle is tested. Both tools must agree on it although their pivots differ.
        tool->treat(&e);
        QVERIFY2(qAbs(tool->currentAngle() - angle) < 1e-4,
                 qPrintable(QString::number(tool->currentAngle())));
    }
}

void tst_measuretools::angleNeverNaN()
{
    const QPoint pivot(1024, 763);
    for (int dx = -3; dx <= 3; ++dx)
        for (int dy = -3; dy <= 3; ++dy) {
            // The uneven factors give directions very close to the axis. There a cosine can be
            // rounded to just above 1, for which an arc cosine is not a number. The grid also
            // contains the pivot itself, when both steps are 0.
            const QPoint m = pivot + QPoint(dx * 997, dy * 13);
            const double a = axisAngle(pivot, pivot + QPoint(100, 0), m);
            QVERIFY(!qIsNaN(a));
            QVERIFY(a >= 0 && a < 360);
            const double u = uprightAngle(QPoint(197, 197), QPoint(197 + dx * 7, 197 + dy * 101));
            QVERIFY(!qIsNaN(u));
            // The upper end is excluded: a full turn has to come back as 0, because protractorCut
            // returns an empty polygon for 360.
            QVERIFY(u >= 0 && u < 360);
        }
    // With two of the points equal, one side of the angle has no length and dividing by it would
    // fail; the answer must be 0.
    QCOMPARE(cornerAngle(pivot, pivot, pivot + QPoint(5, 5)), 0.0);
}

void tst_measuretools::rulerLengthBounds()
{
    Zhichi ruler;
    // Grab the resize zone and pull it far out, then back beyond the pivot.
    const QPoint grip = ruler.resizeArea().center();
    drag(&ruler, grip, grip + QPoint(2000, 0));
    // The longest ruler is the smaller screen side less 10: 768 - 10 = 758 here, and 1080 - 10 =
    // 1070 in the last check below.
    QCOMPARE(ruler.length(), 768 - 10);
    QCOMPARE(ruler.body().right(), 1024 + 758);
    QCOMPARE(ruler.resizeArea().right(), 1024 + 758);
    QCOMPARE(ruler.rotateArea().left(), 1024 + 758 - 60);
    // Read again after the first drag, because the zone moved with the ruler's end; the old grip
    // would now miss it.
    const QPoint far = ruler.resizeArea().center();
    // A drag back to the pivot asks for almost no length and must stop at 300, with the mask
    // shrinking to match.
    drag(&ruler, far, ruler.pivotPoint());
    QCOMPARE(ruler.length(), 300);
    QCOMPARE(ruler.mask().boundingRect(), QRect(1024, 743, 300, 50));

    QCOMPARE(clampLength(250, 758), 300);
    QCOMPARE(clampLength(500, 758), 500);
    QCOMPARE(clampLength(900, 758), 758);
    QCOMPARE(rulerLengthBound(1920, 1080), 1070);
}

void tst_measuretools::turnedZonesAndMask()
{
    Zhichi ruler;
    const QPoint pivot = ruler.pivotPoint();
    // The angle follows from where the pointer ends relative to the pivot, not from how far it
    // travelled, so a target straight below gives 90 wherever the drag began.
    drag(&ruler, ruler.rotateArea().center(), pivot + QPoint(0, 200));
    QVERIFY(qAbs(ruler.currentAngle() - 90) < 1e-4);
    // The bar hangs down from the pivot: the mask follows it.
    QVERIFY(ruler.mask().contains(pivot + QPoint(0, 150)));
    QVERIFY(!ruler.mask().contains(pivot + QPoint(150, 0)));
    // Hovering finds the zones where they now stand.
    const QPoint resize = ruler.turnedCentre(ruler.resizeArea());
    QVERIFY(qAbs(resize.x() - pivot.x()) < 30);
    hover(&ruler, resize);
    QCOMPARE(ruler.toolTip(), QStringLiteral("change_polygon"));
    hover(&ruler, ruler.turnedCentre(ruler.rotateArea()));
    QCOMPARE(ruler.toolTip(), QStringLiteral("rotate_polygon"));
}

void tst_measuretools::resetKeepsLengthAndPlace()
{
    Zhichi ruler;
    ruler.move(-300, -200);
    const QPoint grip = ruler.resizeArea().center();
    // Lengthening comes before turning, because the centre of resizeArea() is the grip's real
    // place only while the angle is 0.
    drag(&ruler, grip, grip + QPoint(100, 0));
    const int length = ruler.length();
    QVERIFY(length > 300);
    drag(&ruler, ruler.rotateArea().center(), ruler.pivotPoint() + QPoint(0, 100));
    entry(ruler.unitsMenu(), QStringLiteral("mm"))->trigger();
    entry(ruler.alphaMenu(), QStringLiteral("40%"))->trigger();
    const QRect body = ruler.body();

    windowEntry(&ruler, QStringLiteral("Reset_mtool"))->trigger();
    QCOMPARE(ruler.currentAngle(), 0.0);
    QCOMPARE(ruler.scaleFactor(), 1.0);
    // Unit 1 is the number that goes with cm, so number, factor and ticked menu entry must all
    // return to the same unit.
    QCOMPARE(ruler.unit(), 1);
    QCOMPARE(ruler.windowOpacity(), 0.8);
    QVERIFY(entry(ruler.unitsMenu(), QStringLiteral("cm"))->isChecked());
    QVERIFY(entry(ruler.alphaMenu(), QStringLiteral("80%"))->isChecked());
    QCOMPARE(ruler.length(), length);
    QCOMPARE(ruler.body(), body);
    QCOMPARE(ruler.pos(), QPoint(-300, -200));
    // With the angle back at 0 the mask lies flat again, but over the lengthened body and not over
    // the one from the start.
    QCOMPARE(ruler.mask().boundingRect(), QRect(body.left(), body.top(), length, 50));
}

void tst_measuretools::transparencyEntries_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("opacity");
    QTest::newRow("20%") << "20%" << 0.2;
    QTest::newRow("40%") << "40%" << 0.4;
    QTest::newRow("60%") << "60%" << 0.6;
    QTest::newRow("80%") << "80%" << 0.8;
    // A null action is not ignored: it sets 20%. An action with an unknown text changes nothing,
    // so the 60% set beforehand remains.
    QTest::newRow("no action") << QString() << 0.2;
    QTest::newRow("unknown") << "90%" << 0.6;
}

void tst_measuretools::transparencyEntries()
{
    QFETCH(QString, text);
    QFETCH(double, opacity);
    Zhichi ruler;
    Sanjiaochi square;
    const QList<RulerFrame *> tools = {&ruler, &square};
    for (RulerFrame *tool : tools) {
        // Starting from 60%, which is not the 80% a new tool has, shows whether a call really left
        // the opacity alone or put back the starting value.
        entry(tool->alphaMenu(), QStringLiteral("60%"))->trigger();
        if (text.isNull()) {
            tool->setOpacity(nullptr);
        } else if (QAction *a = entry(tool->alphaMenu(), text)) {
            a->trigger();
        } else {
            QAction stray(text);
            tool->setOpacity(&stray);
        }
        // QWidget stores the opacity in steps of 1/255, about 0.004, so the value read back may
        // differ slightly from the one set.
        QVERIFY2(qAbs(tool->windowOpacity() - opacity) < 0.005,
                 qPrintable(QString::number(tool->windowOpacity())));
    }
}

void tst_measuretools::exitAsksAndStays()
{
    Zhichi ruler;
    Sanjiaochi square;
    Liangjiaoqi protractor;
    // The number is what mtool_close sends to say which tool wants to close: 3 for the ruler, 2
    // for the set square, 1 for the protractor.
    const QList<QPair<MeasureTool *, int>> tools = {{&ruler, 3}, {&square, 2}, {&protractor, 1}};
    for (const auto &t : tools) {
        QSignalSpy spy(t.first, &MeasureTool::mtool_close);
        t.first->show();
        if (QAction *exit = windowEntry(t.first, QStringLiteral("Exit_mtool")))
            exit->trigger();
        else
            t.first->mtoolclose();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), t.second);
        // The tool only sends the signal and stays open; closing it is left to whoever receives
        // the signal.
        QVERIFY(t.first->isVisible());
    }
    // The protractor has no menu entries; the ruler's menu in its order.
    QVERIFY(protractor.actions().isEmpty());
    QStringList menu;
    for (QAction *a : ruler.actions())
        menu << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(menu, QStringList({"Alpha_mtool", "Units_mtool", "-", "Reset_mtool", "-",
                                "Exit_mtool"}));
}

void tst_measuretools::zoneTipsAndCursors()
{
    Zhichi ruler;
    hover(&ruler, ruler.resizeArea().center());
    QCOMPARE(ruler.toolTip(), QStringLiteral("change_polygon"));
    QCOMPARE(ruler.cursor().shape(), Qt::OpenHandCursor);
    // The order of these hovers matters. The menu zone does not set a cursor, so it still shows
    // the open hand from the resize zone; coming from elsewhere it would show another one.
    hover(&ruler, ruler.menuArea().center());
    QCOMPARE(ruler.toolTip(), QStringLiteral("mainmenu"));
    QCOMPARE(ruler.cursor().shape(), Qt::OpenHandCursor);   // the menu zone keeps it
    hover(&ruler, ruler.rotateArea().center());
    QCOMPARE(ruler.toolTip(), QStringLiteral("rotate_polygon"));
    QCOMPARE(ruler.cursor().shape(), Qt::SizeAllCursor);
    hover(&ruler, ruler.body().topLeft() + QPoint(30, 5));
    QCOMPARE(ruler.toolTip(), QStringLiteral("rotate_polygon"));   // the last text stays
    QCOMPARE(ruler.cursor().shape(), Qt::ArrowCursor);

    Liangjiaoqi protractor;
    hover(&protractor, protractor.rotateArea().center());
    QCOMPARE(protractor.toolTip(), QStringLiteral("rotate_polygon"));
    QCOMPARE(protractor.cursor().shape(), Qt::OpenHandCursor);
    hover(&protractor, protractor.menuArea().center());
    QCOMPARE(protractor.toolTip(), QStringLiteral("mainmenu"));
    hover(&protractor, QPoint(60, 150));
    QCOMPARE(protractor.cursor().shape(), Qt::ArrowCursor);
}

void tst_measuretools::menuZoneAndRightButton()
{
    Zhichi ruler;
    ruler.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ruler));
    ruler.setEnableContextMenu(true);
    QCOMPARE(ruler.contextMenuPolicy(), Qt::ActionsContextMenu);
    // A right press switches the context menu off, even though it had just been enabled.
    pointer(&ruler, QEvent::MouseButtonPress, ruler.body().center(), Qt::RightButton,
            Qt::RightButton);
    QCOMPARE(ruler.contextMenuPolicy(), Qt::NoContextMenu);

    // A left press on the menu zone opens the window's menu; Exit there asks to close.
    QSignalSpy closes(&ruler, &MeasureTool::mtool_close);
    QStringList seen;
    // Set up before the press, because the press does not return until the menu is closed. The
    // timer fires while the menu is open, reads its entries, triggers the last one and closes it;
    // without that the test would hang.
    QTimer::singleShot(0, [&seen] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        for (QAction *a : menu->actions())
            if (!a->isSeparator())
                seen << a->text();
        menu->actions().last()->trigger();
        menu->close();
    });
    const QPoint zone = ruler.menuArea().center();
    hover(&ruler, zone);
    pointer(&ruler, QEvent::MouseButtonPress, zone, Qt::LeftButton, Qt::LeftButton);
    // Separators were left out while reading, so four names remain of the six actions.
    QCOMPARE(seen, QStringList({"Alpha_mtool", "Units_mtool", "Reset_mtool", "Exit_mtool"}));
    QCOMPARE(closes.count(), 1);
    QCOMPARE(closes.at(0).at(0).toInt(), 3);
}

void tst_measuretools::protractorAtStart()
{
    Liangjiaoqi protractor;
    QCOMPARE(protractor.size(), QSize(395, 394));
    // 395 / 2 and 394 / 2 both come to 197 in whole numbers, so the centre has equal coordinates
    // although the window is not quite square.
    QCOMPARE(protractor.centrePoint(), QPoint(197, 197));
    QCOMPARE(protractor.menuArea(), QRect(QPoint(186, 105), QPoint(206, 125)));
    QCOMPARE(protractor.windowOpacity(), 0.8);
    QVERIFY(protractor.testAttribute(Qt::WA_TranslucentBackground));
    const QRegion mask = protractor.mask();
    QVERIFY(mask.contains(QPoint(197, 20)));
    QVERIFY(mask.contains(QPoint(30, 180)));
    QVERIFY(!mask.contains(QPoint(197, 300)));   // the lower half passes clicks
    QVERIFY(!mask.contains(QPoint(5, 5)));       // outside the disc
    // The picture fills the upper half disc.
    const QImage shot = protractor.grab().toImage();
    QCOMPARE(shot.pixelColor(197, 150).alpha(), 255);
}

void tst_measuretools::protractorAngles_data()
{
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<double>("angle");
    // "shown" is a point that must be inside the mask after the turn, and "cut" the point opposite
    // that must be outside. Here 0 is straight up, so a pointer to the right gives 90, where the
    // ruler would give 0.
    QTest::addColumn<QPoint>("shown");
    QTest::addColumn<QPoint>("cut");
    QTest::newRow("right") << QPoint(350, 197) << 90.0 << QPoint(300, 197) << QPoint(90, 197);
    QTest::newRow("below") << QPoint(197, 380) << 180.0 << QPoint(197, 300) << QPoint(197, 90);
    QTest::newRow("left") << QPoint(20, 197) << 270.0 << QPoint(90, 197) << QPoint(300, 197);
    QTest::newRow("above") << QPoint(197, 20) << 0.0 << QPoint(197, 90) << QPoint(197, 300);
    QTest::newRow("centre") << QPoint(197, 197) << 0.0 << QPoint(197, 90) << QPoint(197, 300);
}

void tst_measuretools::protractorAngles()
{
    QFETCH(QPoint, pointer);
    QFETCH(double, angle);
    QFETCH(QPoint, shown);
    QFETCH(QPoint, cut);
    Liangjiaoqi protractor;
    // Turn it by its rotate mark, the pointer ending where the 90 mark should point.
    drag(&protractor, protractor.rotateArea().center(), pointer);
    QVERIFY2(qAbs(protractor.currentAngle() - angle) < 1e-4,
             qPrintable(QString::number(protractor.currentAngle())));
    QVERIFY(protractor.mask().contains(shown));
    QVERIFY(!protractor.mask().contains(cut));
    // Turning changes the picture and the mask but not the window, so the centre stays where it
    // is.
    QCOMPARE(protractor.size(), QSize(395, 394));
}

void tst_measuretools::protractorCutAtOctants_data()
{
    QTest::addColumn<double>("angle");
    QTest::addColumn<QPolygon>("expected");
    auto poly = [](std::initializer_list<QPoint> p) { return QPolygon(QVector<QPoint>(p)); };
    // The polygon is the half taken away from the disc. At 0 it covers everything from y = 196
    // downwards, which leaves the upper half; at 180 it covers the part above that line.
    QTest::newRow("0") << 0.0 << poly({{0, 196}, {0, 394}, {394, 394}, {394, 196}});
    // At 45 degrees the half is a triangle, and the first corner is given twice to keep four
    // points.
    QTest::newRow("45") << 45.0 << poly({{0, 0}, {0, 0}, {391, 394}, {0, 394}});
    QTest::newRow("90") << 90.0 << poly({{0, 0}, {196, 0}, {196, 394}, {0, 394}});
    QTest::newRow("135") << 135.0 << poly({{0, 0}, {394, 0}, {394, 0}, {0, 391}});
    QTest::newRow("180") << 180.0 << poly({{0, 0}, {394, 0}, {394, 196}, {0, 196}});
    QTest::newRow("225") << 225.0 << poly({{394, 0}, {0, 0}, {392, 394}, {394, 394}});
    QTest::newRow("270") << 270.0 << poly({{394, 0}, {196, 0}, {196, 394}, {394, 394}});
    QTest::newRow("315") << 315.0 << poly({{0, 394}, {394, 394}, {394, 0}, {0, 391}});
    // A value just under a limit still belongs to the octant before it. The corner comes out at
    // 195 and not 196, so this row shows on which side of 270 the formula changes.
    QTest::newRow("just below 270") << 269.99 << poly({{394, 0}, {195, 0}, {196, 394}, {394, 394}});
    QTest::newRow("360") << 360.0 << QPolygon();
    QTest::newRow("negative") << -1.0 << QPolygon();
}

void tst_measuretools::protractorCutAtOctants()
{
    QFETCH(double, angle);
    QFETCH(QPolygon, expected);
    QCOMPARE(protractorCut(angle, 196, 394), expected);

    // Out of range leaves the window's cut as it was.
    Liangjiaoqi protractor;
    // Starts from 90 and not from the cut of a new window, so a refused angle can be told apart
    // from one that resets the cut.
    protractor.setTransform(90);
    const QPolygon before = protractor.cutPolygon();
    protractor.setTransform(angle);
    QCOMPARE(protractor.cutPolygon(), expected.isEmpty() ? before : expected);
}

void tst_measuretools::protractorDragKeepsAQuarter()
{
    Liangjiaoqi protractor;
    protractor.move(300, 200);
    const QPoint grip(100, 150);
    drag(&protractor, grip, grip + QPoint(-5000, -5000));
    // A quarter of the window has to stay on the screen. Whole-number division gives 3 * 395 / 4 =
    // 296 and 3 * 394 / 4 = 295, so 99 pixels remain visible each way.
    QCOMPARE(protractor.pos(), QPoint(-(3 * 395 / 4), -(3 * 394 / 4)));
    drag(&protractor, grip, grip + QPoint(9000, 9000));
    QCOMPARE(protractor.pos(), QPoint(1024 - 395 / 4, 768 - 394 / 4));
    drag(&protractor, grip, grip + QPoint(-400, -300));
    // The new drag starts from the place where the window was stopped; the distance pulled beyond
    // the limit is forgotten. From (926, 670) it goes to (526, 370).
    QCOMPARE(protractor.pos(), QPoint(1024 - 98 - 400, 768 - 98 - 300));
}

void tst_measuretools::protractorMenuZoneDrags()
{
    Liangjiaoqi protractor;
    protractor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&protractor));
    const QPoint start = protractor.pos();
    const QPoint zone = protractor.menuArea().center();
    hover(&protractor, zone);
    pointer(&protractor, QEvent::MouseButtonPress, zone, Qt::LeftButton, Qt::LeftButton);
    // On the ruler a press on this zone opens a menu. The protractor has no entries, so the same
    // press has to begin a move of the window, without turning it.
    QVERIFY(!QApplication::activePopupWidget());
    pointer(&protractor, QEvent::MouseMove, zone + QPoint(40, 30), Qt::NoButton, Qt::LeftButton);
    pointer(&protractor, QEvent::MouseButtonRelease, zone + QPoint(40, 30), Qt::LeftButton,
            Qt::NoButton);
    QCOMPARE(protractor.pos(), start + QPoint(40, 30));
    QCOMPARE(protractor.currentAngle(), 0.0);
}

void tst_measuretools::setSquareAtStart()
{
    Sanjiaochi square;
    const QRect b = square.boundRect();
    // The right edge is included in the rectangle, so a length of 355 means a difference of 354
    // between the edges.
    QCOMPARE(b.right() - b.left(), 354);
    QCOMPARE(square.length(), 355);
    QCOMPARE(square.pivotPoint(), QPoint(b.left(), b.top() + 23));
    QCOMPARE(square.windowOpacity(), 0.8);
    const QVector<Division> scale = divisions(SetSquareScale, b.left(), b.right(), 355, 1);
    QCOMPARE(scale.size(), 58);
    QCOMPARE(labels(scale), QList<QString>({"0", "10", "20", "30", "40", "50"}));
    QCOMPARE(scale.first().labelX, scale.first().x - 2);
    QCOMPARE(scale.first().lineLength, 13);

    // The body is in the window, the hole and the outside are not.
    const QRegion mask = square.mask();
    const QPolygon hole = square.inner();
    // The average of a triangle's three corners always lies inside it, so this point is in the
    // hole whatever the size of the set square.
    const QPoint holeMiddle = (hole.at(0) + hole.at(1) + hole.at(2)) / 3;
    QVERIFY(mask.contains(QPoint(b.center().x(), b.top() + 20)));
    QVERIFY(!mask.contains(holeMiddle));
    QVERIFY(!mask.contains(b.bottomLeft() + QPoint(5, -5)));
    const QImage shot = square.grab(b).toImage();
    QCOMPARE(shot.pixelColor(b.width() / 2, 30), QColor(87, 124, 208));
}

void tst_measuretools::setSquareBounds()
{
    // The arguments are the size of the window, twice the screen each way, and not the screen's
    // own size.
    QCOMPARE(setSquareLengthBound(2048, 1536), 1210);
    Sanjiaochi square;
    const QPoint grip = square.resizeArea().center();
    drag(&square, grip, grip + QPoint(4000, 0));
    QCOMPARE(square.length(), 1210);
    QCOMPARE(square.boundRect().right(), 1024 + 605);
    QCOMPARE(square.boundRect().bottom(), 768 + 302);
    // The grip moves at half the pointer's pace, so shortening takes several pulls to
    // the pivot; none goes below 300.
    int before = 0;
    // Pulls until one no longer changes the length. Starting "before" at 0 guarantees a first
    // round, and the zones are read anew each time because they move with the edge.
    while (square.length() != before) {
        before = square.length();
        drag(&square, square.resizeArea().center(), square.pivotPoint());
        QVERIFY(square.length() >= 300);
    }
    QCOMPARE(square.length(), 300);
    QCOMPARE(square.boundRect().right(), 1024 + 150);
    QCOMPARE(square.boundRect().left(), 1024 - 177);
}

void tst_measuretools::setSquareMenuZone()
{
    Sanjiaochi square;
    const QRect b = square.boundRect();
    const int mid = (b.left() + b.right()) / 2;
    QCOMPARE(square.menuArea().center().x(), mid);
    const QPoint grip = square.resizeArea().center();
    drag(&square, grip, grip + QPoint(40, 0), 2);
    const QRect after = square.boundRect();
    QVERIFY(after.right() > b.right());
    QCOMPARE(square.menuArea().left(), (after.left() + after.right()) / 2);
    // Both zones keep a fixed distance from the right edge, 123 and 63 pixels, so they must move
    // along with it when the length changes.
    QCOMPARE(square.rotateArea().left(), after.right() - 123);
    QCOMPARE(square.resizeArea().left(), after.right() - 63);
}

KOVA_TEST_MAIN(tst_measuretools)
#include "tst_measuretools.moc"
