// A page of pen strokes is read with its pictures decoded on a pool. It must read as the
// stroke-by-stroke read always did: the same items and pixels, the same bytes written
// back, and a picture that does not decode ends the read at its own stroke.
#include "tests/support/KovaTest.h"

#include "board/ItemClassTable.h"
#include "board/RecordStream.h"
#include "board/ezItemStore.h"
#include "items/Pencil.h"
#include "items/StrokePicture.h"
#include "items/StrokePictureBatch.h"
#include "tests/board/ItemTableProbes.h"

#include <QBuffer>
#include <QMouseEvent>

#include <atomic>
#include <memory>

namespace {
const int Strokes = 100;
// A stroke-less item among the strokes, so items and pictures are counted apart.
const int ProbeAt = 40;
const int RecordFormat = 1024;

QByteArray pageBytes(const std::function<void(QDataStream &)> &write)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_4_4);
    write(out);
    return bytes;
}

// A stream over bytes, as the page reader opens a page.
struct PageReader
{
    explicit PageReader(const QByteArray &bytes)
    {
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        in.setDevice(&buffer);
        in.setVersion(QDataStream::Qt_4_4);
    }
    QBuffer buffer;
    QDataStream in;
};

void feedStroke(ezPaint &item, QEvent::Type type, const QPoint &p)
{
    QMouseEvent e = mouse(type, p.x(), p.y());
    item.creationInput(&e);
}

// Where the n-th picture's PNG starts.
int pictureAt(const QByteArray &bytes, int n)
{
    int at = -1;
    for (int i = 0; i <= n; ++i)
        at = bytes.indexOf(QByteArray("\x89PNG\r\n\x1a\n", 8), at + 1);
    return at;
}

// The pictures before an item: every item but the probe has one.
int picturesBefore(int item)
{
    return item > ProbeAt ? item - 1 : item;
}
}

class tst_StrokePageRead : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void readsAsStrokeByStroke();
    void undecodablePictureEndsTheReadAtItsStroke_data();
    void undecodablePictureEndsTheReadAtItsStroke();
    void batchReportsItsFirstFailure();
    void picturesKeepTheSharedPageBytes();
    void pointListStopsAtItsFirstBadPoint_data();
    void pointListStopsAtItsFirstBadPoint();

private:
    QByteArray m_page;
    ezItemStore m_written;
};

void tst_StrokePageRead::initTestCase()
{
    ItemClassTable::join(Pencil::TypeCode, itemClassOf<Pencil>());
    ItemClassTable::join(406, probeClass(406));
    QImage ink(120, 120, QImage::Format_ARGB32);
    quint32 seed = 77;
    auto next = [&seed](int n) {
        seed = seed * 1664525u + 1013904223u;
        return int((seed >> 8) % quint32(n));
    };
    for (int i = 0; i < Strokes; ++i) {
        if (i == ProbeAt) {
            auto probe = std::make_unique<TableProbe>(406, 5, 6);
            probe->text = QStringLiteral("between the strokes");
            m_written.addItem(std::move(probe));
            continue;
        }
        PenStyle style;
        style.colour = QColor::fromHsv(next(360), 255, 200, 100 + next(156));
        style.penWidth = 1 + next(6);
        QPoint at(60, 60);
        auto stroke = std::make_unique<Pencil>(style, at.x(), at.y(),
                                               i % 2 ? int(Pencil::PenTool)
                                                     : int(Pencil::BrushPenTool),
                                               &ink);
        feedStroke(*stroke, QEvent::MouseButtonPress, at);
        for (int k = 0; k < 6; ++k) {
            at += QPoint(next(21) - 10, next(21) - 10);
            feedStroke(*stroke, QEvent::MouseMove, at);
        }
        feedStroke(*stroke, QEvent::MouseButtonRelease, at);
        stroke->moveTo(next(600), next(400));
        m_written.addItem(std::move(stroke));
    }
    m_written.copyItemsForWrite();
    m_page = pageBytes([this](QDataStream &out) { m_written.writeItems(out); });
    QCOMPARE(pictureAt(m_page, Strokes - 2) > 0, true);
}

void tst_StrokePageRead::cleanupTestCase()
{
    m_written.resetWriteList(true);
}

void tst_StrokePageRead::readsAsStrokeByStroke()
{
    PageReader page(m_page);
    ezItemStore store;
    store.setRecordFormat(RecordFormat);
    store.readItems(page.in);
    QCOMPARE(page.in.status(), QDataStream::Ok);
    QVERIFY(page.in.atEnd());
    QCOMPARE(store.items().size(), Strokes);
    QCOMPARE(store.nextItemId(), Strokes);

    // The stroke-by-stroke read: each record on its own, outside any batch.
    PageReader alone(m_page);
    qint32 count = 0;
    alone.in >> count;
    for (int i = 0; i < Strokes; ++i) {
        qint32 type = 0;
        alone.in >> type;
        std::unique_ptr<ezPaint> item = ItemClassTable::create(type, ItemClassTable::StoreCreates);
        QVERIFY(item);
        item->setRecordFormat(RecordFormat);
        item->readFrom(alone.in);
        QCOMPARE(alone.in.status(), QDataStream::Ok);
        QCOMPARE(store.itemAt(i)->typeCode(), type);
        QCOMPARE(store.itemAt(i)->topLeft(), item->topLeft());
        const auto *read = dynamic_cast<const Pencil *>(store.itemAt(i));
        const auto *drawn = dynamic_cast<const Pencil *>(m_written.itemAt(i));
        if (i == ProbeAt) {
            QVERIFY(!read);
            QCOMPARE(static_cast<TableProbe *>(store.itemAt(i))->text,
                     QStringLiteral("between the strokes"));
            continue;
        }
        QVERIFY(read && drawn);
        const QImage painted = read->paintedPicture();
        QCOMPARE(painted.format(), QImage::Format_ARGB32_Premultiplied);
        QVERIFY(!painted.isNull());
        QCOMPARE(painted, static_cast<const Pencil *>(item.get())->paintedPicture());
        QCOMPARE(painted, drawn->paintedPicture());
        QCOMPARE(read->strokePicture(), drawn->strokePicture());
        QCOMPARE(read->points(), drawn->points());
    }

    // Written again, the page is the same bytes.
    store.copyItemsForWrite();
    QCOMPARE(pageBytes([&store](QDataStream &out) { store.writeItems(out); }), m_page);
    store.resetWriteList(true);
}

void tst_StrokePageRead::undecodablePictureEndsTheReadAtItsStroke_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("damage");
    const QList<int> items = {0, 31, 32, 33, ProbeAt + 1, 70, Strokes - 1};
    const QStringList damages = {
        QStringLiteral("picture data"),     // the check word fails on decoding
        QStringLiteral("end chunk renamed"),
        QStringLiteral("signature"),        // not cut out: read where it stands
        QStringLiteral("page cut inside"),  // its end is never found
        QStringLiteral("chunk length beyond the page"),
    };
    for (const QString &damage : damages) {
        for (int item : items)
            QTest::addRow("%s, stroke %d", qPrintable(damage), item) << item << damage;
    }
}

void tst_StrokePageRead::undecodablePictureEndsTheReadAtItsStroke()
{
    QFETCH(int, item);
    QFETCH(QString, damage);
    QByteArray bytes = m_page;
    const int png = pictureAt(bytes, picturesBefore(item));
    QVERIFY(png > 0);
    if (damage == QLatin1String("picture data")) {
        const int data = bytes.indexOf("IDAT", png) + 6;
        bytes[data] = char(bytes.at(data) ^ 0x5a);
    } else if (damage == QLatin1String("end chunk renamed")) {
        bytes[bytes.indexOf("IEND", png) + 3] = 'X';
    } else if (damage == QLatin1String("signature")) {
        bytes[png + 1] = 'Q';
    } else if (damage == QLatin1String("page cut inside")) {
        bytes.truncate(bytes.indexOf("IDAT", png) + 8);
    } else {
        const int length = bytes.indexOf("IDAT", png) - 4;
        bytes.replace(length, 4, QByteArray("\x00\x7f\xff\xff", 4));
    }

    PageReader page(bytes);
    ezItemStore store;
    store.setRecordFormat(RecordFormat);
    store.readItems(page.in);
    // A page cut short near its start already fails the item count's check.
    if (damage == QLatin1String("page cut inside"))
        QVERIFY(page.in.status() != QDataStream::Ok);
    else
        QCOMPARE(page.in.status(), QDataStream::ReadPastEnd);
    // The strokes before it stay, whole, and the next id follows them.
    QCOMPARE(store.items().size(), item);
    QCOMPARE(store.nextItemId(), item);
    for (int i = 0; i < item; ++i) {
        const auto *read = dynamic_cast<const Pencil *>(store.itemAt(i));
        if (i != ProbeAt)
            QVERIFY(read && read->paintedPicture() == static_cast<const Pencil *>(m_written.itemAt(i))->paintedPicture());
    }
    store.reset(true);
}

void tst_StrokePageRead::batchReportsItsFirstFailure()
{
    // Failures reported out of order, as the pool finishes its chunks, come back as the
    // first one queued; the decodes all run, once each, whatever thread runs them.
    std::atomic<int> runs{0};
    StrokePictureBatch outer;
    QCOMPARE(StrokePictureBatch::current(), &outer);
    {
        StrokePictureBatch batch;
        QCOMPARE(StrokePictureBatch::current(), &batch);
        for (int i = 0; i < 500; ++i)
            batch.add([&runs, i] {
                ++runs;
                return i != 77 && i != 400 && i != 499;
            });
        QCOMPARE(batch.count(), 500);
        QCOMPARE(batch.finish(), 77);
        QCOMPARE(runs.load(), 500);
        QCOMPARE(batch.finish(), 77);
    }
    QCOMPARE(StrokePictureBatch::current(), &outer);
    QCOMPARE(outer.finish(), -1);
}

// Pictures read from a shared page keep slices of its bytes: the bytes must live as long
// as any picture and go with the last one, and the pictures must write back as read.
void tst_StrokePageRead::picturesKeepTheSharedPageBytes()
{
    auto owner = std::make_shared<QByteArray>(m_page);
    const std::weak_ptr<QByteArray> watch = owner;
    auto store = std::make_unique<ezItemStore>();
    {
        PageReader page(*owner);
        const StrokePictureSharedPage shared(page.buffer, std::move(owner));
        store->setRecordFormat(RecordFormat);
        store->readItems(page.in);
        QCOMPARE(page.in.status(), QDataStream::Ok);
    }
    QVERIFY(!watch.expired());
    store->copyItemsForWrite();
    const QByteArray again = pageBytes([&store](QDataStream &out) { store->writeItems(out); });
    QCOMPARE(again, m_page);
    store->resetWriteList(true);
    store.reset();
    QVERIFY(watch.expired());
}

void tst_StrokePageRead::pointListStopsAtItsFirstBadPoint_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<int>("badAt");

    for (const int order : {int(QDataStream::BigEndian), int(QDataStream::LittleEndian)}) {
        for (const int badAt : {-1, 0, 3, 6}) {
            const QString name = QStringLiteral("%1 endian, bad point %2")
                                     .arg(order == QDataStream::BigEndian ? "big" : "little")
                                     .arg(badAt);
            QTest::newRow(qPrintable(name)) << order << badAt;
        }
    }
}

// Read as one block, a list must still stop where the point by point read stopped: its
// good points kept and the stream just past the bad one, where the page read goes on
// looking for the item's end.
void tst_StrokePageRead::pointListStopsAtItsFirstBadPoint()
{
    QFETCH(int, order);
    QFETCH(int, badAt);
    const int count = 7;
    QVector<QPoint> written;
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setByteOrder(QDataStream::ByteOrder(order));
        out << qint32(count);
        for (int i = 0; i < count; ++i) {
            const QPoint p(i == badAt ? MaxStoredCoordinate + 1 : -i * 1000 - 7, i * 65537 % 99991);
            written.append(p);
            out << qint32(p.x()) << qint32(p.y());
        }
        out << qint32(0x5eed);
    }
    QBuffer device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    QDataStream in(&device);
    in.setByteOrder(QDataStream::ByteOrder(order));
    QVector<QPoint> points{QPoint(1, 2)};
    const bool whole = readPointList(in, points);
    QCOMPARE(whole, badAt < 0);
    QCOMPARE(points, QVector<QPoint>{QPoint(1, 2)} + written.mid(0, badAt < 0 ? count : badAt));
    if (badAt >= 0) {
        QCOMPARE(in.status(), QDataStream::ReadCorruptData);
        QCOMPARE(device.pos(), qint64(4 + (badAt + 1) * 8));
        return;
    }
    QCOMPARE(in.status(), QDataStream::Ok);
    qint32 after = 0;
    in >> after;
    QCOMPARE(after, 0x5eed);
}

QTEST_MAIN(tst_StrokePageRead)
#include "tst_StrokePageRead.moc"
