#include "store/elideToWidth.h"
#include "tests/support/KovaTest.h"

// Texts shortened to a width in wide cells: ASCII counts half, everything else whole.
class tst_elidetowidth : public QObject
{
    Q_OBJECT
private slots:
    void elide_data();
    void elide();
};

void tst_elidetowidth::elide_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("result");

    QTest::newRow("negative width") << "abcdefghijklmnopqrstuvwxyz" << -1 << "abcdefghijklmnopqrstuvwxyz";
    QTest::newRow("empty") << "" << 9 << "";
    QTest::newRow("narrow, exactly full") << "abcdefghijklmnopqr" << 9 << "abcdefghijklmnopqr";
    QTest::newRow("narrow, one over") << "abcdefghijklmnopqrs" << 9 << "abcdefghijklmno..";
    QTest::newRow("wide, full") << "一二三四五六七八九" << 9 << "一二三四五六七八九";
    QTest::newRow("wide, one over") << "一二三四五六七八九十" << 9 << "一二三四五六七八..";
    QTest::newRow("mixed") << "ab一二三四五六七八九" << 9 << "ab一二三四五六七..";
    QTest::newRow("digits and blanks are narrow") << "12 34 56 78 90 1234" << 9 << "12 34 56 78 90 ..";
    QTest::newRow("DEL is wide") << QString(QChar(127)).repeated(3) << 2 << QString(QChar(127)) + "..";
    QTest::newRow("cut below nothing keeps all") << "a" << 0 << "a..";
    QTest::newRow("two wide into one") << "中文" << 1 << "..";
}

void tst_elidetowidth::elide()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, result);
    QCOMPARE(elideToWidth(text, width), result);
}

KOVA_TEST_MAIN(tst_elidetowidth)
#include "tst_elidetowidth.moc"
