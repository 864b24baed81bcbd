// Every input of the readers' corpus (tests/fixtures/fuzz/<reader>/) through the reader
// that took it: each must end in a clean refusal, or in a result that is written and
// read back. The inputs that once misbehaved must be refused.
#include "tests/fuzz/ReaderEntries.h"
#include "tests/support/KovaTest.h"

#include <QDir>
#include <QFile>

class tst_readercorpus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void corpus_data();
    void corpus();

private:
    QString m_root;
};

void tst_readercorpus::initTestCase()
{
    ReaderEntries::setUp();
    m_root = qEnvironmentVariable("KOVA_SOURCE_DIR") + QStringLiteral("/tests/fixtures/fuzz");
    QVERIFY(QDir(m_root).exists());
}

void tst_readercorpus::corpus_data()
{
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("mustRefuse");

    // Found by fuzzing: overflow near the int limits, non-finite angles, a page id at
    // the limit, a password that deciphers to no text. Each of them is damage.
    const QStringList refused{
        QStringLiteral("board/page-id-max.wbb"),       QStringLiteral("page/page-angle-nan"),
        QStringLiteral("item/item-frame-overflow"),    QStringLiteral("item/item-handle-overflow"),
        QStringLiteral("item/item-midpoint-overflow"), QStringLiteral("item/item-spray-overflow"),
        QStringLiteral("item/item-spray31-overflow"),  QStringLiteral("item/line-end-past-the-bound"),
        QStringLiteral("item/circle-axis-mark-at-the-limit"), QStringLiteral("password/deciphers-to-no-utf8"),
    };
    int files = 0;
    for (const QString &reader : ReaderEntries::entryNames()) {
        const QDir dir(m_root + QLatin1Char('/') + reader);
        for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
            const QString relative = reader + QLatin1Char('/') + name;
            QTest::newRow(qPrintable(relative))
                << reader << dir.filePath(name) << refused.contains(relative);
            ++files;
        }
    }
    QVERIFY(files >= refused.size());
}

void tst_readercorpus::corpus()
{
    QFETCH(QString, reader);
    QFETCH(QString, path);
    QFETCH(bool, mustRefuse);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const ReaderEntries::Entry entry = ReaderEntries::entryNamed(reader);
    QVERIFY(entry);
    const ReaderEntries::Result result = entry(file.readAll());
    QVERIFY2(result.fault.isEmpty(), qPrintable(result.fault));
    if (mustRefuse)
        QVERIFY(!result.accepted);
}

KOVA_TEST_MAIN(tst_readercorpus)
#include "tst_readercorpus.moc"
