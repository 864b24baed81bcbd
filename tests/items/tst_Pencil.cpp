/*
 * Exercises Pencil by feeding it synthetic mouse events and comparing the pixels, points, box,
 * history and record bytes that result. A stroke draws straight into m_ink through a pointer while
 * it is being made, and at the release it cuts its own picture out of that image. The later tests
 * start from such a finished stroke and move, paint, write, read or replay it. Because strokes
 * write into the shared image, init() rebuilds it before each run, and tests that compare ink take
 * their copy at the right moment.
 */
#include "items/Pencil.h"

#include "board/ItemClassTable.h"
#include "board/ToolContext.h"
#include "tests/board/ItemProbe.h"
#include "tests/items/ItemRecordBytes.h"
#include "tests/support/FakeBoardView.h"
#include "tests/support/KovaTest.h"

#include <QPainter>

// The pen stroke: drawing it into the ink image, cutting out its picture, moving it with
// its points, its record and its replay.
class tst_Pencil : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void drawingConstructor_data();
    void drawingConstructor();
    void emptyAndCopiedStrokes();
    void tap_data();
    void tap();
    void strokeIsSmoothedWhileDrawn();
    void repeatedMovesAreKeptButDrawNothing();
    void cutOutLeavesTheImageTransparent();
    void newInkPixelsAreFollowed();
    void painting();
    void linkMark();
    void pointsTravelWithTheStroke_data();
    void pointsTravelWithTheStroke();
    void restoreGeometryMovesThePoints();
    void recordBytes();
    void oldRecordsHoldOnlyThePoints_data();
    void oldRecordsHoldOnlyThePoints();
    void damagedRecords_data();
    void damagedRecords();
    void replayPutsTheStrokeBack();
    void farStrokeKeepsToTheScreen();
    void itemTable();

private:
    // Strokes are handed the address of this member, not a copy, so its pixels change under a test
    // as events are fed. Assigning a new image to it mid-stroke is how newInkPixelsAreFollowed()
    // swaps the surface.
    QImage m_ink;
    PenStyle m_style;
};

namespace {

// Only alpha counts. An unused ink image is not zero but grey with alpha 0, so a comparison with
// zero pixels would call it inked.
bool blank(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
        }
    }
    return true;
}

// Counts pixels of non-zero alpha, so a growing number shows that new area was covered; going over
// existing ink again does not raise it.
int inkedPixels(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            n += qAlpha(image.pixel(x, y)) != 0;
    }
    return n;
}

// Passes on what creationInput() returns: false while the stroke is still being made, true at the
// release that completes it.
bool feed(ezPaint &item, QEvent::Type type, int x, int y)
{
    QMouseEvent e = mouse(type, x, y);
    return item.creationInput(&e);
}

// Press, moves through the points, release at the last one.
void drawStroke(Pencil &stroke, const QVector<QPoint> &moves)
{
    // The press lands on the stroke's own start point, which the constructor has already stored.
    // It adds no second point, so n moves give n + 1 points.
    feed(stroke, QEvent::MouseButtonPress, stroke.startPoint().x(), stroke.startPoint().y());
    for (const QPoint &p : moves)
        feed(stroke, QEvent::MouseMove, p.x(), p.y());
    // With no moves the release falls on the start point, which makes the call a tap.
    const QPoint last = moves.isEmpty() ? stroke.startPoint() : moves.last();
    feed(stroke, QEvent::MouseButtonRelease, last.x(), last.y());
}

// Six moves that give seven points when started from (40, 40). They span x 40 to 100 and y 40 to
// 75; the lowest point, (96, 75), is not the last, so a box built from the two ends alone would
// come out wrong.
const QVector<QPoint> Wave = {{50, 45}, {62, 52}, {75, 50}, {88, 60}, {96, 75}, {100, 70}};

} // namespace

// Qt Test calls this before each test function and again before each data row, so no ink carries
// over. The opaque red fill makes it visible whether the constructor really clears the image.
void tst_Pencil::init()
{
    m_ink = QImage(200, 150, QImage::Format_ARGB32);
    m_ink.fill(Qt::red);
    m_style = PenStyle();
    m_style.colour = QColor(200, 30, 60);
    m_style.penWidth = 4;
}

void tst_Pencil::drawingConstructor_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("width");
    // Columns are tool, type code, engine mode and engine width for a style width of 4. The brush
    // pen gets 4 + 3 = 7, and an unlisted tool falls back to width 1 whatever the style says.
    QTest::newRow("pen") << 211 << 400 << 2 << 4;
    QTest::newRow("brush pen: three wider") << 210 << 400 << 3 << 7;
    QTest::newRow("any other tool") << 215 << 499 << 2 << 1;
}

void tst_Pencil::drawingConstructor()
{
    QFETCH(int, tool);
    QFETCH(int, type);
    QFETCH(int, mode);
    QFETCH(int, width);
    Pencil stroke(m_style, 30, 40, tool, &m_ink);
    QCOMPARE(stroke.typeCode(), type);
    QCOMPARE(stroke.toolCode(), tool);
    QCOMPARE(stroke.engine().mode(), mode);
    QCOMPARE(stroke.engine().penWidth(), width);
    // constBits() does not detach, so equal pointers prove that the engine works in the very
    // buffer of m_ink. A private copy would take the ink without the surface showing it.
    QCOMPARE(stroke.engine().pixels(), m_ink.constBits());
    QCOMPARE(stroke.engine().width(), 200);
    QCOMPARE(stroke.engine().height(), 150);
    QCOMPARE(stroke.engine().stamp().red(), quint8(200));
    QCOMPARE(stroke.engine().stamp().green(), quint8(30));
    QCOMPARE(stroke.engine().stamp().blue(), quint8(60));
    // Before the release the box is the bare start point; the margin around the ink is added only
    // when the stroke completes.
    QCOMPARE(stroke.box(), QRect(QPoint(30, 40), QPoint(30, 40)));
    QCOMPARE(stroke.points(), QVector<QPoint>({QPoint(30, 40)}));
    QCOMPARE(stroke.pointCount(), 1);
    QCOMPARE(stroke.colour(), QColor(200, 30, 60));
    // The item keeps the style's width of 4 even for the brush pen, whose engine runs at 7.
    QCOMPARE(stroke.penWidth(), 4);
    // The whole ink image becomes the grey a stroke is laid on, fully transparent.
    for (const QPoint &p : {QPoint(0, 0), QPoint(199, 149), QPoint(30, 40)}) {
        const uchar *px = m_ink.constScanLine(p.y()) + p.x() * 4;
        // The fourth byte is the alpha on a little-endian machine. The array length is passed
        // because the expected bytes end in a zero, which would otherwise be taken for the end of
        // the string.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(px), 4), QByteArray("\x64\x64\x64\x00", 4));
    }
}

void tst_Pencil::emptyAndCopiedStrokes()
{
    const Pencil empty;
    QCOMPARE(empty.typeCode(), 400);
    QCOMPARE(empty.startPoint(), QPoint(0, 0));
    QVERIFY(empty.points().isEmpty());
    QCOMPARE(empty.pointCount(), 0);
    QCOMPARE(empty.toolCode(), 0);
    QVERIFY(!empty.engine().pixels());
    QVERIFY(!empty.canReplay());

    Pencil stroke(m_style, 40, 40, 211, &m_ink);
    drawStroke(stroke, Wave);
    stroke.setItemId(5);
    const Pencil copy(stroke);
    QCOMPARE(copy.typeCode(), 400);
    QCOMPARE(copy.points(), stroke.points());
    // The press point plus the six moves of Wave.
    QCOMPARE(copy.pointCount(), 7);
    QCOMPARE(copy.toolCode(), 211);
    QCOMPARE(copy.strokePicture(), stroke.strokePicture());
    QCOMPARE(copy.box(), stroke.box());
    QCOMPARE(copy.itemId(), 5);
    // A copy takes the finished picture but not the link to the ink image, so it cannot draw into
    // a surface that belongs to the original's making.
    QVERIFY(!copy.engine().pixels());
    // Only the root record is there: the drawn record stays with the original, although the item
    // id, points and box are copied.
    QCOMPARE(copy.history().count(), 1);
}

void tst_Pencil::tap_data()
{
    QTest::addColumn<int>("tool");
    QTest::newRow("pen") << 211;
    QTest::newRow("brush pen") << 210;
}

void tst_Pencil::tap()
{
    // A tap is a one-point stroke, complete at the release.
    QFETCH(int, tool);
    Pencil stroke(m_style, 60, 70, tool, &m_ink);
    // The press alone must not complete the item, otherwise a stroke would end before its first
    // move.
    QCOMPARE(feed(stroke, QEvent::MouseButtonPress, 60, 70), false);
    QCOMPARE(feed(stroke, QEvent::MouseButtonRelease, 60, 70), true);
    QCOMPARE(stroke.points(), QVector<QPoint>({QPoint(60, 70)}));
    QCOMPARE(stroke.pointCount(), 1);
    // The margin is 9 on each side: 60 - 9 = 51 and 60 + 9 = 69, which makes 19 pixels across.
    // Both rows expect the same box, so the margin does not follow the brush pen's wider engine
    // width.
    QCOMPARE(stroke.box(), QRect(QPoint(51, 61), QPoint(69, 79)));
    QCOMPARE(stroke.rotationCentre(), QPoint(60, 70));
    QCOMPARE(stroke.strokePicture().size(), QSize(19, 19));
    QCOMPARE(stroke.strokePicture(), m_ink.copy(stroke.box()));
    if (tool == 211) {
        // The single full stamp laid at the press.
        QImage expected(200, 150, QImage::Format_ARGB32);
        // A second engine, run by hand over its own image, gives the expected pixels. The order
        // matters: fill() has to come before the stamp, since it overwrites the whole buffer,
        // which starts out uninitialised.
        BrushPenEngine reference;
        reference.attach(expected.bits(), 200, 150);
        // The colour is packed with red in the lowest byte: 0xc8 is 200, 0x1e is 30 and 0x3c is
        // 60, the red, green and blue of the style.
        reference.setColor(0x3c1ec8);
        reference.fill(0x646464);
        reference.setWidth(4);
        reference.stampAt(60, 70, 255);
        QCOMPARE(m_ink, expected);
        // Pixel (9, 9) of the picture is the tapped point, since the box starts 9 to the left of
        // it and 9 above.
        QCOMPARE(qAlpha(stroke.strokePicture().pixel(9, 9)), 255);
    } else {
        // The brush pen lays nothing at the press, so its tap completes with a picture of the
        // right size but without ink.
        QVERIFY(blank(m_ink));
    }
    QCOMPARE(stroke.history().count(), 2);
    QCOMPARE(stroke.history().record(1)->kind, int(ezOpRecord::Drawn));
    // The drawn record has a single step, and its middle number is the point count: 1 here, 7 for
    // the wave in strokeIsSmoothedWhileDrawn().
    QCOMPARE(stepTexts(stroke.history().record(1)), QStringList({"0:1,0"}));
    QVERIFY(stroke.canReplay());
}

void tst_Pencil::strokeIsSmoothedWhileDrawn()
{
    Pencil stroke(m_style, 40, 40, 211, &m_ink);
    feed(stroke, QEvent::MouseButtonPress, 40, 40);
    int inked = inkedPixels(m_ink);
    // Every move past the first few adds a smoothed segment to the ink image at once.
    for (int i = 0; i < Wave.size(); ++i) {
        QCOMPARE(feed(stroke, QEvent::MouseMove, Wave[i].x(), Wave[i].y()), false);
        const int now = inkedPixels(m_ink);
        // The count must grow strictly at each step, the first move included. The index is put in
        // the message because a bare failure would not say which move added nothing.
        QVERIFY2(now > inked, qPrintable(QString::number(i)));
        inked = now;
    }
    // The pen is still ahead of the ink.
    QCOMPARE(qAlpha(m_ink.pixel(100, 70)), 0);
    QCOMPARE(stroke.pointCount(), 7);
    // The drawn record stays open from the press to the release; below, the release is seen to
    // close it.
    QVERIFY(stroke.history().openRecord());

    // The release is deliberately far from the last move, so that a stroke which took its position
    // as a point would show it in both the points and the box.
    QCOMPARE(feed(stroke, QEvent::MouseButtonRelease, 120, 120), true);
    QVERIFY(qAlpha(m_ink.pixel(100, 70)) > 0);
    // The release position is not a point of the stroke.
    QCOMPARE(stroke.points().last(), QPoint(100, 70));
    // The extremes of the points widened by 9: 40 - 9 = 31, 100 + 9 = 109 and 75 + 9 = 84.
    QCOMPARE(stroke.box(), QRect(QPoint(31, 31), QPoint(109, 84)));
    // The vertical middle of 31 and 84 is 57.5 and rounds up to 58. painting() depends on that
    // half pixel.
    QCOMPARE(stroke.rotationCentre(), QPoint(70, 58));
    QCOMPARE(stroke.framePoint(ezPaint::FrameBottomRight), QPoint(109, 84));
    QCOMPARE(stroke.strokePicture(), m_ink.copy(stroke.box()));
    QCOMPARE(stepTexts(stroke.history().record(1)), QStringList({"0:7,0"}));
    QVERIFY(!stroke.history().openRecord());
}

void tst_Pencil::repeatedMovesAreKeptButDrawNothing()
{
    Pencil stroke(m_style, 40, 40, 210, &m_ink);
    feed(stroke, QEvent::MouseButtonPress, 40, 40);
    feed(stroke, QEvent::MouseMove, 50, 40);
    feed(stroke, QEvent::MouseMove, 60, 44);
    // A deep copy is needed. A plain assignment would share the buffer that the engine writes
    // through its raw pointer, and the comparison below could then pass whatever was drawn.
    const QImage before = m_ink.copy();
    feed(stroke, QEvent::MouseMove, 60, 44);
    feed(stroke, QEvent::MouseMove, 60, 44);
    QCOMPARE(m_ink, before);
    // The duplicates stay in the list although they add no ink, so the count follows the events
    // received and not the distinct positions.
    QCOMPARE(stroke.pointCount(), 5);
    QCOMPARE(stroke.points(), QVector<QPoint>({{40, 40}, {50, 40}, {60, 44}, {60, 44}, {60, 44}}));
}

void tst_Pencil::cutOutLeavesTheImageTransparent()
{
    Pencil stroke(m_style, 3, 140, 211, &m_ink);
    drawStroke(stroke, {{10, 146}, {20, 148}});
    // The box may leave the image: 3 - 9 = -6 on the left and 148 + 9 = 157 below, while the image
    // ends at row 149.
    QCOMPARE(stroke.box(), QRect(QPoint(-6, 131), QPoint(29, 157)));
    const QImage &picture = stroke.strokePicture();
    QCOMPARE(picture.size(), QSize(36, 27));
    // Left of the image and below it: transparent.
    QCOMPARE(picture.pixel(0, 10), 0u);
    QCOMPARE(picture.pixel(20, 26), 0u);
    // Skipping the six columns left of the image and keeping rows 131 to 149, which are 19 rows,
    // leaves exactly the part that overlaps the ink.
    QCOMPARE(picture.copy(6, 0, 30, 19), m_ink.copy(0, 131, 30, 19));
}

void tst_Pencil::newInkPixelsAreFollowed()
{
    // A surface that gives its ink image new pixels mid-stroke: the stroke goes on in
    // the new ones and never writes to the old.
    Pencil stroke(m_style, 20, 20, 211, &m_ink);
    feed(stroke, QEvent::MouseButtonPress, 20, 20);
    feed(stroke, QEvent::MouseMove, 40, 20);
    // The assignment drops the old buffer, so a pixel pointer kept from the press would dangle.
    // The stroke has to look at the image again on the next move; the new size differs too, which
    // shows that width and height are taken afresh.
    m_ink = QImage(160, 120, QImage::Format_ARGB32);
    m_ink.fill(0);
    feed(stroke, QEvent::MouseMove, 60, 20);
    feed(stroke, QEvent::MouseMove, 80, 20);
    QCOMPARE(stroke.engine().pixels(), m_ink.constBits());
    QCOMPARE(stroke.engine().width(), 160);
    QVERIFY(inkedPixels(m_ink) > 0);
    feed(stroke, QEvent::MouseButtonRelease, 80, 20);
    // The cut is made from the new image, so the segments drawn before the swap are missing from
    // the picture although their points are kept.
    QCOMPARE(stroke.strokePicture(), m_ink.copy(stroke.box()));
}

void tst_Pencil::painting()
{
    FakeBoardView view;
    Pencil stroke(m_style, 40, 40, 211, &m_ink);
    drawStroke(stroke, Wave);
    const QRect box = stroke.box();

    // Over a transparent premultiplied picture, the stroke's pixels land unchanged.
    const QImage picture = stroke.strokePicture().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage canvas(300, 200, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(0);
    {
        // The inner block ends the painter before the canvas is examined, filled again or painted
        // by another one.
        QPainter p(&canvas);
        stroke.paint(&p, 20, 10);
    }
    QCOMPARE(canvas.copy(box.translated(20, 10)), picture);
    // This pixel lies diagonally just outside the moved picture's top-left corner: the offset is
    // (20, 10), and 19 and 9 stop one short of it.
    QCOMPARE(canvas.pixel(box.left() + 19, box.top() + 9), 0u);

    // Turned half round about its centre: the picture lands upside down in place.
    canvas.fill(0);
    stroke.setAngleOnly(180);
    {
        QPainter p(&canvas);
        stroke.paint(&p, 0, 0);
        // paint() turns the painter for the picture and has to put the transform back, or whatever
        // is painted next with the same painter would be turned as well.
        QVERIFY(p.worldTransform().isIdentity());
    }
    const QImage turned = picture.mirrored(true, true);
    const QPoint c = stroke.rotationCentre();
    // Pixel squares [x, x + 1) turn onto (2c - x - 1, 2c - x].
    const QRect turnedBox(QPoint(2 * c.x() - box.right() - 1, 2 * c.y() - box.bottom() - 1), box.size());
    QCOMPARE(canvas.copy(turnedBox), turned);

    stroke.setAngleOnly(0);
    stroke.setDeleted(true);
    canvas.fill(0);
    {
        QPainter p(&canvas);
        stroke.paint(&p, 0, 0);
    }
    QVERIFY(blank(canvas));
}

void tst_Pencil::linkMark()
{
    // A linked item shows the link picture on its bottom-left corner, the dark board's
    // own picture on a dark board.
    FakeBoardView view;
    Pencil stroke(m_style, 40, 40, 210, &m_ink);
    // A brush pen tap leaves no ink, so whatever appears on the canvas comes from the link
    // picture.
    drawStroke(stroke, {});
    stroke.setLinkText(QStringLiteral("http://127.0.0.1/"));
    // The box is (31, 31) to (49, 49), so the 17 pixel square starts at (23, 41) and has the
    // corner (31, 49) at its middle.
    const QRect mark = QRect(QPoint(stroke.topLeft().x() - 8, stroke.bottomRight().y() - 8),
                             QSize(17, 17));
    QImage shown[2];
    for (int mode : {0, 1}) {
        // The stroke is never handed the view, yet the mode set here decides which picture the
        // next paint() uses.
        view.colourMode = mode;
        QImage canvas(120, 120, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(0);
        QPainter p(&canvas);
        stroke.paint(&p, 0, 0);
        p.end();
        shown[mode] = canvas;
        QVERIFY(inkedPixels(canvas.copy(mark)) > 20);
        // No ink outside the square: the difference is zero only if the mark covers the canvas's
        // entire inked area.
        QCOMPARE(inkedPixels(canvas) - inkedPixels(canvas.copy(mark)), 0);
    }
    QVERIFY(shown[0] != shown[1]);
}

void tst_Pencil::pointsTravelWithTheStroke_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("drag") << "drag";
    QTest::newRow("move to") << "moveTo";
    QTest::newRow("set centre") << "setCentre";
}

void tst_Pencil::pointsTravelWithTheStroke()
{
    QFETCH(QString, how);
    Pencil stroke(m_style, 40, 40, 211, &m_ink);
    drawStroke(stroke, Wave);
    const QVector<QPoint> before = stroke.points();
    const QRect box = stroke.box();
    const QPoint d(25, -12);
    if (how == "drag") {
        // From (60, 60) to (85, 48) is (25, -12), the same offset d that the other two ways use,
        // so one set of checks serves the three rows.
        sendMouse(stroke, &ezPaint::dragEvent, QEvent::MouseButtonPress, 60, 60);
        sendMouse(stroke, &ezPaint::dragEvent, QEvent::MouseMove, 70, 55);
        sendMouse(stroke, &ezPaint::dragEvent, QEvent::MouseMove, 85, 48);
        sendMouse(stroke, &ezPaint::dragEvent, QEvent::MouseButtonRelease, 85, 48);
        QCOMPARE(stroke.moveOffset(), d);
    } else if (how == "moveTo") {
        // moveTo() names where the start point goes, not the top-left corner of the box: 40 + 25 =
        // 65 and 40 - 12 = 28.
        stroke.moveTo(40 + d.x(), 40 + d.y());
        QCOMPARE(stroke.startPoint(), QPoint(65, 28));
    } else {
        stroke.setCentre(stroke.rotationCentre().x() + d.x(), stroke.rotationCentre().y() + d.y());
    }
    QCOMPARE(stroke.box(), box.translated(d));
    QCOMPARE(stroke.rotationCentre(), roundedMidpoint(stroke.topLeft(), stroke.bottomRight()));
    QCOMPARE(stroke.framePoint(ezPaint::FrameTopLeft), stroke.topLeft());
    QVector<QPoint> moved = before;
    for (QPoint &p : moved)
        p += d;
    QCOMPARE(stroke.points(), moved);

    // Writing and reading back shows that the shifted points are what is stored, not the drawn
    // points with an offset beside them.
    Pencil back;
    QCOMPARE(int(readRecord(back, writtenRecord(stroke))), int(QDataStream::Ok));
    QCOMPARE(back.points(), moved);
}

void tst_Pencil::restoreGeometryMovesThePoints()
{
    Pencil stroke(m_style, 40, 40, 211, &m_ink);
    drawStroke(stroke, Wave);
    const QPoint oldTopLeft = stroke.topLeft();
    // A resize record: handle and count, then the three control points at its end.
    const QVector<ezOpStep> steps = {{0, 2, 3}, {2, 5, 5}, {5, 9, 9}, {0, 10, 20},
                                     {0, 88, 73}, {0, 19, 29}};
    stroke.restoreGeometry(steps);
    QCOMPARE(stroke.box(), QRect(QPoint(10, 20), QPoint(88, 73)));
    QCOMPARE(stroke.startPoint(), QPoint(19, 29));
    QCOMPARE(stroke.points().first(), QPoint(40, 40) + QPoint(10, 20) - oldTopLeft);
    QCOMPARE(stroke.points().last(), QPoint(100, 70) + QPoint(10, 20) - oldTopLeft);
}

void tst_Pencil::recordBytes()
{
    Pencil stroke(m_style, 40, 40, 210, &m_ink);
    // The second move is beyond the image and, with 70000, beyond 16 bits, so the record must
    // store full ints and must not clip points to the screen.
    drawStroke(stroke, {{50, 45}, {-3, 70000}});
    stroke.setItemId(9);
    QVERIFY(!stroke.strokePicture().isNull());

    RecordBytes b;
    // The layout in order: point count, points, tool code, picture, then the base part.
    b.i32(3).point(40, 40).point(50, 45).point(-3, 70000);
    b.i32(210).image(stroke.strokePicture());
    b.base(stroke);
    const QByteArray bytes = writtenRecord(stroke);
    QCOMPARE(bytes, b.b);

    Pencil back;
    qint64 left = -1;
    QCOMPARE(readRecord(back, bytes, 1024, &left), QDataStream::Ok);
    // No bytes may be left over, since the next item in a stream would start reading at the wrong
    // place.
    QCOMPARE(left, 0);
    QCOMPARE(back.points(), stroke.points());
    QCOMPARE(back.pointCount(), 3);
    QCOMPARE(back.toolCode(), 210);
    QCOMPARE(back.strokePicture(), stroke.strokePicture());
    QCOMPARE(back.box(), stroke.box());
    QCOMPARE(back.itemId(), 9);
    QCOMPARE(back.history().count(), 2);
    // Writing the stroke just read must give the same bytes, which also catches fields that are
    // read but not kept.
    QCOMPARE(writtenRecord(back), bytes);

    // A stroke that never had a picture stores Qt's null-picture marker.
    const Pencil empty;
    RecordBytes e;
    e.i32(0).i32(0).i32(0).base(empty);
    QCOMPARE(writtenRecord(empty), e.b);
}

void tst_Pencil::oldRecordsHoldOnlyThePoints_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("512") << 512;
    QTest::newRow("640") << 640;
    QTest::newRow("768") << 768;
    QTest::newRow("770: still without") << 770;
}

void tst_Pencil::oldRecordsHoldOnlyThePoints()
{
    QFETCH(int, format);
    ezPaint base(7, 8);
    base.setItemId(2);
    // The base part as that layout has it: 512 lacks the link kind and the linked page,
    // 640 the linked page; they are the last ints before a root-only history (6 bytes).
    QByteArray baseBytes = RecordBytes().base(base).b;
    const int dropped = format == 512 ? 12 : format == 640 ? 8 : 0;
    // The cut ends 6 bytes before the end, so the history stays whole. For format 512 it takes the
    // 12 bytes in front of it, for 640 the 8; for the later formats it removes nothing.
    baseBytes.remove(baseBytes.size() - 6 - dropped, dropped);
    RecordBytes b;
    b.i32(2).point(7, 8).point(17, 28).raw(baseBytes);

    Pencil stroke;
    qint64 left = -1;
    QCOMPARE(readRecord(stroke, b.b, format, &left), QDataStream::Ok);
    QCOMPARE(left, 0);
    QCOMPARE(stroke.points(), QVector<QPoint>({{7, 8}, {17, 28}}));
    QCOMPARE(stroke.pointCount(), 2);
    // With no tool code or picture in the record, both stay at their empty values instead of being
    // filled from the bytes of the base part that follow the points.
    QCOMPARE(stroke.toolCode(), 0);
    QVERIFY(stroke.strokePicture().isNull());
    QCOMPARE(stroke.itemId(), 2);

    // Painting it draws nothing, and it is stored again in the current form.
    QImage canvas(40, 40, QImage::Format_ARGB32);
    canvas.fill(0);
    {
        QPainter p(&canvas);
        stroke.paint(&p, 0, 0);
    }
    QVERIFY(blank(canvas));
    stroke.setRecordFormat(1024);
    RecordBytes current;
    // The current form puts two zeros between points and base: the tool code that was never known
    // and the marker of a null picture.
    current.i32(2).point(7, 8).point(17, 28).i32(0).i32(0).base(stroke);
    QCOMPARE(writtenRecord(stroke), current.b);
}

void tst_Pencil::damagedRecords_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("pointsKept");
    QTest::addColumn<int>("status");
    const QByteArray twoPoints = RecordBytes().point(1, 2).point(3, 4).b;
    QTest::newRow("count beyond the points")
        << (RecordBytes().i32(5).raw(twoPoints).b) << 2 << int(QDataStream::ReadCorruptData);
    // The announced count would need about 16 GB at 8 bytes a point, so it cannot be trusted for
    // reserving memory. The two whole points are kept and the odd last byte is not.
    QTest::newRow("count of two billion")
        << (RecordBytes().i32(0x7fffffff).raw(twoPoints).u8(1).b) << 2 << int(QDataStream::ReadCorruptData);
    QTest::newRow("negative count")
        << (RecordBytes().i32(-1).raw(twoPoints).b) << 0 << int(QDataStream::ReadCorruptData);
    // Two bytes cannot hold the count itself, which gives ReadPastEnd; a readable count with too
    // few points behind it gives ReadCorruptData.
    QTest::newRow("no count") << QByteArray("\0\0", 2) << 0 << int(QDataStream::ReadPastEnd);
    QTest::newRow("point at the int limit")
        << (RecordBytes().i32(2).point(1, 2).point(2147483647, 4).b) << 1 << int(QDataStream::ReadCorruptData);
    // The 1 announces a picture, but only the first four bytes of a PNG follow. The point read
    // before it is kept.
    QTest::newRow("picture cut short")
        << (RecordBytes().i32(1).point(1, 2).i32(211).i32(1).raw("\x89PNG").b) << 1
        << int(QDataStream::ReadPastEnd);
}

void tst_Pencil::damagedRecords()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, pointsKept);
    QFETCH(int, status);
    Pencil stroke;
    QCOMPARE(int(readRecord(stroke, bytes)), status);
    QCOMPARE(stroke.points().size(), pointsKept);
    // The count has to follow the points really held, not the number the record claimed.
    QCOMPARE(stroke.pointCount(), pointsKept);
}

void tst_Pencil::replayPutsTheStrokeBack()
{
    FakeBoardView view;
    Pencil stroke(m_style, 40, 40, 211, &m_ink);
    drawStroke(stroke, Wave);
    const QRect drawnBox = stroke.box();
    const QVector<QPoint> drawnPoints = stroke.points();
    // The drag moves the finished stroke by (30, 10) and adds a third record, so a replay that
    // started from the present position would be noticed.
    sendMouse(stroke, &ezPaint::dragEvent, QEvent::MouseButtonPress, 60, 60);
    sendMouse(stroke, &ezPaint::dragEvent, QEvent::MouseMove, 90, 70);
    sendMouse(stroke, &ezPaint::dragEvent, QEvent::MouseButtonRelease, 90, 70);
    QCOMPARE(stroke.box(), drawnBox.translated(30, 10));

    // Outside a replay a plain event means nothing.
    QEvent plain(QEvent::None);
    QCOMPARE(stroke.creationInput(&plain), false);
    QCOMPARE(stroke.box(), drawnBox.translated(30, 10));

    // The timed replay of the drawn record shows the stroke where it was drawn.
    QVERIFY(stroke.canReplay());
    bool done = false;
    // The limit of 20 steps turns a replay that never finishes into a failed check instead of a
    // hang.
    for (int i = 0; i < 20 && !done; ++i)
        done = stroke.replayStep(1);
    QVERIFY(done);
    QCOMPARE(stroke.box(), drawnBox);
    QCOMPARE(stroke.points(), drawnPoints);
    QVERIFY(!stroke.isRerunning());
    // Its history is what it was.
    QCOMPARE(stroke.history().count(), 3);
}

void tst_Pencil::farStrokeKeepsToTheScreen()
{
    // A replayed record may name points anywhere in the 16-bit range: the picture cut
    // from the ink image never grows past it, however far the points reach.
    const QRect around = m_ink.rect().adjusted(-64, -64, 64, 64);
    // A box around both ends would be about 65536 pixels square, some 16 GB at four bytes a pixel.
    // The cut is limited to the image plus 64 on each side, while the points keep their full
    // range.
    Pencil stroke(m_style, -32768, -32768, 211, &m_ink);
    drawStroke(stroke, {{32767, 32767}});
    QVERIFY(around.contains(stroke.box()));
    QCOMPARE(stroke.strokePicture().size(), stroke.box().size());
    QCOMPARE(stroke.points().last(), QPoint(32767, 32767));

    // Entirely off the screen: no picture at all.
    Pencil away(m_style, 20000, 20000, 211, &m_ink);
    drawStroke(away, {{30000, 30000}});
    QVERIFY(away.strokePicture().isNull());
    // The stroke still completes and records itself, even though there is nothing to cut out.
    QCOMPARE(away.history().count(), 2);
}

void tst_Pencil::itemTable()
{
    FakeBoardView view;
    // The table is not given the image directly; the strokes it makes find it through the view, as
    // the target() check below shows.
    view.ink = &m_ink;
    ToolContext context;
    context.pressX = 12;
    context.pressY = 34;
    for (int tool : {210, 211}) {
        std::unique_ptr<ezPaint> item = ItemClassTable::createForTool(tool, context, m_style, false);
        auto *stroke = dynamic_cast<Pencil *>(item.get());
        QVERIFY(stroke);
        QCOMPARE(stroke->toolCode(), tool);
        QCOMPARE(stroke->startPoint(), QPoint(12, 34));
        QCOMPARE(stroke->target(), &m_ink);
        QCOMPARE(stroke->engine().pixels(), m_ink.constBits());
    }
    // 400 is the type code, not a tool code: a stroke to be read from a record is created by type,
    // one to be drawn by tool.
    std::unique_ptr<ezPaint> read = ItemClassTable::create(400, ItemClassTable::StoreCreates);
    QVERIFY(dynamic_cast<Pencil *>(read.get()));
    Pencil drawn(m_style, 40, 40, 211, &m_ink);
    drawStroke(drawn, Wave);
    for (ItemClassTable::Use use : {ItemClassTable::StoreClones, ItemClassTable::GroupHolds}) {
        std::unique_ptr<ezPaint> copy = ItemClassTable::clone(drawn, use);
        auto *stroke = dynamic_cast<Pencil *>(copy.get());
        QVERIFY(stroke);
        QCOMPARE(stroke->points(), drawn.points());
    }

    // Without a drawing surface a stroke still completes, with a transparent picture.
    view.ink = nullptr;
    std::unique_ptr<ezPaint> loose = ItemClassTable::createForTool(211, context, m_style, false);
    auto *stroke = static_cast<Pencil *>(loose.get());
    QVERIFY(!stroke->engine().pixels());
    drawStroke(*stroke, {{20, 40}});
    QCOMPARE(stroke->strokePicture().size(), stroke->box().size());
    QVERIFY(blank(stroke->strokePicture()));
}

// The include below it is required because the Q_OBJECT class is declared in a .cpp; without it
// the meta-object code would be missing at link time.
KOVA_TEST_MAIN(tst_Pencil)
#include "tst_Pencil.moc"
