/*
 * Brush strokes are drawn into raw buffers of four bytes a pixel and checked byte by byte. A stamp
 * holds a square kernel, either a soft disc or a slanted band; the engine lays it on the attached
 * buffer, scaled by an alpha, and draws a line by stamping three pixels at each step of a walk.
 * The tests climb in that order: multiplication table, kernels, blending, single stamps, walks,
 * whole lines. Expected results come from fixed values, from a second engine stamped by hand, or
 * from the same drawing in a larger buffer. Attach, fill, mode and width come before drawing, and
 * the buffer must outlive the engine's use of it.
 */
#include "items/BrushPenEngine.h"
#include "items/BrushStamp.h"
#include "items/walkBrushLine.h"
#include "tests/support/KovaTest.h"

#include <QRandomGenerator>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// Each colour byte is 100, the number that turns up in the expected blends below.
const quint32 InkGrey = 0x646464;   // what a stroke starts on, at alpha 0

// A width x height target with guard bytes before and after that nothing may touch.
class GuardedTarget
{
public:
    // In a target 16 pixels wide a row takes 64 bytes, so the guard catches writes up to 64 rows
    // above or below it.
    static const int Guard = 4096;

    // The whole array starts as A5, the picture part too, so a test that fills nothing can tell
    // whether a call wrote at all.
    GuardedTarget(int width, int height)
        : m_width(width)
        , m_height(height)
        , m_bytes(Guard * 2 + width * height * 4, char(0xA5))
    {
    }
    // The engine keeps this address, so the byte array must not be resized or replaced while the
    // engine is attached.
    uchar *bits() { return reinterpret_cast<uchar *>(m_bytes.data()) + Guard; }
    // The part is copied out, so an earlier result stays as a snapshot while drawing goes on.
    QByteArray inner() const { return m_bytes.mid(Guard, m_width * m_height * 4); }
    const uchar *pixel(int x, int y) const
    {
        // Rows follow each other without padding: pixel (2, 2) of a target 5 wide starts at byte
        // (2 * 5 + 2) * 4 = 48 after the guard.
        return reinterpret_cast<const uchar *>(m_bytes.constData()) + Guard + (y * m_width + x) * 4;
    }
    bool guardsIntact() const
    {
        // One loop checks both guards, from the two ends of the array inwards.
        for (int i = 0; i < Guard; ++i) {
            if (m_bytes.at(i) != char(0xA5) || m_bytes.at(m_bytes.size() - 1 - i) != char(0xA5))
                return false;
        }
        return true;
    }

private:
    int m_width;
    int m_height;
    QByteArray m_bytes;
};

// The same drawing laid into a buffer with a wide margin and cut back to the small one:
// what a correctly clipped drawing must give.
class PaddedTarget
{
public:
    // Has to exceed the furthest point drawn plus the reach of the stamp. The random drawing goes
    // 40 pixels out and the widest disc 13 more, so 96 keeps all of it inside the large buffer.
    static const int Pad = 96;

    PaddedTarget(int width, int height)
        : m_width(width)
        , m_height(height)
        , m_bytes((width + 2 * Pad) * (height + 2 * Pad) * 4, 0)
    {
    }
    uchar *bits() { return reinterpret_cast<uchar *>(m_bytes.data()); }
    int fullWidth() const { return m_width + 2 * Pad; }
    int fullHeight() const { return m_height + 2 * Pad; }
    // Cuts out the middle row by row. The result has the size and layout of
    // GuardedTarget::inner(), so the two compare byte for byte.
    QByteArray crop() const
    {
        QByteArray out;
        for (int y = 0; y < m_height; ++y)
            out += m_bytes.mid(((y + Pad) * fullWidth() + Pad) * 4, m_width * 4);
        return out;
    }

private:
    int m_width;
    int m_height;
    QByteArray m_bytes;
};

// First pixel where two buffers of the given width differ, or an empty text.
QString firstDifference(const QByteArray &actual, const QByteArray &expected, int width)
{
    // Must come first: the loop indexes both buffers by the length of one.
    if (actual.size() != expected.size())
        return QStringLiteral("sizes %1 and %2").arg(actual.size()).arg(expected.size());
    for (int i = 0; i < actual.size(); ++i) {
        if (actual.at(i) != expected.at(i)) {
            // Byte 70 at width 16 is in pixel 17, so at (1, 1), and is its byte 2, the red one.
            // Byte 3 is alpha.
            const int pixel = i / 4;
            return QStringLiteral("pixel (%1, %2) byte %3: %4, expected %5")
                .arg(pixel % width)
                .arg(pixel / width)
                .arg(i % 4)
                .arg(quint8(actual.at(i)))
                .arg(quint8(expected.at(i)));
        }
    }
    // Equal buffers give an empty text. Callers compare it with QString(), so a failure prints the
    // place instead of two long dumps.
    return QString();
}

// Writes a walk as text so that a data row can hold it whole: the main pixel of a step first, then
// its two neighbours. A walk without steps gives an empty text.
QString walkText(float x0, float y0, float x1, float y1)
{
    QStringList steps;
    walkBrushLine(x0, y0, x1, y1, [&](int, int, const BrushWalkPixel *pixels) {
        QStringList three;
        for (int i = 0; i < 3; ++i)
            three << QStringLiteral("%1,%2=%3").arg(pixels[i].x).arg(pixels[i].y).arg(pixels[i].coverage);
        steps << three.join(QLatin1Char(' '));
    });
    return steps.join(QStringLiteral(" | "));
}

// Takes the bytes in memory order, blue first and alpha last, which is not the order of the colour
// numbers given to setColor.
QByteArray pixelBytes(int b, int g, int r, int a)
{
    QByteArray bytes(4, 0);
    bytes[0] = char(b);
    bytes[1] = char(g);
    bytes[2] = char(r);
    bytes[3] = char(a);
    return bytes;
}

// Stamping is expected to use just the square within the half extent, so a value outside it would
// be a leftover or a part of the brush cut off.
bool kernelZeroOutside(const BrushStamp &stamp)
{
    const int c = stamp.centre();
    const int h = stamp.halfExtent();
    for (int row = 0; row < stamp.size(); ++row) {
        for (int column = 0; column < stamp.size(); ++column) {
            const bool inside = qAbs(row - c) <= h && qAbs(column - c) <= h;
            if (!inside && stamp.kernelAt(row, column) != 0)
                return false;
        }
    }
    return true;
}

// Copies the kernel out, so the result stays valid when the stamp is rebuilt. A stamp of side 101
// gives 10201 bytes.
QByteArray kernelBytes(const BrushStamp &stamp)
{
    return QByteArray(reinterpret_cast<const char *>(stamp.kernel()), stamp.size() * stamp.size());
}

} // namespace

class tst_BrushPenEngine : public QObject
{
    Q_OBJECT
private slots:
    void multiplicationTable_data();
    void multiplicationTable();
    void multiplicationTableApproximatesProduct();
    void softKernelValues_data();
    void softKernelValues();
    void softKernelShape_data();
    void softKernelShape();
    void rebuiltKernelKeepsNothingOfTheLast();
    void bandKernel_data();
    void bandKernel();
    void sameWidthKeepsTheKernel();
    void profile_data();
    void profile();
    void coverage_data();
    void coverage();
    void blend_data();
    void blend();
    void constructedEngine();
    void modesAndWidths_data();
    void modesAndWidths();
    void colourAndFillByteOrder();
    void stampScalesKernelThroughTable_data();
    void stampScalesKernelThroughTable();
    void stampClipsAtBorders_data();
    void stampClipsAtBorders();
    void lineWalk_data();
    void lineWalk();
    void drawLineStampsItsWalk();
    void linesMatchTheirWalk_data();
    void linesMatchTheirWalk();
    void varLineScalesWidthAndOpacity();
    void farPiecesAreCutToTheBuffer();
    void farBrushPieceKeepsItsTaper();
    void drawingMatchesALargerBuffer();
    void wildInputStaysInside();
    void detachedEngineDrawsNothing();
};

// The table is neither a rounded nor a truncated division: 128 * 128 / 255 is 64.25 and gives 65,
// while 15 * 15 / 255 is 0.88 and gives 0. Drawn bytes depend on this, so a plain division can't
// take its place.
void tst_BrushPenEngine::multiplicationTable_data()
{
    QTest::addColumn<int>("i");
    QTest::addColumn<int>("j");
    QTest::addColumn<int>("product");
    QTest::newRow("zero row") << 0 << 200 << 0;
    QTest::newRow("zero column") << 255 << 0 << 0;
    QTest::newRow("full by full") << 255 << 255 << 255;
    QTest::newRow("half by full") << 128 << 255 << 128;
    QTest::newRow("one by full") << 1 << 255 << 1;
    QTest::newRow("half by half") << 128 << 128 << 65;
    QTest::newRow("row is i") << 200 << 100 << 79;
    QTest::newRow("just below one") << 15 << 15 << 0;
    QTest::newRow("just one") << 15 << 16 << 1;
}

void tst_BrushPenEngine::multiplicationTable()
{
    QFETCH(int, i);
    QFETCH(int, j);
    QFETCH(int, product);
    QCOMPARE(int(BrushStamp::multiply(i, j)), product);
}

void tst_BrushPenEngine::multiplicationTableApproximatesProduct()
{
    for (int i = 0; i < 256; ++i) {
        // Full strength must leave a value as it is, or laying an opaque pixel would darken the
        // colour a little.
        QCOMPARE(int(BrushStamp::multiply(i, 255)), i);
        for (int j = 0; j < 256; ++j) {
            const int t = BrushStamp::multiply(i, j);
            QCOMPARE(t, int(BrushStamp::multiply(j, i)));
            // The table may stray from the true product, but by less than one step, and the order
            // of the factors must not matter.
            QVERIFY2(qAbs(t - i * j / 255.0) < 1.0, qPrintable(QStringLiteral("%1 x %2").arg(i).arg(j)));
        }
    }
}

void tst_BrushPenEngine::softKernelValues_data()
{
    QTest::addColumn<float>("width");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("value");
    QTest::newRow("w1 centre") << 1.0f << 0 << 0 << 228;
    QTest::newRow("w1 right") << 1.0f << 0 << 1 << 80;
    QTest::newRow("w1 up") << 1.0f << -1 << 0 << 80;
    QTest::newRow("w1 diagonal") << 1.0f << 1 << 1 << 24;
    QTest::newRow("w1 other diagonal") << 1.0f << -1 << 1 << 24;
    QTest::newRow("w1 two out") << 1.0f << 0 << 2 << 0;
    QTest::newRow("w1 corner") << 1.0f << 3 << 3 << 0;
    QTest::newRow("w2 centre") << 2.0f << 0 << 0 << 255;
    QTest::newRow("w2 left") << 2.0f << 0 << -1 << 176;
    QTest::newRow("w2 down") << 2.0f << 1 << 0 << 176;
    // One pixel diagonally is 1.414 away. Past the radius 1, 0.414 / 0.75 of the drop from 176 to
    // 32 is used up, about 79.5, which leaves 96.
    QTest::newRow("w2 diagonal") << 2.0f << -1 << -1 << 96;
    QTest::newRow("w2 two out across") << 2.0f << 0 << 2 << 21;
    QTest::newRow("w2 two out down") << 2.0f << -2 << 0 << 21;
    QTest::newRow("w5 inner edge") << 5.0f << 0 << 2 << 228;
    QTest::newRow("w5 middle") << 5.0f << 3 << 0 << 104;
    QTest::newRow("w5 outer") << 5.0f << 0 << -4 << 19;
    QTest::newRow("w5 beyond") << 5.0f << 0 << 5 << 0;
    QTest::newRow("w6 solid") << 6.0f << 2 << 0 << 255;
    QTest::newRow("w6 diagonal") << 6.0f << 2 << 2 << 189;
    QTest::newRow("w6 rim") << 6.0f << 0 << 3 << 176;
    QTest::newRow("w6 outer") << 6.0f << 4 << 0 << 32;
    QTest::newRow("w6 beyond") << 6.0f << 3 << 4 << 0;
}

void tst_BrushPenEngine::softKernelValues()
{
    QFETCH(float, width);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, value);
    BrushStamp stamp(100);
    stamp.setSoftWidth(width);
    const int c = stamp.centre();
    QCOMPARE(int(stamp.kernelAt(c + row, c + column)), value);
    // Round: the same at every quarter turn and mirror.
    QCOMPARE(int(stamp.kernelAt(c + column, c + row)), value);
    QCOMPARE(int(stamp.kernelAt(c - row, c - column)), value);
}

// The reach is the radius plus the middle and outer falloffs, and the half extent is the next
// whole number above it: width 6 gives 3 + 1 + 1 = 5, so 6, and width 3 gives 1.5 + 0.75 + 1 =
// 3.25, so 4.
void tst_BrushPenEngine::softKernelShape_data()
{
    QTest::addColumn<float>("width");
    QTest::addColumn<float>("radius");
    QTest::addColumn<float>("inner");
    QTest::addColumn<float>("middle");
    QTest::addColumn<float>("outer");
    QTest::addColumn<int>("halfExtent");
    // A width below 1 is built like 1, hence the same radius and falloffs.
    QTest::newRow("below one") << 0.3f << 0.5f << 0.75f << 0.75f << 0.75f << 3;
    QTest::newRow("1") << 1.0f << 0.5f << 0.75f << 0.75f << 0.75f << 3;
    QTest::newRow("2") << 2.0f << 1.0f << 0.75f << 0.75f << 0.75f << 3;
    QTest::newRow("3") << 3.0f << 1.5f << 0.75f << 0.75f << 1.0f << 4;
    QTest::newRow("4") << 4.0f << 2.0f << 0.75f << 1.0f << 1.0f << 5;
    QTest::newRow("5") << 5.0f << 2.5f << 0.75f << 1.0f << 1.25f << 5;
    QTest::newRow("6") << 6.0f << 3.0f << 1.0f << 1.0f << 1.0f << 6;
    QTest::newRow("20") << 20.0f << 10.0f << 1.0f << 1.0f << 1.0f << 13;
    // The radius stops at 47.5, because 47.5 + 2 = 49.5 still fits within the 50 cells between the
    // centre and the edge of the stamp.
    QTest::newRow("above the stamp") << 200.0f << 47.5f << 1.0f << 1.0f << 1.0f << 50;
}

void tst_BrushPenEngine::softKernelShape()
{
    QFETCH(float, width);
    QFETCH(float, radius);
    QFETCH(float, inner);
    QFETCH(float, middle);
    QFETCH(float, outer);
    QFETCH(int, halfExtent);
    BrushStamp stamp(100);
    QCOMPARE(stamp.size(), 101);
    QCOMPARE(stamp.centre(), 50);
    stamp.setSoftWidth(width);
    QCOMPARE(stamp.radius(), radius);
    QCOMPARE(stamp.innerFalloff(), inner);
    QCOMPARE(stamp.middleFalloff(), middle);
    QCOMPARE(stamp.outerFalloff(), outer);
    QCOMPARE(stamp.halfExtent(), halfExtent);
    // A band of 0 marks the stamp as a disc, just as bandKernel() expects a radius of 0 for a
    // band.
    QCOMPARE(stamp.band(), 0);
    QVERIFY(kernelZeroOutside(stamp));
    // The rim of the laid square is already clear: nothing is cut off.
    const int c = stamp.centre();
    // Checks the top row and the right column of the square; a value there would mean that the
    // disc is cut off with a hard edge.
    for (int k = -halfExtent; k <= halfExtent; ++k) {
        QCOMPARE(int(stamp.kernelAt(c - halfExtent, c + k)), 0);
        QCOMPARE(int(stamp.kernelAt(c + k, c + halfExtent)), 0);
    }
}

// A brush stroke rebuilds its kernel at every step, from any earlier kernel: each build
// must equal the same build on a fresh stamp.
void tst_BrushPenEngine::rebuiltKernelKeepsNothingOfTheLast()
{
    BrushStamp reused(100);
    // The same build runs on the used stamp and on a new one. A failed comparison returns from
    // this lambda only, so the builds that follow still run.
    const auto check = [&](const std::function<void(BrushStamp &)> &build) {
        build(reused);
        BrushStamp fresh(100);
        build(fresh);
        QCOMPARE(kernelBytes(reused), kernelBytes(fresh));
        QCOMPARE(reused.halfExtent(), fresh.halfExtent());
        QVERIFY(kernelZeroOutside(reused));
    };
    // The order matters: a disc that nearly fills the stamp comes first, then the smallest, so
    // whatever isn't cleared shows at once. Bands and discs then take turns, since each has to
    // wipe out the other kind.
    check([](BrushStamp &s) { s.setSoftWidth(95); });
    check([](BrushStamp &s) { s.setSoftWidth(1); });
    check([](BrushStamp &s) { s.setBand(40, 60); });
    check([](BrushStamp &s) { s.setSoftWidth(3.5f); });
    check([](BrushStamp &s) { s.setBand(2, 12); });
    check([](BrushStamp &s) { s.setSoftWidth(20); });
    check([](BrushStamp &s) { s.setSoftWidth(7.25f); });
}

// The band is half the width in whole numbers, so 7 gives 3. Widths below 2 count as 2, and 150 is
// held to the 50 cells beside the centre.
void tst_BrushPenEngine::bandKernel_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("band");
    QTest::newRow("6") << 6 << 60 << 3;
    QTest::newRow("odd 7") << 7 << 12 << 3;
    QTest::newRow("2") << 2 << 60 << 1;
    QTest::newRow("1 as 2") << 1 << 12 << 1;
    QTest::newRow("0 as 2") << 0 << 60 << 1;
    QTest::newRow("negative as 2") << -4 << 60 << 1;
    QTest::newRow("20") << 20 << 12 << 10;
    QTest::newRow("above the stamp") << 150 << 60 << 50;
}

void tst_BrushPenEngine::bandKernel()
{
    QFETCH(int, width);
    QFETCH(int, value);
    QFETCH(int, band);
    BrushStamp stamp(100);
    // A disc is laid first, so that the band has something to replace.
    stamp.setSoftWidth(9);
    stamp.setBand(width, value);
    QCOMPARE(stamp.radius(), 0.0f);
    QCOMPARE(stamp.band(), band);
    QCOMPARE(stamp.halfExtent(), band);
    const int c = stamp.centre();
    for (int i = -c; i <= c; ++i) {
        for (int j = -c; j <= c; ++j) {
            const bool inSquare = qAbs(i) <= band && qAbs(j) <= band;
            // Each row carries the value from its diagonal cell to band cells further right, cut
            // by the square. With a band of 3, the middle row holds columns 0 to 3 and the lowest
            // row column 3 alone, which gives a slanted strip.
            const bool onStrip = j - i >= 0 && j - i <= band;
            QCOMPARE(int(stamp.kernelAt(c + i, c + j)), inSquare && onStrip ? value : 0);
        }
    }
}

void tst_BrushPenEngine::sameWidthKeepsTheKernel()
{
    BrushStamp stamp(100);
    stamp.setSoftWidth(6);
    QCOMPARE(stamp.radius(), 3.0f);
    stamp.setSoftWidth(6.0005f);
    // The kernel isn't rebuilt for so small a change: a new radius would be 3.00025, which
    // QCOMPARE tells apart from 3. The next width differs by 0.01 and does count.
    QCOMPARE(stamp.radius(), 3.0f);
    stamp.setSoftWidth(6.01f);
    QCOMPARE(stamp.radius(), 3.005f);

    BrushPenEngine engine;
    engine.setWidth(6);
    // Changing the mode rebuilds the stamp from the width already set, so the width needn't be
    // given again: 6 makes a band of 3.
    engine.setMode(4);
    QCOMPARE(engine.stamp().band(), 3);
    QCOMPARE(engine.stamp().radius(), 0.0f);
    const int c = engine.stamp().centre();
    QCOMPARE(int(engine.stamp().kernelAt(c, c)), 12);
    // Back at the same width: the band left no radius, so the disc is built again.
    engine.setMode(2);
    QCOMPARE(engine.stamp().radius(), 3.0f);
    QCOMPARE(engine.stamp().band(), 0);
    BrushStamp disc(100);
    disc.setSoftWidth(6);
    // Comparing the whole kernel shows that no cell of the band is left under the disc.
    QCOMPARE(kernelBytes(engine.stamp()), kernelBytes(disc));
}

// Width 6 has radius 3 and falloffs of 1, so alpha runs in straight lines from 255 at 2 to 176 at
// 3, 32 at 4 and 0 at 5. At 2.5 half of the first drop is gone: 255 - 39.5 gives 215, the fraction
// being cut.
void tst_BrushPenEngine::profile_data()
{
    QTest::addColumn<float>("distance");
    QTest::addColumn<int>("alpha");
    QTest::newRow("centre") << 0.0f << 255;
    QTest::newRow("solid edge") << 2.0f << 255;
    QTest::newRow("inner") << 2.5f << 215;
    QTest::newRow("inner late") << 2.75f << 195;
    QTest::newRow("radius") << 3.0f << 176;
    QTest::newRow("middle") << 3.5f << 104;
    QTest::newRow("outer start") << 4.0f << 32;
    QTest::newRow("outer") << 4.5f << 16;
    QTest::newRow("outer end") << 4.99f << 0;
    QTest::newRow("beyond") << 5.0f << 0;
}

void tst_BrushPenEngine::profile()
{
    QFETCH(float, distance);
    QFETCH(int, alpha);
    BrushStamp stamp(100);
    stamp.setSoftWidth(6);
    QCOMPARE(int(stamp.profile(distance)), alpha);
}

// Coverage falls evenly from 255 on the line to 0 one pixel away, on both sides alike: at 0.25 it
// is 0.75 * 255 = 191.25, so 191.
void tst_BrushPenEngine::coverage_data()
{
    QTest::addColumn<float>("distance");
    QTest::addColumn<int>("coverage");
    QTest::newRow("on the line") << 0.0f << 255;
    QTest::newRow("quarter") << 0.25f << 191;
    QTest::newRow("half") << 0.5f << 127;
    QTest::newRow("half before") << -0.5f << 127;
    QTest::newRow("near one") << 0.9f << 25;
    QTest::newRow("one") << 1.0f << 0;
    QTest::newRow("minus one") << -1.0f << 0;
    QTest::newRow("beyond") << 1.5f << 0;
    // Comparisons with this value are false, so a range check has to be written such that it ends
    // at 0 and not in a conversion of the value to a byte.
    QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN() << 0;
}

void tst_BrushPenEngine::coverage()
{
    QFETCH(float, distance);
    QFETCH(int, coverage);
    QCOMPARE(int(BrushStamp::coverage(distance)), coverage);
}

// The colour numbers hold red in the low byte, so 0x0000FF is red and 0xFF0000 blue. The old bytes
// are scaled by 255 - alpha and the new colour by alpha.
void tst_BrushPenEngine::blend_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<uint>("colour");
    QTest::addColumn<int>("alpha");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("full over fresh grey") << pixelBytes(100, 100, 100, 0) << 0x0000FFu << 255
                                          << pixelBytes(0, 0, 255, 255);
    // With alpha 128 the old 100 keeps 127 parts, which the table gives as 50. Red adds 128 to
    // that and makes 178, and the alpha byte goes from 0 to 128.
    QTest::newRow("half over fresh grey") << pixelBytes(100, 100, 100, 0) << 0x0000FFu << 128
                                          << pixelBytes(50, 50, 178, 128);
    QTest::newRow("blue over opaque") << pixelBytes(200, 10, 30, 255) << 0xFF0000u << 100
                                      << pixelBytes(222, 6, 18, 255);
    // The alpha byte follows the same rule as the colours: 128 scaled by 191 is 96, and 96 + 64 =
    // 160.
    QTest::newRow("white over half clear") << pixelBytes(0, 0, 0, 128) << 0xFFFFFFu << 64
                                           << pixelBytes(64, 64, 64, 160);
    QTest::newRow("nothing") << pixelBytes(1, 2, 3, 4) << 0x0000FFu << 0 << pixelBytes(1, 2, 3, 4);
}

void tst_BrushPenEngine::blend()
{
    QFETCH(QByteArray, before);
    QFETCH(uint, colour);
    QFETCH(int, alpha);
    QFETCH(QByteArray, after);
    BrushStamp stamp(100);
    stamp.setColor(colour);
    // data() detaches this copy from the fetched bytes, so the row's input stays unchanged.
    QByteArray pixel = before;
    stamp.blend(reinterpret_cast<quint8 *>(pixel.data()), quint8(alpha));
    QCOMPARE(pixel.toHex(), after.toHex());
}

void tst_BrushPenEngine::constructedEngine()
{
    BrushPenEngine engine;
    QCOMPARE(engine.mode(), 2);
    QCOMPARE(engine.penWidth(), 1);
    QCOMPARE(engine.width(), 0);
    QCOMPARE(engine.height(), 0);
    QCOMPARE(engine.rowLength(), 0);
    // Until attach() is called there is no buffer, and the drawing calls have to cope with that;
    // see detachedEngineDrawsNothing().
    QVERIFY(!engine.pixels());
    QCOMPARE(engine.stamp().size(), 101);
    // The disc is built in the constructor, as for width 1, so an engine can stamp as soon as it
    // has a buffer.
    QCOMPARE(engine.stamp().radius(), 0.5f);
    QCOMPARE(engine.stamp().red(), quint8(255));
    QCOMPARE(engine.stamp().green(), quint8(255));
    QCOMPARE(engine.stamp().blue(), quint8(255));
    QCOMPARE(engine.stamp().alpha(), quint8(255));

    QImage image(7, 5, QImage::Format_ARGB32);
    engine.attach(image.bits(), image.width(), image.height());
    QCOMPARE(engine.width(), 7);
    QCOMPARE(engine.height(), 5);
    QCOMPARE(engine.rowLength(), 28);
    // The engine draws straight into the image's memory and keeps no copy. The row length is 7 * 4
    // = 28 bytes, with no padding between rows.
    QCOMPARE(engine.pixels(), image.bits());
}

// Modes 2 and 3 use the disc; 4 and 5 use the band with the values 12 and 60. Widths are held to
// 20.
void tst_BrushPenEngine::modesAndWidths_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("penWidth");
    QTest::addColumn<float>("radius");
    QTest::addColumn<int>("band");
    QTest::addColumn<int>("centre");
    QTest::newRow("pen 25 as 20") << 2 << 25 << 20 << 10.0f << 0 << 255;
    // The pen width reads back as 0, although the disc is the smallest one; the lower limit is
    // applied to the stamp and not to the stored width.
    QTest::newRow("pen 0 as the smallest disc") << 2 << 0 << 0 << 0.5f << 0 << 228;
    QTest::newRow("brush 6") << 3 << 6 << 6 << 3.0f << 0 << 255;
    QTest::newRow("nib 12") << 4 << 6 << 6 << 0.0f << 3 << 12;
    QTest::newRow("nib 60") << 5 << 6 << 6 << 0.0f << 3 << 60;
    QTest::newRow("nib 25 as 20") << 5 << 25 << 20 << 0.0f << 10 << 60;
    QTest::newRow("nib 1") << 4 << 1 << 1 << 0.0f << 1 << 12;
    // The width is stored, but the stamp stays the disc built by the constructor, hence the radius
    // 0.5 and the centre 228.
    QTest::newRow("unknown mode keeps the stamp") << 7 << 6 << 6 << 0.5f << 0 << 228;
}

void tst_BrushPenEngine::modesAndWidths()
{
    QFETCH(int, mode);
    QFETCH(int, width);
    QFETCH(int, penWidth);
    QFETCH(float, radius);
    QFETCH(int, band);
    QFETCH(int, centre);
    BrushPenEngine engine;
    // Here the mode is set before the width, in sameWidthKeepsTheKernel() after it; either order
    // has to end with a stamp that fits both.
    engine.setMode(mode);
    engine.setWidth(width);
    QCOMPARE(engine.mode(), mode);
    QCOMPARE(engine.penWidth(), penWidth);
    QCOMPARE(engine.stamp().radius(), radius);
    QCOMPARE(engine.stamp().band(), band);
    const int c = engine.stamp().centre();
    QCOMPARE(int(engine.stamp().kernelAt(c, c)), centre);
}

void tst_BrushPenEngine::colourAndFillByteOrder()
{
    GuardedTarget target(5, 4);
    BrushPenEngine engine;
    engine.attach(target.bits(), 5, 4);
    // fill() puts the low byte first in memory, so here it is the blue one, and it leaves alpha 0.
    engine.fill(0x030201);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x) {
            const uchar *p = target.pixel(x, y);
            QCOMPARE(QByteArray(reinterpret_cast<const char *>(p), 4).toHex(), QByteArray("01020300"));
        }
    }
    QVERIFY(target.guardsIntact());

    QCOMPARE(engine.stamp().red(), quint8(255));
    QCOMPARE(engine.stamp().alpha(), quint8(255));
    // setColor() reads the number the other way round from fill(): the low byte 11 is red. A test
    // that uses both must mind this, and only a grey looks the same in either.
    engine.setColor(0x00332211);
    QCOMPARE(engine.stamp().red(), quint8(0x11));
    QCOMPARE(engine.stamp().green(), quint8(0x22));
    QCOMPARE(engine.stamp().blue(), quint8(0x33));
    QCOMPARE(engine.stamp().alpha(), quint8(255));
    // The stamp's call hands back the colour it had, with alpha filled in as FF. It has changed
    // the colour by then, so the next line sets the wanted one again.
    QCOMPARE(engine.stamp().setColor(0xAA445566), 0xFF332211u);
    engine.setColor(0x00332211);

    // Width 2 is the narrowest of the tested discs with a full centre. Width 1 has 228 there and
    // would let some of the filled colour through.
    engine.setWidth(2);
    engine.stampAt(2, 2, 255);
    const uchar *centre = target.pixel(2, 2);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(centre), 4).toHex(), QByteArray("332211ff"));
    // The same bytes are what QImage reads as ARGB32 on this machine.
    QImage image(target.bits(), 5, 4, QImage::Format_ARGB32);
    // The image is only a view of the target's memory, so it must not outlive it. Its rows of 20
    // bytes need no padding.
    QCOMPARE(image.pixel(2, 2), qRgba(0x11, 0x22, 0x33, 0xFF));
}

void tst_BrushPenEngine::stampScalesKernelThroughTable_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("alpha");
    QTest::newRow("pen 2 full") << 2 << 2 << 255;
    QTest::newRow("pen 2 half") << 2 << 2 << 128;
    QTest::newRow("pen 9 faint") << 2 << 9 << 40;
    QTest::newRow("brush 20") << 3 << 20 << 200;
    QTest::newRow("nib 60") << 5 << 8 << 255;
    QTest::newRow("nib 12 half") << 4 << 8 << 128;
    QTest::newRow("alpha 0") << 2 << 6 << 0;
}

void tst_BrushPenEngine::stampScalesKernelThroughTable()
{
    QFETCH(int, mode);
    QFETCH(int, width);
    QFETCH(int, alpha);
    // The widest disc here reaches 13 pixels and the centre is 20 from each edge, so clipping
    // plays no part.
    const int side = 41;
    const int at = 20;
    GuardedTarget target(side, side);
    BrushPenEngine engine;
    engine.attach(target.bits(), side, side);
    engine.fill(InkGrey);
    engine.setColor(0x0000FF);
    engine.setMode(mode);
    engine.setWidth(width);
    engine.stampAt(at, at, alpha);

    const BrushStamp &stamp = engine.stamp();
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const int i = y - at;
            const int j = x - at;
            const bool inside = qAbs(i) <= stamp.halfExtent() && qAbs(j) <= stamp.halfExtent();
            const int k = inside ? stamp.kernelAt(stamp.centre() + i, stamp.centre() + j) : 0;
            // The alpha passed in and the kernel value are multiplied through the table first, and
            // the product is what blending gets. Alpha 0 gives 0 at each pixel and must leave the
            // filled bytes as they were.
            const int a = BrushStamp::multiply(alpha, k);
            // On a fresh pixel the alpha byte is the laid alpha and the colour mixes with grey.
            const QByteArray expected = pixelBytes(BrushStamp::multiply(255 - a, 100),
                                                   BrushStamp::multiply(255 - a, 100),
                                                   a + BrushStamp::multiply(255 - a, 100), a);
            const QByteArray actual(reinterpret_cast<const char *>(target.pixel(x, y)), 4);
            // Bytes are compared exactly, so doing the two table steps in another order would show
            // up as differences of one.
            QVERIFY2(actual == expected, qPrintable(QStringLiteral("(%1, %2): %3, expected %4")
                                                        .arg(x).arg(y)
                                                        .arg(QString::fromLatin1(actual.toHex()),
                                                             QString::fromLatin1(expected.toHex()))));
        }
    }
    QVERIFY(target.guardsIntact());
}

// At x -13 the square of the disc just touches column 0, at -14 it ends at -1. On the other sides,
// 28 - 13 is the last column, 15, and 24 - 13 the last row, 11.
void tst_BrushPenEngine::stampClipsAtBorders_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    // Target 16 x 12. A width-20 disc reaches 13 pixels, a width-20 nib 10.
    QTest::newRow("top-left corner") << 2 << 6 << 0 << 0;
    QTest::newRow("bottom-right corner") << 2 << 6 << 15 << 11;
    QTest::newRow("left edge") << 2 << 20 << 0 << 6;
    QTest::newRow("right edge") << 2 << 20 << 15 << 6;
    QTest::newRow("top edge") << 3 << 20 << 8 << 0;
    QTest::newRow("bottom edge") << 3 << 20 << 8 << 11;
    QTest::newRow("outside left, reaching in") << 2 << 20 << -13 << 6;
    QTest::newRow("outside left, out of reach") << 2 << 20 << -14 << 6;
    QTest::newRow("outside right, reaching in") << 2 << 20 << 28 << 6;
    QTest::newRow("outside below, reaching in") << 2 << 20 << 8 << 24;
    QTest::newRow("outside corner") << 2 << 20 << -10 << -10;
    QTest::newRow("larger than the target") << 2 << 20 << 8 << 6;
    QTest::newRow("nib left edge") << 5 << 20 << 0 << 5;
    QTest::newRow("nib right edge") << 5 << 20 << 15 << 5;
    // The band reaches 10 pixels, and 21 - 10 = 11 is the last row.
    QTest::newRow("nib beyond bottom") << 4 << 20 << 3 << 21;
    // Row 2000000000 times the row length no longer fits an int, so a stamp must be found to lie
    // outside before an address is worked out from it.
    QTest::newRow("far away") << 2 << 20 << -1000000 << 2000000000;
}

void tst_BrushPenEngine::stampClipsAtBorders()
{
    QFETCH(int, mode);
    QFETCH(int, width);
    QFETCH(int, x);
    QFETCH(int, y);
    const int w = 16;
    const int h = 12;
    GuardedTarget target(w, h);
    PaddedTarget reference(w, h);
    BrushPenEngine engine;
    BrushPenEngine wide;
    engine.attach(target.bits(), w, h);
    wide.attach(reference.bits(), reference.fullWidth(), reference.fullHeight());
    // Both engines must be in the same state, or the buffers would differ for reasons that have
    // nothing to do with clipping.
    for (BrushPenEngine *e : {&engine, &wide}) {
        e->fill(InkGrey);
        e->setColor(0x2040C0);
        e->setMode(mode);
        e->setWidth(width);
    }
    engine.stampAt(x, y, 255);
    // The far stamp is left out of the reference, which then holds the bare fill, so the small
    // target must be unchanged too.
    if (qAbs(x) < 1000 && qAbs(y) < 1000)
        wide.stampAt(x + PaddedTarget::Pad, y + PaddedTarget::Pad, 255);
    QCOMPARE(firstDifference(target.inner(), reference.crop(), w), QString());
    QVERIFY(target.guardsIntact());
}

// Each step lists the main pixel and its neighbours on both sides with their coverage. The number
// depends on the distance to the line taken at right angles, not along a row or column.
void tst_BrushPenEngine::lineWalk_data()
{
    QTest::addColumn<float>("x0");
    QTest::addColumn<float>("y0");
    QTest::addColumn<float>("x1");
    QTest::addColumn<float>("y1");
    QTest::addColumn<QString>("steps");
    QTest::newRow("both ends on one pixel") << 10.0f << 10.0f << 10.4f << 10.4f << QString();
    QTest::newRow("shorter than half a pixel") << 10.0f << 10.0f << 10.3f << 10.2f << QString();
    // The start pixel (10, 10) isn't listed. A walk begins one step further on, so pieces joined
    // end to end don't stamp the shared pixel twice.
    QTest::newRow("across") << 10.0f << 10.0f << 14.0f << 10.0f
                            << "11,10=255 11,9=0 11,11=0 | 12,10=255 12,9=0 12,11=0 | "
                               "13,10=255 13,9=0 13,11=0 | 14,10=255 14,9=0 14,11=0";
    QTest::newRow("backwards") << 13.0f << 10.0f << 10.0f << 10.0f
                               << "12,10=255 12,9=0 12,11=0 | 11,10=255 11,9=0 11,11=0 | "
                                  "10,10=255 10,9=0 10,11=0";
    // The neighbours lie 0.707 from the line: 0.293 * 255 = 74.7, so 74.
    QTest::newRow("diagonal") << 0.0f << 0.0f << 3.0f << 3.0f
                              << "1,1=255 1,0=74 1,2=74 | 2,2=255 2,1=74 2,3=74 | "
                                 "3,3=255 3,2=74 3,4=74";
    // At x 1 the line passes at 0.5, halfway between rows 0 and 1, and the walk stays on row 0.
    // Both pixels are 0.447 away and get the same 140.
    QTest::newRow("through the midpoint stays") << 0.0f << 0.0f << 2.0f << 1.0f
                                                << "1,0=140 1,-1=0 1,1=140 | 2,1=255 2,0=26 2,2=26";
    // On a steep line the walk goes along y, so the neighbours are those to the left and right.
    QTest::newRow("steep") << 0.0f << 0.0f << 1.0f << 4.0f
                           << "0,1=193 -1,1=0 1,1=69 | 0,2=131 -1,2=0 1,2=131 | "
                              "1,3=193 0,3=69 2,3=0 | 1,4=255 0,4=7 2,4=7";
    QTest::newRow("upwards") << 5.0f << 9.0f << 5.0f << 6.0f
                             << "5,8=255 4,8=0 6,8=0 | 5,7=255 4,7=0 6,7=0 | 5,6=255 4,6=0 6,6=0";
    // The ends are rounded to pixels 1 and 4, which fixes the steps, while coverage is taken from
    // the unrounded line at y 0.25: 191 on row 0 and 63 on row 1.
    QTest::newRow("ends rounded") << 0.5f << 0.25f << 3.5f << 0.25f
                                  << "2,0=191 2,-1=0 2,1=63 | 3,0=191 3,-1=0 3,1=63 | "
                                     "4,0=191 4,-1=0 4,1=63";
    // -2.7 + 0.5 = -2.2 is cut to -2, so the first step is -1. Rounding down would start at -3 and
    // add a step.
    QTest::newRow("rounded toward zero") << -2.7f << 0.0f << 0.0f << 0.0f
                                         << "-1,0=255 -1,-1=0 -1,1=0 | 0,0=255 0,-1=0 0,1=0";
}

void tst_BrushPenEngine::lineWalk()
{
    QFETCH(float, x0);
    QFETCH(float, y0);
    QFETCH(float, x1);
    QFETCH(float, y1);
    QFETCH(QString, steps);
    QCOMPARE(walkText(x0, y0, x1, y1), steps);
}

void tst_BrushPenEngine::drawLineStampsItsWalk()
{
    const int side = 24;
    GuardedTarget target(side, side);
    GuardedTarget expected(side, side);
    BrushPenEngine engine;
    BrushPenEngine reference;
    engine.attach(target.bits(), side, side);
    reference.attach(expected.bits(), side, side);
    engine.fill(InkGrey);
    reference.fill(InkGrey);

    // Both ends round to the same pixel, so the walk is empty and the target must still equal the
    // bare fill.
    engine.drawLine(10, 10, 10.4f, 10.4f);
    QCOMPARE(firstDifference(target.inner(), expected.inner(), side), QString());

    engine.drawLine(10, 10, 14, 10);
    // The neighbours of a level line have coverage 0 and their stamps change nothing, so the
    // reference needs the main pixels only.
    for (int x = 11; x <= 14; ++x)
        reference.stampAt(x, 10, 255);
    QCOMPARE(firstDifference(target.inner(), expected.inner(), side), QString());
    // The width-1 disc reaches one pixel: no stamp at the start pixel or off row 10.
    for (int i = 0; i < side; ++i) {
        // The centres run from 11 to 14 and the disc shows one pixel around each, so columns 10 to
        // 15 and rows 9 to 11 can be marked. The four lines checked here lie just outside that.
        QCOMPARE(int(target.pixel(9, i)[3]), 0);
        QCOMPARE(int(target.pixel(16, i)[3]), 0);
        QCOMPARE(int(target.pixel(i, 8)[3]), 0);
        QCOMPARE(int(target.pixel(i, 12)[3]), 0);
    }
    // The start pixel has no stamp of its own but is reached by the disc laid at 11.
    QVERIFY(target.pixel(10, 10)[3] != 0);
}

// c0 and c1 are the speed factors at the two ends and are used only in the rows marked variable.
void tst_BrushPenEngine::linesMatchTheirWalk_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("variable");
    QTest::addColumn<float>("x0");
    QTest::addColumn<float>("y0");
    QTest::addColumn<float>("c0");
    QTest::addColumn<float>("x1");
    QTest::addColumn<float>("y1");
    QTest::addColumn<float>("c1");
    QTest::newRow("pen shallow") << 2 << 4 << false << 3.2f << 5.7f << 0.0f << 30.9f << 14.1f << 0.0f;
    QTest::newRow("pen steep back") << 2 << 7 << false << 20.0f << 30.0f << 0.0f << 14.5f << 2.25f << 0.0f;
    // The line starts outside the buffer, so its first stamps are partly or wholly clipped while
    // the walk still has to run in step with the reference.
    QTest::newRow("pen off the left") << 2 << 20 << false << -20.0f << 8.0f << 0.0f << 10.0f << 20.0f << 0.0f;
    QTest::newRow("nib across") << 5 << 12 << false << 2.0f << 30.0f << 0.0f << 30.0f << 2.0f << 0.0f;
    QTest::newRow("nib 12 short") << 4 << 5 << false << 16.0f << 16.0f << 0.0f << 18.0f << 17.0f << 0.0f;
    QTest::newRow("brush taper in") << 3 << 23 << true << 4.0f << 4.0f << 0.0f << 20.0f << 9.0f << 0.41f;
    QTest::newRow("brush slowing") << 3 << 23 << true << 25.5f << 3.0f << 0.45f << 10.0f << 28.0f << 1.0f;
    QTest::newRow("brush over the edge") << 3 << 10 << true << 28.0f << 28.0f << 1.0f << 40.0f << 33.0f << 0.6f;
}

// Each piece is the walk's stamps, and for the brush pen each step's width and opacity
// follow its speed factor.
void tst_BrushPenEngine::linesMatchTheirWalk()
{
    QFETCH(int, mode);
    QFETCH(int, width);
    QFETCH(bool, variable);
    QFETCH(float, x0);
    QFETCH(float, y0);
    QFETCH(float, c0);
    QFETCH(float, x1);
    QFETCH(float, y1);
    QFETCH(float, c1);
    const int side = 32;
    // The reference runs the same walk but lays each stamp by hand, so the two buffers agree only
    // if the engine uses the same order, width and alpha.
    GuardedTarget target(side, side);
    GuardedTarget expected(side, side);
    BrushPenEngine engine;
    BrushPenEngine reference;
    engine.attach(target.bits(), side, side);
    reference.attach(expected.bits(), side, side);
    for (BrushPenEngine *e : {&engine, &reference}) {
        e->fill(InkGrey);
        e->setColor(0x10A0F0);
        e->setMode(mode);
        e->setWidth(width);
    }

    int steps = 0;
    if (variable) {
        engine.drawVarLine(x0, y0, c0, x1, y1, c1);
        float c = c0;
        walkBrushLine(x0, y0, x1, y1, [&](int, int count, const BrushWalkPixel *pixels) {
            // The factor grows before the stamp is laid: the last step has c1 and the first is
            // already one part past c0. The sum is built up in float like this on purpose, as
            // working out each factor anew could round differently and change a byte.
            c += (c1 - c0) / float(count);
            // Goes to the stamp directly, so the engine's pen width stays the full one and can be
            // scaled afresh at the next step. For the rows with 23 it is 20.
            reference.stamp().setSoftWidth(float(reference.penWidth()) * c);
            // The speed factor picks the opacity: 200 at factor 1, 100 at 0.5. The table then
            // combines it with the coverage of each pixel.
            const int row = int(200.0f * c);
            for (int i = 0; i < 3; ++i)
                reference.stampAt(pixels[i].x, pixels[i].y, BrushStamp::multiply(row, pixels[i].coverage));
            ++steps;
        });
        // The engine leaves the stamp as the last step made it, which later calls have to reckon
        // with.
        QCOMPARE(engine.stamp().radius(), reference.stamp().radius());
    } else {
        engine.drawLine(x0, y0, x1, y1);
        walkBrushLine(x0, y0, x1, y1, [&](int, int, const BrushWalkPixel *pixels) {
            for (int i = 0; i < 3; ++i)
                reference.stampAt(pixels[i].x, pixels[i].y, pixels[i].coverage);
            ++steps;
        });
    }
    // Without steps both buffers would be equal for no good reason.
    QVERIFY(steps > 1);
    QCOMPARE(firstDifference(target.inner(), expected.inner(), side), QString());
    QVERIFY(target.guardsIntact());
}

void tst_BrushPenEngine::varLineScalesWidthAndOpacity()
{
    const int side = 40;
    GuardedTarget target(side, side);
    BrushPenEngine engine;
    engine.attach(target.bits(), side, side);
    engine.fill(InkGrey);
    engine.setMode(3);
    engine.setWidth(6);

    // One step at full speed factor: full width, 200 of the coverage at the centre.
    engine.drawVarLine(9, 10, 1, 10, 10, 1);
    QCOMPARE(engine.stamp().radius(), 3.0f);
    QCOMPARE(int(target.pixel(10, 10)[3]), 200);
    // Four pixels below the centre the kernel of width 6 holds 32; one pixel further it has run
    // out.
    QCOMPARE(int(target.pixel(10, 14)[3]), BrushStamp::multiply(200, 32));
    QCOMPARE(int(target.pixel(10, 15)[3]), 0);

    // Half the factor: half the width, half the opacity.
    engine.drawVarLine(9, 30, 0.5f, 10, 30, 0.5f);
    QCOMPARE(engine.stamp().radius(), 1.5f);
    QCOMPARE(int(target.pixel(10, 30)[3]), 100);
    // Width 3 has radius 1.5, and three pixels out its kernel is down to 8. Width and opacity both
    // shrink, so the edge fades faster than the centre.
    QCOMPARE(int(target.pixel(10, 33)[3]), BrushStamp::multiply(100, 8));
    QCOMPARE(int(target.pixel(10, 34)[3]), 0);

    // Tapering in from nothing over four steps ends at the full width.
    engine.drawVarLine(20, 20, 0, 24, 20, 1);
    QCOMPARE(engine.stamp().radius(), 3.0f);
    // The four steps have the factors 0.25, 0.5, 0.75 and 1. Three rows below the line the early
    // stamps hardly reach, so the left end must be less than half as strong.
    QVERIFY(2 * target.pixel(21, 23)[3] < target.pixel(24, 23)[3]);

    // A factor beyond what the table holds is kept at its edges.
    engine.drawVarLine(29, 5, 1.5f, 30, 5, 1.5f);
    // 200 * 1.5 = 300 would index past the table and is held at 255; the negative factor below
    // gives -100 and is held at 0.
    QCOMPARE(int(target.pixel(30, 5)[3]), 255);
    engine.drawVarLine(29, 35, -0.5f, 30, 35, -0.5f);
    QCOMPARE(int(target.pixel(30, 35)[3]), 0);
    // The calls above left the stamp at another width; this builds the disc of 6 again, so the
    // next check starts from a known radius.
    engine.setWidth(6);

    // Too short for either rasteriser: the stamp is left as it was.
    engine.drawVarLine(30, 30, 0.25f, 30.3f, 30.2f, 0.25f);
    // Had a step been drawn, the radius would be 6 * 0.25 / 2 = 0.75.
    QCOMPARE(engine.stamp().radius(), 3.0f);
    QVERIFY(target.guardsIntact());
}

// A wild point far outside costs no more than a line across the buffer, and the part
// that shows is the same as that of a line within reach.
void tst_BrushPenEngine::farPiecesAreCutToTheBuffer()
{
    const int w = 64;
    const int h = 16;
    GuardedTarget target(w, h);
    GuardedTarget expected(w, h);
    BrushPenEngine engine;
    BrushPenEngine reference;
    engine.attach(target.bits(), w, h);
    reference.attach(expected.bits(), w, h);
    for (BrushPenEngine *e : {&engine, &reference}) {
        e->fill(InkGrey);
        e->setWidth(20);
    }
    engine.drawLine(-1e9f, 5, 1e9f, 5);
    // A disc of width 20 reaches 13 pixels, so starting 20 outside covers each stamp that can
    // show, and those further out add nothing.
    for (int x = -20; x < w + 20; ++x)
        reference.stampAt(x, 5, 255);
    QCOMPARE(firstDifference(target.inner(), expected.inner(), w), QString());

    engine.setMode(3);
    reference.setMode(3);
    engine.drawVarLine(3e9f, 9, 1, -3e9f, 9, 1);
    // Runs from right to left like the line: stamps overlap, and blending them in the other order
    // would give other bytes. The alpha is 200, the opacity at factor 1.
    for (int x = w + 20; x >= -20; --x)
        reference.stampAt(x, 9, 200);
    QCOMPARE(firstDifference(target.inner(), expected.inner(), w), QString());

    // A copy taken before the calls that must draw nothing: ends or factors that aren't finite
    // numbers, and a line far above the buffer.
    const QByteArray before = target.inner();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    engine.drawLine(nan, 5, 10, 5);
    engine.drawLine(0, 5, inf, 5);
    engine.drawVarLine(0, 5, nan, 10, 5, 1);
    engine.drawVarLine(0, 5, 1, 10, -inf, 1);
    engine.drawLine(-1e9f, -1e9f, 1e9f, -1e9f + 1);
    QCOMPARE(target.inner(), before);

    // Far ends across the buffer still draw the part that shows.
    engine.setColor(0x0000FF);
    // The line runs through (0, 0), the corner of the buffer, so part of it must show. Only a
    // change is asked for, as float coordinates this large don't fix the exact pixels.
    engine.drawVarLine(-2e9f, 1e9f, 0.5f, 2e9f, -1e9f, 0.8f);
    QVERIFY(target.inner() != before);
    // The two ends lie 6e38 apart, more than a float can hold, so their difference overflows if
    // taken in float. Just the guards are checked.
    engine.drawLine(-3e38f, -3e38f, 3e38f, 3e38f);
    engine.drawVarLine(3e38f, -3e38f, 1, -3e38f, 3e38f, 1);
    QVERIFY(target.guardsIntact());
}

// A brush piece cut at both ends keeps the speed factor it had at each place.
void tst_BrushPenEngine::farBrushPieceKeepsItsTaper()
{
    const int w = 64;
    const int h = 24;
    GuardedTarget target(w, h);
    PaddedTarget reference(w, h);
    BrushPenEngine engine;
    BrushPenEngine wide;
    engine.attach(target.bits(), w, h);
    wide.attach(reference.bits(), reference.fullWidth(), reference.fullHeight());
    for (BrushPenEngine *e : {&engine, &wide}) {
        e->fill(InkGrey);
        e->setMode(3);
        e->setWidth(20);
    }
    // From 100 pixels left to 100 right of the buffer: the factor is 0.5 at its left edge.
    engine.drawVarLine(-100, 11, 0, w + 100, 11, 1);
    const float p = PaddedTarget::Pad;
    // Shifted into the wide buffer the piece runs from -4 to 260 across 256 pixels, so hardly any
    // of it can be cut. The factor at x of the small buffer is (x + 100) / 264: about 0.38 at the
    // left edge, 0.5 in the middle and 0.62 at the right.
    wide.drawVarLine(p - 100, p + 11, 0, p + w + 100, p + 11, 1);
    const QByteArray actual = target.inner();
    const QByteArray expected = reference.crop();
    int worst = 0;
    // Starts at 3 and goes by 4, so only alpha bytes are compared.
    for (int i = 3; i < actual.size(); i += 4)
        worst = qMax(worst, qAbs(int(quint8(actual.at(i))) - int(quint8(expected.at(i)))));
    // A cut piece gets its first factor by calculation and not by adding up the steps before it,
    // so a small difference in alpha is allowed here, unlike in the exact comparisons.
    QVERIFY2(worst <= 4, qPrintable(QString::number(worst)));
    // The pixel at the left edge on the line's row. Its factor of about 0.38 gives an opacity near
    // 75; a taper begun anew at the cut would start close to 0.
    QVERIFY(int(quint8(actual.at((11 * w) * 4 + 3))) > 60);
    QVERIFY(target.guardsIntact());
}

// Whatever is drawn within reach of a small buffer is exactly the matching part of the
// same drawing in a larger one: clipping loses and adds nothing.
void tst_BrushPenEngine::drawingMatchesALargerBuffer()
{
    const int w = 23;
    const int h = 17;
    // A fixed seed repeats the same drawings on each run, so a failure can be reproduced.
    QRandomGenerator random(8102);
    for (int round = 0; round < 60; ++round) {
        GuardedTarget target(w, h);
        PaddedTarget reference(w, h);
        BrushPenEngine engine;
        BrushPenEngine wide;
        engine.attach(target.bits(), w, h);
        wide.attach(reference.bits(), reference.fullWidth(), reference.fullHeight());
        engine.fill(InkGrey);
        wide.fill(InkGrey);
        QStringList log;
        for (int op = 0; op < 12; ++op) {
            // Quarter-pixel coordinates keep the float walk exact under the shift; below
            // -0.5 only halves, where rounding toward zero and downward agree.
            const auto coordinate = [&](int extent) {
                const float v = float(random.bounded(-160, 4 * extent + 160)) / 4;
                // Example: -3.25 + 0.5 is cut to -2, but shifted by 96 it becomes 93, which stands
                // for -3. As -3.5 it gives -3 both ways, so the two walks visit the same pixels.
                return v < -0.5f ? std::floor(v) + 0.5f : v;
            };
            // Takes in modes without a stamp of their own, and the width below runs from -3 to 25,
            // past both limits.
            const int mode = random.bounded(1, 7);
            const int width = random.bounded(-3, 26);
            const quint32 colour = random.generate() & 0xFFFFFF;
            for (BrushPenEngine *e : {&engine, &wide}) {
                e->setMode(mode);
                e->setWidth(width);
                e->setColor(colour);
            }
            // Written as separate variables because they are set in a fixed order. As arguments
            // the calls to the generator could run in any order and change the sequence between
            // compilers.
            const float x0 = coordinate(w), y0 = coordinate(h), x1 = coordinate(w), y1 = coordinate(h);
            // Sixteenths from -0.5 to 1.5, so factors beyond both ends of the table are drawn too.
            const float c0 = float(random.bounded(-8, 25)) / 16, c1 = float(random.bounded(-8, 25)) / 16;
            const float p = PaddedTarget::Pad;
            switch (random.bounded(3)) {
            case 0: {
                const int alpha = random.bounded(-10, 300);
                engine.stampAt(int(x0), int(y0), alpha);
                // The coordinates are cut to whole numbers before the shift, so both engines mean
                // the same pixel for negative values as well.
                wide.stampAt(int(x0) + PaddedTarget::Pad, int(y0) + PaddedTarget::Pad, alpha);
                log << QStringLiteral("stamp %1 %2 %3").arg(int(x0)).arg(int(y0)).arg(alpha);
                break;
            }
            case 1:
                engine.drawLine(x0, y0, x1, y1);
                wide.drawLine(x0 + p, y0 + p, x1 + p, y1 + p);
                log << QStringLiteral("line %1 %2 %3 %4").arg(x0).arg(y0).arg(x1).arg(y1);
                break;
            default:
                engine.drawVarLine(x0, y0, c0, x1, y1, c1);
                wide.drawVarLine(x0 + p, y0 + p, c0, x1 + p, y1 + p, c1);
                log << QStringLiteral("var %1 %2 %3 %4 %5 %6").arg(x0).arg(y0).arg(c0).arg(x1).arg(y1).arg(c1);
                break;
            }
            log.last() += QStringLiteral(" mode %1 width %2").arg(mode).arg(width);
            // Compared after each operation, so the last entry of the log is the one that went
            // wrong and the entries before it tell how the buffer got there.
            const QString difference = firstDifference(target.inner(), reference.crop(), w);
            QVERIFY2(difference.isEmpty(), qPrintable(difference + QLatin1Char('\n') + log.join(QLatin1Char('\n'))));
            QVERIFY2(target.guardsIntact(), qPrintable(log.join(QLatin1Char('\n'))));
        }
    }
}

void tst_BrushPenEngine::wildInputStaysInside()
{
    const int w = 19;
    const int h = 7;
    GuardedTarget target(w, h);
    BrushPenEngine engine;
    engine.attach(target.bits(), w, h);
    engine.fill(InkGrey);
    QRandomGenerator random(77);
    // Borders of the 19 x 7 target, values far outside it, and values that aren't finite. A third
    // of the coordinates come from here.
    const float specials[] = {0.0f, -0.5f, 18.5f, 6.5f, 1e6f, -1e6f, 3e38f, -3e38f,
                              std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::quiet_NaN()};
    const auto value = [&]() {
        if (random.bounded(3) == 0)
            return specials[random.bounded(int(sizeof specials / sizeof *specials))];
        return float(random.generateDouble() * 400 - 200);
    };
    for (int op = 0; op < 3000; ++op) {
        // Modes and widths go beyond what the engine knows on both sides, so its limits are tried
        // together with wild positions.
        engine.setMode(random.bounded(0, 8));
        engine.setWidth(random.bounded(-100, 100));
        const auto factor = [&]() {
            // Most factors lie between -0.5 and 1.5; one in five is a wild value.
            return random.bounded(5) == 0 ? value() : float(random.generateDouble() * 2 - 0.5);
        };
        switch (random.bounded(3)) {
        case 0:
            // x may be any int here, so adding the reach of the stamp to it could overflow. The
            // second stamp stays near the buffer, so that the borders are hit often.
            engine.stampAt(int(random.generate()), random.bounded(-60, 70), random.bounded(-300, 600));
            engine.stampAt(random.bounded(-60, 80), random.bounded(-60, 70), 255);
            break;
        case 1:
            engine.drawLine(value(), value(), value(), value());
            break;
        default:
            engine.drawVarLine(value(), value(), factor(), value(), value(), factor());
            break;
        }
        // Only the guards are checked, since there is no expected picture for such input. The
        // number of the operation leads back to the failing call.
        QVERIFY2(target.guardsIntact(), qPrintable(QString::number(op)));
    }
}

void tst_BrushPenEngine::detachedEngineDrawsNothing()
{
    // No buffer has been attached yet, so each of the next calls has to return without touching
    // memory.
    BrushPenEngine engine;
    engine.fill(0);
    engine.stampAt(0, 0, 255);
    engine.drawLine(0, 0, 10, 10);
    engine.drawVarLine(0, 0, 1, 10, 10, 1);

    GuardedTarget target(4, 4);
    const QByteArray untouched = target.inner();
    // One side of 0 or less makes the whole attachment void: width and height both read 0 and the
    // pointer is null, even though the address given was usable.
    for (const QSize size : {QSize(0, 4), QSize(4, 0), QSize(-4, 4), QSize(4, -1)}) {
        engine.attach(target.bits(), size.width(), size.height());
        QCOMPARE(engine.width(), 0);
        QCOMPARE(engine.height(), 0);
        QVERIFY(!engine.pixels());
        engine.fill(0);
        engine.stampAt(0, 0, 255);
        // Points and lines just outside and across the corner are tried, as an empty buffer has no
        // inside to clip them to.
        engine.stampAt(-1, -1, 255);
        engine.drawLine(-2, 0, 3, 0);
        engine.drawVarLine(-2, 1, 1, 3, 1, 1);
    }
    // The sizes are fine here and only the address is missing; that too must leave the engine
    // detached.
    engine.attach(nullptr, 4, 4);
    engine.stampAt(1, 1, 255);
    QCOMPARE(engine.width(), 0);
    // The target was never filled, so its bytes must still be the A5 it was created with.
    QCOMPARE(target.inner(), untouched);
    QVERIFY(target.guardsIntact());
}

KOVA_TEST_MAIN(tst_BrushPenEngine)
#include "tst_BrushPenEngine.moc"
