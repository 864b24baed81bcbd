/*
 * Flood fills are run on small pictures written as rows of characters and checked twice: as the
 * bare region of frame and bit mask, and as the item that keeps it. The item works out its region
 * while it is constructed, from the layer and the seed. A mouse release passed to creationInput
 * then makes the picture and records the drawing, and paint lays that picture at the item's box.
 * Later tests move, replay, copy, write and read such items. The pen colour and the program
 * globals are put back around each test, so no test leans on another.
 */
#include "items/AreaFill.h"

#include "board/ItemClassTable.h"
#include "board/ToolContext.h"
#include "main/ProgramGlobals.h"
#include "tests/board/ItemProbe.h"
#include "tests/items/ItemRecordBytes.h"
#include "tests/support/FakeBoardView.h"
#include "tests/support/KovaTest.h"

#include <QPainter>
#include <QPixmap>

// The paint bucket: the flood fill, its bit mask, the picture painted from it, moving
// and its record.
class tst_AreaFill : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and before each data row, so a style changed in
    // one row can't reach the next.
    void init();
    void cleanup();
    void floodFill_data();
    void floodFill();
    void maskLayout();
    void drawingConstructor();
    void pressOffThePicture();
    void creation();
    void painting();
    void moving_data();
    void moving();
    void replayPutsTheFillBack();
    void emptyAndCopiedFills();
    void recordBytes();
    void damagedRecords_data();
    void damagedRecords();
    void itemTable();

private:
    // Blue and opaque after init(), so a filled pixel is expected as exactly qRgb(0, 0, 255) and a
    // clear one as 0.
    PenStyle m_style;
};

namespace {

// A picture from rows of characters: '.' white, '#' black, 'r' red, 'h' red at half
// alpha, 'g' green.
QImage pictureOf(const QStringList &rows)
{
    // The first row sets the width, so the list can't be empty and the rows must be equally long:
    // a shorter one would leave pixels unset, since a new QImage isn't cleared.
    QImage image(rows.first().size(), rows.size(), QImage::Format_ARGB32);
    for (int y = 0; y < rows.size(); ++y) {
        for (int x = 0; x < rows[y].size(); ++x) {
            QRgb c = qRgb(255, 255, 255);
            switch (rows[y][x].toLatin1()) {
            case '#': c = qRgb(0, 0, 0); break;
            case 'r': c = qRgba(255, 0, 0, 255); break;
            // Differs from 'r' in alpha alone, which lets a test tell whether alpha takes part in
            // the colour comparison.
            case 'h': c = qRgba(255, 0, 0, 128); break;
            case 'g': c = qRgb(0, 200, 0); break;
            default: break;
            }
            image.setPixel(x, y, c);
        }
    }
    return image;
}

// The region as rows of 'x' (filled) and '.' over the whole picture.
QStringList regionRows(const FloodFillRegion &region, const QSize &size)
{
    QStringList rows;
    // The row length in bytes comes from the frame's width, not the picture's, because the mask
    // covers the frame only.
    const int rowBytes = fillMaskRowBytes(region.frame.width());
    for (int y = 0; y < size.height(); ++y) {
        QString row;
        for (int x = 0; x < size.width(); ++x) {
            bool set = false;
            // A seed off the picture gives a 1 x 1 frame with an empty mask, so the frame alone
            // doesn't prove that there is a byte to read.
            if (!region.mask.isEmpty() && region.frame.contains(x, y)) {
                const int i = y - region.frame.top();
                const int j = x - region.frame.left();
                // The low bit is the leftmost pixel. In a frame 11 wide, pixel 10 of row 1 is byte
                // 1 * 2 + 1 = 3, bit 2.
                set = uchar(region.mask[i * rowBytes + j / 8]) & (1 << (j % 8));
            }
            row += set ? QLatin1Char('x') : QLatin1Char('.');
        }
        rows << row;
    }
    return rows;
}

// Passes on creationInput's answer, which the tests expect to be true for the release that ends
// the drawing and false for a press or a move.
bool feed(ezPaint &item, QEvent::Type type, int x, int y)
{
    QMouseEvent e = mouse(type, x, y);
    return item.creationInput(&e);
}

// Seeds at (3, 3), (8, 2) and (0, 0) pick the red square, the green square and the white ground.
// The black ring cuts the red off from the white.
const QStringList Rings = {
    "..........",
    ".####.....",
    ".#rr#..gg.",
    ".#rr#..gg.",
    ".####.....",
    "..........",
};

// Cleared by hand because fresh image memory is undefined, and the tests compare whole canvases
// and single pixels with 0.
QImage canvas(int w = 40, int h = 30)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    return image;
}

} // namespace

void tst_AreaFill::init()
{
    m_style = PenStyle();
    m_style.colour = QColor(0, 0, 255);
}

void tst_AreaFill::cleanup()
{
    // itemTable() sets the global screen size; without this reset a later test would run with 10 x
    // 6.
    resetProgramGlobals();
}

void tst_AreaFill::floodFill_data()
{
    QTest::addColumn<QStringList>("picture");
    QTest::addColumn<QSize>("bounds");
    QTest::addColumn<QPoint>("seed");
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QStringList>("filled");

    // The frame is the tight box of the filled pixels, here 2 x 2 at (2, 2), and doesn't depend on
    // which of them was the seed.
    QTest::newRow("inside a ring") << Rings << QSize(10, 6) << QPoint(3, 3)
        << QRect(2, 2, 2, 2)
        << QStringList({"..........", "..........", "..xx......", "..xx......", "..........", ".........."});
    // The frame spans the whole picture although the ring and the green square stay clear: holes
    // show in the mask only.
    QTest::newRow("around the rings, to every edge") << Rings << QSize(10, 6) << QPoint(9, 0)
        << QRect(0, 0, 10, 6)
        << QStringList({"xxxxxxxxxx", "x....xxxxx", "x....xx..x", "x....xx..x", "x....xxxxx", "xxxxxxxxxx"});
    QTest::newRow("one pixel among others")
        << QStringList({"#g#", "grg", "#g#"}) << QSize(3, 3) << QPoint(1, 1) << QRect(1, 1, 1, 1)
        << QStringList({"...", ".x.", "..."});
    // The seed's black pixel touches four others of its colour, but only at corners, so the fill
    // spreads across sides alone.
    QTest::newRow("diagonals are not joined")
        << QStringList({"#.#.", ".#.#", "#.#."}) << QSize(4, 3) << QPoint(1, 1) << QRect(1, 1, 1, 1)
        << QStringList({"....", ".x..", "...."});
    QTest::newRow("alpha alone keeps pixels apart")
        << QStringList({"rrhh", "rrhh"}) << QSize(4, 2) << QPoint(0, 0) << QRect(0, 0, 2, 2)
        << QStringList({"xx..", "xx.."});
    // White goes on to column 5 and row 1, but the given 4 x 1 size stops the fill after column 3
    // of row 0.
    QTest::newRow("bounded by the given size")
        << QStringList({"......", "......"}) << QSize(4, 1) << QPoint(1, 0) << QRect(0, 0, 4, 1)
        << QStringList({"xxxx..", "......"});
    // Column 10 is the first one past a picture 10 wide. The frame still marks the seed as one
    // pixel, while nothing is filled.
    QTest::newRow("seed off the picture") << Rings << QSize(10, 6) << QPoint(10, 2)
        << QRect(10, 2, 1, 1) << QStringList({"..........", "..........", "..........",
                                              "..........", "..........", ".........."});
    QTest::newRow("seed above") << Rings << QSize(10, 6) << QPoint(3, -1)
        << QRect(3, -1, 1, 1) << QStringList({"..........", "..........", "..........",
                                              "..........", "..........", ".........."});
}

void tst_AreaFill::floodFill()
{
    QFETCH(QStringList, picture);
    QFETCH(QSize, bounds);
    QFETCH(QPoint, seed);
    QFETCH(QRect, frame);
    QFETCH(QStringList, filled);
    const QImage image = pictureOf(picture);
    // The region must not depend on how the pixels are stored, so one picture is tried straight,
    // premultiplied and with another byte order.
    for (QImage::Format format : {QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied,
                                  QImage::Format_RGBA8888}) {
        const FloodFillRegion region = floodFillRegion(image.convertToFormat(format),
                                                       bounds.width(), bounds.height(), seed);
        QCOMPARE(region.frame, frame);
        QCOMPARE(regionRows(region, image.size()), filled);
        // Skipped for an empty mask, whose 1 x 1 frame would otherwise call for one byte.
        if (!region.mask.isEmpty())
            QCOMPARE(qint64(region.mask.size()), fillMaskLength(frame));
    }
}

void tst_AreaFill::maskLayout()
{
    // An 11-pixel-wide frame: two bytes a row, pixel j at bit j % 8 of byte j / 8.
    const QStringList picture = {
        "#############",
        "#...........#",
        "#.#########.#",
        "#############",
    };
    const FloodFillRegion region = floodFillRegion(pictureOf(picture), 13, 4, QPoint(5, 1));
    QCOMPARE(region.frame, QRect(QPoint(1, 1), QPoint(11, 2)));
    // Row 1 fills all 11 pixels: eight bits make ff and three make 07. Row 2 fills only its ends,
    // pixels 0 and 10: bit 0 of the first byte is 01, bit 2 of the second is 04.
    QCOMPARE(region.mask, QByteArray("\xff\x07\x01\x04", 4));
    QCOMPARE(fillMaskRowBytes(11), 2);
    QCOMPARE(fillMaskRowBytes(8), 1);
    QCOMPARE(fillMaskRowBytes(1), 1);
    QCOMPARE(fillMaskLength(QRect(QPoint(1, 1), QPoint(11, 2))), 4);
    // The corners give a width of 4 - 5 + 1 = 0. The answer is -1 and not 0, so it can't match the
    // length of any real mask.
    QCOMPARE(fillMaskLength(QRect(QPoint(5, 5), QPoint(4, 9))), -1);

    // The one-pixel fill: a 1 x 1 frame and one byte with bit 0 set.
    const FloodFillRegion dot = floodFillRegion(pictureOf({"#g#", "grg", "#g#"}), 3, 3, QPoint(1, 1));
    QCOMPARE(dot.mask, QByteArray("\x01", 1));
}

void tst_AreaFill::drawingConstructor()
{
    const QPixmap layer = QPixmap::fromImage(pictureOf(Rings));
    // The layer is handed over as a pixmap pointer here and as an image in other tests; both
    // constructors must fill alike.
    AreaFill fill(m_style, 10, 6, &layer, 2, 3);
    QCOMPARE(fill.typeCode(), 402);
    QCOMPARE(fill.seed(), QPoint(2, 3));
    QCOMPARE(fill.startPoint(), QPoint(2, 3));
    QCOMPARE(fill.filledSize(), QSize(10, 6));
    QCOMPARE(fill.box(), QRect(2, 2, 2, 2));
    // Two rows of two filled pixels, bits 0 and 1 in each, so 03 twice.
    QCOMPARE(fill.fillMask(), QByteArray("\x03\x03", 2));
    QCOMPARE(fill.maskLength(), 2);
    QVERIFY(!fill.picture());
    // The fill is its own until the release records it.
    QCOMPARE(fill.history().count(), 1);
}

void tst_AreaFill::pressOffThePicture()
{
    const QImage layer = pictureOf(Rings);
    AreaFill fill(m_style, 10, 6, layer, 12, 4);
    QVERIFY(fill.fillMask().isEmpty());
    QCOMPARE(fill.box(), QRect(12, 4, 1, 1));
    // The release ends the drawing even when the press filled nothing.
    QCOMPARE(feed(fill, QEvent::MouseButtonRelease, 12, 4), true);
    QVERIFY(fill.picture());
    QCOMPARE(fill.picture()->size(), QSize(1, 1));
    // The picture exists but is one clear pixel, so painting it shows nothing.
    QCOMPARE(fill.picture()->pixel(0, 0), 0u);
    // Nothing filled, nothing recorded.
    QCOMPARE(fill.history().count(), 1);

    // A picture smaller than the size it is said to have fills only itself.
    AreaFill small(m_style, 30, 30, pictureOf({"..", ".."}), 20, 20);
    QVERIFY(small.fillMask().isEmpty());
}

void tst_AreaFill::creation()
{
    AreaFill fill(m_style, 10, 6, pictureOf(Rings), 0, 0);
    QCOMPARE(feed(fill, QEvent::MouseButtonPress, 0, 0), false);
    QCOMPARE(feed(fill, QEvent::MouseMove, 4, 4), false);
    QVERIFY(!fill.picture());
    // The release lies on the black ring, whose box would be 4 x 4 at (1, 1). The box below stays
    // 10 x 6, which shows that the fill comes from the constructor's seed and not from the release
    // point.
    QCOMPARE(feed(fill, QEvent::MouseButtonRelease, 4, 4), true);
    QCOMPARE(fill.box(), QRect(0, 0, 10, 6));
    // The box runs from 0 to 9 and from 0 to 5; the midpoints 4.5 and 2.5 come out as 4 and 2.
    QCOMPARE(fill.rotationCentre(), QPoint(4, 2));
    QCOMPARE(fill.framePoint(ezPaint::FrameBottomRight), QPoint(9, 5));
    QCOMPARE(fill.history().count(), 2);
    // Record 0 is there from construction. The release adds record 1, which holds no steps, as the
    // drawing itself is the state to go back to.
    QCOMPARE(fill.history().record(1)->kind, int(ezOpRecord::Drawn));
    QVERIFY(fill.history().record(1)->steps.isEmpty());
    QVERIFY(fill.canReplay());

    const QImage *picture = fill.picture();
    QVERIFY(picture);
    QCOMPARE(picture->format(), QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(picture->size(), QSize(10, 6));
    QCOMPARE(picture->pixel(0, 0), qRgb(0, 0, 255));
    QCOMPARE(picture->pixel(6, 3), qRgb(0, 0, 255));
    QCOMPARE(picture->pixel(1, 1), 0u);
    QCOMPARE(picture->pixel(2, 2), 0u);
    QCOMPARE(picture->pixel(7, 2), 0u);
}

void tst_AreaFill::painting()
{
    FakeBoardView view;
    AreaFill fill(m_style, 10, 6, pictureOf(Rings), 3, 3);
    feed(fill, QEvent::MouseButtonRelease, 3, 3);
    QImage image = canvas();
    {
        QPainter p(&image);
        // The offset is added to the box: (2, 2) plus (10, 5) gives (12, 7). The inner block ends
        // the painter before the image is read or replaced.
        fill.paint(&p, 10, 5);
    }
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            const bool inside = QRect(12, 7, 2, 2).contains(x, y);
            // All 1200 pixels are compared, so paint outside the 2 x 2 square is caught as well.
            QCOMPARE(image.pixel(x, y), inside ? qRgb(0, 0, 255) : 0u);
        }
    }
    fill.setDeleted(true);
    image = canvas();
    {
        QPainter p(&image);
        fill.paint(&p, 0, 0);
    }
    QCOMPARE(image, canvas());
}

void tst_AreaFill::moving_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("move to") << "moveTo";
    QTest::newRow("set centre") << "setCentre";
    QTest::newRow("drag") << "drag";
}

void tst_AreaFill::moving()
{
    QFETCH(QString, how);
    AreaFill fill(m_style, 10, 6, pictureOf(Rings), 3, 3);
    feed(fill, QEvent::MouseButtonRelease, 3, 3);
    const QPoint d(7, 11);
    if (how == "moveTo") {
        // moveTo takes the place where the start point shall land, not a distance: (3, 3) plus (7,
        // 11) is (10, 14).
        fill.moveTo(3 + d.x(), 3 + d.y());
        QCOMPARE(fill.startPoint(), QPoint(10, 14));
    } else if (how == "setCentre") {
        fill.setCentre(fill.rotationCentre().x() + d.x(), fill.rotationCentre().y() + d.y());
    } else {
        // The press falls inside the box, which covers 2 to 3 both ways, and the path to (10, 14)
        // makes the same shift of (7, 11).
        sendMouse(fill, &ezPaint::dragEvent, QEvent::MouseButtonPress, 3, 3);
        sendMouse(fill, &ezPaint::dragEvent, QEvent::MouseMove, 10, 14);
        sendMouse(fill, &ezPaint::dragEvent, QEvent::MouseButtonRelease, 10, 14);
    }
    QCOMPARE(fill.box(), QRect(2, 2, 2, 2).translated(d));
    QCOMPARE(fill.rotationCentre(), roundedMidpoint(fill.topLeft(), fill.bottomRight()));
    // Seed and mask describe the fill as it was made, the mask relative to its frame, so moving
    // changes the box and leaves both alone.
    QCOMPARE(fill.seed(), QPoint(3, 3));
    QCOMPARE(fill.fillMask(), QByteArray("\x03\x03", 2));
    QImage image = canvas();
    {
        QPainter p(&image);
        fill.paint(&p, 0, 0);
    }
    QCOMPARE(image.pixel(9, 13), qRgb(0, 0, 255));
    QCOMPARE(image.pixel(2, 2), 0u);
}

void tst_AreaFill::replayPutsTheFillBack()
{
    AreaFill fill(m_style, 10, 6, pictureOf(Rings), 3, 3);
    feed(fill, QEvent::MouseButtonRelease, 3, 3);
    sendMouse(fill, &ezPaint::dragEvent, QEvent::MouseButtonPress, 3, 3);
    sendMouse(fill, &ezPaint::dragEvent, QEvent::MouseMove, 23, 13);
    sendMouse(fill, &ezPaint::dragEvent, QEvent::MouseButtonRelease, 23, 13);
    QEvent plain(QEvent::None);
    // An event that isn't a mouse event is answered with false and leaves the dragged box where it
    // is.
    QCOMPARE(fill.creationInput(&plain), false);
    QCOMPARE(fill.box(), QRect(22, 12, 2, 2));
    // Step 1 is the record made by the release, so replaying it takes back the drag of (20, 10).
    QVERIFY(fill.replayStep(1));
    QCOMPARE(fill.box(), QRect(2, 2, 2, 2));
    QCOMPARE(fill.startPoint(), QPoint(3, 3));
}

void tst_AreaFill::emptyAndCopiedFills()
{
    const AreaFill empty;
    QCOMPARE(empty.typeCode(), 402);
    QCOMPARE(empty.seed(), QPoint(0, 0));
    QVERIFY(empty.fillMask().isEmpty());
    QVERIFY(!empty.picture());

    AreaFill fill(m_style, 10, 6, pictureOf(Rings), 3, 3);
    // Copied before the release, so there is a mask to take over but no picture yet.
    const AreaFill unpainted(fill);
    QVERIFY(!unpainted.picture());
    QCOMPARE(unpainted.fillMask(), fill.fillMask());
    feed(fill, QEvent::MouseButtonRelease, 3, 3);
    const AreaFill copy(fill);
    QCOMPARE(copy.typeCode(), 402);
    QCOMPARE(copy.seed(), QPoint(3, 3));
    QCOMPARE(copy.filledSize(), QSize(10, 6));
    QCOMPARE(copy.fillMask(), fill.fillMask());
    // The copy must hold a picture object of its own with equal pixels, not point at the one the
    // source holds.
    QVERIFY(copy.picture() && copy.picture() != fill.picture());
    QCOMPARE(*copy.picture(), *fill.picture());
    QCOMPARE(copy.box(), fill.box());
}

void tst_AreaFill::recordBytes()
{
    const QStringList picture = {
        "#############",
        "#...........#",
        "#.#########.#",
        "#############",
    };
    AreaFill fill(m_style, 13, 4, pictureOf(picture), 5, 1);
    feed(fill, QEvent::MouseButtonRelease, 5, 1);
    fill.setItemId(4);

    RecordBytes b;
    // The record is width, height, mask length and mask bytes, then the base part with the box.
    // The length thus stands before the box that it has to agree with.
    b.i32(13).i32(4).i32(4).raw(QByteArray("\xff\x07\x01\x04", 4)).base(fill);
    const QByteArray bytes = writtenRecord(fill);
    QCOMPARE(bytes, b.b);

    // Read back it has no picture until it is painted; then it paints as it was drawn.
    AreaFill back;
    // Starts at -1 so that a value left unset can't pass for the expected 0.
    qint64 left = -1;
    QCOMPARE(readRecord(back, bytes, 1024, &left), QDataStream::Ok);
    QCOMPARE(left, 0);
    QCOMPARE(back.filledSize(), QSize(13, 4));
    QCOMPARE(back.fillMask(), fill.fillMask());
    QCOMPARE(back.box(), fill.box());
    QVERIFY(!back.picture());
    QCOMPARE(writtenRecord(back), bytes);
    QImage drawn = canvas();
    QImage read = canvas();
    {
        QPainter p(&drawn);
        fill.paint(&p, 0, 0);
        QPainter q(&read);
        back.paint(&q, 0, 0);
    }
    QVERIFY(back.picture());
    QCOMPARE(read, drawn);
    QCOMPARE(read.pixel(11, 2), qRgb(0, 0, 255));

    // Reading replaces what the item had.
    QCOMPARE(readRecord(back, writtenRecord(AreaFill())), QDataStream::Ok);
    QVERIFY(back.fillMask().isEmpty());
    QVERIFY(!back.picture());
    // A default item writes its size as -1 by -1 with no mask, and reading brings exactly that
    // back.
    QCOMPARE(back.filledSize(), QSize(-1, -1));
}

// A mask length must be 0 or just what the box needs. The box is read after the mask, so a wrong
// but possible length is found only with the record used up, left 0; an impossible one stops the
// read before the mask, left 4.
void tst_AreaFill::damagedRecords_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("status");
    QTest::addColumn<qint64>("left");

    // The base part of an item whose box is 11 x 2: its mask takes 4 bytes.
    ezPaint base(1, 1);
    AreaFill boxed(PenStyle(), 13, 4, pictureOf({"#############", "#...........#",
                                                  "#.#########.#", "#############"}), 5, 1);
    const QByteArray baseBytes = RecordBytes().base(boxed).b;
    const QByteArray pointBase = RecordBytes().base(base).b;

    QTest::newRow("mask as long as its box needs")
        << RecordBytes().i32(13).i32(4).i32(4).raw("\xff\x07\x01\x04").raw(baseBytes).b
        << int(QDataStream::Ok) << qint64(0);
    QTest::newRow("no mask, any box")
        << RecordBytes().i32(13).i32(4).i32(0).raw(baseBytes).b << int(QDataStream::Ok) << qint64(0);
    QTest::newRow("mask shorter than its box needs")
        << RecordBytes().i32(13).i32(4).i32(2).raw("\xff\x07").raw(baseBytes).b
        << int(QDataStream::ReadCorruptData) << qint64(0);
    // The explicit 6 keeps the two zero bytes, at which a plain string literal would end.
    QTest::newRow("mask longer than its box needs")
        << RecordBytes().i32(13).i32(4).i32(6).raw(QByteArray("\xff\x07\x01\x04\x00\x00", 6)).raw(baseBytes).b
        << int(QDataStream::ReadCorruptData) << qint64(0);
    QTest::newRow("mask for a one-pixel box")
        << RecordBytes().i32(13).i32(4).i32(4).raw("\xff\x07\x01\x04").raw(pointBase).b
        << int(QDataStream::ReadCorruptData) << qint64(0);
    QTest::newRow("mask length beyond the data")
        << RecordBytes().i32(13).i32(4).i32(5000).raw("\xff\x07\x01\x04").b
        << int(QDataStream::ReadCorruptData) << qint64(4);
    QTest::newRow("negative mask length")
        << RecordBytes().i32(13).i32(4).i32(-4).raw("\xff\x07\x01\x04").b
        << int(QDataStream::ReadCorruptData) << qint64(4);
    // Five bytes hold the whole width, 13, and one byte of the height, so the stream runs out
    // rather than being called corrupt.
    QTest::newRow("cut in the size") << QByteArray("\0\0\0\x0d\0", 5)
                                     << int(QDataStream::ReadPastEnd) << qint64(0);
}

void tst_AreaFill::damagedRecords()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, status);
    QFETCH(qint64, left);
    AreaFill fill;
    qint64 remaining = -1;
    QCOMPARE(int(readRecord(fill, bytes, 1024, &remaining)), status);
    QCOMPARE(remaining, left);
    if (status != QDataStream::Ok) {
        QVERIFY(fill.fillMask().isEmpty());
        // Painting what was read stays within what the item holds.
        QImage image = canvas();
        QPainter p(&image);
        // The painter is declared after the image and so ends before it.
        fill.paint(&p, 0, 0);
    }
}

void tst_AreaFill::itemTable()
{
    // The item takes its filled size from these two globals, so they must match the layer before
    // the tool creates it.
    ScreenWidth = 10;
    ScreenHeight = 6;
    QPixmap layer = QPixmap::fromImage(pictureOf(Rings));
    ToolContext context;
    context.layer = &layer;
    // The press at (8, 2) is inside the green square, hence the box at (7, 2).
    context.pressX = 8;
    context.pressY = 2;
    std::unique_ptr<ezPaint> item = ItemClassTable::createForTool(212, context, m_style, false);
    auto *fill = dynamic_cast<AreaFill *>(item.get());
    QVERIFY(fill);
    QCOMPARE(fill->filledSize(), QSize(10, 6));
    QCOMPARE(fill->box(), QRect(7, 2, 2, 2));
    std::unique_ptr<ezPaint> copy = ItemClassTable::clone(*fill, ItemClassTable::GroupHolds);
    QVERIFY(dynamic_cast<AreaFill *>(copy.get()));
    QCOMPARE(static_cast<AreaFill *>(copy.get())->fillMask(), fill->fillMask());

    context.layer = nullptr;
    // The assignment destroys the first item, so the pointer taken from it above is dead from here
    // on. With no layer an item is still made, with an empty mask.
    item = ItemClassTable::createForTool(212, context, m_style, false);
    QVERIFY(static_cast<AreaFill *>(item.get())->fillMask().isEmpty());

    // Stored items go by type code 402, while the drawing tool above goes by 212; both must lead
    // to the same class.
    QVERIFY(dynamic_cast<AreaFill *>(ItemClassTable::create(402, ItemClassTable::StoreCreates).get()));
}

KOVA_TEST_MAIN(tst_AreaFill)
#include "tst_AreaFill.moc"
