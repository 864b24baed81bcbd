/*
 * Tests the line item from its free helper functions up to the bytes of its record. The helpers
 * for head size, label text, label point and head geometry are checked with plain numbers first,
 * and the later tests rely on the same numbers in boxes and pixels. Lines are made by feeding
 * press, move and release, as a tool would. The release fixes the box, the centre and each end's
 * offset from the centre, and moving, scaling, undo and replay work from those. The screen size
 * and default line are globals, set or reset around each test.
 */
#include "tests/support/KovaTest.h"

#include "board/BoardItemOrder.h"
#include "items/ezPaintLine.h"
#include "main/ProgramGlobals.h"
#include "tests/items/ShapeTestKit.h"
#include "tests/support/FakeBoardView.h"

#include <cmath>

// The line item: drawing it, its box, arrow heads and measuring label, resizing within
// its limits, its record and its place in the history.
class tst_ezPaintLine : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void headSize_data();
    void headSize();
    void measureLabel_data();
    void measureLabel();
    void measureLabelPoint_data();
    void measureLabelPoint();
    void arrowHeadGeometry_data();
    void arrowHeadGeometry();
    void arrowHeadIsSquareToTheLine();

    void lineToolsDrawPlainLines_data();
    void lineToolsDrawPlainLines();
    void clickWithoutMoveIsAPoint();
    void boxMakesRoom_data();
    void boxMakesRoom();

    void headsFollowTheMode_data();
    void headsFollowTheMode();
    void measuringLabelInTheLineColour();
    void measuringLabelKeepsOffTheLeftEdge();

    void cornerResizeOntoTheAnchorDoesNothing();
    void cornerResizeScalesFromTheAnchorAndUndoes();
    void edgeResizeLimits_data();
    void edgeResizeLimits();

    void moveCentreAndGroupScaling();
    void rerunPlainStepMovesBackByTheMoveOffset();
    void replayRedrawsTheLine();
    void placedSnapshotRestoresTheEnds();

    void recordBytes();
    void fractionalEndsRoundTrip();
    void shortRecordFailsCleanly();
    void endsThatAreNoNumbersAreDamage();

private:
    std::unique_ptr<FakeBoardView> m_view;
};

namespace {
// Goes through the real mouse events, so the returned line is finished: it has its box, its
// offsets and one history record. Tests of modes and pens start here, because the line tools give
// mode 0.
ezPaintLine drawnLine(const QPoint &from, const QPoint &to, int mode = 0, int penWidth = 2)
{
    PenStyle style;
    style.penWidth = penWidth;
    ezPaintLine line(style, from.x(), from.y(), mode);
    dragOut(line, from, to);
    return line;
}
}

// The screen size bounds how far a line may be resized and where a label may stand, so it is set
// before each test.
void tst_ezPaintLine::init()
{
    m_view = std::make_unique<FakeBoardView>();
    ScreenWidth = 1920;
    ScreenHeight = 1080;
}

// The line tools start from the shared DefaultLineItem, and a mode left on it would leak into the
// next test.
void tst_ezPaintLine::cleanup()
{
    m_view.reset();
    resetProgramGlobals();
    resetItemOrders();
    resetDefaultLineItem();
}

void tst_ezPaintLine::headSize_data()
{
    QTest::addColumn<QPointF>("end");
    QTest::addColumn<float>("size");
    // The size goes up in steps with the line's length, and a limit belongs to the smaller size:
    // 20 px still gives 3 and 60 px still gives 6.
    QTest::newRow("20 px") << QPointF(120, 100) << 3.0f;
    QTest::newRow("21 px") << QPointF(121, 100) << 6.0f;
    QTest::newRow("60 px") << QPointF(100, 160) << 6.0f;
    QTest::newRow("61 px") << QPointF(100, 161) << 9.0f;
    // 12 across and 16 down is a length of 20, so the length counts and not the longer side.
    QTest::newRow("20 px slanted") << QPointF(112, 116) << 3.0f;
}

void tst_ezPaintLine::headSize()
{
    QFETCH(QPointF, end);
    QFETCH(float, size);
    QCOMPARE(lineHeadSize(100, 100, float(end.x()), float(end.y())), size);
}

void tst_ezPaintLine::measureLabel_data()
{
    QTest::addColumn<QPointF>("end");
    QTest::addColumn<QString>("label");
    QTest::newRow("532 px") << QPointF(632, 100) << "100CM";
    QTest::newRow("532 px down") << QPointF(100, 632) << "100CM";
    // 532 px to 100 units is 5.32 px each. 5 px is 0.94 and 10 px is 1.88, and both are cut down,
    // not rounded.
    QTest::newRow("5 px") << QPointF(105, 100) << "0CM";
    QTest::newRow("10 px is one") << QPointF(106, 108) << "1CM";
    QTest::newRow("no length") << QPointF(100, 100) << "0CM";
}

void tst_ezPaintLine::measureLabel()
{
    QFETCH(QPointF, end);
    QFETCH(QString, label);
    QCOMPARE(::measureLabel(100, 100, float(end.x()), float(end.y())), label);
}

void tst_ezPaintLine::measureLabelPoint_data()
{
    QTest::addColumn<QPointF>("start");
    QTest::addColumn<QPointF>("end");
    QTest::addColumn<QPoint>("point");
    // Pen width 2 throughout: half a pen is 1.
    QTest::newRow("left to right") << QPointF(100, 200) << QPointF(300, 200) << QPoint(86, 199);
    // A rightward line's label starts half a pen and 13 px left of the start: 100 - 1 - 13 = 86.
    // From a start at 10 that would be -4, and the label moves 14 right to 10. At 11 it is left at
    // -3, so the limit looks at the line's end and not at the label.
    QTest::newRow("left end at 10 shifts right") << QPointF(10, 200) << QPointF(300, 200)
                                                 << QPoint(10, 199);
    QTest::newRow("left end at 11 stays") << QPointF(11, 200) << QPointF(300, 200)
                                          << QPoint(-3, 199);
    // 1910 - 14 = 1896, moved a further 20 left to keep room for the text.
    QTest::newRow("at the right screen edge shifts left")
        << QPointF(1910, 200) << QPointF(1915, 250) << QPoint(1876, 199);
    // 8 - 1 = 7 would put the baseline too close to the top, so it drops by 10 to 17.
    QTest::newRow("start near the top drops") << QPointF(100, 8) << QPointF(300, 50)
                                              << QPoint(86, 17);
    // A leftward line takes its label from its end, which is then the left one, and half a pen is
    // added instead of taken away: 100 + 1 - 13 = 88 and 150 + 1 = 151.
    QTest::newRow("right to left, from the end") << QPointF(300, 200) << QPointF(100, 150)
                                                 << QPoint(88, 151);
    QTest::newRow("right to left, end near the top") << QPointF(300, 200) << QPointF(100, 5)
                                                     << QPoint(88, 16);
}

void tst_ezPaintLine::measureLabelPoint()
{
    QFETCH(QPointF, start);
    QFETCH(QPointF, end);
    QFETCH(QPoint, point);
    QCOMPARE(::measureLabelPoint(float(start.x()), float(start.y()), float(end.x()),
                                 float(end.y()), 2, 1920),
             point);
}

void tst_ezPaintLine::arrowHeadGeometry_data()
{
    QTest::addColumn<QPointF>("tip");
    QTest::addColumn<QPointF>("other");
    QTest::addColumn<float>("half");
    QTest::addColumn<QPointF>("base");
    QTest::addColumn<QPointF>("cornerA");
    QTest::addColumn<QPointF>("cornerB");
    // The base centre lies half a head from the tip toward the other end, and the corners half a
    // head to either side of it. Corner A is the upper one when the line leaves the tip to the
    // right, and it turns with the line: for a line going up it is the left one.
    QTest::newRow("level, other to the right")
        << QPointF(100, 100) << QPointF(200, 100) << 4.5f
        << QPointF(104.5, 100) << QPointF(104.5, 95.5) << QPointF(104.5, 104.5);
    QTest::newRow("upright, other above")
        << QPointF(100, 100) << QPointF(100, 50) << 1.5f
        << QPointF(100, 98.5) << QPointF(98.5, 98.5) << QPointF(101.5, 98.5);
    // Half a head of 3 along a 45 degree line is 3 * sqrt(0.5), about 2.12, in x and in y. From
    // the base centre one corner adds it in x and subtracts it in y, so that corner is level with
    // the tip.
    const double d = 3 * std::sqrt(0.5);
    QTest::newRow("down the diagonal")
        << QPointF(100, 100) << QPointF(200, 200) << 3.0f
        << QPointF(100 + d, 100 + d) << QPointF(100 + 2 * d, 100) << QPointF(100, 100 + 2 * d);
    QTest::newRow("up the diagonal")
        << QPointF(200, 200) << QPointF(100, 100) << 3.0f
        << QPointF(200 - d, 200 - d) << QPointF(200 - 2 * d, 200) << QPointF(200, 200 - 2 * d);
}

void tst_ezPaintLine::arrowHeadGeometry()
{
    QFETCH(QPointF, tip);
    QFETCH(QPointF, other);
    QFETCH(float, half);
    QFETCH(QPointF, base);
    QFETCH(QPointF, cornerA);
    QFETCH(QPointF, cornerB);
    const ArrowHead head = arrowHead(tip, other, half);
    // Compared with a tolerance, since the diagonal rows have no exact value in binary.
    auto near = [](const QPointF &a, const QPointF &b) {
        return std::fabs(a.x() - b.x()) < 1e-4 && std::fabs(a.y() - b.y()) < 1e-4;
    };
    QVERIFY2(near(head.base, base), qPrintable(QStringLiteral("%1,%2").arg(head.base.x()).arg(head.base.y())));
    QVERIFY(near(head.cornerA, cornerA));
    QVERIFY(near(head.cornerB, cornerB));
}

void tst_ezPaintLine::arrowHeadIsSquareToTheLine()
{
    // A 3-4-5 slope in each quadrant: the base centre half a head from the tip toward the
    // other end, the corners half a head either side and square to the line.
    const QPointF tip(50, 50);
    // Each other end is 30 by 40 away, a length of 50, once in each quadrant where a sign could go
    // wrong.
    for (const QPointF &other : {QPointF(80, 10), QPointF(20, 10), QPointF(20, 90), QPointF(80, 90)}) {
        const ArrowHead head = arrowHead(tip, other, 4.5f);
        const QPointF toBase = head.base - tip;
        const QPointF toOther = other - tip;
        QVERIFY(std::fabs(std::hypot(toBase.x(), toBase.y()) - 4.5) < 1e-4);
        // A positive dot product means the base is on the side of the other end. The length check
        // alone would also pass for a head pointing backwards.
        QVERIFY(toBase.x() * toOther.x() + toBase.y() * toOther.y() > 0);
        for (const QPointF &corner : {head.cornerA, head.cornerB}) {
            const QPointF side = corner - head.base;
            QVERIFY(std::fabs(std::hypot(side.x(), side.y()) - 4.5) < 1e-4);
            QVERIFY(std::fabs(side.x() * toBase.x() + side.y() * toBase.y()) < 1e-3);
        }
    }
}

void tst_ezPaintLine::lineToolsDrawPlainLines_data()
{
    QTest::addColumn<int>("tool");
    QTest::newRow("line tool") << 200;
    QTest::newRow("second line tool") << 320;
}

void tst_ezPaintLine::lineToolsDrawPlainLines()
{
    QFETCH(int, tool);
    // The tools copy their mode from this default, so it must be plain before the press for the
    // check below to mean anything.
    QCOMPARE(DefaultLineItem.mode(), 0);
    std::unique_ptr<ezPaint> item = pressTool(tool, 100, 120);
    QVERIFY(item);
    QCOMPARE(item->typeCode(), 406);
    auto *line = dynamic_cast<ezPaintLine *>(item.get());
    QVERIFY(line);
    QCOMPARE(line->mode(), 0);

    // The answer turns true only at the release, when the item is complete.
    QVERIFY(!feed(*line, QEvent::MouseButtonPress, 100, 120));
    QVERIFY(!feed(*line, QEvent::MouseMove, 250, 200));
    QVERIFY(!feed(*line, QEvent::MouseMove, 300, 220));
    QVERIFY(feed(*line, QEvent::MouseButtonRelease, 300, 220));

    QCOMPARE(line->lineStart(), QPointF(100, 120));
    QCOMPARE(line->lineEnd(), QPointF(300, 220));
    // Pen 2 is thin: a 3 px pen, 1 px margin.
    QCOMPARE(line->box(), QRect(QPoint(99, 119), QPoint(301, 221)));
    QCOMPARE(line->rotationCentre(), QPoint(200, 170));
    // An offset is the centre minus the end: (200, 170) - (100, 120) = (100, 50). The other end
    // gives the same with both signs turned.
    QCOMPARE(line->startOffset(), QPoint(100, 50));
    QCOMPARE(line->endOffset(), QPoint(-100, -50));
    QCOMPARE(recordKindsOf(*line), QVector<int>{1});
    // Each step is the event type and its position. In Qt's numbering 2 is a press, 5 a move and 3
    // a release, so every move is kept and not just the last.
    QCOMPARE(stepTexts(line->history().record(1)),
             QStringList({"2:100,120", "5:250,200", "5:300,220", "3:300,220"}));
}

void tst_ezPaintLine::clickWithoutMoveIsAPoint()
{
    std::unique_ptr<ezPaint> item = pressTool(200, 50, 60);
    QVERIFY(!feed(*item, QEvent::MouseButtonPress, 50, 60));
    QVERIFY(feed(*item, QEvent::MouseButtonRelease, 50, 60));
    auto *line = static_cast<ezPaintLine *>(item.get());
    QCOMPARE(line->lineStart(), QPointF(50, 60));
    QCOMPARE(line->lineEnd(), QPointF(50, 60));
    // Even with no length the box has the pen's margin on each side, so a point is still three
    // pixels wide.
    QCOMPARE(line->box(), QRect(QPoint(49, 59), QPoint(51, 61)));
    const QImage image = render(*line, 100, 100);
    QVERIFY(isInk(image.pixel(50, 60)));
    QCOMPARE(pixelsWhere(image, isInk), QRect(QPoint(49, 59), QPoint(51, 61)) & pixelsWhere(image, isInk));
    // The ink in the whole image equals the ink in a patch of 5 by 5 around the point, so nothing
    // was drawn elsewhere.
    QCOMPARE(countWhere(image, isInk, QRect(0, 0, 100, 100)),
             countWhere(image, isInk, QRect(QPoint(48, 58), QPoint(52, 62))));
}

void tst_ezPaintLine::boxMakesRoom_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("penWidth");
    QTest::addColumn<QRect>("box");
    // The line runs from (100, 100) to (200, 150): longer than 60 px, so heads are 9.
    QTest::newRow("plain") << 0 << 2 << QRect(QPoint(99, 99), QPoint(201, 151));
    // The margin is half the pen, 3 here instead of 1.
    QTest::newRow("plain, wide pen") << 0 << 6 << QRect(QPoint(97, 97), QPoint(203, 153));
    // The label gets 16 px on all sides besides the pen: 100 - 1 - 16 = 83 and 200 + 17 = 217.
    QTest::newRow("measuring") << 4096 << 2 << QRect(QPoint(83, 83), QPoint(217, 167));
    // Half a head of 9 is added to the pen's margin: 100 - 1 - 4.5 = 94.5 and 200 + 5.5 = 205.5,
    // both truncated. One head makes room at both ends, so this box and the next are equal.
    QTest::newRow("head at the start") << 1 << 2 << QRect(QPoint(94, 94), QPoint(205, 155));
    QTest::newRow("head at the end") << 16 << 2 << QRect(QPoint(94, 94), QPoint(205, 155));
    QTest::newRow("other bits do nothing") << 2 << 2 << QRect(QPoint(99, 99), QPoint(201, 151));
}

void tst_ezPaintLine::boxMakesRoom()
{
    QFETCH(int, mode);
    QFETCH(int, penWidth);
    QFETCH(QRect, box);
    const ezPaintLine line = drawnLine(QPoint(100, 100), QPoint(200, 150), mode, penWidth);
    QCOMPARE(line.box(), box);
    QCOMPARE(line.rotationCentre(), roundedMidpoint(box.topLeft(), box.bottomRight()));
}

void tst_ezPaintLine::headsFollowTheMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("startHead");
    QTest::addColumn<bool>("endHead");
    QTest::addColumn<bool>("label");
    QTest::newRow("plain") << 0 << false << false << false;
    QTest::newRow("start") << 1 << true << false << false;
    QTest::newRow("end") << 16 << false << true << false;
    QTest::newRow("both") << 17 << true << true << false;
    QTest::newRow("measuring has no heads") << 4096 << false << false << true;
    // The label needs the mode to be exactly 4096. With a head bit added the line is drawn as an
    // arrow and the label is gone.
    QTest::newRow("measuring with a head bit is arrowed") << 4097 << true << false << false;
}

void tst_ezPaintLine::headsFollowTheMode()
{
    QFETCH(int, mode);
    QFETCH(bool, startHead);
    QFETCH(bool, endHead);
    QFETCH(bool, label);
    // Read back from a record, as lines with heads reach the board.
    const ezPaintLine drawn = drawnLine(QPoint(100, 300), QPoint(300, 300), mode, 1);
    std::unique_ptr<ezPaint> line = readItem(406, recordOf(drawn));
    QVERIFY(line);
    const QImage image = render(*line);
    // Inside each head's triangle, off the line itself (heads are 9 px: 4.5 each side).
    QCOMPARE(isInk(image.pixel(103, 298)), startHead);
    // At x 103 the head is 3 px to either side of the line, so rows 298 and 302 lie within it,
    // while a line one pixel wide at y 300 covers neither. The pair at x 297 does the same for the
    // other end.
    QCOMPARE(isInk(image.pixel(103, 302)), startHead);
    QCOMPARE(isInk(image.pixel(297, 298)), endHead);
    QCOMPARE(isInk(image.pixel(297, 302)), endHead);
    QVERIFY(isInk(image.pixel(200, 300)));
    QCOMPARE(!pixelsWhere(image, isRed).isNull(), label);
}

void tst_ezPaintLine::measuringLabelInTheLineColour()
{
    // Takes the label off its usual red, so a label that ignored the view's colour would be caught
    // by the red check further down.
    m_view->labelColour = QColor(0, 160, 0);
    const ezPaintLine line = drawnLine(QPoint(100, 300), QPoint(632, 300), 4096, 1);
    ezPaintLine copy(line);
    const QImage image = render(copy);
    auto isGreen = [](QRgb c) { return qGreen(c) > 120 && qRed(c) < 90 && qBlue(c) < 90; };
    const QRect label = pixelsWhere(image, isGreen);
    // Baseline point (100 - 0 - 13, 300 - 0): the text stands on it and runs right.
    QVERIFY(!label.isNull());
    // A few pixels of slack, since a glyph need not begin exactly at its baseline point.
    QVERIFY2(label.left() >= 87 && label.left() <= 90, qPrintable(QString::number(label.left())));
    QVERIFY(label.bottom() >= 296 && label.bottom() <= 302);
    QVERIFY(label.top() >= 284);
    QVERIFY(label.width() > 25);   // "100CM", five characters
    QVERIFY(pixelsWhere(image, isRed).isNull());
    QCOMPARE(::measureLabel(100, 300, 632, 300), QStringLiteral("100CM"));
}

void tst_ezPaintLine::measuringLabelKeepsOffTheLeftEdge()
{
    // The two lines differ only in being 50 px apart. The one starting at 10 has its label pushed
    // 14 px right, which leaves 50 - 14 = 36 between the labels, and comparing the two cancels out
    // the font's own margins.
    ezPaintLine atEdge = drawnLine(QPoint(10, 300), QPoint(300, 300), 4096, 1);
    ezPaintLine inside = drawnLine(QPoint(60, 300), QPoint(350, 300), 4096, 1);
    const QRect edgeLabel = pixelsWhere(render(atEdge), isRed);
    const QRect insideLabel = pixelsWhere(render(inside), isRed);
    QVERIFY(!edgeLabel.isNull() && !insideLabel.isNull());
    // Without the shift the label would start 50 px left of the other one; it starts 36.
    QCOMPARE(insideLabel.left() - edgeLabel.left(), 36);
    QVERIFY(edgeLabel.left() >= 10);
}

void tst_ezPaintLine::cornerResizeOntoTheAnchorDoesNothing()
{
    ezPaintLine line = drawnLine(QPoint(100, 100), QPoint(200, 200));
    QCOMPARE(line.box(), QRect(QPoint(99, 99), QPoint(201, 201)));
    pressHandle(line, true, 2);
    // The bottom-right handle pivots on the top-left corner (99, 99).
    QVERIFY(!moveHandle(line, true, 2, QPoint(99, 250)));
    QVERIFY(!moveHandle(line, true, 2, QPoint(250, 99)));
    QMouseEvent release = mouse(QEvent::MouseButtonRelease, 250, 99);
    // The release after refused moves answers false too, and no resize record is added, so there
    // is nothing to undo.
    QVERIFY(!line.cornerResizeEvent(&release, 2));
    QCOMPARE(line.lineStart(), QPointF(100, 100));
    QCOMPARE(line.lineEnd(), QPointF(200, 200));
    QCOMPARE(recordKindsOf(line), QVector<int>{1});
}

void tst_ezPaintLine::cornerResizeScalesFromTheAnchorAndUndoes()
{
    ezPaintLine line = drawnLine(QPoint(100, 100), QPoint(200, 200));
    QVERIFY(resizeBy(line, true, 2, {QPoint(301, 301)}));
    // Grabbed at (201, 201), 102 px from the anchor (99, 99); now 202 px.
    const double f = 202.0 / 102.0;
    // An end keeps its direction from the anchor and its distance is multiplied by f, about 1.98.
    // The start was 1 px away and lands near 100.98, the end was 101 px away and lands near
    // 299.02.
    QVERIFY(std::fabs(line.lineStart().x() - (99 + 1 * f)) < 1e-3);
    QVERIFY(std::fabs(line.lineEnd().x() - (99 + 101 * f)) < 1e-3);
    QVERIFY(std::fabs(line.lineEnd().y() - (99 + 101 * f)) < 1e-3);
    // 299.02 and a margin of 1 truncate to 300, so the box ends one pixel short of the pointer at
    // 301.
    QCOMPARE(line.box().bottomRight(), QPoint(300, 300));
    QCOMPARE(recordKindsOf(line), QVector<int>({1, 6}));
    // After the events the record holds the ends and offsets from before the resize. Undo puts
    // those back exactly, where dividing by the factor would leave rounding errors. The release
    // step has the corner the box settled on, not the pointer.
    QCOMPARE(stepTexts(line.history().record(2)),
             QStringList({"0:2,4", "2:201,201", "5:301,301", "3:300,300", "0:100,100",
                          "0:200,200", "0:50,50", "0:-50,-50"}));

    QVERIFY(line.undoRedo(true));
    QCOMPARE(line.lineStart(), QPointF(100, 100));
    QCOMPARE(line.lineEnd(), QPointF(200, 200));
    QCOMPARE(line.box(), QRect(QPoint(99, 99), QPoint(201, 201)));
    QVERIFY(line.undoRedo(false));
    QVERIFY(std::fabs(line.lineEnd().x() - (99 + 101 * f)) < 1e-3);
}

void tst_ezPaintLine::edgeResizeLimits_data()
{
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<int>("width");
    // The line (100, 100)-(140, 140) with a 1 px pen has the box (99, 99)-(141, 141) round
    // (120, 120); the handle is grabbed at (141, 141), 21 px out in x and y.
    QTest::newRow("box 9 px wide") << QPoint(124, 124) << true << 42;
    // The centre stays at 120 and the ends scale by the pointer's distance over 21. At 124 they
    // are 20 * 4 / 21 = 3.8 away, the box would run from 115 to 124, and the size is refused.
    QTest::newRow("box 3 px wide") << QPoint(121, 121) << false << 3;
    // At 121 the ends are 0.95 away and the box runs from 118 to 121. This one is accepted, unlike
    // the wider box above.
    QTest::newRow("box 13 px wide") << QPoint(126, 126) << false << 13;
    // 1080 px out is over 51 times the grabbed distance, which makes the line more than 2000 px
    // wide on a screen of 1920.
    QTest::newRow("wider than the screen") << QPoint(1200, 1200) << true << 42;
    QTest::newRow("higher than the screen, not wider") << QPoint(120 + 21 * 30, 120 + 21 * 50)
                                                       << true << 42;
    // 42 px out is twice 21, so the ends are at 80 and 160 and the box runs from 79 to 161.
    QTest::newRow("twice the size") << QPoint(162, 162) << false << 82;
}

void tst_ezPaintLine::edgeResizeLimits()
{
    QFETCH(QPoint, pointer);
    QFETCH(bool, refused);
    QFETCH(int, width);
    ScreenHeight = 1500;
    if (QByteArray(QTest::currentDataTag()).startsWith("higher"))
        ScreenHeight = 1000;
    ezPaintLine line = drawnLine(QPoint(100, 100), QPoint(140, 140), 0, 1);
    QCOMPARE(line.box(), QRect(QPoint(99, 99), QPoint(141, 141)));
    pressHandle(line, false, 2);
    moveHandle(line, false, 2, pointer);
    // Right minus left, one less than the number of columns. A refused resize still shows the 42
    // it began with.
    QCOMPARE(line.box().right() - line.box().left(), width);
    if (refused) {
        QCOMPARE(line.lineStart(), QPointF(100, 100));
        QCOMPARE(line.lineEnd(), QPointF(140, 140));
    } else {
        QVERIFY(line.lineStart() != QPointF(100, 100));
    }
    // Whatever the answer, the ends stay symmetric about the centre and are numbers.
    QVERIFY(std::isfinite(line.lineStart().x()) && std::isfinite(line.lineEnd().y()));
    // The centre is (120, 120), so the two x values add up to 240 whether the resize was taken or
    // not.
    QVERIFY(std::fabs(line.lineStart().x() + line.lineEnd().x() - 240) < 1e-3);
}

void tst_ezPaintLine::moveCentreAndGroupScaling()
{
    ezPaintLine line = drawnLine(QPoint(100, 100), QPoint(200, 150));
    // The start goes to the given point and the end follows by the same (50, 30), so length and
    // slope do not change.
    line.moveTo(150, 130);
    QCOMPARE(line.startPoint(), QPoint(150, 130));
    QCOMPARE(line.lineStart(), QPointF(150, 130));
    QCOMPARE(line.lineEnd(), QPointF(250, 180));
    QCOMPARE(line.box(), QRect(QPoint(149, 129), QPoint(251, 181)));
    QCOMPARE(line.rotationCentre(), QPoint(200, 155));

    // The offsets were taken at the release: centre (150, 125) then.
    line.setCentre(500, 400);
    // An end is the centre minus its offset: 500 - 50 = 450 and 400 - 25 = 375. The line's
    // position before the call plays no part.
    QCOMPARE(line.lineStart(), QPointF(450, 375));
    QCOMPARE(line.lineEnd(), QPointF(550, 425));
    QCOMPARE(line.rotationCentre(), QPoint(500, 400));

    line.setAnchor(0, 0);
    // Anchor minus end, so for an anchor at the origin the values are the ends with their signs
    // turned.
    QCOMPARE(line.anchorOffsets(), QVector<QPointF>({QPointF(-450, -375), QPointF(-550, -425)}));
    line.scaleFromAnchor(2, 0, 0);
    QCOMPARE(line.lineStart(), QPointF(900, 750));
    QCOMPARE(line.lineEnd(), QPointF(1100, 850));
    // The offsets keep the scale, so a second step scales the scaled line.
    line.scaleFromAnchor(0.5f, 10, 10);
    // The offsets had grown to (-900, -750) in the first step. Half of that from the new anchor is
    // 10 + 450 = 460 and 10 + 375 = 385.
    QCOMPARE(line.lineStart(), QPointF(460, 385));
    QCOMPARE(line.startOffset(), line.rotationCentre() - QPoint(460, 385));
}

void tst_ezPaintLine::rerunPlainStepMovesBackByTheMoveOffset()
{
    ezPaintLine line = drawnLine(QPoint(100, 100), QPoint(200, 150));
    QMouseEvent press = mouse(QEvent::MouseButtonPress, 150, 120);
    QMouseEvent move = mouse(QEvent::MouseMove, 180, 160);
    QMouseEvent release = mouse(QEvent::MouseButtonRelease, 180, 160);
    line.dragEvent(&press);
    line.dragEvent(&move);
    line.dragEvent(&release);
    QCOMPARE(line.lineStart(), QPointF(130, 140));
    // The drag's whole distance, (180, 160) - (150, 120), kept after the release so that a rerun
    // can take it off again.
    QCOMPARE(line.moveOffset(), QPoint(30, 40));

    QEvent plain(QEvent::None);
    // The same plain event does nothing outside a rerun. Only with the flag set does it move the
    // line back to where it was drawn.
    QVERIFY(!line.creationInput(&plain));
    QCOMPARE(line.lineStart(), QPointF(130, 140));
    line.setRerunning(true);
    QVERIFY(line.creationInput(&plain));
    QCOMPARE(line.lineStart(), QPointF(100, 100));
    QCOMPARE(line.lineEnd(), QPointF(200, 150));
    QCOMPARE(line.box(), QRect(QPoint(99, 99), QPoint(201, 151)));
}

void tst_ezPaintLine::replayRedrawsTheLine()
{
    ezPaintLine line = drawnLine(QPoint(100, 100), QPoint(200, 150));
    const int records = line.history().count();
    int calls = 0;
    // The count goes up only for a call that answers false, and the limit of 10 keeps a replay
    // that never finishes from hanging the test.
    while (!line.replayStep(1) && calls < 10)
        ++calls;
    QCOMPARE(calls, 2);   // press, move, then the release completes it
    QCOMPARE(line.lineStart(), QPointF(100, 100));
    QCOMPARE(line.lineEnd(), QPointF(200, 150));
    QCOMPARE(line.startOffset(), QPoint(50, 25));
    QCOMPARE(line.history().count(), records);   // replay records nothing
}

void tst_ezPaintLine::placedSnapshotRestoresTheEnds()
{
    const ezPaintLine drawn = drawnLine(QPoint(100, 100), QPoint(200, 150));
    ezPaintLine placed(drawn);
    // A copy has no drawing events of its own, so its creation is recorded as a Placed snapshot of
    // its state.
    placed.recordCreation();
    const ezOpRecord *creation = placed.history().record(1);
    QCOMPARE(creation->kind, int(ezOpRecord::Placed));
    // The line's own part comes last in the snapshot, after the steps common to all items, so the
    // ends are the last two.
    QCOMPARE(stepTexts(creation).mid(creation->steps.size() - 2),
             QStringList({"0:100,100", "0:200,150"}));
    placed.moveTo(400, 400);
    // The answer is the number of steps used. It equals the size of the record, so nothing in the
    // snapshot was passed over.
    QCOMPARE(placed.applyRecord(), creation->steps.size());
    QCOMPARE(placed.lineStart(), QPointF(100, 100));
    QCOMPARE(placed.lineEnd(), QPointF(200, 150));
    QCOMPARE(placed.box(), drawn.box());

    // A drawn line has no snapshot to restore.
    ezPaintLine again = drawnLine(QPoint(1, 2), QPoint(3, 4));
    // Its record holds the events of the drag, so zero steps are used.
    QCOMPARE(again.applyRecord(), 0);
}

void tst_ezPaintLine::recordBytes()
{
    ezPaintLine line = drawnLine(QPoint(10, 20), QPoint(70, 100), 17, 3);
    const QByteArray bytes = recordOf(line);
    // Box (10 - 2 - 4.5, ...) truncated: (3, 13) to (76, 106), centre (40, 60).
    QCOMPARE(line.rotationCentre(), QPoint(40, 60));
    // The order is the mode, both ends as floats, the two offsets, then the part common to all
    // items. The centre (40, 60) minus the start (10, 20) gives (30, 40).
    const QByteArray expected = Bytes()
                                    .i32(17)
                                    .f32(10).f32(20).f32(70).f32(100)
                                    .point(30, 40).point(-30, -40)
                                    .raw(baseRecordOf(line))
                                    .b;
    QCOMPARE(bytes, expected);

    QDataStream::Status status = QDataStream::Ok;
    std::unique_ptr<ezPaint> read = readItem(406, bytes, &status);
    QCOMPARE(status, QDataStream::Ok);
    auto *copy = dynamic_cast<ezPaintLine *>(read.get());
    QVERIFY(copy);
    QCOMPARE(copy->mode(), 17);
    QCOMPARE(copy->lineEnd(), QPointF(70, 100));
    QCOMPARE(copy->box(), line.box());
    // Equal bytes after reading and writing show that no field was lost or changed, including ones
    // with no getter checked here.
    QCOMPARE(recordOf(*copy), bytes);
}

void tst_ezPaintLine::fractionalEndsRoundTrip()
{
    ezPaintLine line = drawnLine(QPoint(100, 100), QPoint(200, 200));
    resizeBy(line, true, 2, {QPoint(250, 233)});
    // Makes sure the resize did leave a fraction. With whole numbers the test would pass even if
    // the ends were stored as ints.
    QVERIFY(line.lineEnd().x() != std::floor(line.lineEnd().x()));
    const QByteArray bytes = recordOf(line);
    QDataStream::Status status = QDataStream::Ok;
    std::unique_ptr<ezPaint> read = readItem(406, bytes, &status);
    QCOMPARE(status, QDataStream::Ok);
    auto *copy = static_cast<ezPaintLine *>(read.get());
    QCOMPARE(copy->lineEnd(), line.lineEnd());
    QCOMPARE(recordOf(*copy), bytes);
}

void tst_ezPaintLine::shortRecordFailsCleanly()
{
    const QByteArray bytes = recordOf(drawnLine(QPoint(10, 20), QPoint(70, 100)));
    // 2 bytes end inside the mode and 12 inside the four floats, which take bytes 4 to 19. The
    // other two stop further on, so more than one stage of the reading is cut off.
    for (int cut : {2, 12, 30, 40}) {
        QDataStream::Status status = QDataStream::Ok;
        std::unique_ptr<ezPaint> read = readItem(406, bytes.left(cut), &status);
        // An item is returned even from a broken record, so a caller has to look at the status and
        // not at the pointer.
        QVERIFY(read);
        QVERIFY(status != QDataStream::Ok);
    }
}

void tst_ezPaintLine::endsThatAreNoNumbersAreDamage()
{
    const ezPaintLine line = drawnLine(QPoint(10, 20), QPoint(70, 100));
    const QByteArray tail = baseRecordOf(line);
    // Ends past any screen, where rounding them to an int would overflow, as well.
    for (float bad : {std::nanf(""), INFINITY, -INFINITY, 3e9f, -1000001.0f}) {
        // The bad value goes in as the start's y, with the rest of the record sound, so only that
        // value can cause the refusal. 3e9 is beyond the largest int, 2147483647. -1000001 would
        // still fit an int, so the accepted range is narrower than the type's.
        const QByteArray bytes = Bytes().i32(0).f32(10).f32(bad).f32(70).f32(100)
                                     .point(30, 40).point(-30, -40).raw(tail).b;
        QDataStream::Status status = QDataStream::Ok;
        readItem(406, bytes, &status);
        // Corrupt data and not a short read: the bytes are all there, and it is their value that
        // is refused.
        QCOMPARE(status, QDataStream::ReadCorruptData);
    }
}

KOVA_TEST_MAIN(tst_ezPaintLine)
#include "tst_ezPaintLine.moc"
