/*
 * Checks the bytes of the Flash movies that SwfWriter and StrokeMovie produce, without playing
 * them. The lower tests compare a tiny movie with bytes worked out by hand and read packed bit
 * fields back. The upper ones follow the path of a stroke-order movie: a character list and JSON
 * give SVG paths, the paths become contours in twips, and the contours become tags and then files.
 * Where a whole movie has to be looked into, tagsOf splits it into tags independently of the
 * writer, so an error in the writer's lengths shows as an empty result.
 */
#include "flashplay/StrokeMovie.h"
#include "flashplay/SwfWriter.h"

#include <QtTest>

// Lets a list of edges be a column in a test's data table. It has to stand at global scope,
// outside the unnamed namespace.
Q_DECLARE_METATYPE(QVector<SwfEdge>)

namespace {

// One record of the movie: the code from its header and the bytes after that header, whether the
// header was the short or the long form.
struct Tag
{
    int code;
    QByteArray body;
};

// Walks the tags of an uncompressed movie; empty when the layout does not add up.
QVector<Tag> tagsOf(const QByteArray &movie, int *frameCount = nullptr)
{
    QVector<Tag> tags;
    if (movie.size() < 8 || !movie.startsWith("FWS"))
        return tags;
    // SWF stores its whole numbers low byte first.
    const auto u16 = [&](int at) { return quint8(movie[at]) | quint8(movie[at + 1]) << 8; };
    // The frame rectangle opens with a 5-bit width for its four fields and is padded to a full
    // byte. With 9 bits a field that is 5 + 36 = 41 bits, so 6 bytes, and the frame rate starts at
    // 14.
    const int rectBits = quint8(movie[8]) >> 3;
    int at = 8 + (5 + 4 * rectBits + 7) / 8;
    // The two bytes before the count hold the frame rate. The count is handed out before any tag
    // has been checked, so it can be set even when the result is empty.
    if (frameCount)
        *frameCount = u16(at + 2);
    at += 4;
    while (at + 2 <= movie.size()) {
        const int head = u16(at);
        at += 2;
        // The upper ten bits of the header are the code and the lower six the length: 0x0243 is
        // code 9 with 3 bytes. A length of 63 is a marker that the real one follows in four bytes.
        int length = head & 0x3f;
        if (length == 0x3f) {
            length = u16(at) | u16(at + 2) << 16;
            at += 4;
        }
        // A body running past the end means a wrong length somewhere, so the tags found so far are
        // thrown away too.
        if (at + length > movie.size())
            return {};
        tags << Tag{head >> 6, movie.mid(at, length)};
        at += length;
        if (tags.last().code == 0)
            break;
    }
    // Reading stops at the End tag, code 0, so bytes left behind it make the result empty as well.
    return at == movie.size() ? tags : QVector<Tag>();
}

} // namespace

class tst_swfwriter : public QObject
{
    Q_OBJECT
private slots:
    void tinyMovieBytes();
    void bitFields_data();
    void bitFields();
    void longTagAndFrameCount();
    void svgStrokes_data();
    void svgStrokes();
    void cubicIsSplitIntoQuadratics();
    void strokeMovieLayout();
    void characterList();
    void writesMoviesAndReportsMissingData();
};

void tst_swfwriter::tinyMovieBytes()
{
    SwfWriter writer(10, QSize(200, 200), 12.0);
    writer.setBackgroundColor(QColor(0x33, 0x66, 0x99));
    SwfShape shape;
    shape.fill = Qt::red;
    // The expected bounds reach down to y 100, the control point, although the curve itself turns
    // at 70. The edges are written as given: the contour stops at (100, 40) and no closing edge
    // appears in the bytes.
    shape.contours << SwfContour{QPoint(20, 40), {SwfEdge{true, QPoint(60, 100), QPoint(100, 40)}}};
    QCOMPARE(writer.defineShape(shape), 1);
    writer.placeObject(1, 1);
    writer.showFrame();
    const QByteArray movie = writer.finish();

    // Two things to know when changing these bytes: 12.0 is fixed point with the fraction byte
    // first, hence 000c, and a tag header holds code and length together, so 9700 is 0x0097, code
    // 2 with 23 bytes. Any change in size must also go into the total of 59.
    const QByteArray expected = QByteArray::fromHex(
        "465753" "0a" "3b000000"          // "FWS", version 10, 59 bytes in all
        "480190006400"                    // frame RECT: 9 bits each, 0..200 twips both ways
        "000c" "0100"                     // 12.0 frames a second, one frame
        "4302" "336699"                   // SetBackgroundColor
        "9700" "0100"                     // DefineShape, 23 bytes, id 1
        "40a3214320"                      // bounds 20..100 by 40..100, 8 bits each
        "0100ff0000" "00"                 // one solid red fill, no line styles
        "10"                              // 1 fill bit, 0 line bits
        "14e514"                          // move to (20, 40) with fill 1 ...
        "6550f14440"                      // ... a curve by (40, 60) then (40, -60) ...
        "00"                              // ... the end of the shape
        "8506" "02" "0100" "0100"         // PlaceObject2: character 1 at depth 1
        "4000"                            // ShowFrame
        "0000");                          // End
    QCOMPARE(movie.toHex(), expected.toHex());
}

// The width includes the sign bit. Nine bits hold -256 to 255, so -257 needs ten; 10240 lies
// between 8192 and 16384, so it takes 14 bits and a sign. Minus one fits in a single bit, which is
// all sign.
void tst_swfwriter::bitFields_data()
{
    QTest::addColumn<qint32>("value");
    QTest::addColumn<int>("bits");
    QTest::newRow("zero") << 0 << 1;
    QTest::newRow("one") << 1 << 2;
    QTest::newRow("minus one") << -1 << 1;
    QTest::newRow("minus two") << -2 << 2;
    QTest::newRow("255") << 255 << 9;
    QTest::newRow("-256") << -256 << 9;
    QTest::newRow("-257") << -257 << 10;
    QTest::newRow("a stage of 512 pixels") << 10240 << 15;
}

void tst_swfwriter::bitFields()
{
    QFETCH(qint32, value);
    QFETCH(int, bits);
    QCOMPARE(SwfBits::signedBits(value), bits);
    // Written in that many bits after a 3-bit field, it reads back sign-extended.
    SwfBits out;
    // Three bits first, so that the signed value starts in the middle of a byte and its packing
    // across byte borders is tested.
    out.writeUnsigned(5, 3);
    out.writeSigned(value, bits);
    const QByteArray b = out.bytes();
    quint64 all = 0;
    for (char c : b)
        all = all << 8 | quint8(c);
    const int total = b.size() * 8;
    QCOMPARE(int(all >> (total - 3)), 5);
    const quint64 raw = (all >> (total - 3 - bits)) & ((quint64(1) << bits) - 1);
    // A set top bit means a negative number. For -2 in 2 bits the stream is 101 10 and three zero
    // bits of padding; raw is 2, its top bit is set, and 2 - 4 gives -2.
    const qint64 back = (raw & (quint64(1) << (bits - 1))) ? qint64(raw) - (qint64(1) << bits) : qint64(raw);
    QCOMPARE(back, qint64(value));
}

void tst_swfwriter::longTagAndFrameCount()
{
    // A shape of more than 62 bytes needs the long tag header.
    SwfWriter writer(8, QSize(10240, 10240), 2.0);
    SwfShape shape;
    shape.fill = Qt::black;
    SwfContour contour{QPoint(0, 0), {}};
    // A zigzag of 40 straight edges, there just to make the shape's body long.
    for (int i = 1; i <= 40; ++i)
        contour.edges << SwfEdge{false, QPoint(), QPoint(i * 200, (i % 2) * 3000)};
    shape.contours << contour;
    writer.placeObject(writer.defineShape(shape), 1);
    // 300 does not fit in one byte, so both bytes of the frame count are put to the test.
    for (int i = 0; i < 300; ++i)
        writer.showFrame();
    const QByteArray movie = writer.finish();
    int frames = 0;
    const QVector<Tag> tags = tagsOf(movie, &frames);
    // Shape, placement, 300 frames and the End tag. No background colour was set, so no tag for it
    // is written and the shape comes first.
    QCOMPARE(tags.size(), 1 + 1 + 300 + 1);
    QCOMPARE(tags.first().code, 2);
    QVERIFY(tags.first().body.size() > 62);
    QCOMPARE(frames, 300);
    // The length field has four bytes, but this movie is far below 65536 bytes, so the lower two
    // hold the whole number.
    QCOMPARE(int(quint8(movie[4]) | quint8(movie[5]) << 8), movie.size());
}

void tst_swfwriter::svgStrokes_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QVector<SwfEdge>>("edges");
    QTest::addColumn<QPoint>("start");
    // Units of 1024 to the 512-pixel stage: 10 twips a unit; y flipped about 900.
    QTest::newRow("line and curve, closed by Z")
        << "M 0 900 L 1024 900 Q 1024 0 0 0 Z" << true
        << QVector<SwfEdge>{{false, {}, {10240, 0}}, {true, {10240, 9000}, {0, 9000}}, {false, {}, {0, 0}}}
        << QPoint(0, 0);
    // The last line already ends at the start, so Z has nothing to add. In the next row there is
    // no Z and the path stops elsewhere, and a straight edge back to the start is added all the
    // same.
    QTest::newRow("already closed adds no edge")
        << "M 100 800 L 200 800 L 100 800 Z" << true
        << QVector<SwfEdge>{{false, {}, {2000, 1000}}, {false, {}, {1000, 1000}}} << QPoint(1000, 1000);
    QTest::newRow("left open is closed") << "M 100 800 L 200 700" << true
        << QVector<SwfEdge>{{false, {}, {2000, 2000}}, {false, {}, {1000, 1000}}} << QPoint(1000, 1000);
    // y -124 gives (900 + 124) * 10 = 10240, the bottom edge of the stage.
    QTest::newRow("below the base line") << "M 0 -124 L 10 -124 Z" << true
        << QVector<SwfEdge>{{false, {}, {100, 10240}}, {false, {}, {0, 10240}}} << QPoint(0, 10240);
    QTest::newRow("unknown command") << "M 0 0 A 1 2 3 4 5 6 7 Z" << false << QVector<SwfEdge>() << QPoint();
    QTest::newRow("missing number") << "M 0 0 L 5 Z" << false << QVector<SwfEdge>() << QPoint();
    QTest::newRow("no move first") << "L 5 5 Z" << false << QVector<SwfEdge>() << QPoint();
    QTest::newRow("empty") << "" << false << QVector<SwfEdge>() << QPoint();
}

void tst_swfwriter::svgStrokes()
{
    QFETCH(QString, path);
    QFETCH(bool, ok);
    QVector<SwfContour> contours;
    QCOMPARE(StrokeMovie::contoursFromSvg(path, contours), ok);
    if (!ok)
        return;
    QFETCH(QVector<SwfEdge>, edges);
    QFETCH(QPoint, start);
    QCOMPARE(contours.size(), 1);
    QCOMPARE(contours[0].start, start);
    QCOMPARE(contours[0].edges.size(), edges.size());
    for (int i = 0; i < edges.size(); ++i) {
        QCOMPARE(contours[0].edges[i].curved, edges[i].curved);
        QCOMPARE(contours[0].edges[i].to, edges[i].to);
        // Straight edges are listed with an empty control point, which carries no meaning, so it
        // is compared for curves alone.
        if (edges[i].curved)
            QCOMPARE(contours[0].edges[i].control, edges[i].control);
    }
}

void tst_swfwriter::cubicIsSplitIntoQuadratics()
{
    // A symmetric arch comes out as two quadratics meeting at the cubic's middle.
    QVector<SwfContour> contours;
    QVERIFY(StrokeMovie::contoursFromSvg("M 0 900 C 200 500 600 500 800 900 Z", contours));
    const QVector<SwfEdge> &e = contours[0].edges;
    // The third edge is the straight one that Z adds, from (8000, 0) back to the start.
    QCOMPARE(e.size(), 3);
    QVERIFY(e[0].curved && e[1].curved && !e[2].curved);
    // B(0.5) = (400, 600) in units, so (4000, 3000) in twips.
    QCOMPARE(e[0].to, QPoint(4000, 3000));
    QCOMPARE(e[1].to, QPoint(8000, 0));
    // The tangent at the middle is level, so both controls lie at its height, placed
    // symmetrically, near where the end tangents meet it (x 1500 and 6500).
    QCOMPARE(e[0].control.y(), 3000);
    QCOMPARE(e[1].control.y(), 3000);
    QCOMPARE(e[0].control.x() + e[1].control.x(), 8000);
    QVERIFY(qAbs(e[0].control.x() - 1500) < 200);
}

void tst_swfwriter::strokeMovieLayout()
{
    const QStringList strokes{"M 100 800 L 900 800 L 900 700 Z", "M 500 900 Q 600 400 500 -100 L 450 -100 Z",
                              "M 100 100 C 300 200 700 200 900 100 L 900 50 Z"};
    // One stroke each with lines, a quadratic and a cubic, so that every kind of edge goes through
    // the whole build.
    const QByteArray movie = StrokeMovie::build(strokes);
    int frames = 0;
    const QVector<Tag> tags = tagsOf(movie, &frames);
    QCOMPARE(frames, strokes.size() + StrokeMovie::HoldFrames);
    QVector<int> codes;
    for (const Tag &t : tags)
        codes << t.code;
    QVector<int> expected{9};
    // A stroke is defined, placed and shown in a frame of its own, which makes the character grow
    // by one stroke a frame. The hold frames after them place nothing new.
    for (int i = 0; i < strokes.size(); ++i)
        expected << 2 << 26 << 1;
    for (int i = 0; i < StrokeMovie::HoldFrames; ++i)
        expected << 1;
    expected << 0;
    QCOMPARE(codes, expected);
    // Each stroke at a depth of its own, so later strokes never replace earlier ones.
    QCOMPARE(tags[2].body, QByteArray::fromHex("02" "0100" "0100"));
    // Index 8 is the third stroke's placement: the background tag, two strokes of three tags each,
    // then the third shape.
    QCOMPARE(tags[8].body, QByteArray::fromHex("02" "0300" "0300"));
    // 512 pixels square at 2 frames a second.
    QCOMPARE(movie.mid(8, 9).toHex(), QByteArray("780005000000140000"));
    QCOMPARE(movie.mid(17, 2).toHex(), QByteArray("0002"));

    QVERIFY(StrokeMovie::build({}).isEmpty());
    // One unreadable stroke spoils the whole movie; a character with a stroke left out must not be
    // produced.
    QVERIFY(StrokeMovie::build({strokes[0], "M 0 0 X"}).isEmpty());
    QCOMPARE(StrokeMovie::strokesOfJson(R"({"strokes": ["M 1 2 Z", "M 3 4 Z"], "medians": []})"),
             QStringList({"M 1 2 Z", "M 3 4 Z"}));
    QVERIFY(StrokeMovie::strokesOfJson("not json").isEmpty());
}

void tst_swfwriter::characterList()
{
    // The characters in the comment line must not be counted. The four escaped bytes are one
    // character beyond the 16-bit range, which QString stores as two units, so cutting the text
    // unit by unit would break it in half.
    const QByteArray list = "# a comment 不算\n我你 他\r\n\n\xf0\xa0\x80\x80" "好\n";
    QCOMPARE(StrokeMovie::charactersOfList(list),
             QStringList({"我", "你", "他", QString::fromUtf8("\xf0\xa0\x80\x80"), "好"}));
}

void tst_swfwriter::writesMoviesAndReportsMissingData()
{
    QTemporaryDir dir;
    QFile good(dir.filePath("data/我.json"));
    QVERIFY(QDir().mkpath(dir.filePath("data")));
    QVERIFY(good.open(QIODevice::WriteOnly));
    good.write(R"({"strokes": ["M 100 800 L 900 800 L 900 700 Z"]})");
    good.close();
    // The second character has no data file and the out folder does not exist yet. The first must
    // still be written, and the second reported by name with no file left for it.
    const StrokeMovie::Outcome outcome =
        StrokeMovie::writeAll(dir.filePath("data"), {"我", "无"}, dir.filePath("out"));
    QCOMPARE(outcome.written, 1);
    QCOMPARE(outcome.failed, QStringList({"无"}));
    QFile movie(dir.filePath("out/我.swf"));
    QVERIFY(movie.open(QIODevice::ReadOnly));
    QVERIFY(!tagsOf(movie.readAll()).isEmpty());
    QVERIFY(!QFile::exists(dir.filePath("out/无.swf")));
}

// Runs without a GUI application, so this test needs no display.
QTEST_GUILESS_MAIN(tst_swfwriter)
#include "tst_swfwriter.moc"
