/*
 * Checks two things without a window: that AbkBook::load reads a well-formed book and refuses
 * damaged ones, and that the ReaderRules functions give the expected answer at the edges of their
 * ranges. Books are built in memory by BookFixture, sometimes damaged in one field, then saved
 * through write() so that load() reads a real file. Most rule tests come as a pair, a _data slot
 * that fills the table and a slot that runs once for each row. The tests share one temporary
 * folder but no other state.
 */
#include "BookFixture.h"
#include "bookplayer/AbkBook.h"
#include "bookplayer/ReaderRules.h"

#include <QTemporaryDir>
#include <QtTest>

#include <climits>

using BookFixture::areaEntryOffset;
using BookFixture::pageEntryOffset;
using BookFixture::putInt;

// The book file and the reader's decisions, without a window.
class tst_bookrules : public QObject
{
    Q_OBJECT
private slots:
    void loadsTheTables();
    void damagedBooksAreRefused_data();
    void damagedBooksAreRefused();
    void hugePicturesAreNotDecoded();
    void pressFindsTheFirstArea_data();
    void pressFindsTheFirstArea();
    void twoPageViews_data();
    void twoPageViews();
    void previousAndTypedNumbers();
    void titleRule_data();
    void titleRule();
    void bookFolderAndFirstBook();
    void edgeZones_data();
    void edgeZones();
    void moveLimits_data();
    void moveLimits();
    void resizeFloor_data();
    void resizeFloor();

private:
    QString write(const QByteArray &bytes);
    QTemporaryDir m_dir;
};

// Saves the bytes as "book.abk", the same name on each call, so an earlier book is truncated away.
// The local QFile closes on return, which flushes the bytes before the caller loads the path.
QString tst_bookrules::write(const QByteArray &bytes)
{
    QFile f(m_dir.filePath(QStringLiteral("book.abk")));
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
    return f.fileName();
}

void tst_bookrules::loadsTheTables()
{
    const QList<BookFixture::Page> pages = BookFixture::twoPageBook();
    const QByteArray bytes = BookFixture::book(pages);
    AbkBook book;
    QCOMPARE(AbkBook::load(write(bytes), book), AbkBook::Result::Loaded);
    QCOMPARE(book.headerBytes, QByteArray(22, 'H'));
    QCOMPARE(book.listA, QList<qint32>{11});
    QCOMPARE(book.listB, QList<qint32>{12});
    QCOMPARE(book.listC, (QList<qint32>{100, 101}));
    QCOMPARE(book.pages.size(), 2);
    const BookPage &first = book.pages.at(0);
    QCOMPARE(first.areaCount, 2);
    QCOMPARE(first.pageWidth, 1000);
    QCOMPARE(first.pageHeight, 1400);
    QCOMPARE(first.storedValue, 3);
    // Cutting the file at the stored offset and length must give back the exact picture, which
    // shows that offsets count from the start of the file. The sounds are checked the same way
    // below.
    QCOMPARE(bytes.mid(first.pictureOffset, first.pictureLength), pages.at(0).picture);
    // The outline covers the inclusive edges.
    QCOMPARE(first.areas.at(0), QPolygon({QPoint(100, 100), QPoint(300, 100), QPoint(300, 200), QPoint(100, 200)}));
    QCOMPARE(bytes.mid(first.soundOffsets.at(1), first.soundLengths.at(1)), pages.at(0).areas.at(1).sound);
    QCOMPARE(book.pages.at(1).areas.size(), 1);
    QCOMPARE(AbkBook::load(m_dir.filePath(QStringLiteral("absent.abk")), book), AbkBook::Result::Missing);
}

// Each row damages a good two-page book in one place, so a refusal can be traced to a single check
// in the loader.
void tst_bookrules::damagedBooksAreRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray good = BookFixture::book(BookFixture::twoPageBook());
    // The entry offsets depend on the page count because the area table comes after the page
    // table. Areas are numbered through the whole book: 0 and 1 belong to page 0, and 2 to page 1.
    const qint32 n = 2;
    auto changed = [&](int offset, qint32 value) {
        QByteArray b = good;
        putInt(b, offset, value);
        return b;
    };
    QTest::newRow("shorter than the header") << good.left(169);
    // The smallest count whose 32-byte entries alone no longer fit in the bytes after the first
    // 170.
    QTest::newRow("page count past the bytes") << changed(158, qint32((good.size() - 170) / 32 + 1));
    QTest::newRow("negative page count") << changed(158, -1);
    QTest::newRow("negative area count") << changed(pageEntryOffset(n, 0), -3);
    // At 28 bytes an entry this many areas nearly fill the file's whole size, so they cannot fit
    // behind the header and the page table.
    QTest::newRow("area count past the bytes") << changed(pageEntryOffset(n, 1), good.size() / 28);
    QTest::newRow("picture past the end") << changed(pageEntryOffset(n, 0) + 24, good.size());
    QTest::newRow("negative picture offset") << changed(pageEntryOffset(n, 1) + 20, -5);
    // The sound now starts ten bytes before the end, while its three frames take 3 * 417 = 1251
    // bytes.
    QTest::newRow("sound past the end") << changed(areaEntryOffset(n, 2) + 20, good.size() - 10);
    QTest::newRow("negative sound length") << changed(areaEntryOffset(n, 0) + 24, -1);
    // The outline lies one past an inclusive edge, and adding one to INT_MAX would overflow, so
    // the loader has to refuse the value before it does the sum.
    QTest::newRow("edge at the integer limit") << changed(areaEntryOffset(n, 1) + 12, INT_MAX);
    QTest::newRow("cut inside the area table") << good.left(areaEntryOffset(n, 2) + 10);
}

void tst_bookrules::damagedBooksAreRefused()
{
    QFETCH(QByteArray, bytes);
    AbkBook book;
    QCOMPARE(AbkBook::load(write(bytes), book), AbkBook::Result::Damaged);
    // A refused book must not leave half-read pages behind for a caller to show.
    QVERIFY(book.pages.isEmpty());
}

// A side of 8192 pixels is still decoded and 8193 is not; the tall picture shows that height is
// limited as well as width. A refused picture and unreadable bytes both come back as a null image.
void tst_bookrules::hugePicturesAreNotDecoded()
{
    QVERIFY(!ReaderRules::decodePicture(BookFixture::picture(QSize(8192, 4), Qt::red)).isNull());
    QVERIFY(ReaderRules::decodePicture(BookFixture::picture(QSize(8193, 4), Qt::red)).isNull());
    QVERIFY(ReaderRules::decodePicture(BookFixture::picture(QSize(4, 9000), Qt::red)).isNull());
    QVERIFY(ReaderRules::decodePicture(QByteArray("not a picture")).isNull());
}

// The page of 1000 x 1400 is shown at 500 x 700, so the first area's outline from 100 to 300 lies
// between 50 and 150 on screen. A press at x = 149 is inside and one at 150 is outside. The press
// at (175, 110) stands for (350, 220) on the page, which is past the first area.
void tst_bookrules::pressFindsTheFirstArea_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<int>("area");
    QTest::newRow("both hold it: the first in the file") << QPoint(100, 80) << 0;
    QTest::newRow("only the second") << QPoint(175, 110) << 1;
    QTest::newRow("none") << QPoint(10, 10) << -1;
    QTest::newRow("inclusive right edge") << QPoint(149, 60) << 0;
    QTest::newRow("just past it") << QPoint(150, 60) << -1;
}

void tst_bookrules::pressFindsTheFirstArea()
{
    QFETCH(QPoint, press);
    QFETCH(int, area);
    AbkBook book;
    QCOMPARE(AbkBook::load(write(BookFixture::book(BookFixture::twoPageBook())), book), AbkBook::Result::Loaded);
    QCOMPARE(ReaderRules::hitArea(book.pages.at(0), QSize(500, 700), press), area);
}

// Next moves on by two but stops at the last page. With six pages the step from 4 would reach 6,
// so it lands on 5, and that page gets a view of its own. With five pages the step from 2 lands on
// 4, already the last.
void tst_bookrules::twoPageViews_data()
{
    QTest::addColumn<int>("pages");
    QTest::addColumn<QList<int>>("views");
    QTest::newRow("five pages") << 5 << QList<int>{0, 2, 4};
    QTest::newRow("six pages: the last alone") << 6 << QList<int>{0, 2, 4, 5};
    QTest::newRow("one page") << 1 << QList<int>{0};
    QTest::newRow("two pages: the last alone too") << 2 << QList<int>{0, 1};
}

// Turning with Next from the first view until it is disabled.
void tst_bookrules::twoPageViews()
{
    QFETCH(int, pages);
    QFETCH(QList<int>, views);
    const quint32 n = quint32(pages);
    QList<int> seen{0};
    int index = 0;
    while (ReaderRules::nextEnabled(n, index, 2)) {
        index = ReaderRules::nextTarget(index, 2, n);
        // Checked before the index is listed, so a step outside the book ends the test at once
        // instead of looping on.
        QVERIFY(ReaderRules::indexInBook(index, n));
        seen << index;
    }
    QCOMPARE(seen, views);
    // One page at a time reaches every page.
    if (pages >= 2)
        QVERIFY(ReaderRules::nextEnabled(n, pages - 2, 1));
    QVERIFY(!ReaderRules::nextEnabled(n, pages - 1, 1));
}

void tst_bookrules::previousAndTypedNumbers()
{
    QCOMPARE(ReaderRules::previousTarget(1, 2), 0);
    QCOMPARE(ReaderRules::previousTarget(4, 2), 2);
    QCOMPARE(ReaderRules::previousTarget(3, 1), 2);
    QVERIFY(!ReaderRules::previousEnabled(0));
    QVERIFY(ReaderRules::previousEnabled(1));
    const quint32 n = 5;
    // Typed numbers count from 1 and indexes from 0, so "0" becomes -1 and "6" becomes 5, both
    // outside a five-page book. The qMin keeps a large unsigned result within int; without it the
    // conversion could turn negative.
    for (const QString &typed : {QStringLiteral("0"), QString(), QStringLiteral("6"), QStringLiteral("x"),
                                 QStringLiteral("99999999999")})
        QVERIFY2(!ReaderRules::indexInBook(int(qMin<quint32>(ReaderRules::typedNumber(typed), INT_MAX)) - 1, n),
                 qPrintable(typed));
    QVERIFY(ReaderRules::indexInBook(int(ReaderRules::typedNumber(QStringLiteral("5"))) - 1, n));
}

// A title wider than its label is cut to label width / first character width - 3 letters, followed
// by three dots: 100 / 10 - 3 leaves seven. A label of 20 gives 2 - 3, below zero, so the dots
// stand alone. A first character of width 0 cannot be divided by, and the whole title is kept
// before the dots.
void tst_bookrules::titleRule_data()
{
    QTest::addColumn<int>("label");
    QTest::addColumn<int>("title");
    QTest::addColumn<int>("first");
    QTest::addColumn<QString>("shown");
    QTest::newRow("fits") << 200 << 100 << 10 << "ABCDEFGHIJKLMNOPQRST";
    QTest::newRow("too wide") << 100 << 195 << 10 << "ABCDEFG...";
    QTest::newRow("first character without width") << 100 << 195 << 0 << "ABCDEFGHIJKLMNOPQRST...";
    QTest::newRow("label narrower than three characters") << 20 << 195 << 10 << "...";
}

void tst_bookrules::titleRule()
{
    QFETCH(int, label);
    QFETCH(int, title);
    QFETCH(int, first);
    QFETCH(QString, shown);
    QCOMPARE(ReaderRules::titleText(QStringLiteral("ABCDEFGHIJKLMNOPQRST"), label, title, first), shown);
}

// The argument is always taken below the current folder, even with a leading slash or backslash,
// and backslashes become slashes. With no argument the current folder itself is the answer.
void tst_bookrules::bookFolderAndFirstBook()
{
    QCOMPARE(ReaderRules::bookFolder(QStringLiteral("/c"), {}), QStringLiteral("/c"));
    QCOMPARE(ReaderRules::bookFolder(QStringLiteral("/c"), {QStringLiteral("books\\en")}), QStringLiteral("/c/books/en"));
    QCOMPARE(ReaderRules::bookFolder(QStringLiteral("/c"), {QStringLiteral("\\books")}), QStringLiteral("/c/books"));
    QCOMPARE(ReaderRules::bookFolder(QStringLiteral("/c"), {QStringLiteral("/books")}), QStringLiteral("/c/books"));

    QTemporaryDir dir;
    QCOMPARE(ReaderRules::firstBook(dir.path()), QString());
    for (const char *name : {"b.abk", "A.abk", "a.txt"}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // "b.abk" was created first, so the choice goes by name and not by age, and "a.txt" is passed
    // over for its ending.
    QCOMPARE(ReaderRules::firstBook(dir.path()), QStringLiteral("A.abk"));
}

// The zones reach five pixels in from the last pixel of a side: on the right 99 - 5 = 94 is in and
// 93 is not, and at the bottom 79 - 5 = 74 is in. A pointer within reach of two sides gives the
// corner.
void tst_bookrules::edgeZones_data()
{
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<int>("zone");
    // A 100 x 80 window: its last pixel is (99, 79).
    QTest::newRow("left") << QPoint(5, 40) << int(ReaderRules::Left);
    QTest::newRow("top-left") << QPoint(0, 5) << int(ReaderRules::TopLeft);
    QTest::newRow("bottom-left") << QPoint(5, 74) << int(ReaderRules::BottomLeft);
    QTest::newRow("top") << QPoint(50, 5) << int(ReaderRules::Top);
    QTest::newRow("middle") << QPoint(50, 40) << int(ReaderRules::None);
    QTest::newRow("bottom") << QPoint(50, 74) << int(ReaderRules::Bottom);
    QTest::newRow("just inside the right edge") << QPoint(93, 40) << int(ReaderRules::None);
    QTest::newRow("right") << QPoint(94, 40) << int(ReaderRules::Right);
    QTest::newRow("top-right") << QPoint(99, 0) << int(ReaderRules::TopRight);
    QTest::newRow("bottom-right") << QPoint(94, 79) << int(ReaderRules::BottomRight);
}

void tst_bookrules::edgeZones()
{
    QFETCH(QPoint, pointer);
    QFETCH(int, zone);
    QCOMPARE(ReaderRules::edgeZone(pointer, QSize(100, 80)), zone);
}

// On a 1280 x 1024 screen the distances are taken from the full size: 1280 - 1261 = 19 is too near
// the right, 1024 - 964 = 60 is just enough at the bottom and 965 is not.
void tst_bookrules::moveLimits_data()
{
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<bool>("moves");
    QTest::newRow("inside") << QPoint(500, 500) << true;
    QTest::newRow("20 from the left") << QPoint(20, 500) << true;
    QTest::newRow("19 from the left") << QPoint(19, 500) << false;
    QTest::newRow("19 from the top") << QPoint(500, 19) << false;
    QTest::newRow("19 from the right") << QPoint(1261, 500) << false;
    QTest::newRow("60 from the bottom") << QPoint(500, 964) << true;
    QTest::newRow("59 from the bottom") << QPoint(500, 965) << false;
}

void tst_bookrules::moveLimits()
{
    QFETCH(QPoint, pointer);
    QFETCH(bool, moves);
    QCOMPARE(ReaderRules::moveAllowed(pointer, 1280, 1024), moves);
}

// The edge opposite the dragged one stays put. Pulling the left edge from 100 to 229 leaves 800 -
// 129 = 671, which is taken; at 230 the width would be 670 and the old rectangle is returned
// whole, not trimmed to the floor. For the right edge the pointer's pixel belongs to the window,
// so 999 gives 999 - 100 + 1 = 900.
void tst_bookrules::resizeFloor_data()
{
    QTest::addColumn<int>("zone");
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<QRect>("result");
    const QRect start(100, 100, 800, 600);
    QTest::newRow("left edge out") << int(ReaderRules::Left) << QPoint(50, 300) << QRect(50, 100, 850, 600);
    QTest::newRow("left edge in to 671") << int(ReaderRules::Left) << QPoint(229, 300) << QRect(229, 100, 671, 600);
    QTest::newRow("left edge in to 670 stays") << int(ReaderRules::Left) << QPoint(230, 300) << start;
    QTest::newRow("top edge in to 450 stays") << int(ReaderRules::Top) << QPoint(300, 250) << start;
    QTest::newRow("right edge") << int(ReaderRules::Right) << QPoint(999, 300) << QRect(100, 100, 900, 600);
    QTest::newRow("bottom-right corner") << int(ReaderRules::BottomRight) << QPoint(999, 799) << QRect(100, 100, 900, 700);
    QTest::newRow("top-left corner") << int(ReaderRules::TopLeft) << QPoint(90, 80) << QRect(90, 80, 810, 620);
}

void tst_bookrules::resizeFloor()
{
    QFETCH(int, zone);
    QFETCH(QPoint, pointer);
    QFETCH(QRect, result);
    // The rectangle must equal "start" in the data slot, as the rows that stay unchanged compare
    // against it.
    QCOMPARE(ReaderRules::resized(zone, QRect(100, 100, 800, 600), pointer), result);
}

// A QCoreApplication is enough, since QImage and QPolygon work without a GUI application.
QTEST_GUILESS_MAIN(tst_bookrules)
#include "tst_bookrules.moc"
