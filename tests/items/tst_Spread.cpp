/*
 * Checks the spray item by feeding it hand-made mouse and timer events and comparing its dabs,
 * timer, box, pixels and record bytes with expected values. Events go in through creationInput(),
 * and small helpers turn the resulting dabs back into points or pattern numbers that can be
 * compared. Ticks are handed over directly instead of waiting for an event loop, so the number of
 * dabs in a test is exact. Two things outlive a test: the global SprayDabCounter, which picks the
 * next dab's pattern and is reset by init(), and m_owner, on which the sprays register their
 * timers.
 */
#include "items/Spread.h"

#include "board/ItemClassTable.h"
#include "board/ToolContext.h"
#include "tests/board/ItemProbe.h"
#include "tests/items/ItemRecordBytes.h"
#include "tests/support/FakeBoardView.h"
#include "tests/support/KovaTest.h"

#include <QAbstractEventDispatcher>
#include <QPainter>
#include <QTimerEvent>

// The spray: dabs from the press, the moves and its timer, the scatter patterns in turn,
// its timer's life, painting, moving, its record and its replay.
class tst_Spread : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void scatterTable();
    void dabPattern_data();
    void dabPattern();
    void drawingConstructor();
    void dabsFromPressMovesAndTimer();
    void twentySixthDabReusesPatternZero();
    void restingPenKeepsSpraying();
    void release();
    void tap();
    void abandonedSprayLeavesTheCounter();
    void emptyAndCopiedSprays();
    void painting();
    void incrementalPainting();
    void replayCursor_data();
    void replayCursor();
    void replayShowsTheDabsSoFar();
    void dabsTravelWithTheSpray_data();
    void dabsTravelWithTheSpray();
    void placedSprayComesBack();
    void recordBytes();
    void damagedRecords_data();
    void damagedRecords();
    void itemTable();

private:
    PenStyle m_style;
    // A count such as timersOf(&m_owner).size() == 1 relies on the sprays of earlier tests having
    // stopped their timers when they were destroyed.
    QObject m_owner;
};

namespace {

// The result is creationInput()'s own: false while the spray is still being drawn, true once the
// release has finished it.
bool feed(ezPaint &item, QEvent::Type type, int x, int y)
{
    QMouseEvent e = mouse(type, x, y);
    return item.creationInput(&e);
}

// An id of 0 stands for the spray's current timer, looked up at the moment of the call. After the
// release that lookup gives -1, so a test that wants a late tick has to save the id beforehand and
// pass it in.
bool tick(Spread &spray, int id = 0)
{
    QTimerEvent e(id ? id : spray.timerId());
    return spray.creationInput(&e);
}

// Asks the dispatcher rather than the spray, so a timer that was not stopped shows up even when
// timerId() already says -1.
QList<QAbstractEventDispatcher::TimerInfo> timersOf(QObject *owner)
{
    return QAbstractEventDispatcher::instance()->registeredTimers(owner);
}

// Keeps the dots in their stored order, so two dabs compare equal only when dot i matches dot i
// throughout. That is stricter than covering the same pixels.
QVector<QPoint> dotsOf(const SprayDab &dab)
{
    return QVector<QPoint>(std::begin(dab.dots), std::end(dab.dots));
}

// The pattern a dab was laid with, found from its dots; -1 for none.
int patternOf(const SprayDab &dab)
{
    // Each pattern is laid again around the dab's own centre, so the result does not depend on
    // where the dab lies. A dab whose centre moved without its dots would no longer match its
    // pattern.
    for (int k = 0; k < SprayPatternCount; ++k) {
        if (dotsOf(makeSprayDab(dab.centre, k)) == dotsOf(dab))
            return k;
    }
    return -1;
}

QVector<int> patternsOf(const Spread &spray)
{
    QVector<int> patterns;
    for (const SprayDab &dab : spray.dabs())
        patterns << patternOf(dab);
    return patterns;
}

// Pixels painted, as points.
QVector<QPoint> paintedPoints(const QImage &image)
{
    QVector<QPoint> points;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Any alpha above zero counts as painted, whatever the colour. The scan goes row by
            // row from the left, the order sorted() gives the expected points, so the two lists
            // can be compared directly.
            if (qAlpha(image.pixel(x, y)))
                points << QPoint(x, y);
        }
    }
    return points;
}

// Dots may share a pixel, which the image shows once, so duplicates have to go before a comparison
// with paintedPoints(). std::unique drops only adjacent equals and needs the sort first. The order
// is by y, then x: (9, 1) comes before (2, 3).
QVector<QPoint> sorted(QVector<QPoint> points)
{
    std::sort(points.begin(), points.end(), [](const QPoint &a, const QPoint &b) {
        return a.y() < b.y() || (a.y() == b.y() && a.x() < b.x());
    });
    points.erase(std::unique(points.begin(), points.end()), points.end());
    return points;
}

// Takes the dabs from `from` up to but not including `to`; equal bounds give an empty list, which
// matches an untouched canvas. The shift stands for the offset given to the paint call.
QVector<QPoint> dotsOfDabs(const Spread &spray, int from, int to, const QPoint &shift = QPoint())
{
    QVector<QPoint> points;
    for (int i = from; i < to; ++i) {
        for (const QPoint &p : spray.dabs()[size_t(i)].dots)
            points << p + shift;
    }
    return sorted(points);
}

// Starts fully transparent so that alpha alone tells a painted pixel. Dots outside the 160 by 120
// pixels would be missing from paintedPoints() but not from dotsOfDabs(), so sprays painted here
// must keep their dabs, offset included, within those bounds.
QImage canvas()
{
    QImage image(160, 120, QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    return image;
}

} // namespace

void tst_Spread::init()
{
    // Qt Test calls init() before each test function and each data row. Without the reset, a test
    // that leaves a spray unfinished would shift the patterns the next test expects.
    resetSprayDabCounter();
    m_style = PenStyle();
    m_style.colour = QColor(10, 120, 250);
}

void tst_Spread::scatterTable()
{
    // Spot checks at both ends and in the middle catch a shifted or reordered table. The loop
    // below adds the range: offsets run from 0 to 19, and makeSprayDab() moves them by -10, so a
    // dot lies at most 10 before its centre and 9 after it, across and down.
    QCOMPARE(SpreadScatterTable[0][0][0], 6);
    QCOMPARE(SpreadScatterTable[0][0][1], 5);
    QCOMPARE(SpreadScatterTable[0][19][0], 8);
    QCOMPARE(SpreadScatterTable[0][19][1], 8);
    QCOMPARE(SpreadScatterTable[12][10][0], 1);
    QCOMPARE(SpreadScatterTable[12][10][1], 15);
    QCOMPARE(SpreadScatterTable[21][14][0], 9);
    QCOMPARE(SpreadScatterTable[21][14][1], 0);
    QCOMPARE(SpreadScatterTable[24][0][0], 16);
    QCOMPARE(SpreadScatterTable[24][0][1], 8);
    QCOMPARE(SpreadScatterTable[24][19][0], 12);
    QCOMPARE(SpreadScatterTable[24][19][1], 6);
    for (const auto &pattern : SpreadScatterTable) {
        for (const auto &p : pattern) {
            QVERIFY(p[0] >= 0 && p[0] <= 19);
            QVERIFY(p[1] >= 0 && p[1] <= 19);
        }
    }
}

void tst_Spread::dabPattern_data()
{
    QTest::addColumn<int>("pattern");
    QTest::addColumn<int>("used");
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("24") << 24 << 24;
    QTest::newRow("25 wraps") << 25 << 0;
    QTest::newRow("51") << 51 << 1;
}

void tst_Spread::dabPattern()
{
    QFETCH(int, pattern);
    QFETCH(int, used);
    // With the centre at (100, 200) a table entry is added to (90, 190): entry (6, 5) of pattern 0
    // gives the dot (96, 195). Pattern numbers past 24 wrap round, so 51 uses the entries of 51 -
    // 2 * 25 = 1.
    const SprayDab dab = makeSprayDab(QPoint(100, 200), pattern);
    QCOMPARE(dab.centre, QPoint(100, 200));
    for (int i = 0; i < SprayDotsPerDab; ++i) {
        QCOMPARE(dab.dots[i], QPoint(90 + SpreadScatterTable[used][i][0],
                                     190 + SpreadScatterTable[used][i][1]));
    }
}

void tst_Spread::drawingConstructor()
{
    Spread spray(m_style, &m_owner, 30, 40);
    QCOMPARE(spray.typeCode(), 404);
    // Nothing is laid yet, so the box is the start point alone; a QRect built from two equal
    // corners is one pixel wide and high. The first dab comes with the press, not with
    // construction.
    QCOMPARE(spray.box(), QRect(QPoint(30, 40), QPoint(30, 40)));
    QCOMPARE(spray.lastPoint(), QPoint(30, 40));
    QVERIFY(spray.dabs().empty());
    QCOMPARE(spray.dabCount(), 0);
    QCOMPARE(spray.timerOwner(), &m_owner);
    const auto timers = timersOf(&m_owner);
    QCOMPARE(timers.size(), 1);
    QCOMPARE(timers.first().timerId, spray.timerId());
    QCOMPARE(timers.first().interval, 50);

    Spread quick(m_style, &m_owner, 0, 0, 5);
    QCOMPARE(timersOf(&m_owner).size(), 2);
    // Two sprays on one owner need timers of their own, since a spray tells its ticks from others
    // by the id.
    QVERIFY(quick.timerId() != spray.timerId());

    // Without an owner there is no object to register a timer on, and -1 marks that.
    const Spread ownerless(m_style, nullptr, 0, 0);
    QCOMPARE(ownerless.timerId(), -1);
}

void tst_Spread::dabsFromPressMovesAndTimer()
{
    Spread spray(m_style, &m_owner, 30, 40);
    QCOMPARE(feed(spray, QEvent::MouseButtonPress, 30, 40), false);
    QCOMPARE(spray.dabs().size(), size_t(1));
    QCOMPARE(spray.replayCursor(), 0);
    QCOMPARE(SprayDabCounter, 1);
    QVERIFY(spray.history().openRecord());
    QCOMPARE(spray.history().openRecord()->kind, int(ezOpRecord::Drawn));

    // A tick carries no position, so its dab goes to the last point. Press at (30, 40), tick, move
    // to (50, 45), tick therefore gives each of the two centres twice, while the pattern still
    // moves on by one at every dab.
    QCOMPARE(tick(spray), false);
    QCOMPARE(feed(spray, QEvent::MouseMove, 50, 45), false);
    QCOMPARE(spray.lastPoint(), QPoint(50, 45));
    QCOMPARE(tick(spray), false);
    // Another timer's tick, and a plain event, lay nothing.
    QCOMPARE(tick(spray, spray.timerId() + 1000), false);
    QEvent plain(QEvent::None);
    QCOMPARE(spray.creationInput(&plain), false);

    QVector<QPoint> centres;
    for (const SprayDab &dab : spray.dabs())
        centres << dab.centre;
    QCOMPARE(centres, QVector<QPoint>({{30, 40}, {30, 40}, {50, 45}, {50, 45}}));
    QCOMPARE(patternsOf(spray), QVector<int>({0, 1, 2, 3}));
    QCOMPARE(spray.dabCount(), 4);
    QCOMPARE(SprayDabCounter, 4);
}

void tst_Spread::twentySixthDabReusesPatternZero()
{
    Spread spray(m_style, &m_owner, 30, 40);
    feed(spray, QEvent::MouseButtonPress, 30, 40);
    // The press and 24 ticks use up patterns 0 to 24. The first move then lays index 25 and starts
    // again at pattern 0; the second takes pattern 1 and leaves the counter at 2 rather than 27.
    for (int i = 0; i < 24; ++i)
        tick(spray);
    feed(spray, QEvent::MouseMove, 31, 40);
    feed(spray, QEvent::MouseMove, 32, 40);
    QCOMPARE(spray.dabCount(), 27);
    const QVector<int> patterns = patternsOf(spray);
    QCOMPARE(patterns[24], 24);
    QCOMPARE(patterns[25], 0);
    QCOMPARE(patterns[26], 1);
    QCOMPARE(SprayDabCounter, 2);
}

void tst_Spread::restingPenKeepsSpraying()
{
    // A second at rest is twenty ticks: twenty more dabs on the same spot.
    Spread spray(m_style, &m_owner, 70, 80);
    feed(spray, QEvent::MouseButtonPress, 70, 80);
    for (int i = 0; i < 20; ++i)
        tick(spray);
    QCOMPARE(spray.dabCount(), 21);
    for (const SprayDab &dab : spray.dabs())
        QCOMPARE(dab.centre, QPoint(70, 80));
    // Staying on one spot does not repeat a pattern: the 21 dabs run through 0 to 20, below the
    // wrap at 25, so the spot fills up instead of being painted over with the same dots.
    QVector<int> expected;
    for (int k = 0; k <= 20; ++k)
        expected << k;
    QCOMPARE(patternsOf(spray), expected);
}

void tst_Spread::release()
{
    Spread spray(m_style, &m_owner, 30, 40);
    feed(spray, QEvent::MouseButtonPress, 30, 40);
    feed(spray, QEvent::MouseMove, 61, 30);
    tick(spray);
    feed(spray, QEvent::MouseMove, 45, 72);
    const int id = spray.timerId();
    QCOMPARE(feed(spray, QEvent::MouseButtonRelease, 90, 90), true);
    // The release lays no dab; the box is the centres' plus 15 all round.
    QCOMPARE(spray.dabCount(), 4);
    // The centres are (30, 40), (61, 30) twice and (45, 72), spanning x 30 to 61 and y 30 to 72;
    // with the margin that gives (15, 15) to (76, 87). The release at (90, 90) has no part in it.
    // The middle of 15 and 76 is 45.5, which comes out as 45.
    QCOMPARE(spray.box(), QRect(QPoint(15, 15), QPoint(76, 87)));
    QCOMPARE(spray.rotationCentre(), QPoint(45, 51));
    QCOMPARE(spray.framePoint(ezPaint::FrameBottomRight), QPoint(76, 87));
    // A finished spray sets the counter back, so the next one starts with pattern 0. One destroyed
    // before its release does not, as abandonedSprayLeavesTheCounter() shows.
    QCOMPARE(SprayDabCounter, 0);
    QCOMPARE(stepTexts(spray.history().record(1)), QStringList({"0:4,0"}));
    QCOMPARE(spray.history().current()->index, 1);
    QCOMPARE(spray.timerId(), -1);
    QVERIFY(timersOf(&m_owner).isEmpty());
    // A late tick of the old timer does nothing.
    QCOMPARE(tick(spray, id), false);
    QCOMPARE(spray.dabCount(), 4);
}

void tst_Spread::tap()
{
    Spread spray(m_style, &m_owner, 100, 50);
    feed(spray, QEvent::MouseButtonPress, 100, 50);
    // Only the press has laid a dab, and the box keeps its full margin around it: 100 - 15 = 85 to
    // 115 across, 50 - 15 = 35 to 65 down.
    QCOMPARE(feed(spray, QEvent::MouseButtonRelease, 100, 50), true);
    QCOMPARE(spray.dabs().size(), size_t(1));
    QCOMPARE(spray.dabs().front().centre, QPoint(100, 50));
    QCOMPARE(spray.box(), QRect(QPoint(85, 35), QPoint(115, 65)));
    QCOMPARE(spray.history().count(), 2);
}

void tst_Spread::abandonedSprayLeavesTheCounter()
{
    {
        // The inner scope destroys this spray in the middle of its drawing, with no release.
        // Press, move and tick have laid patterns 0 to 2, so the counter is left at 3.
        Spread given(m_style, &m_owner, 10, 10);
        feed(given, QEvent::MouseButtonPress, 10, 10);
        feed(given, QEvent::MouseMove, 20, 10);
        tick(given);
    }
    // Its timer went with it; the next spray goes on from its pattern.
    QVERIFY(timersOf(&m_owner).isEmpty());
    QCOMPARE(SprayDabCounter, 3);
    Spread next(m_style, &m_owner, 10, 10);
    feed(next, QEvent::MouseButtonPress, 10, 10);
    QCOMPARE(patternsOf(next), QVector<int>({3}));

    // 25 is one past the last pattern. The next dab must wrap to pattern 0, and the counter then
    // goes on to 1, not to 26.
    SprayDabCounter = 25;
    Spread wrapped(m_style, &m_owner, 10, 10);
    feed(wrapped, QEvent::MouseButtonPress, 10, 10);
    QCOMPARE(patternsOf(wrapped), QVector<int>({0}));
    QCOMPARE(SprayDabCounter, 1);

    // An owner gone before its spray: nothing to stop.
    auto owner = std::make_unique<QObject>();
    // Heap objects let the test destroy the owner first. The spray's destructor then has to know
    // that its owner is gone and must not use the old pointer.
    auto orphan = std::make_unique<Spread>(m_style, owner.get(), 0, 0);
    owner.reset();
    orphan.reset();
}

void tst_Spread::emptyAndCopiedSprays()
{
    const Spread empty;
    QCOMPARE(empty.typeCode(), 404);
    QCOMPARE(empty.timerId(), -1);
    QVERIFY(empty.dabs().empty());
    QCOMPARE(empty.replayCursor(), -1);

    Spread spray(m_style, &m_owner, 30, 40);
    feed(spray, QEvent::MouseButtonPress, 30, 40);
    feed(spray, QEvent::MouseMove, 40, 44);
    // Copied halfway through the drawing. The copy must not share the timer, or destroying one of
    // the two could stop the ticks of the other; the owner still has one timer afterwards.
    const Spread drawing(spray);
    QCOMPARE(drawing.timerId(), -1);
    QCOMPARE(timersOf(&m_owner).size(), 1);
    feed(spray, QEvent::MouseButtonRelease, 40, 44);

    const Spread copy(spray);
    QCOMPARE(copy.typeCode(), 404);
    QCOMPARE(copy.dabCount(), 2);
    QCOMPARE(patternsOf(copy), patternsOf(spray));
    QCOMPARE(copy.dabs().back().centre, QPoint(40, 44));
    QCOMPARE(copy.lastPoint(), QPoint(40, 44));
    // The replay position and the history start afresh in a copy: the cursor is -1 and there is
    // one record, where tap() finds two after a finished spray. Dabs, last point and box are
    // carried over.
    QCOMPARE(copy.replayCursor(), -1);
    QCOMPARE(copy.box(), spray.box());
    QCOMPARE(copy.history().count(), 1);
}

void tst_Spread::painting()
{
    FakeBoardView view;
    Spread spray(m_style, &m_owner, 40, 40);
    feed(spray, QEvent::MouseButtonPress, 40, 40);
    feed(spray, QEvent::MouseMove, 70, 60);
    feed(spray, QEvent::MouseMove, 100, 50);
    feed(spray, QEvent::MouseButtonRelease, 100, 50);

    QImage image = canvas();
    {
        QPainter p(&image);
        spray.paint(&p, 5, -3);
    }
    // Every dot, one pixel each, in the item's colour.
    QCOMPARE(paintedPoints(image), dotsOfDabs(spray, 0, 3, QPoint(5, -3)));
    // Dab 1 is centred on (70, 60) and painted around (75, 57). The item's colour is opaque, so
    // the premultiplied canvas holds it unchanged and it can be compared exactly.
    const QPoint dot = spray.dabs()[1].dots[0] + QPoint(5, -3);
    QCOMPARE(image.pixelColor(dot), QColor(10, 120, 250));

    spray.setDeleted(true);
    image = canvas();
    {
        QPainter p(&image);
        spray.paint(&p, 0, 0);
    }
    QVERIFY(paintedPoints(image).isEmpty());
}

void tst_Spread::incrementalPainting()
{
    // Each call adds the dabs laid since the one before, at the offset.
    Spread spray(m_style, &m_owner, 40, 40);
    const QPoint offset(3, 2);
    // Each call gets a fresh canvas, so the result is what that one call painted and nothing
    // older. The painter is ended before the image is read, so that its drawing is complete.
    auto paintOnce = [&] {
        QImage image = canvas();
        QPainter p(&image);
        spray.paintReplay(&p, nullptr, offset);
        p.end();
        return paintedPoints(image);
    };
    QVERIFY(paintOnce().isEmpty());
    feed(spray, QEvent::MouseButtonPress, 40, 40);
    QCOMPARE(paintOnce(), dotsOfDabs(spray, 0, 1, offset));
    // With a single dab the cursor is 0 both before and after a call, so that dab is painted
    // again. Once there are more, painting begins after the cursor: from 0 it paints dabs 1 and 2,
    // leaves the cursor at 2, and a further call has nothing to add.
    QCOMPARE(spray.replayCursor(), 0);
    QCOMPARE(paintOnce(), dotsOfDabs(spray, 0, 1, offset));
    feed(spray, QEvent::MouseMove, 60, 50);
    tick(spray);
    QCOMPARE(paintOnce(), dotsOfDabs(spray, 1, 3, offset));
    QCOMPARE(spray.replayCursor(), 2);
    QVERIFY(paintOnce().isEmpty());
    feed(spray, QEvent::MouseMove, 80, 50);
    QCOMPARE(paintOnce(), dotsOfDabs(spray, 3, 4, offset));
}

void tst_Spread::replayCursor_data()
{
    // The counter is a signal rather than an index: 2 goes to the second dab, larger values move
    // one dab on, and 1 changes nothing. Hence 2, 3, 7 gives the cursors 1, 2, 3; the 7 does not
    // jump to index 6.
    QTest::addColumn<int>("dabs");
    QTest::addColumn<QVector<int>>("counters");
    QTest::addColumn<int>("cursor");
    QTest::newRow("2: the second dab") << 4 << QVector<int>{2} << 1;
    QTest::newRow("2 with one dab: the first") << 1 << QVector<int>{2} << 0;
    QTest::newRow("3: the next") << 4 << QVector<int>{2, 3} << 2;
    QTest::newRow("7: the next") << 4 << QVector<int>{2, 3, 7} << 3;
    QTest::newRow("past the last: stays") << 4 << QVector<int>{2, 3, 3, 3, 3} << 3;
    QTest::newRow("1: nothing") << 4 << QVector<int>{2, 1} << 1;
    QTest::newRow("2 again: back to the second") << 4 << QVector<int>{2, 3, 4, 2} << 1;
}

void tst_Spread::replayCursor()
{
    QFETCH(int, dabs);
    QFETCH(QVector<int>, counters);
    QFETCH(int, cursor);
    Spread spray(m_style, &m_owner, 0, 0);
    feed(spray, QEvent::MouseButtonPress, 0, 0);
    for (int i = 1; i < dabs; ++i)
        feed(spray, QEvent::MouseMove, i, 0);
    for (int counter : counters)
        spray.advanceReplayCursor(counter);
    QCOMPARE(spray.replayCursor(), cursor);
}

void tst_Spread::replayShowsTheDabsSoFar()
{
    FakeBoardView view;
    Spread spray(m_style, &m_owner, 20, 20);
    feed(spray, QEvent::MouseButtonPress, 20, 20);
    for (int x = 30; x <= 60; x += 10)
        feed(spray, QEvent::MouseMove, x, 30);
    feed(spray, QEvent::MouseButtonRelease, 60, 30);
    // The drag moves the finished spray by (20, 10). Without it, a replay that showed the dabs at
    // their present place instead of where they were drawn would go unnoticed.
    sendMouse(spray, &ezPaint::dragEvent, QEvent::MouseButtonPress, 40, 40);
    sendMouse(spray, &ezPaint::dragEvent, QEvent::MouseMove, 60, 50);
    sendMouse(spray, &ezPaint::dragEvent, QEvent::MouseButtonRelease, 60, 50);

    // Step by step the drawn record shows one dab more, back where the dabs were drawn
    // and without the painter's offset; then the whole spray is painted as usual.
    QStringList shown;
    bool done = false;
    // The limit of 10 ends the loop if replayStep() does not report the end; QVERIFY(done) below
    // then fails instead of the test hanging.
    while (!done && shown.size() < 10) {
        done = spray.replayStep(1);
        QImage image = canvas();
        {
            QPainter p(&image);
            spray.paint(&p, 7, 7);
        }
        const QVector<QPoint> points = paintedPoints(image);
        QString seen = QStringLiteral("?");
        // The dabs are read from the spray at this moment, so the expected points follow wherever
        // the replay has put them. A picture that fits neither place leaves the "?" and shows up
        // in the final comparison.
        for (int n = 0; n <= 5; ++n) {
            if (points == dotsOfDabs(spray, 0, n))
                seen = QString::number(n);
            else if (points == dotsOfDabs(spray, 0, n, QPoint(7, 7)))
                seen = QStringLiteral("all at the offset");
        }
        shown << seen;
    }
    QVERIFY(done);
    // Five dabs: the replay's counter ends at the point count, one step before the last.
    QCOMPARE(shown, QStringList({"1", "2", "3", "all at the offset"}));
    QVERIFY(!spray.isRerunning());
    QCOMPARE(spray.dabs().front().centre, QPoint(20, 20));
    QCOMPARE(spray.box().topLeft(), QPoint(5, 5));
}

void tst_Spread::dabsTravelWithTheSpray_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("drag") << "drag";
    QTest::newRow("move to") << "moveTo";
    QTest::newRow("set centre") << "setCentre";
    QTest::newRow("restore geometry") << "restore";
}

void tst_Spread::dabsTravelWithTheSpray()
{
    QFETCH(QString, how);
    Spread spray(m_style, &m_owner, 40, 40);
    feed(spray, QEvent::MouseButtonPress, 40, 40);
    feed(spray, QEvent::MouseMove, 70, 60);
    feed(spray, QEvent::MouseButtonRelease, 70, 60);
    const std::vector<SprayDab> before = spray.dabs();
    const QRect box = spray.box();
    // The same shift is made in four ways. The drag gets there in two moves, (-5, 10) and then
    // (-7, 15), so dabs shifted by the whole distance at each move would end up too far.
    const QPoint d(-12, 25);
    if (how == "drag") {
        sendMouse(spray, &ezPaint::dragEvent, QEvent::MouseButtonPress, 50, 50);
        sendMouse(spray, &ezPaint::dragEvent, QEvent::MouseMove, 45, 60);
        sendMouse(spray, &ezPaint::dragEvent, QEvent::MouseMove, 38, 75);
        sendMouse(spray, &ezPaint::dragEvent, QEvent::MouseButtonRelease, 38, 75);
    } else if (how == "moveTo") {
        spray.moveTo(40 + d.x(), 40 + d.y());
        QCOMPARE(spray.startPoint(), QPoint(28, 65));
    } else if (how == "setCentre") {
        spray.setCentre(spray.rotationCentre().x() + d.x(), spray.rotationCentre().y() + d.y());
    } else {
        // The box from (25, 25) to (85, 75) becomes (13, 50) to (73, 100), and (28, 65) is the
        // start point (40, 40) moved by the same amount.
        const QPoint tl = box.topLeft() + d;
        const QPoint br = box.bottomRight() + d;
        spray.restoreGeometry({{0, 2, 3}, {2, 1, 1}, {0, short(tl.x()), short(tl.y())},
                               {0, short(br.x()), short(br.y())}, {0, 28, 65}});
    }
    QCOMPARE(spray.box(), box.translated(d));
    QCOMPARE(spray.rotationCentre(), roundedMidpoint(spray.topLeft(), spray.bottomRight()));
    // A dab stores its dots as finished points, so they have to be shifted along with the centre.
    // Index 19 is the last dot and shows that the shift reaches the end of the array.
    for (size_t i = 0; i < before.size(); ++i) {
        QCOMPARE(spray.dabs()[i].centre, before[i].centre + d);
        QCOMPARE(spray.dabs()[i].dots[19], before[i].dots[19] + d);
    }
    Spread back;
    QCOMPARE(readRecord(back, writtenRecord(spray)), QDataStream::Ok);
    QCOMPARE(back.dabs()[1].centre, QPoint(70, 60) + d);
}

void tst_Spread::placedSprayComesBack()
{
    Spread spray(m_style, &m_owner, 40, 40);
    feed(spray, QEvent::MouseButtonPress, 40, 40);
    feed(spray, QEvent::MouseMove, 70, 60);
    feed(spray, QEvent::MouseButtonRelease, 70, 60);
    // A drawn spray's creation record is no placement: nothing to restore.
    QCOMPARE(spray.applyRecord(), 0);

    // recordCreation() notes where the copy lies, which gives applyRecord() a geometry to go back
    // to after the drag by (30, 20). The original is not moved and serves as the reference for the
    // dots.
    Spread pasted(spray);
    pasted.recordCreation();
    const QRect placedBox = pasted.box();
    sendMouse(pasted, &ezPaint::dragEvent, QEvent::MouseButtonPress, 50, 50);
    sendMouse(pasted, &ezPaint::dragEvent, QEvent::MouseMove, 80, 70);
    sendMouse(pasted, &ezPaint::dragEvent, QEvent::MouseButtonRelease, 80, 70);
    QCOMPARE(pasted.dabs()[0].centre, QPoint(70, 60));
    QVERIFY(pasted.applyRecord() > 0);
    QCOMPARE(pasted.box(), placedBox);
    QCOMPARE(pasted.dabs()[0].centre, QPoint(40, 40));
    QCOMPARE(pasted.dabs()[1].dots[0], spray.dabs()[1].dots[0]);
}

void tst_Spread::recordBytes()
{
    Spread spray(m_style, &m_owner, 40, 40);
    // Starting at 7 makes the drawn patterns differ from those given on reading: dab 0 is drawn
    // with pattern 7 and comes back with pattern 0.
    SprayDabCounter = 7;
    feed(spray, QEvent::MouseButtonPress, 40, 40);
    for (int i = 1; i <= 26; ++i)
        feed(spray, QEvent::MouseMove, 40 + i, 40 - i);
    feed(spray, QEvent::MouseButtonRelease, 66, 14);
    spray.setItemId(3);

    // Expected layout: the count, the centres in the order they were laid, from (40, 40) to (66,
    // 14), then the base part.
    RecordBytes b;
    b.i32(27);
    b.point(40, 40);
    for (int i = 1; i <= 26; ++i)
        b.point(40 + i, 40 - i);
    b.base(spray);
    const QByteArray bytes = writtenRecord(spray);
    QCOMPARE(bytes, b.b);

    // The dots are not stored: read back, dab k has pattern k mod 25.
    Spread back;
    qint64 left = -1;
    QCOMPARE(readRecord(back, bytes, 1024, &left), QDataStream::Ok);
    // Nothing may be left over, which shows that the reader takes exactly the bytes the writer put
    // out. Writing the result again gives the same bytes although the dots differ.
    QCOMPARE(left, 0);
    QCOMPARE(back.dabCount(), 27);
    const QVector<int> patterns = patternsOf(back);
    QCOMPARE(patterns[0], 0);
    QCOMPARE(patterns[24], 24);
    QCOMPARE(patterns[25], 0);
    QCOMPARE(patterns[26], 1);
    QCOMPARE(back.dabs()[26].centre, QPoint(66, 14));
    QCOMPARE(back.box(), spray.box());
    QCOMPARE(back.timerId(), -1);
    QCOMPARE(writtenRecord(back), bytes);
}

void tst_Spread::damagedRecords_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("dabsKept");
    QTest::addColumn<int>("status");
    // Two good centres with no base part after them. Dabs read before the fault are kept, so the
    // expected number depends on where the trouble comes.
    const QByteArray two = RecordBytes().point(1, 2).point(3, 4).b;
    QTest::newRow("count beyond the dabs") << RecordBytes().i32(3).raw(two).b << 2
                                           << int(QDataStream::ReadCorruptData);
    QTest::newRow("count of two billion") << RecordBytes().i32(0x7fffffff).raw(two).b << 2
                                          << int(QDataStream::ReadCorruptData);
    // A negative count is refused before a dab is read, although two follow.
    QTest::newRow("negative count") << RecordBytes().i32(-5).raw(two).b << 0
                                    << int(QDataStream::ReadCorruptData);
    QTest::newRow("dabs but no base record") << RecordBytes().i32(2).raw(two).b << 2
                                             << int(QDataStream::ReadPastEnd);
    // The dots lie around the centre: a centre no board reaches would overflow them.
    QTest::newRow("centre at the int minimum")
        << RecordBytes().i32(2).raw(RecordBytes().point(1, 2).point(-2147483647 - 1, 0).b).b << 1
        << int(QDataStream::ReadCorruptData);
    // In the row above one good dab comes before the bad centre and is kept; here the bad one is
    // first, so none is. Its x is refused although it is far from overflowing an int.
    QTest::newRow("centre past the bound")
        << RecordBytes().i32(1).point(1000001, 0).b << 0 << int(QDataStream::ReadCorruptData);
}

void tst_Spread::damagedRecords()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, dabsKept);
    QFETCH(int, status);
    Spread spray;
    QCOMPARE(int(readRecord(spray, bytes)), status);
    QCOMPARE(int(spray.dabs().size()), dabsKept);
}

void tst_Spread::itemTable()
{
    ToolContext context;
    context.owner = &m_owner;
    context.pressX = 5;
    context.pressY = 6;
    // Tool number 214 and, further down, type code 404 must both lead to a Spread. The press point
    // and the owner reach the item through the context, so its timer is already running on
    // m_owner.
    std::unique_ptr<ezPaint> item = ItemClassTable::createForTool(214, context, m_style, false);
    auto *spray = dynamic_cast<Spread *>(item.get());
    QVERIFY(spray);
    QCOMPARE(spray->startPoint(), QPoint(5, 6));
    QCOMPARE(spray->timerOwner(), &m_owner);
    QCOMPARE(timersOf(&m_owner).size(), 1);
    // Destroying the item through the base pointer must still stop the timer, which needs a
    // virtual destructor.
    item.reset();
    QVERIFY(timersOf(&m_owner).isEmpty());

    QVERIFY(dynamic_cast<Spread *>(ItemClassTable::create(404, ItemClassTable::StoreCreates).get()));
    // No owner means no timer, yet the press still lays its dab, so the clone has one to carry
    // over.
    Spread drawn(m_style, nullptr, 1, 1);
    feed(drawn, QEvent::MouseButtonPress, 1, 1);
    feed(drawn, QEvent::MouseButtonRelease, 1, 1);
    std::unique_ptr<ezPaint> copy = ItemClassTable::clone(drawn, ItemClassTable::GroupHolds);
    QVERIFY(dynamic_cast<Spread *>(copy.get()));
    QCOMPARE(static_cast<Spread *>(copy.get())->dabCount(), 1);
}

// The class with Q_OBJECT is declared in this .cpp, so its moc output has to be included below for
// the test slots to be found.
KOVA_TEST_MAIN(tst_Spread)
#include "tst_Spread.moc"
