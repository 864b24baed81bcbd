/*
 * Checks how an ezPaint item is written to and read from a binary stream, by comparing it with
 * byte sequences built by hand. Sample holds the field values, sampleRecord() and historyBlock()
 * turn them into bytes through the chained Bytes calls, and readInto() feeds those to an ItemProbe
 * whose getters and status are then compared. written() goes the other way. The record format is
 * not part of the bytes, so it has to be set on the item before each read. Damaged input is made
 * by changing one or two Sample fields while the rest of the record stays as it was.
 */
#include "tests/support/KovaTest.h"

#include "board/ezPaint.h"
#include "tests/board/ItemProbe.h"

#include <QBuffer>
#include <QtEndian>

#include <cstring>
#include <limits>

// The base item record byte for byte, in each stored layout, and what reading does with
// damaged records.
class tst_itemrecord : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs the private slots in the order declared here. A slot ending in _data is not a
    // test of its own: it fills the table of rows for the slot with the same name, which then runs
    // once per row.
    void freshItemRecord();
    void readsEveryLayout_data();
    void readsEveryLayout();
    void laterFormatReadsOnlyMaskAndHistory();
    void oldLayoutFillStyleOutOfRange_data();
    void oldLayoutFillStyleOutOfRange();
    void writtenTwiceIsTheSame();
    void historyBlockRoundTrip();
    void longRecordAtTheEnd();
    void historyEndingInALongRecord_data();
    void historyEndingInALongRecord();
    void rootOnlyHistory();
    void corruptRecords_data();
    void corruptRecords();
    void valuesNoBoardWrites_data();
    void valuesNoBoardWrites();
};

namespace {
// Big-endian bytes as a version-10 stream lays them down, written out by hand.
struct Bytes
{
    QByteArray b;

    // Keeps the low eight bits, so -1 becomes ff. The wider calls rely on this and pass values
    // down without masking them first.
    Bytes &u8(int v) { b.append(char(v)); return *this; }
    Bytes &i16(int v) { return u8(v >> 8).u8(v); }
    // Takes a qint64 so that unsigned counts above the int range can be written as well as
    // negative ones. For 0xfffffff0 the upper half gives ff ff and the lower half ff f0.
    Bytes &i32(qint64 v) { return i16(int(v >> 16)).i16(int(v)); }
    Bytes &f64(double d)
    {
        // The bits of the double are copied into an integer and sent upper half first, so the
        // result does not depend on the byte order of the machine.
        quint64 bits;
        std::memcpy(&bits, &d, 8);
        return i32(qint64(bits >> 32)).i32(qint64(bits & 0xffffffff));
    }
    Bytes &point(int x, int y) { return i32(x).i32(y); }
    // The right and bottom of a QRect are its last inside pixels, not left plus width, and these
    // are what is stored.
    Bytes &rect(const QRect &r) { return i32(r.left()).i32(r.top()).i32(r.right()).i32(r.bottom()); }
    Bytes &raw(const QByteArray &bytes) { b.append(bytes); return *this; }
    // Colour model (1, RGB), alpha, red, green, blue, padding; 8-bit channels spread over 16 bits.
    Bytes &rgb(int r, int g, int bl) { return u8(1).i16(0xffff).i16(r * 257).i16(g * 257).i16(bl * 257).i16(0); }
    Bytes &string(const QString &s)
    {
        // A null string is stored as length 0xffffffff, while an empty one has length 0. Otherwise
        // the length counts bytes, not characters: "12" gives 4, then 00 31 00 32.
        if (s.isNull())
            return i32(0xffffffffLL);
        i32(s.size() * 2);
        for (QChar c : s)
            i16(c.unicode());
        return *this;
    }
    // A font is Qt's own layout at stream version 10.
    Bytes &font(const QFont &f)
    {
        QByteArray out;
        QDataStream s(&out, QIODevice::WriteOnly);
        s.setVersion(QDataStream::Qt_4_4);
        s << f;
        return raw(out);
    }
};

// The values of the sample record, with knobs to damage it.
struct Sample
{
    // Two things depend on this value: its low twelve bits choose which fields are present, and
    // the whole value, from 0x2301 up, adds a word to each history step.
    int format = 1024;
    int fill = 3;
    // The counts are qint64 so that a damaged record can claim more entries than an int can hold.
    // Changing a count does not change the entries written after it.
    qint64 rectCount = 1;
    int maskWidth = 3;
    int maskHeight = 2;
    qint64 anchorCount = 2;
    qint64 historyCount = 3;
    int index1 = 1;
    int link1 = 0;
    qint64 branchCount1 = 1;
    int branch1 = 2;
    qint64 stepCount1 = 3;
    qint64 wordCount2 = 3;
    int currentIndex = 2;
    int linkKind = 2;
    int pageId = 12;
    int pageIndex = 4;
    int penWidth = 4;
    QPoint startPoint{1, 2};
    QPoint topLeft{3, 4};
    QPoint bottomRight{13, 9};
    QPoint moveOffset{5, 6};
    double angle = 45.5;
    QRect erased{QPoint(1, 1), QPoint(2, 2)};
    double anchorX = 1.5;
};

// The size is given because the data contains zero bytes, at which a plain C string would end. It
// must equal the 3 by 2 of maskWidth and maskHeight, one byte per cell.
const QByteArray SampleMask("\x01\x00\x01\x01\x01\x00", 6);

// The count includes the root, but the root has no bytes of its own: with a count of 3, records 1
// and 2 follow, then the current index. Each record is kind, own index, link, branches, steps and
// mask words.
QByteArray historyBlock(const Sample &s)
{
    const bool extended = s.format >= 0x2301;
    Bytes b;
    b.i32(s.historyCount);
    // Record 1: a move.
    b.i32(3).i16(s.index1).i16(s.link1).i32(s.branchCount1).i16(s.branch1).i32(s.stepCount1);
    const int steps[3][3] = {{2, 0, 0}, {5, 4, -4}, {3, 4, -4}};
    for (const auto &st : steps) {
        // The extra word has no counterpart in the steps the tests compare, so a reader has to
        // skip it. If it did not, each later field would be read four bytes early.
        b.i32(st[0]).i16(st[1]).i16(st[2]);
        if (extended)
            b.i32(0x5a5a5a5a);
    }
    // Record 1 has no mask words, yet the zero count is still written, because the count is
    // present for each kind of record.
    b.i32(0);
    // Record 2: an erase mask, its runs raw and little-endian.
    b.i32(11).i16(2).i16(1).i32(0).i32(2);
    b.i32(0).i16(3).i16(2);
    if (extended)
        b.i32(-1);
    b.i32(0).i16(1).i16(-999);
    if (extended)
        b.i32(7);
    // Unlike the rest of the record, the bytes 02 80 stand for 0x8002 here. Three words are always
    // laid down, so a changed wordCount2 disagrees with the data.
    b.i32(s.wordCount2).raw(QByteArray("\x02\x80\x03\x00\x01\x80", 6));
    b.i16(s.currentIndex);
    return b.b;
}

QByteArray sampleRecord(const Sample &s)
{
    // 0x2400 gives 0x400, which is 1024, and 0x2301 gives 0x301. Neither is 512 or 640, so both
    // carry the link kind and the page fields.
    const int layout = s.format & 0xfff;
    Bytes b;
    b.i32(7).rgb(10, 20, 30).font(QFont(QStringLiteral("Sans"), 12));
    // In order: line style, fill style, pen width, alpha, then one byte each for deleted and
    // locked.
    b.i32(2).i32(s.fill).i32(s.penWidth).i32(200).u8(0).u8(1);
    for (const QPoint &p : {s.startPoint, s.topLeft, s.bottomRight, s.moveOffset})
        b.point(p.x(), p.y());
    b.f64(s.angle);
    b.i32(s.rectCount).rect(s.erased);
    // The mask's size stands here, but its bytes come after the link and page fields, so a reader
    // has to keep the size until then.
    b.i32(s.maskWidth).i32(s.maskHeight);
    // Two anchors are always written, whatever anchorCount claims.
    b.i32(s.anchorCount).f64(s.anchorX).f64(-2.5).f64(0.25).f64(8);
    b.string(QStringLiteral("12"));
    if (layout != 512)
        b.i32(s.linkKind);
    if (layout != 512 && layout != 640)
        b.i32(s.pageId).i32(s.pageIndex);
    b.raw(SampleMask);
    b.raw(historyBlock(s));
    return b.b;
}

QByteArray written(const ezPaint &item)
{
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    // The colour and font layouts depend on the stream version, so this has to match the version
    // used in Bytes::font() and in readInto().
    s.setVersion(QDataStream::Qt_4_4);
    item.writeTo(s);
    return out;
}

// Reads bytes into a probe of that format; the stream status and the bytes left.
QDataStream::Status readInto(ItemProbe &item, const QByteArray &bytes, int format, qint64 *left = nullptr)
{
    // Reading goes through a device so that bytesAvailable() can tell how much was left unread,
    // which shows where reading stopped.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream s(&buffer);
    s.setVersion(QDataStream::Qt_4_4);
    item.setRecordFormat(format);
    item.readFrom(s);
    if (left)
        *left = buffer.bytesAvailable();
    return s.status();
}
}

void tst_itemrecord::freshItemRecord()
{
    const ezPaint item(10, 20);
    Bytes b;
    b.i32(-1).rgb(0, 0, 0).font(item.font());
    b.i32(1).i32(0).i32(1).i32(128).u8(0).u8(0);
    // The start point and both box corners begin at the position given to the constructor, and the
    // move offset at zero.
    b.point(10, 20).point(10, 20).point(10, 20).point(0, 0).f64(0);
    b.i32(0).i32(0).i32(0).i32(0);
    // The link text starts as null, not empty, so its length is 0xffffffff with no characters
    // after it.
    b.string(QString()).i32(0).i32(-1).i32(-1);
    b.i32(1).i16(0);   // the history: the root alone
    QCOMPARE(written(item), b.b);
    // Writing must not change the item, so a second write has to give the same bytes.
    QCOMPARE(written(item), written(item));
}

void tst_itemrecord::readsEveryLayout_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("linkKind");
    QTest::addColumn<int>("pageId");
    QTest::addColumn<int>("pageIndex");
    // The fields missing from a layout are expected at their starting values: link kind 0 and both
    // page values -1, as in a fresh item.
    QTest::newRow("512: no link kind, no page") << 512 << 0 << -1 << -1;
    QTest::newRow("640: link kind") << 640 << 2 << -1 << -1;
    QTest::newRow("768: all fields") << 768 << 2 << 12 << 4;
    QTest::newRow("1024") << 1024 << 2 << 12 << 4;
    QTest::newRow("0x2301: steps carry one more word") << 0x2301 << 2 << 12 << 4;
    QTest::newRow("0x2400 (low bits 1024)") << 0x2400 << 2 << 12 << 4;
}

void tst_itemrecord::readsEveryLayout()
{
    QFETCH(int, format);
    QFETCH(int, linkKind);
    QFETCH(int, pageId);
    QFETCH(int, pageIndex);
    Sample sample;
    sample.format = format;
    ItemProbe item;
    qint64 left = -1;
    QCOMPARE(readInto(item, sampleRecord(sample), format, &left), QDataStream::Ok);
    // Nothing left over shows that the reader's idea of the layout has the same length as the
    // record. An Ok status alone would not show a field skipped at the end.
    QCOMPARE(left, 0);

    QCOMPARE(item.itemId(), 7);
    QCOMPARE(item.colour(), QColor(10, 20, 30));
    QCOMPARE(item.font().family(), QStringLiteral("Sans"));
    QCOMPARE(item.lineStyle(), 2);
    QCOMPARE(item.fillStyle(), 3);
    QCOMPARE(item.penWidth(), 4);
    QCOMPARE(item.alpha(), 200);
    QVERIFY(!item.isDeleted());
    QVERIFY(item.isLocked());
    QCOMPARE(item.startPoint(), QPoint(1, 2));
    QCOMPARE(item.box(), QRect(QPoint(3, 4), QPoint(13, 9)));
    QCOMPARE(item.moveOffset(), QPoint(5, 6));
    QCOMPARE(item.angle(), 45.5);
    QCOMPARE(item.erasedRects(), QVector<QRect>({QRect(QPoint(1, 1), QPoint(2, 2))}));
    QCOMPARE(item.mask(), SampleMask);
    QCOMPARE(item.maskWidth(), 3);
    QCOMPARE(item.anchorOffsets(), QVector<QPointF>({QPointF(1.5, -2.5), QPointF(0.25, 8)}));
    QCOMPARE(item.linkText(), QStringLiteral("12"));
    QCOMPARE(item.linkKind(), linkKind);
    QCOMPARE(item.linkedPageId(), pageId);
    QCOMPARE(item.linkedPageIndex(), pageIndex);
    // The box runs from 3 to 13 and from 4 to 9, so the midpoints are 8 and 6.5. The half is
    // rounded up to 7, where QRect::center() would give 6.
    QCOMPARE(item.rotationCentre(), QPoint(8, 7));
    QCOMPARE(item.framePoint(ezPaint::FrameTopLeft), item.mapFromItem(3, 4));

    const ezOpHistory &h = item.history();
    QCOMPARE(h.count(), 3);
    QCOMPARE(h.current()->index, 2);
    // The root's branches are not stored. They have to be rebuilt from the links, here from record
    // 1 linking to 0.
    QCOMPARE(h.record(0)->branches, QVector<qint16>({1}));
    QCOMPARE(stepTexts(h.record(1)), QStringList({"2:0,0", "5:4,-4", "3:4,-4"}));
    QCOMPARE(h.record(2)->kind, 11);
    QCOMPARE(h.record(2)->link, 1);
    QCOMPARE(stepTexts(h.record(2)), QStringList({"0:3,2", "0:1,-999"}));
    QCOMPARE(h.record(2)->maskWords, QVector<quint16>({0x8002, 0x0003, 0x8001}));

    // Whatever it was read from, an item is written in the current layout; the fields
    // an old layout lacked keep their starting values.
    Sample current;
    current.linkKind = linkKind;
    current.pageId = pageId;
    current.pageIndex = pageIndex;
    // For the two formats with longer steps this also shows that the extra word is dropped on
    // writing, since format 1024 has none.
    QCOMPARE(written(item), sampleRecord(current));
}

void tst_itemrecord::laterFormatReadsOnlyMaskAndHistory()
{
    ItemProbe item(4, 5);
    item.setItemId(3);
    // This format carries no mask size, so the item needs one before the read: 3 by 2 tells the
    // reader to take six bytes. The ones set here must then be replaced.
    item.setMask(3, 2, QByteArray(6, 1));
    const QByteArray bytes = SampleMask + historyBlock(Sample());
    qint64 left = -1;
    QCOMPARE(readInto(item, bytes, 0x500, &left), QDataStream::Ok);
    QCOMPARE(left, 0);
    QCOMPARE(item.itemId(), 3);
    QCOMPARE(item.startPoint(), QPoint(4, 5));
    QCOMPARE(item.mask(), SampleMask);
    QCOMPARE(item.history().count(), 3);
}

void tst_itemrecord::oldLayoutFillStyleOutOfRange_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("fill");
    QTest::addColumn<bool>("corrupt");
    QTest::newRow("512, fill 25") << 512 << 25 << true;
    QTest::newRow("640, fill -1") << 640 << -1 << true;
    // 24 is the largest fill style the old layouts accept, and 25 the first one refused.
    QTest::newRow("640, fill 24") << 640 << 24 << false;
    QTest::newRow("768 does not check") << 768 << 25 << false;
}

void tst_itemrecord::oldLayoutFillStyleOutOfRange()
{
    QFETCH(int, format);
    QFETCH(int, fill);
    QFETCH(bool, corrupt);
    Sample sample;
    sample.format = format;
    sample.fill = fill;
    const QByteArray bytes = sampleRecord(sample);
    ItemProbe item;
    qint64 left = -1;
    const QDataStream::Status status = readInto(item, bytes, format, &left);
    if (!corrupt) {
        QCOMPARE(status, QDataStream::Ok);
        QCOMPARE(left, 0);
        return;
    }
    QCOMPARE(status, QDataStream::ReadCorruptData);
    // Reading stopped right after the angle.
    Bytes head;
    head.i32(7).rgb(10, 20, 30).font(QFont(QStringLiteral("Sans"), 12));
    // After the font come four 4-byte integers, two flag bytes, four points of 8 bytes and the
    // 8-byte angle, 58 bytes in all. The fill style is thus refused after these were read, not as
    // soon as it is met.
    const qint64 throughAngle = head.b.size() + 4 * 4 + 2 + 4 * 8 + 8;
    QCOMPARE(left, bytes.size() - throughAngle);
}

void tst_itemrecord::writtenTwiceIsTheSame()
{
    ItemProbe first;
    QCOMPARE(readInto(first, sampleRecord(Sample()), 1024), QDataStream::Ok);
    const QByteArray once = written(first);
    ItemProbe second;
    QCOMPARE(readInto(second, once, 1024), QDataStream::Ok);
    QCOMPARE(written(second), once);
    // Comparing with the hand-made bytes matters, because a reader and a writer sharing the same
    // mistake would still agree with each other.
    QCOMPARE(once, sampleRecord(Sample()));
}

// The history is recorded through the item itself, with undoRedo() steps between the recordings,
// so the copy is taken from one that was walked through as well as added to.
void tst_itemrecord::historyBlockRoundTrip()
{
    ItemProbe item;
    item.setBox(QPoint(0, 0), QPoint(2, 1));
    sendMouse(item, &ezPaint::dragEvent, QEvent::MouseButtonPress, 0, 0);
    sendMouse(item, &ezPaint::dragEvent, QEvent::MouseMove, 3, 3);
    sendMouse(item, &ezPaint::dragEvent, QEvent::MouseButtonRelease, 3, 3);
    item.recordEraseRect(QRect(1, 1, 5, 5));
    item.undoRedo(true);
    item.recordEraseMask(3, 2, {0x8006});
    item.undoRedo(true);
    item.undoRedo(false);

    QByteArray block;
    {
        QDataStream out(&block, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_4_4);
        item.history().writeTo(out);
    }
    ezOpHistory copy;
    QDataStream in(block);
    in.setVersion(QDataStream::Qt_4_4);
    copy.readFrom(in);
    QCOMPARE(in.status(), QDataStream::Ok);
    QVERIFY(in.atEnd());
    const ezOpHistory &h = item.history();
    QCOMPARE(copy.count(), h.count());
    // Starts at 1 because the root has no stored record to compare.
    for (int i = 1; i < h.count(); ++i) {
        QCOMPARE(copy.record(i)->kind, h.record(i)->kind);
        QCOMPARE(copy.record(i)->link, h.record(i)->link);
        QCOMPARE(copy.record(i)->branches, h.record(i)->branches);
        QCOMPARE(copy.record(i)->steps, h.record(i)->steps);
        QCOMPARE(copy.record(i)->maskWords, h.record(i)->maskWords);
    }
    QCOMPARE(copy.current()->index, h.current()->index);
    QVERIFY(copy.canStep(true));
    // A history just read has its replay cursor at the root, and advancePending() finds something
    // to move on to from there.
    QCOMPARE(copy.replayCursor(), copy.record(0));
    QVERIFY(copy.advancePending());
}

void tst_itemrecord::longRecordAtTheEnd()
{
    // A record of many steps closing the stream: only its own bytes are left for it.
    ItemProbe item;
    item.setBox(QPoint(0, 0), QPoint(9, 9));
    sendMouse(item, &ezPaint::dragEvent, QEvent::MouseButtonPress, 0, 0);
    for (int i = 1; i <= 40; ++i)
        sendMouse(item, &ezPaint::dragEvent, QEvent::MouseMove, i, 2 * i);
    sendMouse(item, &ezPaint::dragEvent, QEvent::MouseButtonRelease, 40, 80);
    const QByteArray bytes = written(item);
    ItemProbe back;
    qint64 left = -1;
    QCOMPARE(readInto(back, bytes, 1024, &left), QDataStream::Ok);
    QCOMPARE(left, 0);
    // The press, 40 moves and the release make 42 steps, so the release counts although it repeats
    // the last move's point. At 8 bytes each they take 336, with 6 bytes after them. A length
    // check that assumed 12 bytes per step would ask for 504 and refuse a good record.
    QCOMPARE(back.history().record(1)->steps.size(), 42);
    QCOMPARE(written(back), bytes);
}

void tst_itemrecord::rootOnlyHistory()
{
    ezOpHistory fresh;
    QByteArray block;
    QDataStream out(&block, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_4_4);
    fresh.writeTo(out);
    // The whole block is a four-byte count of 1 and a two-byte current index of 0.
    QCOMPARE(block, QByteArray("\x00\x00\x00\x01\x00\x00", 6));

    ezOpHistory read;
    // No version is set here, since the block holds plain integers whose layout is the same in
    // each stream version.
    QDataStream in(block);
    read.readFrom(in);
    QCOMPARE(in.status(), QDataStream::Ok);
    QCOMPARE(read.count(), 1);
    QVERIFY(!read.canStep(false));
    QVERIFY(!read.canStep(true));
    QVERIFY(read.record(0)->branches.isEmpty());
}

void tst_itemrecord::corruptRecords_data()
{
    QTest::addColumn<int>("damage");
    // Marks damage inside the history block. The mask lies before that block, so it has been read
    // by then and is expected to be kept.
    QTest::addColumn<bool>("historyOnly");
    QTest::newRow("history count above 65535") << 0 << true;
    QTest::newRow("negative history count") << 1 << true;
    QTest::newRow("more records than bytes") << 2 << true;
    QTest::newRow("record index not its position") << 3 << true;
    QTest::newRow("link to a later record") << 4 << true;
    QTest::newRow("link below -1") << 5 << true;
    QTest::newRow("branch past the last record") << 6 << true;
    QTest::newRow("branch count past the bytes") << 7 << true;
    QTest::newRow("step count past the bytes") << 8 << true;
    QTest::newRow("mask word count past the bytes") << 9 << true;
    QTest::newRow("negative mask word count") << 10 << true;
    QTest::newRow("current index past the records") << 11 << true;
    QTest::newRow("negative current index") << 12 << true;
    QTest::newRow("erased rectangle count past the bytes") << 13 << false;
    QTest::newRow("anchor count past the bytes") << 14 << false;
    QTest::newRow("mask larger than the bytes") << 15 << false;
    QTest::newRow("negative mask width") << 16 << false;
    QTest::newRow("branch to itself") << 17 << true;
}

void tst_itemrecord::corruptRecords()
{
    QFETCH(int, damage);
    QFETCH(bool, historyOnly);
    Sample s;
    // The case numbers are the ones in the table of corruptRecords_data(), so the two lists have
    // to be changed together.
    switch (damage) {
    case 0: s.historyCount = 65536; break;
    case 1: s.historyCount = -1; break;
    case 2: s.historyCount = 30000; break;
    case 3: s.index1 = 2; break;
    case 4: s.link1 = 2; break;
    case 5: s.link1 = -2; break;
    case 6: s.branch1 = 3; break;
    // Several counts are chosen so that the size in bytes does not fit 32 bits. Two bytes for each
    // of 0x7fffffff branches is past the int range.
    case 7: s.branchCount1 = 0x7fffffff; break;
    case 8: s.stepCount1 = 0xfffffff0LL; break;
    case 9: s.wordCount2 = 0x40000000; break;
    case 10: s.wordCount2 = -5; break;
    case 11: s.currentIndex = 3; break;
    case 12: s.currentIndex = -1; break;
    // Two bytes for each of 0x10000000 rectangles' coordinates is not the case here; at two bytes
    // a word, 0x40000000 words need 0x80000000 bytes, one more than the largest int.
    case 13: s.rectCount = 0x10000000; break;
    case 14: s.anchorCount = 0xffffffffLL; break;
    case 15: s.maskWidth = 30000; s.maskHeight = 30000; break;
    // The product of -3 and -2 is 6, exactly the bytes present, so checking the product alone
    // would let this pass. Each side's sign has to be checked.
    case 16: s.maskWidth = -3; s.maskHeight = -2; break;
    case 17: s.branch1 = 1; break;
    }
    ItemProbe item;
    // Gives the item a history before the read, so that a count of 1 afterwards shows the old
    // records are gone too.
    item.history().beginRecord(3);
    item.history().addStep(1, 1, 2);
    item.history().addStep(2, 2, 3);
    item.history().commitRecord();
    QCOMPARE(readInto(item, sampleRecord(s), 1024), QDataStream::ReadCorruptData);
    // The item is left with a history it can work with: the root alone.
    QCOMPARE(item.history().count(), 1);
    QCOMPARE(item.history().current(), item.history().record(0));
    QVERIFY(!item.undoRedo(true));
    if (historyOnly)
        QCOMPARE(item.mask(), SampleMask);
    // Whatever was read, the item writes a record that reads back whole.
    const QByteArray again = written(item);
    ItemProbe reread;
    QCOMPARE(readInto(reread, again, 1024), QDataStream::Ok);
    QCOMPARE(written(reread), again);
}

void tst_itemrecord::valuesNoBoardWrites_data()
{
    // Geometry beyond any screen, or an angle no rotation makes, is damage: arithmetic on
    // it would overflow or reach qRound with a non-finite value.
    QTest::addColumn<int>("damage");
    QTest::addColumn<bool>("corrupt");
    QTest::newRow("angle NaN") << 0 << true;
    QTest::newRow("angle infinite") << 1 << true;
    QTest::newRow("angle past the bound") << 2 << true;
    QTest::newRow("top-left at the int limit") << 3 << true;
    QTest::newRow("bottom-right at the int minimum") << 4 << true;
    QTest::newRow("start point one past the bound") << 5 << true;
    QTest::newRow("move offset past the bound") << 6 << true;
    QTest::newRow("pen width past the bound") << 7 << true;
    QTest::newRow("erased rectangle past the bound") << 8 << true;
    QTest::newRow("anchor offset NaN") << 9 << true;
    QTest::newRow("everything at the bound") << 10 << false;
}

void tst_itemrecord::valuesNoBoardWrites()
{
    QFETCH(int, damage);
    QFETCH(bool, corrupt);
    // Must agree with the limit the reader applies. The limit itself is accepted on both sides of
    // zero, and 1000001 is refused.
    const int bound = 1000000;
    Sample s;
    switch (damage) {
    case 0: s.angle = std::numeric_limits<double>::quiet_NaN(); break;
    case 1: s.angle = -std::numeric_limits<double>::infinity(); break;
    case 2: s.angle = 1e7; break;
    case 3: s.topLeft = QPoint(std::numeric_limits<int>::max(), 4); break;
    case 4: s.bottomRight = QPoint(13, std::numeric_limits<int>::min()); break;
    case 5: s.startPoint = QPoint(bound + 1, 0); break;
    case 6: s.moveOffset = QPoint(0, -bound - 1); break;
    case 7: s.penWidth = bound + 1; break;
    case 8: s.erased = QRect(QPoint(1, 1), QPoint(2, std::numeric_limits<int>::max())); break;
    case 9: s.anchorX = std::numeric_limits<double>::quiet_NaN(); break;
    case 10:
        s.topLeft = QPoint(-bound, -bound);
        s.bottomRight = QPoint(bound, bound);
        s.angle = -bound;
        break;
    }
    ItemProbe item;
    const QDataStream::Status status = readInto(item, sampleRecord(s), 1024);
    QCOMPARE(status, corrupt ? QDataStream::ReadCorruptData : QDataStream::Ok);
    if (!corrupt) {
        // The corners at -1000000 and 1000000 have their midpoint at zero, and the handle must
        // still follow the turned corner at this large angle.
        QCOMPARE(item.rotationCentre(), QPoint(0, 0));
        QCOMPARE(item.handleRect(0), handleRectAround(item.framePoint(ezPaint::FrameTopLeft)));
    }
}

void tst_itemrecord::historyEndingInALongRecord_data()
{
    QTest::addColumn<bool>("extended");
    QTest::newRow("plain steps") << false;
    QTest::newRow("extended steps") << true;
}

void tst_itemrecord::historyEndingInALongRecord()
{
    // One move of twelve steps, the last thing in the stream: each step is exactly its
    // kind and two values (and the extra qint32 when extended), nothing more.
    QFETCH(bool, extended);
    Bytes b;
    // A count of 2 is the root and one record: kind 3, index 1, linked to the root, no branches,
    // twelve steps.
    b.i32(2).i32(3).i16(1).i16(0).i32(0).i32(12);
    for (int i = 0; i < 12; ++i) {
        b.i32(i == 0 ? 2 : i == 11 ? 3 : 5).i16(i).i16(-i);
        if (extended)
            b.i32(0);
    }
    b.i32(0).i16(1);
    ezOpHistory history;
    QDataStream in(b.b);
    in.setVersion(QDataStream::Qt_4_4);
    // The step size is passed straight to the history here, without going through an item's record
    // format.
    history.readFrom(in, extended);
    QCOMPARE(in.status(), QDataStream::Ok);
    QVERIFY(in.atEnd());
    QCOMPARE(history.count(), 2);
    QCOMPARE(history.record(1)->steps.size(), 12);
    QCOMPARE(history.record(1)->steps.last(), (ezOpStep{3, 11, -11}));
    QCOMPARE(history.current(), history.record(1));
}

// The Q_OBJECT class is declared in a .cpp, so the moc output has to be included below it. Without
// that its meta-object would be missing when linking.
KOVA_TEST_MAIN(tst_itemrecord)
#include "tst_itemrecord.moc"
