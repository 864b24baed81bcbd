/*
 * Compares shortened texts with fixed expectations, then sweeps a range of widths looking for
 * broken characters. elide_data() fills a table of text, width and result, and QTest runs elide()
 * once for each of its rows. neverSplitsSurrogatePairs() has no expected texts and asks just that
 * what comes back is valid UTF-16.
 */
#include "store/elideToWidth.h"
#include "tests/support/KovaTest.h"

// Texts shortened to a width in wide cells: ASCII counts half, everything else whole.
class tst_elidetowidth : public QObject
{
    Q_OBJECT
private slots:
    void elide_data();
    void elide();
    void neverSplitsSurrogatePairs();
};

void tst_elidetowidth::elide_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("result");

    // A negative width means no limit here: 26 letters come back unchanged.
    QTest::newRow("negative width") << "abcdefghijklmnopqrstuvwxyz" << -1 << "abcdefghijklmnopqrstuvwxyz";
    QTest::newRow("empty") << "" << 9 << "";
    QTest::newRow("narrow, exactly full") << "abcdefghijklmnopqr" << 9 << "abcdefghijklmnopqr";
    // 19 letters take 9.5 cells, half a cell over 9. The result keeps 15 letters (7.5 cells) and
    // adds two dots (1 cell), 8.5 together.
    QTest::newRow("narrow, one over") << "abcdefghijklmnopqrs" << 9 << "abcdefghijklmno..";
    QTest::newRow("wide, full") << "一二三四五六七八九" << 9 << "一二三四五六七八九";
    QTest::newRow("wide, one over") << "一二三四五六七八九十" << 9 << "一二三四五六七八..";
    QTest::newRow("mixed") << "ab一二三四五六七八九" << 9 << "ab一二三四五六七..";
    QTest::newRow("digits and blanks are narrow") << "12 34 56 78 90 1234" << 9 << "12 34 56 78 90 ..";
    // Three DELs take 3 cells and are cut at 2. Counted as halves they would take 1.5 and come
    // back whole, so the row tells the two rules apart.
    QTest::newRow("DEL is wide") << QString(QChar(127)).repeated(3) << 2 << QString(QChar(127)) + "..";
    QTest::newRow("cut below nothing keeps all") << "a" << 0 << "a..";
    QTest::newRow("two wide into one") << "中文" << 1 << "..";
    QTest::newRow("twelve letters at 5") << "abcdefghijkl" << 5 << "abcdefg..";
    QTest::newRow("six Chinese at 5") << "一二三四五六" << 5 << "一二三四..";
    QTest::newRow("exact fit, mixed") << "ab一二三四" << 5 << "ab一二三四";
    QTest::newRow("negative width, Chinese") << "一二三四五六" << -3 << "一二三四五六";
    // A character outside the basic plane is one wide character, kept whole.
    QTest::newRow("outside the basic plane, fits") << "\U00020000\U00020001" << 2 << "\U00020000\U00020001";
    QTest::newRow("outside the basic plane, cut") << "\U00020000\U00020001\U00020002" << 2 << "\U00020000..";
    QTest::newRow("six rare at 5")
        << "\U00020000\U00020001\U00020002\U00020003\U00020004\U00020005" << 5
        << "\U00020000\U00020001\U00020002\U00020003..";
    QTest::newRow("rare before narrow") << "\U00020000\U00020001abcd" << 3 << "\U00020000..";
}

void tst_elidetowidth::elide()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, result);
    QCOMPARE(elideToWidth(text, width), result);
}

void tst_elidetowidth::neverSplitsSurrogatePairs()
{
    const QString titles[] = {QStringLiteral("\U00020000\U00020001\U00020002\U00020003\U00020004"),
                              QStringLiteral("a\U00020000b\U00020001cd\U00020002\U00020003e"),
                              QStringLiteral("语\U0002A6A5文\U00020B9F课\U00029E3D")};
    for (const QString &title : titles) {
        // The titles measure 5, 6.5 and 6 cells, so this range has widths that cut them and widths
        // that hold them whole.
        for (int width = 0; width <= 12; ++width) {
            const QString cut = elideToWidth(title, width);
            // A character outside the basic plane is two QChars, and a cut between them leaves a
            // lone surrogate, which isValidUtf16() rejects.
            QVERIFY2(cut.isValidUtf16(), qPrintable(QStringLiteral("width %1: %2").arg(width).arg(cut)));
        }
    }
}

KOVA_TEST_MAIN(tst_elidetowidth)
#include "tst_elidetowidth.moc"
