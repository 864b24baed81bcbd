// Transfers take in a bounded share per turn of the event loop and go on in the next
// one: nothing may be lost or doubled at a pause, whether the transfer completes, is
// stopped, deleted or cut off by the server while paused.
#include "download/CurlMulti.h"
#include "download/CurlReply.h"
#include "download/NetDLFiles.h"
#include "tests/support/KovaTest.h"
#include "tests/support/LocalCloud.h"
#include "tests/support/TestAppDir.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonObject>
#include <QSignalSpy>
#include <QThread>

#include <memory>

namespace {

const int WaitMs = 30000;

QString turnBlob(int size)
{
    return QStringLiteral("/files/blob/%1.bin").arg(size);
}

qint64 fileSize(const QString &path)
{
    return QFileInfo(path).size();
}

// One transfer, driven a turn of the event loop at a time as the GUI thread runs it.
struct TurnTransfer
{
    std::unique_ptr<NetDLFiles> files = std::make_unique<NetDLFiles>();
    QSignalSpy over{files.get(), &NetDLFiles::sigDownloadOver};
    QSignalSpy error{files.get(), &NetDLFiles::sigDownloadError};
    QSignalSpy stoped{files.get(), &NetDLFiles::sigDownloadStoped};
    QList<float> progress;
    QString path;
    qint64 largestTurn = 0;

    explicit TurnTransfer(const QString &local)
        : path(local)
    {
        QObject::connect(files.get(), &NetDLFiles::sigUpdateProgress, files.get(),
                         [this](float value) { progress << value; });
    }
    bool start(const QString &url, bool resume)
    {
        return files->startDownload(url, resume, path, QStringLiteral("item"), QStringLiteral("kind"), true);
    }
    bool ended() const { return !over.isEmpty() || !error.isEmpty(); }
    // One turn; the bytes it put on disk count towards the largest turn.
    void turn()
    {
        const qint64 before = fileSize(path);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        largestTurn = qMax(largestTurn, fileSize(path) - before);
    }
    bool turnUntil(const std::function<bool()> &done)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > WaitMs)
                return false;
            turn();
        }
        return true;
    }
};

}

class tst_curlturns : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void boundedTurnsKeepEveryByte_data();
    void boundedTurnsKeepEveryByte();
    void stopWhilePaused_data();
    void stopWhilePaused();
    void cutWhilePaused_data();
    void cutWhilePaused();

private:
    QByteArray serverBytes(const QString &path) const
    {
        const QByteArray bytes = m_cloud->request("GET", path).body;
        m_cloud->reset();
        return bytes;
    }

    std::unique_ptr<LocalCloud> m_cloud;
    std::unique_ptr<TestAppDir> m_dir;
};

void tst_curlturns::initTestCase()
{
    m_cloud = std::make_unique<LocalCloud>();
    QVERIFY2(m_cloud->isRunning(), qPrintable(m_cloud->errorText()));
}

void tst_curlturns::init()
{
    QVERIFY(m_cloud->reset());
    m_dir = std::make_unique<TestAppDir>();
}

void tst_curlturns::cleanup()
{
    CurlMulti::setTurnByteBudget(-1);
    m_dir.reset();
}

void tst_curlturns::boundedTurnsKeepEveryByte_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<qint64>("budget");   // -1: the program's own
    QTest::addColumn<int>("onDisk");      // bytes already there, resumed by a range
    // With a one-byte share every piece after a turn's first is held, the last one too:
    // the transfer can only end after a resume.
    QTest::newRow("one piece a turn") << 3000003 << qint64(1) << 0;
    QTest::newRow("64 KiB a turn") << 5000007 << qint64(64 * 1024) << 0;
    QTest::newRow("the program's share") << 8000009 << qint64(-1) << 0;
    QTest::newRow("range resume, one piece a turn") << 4000011 << qint64(1) << 1234567;
    QTest::newRow("file smaller than one piece") << 5000 << qint64(1) << 0;
}

void tst_curlturns::boundedTurnsKeepEveryByte()
{
    QFETCH(int, size);
    QFETCH(qint64, budget);
    QFETCH(int, onDisk);
    const QByteArray whole = serverBytes(turnBlob(size));
    QCOMPARE(whole.size(), size);
    if (onDisk > 0)
        QVERIFY(m_dir->write(QStringLiteral("f.bin"), whole.left(onDisk)));
    CurlMulti::setTurnByteBudget(budget);

    TurnTransfer t(m_dir->file(QStringLiteral("f.bin")));
    QVERIFY(t.start(m_cloud->url() + turnBlob(size), onDisk > 0));
    QVERIFY(t.turnUntil([&] { return t.ended() || fileSize(t.path) > onDisk; }));
    // The GUI thread busy elsewhere for a while: the socket fills up meanwhile, and the
    // next turn must still take in no more than its share.
    QThread::msleep(300);
    QVERIFY(t.turnUntil([&t] { return t.ended(); }));
    QCOMPARE(t.error.size(), 0);
    QCOMPARE(t.over.size(), 1);
    QCOMPARE(m_dir->read(QStringLiteral("f.bin")), whole);
    QCOMPARE(CurlMulti::instance()->heldTransfers(), 0);

    // No turn took in more than the share and the piece that crossed it.
    QVERIFY2(t.largestTurn <= CurlMulti::turnByteBudget() + CurlReply::ReceiveBufferBytes,
             qPrintable(QString::number(t.largestTurn)));
    QVERIFY(!t.progress.isEmpty());
    QCOMPARE(t.progress.last(), 100.0f);
    for (int i = 1; i < t.progress.size(); ++i)
        QVERIFY(t.progress.at(i) >= t.progress.at(i - 1));
    const QJsonArray log = m_cloud->log(QStringLiteral("files"));
    QCOMPARE(log.size(), 1);
    if (onDisk > 0) {
        QCOMPARE(log.at(0).toObject().value(QStringLiteral("headers")).toObject()
                     .value(QStringLiteral("range")).toString(),
                 QStringLiteral("bytes=%1-").arg(onDisk));
    }
}

void tst_curlturns::stopWhilePaused_data()
{
    QTest::addColumn<bool>("deleteIt");   // false: stopped by the engine's abort
    QTest::newRow("stopped") << false;
    QTest::newRow("deleted") << true;
}

void tst_curlturns::stopWhilePaused()
{
    QFETCH(bool, deleteIt);
    const int size = 6000013;
    const QByteArray whole = serverBytes(turnBlob(size));
    CurlMulti::setTurnByteBudget(1);
    CurlMulti *multi = CurlMulti::instance();

    auto t = std::make_unique<TurnTransfer>(m_dir->file(QStringLiteral("f.bin")));
    QVERIFY(t->start(m_cloud->url() + turnBlob(size), false));
    QVERIFY(t->turnUntil([&] { return fileSize(t->path) > 0 && multi->heldTransfers() == 1; }));
    if (deleteIt) {
        t->files.reset();
    } else {
        t->files->abortTransfer();
        QCOMPARE(t->stoped.size(), 1);
    }
    QCOMPARE(multi->heldTransfers(), 0);
    const QByteArray kept = m_dir->read(QStringLiteral("f.bin"));
    QVERIFY(kept.size() > 0 && kept.size() < size);
    QCOMPARE(kept, whole.left(kept.size()));

    // The resume that was due finds nothing to go on with.
    QTest::qWait(50);
    QCOMPARE(m_dir->read(QStringLiteral("f.bin")), kept);
    if (!deleteIt) {
        QCOMPARE(t->stoped.size(), 1);
        QCOMPARE(t->over.size() + t->error.size(), 0);
    }

    // A range request takes up where the kept bytes end.
    CurlMulti::setTurnByteBudget(-1);
    TurnTransfer again(m_dir->file(QStringLiteral("f.bin")));
    QVERIFY(again.start(m_cloud->url() + turnBlob(size), true));
    QVERIFY(again.turnUntil([&again] { return again.ended(); }));
    QCOMPARE(again.over.size(), 1);
    QCOMPARE(m_dir->read(QStringLiteral("f.bin")), whole);
    const QJsonArray log = m_cloud->log(QStringLiteral("files"));
    QCOMPARE(log.size(), 2);
    QCOMPARE(log.at(1).toObject().value(QStringLiteral("headers")).toObject()
                 .value(QStringLiteral("range")).toString(),
             QStringLiteral("bytes=%1-").arg(kept.size()));
}

void tst_curlturns::cutWhilePaused_data()
{
    QTest::addColumn<qint64>("budget");
    // The same end whether or not the transfer was paused when the server left.
    QTest::newRow("one piece a turn") << qint64(1);
    QTest::newRow("the program's share") << qint64(-1);
}

void tst_curlturns::cutWhilePaused()
{
    QFETCH(qint64, budget);
    const int size = 4000037;
    const int after = 1500001;
    const QByteArray whole = serverBytes(turnBlob(size));
    QUrlQuery cut;
    cut.addQueryItem(QStringLiteral("after"), QString::number(after));
    QVERIFY(m_cloud->setFileFault(turnBlob(size), QStringLiteral("cut"), cut));
    CurlMulti::setTurnByteBudget(budget);

    TurnTransfer t(m_dir->file(QStringLiteral("f.bin")));
    QVERIFY(t.start(m_cloud->url() + turnBlob(size), false));
    QVERIFY(t.turnUntil([&t] { return t.ended(); }));
    QCOMPARE(t.over.size(), 0);
    QCOMPARE(t.error.size(), 1);
    QCOMPARE(t.error.first().at(1).toString(), QStringLiteral("Error:Download error:Unknow error, code:2"));
    // Every byte the server sent is on disk, in order, and nothing after.
    QCOMPARE(m_dir->read(QStringLiteral("f.bin")), whole.left(after));
    QCOMPARE(CurlMulti::instance()->heldTransfers(), 0);
}

KOVA_TEST_MAIN(tst_curlturns)
#include "tst_curlturns.moc"
