// Stroke pictures read with a page go through a quick PNG decoder when they are the usual
// kind, and through Qt otherwise. Either way the page must get exactly what Qt's read
// and premultiplied conversion give: same pixels, same format, same resolution, and the
// same failure for a damaged picture.
#include "tests/support/KovaTest.h"

#include "items/Pencil.h"
#include "items/StrokePicture.h"
#include "items/StrokePictureBatch.h"
#include "items/StrokePngDecoder.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageWriter>
#include <QMouseEvent>
#include <QPainter>

#include <functional>

namespace {
// The row filter types of the PNG standard; the number is written in front of each row.
const int NoFilter = 0;
const int Sub = 1;
const int Up = 2;
const int Average = 3;
const int Paeth = 4;

// The CRC-32 that PNG uses, taken bit by bit from the low end. 0u - (crc & 1u) is all ones when
// the low bit is set and zero otherwise, so the polynomial is mixed in without a branch. It starts
// from all ones and is inverted at the end.
quint32 pngCrc(const QByteArray &bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char c : bytes) {
        crc ^= uchar(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray bigEndian(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// The check word is worked out when the chunk is written, so a test can change `data` and still
// have a matching one. Bits set in crcFlip are inverted in the written word; 0 leaves it correct.
struct Chunk
{
    QByteArray type;
    QByteArray data;
    quint32 crcFlip = 0;
};

QByteArray pngBytes(const QList<Chunk> &chunks)
{
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    for (const Chunk &chunk : chunks) {
        // The length counts the data alone, while the check word covers type and data.
        png += bigEndian(quint32(chunk.data.size()));
        png += chunk.type + chunk.data;
        png += bigEndian(pngCrc(chunk.type + chunk.data) ^ chunk.crcFlip);
    }
    return png;
}

// The 13 bytes of an IHDR chunk. The defaults describe the kind the quick decoder takes: 8 bits a
// channel, colour type 6 (RGBA), not interlaced.
QByteArray header(int width, int height, int depth = 8, int colourType = 6, int interlace = 0)
{
    QByteArray data = bigEndian(quint32(width)) + bigEndian(quint32(height));
    data += char(depth);
    data += char(colourType);
    data += char(0);
    data += char(0);
    data += char(interlace);
    return data;
}

// Picks whichever of left, above and upper left is nearest to a + b - c. Ties go to a, then b, as
// the PNG standard demands: for a = 11, b = 8, c = 10 the estimate is 9, b and c are both 1 away,
// and b wins.
int paethPredictor(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = qAbs(p - a);
    const int pb = qAbs(p - b);
    const int pc = qAbs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// The image's rows as RGBA bytes, each filtered with the row's filter (cycling through
// `filters`), the way an encoder that chose them would write them.
QByteArray filteredRows(const QImage &image, const QVector<int> &filters)
{
    const int rowBytes = image.width() * 4;
    // The row above the first one counts as zeros.
    QByteArray previous(rowBytes, '\0');
    QByteArray out;
    for (int y = 0; y < image.height(); ++y) {
        QByteArray raw;
        const auto *pixels = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            raw += char(qRed(pixels[x]));
            raw += char(qGreen(pixels[x]));
            raw += char(qBlue(pixels[x]));
            raw += char(qAlpha(pixels[x]));
        }
        const int filter = filters[y % filters.size()];
        out += char(filter);
        for (int i = 0; i < rowBytes; ++i) {
            // a, b and c are the same channel of the left, upper and upper left pixel, hence the
            // step of 4 bytes. Left of the first pixel they are 0.
            const int a = i >= 4 ? uchar(raw[i - 4]) : 0;
            const int b = uchar(previous[i]);
            const int c = i >= 4 ? uchar(previous[i - 4]) : 0;
            const int predictor = filter == Sub       ? a
                                  : filter == Up      ? b
                                  : filter == Average ? (a + b) / 2
                                  : filter == Paeth   ? paethPredictor(a, b, c)
                                                      : 0;
            // The difference is kept modulo 256: a byte of 3 with a predictor of 10 gives -7,
            // stored as 249. A filter number outside the known ones has predictor 0, so its row
            // goes out unchanged behind that number.
            out += char(uchar(raw[i]) - predictor);
        }
        // Predictors work on the unfiltered bytes, so the raw row is kept here and not the
        // filtered one.
        previous = raw;
    }
    return out;
}

// The zlib stream of the bytes (qCompress puts the length before it).
QByteArray zlibStream(const QByteArray &bytes)
{
    return qCompress(bytes, 9).mid(4);
}

// A hand-written picture whose rows use the given filters, its data cut into `pieces`
// IDAT chunks; `edit` may damage or extend the chunks before they are written.
QByteArray handPng(const QImage &image, const QVector<int> &filters, int pieces = 1,
                   const std::function<void(QList<Chunk> &)> &edit = {})
{
    QList<Chunk> chunks{{"IHDR", header(image.width(), image.height())}};
    const QByteArray stream = zlibStream(filteredRows(image, filters));
    // Rounded up so the pieces cover the whole stream: 10 bytes in 4 pieces are cut as 3, 3, 3 and
    // 1.
    const int step = (stream.size() + pieces - 1) / pieces;
    for (int i = 0; i < pieces; ++i)
        chunks.append({"IDAT", stream.mid(i * step, step)});
    chunks.append({"IEND", QByteArray()});
    // Runs before lengths and check words are written. With one piece, the edits find the header
    // at index 0, the data at 1 and the end chunk at 2.
    if (edit)
        edit(chunks);
    return pngBytes(chunks);
}

// Every kind of pixel: clear with colour left in it, opaque, and all between, with
// neighbours far apart so every filter's sums wrap.
QImage noisyImage(int width, int height, quint32 seed)
{
    // Not premultiplied, since a premultiplied format could not hold colour in a fully clear
    // pixel.
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        auto *pixels = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // A simple generator that relies on 32-bit wrap-around; the same seed gives the same
            // picture on every run.
            seed = seed * 1664525u + 1013904223u;
            // The top three bits give 0 to 7: about one pixel in eight is forced clear, one in
            // eight opaque, and the others take their alpha from the middle of the seed.
            const int kind = int(seed >> 29);
            const int alpha = kind == 0 ? 0 : kind == 1 ? 255 : int((seed >> 8) & 0xff);
            pixels[x] = qRgba(int(seed >> 24), int(seed >> 16) & 0xff, int(seed >> 12) & 0xff, alpha);
        }
    }
    return image;
}

QByteArray qtPng(const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // An empty array reports a failed write; leavesOtherKindsToQt() checks for it.
    return writer.write(image) ? png : QByteArray();
}

// A page's stream holding the picture as QDataStream stores one: a marker, then the PNG.
QByteArray storedPicture(const QByteArray &png)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_4_4);
    out << quint32(1);
    out.writeRawData(png.constData(), png.size());
    return bytes;
}

struct Outcome
{
    bool failed = false;
    QImage painted;
};

// Qt's own read and conversion: what the page must get.
Outcome readByQt(const QByteArray &stored)
{
    QDataStream in(stored);
    in.setVersion(QDataStream::Qt_4_4);
    QImage image;
    in >> image;
    // A failed read leaves a null image, and converting that gives a null image again, so damaged
    // pictures need no case of their own.
    return {in.status() != QDataStream::Ok,
            image.convertToFormat(QImage::Format_ARGB32_Premultiplied)};
}

// The page read's road: the picture cut out of the stream and decoded in a batch.
Outcome readAsPage(const QByteArray &stored)
{
    QBuffer buffer;
    buffer.setData(stored);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    in.setVersion(QDataStream::Qt_4_4);
    // The batch exists before the picture is read and is finished before painted() is asked for. A
    // result of 0 or more from finish() counts as a failure, and so does a bad stream status.
    StrokePictureBatch batch;
    const StrokePicture picture = StrokePicture::read(in);
    const bool failed = batch.finish() >= 0 || in.status() != QDataStream::Ok;
    return {failed, picture.painted()};
}

// Format and size are compared first because the row comparison depends on them: it takes 4 bytes
// a pixel and walks the expected height. Bytes are compared rather than visible colours, so colour
// left in clear pixels of an ARGB32 image counts too.
void compareImages(const QImage &actual, const QImage &expected)
{
    QCOMPARE(actual.format(), expected.format());
    QCOMPARE(actual.size(), expected.size());
    QCOMPARE(actual.dotsPerMeterX(), expected.dotsPerMeterX());
    QCOMPARE(actual.dotsPerMeterY(), expected.dotsPerMeterY());
    for (int y = 0; y < expected.height(); ++y) {
        if (memcmp(actual.constScanLine(y), expected.constScanLine(y), size_t(expected.width()) * 4) != 0)
            QFAIL(qPrintable(QStringLiteral("row %1 differs").arg(y)));
    }
}

void compareOutcomes(const Outcome &actual, const Outcome &expected)
{
    QCOMPARE(actual.failed, expected.failed);
    QCOMPARE(actual.painted.isNull(), expected.painted.isNull());
    compareImages(actual.painted, expected.painted);
}

// A helper's failure ends the test there.
#define KOVA_CHECKED(call)              \
    do {                                \
        call;                           \
        if (QTest::currentTestFailed()) \
            return;                     \
    } while (false)

// Draws a real stroke by feeding a Pencil a press, twelve moves and a release, and returns the
// picture it keeps. The seed fixes the path.
QImage strokePicture(int tool, const QColor &colour, int width, quint32 seed)
{
    QImage ink(160, 160, QImage::Format_ARGB32);
    PenStyle style;
    style.colour = colour;
    style.penWidth = width;
    QPoint at(80, 80);
    Pencil stroke(style, at.x(), at.y(), tool, &ink);
    auto feed = [&stroke](QEvent::Type type, const QPoint &p) {
        QMouseEvent e(type, p, p, Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
        stroke.creationInput(&e);
    };
    feed(QEvent::MouseButtonPress, at);
    for (int k = 0; k < 12; ++k) {
        seed = seed * 1664525u + 1013904223u;
        // Each step goes from -7 to 8 across and down, taken from two separate groups of four
        // bits.
        at += QPoint(int(seed >> 28) - 7, int((seed >> 24) & 15) - 7);
        feed(QEvent::MouseMove, at);
    }
    feed(QEvent::MouseButtonRelease, at);
    return stroke.strokePicture();
}

QByteArray withChunkBeforeData(const QImage &image, const Chunk &extra)
{
    // Index 1 lies between the header and the data, where chunks describing the picture belong.
    return handPng(image, {NoFilter}, 1, [extra](QList<Chunk> &chunks) { chunks.insert(1, extra); });
}
}

class tst_StrokePngDecoder : public QObject
{
    Q_OBJECT

private slots:
    void readsAsQtReads_data();
    void readsAsQtReads();
    void leavesOtherKindsToQt_data();
    void leavesOtherKindsToQt();
};

void tst_StrokePngDecoder::readsAsQtReads_data()
{
    QTest::addColumn<QByteArray>("png");
    QTest::addColumn<QImage>("source");

    const struct
    {
        const char *name;
        int tool;
        QColor colour;
        int width;
    } strokes[] = {
        {"pen stroke, opaque", Pencil::PenTool, Qt::black, 3},
        {"pen stroke, see-through", Pencil::PenTool, QColor(200, 40, 90, 120), 7},
        {"brush stroke, opaque", Pencil::BrushPenTool, QColor(10, 120, 250), 5},
        {"brush stroke, see-through", Pencil::BrushPenTool, QColor(0, 160, 0, 60), 12},
    };
    quint32 seed = 5;
    for (const auto &stroke : strokes) {
        const QImage picture = strokePicture(stroke.tool, stroke.colour, stroke.width, ++seed);
        QVERIFY(!picture.isNull());
        // The bytes a page holds for the stroke, as the page writer stores them.
        const QByteArray stored = storedPictureBytes(picture, QDataStream::Qt_4_4, QDataStream::BigEndian);
        // The first 4 bytes are the stream's marker; the PNG begins after them.
        QTest::newRow(stroke.name) << stored.mid(4) << picture;
    }
    const QImage noisy = noisyImage(37, 23, 99);
    QTest::newRow("written by Qt") << qtPng(noisy) << noisy;
    const struct
    {
        const char *name;
        QVector<int> filters;
    } filterRuns[] = {
        {"no filter", {NoFilter}},
        {"sub", {Sub}},
        {"up", {Up}},
        {"average", {Average}},
        {"paeth", {Paeth}},
        {"every filter, row by row", {Paeth, Average, Up, Sub, NoFilter}},
        {"up, average, paeth on the first row", {Up, Average, Paeth, Paeth, Average, Up}},
    };
    // The list starts again after its last filter, so five filters spread over the 23 rows are
    // each used at least four times, and the first in the list also meets the zero row above the
    // picture.
    for (const auto &run : filterRuns)
        QTest::newRow(run.name) << handPng(noisy, run.filters) << noisy;
    // With one pixel a row, left and upper left are 0 throughout. Paeth then comes to the byte
    // above, and Average to half of it.
    const QImage column = noisyImage(1, 19, 7);
    QTest::newRow("one column, paeth on the left edge") << handPng(column, {Paeth, Average}) << column;
    // With one row, above and upper left are 0, so Paeth comes to the byte on the left.
    const QImage line = noisyImage(41, 1, 8);
    QTest::newRow("one row, paeth") << handPng(line, {Paeth}) << line;
    // The empty chunk goes in after the first piece, in the middle of the stream, so the reader
    // must join the pieces across it.
    QTest::newRow("data in four chunks, one empty")
        << handPng(noisy, {Sub, Paeth}, 4, [](QList<Chunk> &chunks) { chunks.insert(2, {"IDAT", {}}); })
        << noisy;
    // Two different values show up a swap of the x and y resolutions. The last byte, 1, gives the
    // unit as the metre.
    Chunk resolution{"pHYs", bigEndian(2835) + bigEndian(5905) + char(1)};
    QTest::newRow("resolution in metres") << withChunkBeforeData(noisy, resolution) << noisy;
}

void tst_StrokePngDecoder::readsAsQtReads()
{
    QFETCH(QByteArray, png);
    QFETCH(QImage, source);
    // A null result would mean the picture was left to Qt. The page comparison below would then
    // still pass, so the quick road has to be confirmed first.
    const QImage quick = StrokePngDecoder::decode(png.constData(), size_t(png.size()));
    QVERIFY(!quick.isNull());
    const QByteArray stored = storedPicture(png);
    const Outcome byQt = readByQt(stored);
    QVERIFY(!byQt.failed);
    // Loaded straight from the PNG, without the premultiplied conversion of readByQt(), because
    // decode() is compared in the file's own ARGB32 form.
    QImage qtImage;
    QVERIFY(qtImage.loadFromData(png, "png"));
    KOVA_CHECKED(compareImages(quick, qtImage));
    // The pixels are the ones encoded; the resolution is the file's.
    QImage encoded = source.convertToFormat(QImage::Format_ARGB32);
    // The source carries its own resolution, which need not be the one in the PNG, so it is
    // replaced before the comparison.
    encoded.setDotsPerMeterX(qtImage.dotsPerMeterX());
    encoded.setDotsPerMeterY(qtImage.dotsPerMeterY());
    KOVA_CHECKED(compareImages(quick, encoded));
    compareOutcomes(readAsPage(stored), byQt);
}

void tst_StrokePngDecoder::leavesOtherKindsToQt_data()
{
    QTest::addColumn<QByteArray>("png");

    const QImage noisy = noisyImage(13, 11, 3);
    const QByteArray plain = handPng(noisy, {Paeth, Sub});
    // The plain picture must be accepted first. Otherwise the hand-written cases below could be
    // turned down for something they share instead of for their one change.
    QVERIFY(!StrokePngDecoder::decode(plain.constData(), size_t(plain.size())).isNull());

    // Other kinds Qt writes.
    QTest::newRow("opaque RGB") << qtPng(noisy.convertToFormat(QImage::Format_RGB32));
    QTest::newRow("grey") << qtPng(noisy.convertToFormat(QImage::Format_Grayscale8));
    QTest::newRow("palette") << qtPng(noisy.convertToFormat(QImage::Format_Indexed8));
    QTest::newRow("16 bits a channel") << qtPng(noisy.convertToFormat(QImage::Format_RGBA64));
    QImage described = noisy;
    described.setText(QStringLiteral("Title"), QStringLiteral("a note"));
    QTest::newRow("text") << qtPng(described);
    QImage inSrgb = noisy;
    inSrgb.setColorSpace(QColorSpace(QColorSpace::SRgb));
    QTest::newRow("colour space") << qtPng(inSrgb);

    // Chunks Qt acts on, or that the plain kind never has.
    const QImage one = noisyImage(1, 1, 4);
    // A single pixel falls into the first interlace pass and leaves the others empty, so the data
    // of the ordinary layout is also right for this header.
    QTest::newRow("interlaced") << pngBytes({{"IHDR", header(1, 1, 8, 6, 1)},
                                            {"IDAT", zlibStream(filteredRows(one, {NoFilter}))},
                                            {"IEND", {}}});
    QTest::newRow("gamma") << withChunkBeforeData(noisy, {"gAMA", bigEndian(45455)});
    // The case of the first letter decides: lower case marks a chunk a reader may skip, upper case
    // one it has to understand.
    QTest::newRow("unknown ancillary chunk") << withChunkBeforeData(noisy, {"zzZz", "x"});
    QTest::newRow("unknown critical chunk") << withChunkBeforeData(noisy, {"ZZZZ", "x"});
    QTest::newRow("resolution without unit")
        << withChunkBeforeData(noisy, {"pHYs", bigEndian(2835) + bigEndian(2835) + char(0)});
    // Index 2 lies between the data and the end chunk.
    QTest::newRow("resolution after the data") << handPng(noisy, {NoFilter}, 1, [](QList<Chunk> &c) {
        c.insert(2, {"pHYs", bigEndian(2835) + bigEndian(2835) + char(1)});
    });

    // Damage, each failing or not as Qt's read decides.
    QTest::newRow("data check word") << handPng(noisy, {Sub}, 1, [](QList<Chunk> &c) { c[1].crcFlip = 1; });
    QTest::newRow("header check word") << handPng(noisy, {Sub}, 1, [](QList<Chunk> &c) { c[0].crcFlip = 4; });
    QTest::newRow("end check word") << handPng(noisy, {Sub}, 1, [](QList<Chunk> &c) { c[2].crcFlip = 8; });
    // The check word is worked out for the shortened data and matches it, so the fault lies in the
    // zlib stream alone.
    QTest::newRow("data cut short") << handPng(noisy, {Sub}, 1, [](QList<Chunk> &c) { c[1].data.chop(9); });
    // A zlib stream ends with its Adler-32 checksum, so changing the last byte leaves the pixels
    // intact while the checksum no longer fits.
    QTest::newRow("data's adler word") << handPng(noisy, {Sub}, 1, [](QList<Chunk> &c) {
        c[1].data[c[1].data.size() - 1] = char(c[1].data.at(c[1].data.size() - 1) ^ 0x10);
    });
    QTest::newRow("bytes after the data's stream")
        << handPng(noisy, {Sub}, 1, [](QList<Chunk> &c) { c[1].data += "tail"; });
    // A row of 13 pixels takes 1 + 13 * 4 = 53 bytes, so the data holds 11 * 53 = 583. Twelve rows
    // would need 636 and ten only 530, while a width of 14 asks for 11 * 57 = 627.
    QTest::newRow("taller than its data")
        << handPng(noisy, {Sub}, 1, [](QList<Chunk> &c) { c[0].data = header(13, 12); });
    QTest::newRow("shorter than its data")
        << handPng(noisy, {Sub}, 1, [](QList<Chunk> &c) { c[0].data = header(13, 10); });
    QTest::newRow("wider than its data")
        << handPng(noisy, {Sub}, 1, [](QList<Chunk> &c) { c[0].data = header(14, 11); });
    QTest::newRow("filter type 5") << handPng(noisy, {Sub, 5});
    QTest::newRow("no data") << pngBytes({{"IHDR", header(1, 1)}, {"IEND", {}}});
    QTest::newRow("end chunk not empty")
        << handPng(noisy, {Sub}, 1, [](QList<Chunk> &c) { c.last().data = "x"; });
}

void tst_StrokePngDecoder::leavesOtherKindsToQt()
{
    QFETCH(QByteArray, png);
    // An empty array would also make decode() return null, and the case would pass without testing
    // its picture.
    QVERIFY(!png.isEmpty());
    QVERIFY(StrokePngDecoder::decode(png.constData(), size_t(png.size())).isNull());
    // The whole page road must agree with Qt about failure as well as pixels, since some of these
    // pictures are sound and others damaged.
    const QByteArray stored = storedPicture(png);
    compareOutcomes(readAsPage(stored), readByQt(stored));
}

// As the test class lives in this .cpp, the moc output included below is part of the build.
KOVA_TEST_MAIN(tst_StrokePngDecoder)
#include "tst_StrokePngDecoder.moc"
