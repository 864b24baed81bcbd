// A page file read for a page show: whatever memory holds it, the bytes must be exactly
// what readAll() gives from the same place, for every size around the point where the
// read changes its memory.
#include "platform/LargeFileBytes.h"

#include <QBuffer>
#include <QTemporaryFile>
#include <QtTest>

#include <memory>

class tst_LargeFileBytes : public QObject
{
    Q_OBJECT

private slots:
    void readsAsReadAll_data();
    void readsAsReadAll();
    void readsIntoKeptMemory();
};

void tst_LargeFileBytes::readsAsReadAll_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("from");

    const int hugePage = 2 << 20;
    QTest::newRow("empty") << 0 << 0;
    QTest::newRow("small") << 1000 << 0;
    QTest::newRow("just under a huge page") << hugePage - 1 << 0;
    QTest::newRow("a huge page") << hugePage << 0;
    QTest::newRow("a huge page, read from a little in") << hugePage + 5 << 6;
    QTest::newRow("several huge pages and a bit") << 3 * hugePage + 12345 << 0;
}

void tst_LargeFileBytes::readsAsReadAll()
{
    QFETCH(int, size);
    QFETCH(int, from);
    QByteArray content(size, Qt::Uninitialized);
    quint32 seed = quint32(size);
    for (char &c : content) {
        seed = seed * 1664525u + 1013904223u;
        c = char(seed >> 24);
    }
    QTemporaryFile file;
    QVERIFY(file.open());
    QCOMPARE(file.write(content), qint64(size));
    QVERIFY(file.seek(from));
    const LargeFileBytes fromFile(file);
    QCOMPARE(fromFile.bytes().size(), size - from);
    QVERIFY(fromFile.bytes() == content.mid(from));
    QVERIFY(file.atEnd());

    QBuffer buffer(&content);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QVERIFY(buffer.seek(from));
    const LargeFileBytes fromBuffer(buffer);
    QVERIFY(fromBuffer.bytes() == content.mid(from));
}

// Memory of a read that is over is kept for the next: a read into it must give exactly
// its own bytes, whether the one before was longer or shorter, and memory still in use
// must never be handed out again.
void tst_LargeFileBytes::readsIntoKeptMemory()
{
    const int hugePage = 2 << 20;
    QByteArray previous;
    std::unique_ptr<LargeFileBytes> held;
    for (const int size : {3 * hugePage, hugePage + 1, 5 * hugePage / 2, 3 * hugePage, hugePage}) {
        QByteArray content(size, char('a' + size % 26));
        QBuffer buffer(&content);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        {
            const LargeFileBytes read(buffer);
            QVERIFY(read.bytes() == content);
            if (held)
                QVERIFY(held->bytes() == previous);
        }
        // One read stays in use across the next.
        buffer.seek(0);
        held = std::make_unique<LargeFileBytes>(buffer);
        previous = content;
    }
}

QTEST_GUILESS_MAIN(tst_LargeFileBytes)
#include "tst_LargeFileBytes.moc"
