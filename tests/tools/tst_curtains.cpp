/*
 * Drives the three curtain tools with hand-built mouse events and checks their edge coordinates,
 * hit codes and drawn pixels. A test makes a curtain, sets or drags its opening, then reads the
 * public fields or a picture drawn over white. All but the last test bypass the manager and name
 * the handle or input method themselves; the last one lets the manager choose. Order matters
 * inside a test, because later steps start from the edges, side and history that earlier ones
 * left.
 */
#include "board/TrailPath.h"
#include "tests/support/KovaTest.h"
#include "tools/Screen_free.h"
#include "tools/Screen_unila.h"
#include "tools/Screen_volunt.h"
#include "tools/ezToolsMgr.h"

#include <QMouseEvent>
#include <QPainter>

// The three screen curtains: where a press grabs, how the edges follow the pointer, what
// the one-sided curtain's scribbles do, and where the handles are drawn.
class tst_curtains : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs these slots in the order declared and fills a test's table from the slot with
    // the same name plus _data. Renaming one of a pair without the other leaves the test with no
    // rows to fetch from.
    void hitTest_data();
    void hitTest();
    void oneSidedLocksToItsSide();
    void edgeDrags_data();
    void edgeDrags();
    void scribblesAndTheirWipe();
    void movableBlock();
    void handlePositions_data();
    void handlePositions();
    void freeCurtainCovers();
    void throughTheManager();
};

namespace {
// Several expectations are plain numbers worked out from this board size, such as 1907 = W - 13
// and the middle row 690 = (300 + 1080) / 2. Changing W or H means working those out again.
const int W = 1920;
const int H = 1080;
const QColor Curtain(Qt::darkGray);

// Local, scene and global positions are the same point, so the coordinates mean the same whichever
// one a curtain reads. On a release buttons() is empty while button() is still the left one,
// because Qt reports the state after the event.
QMouseEvent mouse(QEvent::Type type, int x, int y)
{
    const QPointF p(x, y);
    return QMouseEvent(type, p, p, p, Qt::LeftButton,
                       type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                       Qt::NoModifier);
}

// Acts as if the given handle had already been grabbed; no hit test is made. That is why a move to
// (0, 818) can drag the top edge although the pointer is nowhere near its handle.
void handleStep(Screen &s, QEvent::Type type, int handle, int x, int y)
{
    QMouseEvent e = mouse(type, x, y);
    s.handleInput(&e, handle);
}

void mouseStep(Screen &s, QEvent::Type type, int x, int y)
{
    QMouseEvent e = mouse(type, x, y);
    s.mouseInput(&e);
}

// Writes the fields directly, so no snap, minimum size or history record comes into play. The side
// belongs with the edges because it decides which handles the one-sided curtain offers: with 0 all
// four answer.
void setOpening(Screen &s, int l, int t, int r, int b, int side)
{
    s.left = l;
    s.top = t;
    s.right = r;
    s.bottom = b;
    s.side = side;
}

// The kind must be the number the curtain was made with in makeCurtain(). static_cast checks
// nothing, so a mismatch would be undefined behaviour.
int hitOf(int kind, Screen &s, int x, int y)
{
    switch (kind) {
    case 0:
        return static_cast<Screen_free &>(s).hitTest(x, y);
    case 1:
        return static_cast<Screen_unila &>(s).hitTest(x, y);
    default:
        return static_cast<Screen_volunt &>(s).hitTest(x, y);
    }
}

std::unique_ptr<Screen> makeCurtain(int kind)
{
    if (kind == 0)
        return std::make_unique<Screen_free>(W, H);
    if (kind == 1)
        return std::make_unique<Screen_unila>(W, H);
    return std::make_unique<Screen_volunt>(W, H);
}

// Drawing can change the curtain: the movable block applies its pending shift here, so
// movableBlock() reads the edges after this call. The inner braces end the painter before the
// pixmap is read back.
QImage drawnOnWhite(Screen &s)
{
    QPixmap shown(W, H);
    shown.fill(Qt::white);
    {
        QPainter p(&shown);
        s.draw(&p, shown.copy());
    }
    return shown.toImage();
}
}

// Opening (400, 200) - (1400, 900): mx 900, my 550.
void tst_curtains::hitTest_data()
{
    QTest::addColumn<int>("kind");   // 0 free, 1 one-sided, 2 movable
    QTest::addColumn<int>("side");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("hit");
    // The same points go to all three kinds, since their handle zones are equal. A zone excludes
    // its limits: the top one takes x from 865 to 935 and y from 201 to 235. Negative hits mark
    // places whose code depends on the kind.
    for (int kind = 0; kind < 3; ++kind) {
        const char *name[3] = {"free", "one-sided", "movable"};
        // Hands back a pointer because a plain auto return would drop the reference and try to
        // copy the row, which Qt forbids. The kind's name in front keeps the row names distinct
        // over the three passes.
        auto row = [&](const char *what) {
            return &QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(name[kind]),
                                                                         QLatin1String(what))));
        };
        *row("top handle") << kind << 0 << QPoint(900, 201) << 0;
        *row("top zone ends strictly at T + 36") << kind << 0 << QPoint(900, 236) << -1;
        *row("top zone starts strictly after T") << kind << 0 << QPoint(900, 200) << -3;
        *row("top zone is 71 wide") << kind << 0 << QPoint(935, 210) << 0;
        *row("top zone stops at mx + 36") << kind << 0 << QPoint(936, 210) << -1;
        *row("bottom handle") << kind << 0 << QPoint(865, 899) << 1;
        *row("bottom zone strict at B - 36") << kind << 0 << QPoint(865, 864) << -1;
        *row("left handle") << kind << 0 << QPoint(401, 550) << 2;
        *row("left zone strict at L + 36") << kind << 0 << QPoint(436, 550) << -1;
        *row("right handle") << kind << 0 << QPoint(1399, 515) << 3;
        *row("right zone strict at my - 36") << kind << 0 << QPoint(1399, 514) << -1;
        *row("opening") << kind << 0 << QPoint(700, 400) << -1;
        *row("curtain") << kind << 0 << QPoint(100, 100) << -2;
        *row("opening's very edge") << kind << 0 << QPoint(400, 400) << -3;
    }
}

// Turns the negative marks into the code for the kind at hand. For (900, 236), just below the top
// zone, -1 becomes 5 for the free and one-sided curtains but 4 for the movable block, whose own
// body lies there.
void tst_curtains::hitTest()
{
    QFETCH(int, kind);
    QFETCH(int, side);
    QFETCH(QPoint, at);
    QFETCH(int, hit);
    // -1 the inside of the opening, -2 the curtain, -3 exactly on the opening's edge.
    const int inOpening[3] = {5, 5, 4};
    const int onCurtain[3] = {5, 4, 5};
    // An edge pixel counts as covered: it gives the curtain's 4 for the one-sided kind and the
    // block's 4 for the movable one. The free curtain answers 5 in all three places.
    const int onEdge[3] = {5, 4, 4};
    if (hit == -1)
        hit = inOpening[kind];
    else if (hit == -2)
        hit = onCurtain[kind];
    else if (hit == -3)
        hit = onEdge[kind];
    std::unique_ptr<Screen> s = makeCurtain(kind);
    setOpening(*s, 400, 200, 1400, 900, side);
    QCOMPARE(hitOf(kind, *s, at.x(), at.y()), hit);
}

// Follows the lock through its life: the press takes the side, the pull and the release keep it,
// and a move towards the board edge that ends within 13 pixels of it lets it go.
void tst_curtains::oneSidedLocksToItsSide()
{
    Screen_unila s(W, H);
    QCOMPARE(s.hitTest(W / 2, 10), 0);
    handleStep(s, QEvent::MouseButtonPress, 0, W / 2, 10);
    QCOMPARE(s.side, int(Screen::TopSide));
    handleStep(s, QEvent::MouseMove, 0, W / 2, 300);
    QCOMPARE(s.top, 300);
    handleStep(s, QEvent::MouseButtonRelease, 0, W / 2, 300);
    // The left handle's zone (L = 0, my = 690) is not taken while the top is pulled; the
    // test goes on and finds the opening.
    QCOMPARE(s.hitTest(10, 690), int(Screen::InOpening));
    QCOMPARE(s.hitTest(W / 2, 310), 0);
    // Pushed up, but not yet within 13 px: still locked.
    handleStep(s, QEvent::MouseButtonPress, 0, W / 2, 310);
    handleStep(s, QEvent::MouseMove, 0, W / 2, 14);
    QCOMPARE(s.side, int(Screen::TopSide));
    // Up onto 13: back at its edge, the curtain lets the other handles go.
    handleStep(s, QEvent::MouseMove, 0, W / 2, 13);
    QCOMPARE(s.side, int(Screen::NoSide));
    QCOMPARE(s.top, 13);   // no snap
    // With the top at 13 the middle row is (13 + 1080) / 2 = 546 in whole numbers, and the left
    // handle answers there again.
    QCOMPARE(s.hitTest(10, 546), 2);
    // Down from 5 onto 12 keeps the lock: the pointer went away from the board edge.
    Screen_unila t(W, H);
    setOpening(t, 0, 5, W, H, Screen::TopSide);
    handleStep(t, QEvent::MouseMove, 0, W / 2, 12);
    QCOMPARE(t.top, 12);
    QCOMPARE(t.side, int(Screen::TopSide));

    // The same for the right curtain: pushed past W - 13 towards its edge frees it.
    Screen_unila r(W, H);
    setOpening(r, 0, 0, 1500, H, Screen::RightSide);
    QCOMPARE(r.hitTest(W / 2, 10), int(Screen::InOpening));
    // The limit W - 13 is 1907, so 1906 is still locked and one pixel more frees the side.
    handleStep(r, QEvent::MouseMove, 3, 1906, 500);
    QCOMPARE(r.right, 1906);
    QCOMPARE(r.side, int(Screen::RightSide));
    handleStep(r, QEvent::MouseMove, 3, 1907, 500);
    QCOMPARE(r.side, int(Screen::NoSide));
    QCOMPARE(r.right, 1907);
}

// A move past the limit is refused whole, not cut short. Taking the free top to 819 would leave 81
// rows, so it stays at 200, while 818 leaves 82 and is taken. The one-sided curtain needs more
// than 38: 861 leaves 39 and passes, 862 leaves 38 and does not.
void tst_curtains::edgeDrags_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("handle");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QRect>("opening");   // (L, T) to (R, B) after the move, as corners
    // Every row starts from the opening (400, 200) - (1400, 900).
    const QRect start(QPoint(400, 200), QPoint(1400, 900));
    // Built from two corners because the four-number QRect constructor would read the last pair as
    // width and height.
    auto with = [&](int l, int t, int r, int b) { return QRect(QPoint(l, t), QPoint(r, b)); };
    QTest::newRow("free top follows") << 0 << 0 << QPoint(0, 818) << with(400, 818, 1400, 900);
    QTest::newRow("free top stops at B - 81") << 0 << 0 << QPoint(0, 819) << start;
    QTest::newRow("free top at 14 stays") << 0 << 0 << QPoint(0, 14) << with(400, 14, 1400, 900);
    QTest::newRow("free top at 13 snaps") << 0 << 0 << QPoint(0, 13) << with(400, 0, 1400, 900);
    QTest::newRow("free bottom stops at T + 81") << 0 << 1 << QPoint(0, 281) << start;
    QTest::newRow("free bottom follows") << 0 << 1 << QPoint(0, 282) << with(400, 200, 1400, 282);
    QTest::newRow("free bottom snaps at H - 13") << 0 << 1 << QPoint(0, H - 13) << with(400, 200, 1400, H);
    QTest::newRow("free bottom short of snap") << 0 << 1 << QPoint(0, H - 14) << with(400, 200, 1400, H - 14);
    QTest::newRow("free left stops") << 0 << 2 << QPoint(1319, 0) << start;
    QTest::newRow("free left snaps") << 0 << 2 << QPoint(13, 0) << with(0, 200, 1400, 900);
    QTest::newRow("free right stops") << 0 << 3 << QPoint(481, 0) << start;
    QTest::newRow("free right snaps") << 0 << 3 << QPoint(W - 13, 0) << with(400, 200, W, 900);
    QTest::newRow("one-sided top keeps 38") << 1 << 0 << QPoint(0, 862) << start;
    QTest::newRow("one-sided top follows") << 1 << 0 << QPoint(0, 861) << with(400, 861, 1400, 900);
    QTest::newRow("one-sided bottom keeps 38") << 1 << 1 << QPoint(0, 238) << start;
    QTest::newRow("one-sided left does not snap") << 1 << 2 << QPoint(13, 0) << with(13, 200, 1400, 900);
    QTest::newRow("one-sided right does not snap") << 1 << 3 << QPoint(W - 13, 0) << with(400, 200, W - 13, 900);
    QTest::newRow("movable top snaps") << 2 << 0 << QPoint(0, 5) << with(400, 0, 1400, 900);
    QTest::newRow("movable left keeps 81") << 2 << 2 << QPoint(1319, 0) << start;
}

void tst_curtains::edgeDrags()
{
    QFETCH(int, kind);
    QFETCH(int, handle);
    QFETCH(QPoint, to);
    QFETCH(QRect, opening);
    std::unique_ptr<Screen> s = makeCurtain(kind);
    // The side handle + 1 stands in for the press this test skips, so the curtain is moved in a
    // pulled state. The pointer coordinate that the dragged edge does not use is 0 in the table.
    setOpening(*s, 400, 200, 1400, 900, handle + 1);
    handleStep(*s, QEvent::MouseMove, handle, to.x(), to.y());
    QCOMPARE(QRect(QPoint(s->left, s->top), QPoint(s->right, s->bottom)), opening);
}

void tst_curtains::scribblesAndTheirWipe()
{
    Screen_unila s(W, H);
    // The top curtain pulled down to 600, then a scribble on it.
    handleStep(s, QEvent::MouseButtonPress, 0, W / 2, 10);
    handleStep(s, QEvent::MouseMove, 0, W / 2, 600);
    handleStep(s, QEvent::MouseButtonRelease, 0, W / 2, 600);
    QCOMPARE(s.hitTest(300, 300), int(Screen::OnCurtain));
    mouseStep(s, QEvent::MouseButtonPress, 300, 300);
    // trail() is non-null from the press of a stroke until its release.
    QVERIFY(s.trail());
    mouseStep(s, QEvent::MouseMove, 400, 300);
    mouseStep(s, QEvent::MouseMove, 500, 320);
    mouseStep(s, QEvent::MouseButtonRelease, 500, 320);
    QVERIFY(!s.trail());
    // (350, 300) lies on the straight first stretch from (300, 300) to (400, 300), so the later
    // bend cannot affect it. The picture is probed in board coordinates, before the drawn result,
    // which tells a lost stroke from a drawing error.
    QCOMPARE(s.curtainPicture.toImage().pixelColor(350, 300), QColor(Qt::green));
    QImage shown = drawnOnWhite(s);
    QCOMPARE(shown.pixelColor(350, 300), QColor(Qt::green));
    QCOMPARE(shown.pixelColor(100, 100), Curtain);
    QCOMPARE(shown.pixelColor(100, 700), QColor(Qt::white));   // the opening
    // One handle release and one stroke release have happened by now.
    QCOMPARE(s.history.records().size(), 2);

    // A press in the opening wipes the scribbles and changes nothing else.
    const QRect opening(QPoint(s.left, s.top), QPoint(s.right, s.bottom));
    QCOMPARE(s.hitTest(700, 800), int(Screen::InOpening));
    handleStep(s, QEvent::MouseButtonPress, Screen::InOpening, 700, 800);
    handleStep(s, QEvent::MouseMove, Screen::InOpening, 200, 100);
    handleStep(s, QEvent::MouseButtonRelease, Screen::InOpening, 200, 100);
    QCOMPARE(s.curtainPicture.toImage().pixelColor(350, 300), Curtain);
    QCOMPARE(QRect(QPoint(s.left, s.top), QPoint(s.right, s.bottom)), opening);
    QCOMPARE(s.side, int(Screen::TopSide));
    shown = drawnOnWhite(s);
    QCOMPARE(shown.pixelColor(350, 300), Curtain);
    QCOMPARE(shown.pixelColor(100, 700), QColor(Qt::white));
}

void tst_curtains::movableBlock()
{
    Screen_volunt s(W, H);
    // At first over the whole board; a drag inside moves it, partly off the board.
    QImage shown = drawnOnWhite(s);
    QCOMPARE(shown.pixelColor(5, 5), Curtain);
    QCOMPARE(shown.pixelColor(W - 5, H - 5), Curtain);
    QCOMPARE(s.hitTest(300, 300), int(Screen::OnCurtain));
    mouseStep(s, QEvent::MouseButtonPress, 300, 300);
    QCOMPARE(s.side, int(Screen::Inside));
    mouseStep(s, QEvent::MouseMove, 500, 350);
    // The shift is stored as the old pointer position minus the new one, (300, 300) - (500, 350),
    // and is later subtracted from the edges.
    QCOMPARE(s.pending, QPoint(-200, -50));
    shown = drawnOnWhite(s);
    QCOMPARE(QRect(QPoint(s.left, s.top), QPoint(s.right, s.bottom)),
             QRect(QPoint(200, 50), QPoint(W + 200, H + 50)));
    // The draw has used the shift up; if it stayed, the next draw or the release would apply it a
    // second time.
    QCOMPARE(s.pending, QPoint());
    QCOMPARE(shown.pixelColor(150, 30), QColor(Qt::white));
    QCOMPARE(shown.pixelColor(250, 80), Curtain);
    // A move not yet drawn still counts at the release.
    mouseStep(s, QEvent::MouseMove, 700, 350);
    mouseStep(s, QEvent::MouseButtonRelease, 700, 350);
    // The second move counts from the last pointer position, not from the press: 700 - 500 = 200
    // is added to the left edge at 200. Measured from the press it would have come to 600.
    QCOMPARE(s.left, 400);
    QCOMPARE(s.right, W + 400);

    // The block cannot grow past the board: with R = W + 400, the left edge may not go
    // left of 400; it can shrink.
    setOpening(s, 400, 50, W + 400, H + 50, Screen::LeftSide);
    // R is 2320, so an edge at 399 would make the block 1921 wide, one over W, and the move is
    // refused. At 400 it is exactly 1920 wide, which the third move shows to be allowed.
    handleStep(s, QEvent::MouseMove, 2, 399, 500);
    QCOMPARE(s.left, 400);
    handleStep(s, QEvent::MouseMove, 2, 500, 500);
    QCOMPARE(s.left, 500);
    handleStep(s, QEvent::MouseMove, 2, 400, 500);
    QCOMPARE(s.left, 400);
    // Top: B - y may not pass H.
    handleStep(s, QEvent::MouseMove, 0, 0, 49);
    QCOMPARE(s.top, 50);
    // B is 1130: 49 would have given 1081 rows, one over H, while 60 gives 1070.
    handleStep(s, QEvent::MouseMove, 0, 0, 60);
    QCOMPARE(s.top, 60);
}

// The insets are distances back from the far edges. On the open board the bottom handle starts at
// 1080 - 38 = 1042; on the pulled opening it starts at 900 - 33 = 867.
void tst_curtains::handlePositions_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("inset");   // how far the bottom and right handles stand in
    QTest::newRow("free, open") << 0 << 0 << 38;
    QTest::newRow("free, pulled") << 0 << 1 << 33;
    QTest::newRow("movable") << 2 << 3 << 38;
}

void tst_curtains::handlePositions()
{
    QFETCH(int, kind);
    QFETCH(int, side);
    QFETCH(int, inset);
    std::unique_ptr<Screen> s = makeCurtain(kind);
    if (side != 0)
        setOpening(*s, 400, 200, 1400, 900, side);
    // Read before the draw, so the probes rest on the edges that the draw started from.
    const int l = s->left, t = s->top, r = s->right, b = s->bottom;
    const int mx = (l + r) / 2, my = (t + b) / 2;
    // The movable block is the curtain itself: probe against its colour, else white.
    const QImage shown = drawnOnWhite(*s);
    const QColor around = kind == 2 ? Curtain : QColor(Qt::white);
    // Whatever differs from the background counts as handle, so the probes do not depend on the
    // handle's own colours.
    auto handleAt = [&](int x, int y) { return shown.pixelColor(x, y) != around; };
    // Probes two pixels inside and two outside each handle's near edge.
    QVERIFY(handleAt(mx - 36 + 38, t + 2));
    QVERIFY(!handleAt(mx - 36 - 2, t + 19));
    QVERIFY(handleAt(mx - 36 + 38, b - inset + 2));
    QVERIFY(!handleAt(mx - 36 + 38, b - inset - 2));
    QVERIFY(handleAt(l + 2, my - 36 + 38));
    QVERIFY(!handleAt(l + 2, my - 36 - 2));
    QVERIFY(handleAt(r - inset + 2, my - 36 + 38));
    QVERIFY(!handleAt(r - inset - 2, my - 36 + 38));
    if (side == 0 && kind == 0)
        QCOMPARE(QRect(QPoint(s->left, s->top), QPoint(s->right, s->bottom)),
                 QRect(QPoint(0, 0), QPoint(W, H)));
}

void tst_curtains::freeCurtainCovers()
{
    Screen_free s(W, H);
    // Open, the board shows whole; once a handle is pressed the curtains stay, even over
    // an opening as large as the board.
    QCOMPARE(drawnOnWhite(s).pixelColor(5, 5), QColor(Qt::white));
    handleStep(s, QEvent::MouseButtonPress, 0, W / 2, 10);
    handleStep(s, QEvent::MouseMove, 0, W / 2, 300);
    QImage shown = drawnOnWhite(s);
    QCOMPARE(shown.pixelColor(5, 299), Curtain);
    QCOMPARE(shown.pixelColor(5, 301), QColor(Qt::white));
    // 3 is within the snap distance, so the top goes to 0. Unlike the one-sided curtain, this one
    // keeps its side when the edge is back.
    handleStep(s, QEvent::MouseMove, 0, W / 2, 3);
    QCOMPARE(s.top, 0);
    QCOMPARE(s.side, int(Screen::TopSide));
    // A reset in the middle of a drag leaves the side alone, and the release after it still writes
    // a record, whose first point equals the opening's left and top.
    s.reset();
    QCOMPARE(s.side, int(Screen::TopSide));
    QCOMPARE(s.history.records().size(), 0);
    handleStep(s, QEvent::MouseButtonRelease, 0, W / 2, 3);
    QCOMPARE(s.history.records().size(), 1);
    QCOMPARE(s.history.records().at(0).kind, 7);
    QCOMPARE(s.history.records().at(0).points.first(), QPoint(0, 0));
}

void tst_curtains::throughTheManager()
{
    ezToolsMgr m;
    // qobject_cast gives null when the manager made some other class for the code, and the QVERIFY
    // below then ends the test before the pointers are used.
    auto *oneSided = qobject_cast<Screen_unila *>(m.createTool(322, BoardArea{W, H}));
    auto *free = qobject_cast<Screen_free *>(m.createTool(323, BoardArea{W, H}));
    auto *movable = qobject_cast<Screen_volunt *>(m.createTool(324, BoardArea{W, H}));
    QVERIFY(oneSided && free && movable);

    // The free curtain's top handle, dragged.
    m.toolCode = 323;
    m.currentTool = free;
    QMouseEvent p = mouse(QEvent::MouseButtonPress, W / 2, 20);
    m.mouseEvent(&p);
    // The index is fixed at the press. The move to y = 250 is far below the open top zone, rows 1
    // to 35, so the edge follows because the grabbed index is kept.
    QCOMPARE(m.grabIndex, 0);
    QMouseEvent v = mouse(QEvent::MouseMove, W / 2, 250);
    m.mouseEvent(&v);
    QMouseEvent r = mouse(QEvent::MouseButtonRelease, W / 2, 250);
    m.mouseEvent(&r);
    QCOMPARE(free->top, 250);

    // A press on the one-sided curtain scribbles (mouseInput), not a handle.
    m.toolCode = 322;
    m.currentTool = oneSided;
    // With the top at 400 the press at (100, 100) falls on the curtain, away from the handles.
    setOpening(*oneSided, 0, 400, W, H, Screen::TopSide);
    QMouseEvent q = mouse(QEvent::MouseButtonPress, 100, 100);
    m.mouseEvent(&q);
    QCOMPARE(m.grabIndex, 4);
    QVERIFY(oneSided->trail());
    QMouseEvent u = mouse(QEvent::MouseButtonRelease, 100, 100);
    m.mouseEvent(&u);
    QVERIFY(!oneSided->trail());
}

KOVA_TEST_MAIN(tst_curtains)
#include "tst_curtains.moc"
