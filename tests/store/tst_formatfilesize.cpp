/*
 * Checks the text made from a byte count, for int values in sizes(), for counts beyond int in
 * largeSizes(), and for zero in unknownFollowsTranslation(). The first two take their rows from
 * the _data() slot of the same name. The zero case installs a translator for a moment, so it takes
 * its results first and compares them after removing it.
 */
#include "store/formatFileSize.h"
#include "tests/support/KovaTest.h"

// Byte counts as short size texts: cut, never rounded; 0 is unknown.
class tst_formatfilesize : public QObject
{
    Q_OBJECT
private slots:
    void sizes_data();
    void sizes();
    void largeSizes_data();
    void largeSizes();
    void unknownFollowsTranslation();
};

void tst_formatfilesize::sizes_data()
{
    QTest::addColumn<int>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("1") << 1 << "1B";
    QTest::newRow("1023") << 1023 << "1023B";
    QTest::newRow("negative") << -5 << "-5B";
    // Negative counts stay in plain bytes, even this one, whose negation does not fit an int.
    QTest::newRow("most negative") << std::numeric_limits<int>::min() << "-2147483648B";
    QTest::newRow("1024") << 1024 << "1K";
    QTest::newRow("1536") << 1536 << "1.5K";
    QTest::newRow("2047, digit cut") << 2047 << "1.9K";
    // 1125 is 101 bytes over 1024; the digit comes to 0 and is left out together with its point.
    QTest::newRow("1125, digit cut to 0") << 1125 << "1K";
    QTest::newRow("1126") << 1126 << "1.1K";
    QTest::newRow("1048575, digit held at 9") << 1048575 << "1023.9K";
    QTest::newRow("1048576") << 1048576 << "1M";
    QTest::newRow("1572864") << 1572864 << "1.4M";
    QTest::newRow("largest int") << std::numeric_limits<int>::max() << "2047.9M";
}

void tst_formatfilesize::sizes()
{
    QFETCH(int, bytes);
    QFETCH(QString, text);
    QCOMPARE(formatFileSize(bytes), text);
    // The wide form agrees wherever an int reaches.
    QCOMPARE(formatFileSize(qint64(bytes)), text);
}

void tst_formatfilesize::largeSizes_data()
{
    // QTest wants the streamed type to match the column type, hence Q_INT64_C in the rows.
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("2 GiB") << Q_INT64_C(2147483648) << "2048M";
    // M is the largest unit, so 4.5 GiB reads 4.5 * 1024 = 4608M. Cut to 32 bits the count would
    // be 512 MiB.
    QTest::newRow("4.5 GiB") << Q_INT64_C(4831838208) << "4608M";
    QTest::newRow("5 GiB and a half MiB, cut") << Q_INT64_C(5369233408) << "5120.4M";
}

void tst_formatfilesize::largeSizes()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    QCOMPARE(formatFileSize(bytes), text);
}

void tst_formatfilesize::unknownFollowsTranslation()
{
    QCOMPARE(formatFileSize(0), QStringLiteral("The unknown"));
    QTranslator chinese;
    QVERIFY(chinese.load(QStringLiteral(":/images/deskTop_eng_ch.qm")));
    QCoreApplication::installTranslator(&chinese);
    const QString translated = formatFileSize(0);
    const QString wide = formatFileSize(qint64(0));
    QCoreApplication::removeTranslator(&chinese);
    QCOMPARE(translated, QStringLiteral("未知"));
    QCOMPARE(wide, QStringLiteral("未知"));
    // The source text is back once the translator is gone, so the word is looked up at the call
    // and not kept from an earlier one.
    QCOMPARE(formatFileSize(0), QStringLiteral("The unknown"));
}

KOVA_TEST_MAIN(tst_formatfilesize)
#include "tst_formatfilesize.moc"
