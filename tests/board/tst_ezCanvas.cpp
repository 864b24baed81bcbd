/*
 * Checks the board's drawing surface pixel by pixel on a small screen. Plain coloured blocks are
 * put into an order, an operation is run, and single pixels tell which layer shows which item. The
 * surface works with shared globals: the screen size, the board and panel orders, and the erase
 * buffers. init() sets the size before each test and cleanup() resets the globals after it, so
 * tests do not depend on each other's order. The two erase routines are compared with slow
 * reference loops, on a picture that has guard bytes around it.
 */
#include "tests/support/KovaTest.h"

#include "board/BoardItemOrder.h"
#include "board/EraseBuffers.h"
#include "board/ezCanvas.h"
#include "main/ProgramGlobals.h"
#include "tests/board/ItemProbe.h"
#include "tests/support/TestAppDir.h"
#include "tools/ezTools.h"
#include "tools/jhTool.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace {
// The screen size that init() puts into the globals. The probes further down are chosen for it, so
// a change here moves many expected pixels.
const int W = 64;
const int H = 48;

// A solid block over its box that turns with its own angle, as real items paint.
class Block : public ItemProbe
{
public:
    // The box is given by its two corners, both inside it: (4, 4) to (9, 9) is six pixels each
    // way.
    Block(const QRect &box, const QColor &colour)
    {
        setBox(box.topLeft(), box.bottomRight());
        setColor(colour);
    }

    void paint(QPainter *painter, int dx, int dy) override
    {
        // Noted before painting, so a test can tell whether drawItem() let the item turn itself
        // (its own angle is seen) or rendered it upright and turned the result (0 is seen).
        seenAngles << angle();
        painter->save();
        painter->translate(dx, dy);
        if (angle() != 0) {
            const QPoint c = rotationCentre();
            // The box is in page coordinates, so the painter is moved to the centre, turned, and
            // moved back before the box is filled. Leaving out the last step would shift the block
            // by its centre.
            painter->translate(c);
            painter->rotate(angle());
            painter->translate(-c);
        }
        painter->fillRect(box(), colour());
        painter->restore();
    }

    void paintReplay(QPainter *painter, QPixmap *target, const QPoint &offset) override
    {
        // Draws nothing and keeps the arguments, so strokeLayers() can check what the surface
        // passed on.
        replayPainter = painter;
        replayTarget = target;
        replayOffset = offset;
    }

    QVector<double> seenAngles;
    // Kept for comparing addresses. The painter may be gone by the time a test looks, so it must
    // not be followed.
    QPainter *replayPainter = nullptr;
    QPixmap *replayTarget = nullptr;
    QPoint replayOffset;
};

class MarkTool : public ezTools
{
public:
    MarkTool() : ezTools(W, H) {}
    void draw(QPainter *painter, QPixmap board) override
    {
        // Taken before the tool's own mark is painted, so it shows the board as it was handed
        // over.
        received = board.toImage();
        painter->fillRect(QRect(50, 40, 4, 4), Qt::black);
    }
    QImage received;
};

class MarkCompass : public jhTool
{
public:
    void paint(QPainter *painter) override
    {
        // Counted so that a test can see the compass painted once per window paint and not twice.
        ++calls;
        painter->fillRect(QRect(56, 40, 4, 4), Qt::darkGreen);
    }
    int calls = 0;
};

QRgb at(const QImage &image, int x, int y)
{
    // pixelColor() undoes premultiplied alpha, so pixels of layers with different formats can be
    // compared as plain colours.
    return image.pixelColor(x, y).rgba();
}

QRgb at(const QPixmap &pixmap, int x, int y)
{
    return at(pixmap.toImage(), x, y);
}

QRgb rgb(Qt::GlobalColor c)
{
    return QColor(c).rgba();
}

// Fully transparent black, the value an erased or never painted pixel of a layer with alpha has.
const QRgb Clear = 0;

QImage window()
{
    QImage image(W, H, QImage::Format_ARGB32_Premultiplied);
    // A QImage made from a size has undefined pixels, so it must be filled before transparent
    // pixels can be expected.
    image.fill(0);
    return image;
}

QByteArray orderBytes(const QVector<qint32> &values, qint32 count)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_4_4);
    // The count is a parameter of its own and not values.size(), so that a record can claim a
    // negative or far too large number. Everything is written as big-endian 32-bit integers, the
    // default of QDataStream.
    out << count;
    for (qint32 v : values)
        out << v;
    return bytes;
}

// Deterministic mask bytes with zeros scattered through whole 16-byte runs and the rest.
QByteArray scatteredMask(int width, int height, quint32 seed)
{
    // 1 keeps a pixel, 0 erases it. The mask has one byte per pixel, row after row, with no
    // padding.
    QByteArray mask(width * height, char(1));
    for (int i = 0; i < mask.size(); ++i) {
        // A linear congruential step; unsigned arithmetic wraps at 32 bits, so a seed gives the
        // same mask on each run. The test below uses the upper bits, because the low bits of such
        // a generator repeat quickly. About a third of the bytes become 0.
        seed = seed * 1103515245u + 12345u;
        if ((seed >> 16) % 3 == 0)
            mask[i] = 0;
    }
    return mask;
}

// A picture inside a larger buffer: guard rows above and below and guard pixels after
// each row, so writes outside the picture show.
struct GuardedImage
{
    // A row has three guard pixels after it and the picture starts one row into the buffer. For 40
    // by 30 the stride is (40 + 3) * 4 = 172 bytes and the buffer 172 * 32 = 5504. The image does
    // not own these bytes, so the buffer must outlive it and must not be reallocated.
    GuardedImage(int width, int height)
        : stride((width + 3) * 4)
        , buffer(stride * (height + 2), char(0x5A))
        , image(reinterpret_cast<uchar *>(buffer.data()) + stride, width, height, stride,
                QImage::Format_ARGB32_Premultiplied)
    {
        for (int y = 0; y < height; ++y) {
            auto *row = reinterpret_cast<quint32 *>(image.scanLine(y));
            // Each pixel gets an opaque value made of its own place, so a write at the wrong place
            // or a shifted row shows. Pixel (39, 29) is 0xFF001D27. The places stay distinct while
            // the width is at most 256.
            for (int x = 0; x < width; ++x)
                row[x] = 0xFF000000u | quint32(y << 8 | x);
        }
    }

    bool guardsIntact() const
    {
        const auto *bytes = reinterpret_cast<const uchar *>(buffer.constData());
        // Maps a byte back to its pixel. Row -1 is the guard row above: with a stride of 172, byte
        // 171 is still in it and byte 172 is pixel (0, 0). Columns from the width on are the
        // guards after a row.
        for (int i = 0; i < buffer.size(); ++i) {
            const int row = i / stride - 1;
            const int column = (i % stride) / 4;
            const bool inside = row >= 0 && row < image.height() && column < image.width();
            if (!inside && bytes[i] != 0x5A)
                return false;
        }
        return true;
    }

    // The order of these fields matters: members are initialised as declared, the buffer's size
    // needs the stride, and the image needs both.
    int stride;
    QByteArray buffer;
    QImage image;
};
}

// The drawing surface: its layers and their composition, the drawing order and its
// record, drawing items through their erasure and rotation, the window's paint modes and
// the picture of a page's items.
class tst_ezCanvas : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void construction();
    void secondCanvasReplacesScratchBuffers();
    void scratchFollowsTheScreenSize();
    void stencilSizeComesFromItsHeader();
    void setterExclusions();
    void drawingOrder();
    void removeItems();
    void writeOrderGoldenBytes_data();
    void writeOrderGoldenBytes();
    void readOrder_data();
    void readOrder();
    void readOrderClearsTheSurface();

    void drawItemWithoutErasurePaintsDirectly();
    void drawItemErasedRects();
    void drawItemMaskClippedAtEdges_data();
    void drawItemMaskClippedAtEdges();
    void drawItemRotatedMaskTurnsWithItem();
    void clearErasedRectMatchesReference_data();
    void clearErasedRectMatchesReference();
    void applyEraseMaskMatchesReference_data();
    void applyEraseMaskMatchesReference();

    void redrawComposesTheOrder();
    void redrawAroundSelection_data();
    void redrawAroundSelection();
    void paintAllToUpperImage();
    void clearingLayers();
    void setBackground();
    void strokeLayers();

    void paintModes_data();
    void paintModes();
    void paintSelectionFrameAndRubberBand();
    void paintDrawingWithOverlays();

    void exportPicture();
    void saveDrawingLayer();
};

void tst_ezCanvas::init()
{
    // Must run before a canvas makes its layers, which take their size from these globals.
    ScreenWidth = W;
    ScreenHeight = H;
}

void tst_ezCanvas::cleanup()
{
    // The orders hold plain pointers to blocks on a test's stack. Left in place, they would dangle
    // in the next test.
    resetItemOrders();
    resetEraseBuffers();
    resetProgramGlobals();
}

void tst_ezCanvas::construction()
{
    ezCanvas canvas;
    // The background has no picture until a page colour or a background is applied, while the
    // other layers can be used at once.
    QVERIFY(canvas.background().isNull());
    QCOMPARE(canvas.screenSize(), QSize(W, H));
    QCOMPARE(canvas.drawingLayer()->size(), QSize(W, H));
    QCOMPARE(at(*canvas.drawingLayer(), 10, 10), rgb(Qt::gray));
    QCOMPARE(canvas.composedLayer().toImage(), canvas.drawingLayer()->toImage());
    for (const QImage *image : {&canvas.upperImage(), static_cast<const QImage *>(canvas.inkImage())}) {
        QCOMPARE(image->size(), QSize(W, H));
        QCOMPARE(image->format(), QImage::Format_ARGB32);
        QCOMPARE(at(*image, W - 1, H - 1), Clear);
    }
    // The count starts at -1, so after additions it is the index of the last one: two items give
    // 1. drawingOrder() and readOrder() rely on the same start.
    QCOMPARE(canvas.itemCount(), -1);
    QCOMPARE(canvas.selectionRect(), QRect(QPoint(0, 0), QPoint(-1, -1)));
    QVERIFY(!canvas.showSelectionRect());
    QVERIFY(!canvas.lastAddedItem() && !canvas.currentItem() && !canvas.ghostItem()
            && !canvas.selectedItem() && !canvas.toolOverlay() && !canvas.compassOverlay());
    // White, or the board's black pen would draw on a black page.
    QCOMPARE(canvas.pageColour(), QColor(Qt::white));
    QVERIFY(canvas.localItems().isEmpty() && canvas.orderSnapshot().isEmpty());

    QCOMPARE(EraseScratchImage.size(), QSize(W, H));
    QCOMPARE(EraseScratchImage.format(), QImage::Format_ARGB32_Premultiplied);
    // One byte per pixel after a 4-byte header: 64 * 48 + 4 = 3076.
    QCOMPARE(EraseMaskBuffer.size(), W * H + 4);
    quint16 words[2];
    // The header is two 16-bit numbers, width then height, in the machine's own byte order.
    // Copying them out avoids reading the byte buffer through another type.
    std::memcpy(words, EraseMaskBuffer.constData(), sizeof(words));
    QCOMPARE(int(words[0]), W);
    QCOMPARE(int(words[1]), H);
    QCOMPARE(eraseMaskBufferSize(), QSize(W, H));
}

void tst_ezCanvas::secondCanvasReplacesScratchBuffers()
{
    // Layers and scratch buffers are made at a surface's first use: the surface used
    // second replaces the first one's buffers.
    ezCanvas board;
    // Called for its side effect: asking for a layer makes the layers and the buffers.
    board.drawingLayer();
    ScreenWidth = 32;
    ScreenHeight = 24;
    ezCanvas panel;
    // The second surface exists but has not been used, so the buffers still have the first one's
    // size.
    QVERIFY(EraseScratchImage.size() == QSize(W, H));
    panel.drawingLayer();
    QCOMPARE(panel.screenSize(), QSize(32, 24));
    QCOMPARE(EraseScratchImage.size(), QSize(32, 24));
    QCOMPARE(eraseMaskBufferSize(), QSize(32, 24));
    QCOMPARE(EraseMaskBuffer.size(), 32 * 24 + 4);

    // The board's own layers keep their size; a masked item drawn near their far corner
    // stays inside the smaller scratch picture.
    QCOMPARE(board.drawingLayer()->size(), QSize(W, H));
    // The box starts at (40, 30), wholly outside a 32 by 24 scratch picture. It has a mask, so
    // drawing it goes through that picture and must be clipped there.
    Block item(QRect(QPoint(40, 30), QPoint(63, 47)), Qt::red);
    item.setMask(24, 18, QByteArray(24 * 18, char(1)));
    BoardItemOrder = {&item};
    board.redraw(false);
    QCOMPARE(EraseScratchImage.size(), QSize(32, 24));
}

void tst_ezCanvas::scratchFollowsTheScreenSize()
{
    ezCanvas canvas;
    // A larger screen: the scratch picture is made again before it is drawn on, so an
    // item in the new area is rendered whole instead of outside the old picture.
    ScreenWidth = 96;
    ScreenHeight = 72;
    Block item(QRect(QPoint(80, 60), QPoint(95, 71)), Qt::red);
    QByteArray mask(16 * 12, char(1));
    // Index 191 is the last byte of the 16 by 12 mask. It belongs to the box's bottom right pixel,
    // (80 + 15, 60 + 11) = (95, 71), so one pixel in the corner must be missing.
    mask[16 * 11 + 15] = 0;
    item.setMask(16, 12, mask);
    QImage target(96, 72, QImage::Format_ARGB32_Premultiplied);
    target.fill(0);
    {
        // The inner block ends the painter before the target is read. The same pattern is used
        // throughout these tests.
        QPainter painter(&target);
        ezCanvas::drawItem(&item, &painter, 0, 0);
    }
    QCOMPARE(EraseScratchImage.size(), QSize(96, 72));
    QCOMPARE(at(target, 90, 65), rgb(Qt::red));
    QCOMPARE(at(target, 94, 71), rgb(Qt::red));
    QCOMPARE(at(target, 95, 71), Clear);

    // A scratch picture of another format is made again too.
    EraseScratchImage = QImage(96, 72, QImage::Format_RGB32);
    QCOMPARE(eraseScratchImage().format(), QImage::Format_ARGB32_Premultiplied);

    // The mask buffer is a separate global: it follows the new screen size when it is asked for,
    // apart from the scratch picture.
    ensureEraseMaskBuffer();
    QCOMPARE(eraseMaskBufferSize(), QSize(96, 72));
    QCOMPARE(EraseMaskBuffer.size(), 96 * 72 + 4);
    QVERIFY(eraseMaskBufferBytes());
}

void tst_ezCanvas::stencilSizeComesFromItsHeader()
{
    makeEraseBuffers(20, 10);
    QCOMPARE(eraseMaskBufferSize(), QSize(20, 10));
    // The header bytes are made of 20, 10 and zeros, none of them 1, so the count is just the 20 *
    // 10 mask bytes.
    QCOMPARE(EraseMaskBuffer.count(char(1)), 200);
    QCOMPARE(eraseMaskBufferBytes(), reinterpret_cast<uchar *>(EraseMaskBuffer.data()) + 4);

    // A buffer shorter than its header says is not used at all.
    EraseMaskBuffer.chop(1);
    // 203 bytes are left where the header calls for 204. The size is then QSize(), which is
    // invalid, and no pointer is given out, so a caller cannot run past the end.
    QCOMPARE(eraseMaskBufferSize(), QSize());
    QVERIFY(!eraseMaskBufferBytes());
    // Three bytes do not even hold the header, so it must not be read.
    EraseMaskBuffer = QByteArray(3, char(1));
    QCOMPARE(eraseMaskBufferSize(), QSize());

    // A screen the 16-bit header cannot describe gets no stencil.
    makeEraseBuffers(70000, 1);
    QVERIFY(EraseMaskBuffer.isEmpty());
    QVERIFY(!eraseMaskBufferBytes());
}

void tst_ezCanvas::setterExclusions()
{
    ezCanvas canvas;
    Block a(QRect(0, 0, 2, 2), Qt::red);
    Block b(QRect(0, 0, 2, 2), Qt::blue);
    // The selected item and the item being drawn exclude each other: setting one to an item drops
    // the other, in both directions. The ghost is independent of them.
    canvas.setSelectedItem(&a);
    canvas.setCurrentItem(&b);
    QCOMPARE(canvas.currentItem(), &b);
    QVERIFY(!canvas.selectedItem());
    canvas.setSelectedItem(&a);
    QCOMPARE(canvas.selectedItem(), &a);
    QVERIFY(!canvas.currentItem());
    canvas.setGhostItem(&b);
    QCOMPARE(canvas.ghostItem(), &b);
    QCOMPARE(canvas.selectedItem(), &a);

    MarkTool tool;
    MarkCompass compass;
    // The tool overlay and the compass share the same rule, with the later one winning.
    // clearOverlay() removes whichever is set.
    canvas.setOverlay(&tool);
    canvas.setCompassOverlay(&compass);
    QCOMPARE(canvas.compassOverlay(), &compass);
    QVERIFY(!canvas.toolOverlay());
    canvas.setOverlay(&tool);
    QCOMPARE(canvas.toolOverlay(), &tool);
    QVERIFY(!canvas.compassOverlay());
    canvas.setCompassOverlay(&compass);
    canvas.clearOverlay();
    QVERIFY(!canvas.toolOverlay() && !canvas.compassOverlay());
}

void tst_ezCanvas::drawingOrder()
{
    ezCanvas canvas;
    Block a(QRect(0, 0, 2, 2), Qt::red), b(QRect(0, 0, 2, 2), Qt::red),
        c(QRect(0, 0, 2, 2), Qt::red), d(QRect(0, 0, 2, 2), Qt::red);
    canvas.addItem(&a);
    canvas.addItem(&b);
    QCOMPARE(BoardItemOrder, (QList<ezPaint *>{&a, &b}));
    QCOMPARE(canvas.lastAddedItem(), &b);
    // Counted from -1: two additions give 1.
    QCOMPARE(canvas.itemCount(), 1);

    canvas.addItems({&c, &d});
    QCOMPARE(BoardItemOrder, (QList<ezPaint *>{&a, &b, &c, &d}));
    QCOMPARE(canvas.lastAddedItem(), &d);
    // An empty list adds nothing and must not reset the last added item.
    canvas.addItems({});
    QCOMPARE(canvas.lastAddedItem(), &d);

    // A committed item goes to the panel's order and leaves the board's order alone, yet it
    // becomes the last added item of the canvas.
    canvas.addCommittedItem(&c);
    QCOMPARE(PanelItemOrder, (QList<ezPaint *>{&c}));
    QCOMPARE(BoardItemOrder.size(), 4);
    QCOMPARE(canvas.lastAddedItem(), &c);

    // The return value is the index the item had, here 2, or -1 if it was not there. In the second
    // case the order stays as it is.
    QCOMPARE(canvas.removeItem(&c), 2);
    QCOMPARE(BoardItemOrder, (QList<ezPaint *>{&a, &b, &d}));
    QCOMPARE(canvas.removeItem(&c), -1);
    QCOMPARE(BoardItemOrder, (QList<ezPaint *>{&a, &b, &d}));
    QCOMPARE(canvas.removeItem(&a), 0);
    QCOMPARE(BoardItemOrder, (QList<ezPaint *>{&b, &d}));
}

void tst_ezCanvas::removeItems()
{
    ezCanvas canvas;
    Block a(QRect(0, 0, 2, 2), Qt::red), b(QRect(0, 0, 2, 2), Qt::red),
        c(QRect(0, 0, 2, 2), Qt::red), absent(QRect(0, 0, 2, 2), Qt::red);
    // b stands at 1 and 3. Its answer is the first position, and both entries are taken out.
    BoardItemOrder = {&a, &b, &c, &b};
    // Positions are those before anything was taken out; every copy of a listed item goes.
    QCOMPARE(canvas.removeItems({&c, &absent, &b, &a}), (QVector<int>{2, -1, 1, 0}));
    QVERIFY(BoardItemOrder.isEmpty());

    BoardItemOrder = {&a, &b, &c};
    // Answers follow the argument's order. c is reported at 2 although a, below it, goes in the
    // same call.
    QCOMPARE(canvas.removeItems({&c, &a}), (QVector<int>{2, 0}));
    QCOMPARE(BoardItemOrder, (QList<ezPaint *>{&b}));
}

void tst_ezCanvas::writeOrderGoldenBytes_data()
{
    QTest::addColumn<QVector<int>>("ids");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty page") << QVector<int>{} << QByteArray::fromHex("00000000");
    // The count comes first, then one id for each item, each in four big-endian bytes: 258 is
    // 0x00000102.
    QTest::newRow("bottom first")
        << QVector<int>{2, 0, 258}
        << QByteArray::fromHex("00000003" "00000002" "00000000" "00000102");
}

void tst_ezCanvas::writeOrderGoldenBytes()
{
    QFETCH(QVector<int>, ids);
    QFETCH(QByteArray, bytes);
    ezCanvas canvas;
    // The canvas keeps plain pointers, so the blocks are held on the heap, where growing the
    // vector does not move them.
    std::vector<std::unique_ptr<Block>> items;
    for (int id : ids) {
        items.push_back(std::make_unique<Block>(QRect(0, 0, 2, 2), Qt::red));
        items.back()->setItemId(id);
        canvas.orderSnapshot().append(items.back().get());
    }
    // The live order is not what is written.
    Block other(QRect(0, 0, 2, 2), Qt::red);
    // With a different item in the live order, the bytes can match only if writeOrder() takes the
    // snapshot.
    BoardItemOrder = {&other};

    QByteArray written;
    QDataStream out(&written, QIODevice::WriteOnly);
    // The version is fixed so that the bytes do not depend on the Qt the test is built with.
    out.setVersion(QDataStream::Qt_4_4);
    canvas.writeOrder(out);
    QCOMPARE(written, bytes);
}

void tst_ezCanvas::readOrder_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QVector<int>>("order");   // store indices expected in the order
    QTest::addColumn<bool>("complete");

    QTest::newRow("empty") << orderBytes({}, 0) << QVector<int>{} << true;
    QTest::newRow("indices in record order") << orderBytes({2, 0, 1}, 3)
                                             << QVector<int>{2, 0, 1} << true;
    // The store has three items, so indices 0 to 2 are valid. Bad indices are passed over one by
    // one; the good ones after them still count.
    QTest::newRow("past the end skipped") << orderBytes({0, 3, 2, 99}, 4)
                                          << QVector<int>{0, 2} << true;
    QTest::newRow("negative skipped") << orderBytes({-1, 1, std::numeric_limits<qint32>::min()}, 3)
                                      << QVector<int>{1} << true;
    QTest::newRow("same index twice") << orderBytes({1, 1}, 2) << QVector<int>{1, 1} << true;
    // A negative count reads as an empty order and leaves the stream without an error.
    QTest::newRow("negative count") << orderBytes({0}, -5) << QVector<int>{} << true;
    // Two entries are there and both are used. Reading has to stop at the end of the data, not run
    // on for two billion rounds, and the stream's status tells the caller that the record was
    // short.
    QTest::newRow("count beyond the record") << orderBytes({1, 0}, 2000000000)
                                             << QVector<int>{1, 0} << false;
}

void tst_ezCanvas::readOrder()
{
    QFETCH(QByteArray, record);
    QFETCH(QVector<int>, order);
    QFETCH(bool, complete);
    Block a(QRect(0, 0, 2, 2), Qt::red), b(QRect(0, 0, 2, 2), Qt::red),
        c(QRect(0, 0, 2, 2), Qt::red);
    const QList<ezPaint *> store{&a, &b, &c};
    ezCanvas canvas;

    QDataStream in(record);
    in.setVersion(QDataStream::Qt_4_4);
    canvas.readOrder(in, store);

    QList<ezPaint *> expected;
    for (int i : order)
        expected << store.at(i);
    QCOMPARE(BoardItemOrder, expected);
    // Counted from -1 like items added one by one, and skipped indices do not count: {0, 3, 2, 99}
    // gives two items and therefore 1.
    QCOMPARE(canvas.itemCount(), -1 + order.size());
    QCOMPARE(canvas.lastAddedItem(), expected.isEmpty() ? nullptr : expected.last());
    QCOMPARE(in.status() == QDataStream::Ok, complete);
}

void tst_ezCanvas::readOrderClearsTheSurface()
{
    ezCanvas canvas;
    Block a(QRect(0, 0, 2, 2), Qt::red), b(QRect(0, 0, 2, 2), Qt::red);
    // Gives the surface old contents of several kinds, so the checks at the end show that reading
    // replaces the page and does not add to it.
    canvas.addItem(&b);
    canvas.localItems() << &b;
    canvas.setGhostItem(&b);
    canvas.setSelectedItem(&b);
    canvas.inkImage()->fill(Qt::red);

    // A record written from one page reads back on another through the store's list.
    a.setItemId(0);
    b.setItemId(1);
    canvas.orderSnapshot() = {&b, &a};
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_4_4);
        canvas.writeOrder(out);
    }
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_4_4);
    canvas.readOrder(in, {&a, &b});

    QCOMPARE(BoardItemOrder, (QList<ezPaint *>{&b, &a}));
    QVERIFY(canvas.localItems().isEmpty());
    QVERIFY(!canvas.selectedItem() && !canvas.ghostItem() && !canvas.currentItem());
    QCOMPARE(at(*canvas.inkImage(), 3, 3), Clear);
}

void tst_ezCanvas::drawItemWithoutErasurePaintsDirectly()
{
    Block item(QRect(QPoint(4, 4), QPoint(9, 9)), Qt::red);
    item.setAngle(30);
    QImage target = window();
    // A null scratch picture that is still null afterwards proves that the direct path did not
    // touch it.
    EraseScratchImage = QImage();
    {
        QPainter painter(&target);
        painter.setPen(Qt::blue);
        ezCanvas::drawItem(&item, &painter, 10, 20);
        // The painter's state is as it was.
        QCOMPARE(painter.pen().color(), QColor(Qt::blue));
        QVERIFY(painter.transform().isIdentity());
        // A null item is allowed and paints nothing.
        ezCanvas::drawItem(nullptr, &painter, 0, 0);
    }
    // Painted by the item itself with its angle, at the offset; no scratch involved.
    QCOMPARE(item.seenAngles, QVector<double>{30});
    QVERIFY(EraseScratchImage.isNull());
    // The box's middle, near (7, 7), moved by (10, 20). Points close to the centre stay covered
    // whatever the angle.
    QCOMPARE(at(target, 17, 27), rgb(Qt::red));
    QCOMPARE(at(target, 2, 2), Clear);
}

void tst_ezCanvas::drawItemErasedRects()
{
    ezCanvas canvas;
    Block item(QRect(QPoint(10, 10), QPoint(29, 29)), Qt::red);
    // Erased rectangles are relative to the item's top left corner. With the box at (10, 10) this
    // one takes out x and y from 10 to 14.
    item.addErasedRect(QRect(QPoint(0, 0), QPoint(5, 5)));         // left/top kept up to 5
    item.addErasedRect(QRect(QPoint(15, -20), QPoint(100, 3)));    // runs off the top right
    item.addErasedRect(QRect(QPoint(-50, 10), QPoint(2, 200)));    // off the left and bottom
    QImage target = window();
    {
        QPainter painter(&target);
        ezCanvas::drawItem(&item, &painter, 1, 2);
    }
    // Takes page coordinates and adds the offset (1, 2) used for drawing, so the checks also show
    // that the erasure moves along with the item.
    auto shown = [&](int x, int y) { return at(target, x + 1, y + 2) == rgb(Qt::red); };
    QVERIFY(!shown(10, 10));
    QVERIFY(!shown(14, 14));
    QVERIFY(shown(15, 14));     // right edge of a rectangle is not erased
    QVERIFY(shown(14, 15));     // nor its bottom edge
    // The second rectangle starts at 10 + 15 = 25 and ends before y = 10 + 3 = 13, so (25, 10) is
    // gone while (24, 10) and (25, 13) stay.
    QVERIFY(!shown(25, 10));
    QVERIFY(!shown(29, 12));
    QVERIFY(shown(25, 13));
    QVERIFY(shown(24, 10));
    // The third starts at y = 10 + 10 = 20 and ends before x = 10 + 2 = 12, so (11, 20) is gone
    // and (12, 20) stays.
    QVERIFY(!shown(10, 29));
    QVERIFY(!shown(11, 20));
    QVERIFY(shown(12, 20));
    QVERIFY(shown(20, 20));
}

void tst_ezCanvas::drawItemMaskClippedAtEdges_data()
{
    QTest::addColumn<QRect>("box");
    QTest::newRow("inside") << QRect(QPoint(5, 5), QPoint(40, 30));
    QTest::newRow("off the top left") << QRect(QPoint(-20, -7), QPoint(20, 15));
    QTest::newRow("off the bottom right") << QRect(QPoint(30, 20), QPoint(90, 70));
    QTest::newRow("larger than the screen") << QRect(QPoint(-3, -2), QPoint(80, 60));
    // Nothing of this box is on the screen, so no pixel may turn red and no mask byte may be used
    // outside its bounds.
    QTest::newRow("wholly off the screen") << QRect(QPoint(70, 50), QPoint(90, 60));
}

void tst_ezCanvas::drawItemMaskClippedAtEdges()
{
    QFETCH(QRect, box);
    ezCanvas canvas;
    Block item(box, Qt::red);
    // The mask has the size of the whole box, including the part off the screen, so clipping on
    // the left or top must also skip mask bytes.
    const QByteArray mask = scatteredMask(box.width(), box.height(), 7);
    item.setMask(box.width(), box.height(), mask);
    QImage target = window();
    {
        QPainter painter(&target);
        ezCanvas::drawItem(&item, &painter, 0, 0);
    }
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const QPoint p(x, y);
            bool expected = box.contains(p);
            // Rows and columns are counted from the box, not from the screen. For the box at (-20,
            // -7), 41 wide, screen pixel (0, 0) uses byte 7 * 41 + 20 = 307.
            if (expected)
                expected = mask.at((y - box.top()) * box.width() + (x - box.left())) != 0;
            if ((at(target, x, y) == rgb(Qt::red)) != expected)
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
        }
    }
}

void tst_ezCanvas::drawItemRotatedMaskTurnsWithItem()
{
    ezCanvas canvas;
    Block item(QRect(QPoint(10, 10), QPoint(29, 19)), Qt::red);
    // The left half of the box is erased.
    QByteArray mask(20 * 10, char(1));
    for (int y = 0; y < 10; ++y)
        std::memset(mask.data() + y * 20, 0, 10);
    item.setMask(20, 10, mask);
    // The small fraction makes the angle one that would change if it were rounded or passed
    // through a float.
    const double angle = 90.000000123;
    item.setAngle(angle);
    // Taken before drawing, because setting the angle to 0 and back must leave the item's frame as
    // it was.
    const QPoint framePoint = item.framePoint(ezPaint::FrameTopLeft);
    const QPoint c = item.rotationCentre();

    QImage target = window();
    {
        QPainter painter(&target);
        ezCanvas::drawItem(&item, &painter, 0, 0);
        QVERIFY(painter.transform().isIdentity());
    }
    // Rendered unrotated, the angle then put back exactly.
    QCOMPARE(item.seenAngles, QVector<double>{0});
    // Compared with == on purpose: QCOMPARE allows a small difference between doubles and would
    // miss a lost fraction.
    QVERIFY(item.angle() == angle);
    QCOMPARE(item.framePoint(ezPaint::FrameTopLeft), framePoint);

    // Turned clockwise a quarter: the erased left half now lies above the centre.
    QCOMPARE(at(target, c.x(), c.y() - 6), Clear);
    QCOMPARE(at(target, c.x() - 2, c.y() - 8), Clear);
    QCOMPARE(at(target, c.x(), c.y() + 6), rgb(Qt::red));
    QCOMPARE(at(target, c.x() + 2, c.y() + 8), rgb(Qt::red));
    // The box is 20 by 10, so once turned it reaches about 5 pixels to either side of the centre;
    // 7 is outside.
    QCOMPARE(at(target, c.x() - 7, c.y()), Clear);   // outside the turned item
}

void tst_ezCanvas::clearErasedRectMatchesReference_data()
{
    QTest::addColumn<QPoint>("topLeft");
    QTest::addColumn<QRect>("rect");
    // Near the largest int, so adding a corner to a rectangle's edge overflows 32 bits. The last
    // two rows need wider sums or clipping beforehand.
    const int big = std::numeric_limits<int>::max() - 3;
    // Clears columns 6 to 13 and rows 8 to 12: the left and top edges belong to the rectangle, the
    // right and bottom edges do not.
    QTest::newRow("inside") << QPoint(5, 6) << QRect(QPoint(1, 2), QPoint(9, 7));
    QTest::newRow("off every edge") << QPoint(-5, -5) << QRect(QPoint(-10, -10), QPoint(80, 80));
    // The sums are 40 and 30, the picture's width and height. As the ends are excluded, the last
    // column and row are cleared and nothing beyond them.
    QTest::newRow("right and bottom on the edges") << QPoint(30, 20) << QRect(QPoint(0, 0), QPoint(10, 10));
    QTest::newRow("inverted") << QPoint(5, 5) << QRect(QPoint(9, 9), QPoint(2, 2));
    QTest::newRow("single column is empty") << QPoint(5, 5) << QRect(QPoint(3, 3), QPoint(3, 9));
    QTest::newRow("huge coordinates") << QPoint(big, big) << QRect(QPoint(big, -big), QPoint(big, big));
    // The left edge is far below zero and the right one is exactly 0, which is excluded, so
    // nothing is cleared.
    QTest::newRow("huge negative") << QPoint(-big, -big) << QRect(QPoint(-big, -big), QPoint(big, big));
}

void tst_ezCanvas::clearErasedRectMatchesReference()
{
    QFETCH(QPoint, topLeft);
    QFETCH(QRect, rect);
    GuardedImage g(40, 30);
    // copy() makes a picture with pixels of its own, so the reference loop does not write into the
    // guarded buffer.
    QImage expected = g.image.copy();
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            // The reference adds in 64 bits, where the huge rows cannot overflow, and then tests
            // each pixel by itself.
            const qint64 left = qint64(topLeft.x()) + rect.left();
            const qint64 right = qint64(topLeft.x()) + rect.right();
            const qint64 top = qint64(topLeft.y()) + rect.top();
            const qint64 bottom = qint64(topLeft.y()) + rect.bottom();
            if (x >= left && x < right && y >= top && y < bottom)
                expected.setPixel(x, y, 0);
        }
    }
    clearErasedRect(g.image, topLeft, rect);
    QVERIFY(g.guardsIntact());
    QCOMPARE(g.image, expected);
}

void tst_ezCanvas::applyEraseMaskMatchesReference_data()
{
    QTest::addColumn<QPoint>("topLeft");
    QTest::addColumn<QSize>("size");
    const int big = std::numeric_limits<int>::max() - 3;
    QTest::newRow("one column") << QPoint(3, 2) << QSize(1, 20);
    // Widths of 15, 16 and 17 lie on both sides of a 16-byte run: a remainder alone, one full run,
    // and a run with one byte left over.
    QTest::newRow("15 wide") << QPoint(0, 0) << QSize(15, 5);
    QTest::newRow("16 wide") << QPoint(7, 3) << QSize(16, 9);
    QTest::newRow("17 wide") << QPoint(2, 4) << QSize(17, 9);
    // The first 13 columns and 4 rows of the mask are off the picture, so the first pixel uses
    // byte 4 * 33 + 13 = 145. Starting at byte 0 would shift the holes.
    QTest::newRow("off the left and top") << QPoint(-13, -4) << QSize(33, 12);
    QTest::newRow("off the right and bottom") << QPoint(25, 22) << QSize(33, 12);
    QTest::newRow("wider and taller than the picture") << QPoint(-9, -9) << QSize(70, 50);
    QTest::newRow("wholly left") << QPoint(-40, 3) << QSize(33, 12);
    // y = 30 is the first row past a picture 30 high, so not one row may be written.
    QTest::newRow("wholly below") << QPoint(3, 30) << QSize(33, 12);
    QTest::newRow("huge position") << QPoint(big, big) << QSize(20, 20);
    QTest::newRow("huge negative position") << QPoint(-big, -big) << QSize(20, 20);
}

void tst_ezCanvas::applyEraseMaskMatchesReference()
{
    QFETCH(QPoint, topLeft);
    QFETCH(QSize, size);
    const QByteArray mask = scatteredMask(size.width(), size.height(), 99);
    GuardedImage g(40, 30);
    QImage expected = g.image.copy();
    for (int j = 0; j < size.height(); ++j) {
        for (int i = 0; i < size.width(); ++i) {
            const qint64 x = qint64(topLeft.x()) + i;
            const qint64 y = qint64(topLeft.y()) + j;
            // The position is checked before the pixel is set, and mask bytes other than 0 leave
            // the picture as it is.
            if (x >= 0 && x < 40 && y >= 0 && y < 30 && mask.at(j * size.width() + i) == 0)
                expected.setPixel(int(x), int(y), 0);
        }
    }
    applyEraseMask(g.image, topLeft, reinterpret_cast<const uchar *>(mask.constData()),
                   size.width(), size.height());
    // The guards are checked apart from the picture, because comparing images looks at the visible
    // pixels and not at the bytes between rows.
    QVERIFY(g.guardsIntact());
    QCOMPARE(g.image, expected);
}

void tst_ezCanvas::redrawComposesTheOrder()
{
    ezCanvas canvas;
    canvas.setPageColour(Qt::blue);
    // Setting the page colour alone is not relied on; this call puts it into the background and
    // the layers.
    canvas.clearToPageColour();
    Block a(QRect(QPoint(2, 2), QPoint(9, 9)), Qt::red);
    Block b(QRect(QPoint(20, 2), QPoint(29, 9)), Qt::yellow);
    Block top(QRect(QPoint(5, 5), QPoint(12, 12)), Qt::green);
    BoardItemOrder = {&a, &b, &top};
    // The local list holds b alone, so the two redraws differ: false takes the board's order, true
    // takes this list.
    canvas.localItems() = {&b};
    canvas.inkImage()->fill(Qt::red);
    // Fills the upper image beforehand, so finding it transparent afterwards shows that redraw()
    // cleared it.
    canvas.paintAllToUpperImage();

    canvas.redraw(false);
    const QImage composed = canvas.composedLayer().toImage();
    QCOMPARE(at(composed, 3, 3), rgb(Qt::red));
    QCOMPARE(at(composed, 10, 10), rgb(Qt::green));   // later items on top
    QCOMPARE(at(composed, 25, 5), rgb(Qt::yellow));
    QCOMPARE(at(composed, 40, 40), rgb(Qt::blue));
    QCOMPARE(canvas.drawingLayer()->toImage(), composed);
    QCOMPARE(at(canvas.upperImage(), 3, 3), Clear);
    QCOMPARE(at(*canvas.inkImage(), 3, 3), rgb(Qt::red));   // the stroke's own picture stays
    QCOMPARE(at(canvas.background(), 3, 3), rgb(Qt::blue));

    // From the local list the red block is gone and the yellow one stays, in the composed layer
    // and the drawing layer alike.
    canvas.redraw(true);
    QCOMPARE(at(canvas.composedLayer(), 3, 3), rgb(Qt::blue));
    QCOMPARE(at(canvas.composedLayer(), 25, 5), rgb(Qt::yellow));
    QCOMPARE(at(*canvas.drawingLayer(), 25, 5), rgb(Qt::yellow));
}

void tst_ezCanvas::redrawAroundSelection_data()
{
    QTest::addColumn<int>("selected");   // index into the order, -1 none, 9 not in the order
    QTest::addColumn<QString>("layers"); // per item: c composed, u upper, - neither
    QTest::addColumn<bool>("local");
    // Items below the selected one go to the composed layer, items above it to the upper image,
    // and the selected one to neither, so it can be drawn between the two. Without a selection in
    // the order, all go to the composed layer.
    QTest::newRow("middle") << 1 << "c-u" << false;
    QTest::newRow("bottom") << 0 << "-uu" << false;
    QTest::newRow("top") << 2 << "cc-" << false;
    QTest::newRow("none") << -1 << "ccc" << false;
    QTest::newRow("not in the order") << 9 << "ccc" << false;
    QTest::newRow("local list") << 1 << "c-u" << true;
}

void tst_ezCanvas::redrawAroundSelection()
{
    QFETCH(int, selected);
    QFETCH(QString, layers);
    QFETCH(bool, local);
    ezCanvas canvas;
    canvas.setPageColour(Qt::blue);
    canvas.clearToPageColour();
    Block a(QRect(QPoint(2, 2), QPoint(9, 9)), Qt::red);
    Block b(QRect(QPoint(12, 2), QPoint(19, 9)), Qt::yellow);
    Block c(QRect(QPoint(22, 2), QPoint(29, 9)), Qt::magenta);
    Block outsider(QRect(QPoint(32, 2), QPoint(39, 9)), Qt::cyan);
    Block decoy(QRect(QPoint(2, 30), QPoint(9, 39)), Qt::white);
    const QList<ezPaint *> items{&a, &b, &c};
    if (local) {
        canvas.localItems() = items;
        // The decoy must stay out of the picture when the local list is asked for; the probe at
        // (5, 35) looks for it.
        BoardItemOrder = {&decoy};
    } else {
        BoardItemOrder = items;
    }
    canvas.setSelectedItem(selected < 0 ? nullptr : selected < 3 ? items.at(selected) : &outsider);
    const QImage drawingBefore = canvas.drawingLayer()->toImage();

    canvas.redrawAroundSelection(local);
    const QRgb colours[] = {rgb(Qt::red), rgb(Qt::yellow), rgb(Qt::magenta)};
    for (int i = 0; i < 3; ++i) {
        // The blocks are ten pixels apart, so x = 5, 15 and 25 each fall inside one of them.
        const int x = 5 + 10 * i;
        QCOMPARE(at(canvas.composedLayer(), x, 5),
                 layers.at(i) == QLatin1Char('c') ? colours[i] : rgb(Qt::blue));
        QCOMPARE(at(canvas.upperImage(), x, 5),
                 layers.at(i) == QLatin1Char('u') ? colours[i] : Clear);
    }
    QCOMPARE(at(canvas.composedLayer(), 5, 35), rgb(Qt::blue));
    // The drawing layer is left as it was; ModePage below depends on that.
    QCOMPARE(canvas.drawingLayer()->toImage(), drawingBefore);
}

void tst_ezCanvas::paintAllToUpperImage()
{
    ezCanvas canvas;
    Block a(QRect(QPoint(2, 2), QPoint(9, 9)), Qt::red);
    Block b(QRect(QPoint(12, 2), QPoint(19, 9)), Qt::yellow);
    canvas.inkImage()->fill(Qt::green);
    // Shares its pixels with the upper image until one of them is changed. Painting must not show
    // through in this earlier copy.
    QImage stale = canvas.upperImage();
    BoardItemOrder = {&a};
    canvas.paintAllToUpperImage();
    BoardItemOrder = {&b};
    canvas.paintAllToUpperImage();
    // The red block from the first call is gone, so each call starts from an empty image and does
    // not paint on top of the last result.
    QCOMPARE(at(canvas.upperImage(), 5, 5), Clear);
    QCOMPARE(at(canvas.upperImage(), 15, 5), rgb(Qt::yellow));
    QCOMPARE(at(canvas.upperImage(), 30, 30), Clear);
    QCOMPARE(at(stale, 5, 5), Clear);
}

void tst_ezCanvas::clearingLayers()
{
    ezCanvas canvas;
    canvas.setPageColour(Qt::blue);
    canvas.clearToPageColour();
    QCOMPARE(canvas.background().size(), QSize(W, H));
    QCOMPARE(at(canvas.background(), W - 1, H - 1), rgb(Qt::blue));
    Block a(QRect(QPoint(2, 2), QPoint(9, 9)), Qt::red);
    Block b(QRect(QPoint(12, 2), QPoint(19, 9)), Qt::yellow);

    // Fills the orders, the layers, the ink and both item pointers again. It runs before each of
    // the three clearing calls, so each starts from the same state.
    auto dirty = [&] {
        BoardItemOrder = {&a};
        PanelItemOrder = {&b};
        canvas.localItems() = {&b};
        canvas.redraw(false);
        canvas.paintAllToUpperImage();
        canvas.inkImage()->fill(Qt::green);
        canvas.setGhostItem(&b);
        canvas.setSelectedItem(&a);
    };
    auto layersShowPlainPage = [&](QRgb colour) {
        return at(canvas.composedLayer(), 5, 5) == colour
               && at(*canvas.drawingLayer(), 5, 5) == colour
               && at(canvas.upperImage(), 5, 5) == Clear && !canvas.selectedItem()
               && !canvas.ghostItem() && canvas.localItems().isEmpty();
    };

    dirty();
    canvas.resetLayers();
    QVERIFY(layersShowPlainPage(rgb(Qt::blue)));
    // The mildest of the three: the layers go back to the plain page, but the board's order and
    // the ink survive.
    QCOMPARE(BoardItemOrder, (QList<ezPaint *>{&a}));
    QCOMPARE(at(*canvas.inkImage(), 5, 5), rgb(Qt::green));

    dirty();
    canvas.setPageColour(Qt::white);
    canvas.clearToPageColour();
    QVERIFY(layersShowPlainPage(rgb(Qt::white)));
    // clearToPageColour() also empties the board's order. The panel's order and the ink are still
    // left alone.
    QVERIFY(BoardItemOrder.isEmpty());
    QCOMPARE(PanelItemOrder.size(), 1);
    QCOMPARE(at(*canvas.inkImage(), 5, 5), rgb(Qt::green));

    dirty();
    // constBits() is used because bits() could detach the image and change the very address being
    // compared.
    const uchar *inkPixels = canvas.inkImage()->constBits();
    canvas.clear();
    QVERIFY(layersShowPlainPage(rgb(Qt::white)));
    QVERIFY(BoardItemOrder.isEmpty());
    QCOMPARE(at(*canvas.inkImage(), 5, 5), Clear);
    // A pen attached to the ink image keeps valid pixels.
    QCOMPARE(canvas.inkImage()->constBits(), inkPixels);

    canvas.setCurrentItem(&a);
    PanelItemOrder = {&b};
    BoardItemOrder = {&a};
    // The counterpart for the panel: it drops the current item and the panel's order and keeps the
    // board's.
    canvas.clearLocal();
    QVERIFY(!canvas.currentItem());
    QVERIFY(PanelItemOrder.isEmpty());
    QCOMPARE(BoardItemOrder.size(), 1);
}

void tst_ezCanvas::setBackground()
{
    ezCanvas canvas;
    Block a(QRect(QPoint(2, 2), QPoint(9, 9)), Qt::red);
    Block b(QRect(QPoint(40, 30), QPoint(49, 39)), Qt::yellow);
    BoardItemOrder = {&a};
    canvas.localItems() = {&b};

    QPixmap picture(2, 2);
    {
        QPainter p(&picture);
        // One colour for each of the four pixels. Stretched to 64 by 48, each fills a quarter, so
        // the four corners show that the picture was scaled to the page and not tiled or cropped.
        p.fillRect(0, 0, 1, 1, Qt::green);
        p.fillRect(1, 0, 1, 1, Qt::cyan);
        p.fillRect(0, 1, 1, 1, Qt::magenta);
        p.fillRect(1, 1, 1, 1, Qt::white);
    }
    canvas.setBackground(picture, false);
    QCOMPARE(canvas.background().size(), QSize(W, H));
    QCOMPARE(at(canvas.background(), 5, 5), rgb(Qt::green));
    QCOMPARE(at(canvas.background(), W - 1, 0), rgb(Qt::cyan));
    QCOMPARE(at(canvas.background(), 0, H - 1), rgb(Qt::magenta));
    QCOMPARE(at(canvas.background(), W - 1, H - 1), rgb(Qt::white));
    QCOMPARE(at(*canvas.drawingLayer(), 5, 5), rgb(Qt::red));
    // Inside b's box, yet white: with false the local list is not drawn.
    QCOMPARE(at(*canvas.drawingLayer(), 45, 35), rgb(Qt::white));

    canvas.setPageColour(Qt::darkBlue);
    // A null picture means the page colour. With true the items come from the local list, so a
    // vanishes and b appears.
    canvas.setBackground(QPixmap(), true);
    QCOMPARE(at(canvas.background(), 0, 0), rgb(Qt::darkBlue));
    QCOMPARE(at(canvas.composedLayer(), 5, 5), rgb(Qt::darkBlue));
    QCOMPARE(at(canvas.composedLayer(), 45, 35), rgb(Qt::yellow));
}

void tst_ezCanvas::strokeLayers()
{
    ezCanvas canvas;
    canvas.setPageColour(Qt::blue);
    canvas.clearToPageColour();
    Block a(QRect(QPoint(2, 2), QPoint(9, 9)), Qt::red);
    Block stroke(QRect(QPoint(20, 20), QPoint(29, 29)), Qt::yellow);
    BoardItemOrder = {&a};
    canvas.redraw(false);

    // The window shows the composed page with the ink over it, at the page offset; the
    // ink reaches the drawing layer where it is said to have changed.
    canvas.inkImage()->setPixelColor(30, 30, Qt::green);
    // A change made straight in the ink image is not noticed by itself; the changed area has to be
    // reported before the ink is painted.
    canvas.addInkDirty(QRect(30, 30, 1, 1));
    QImage target = window();
    {
        QPainter painter(&target);
        canvas.paintInk(&painter, 3, 4);
    }
    QCOMPARE(at(target, 33, 34), rgb(Qt::green));
    QCOMPARE(at(target, 8, 9), rgb(Qt::red));
    QCOMPARE(at(target, 1, 1), Clear);
    QCOMPARE(at(*canvas.drawingLayer(), 30, 30), rgb(Qt::green));

    // Incremental painting goes to the item with the drawing layer and the offset.
    canvas.setCurrentItem(&stroke);
    {
        QPainter painter(&target);
        canvas.paintCurrentStep(&painter, 7, 8);
        // Compared while the painter still exists, since just its address was kept.
        QCOMPARE(stroke.replayPainter, &painter);
    }
    QCOMPARE(stroke.replayTarget, canvas.drawingLayer());
    QCOMPARE(stroke.replayOffset, QPoint(7, 8));

    // Finishing: the composed page plus the finished item, and a clean ink image.
    canvas.finishStroke();
    QCOMPARE(at(*canvas.drawingLayer(), 25, 25), rgb(Qt::yellow));
    // The green ink pixel was a preview and is no part of the item. The layer is built again from
    // the composed page, so it disappears.
    QCOMPARE(at(*canvas.drawingLayer(), 30, 30), rgb(Qt::blue));
    QCOMPARE(at(*canvas.drawingLayer(), 5, 5), rgb(Qt::red));
    QCOMPARE(at(*canvas.inkImage(), 30, 30), Clear);
    // The composed page does not hold the finished item yet. saveLayer() below copies it there;
    // without that step the next stroke would start from a page lacking it.
    QCOMPARE(at(canvas.composedLayer(), 25, 25), rgb(Qt::blue));

    // A new item starts over what the layer shows now.
    canvas.saveLayer();
    QCOMPARE(at(canvas.composedLayer(), 25, 25), rgb(Qt::yellow));
    Block shape(QRect(QPoint(40, 2), QPoint(45, 9)), Qt::magenta);
    canvas.setCurrentItem(&shape);
    canvas.paintCurrentIntoLayer();
    QCOMPARE(at(*canvas.drawingLayer(), 42, 5), rgb(Qt::magenta));
    QCOMPARE(at(canvas.composedLayer(), 42, 5), rgb(Qt::blue));
    // With no current item the layer is built from the composed page alone, which removes the
    // magenta preview.
    canvas.setCurrentItem(nullptr);
    canvas.paintCurrentIntoLayer();
    canvas.finishStroke();
    QCOMPARE(at(*canvas.drawingLayer(), 42, 5), rgb(Qt::blue));
}

namespace {
// A page whose layers each show a different item: composed the red one, the selected
// yellow one drawn by the surface, upper the magenta one, the drawing layer the green
// one, the ghost cyan; the background is blue.
struct ModePage
{
    ModePage()
        : a(QRect(QPoint(2, 2), QPoint(9, 9)), Qt::red)
        , s(QRect(QPoint(12, 2), QPoint(19, 9)), Qt::yellow)
        , u(QRect(QPoint(22, 2), QPoint(29, 9)), Qt::magenta)
        , g(QRect(QPoint(32, 2), QPoint(39, 9)), Qt::green)
        , ghost(QRect(QPoint(42, 2), QPoint(49, 9)), Qt::cyan)
    {
        canvas.setPageColour(Qt::blue);
        canvas.clearToPageColour();
        BoardItemOrder = {&a, &s, &u};
        canvas.setCurrentItem(&g);
        // Has to come before setSelectedItem(), which drops the current item. The green block
        // stays in the drawing layer as pixels after that.
        canvas.paintCurrentIntoLayer();
        canvas.setSelectedItem(&s);
        canvas.setGhostItem(&ghost);
        // Splits the order round s: a goes to the composed layer, u to the upper image. The
        // drawing layer keeps the green block.
        canvas.redrawAroundSelection(false);
    }

    QImage paint(int mode, const QPoint &offset, bool noFrame = true)
    {
        QImage target = window();
        QPainter painter(&target);
        canvas.paint(&painter, mode, offset.x(), offset.y(), noFrame);
        return target;
    }

    ezCanvas canvas;
    // Each block has its own ten-pixel column, so a probe in a column tells whether the layer
    // holding that block was shown.
    Block a, s, u, g, ghost;
};
}

void tst_ezCanvas::paintModes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<QString>("shown");   // a s u g ghost, then the corner: letter or 'b'/'l'
    // 'b' background blue, 'l' light grey, letters the item of that probe.
    QTest::newRow("drawing") << 1 << QPoint(0, 0) << "bbbgbb";
    // Shows the drawing layer. The page is moved by (2, 1), so the window's corner is uncovered
    // and light grey.
    QTest::newRow("teaching tool") << 5 << QPoint(2, 1) << "bbbgbl";
    // Three layers together: composed, the selected item, upper, with the ghost on top. The
    // drawing layer does not show, so its column is blue.
    QTest::newRow("selection") << 2 << QPoint(0, 0) << "asubcb";
    QTest::newRow("selection shifted") << 2 << QPoint(3, 2) << "asubcl";
    // Shows the upper image over the background. The corner is blue despite the offset, unlike in
    // the other shifted modes.
    QTest::newRow("page moved") << 3 << QPoint(4, 3) << "bbubbb";
    QTest::newRow("drawing layer") << 4 << QPoint(1, 1) << "bbbgbl";
    QTest::newRow("other") << 0 << QPoint(2, 2) << "bbbbbl";
    QTest::newRow("whole-page eraser") << 8 << QPoint(0, 0) << "bbbbbb";
}

void tst_ezCanvas::paintModes()
{
    QFETCH(int, mode);
    QFETCH(QPoint, offset);
    QFETCH(QString, shown);
    ModePage page;
    const QImage target = page.paint(mode, offset);

    const QMap<char, QRgb> colours{{'a', rgb(Qt::red)},    {'s', rgb(Qt::yellow)},
                                    {'u', rgb(Qt::magenta)}, {'g', rgb(Qt::green)},
                                    {'c', rgb(Qt::cyan)},   {'b', rgb(Qt::blue)},
                                    {'l', rgb(Qt::lightGray)}};
    for (int i = 0; i < 5; ++i) {
        // The probes move with the page, the corner does not. For i = 2 and offset (3, 2) the
        // probe is (28, 7), inside the magenta block.
        const QPoint probe = QPoint(5 + 10 * i, 5) + offset;
        QCOMPARE(at(target, probe.x(), probe.y()), colours.value(shown.at(i).toLatin1()));
    }
    QCOMPARE(at(target, 0, 0), colours.value(shown.at(5).toLatin1()));

    // Only the plain modes put the background onto the drawing layer.
    const bool plain = mode != 1 && mode != 2 && mode != 3 && mode != 4 && mode != 5;
    // For modes 0 and 8 the green block has been painted over with the background; the other modes
    // must leave it in the layer.
    QCOMPARE(at(*page.canvas.drawingLayer(), 35, 5), plain ? rgb(Qt::blue) : rgb(Qt::green));
}

void tst_ezCanvas::paintSelectionFrameAndRubberBand()
{
    ModePage page;
    page.s.setSelected(true);
    const QPoint offset(3, 2);
    // The last argument suppresses the frame, so the two pictures differ by the frame alone.
    const QImage bare = page.paint(2, offset, true);
    const QImage framed = page.paint(2, offset, false);

    // The frame is the base body's, drawn once at the page offset over the bare page.
    QVERIFY(bare != framed);
    QImage expected = bare;
    {
        QPainter painter(&expected);
        // The same render hints as the canvas uses, or the frame's edges could differ in their
        // blended pixels and fail an exact comparison.
        setCanvasHints(&painter);
        painter.translate(offset);
        // The qualified call runs the base class's body directly. A virtual call would end in
        // Block::paint() and fill the box once more.
        page.s.ezPaint::paint(&painter, 0, 0);
    }
    QCOMPARE(framed, expected);

    // The rubber band in red at the offset, only while it is to be shown.
    page.canvas.setSelectionRect(QRect(QPoint(20, 20), QPoint(40, 35)));
    // The rectangle is set but not switched on, so the page shows through at a point on its future
    // left edge.
    QCOMPARE(at(page.paint(2, offset), 23, 32), rgb(Qt::blue));
    page.canvas.setShowSelectionRect(true);
    const QImage band = page.paint(2, offset);
    // The left edge is at 20 + 3 = 23. Limits are used instead of plain red because a smoothed
    // line mixes with the page under it.
    const QColor edge = band.pixelColor(23, 32);
    QVERIFY2(edge.red() > 100 && edge.green() < 60, qPrintable(edge.name()));
    QCOMPARE(at(band, 33, 30), rgb(Qt::blue));   // no fill inside
}

void tst_ezCanvas::paintDrawingWithOverlays()
{
    ModePage page;
    Block pen(QRect(QPoint(2, 30), QPoint(9, 39)), Qt::darkYellow);
    // Also drops the selection, so s is not drawn as the selected item in this test.
    page.canvas.setCurrentItem(&pen);
    MarkTool tool;
    page.canvas.setOverlay(&tool);
    QImage target = page.paint(1, QPoint(1, 1));

    // The tool drew over the composed page on the drawing layer, given a copy of it.
    QCOMPARE(at(tool.received, 5, 5), rgb(Qt::red));
    // Blue where the tool paints its black mark, so the tool was given the board as it stood
    // before that.
    QCOMPARE(at(tool.received, 51, 41), rgb(Qt::blue));
    QCOMPARE(at(*page.canvas.drawingLayer(), 51, 41), rgb(Qt::black));
    QCOMPARE(at(*page.canvas.drawingLayer(), 5, 5), rgb(Qt::red));
    // While a tool is set, the item being drawn does not reach the drawing layer.
    QCOMPARE(at(*page.canvas.drawingLayer(), 5, 35), rgb(Qt::blue));
    QCOMPARE(at(target, 52, 42), rgb(Qt::black));
    QCOMPARE(at(target, 6, 6), rgb(Qt::red));

    // Without a tool the item being drawn shows on the window only; the compass last.
    MarkCompass compass;
    // Also removes the tool, which is what lets the current item show in the next paint.
    page.canvas.setCompassOverlay(&compass);
    target = page.paint(5, QPoint(1, 1));
    QCOMPARE(at(target, 6, 36), rgb(Qt::darkYellow));
    // The item is on the window at (6, 36) but not at (5, 35) of the layer, so repeated paints do
    // not pile up in it.
    QCOMPARE(at(*page.canvas.drawingLayer(), 5, 35), rgb(Qt::blue));
    QCOMPARE(compass.calls, 1);
    QCOMPARE(at(target, 57, 41), rgb(Qt::darkGreen));
}

void tst_ezCanvas::exportPicture()
{
    TestAppDir dir;
    ScreenWidth = W;
    ScreenHeight = H;
    ezCanvas canvas;
    canvas.setPageColour(Qt::blue);
    canvas.clearToPageColour();
    Block a(QRect(QPoint(2, 2), QPoint(9, 9)), Qt::red);
    Block erased(QRect(QPoint(20, 20), QPoint(29, 29)), Qt::yellow);
    erased.addErasedRect(QRect(QPoint(0, 0), QPoint(5, 10)));
    Block live(QRect(QPoint(40, 2), QPoint(49, 9)), Qt::green);
    // The export takes the snapshot and not the live order, so the green block at (45, 5) must be
    // missing.
    canvas.orderSnapshot() = {&a, &erased};
    BoardItemOrder = {&live};

    // The folder is not made on the way; a picture that cannot be written is reported as false.
    QVERIFY(!canvas.exportPicture(3));   // no "tmp" folder yet
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("tmp")));
    QVERIFY(canvas.exportPicture(3));
    QImage picture(dir.file(QStringLiteral("tmp/insertpicture3.png")), "PNG");
    QCOMPARE(picture.size(), QSize(W, H));
    QVERIFY(picture.hasAlphaChannel());
    QCOMPARE(at(picture, 5, 5), rgb(Qt::red));
    QCOMPARE(at(picture, 27, 27), rgb(Qt::yellow));
    // 2 right and 2 down from the block's corner, inside its erased 5 by 10 area. The hole is
    // transparent in the file too.
    QCOMPARE(at(picture, 22, 22), Clear);
    QCOMPARE(at(picture, 45, 5), Clear);
    // An empty spot is transparent although the page is blue, so the page colour is left out of
    // the picture.
    QCOMPARE(at(picture, 60, 40), Clear);
}

void tst_ezCanvas::saveDrawingLayer()
{
    TestAppDir dir;
    ScreenWidth = W;
    ScreenHeight = H;
    ezCanvas canvas;
    canvas.setPageColour(Qt::blue);
    canvas.clearToPageColour();
    Block g(QRect(QPoint(2, 2), QPoint(9, 9)), Qt::green);
    canvas.setCurrentItem(&g);
    canvas.paintCurrentIntoLayer();
    // The file name's ending decides the format. Unlike the export, this picture includes the page
    // colour.
    QVERIFY(canvas.saveDrawingLayer(dir.file(QStringLiteral("view.png"))));
    QVERIFY(canvas.saveDrawingLayer(dir.file(QStringLiteral("view.jpg"))));
    const QImage png(dir.file(QStringLiteral("view.png")));
    QCOMPARE(at(png, 5, 5), rgb(Qt::green));
    QCOMPARE(at(png, 30, 30), rgb(Qt::blue));
    QCOMPARE(QImageReader(dir.file(QStringLiteral("view.jpg"))).format(), QByteArray("jpeg"));
    // A missing folder makes the save fail and is not created.
    QVERIFY(!canvas.saveDrawingLayer(dir.file(QStringLiteral("missing/view.png"))));
}

// The moc file included next is needed because the Q_OBJECT class is declared in this source file
// and not in a header.
KOVA_TEST_MAIN(tst_ezCanvas)
#include "tst_ezCanvas.moc"
