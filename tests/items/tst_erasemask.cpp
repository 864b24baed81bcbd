/*
 * Checks the run-length form of item masks and the AND of an eraser stencil into a mask. The
 * encoder gets row tables of mask, box size and expected words, and the round trip then feeds its
 * own words to the decoder. Destinations are pre-filled with bytes that neither 0 nor 1 could
 * explain, so an unwritten byte shows. The region tests place two boxes on one board and look at
 * which bytes of the item mask changed.
 */
#include "tests/support/KovaTest.h"

#include "items/EraseMask.h"

// The run-length form history records keep item masks in, and the stencil AND.
class tst_erasemask : public QObject
{
    Q_OBJECT
private slots:
    void encode_data();
    void encode();
    void roundTrip_data();
    void roundTrip();
    void decodeNeverWritesPastTheMask();
    void andOverIntersection();
    void andWithoutOverlapChangesNothing();
};

using Runs = QVector<quint16>;

// Takes ints and casts each one, so a list may hold 255 where a list of char would refuse the
// narrowing.
static QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}

void tst_erasemask::encode_data()
{
    QTest::addColumn<QByteArray>("mask");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<Runs>("runs");

    // A word counts at most 32767 cells in its low 15 bits: 2 * 32767 + 4466 = 70000, and 4466 is
    // 0x1172.
    QTest::newRow("70000 zeros: two full runs and the rest")
        << QByteArray(70000, 0) << 70000 << 1 << Runs{0x7fff, 0x7fff, 0x1172};
    // The top bit carries the value, so 0x8002 is two ones and 0x0003 three zeros. Runs cross row
    // ends: the zeros here start in row 0 and finish in row 1.
    QTest::newRow("ones and zeros") << bytes({1, 1, 0, 0, 0, 1}) << 3 << 2
                                    << Runs{0x8002, 0x0003, 0x8001};
    // Runs break where the raw byte changes, though 1 and 2 both encode as set.
    QTest::newRow("a 2 is its own run of value 1") << bytes({1, 2, 2, 1}) << 4 << 1
                                                   << Runs{0x8001, 0x8002, 0x8001};
    // After a full run the scan starts again from a zero value.
    QTest::newRow("full run of ones") << QByteArray(32768, 1) << 32768 << 1
                                      << Runs{0xffff, 0x8001};
    QTest::newRow("zero width") << QByteArray(4, 1) << 0 << 4 << Runs{};
    QTest::newRow("zero height") << QByteArray(4, 1) << 4 << 0 << Runs{};
    QTest::newRow("mask shorter than its box") << QByteArray(3, 1) << 2 << 2 << Runs{};
}

void tst_erasemask::encode()
{
    QFETCH(QByteArray, mask);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(Runs, runs);
    QCOMPARE(encodeEraseMask(mask, width, height), runs);
}

void tst_erasemask::roundTrip_data()
{
    QTest::addColumn<QByteArray>("mask");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("mixed") << bytes({0, 1, 1, 0, 1, 0, 0, 0}) << bytes({0, 1, 1, 0, 1, 0, 0, 0});
    QTest::newRow("non-zero bytes come back as 1") << bytes({2, 7, 0, 255})
                                                   << bytes({1, 1, 0, 1});
    // Splits into 32767 + 7233 ones, a single zero, then 32767 + 27232 ones.
    QByteArray large(100000, 1);
    large[40000] = 0;
    QTest::newRow("longer than one run") << large << large;
}

void tst_erasemask::roundTrip()
{
    QFETCH(QByteArray, mask);
    QFETCH(QByteArray, expected);
    const Runs runs = encodeEraseMask(mask, mask.size(), 1);
    QByteArray decoded(mask.size(), char(9));
    decodeEraseMask(decoded, runs);
    QCOMPARE(decoded, expected);
}

void tst_erasemask::decodeNeverWritesPastTheMask()
{
    // A damaged record may claim more than the box holds.
    QByteArray destination(4, char(7));
    // The first word alone claims 32767 zeros for four bytes. It is cut at the end, and the run of
    // ones after it finds no room.
    decodeEraseMask(destination, Runs{0x7fff, 0xffff});
    QCOMPARE(destination, QByteArray(4, 0));

    QByteArray shortRuns(5, char(7));
    // Two cells are described, so the other three keep their 7.
    decodeEraseMask(shortRuns, Runs{0x8002});
    QCOMPARE(shortRuns, bytes({1, 1, 7, 7, 7}));
}

void tst_erasemask::andOverIntersection()
{
    // Stencil over board (10,10)-(13,12), item mask over (12,11)-(15,13).
    const QRect stencilRect(QPoint(10, 10), QPoint(13, 12));
    const QRect itemRect(QPoint(12, 11), QPoint(15, 13));
    QByteArray stencil(stencilRect.width() * stencilRect.height(), char(1));
    stencil[1 * 4 + 2] = 0;   // board (12, 11)
    stencil[2 * 4 + 3] = 0;   // board (13, 12)
    stencil[0] = 0;           // board (10, 10): outside the item
    QByteArray item(itemRect.width() * itemRect.height(), char(1));
    item[2 * 4 + 3] = 0;      // board (15, 13): already erased, stays so

    // The boxes share (12,11)-(13,12). Both are four wide, yet one board cell has a different
    // index in each: (13,12) is 2 * 4 + 3 in the stencil and 1 * 4 + 1 in the item.
    andMaskRegion(reinterpret_cast<const uchar *>(stencil.constData()),
                  reinterpret_cast<uchar *>(item.data()), stencilRect, itemRect);

    QByteArray expected(item.size(), char(1));
    expected[0 * 4 + 0] = 0;  // (12, 11)
    expected[1 * 4 + 1] = 0;  // (13, 12)
    expected[2 * 4 + 3] = 0;  // (15, 13)
    QCOMPARE(item, expected);
}

void tst_erasemask::andWithoutOverlapChangesNothing()
{
    const QByteArray stencil(4, 0);
    QByteArray item(4, char(1));
    andMaskRegion(reinterpret_cast<const uchar *>(stencil.constData()),
                  reinterpret_cast<uchar *>(item.data()), QRect(0, 0, 2, 2), QRect(5, 5, 2, 2));
    QCOMPARE(item, QByteArray(4, char(1)));
}

KOVA_TEST_MAIN(tst_erasemask)
#include "tst_erasemask.moc"
