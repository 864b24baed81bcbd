/*
 * Runs real transfers of NetDLFiles against a local HTTP server and checks three things: the bytes
 * on disk, the signals sent and the requests the server logged. The server is started once for the
 * whole class, while init() resets it and gives each row a new application folder and short
 * watchdog and retry times. A typical test fetches the reference bytes with serverBytes(), sets a
 * misbehaviour with fault(), runs a Transfer and waits for its end. That order matters, because
 * serverBytes() makes a request of its own and then resets the cloud.
 */
#include "download/NetDLFiles.h"
#include "tests/support/KovaTest.h"
#include "tests/support/LocalCloud.h"
#include "tests/support/TestAppDir.h"

#include <QJsonObject>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTranslator>

#include <memory>

namespace {

// Only an upper limit: the waits return as soon as their condition holds, so the full time is
// spent only when a test fails.
const int WaitMs = 20000;

// A missing entry or header block gives an empty object, so contains() on it is simply false. The
// tests look names up in lower case.
QJsonObject headersOf(const QJsonValue &entry)
{
    return entry.toObject().value(QStringLiteral("headers")).toObject();
}

// Keeps the order and the repeats of the log, which retryStartsFromFirstAddress() relies on.
QStringList pathsOf(const QJsonArray &log)
{
    QStringList paths;
    for (const QJsonValue &entry : log)
        paths << entry.toObject().value(QStringLiteral("path")).toString();
    return paths;
}

// The number in the name is also the file's length: blob(9000) is complete at 9000 bytes, and a
// resume from there asks for "bytes=9000-".
QString blob(int size)
{
    return QStringLiteral("/files/blob/%1.bin").arg(size);
}

// One transfer and what it reported.
struct Transfer
{
    // Must stay the first member: the spies below are initialised with its address, and members
    // are set up in the order of declaration.
    NetDLFiles files;
    QSignalSpy over{&files, &NetDLFiles::sigDownloadOver};
    QSignalSpy error{&files, &NetDLFiles::sigDownloadError};
    QSignalSpy stoped{&files, &NetDLFiles::sigDownloadStoped};
    // Percentages in the order they were reported, from 0 to 100.
    QList<float> progress;

    Transfer()
    {
        // The lambda keeps a pointer to this Transfer, so the object must stay at its address; a
        // container has to hold it by pointer.
        QObject::connect(&files, &NetDLFiles::sigUpdateProgress, &files,
                         [this](float value) { progress << value; });
    }
    // "item" and "kind" come back in the signals: sigDownloadOver carries path, item and kind, and
    // sigDownloadError carries item and text.
    bool start(const QString &url, bool resume, const QString &path)
    {
        return files.startDownload(url, resume, path, QStringLiteral("item"), QStringLiteral("kind"), true);
    }
    // Until the transfer reported its end, completion or failure.
    bool waitForEnd() { return QTest::qWaitFor([this] { return !over.isEmpty() || !error.isEmpty(); }, WaitMs); }
    // The text of the first error only; empty if there was none.
    QString errorText() const { return error.isEmpty() ? QString() : error.first().at(1).toString(); }
};

}

class tst_netdlfiles : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void requests_data();
    void requests();
    void completeFileAnswered416_data();
    void completeFileAnswered416();
    void resumedProgressStartsAtShareOnDisk();
    void wholeFileForRangeRestartsTheFile();
    void replyWithoutLengthCompletesThroughRetry();
    void steadyTrickleNeverTimesOut();
    void stalls_data();
    void stalls();
    void redirects_data();
    void redirects();
    void retryStartsFromFirstAddress();
    void phpNameTakesContentType_data();
    void phpNameTakesContentType();
    void phpDownloadEndsUnderNewName();
    void errorTexts_data();
    void errorTexts();
    void refusedStarts_data();
    void refusedStarts();
    void abortKeepsPartialFileAndOnlyStops();
    void textsAreTranslated();
    void transfersRunSideBySide();
    void fullDiskFailsTheTransfer();

private:
    // The file as the cloud serves it; the log then starts afresh.
    QByteArray serverBytes(const QString &path) const
    {
        const QByteArray bytes = m_cloud->request("GET", path).body;
        m_cloud->reset();
        return bytes;
    }
    // The extra items tune the fault. For "trickle", after is the size of a piece and interval the
    // pause in milliseconds; for "stall", after is the number of bytes sent before the silence and
    // times limits how many requests are hit.
    bool fault(const QString &path, const QString &kind, const QUrlQuery &extra = QUrlQuery(),
               const QByteArray &body = QByteArray())
    {
        return m_cloud->setFileFault(path, kind, extra, body);
    }

    // Lives for the whole class, whereas m_dir is replaced for every data row.
    std::unique_ptr<LocalCloud> m_cloud;
    std::unique_ptr<TestAppDir> m_dir;
};

// A failure here makes Qt Test skip all the tests, so none of them has to check that the server is
// there.
void tst_netdlfiles::initTestCase()
{
    m_cloud = std::make_unique<LocalCloud>();
    QVERIFY2(m_cloud->isRunning(), qPrintable(m_cloud->errorText()));
}

void tst_netdlfiles::init()
{
    QVERIFY(m_cloud->reset());
    m_dir = std::make_unique<TestAppDir>();
    // Short enough that a stall costs a fraction of a second here.
    NetDLFiles::setWatchdogInterval(400);
    NetDLFiles::setRetryDelay(20);
}

void tst_netdlfiles::cleanup()
{
    // Both times are static and apply to all transfers, so the short test values must not outlast
    // the test.
    NetDLFiles::setWatchdogInterval(-1);
    NetDLFiles::setRetryDelay(-1);
    m_dir.reset();
}

// A resume sends a range even when there is nothing to continue: a missing and an empty file both
// ask for "bytes=0-". A fresh start sends no range at all, whatever is on disk.
void tst_netdlfiles::requests_data()
{
    QTest::addColumn<bool>("resume");
    QTest::addColumn<int>("onDisk");      // -1: no file
    QTest::addColumn<QByteArray>("range");
    QTest::newRow("fresh over an old file") << false << 700 << QByteArray();
    QTest::newRow("fresh, no file") << false << -1 << QByteArray();
    QTest::newRow("resume a missing file") << true << -1 << QByteArray("bytes=0-");
    QTest::newRow("resume an empty file") << true << 0 << QByteArray("bytes=0-");
    QTest::newRow("resume a part") << true << 1234 << QByteArray("bytes=1234-");
}

void tst_netdlfiles::requests()
{
    QFETCH(bool, resume);
    QFETCH(int, onDisk);
    QFETCH(QByteArray, range);
    const QByteArray whole = serverBytes(blob(5000));
    // In the rows without an old file the folders "deep/er" do not exist yet, so the download has
    // to create them.
    const QString local = m_dir->file(QStringLiteral("deep/er/file.bin"));
    if (onDisk >= 0) {
        // An old file that is not the server's: a fresh start must not keep any of it.
        QByteArray old = resume ? whole.left(onDisk) : QByteArray(onDisk, 'x');
        // In the resume rows the old content is a true beginning of the server's file, so the
        // joined result can be compared with the whole.
        QVERIFY(m_dir->write(QStringLiteral("deep/er/file.bin"), old));
    }

    Transfer t;
    QVERIFY(t.start(m_cloud->url() + blob(5000), resume, local));
    QVERIFY(t.waitForEnd());
    QCOMPARE(t.over.size(), 1);
    QCOMPARE(t.over.first().at(0).toString(), local);
    QCOMPARE(t.over.first().at(1).toString(), QStringLiteral("item"));
    QCOMPARE(t.over.first().at(2).toString(), QStringLiteral("kind"));
    QCOMPARE(m_dir->read(QStringLiteral("deep/er/file.bin")), whole);

    const QJsonArray log = m_cloud->log(QStringLiteral("files"));
    // One request must be enough; a hidden retry would also leave the right file behind and would
    // go unnoticed without this check.
    QCOMPARE(log.size(), 1);
    const QJsonObject headers = headersOf(log.at(0));
    QCOMPARE(headers.value(QStringLiteral("range")).toString().toLatin1(), range);
    // The connection header belongs to resumed requests only, and there it must be "close".
    QCOMPARE(headers.contains(QStringLiteral("connection")), resume);
    if (resume)
        QCOMPARE(headers.value(QStringLiteral("connection")).toString(), QStringLiteral("close"));
    QCOMPARE(headers.value(QStringLiteral("content-type")).toString(), QStringLiteral("application/octet-stream"));
    QCOMPARE(t.progress.last(), 100.0f);
}

// The first row uses the server's own answer to a range past the end, the other two force a 416
// with and without a page attached.
void tst_netdlfiles::completeFileAnswered416_data()
{
    QTest::addColumn<bool>("faulty");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("plain 416") << false << QByteArray();
    QTest::newRow("416 with a body") << true << QByteArray("<html>range not satisfiable</html>");
    QTest::newRow("416 without a body") << true << QByteArray();
}

void tst_netdlfiles::completeFileAnswered416()
{
    QFETCH(bool, faulty);
    QFETCH(QByteArray, body);
    const QByteArray whole = serverBytes(blob(3000));
    // All 3000 bytes are there, so the resume asks for "bytes=3000-" while the last byte has
    // number 2999. The server can only refuse that, and the refusal has to count as completion.
    QVERIFY(m_dir->write(QStringLiteral("f.bin"), whole));
    if (faulty)
        QVERIFY(fault(blob(3000), QStringLiteral("range-416"), QUrlQuery(), body));

    Transfer t;
    QVERIFY(t.start(m_cloud->url() + blob(3000), true, m_dir->file(QStringLiteral("f.bin"))));
    QVERIFY(t.waitForEnd());
    QCOMPARE(t.over.size(), 1);
    QCOMPARE(t.error.size(), 0);
    // The body of the 416 answer must not be appended to the finished file.
    QCOMPARE(m_dir->read(QStringLiteral("f.bin")), whole);
    QCOMPARE(m_cloud->log(QStringLiteral("files")).size(), 1);
}

void tst_netdlfiles::resumedProgressStartsAtShareOnDisk()
{
    const QByteArray whole = serverBytes(blob(400000));
    // 300000 of 400000 bytes are 75 percent, which is where the progress has to begin.
    QVERIFY(m_dir->write(QStringLiteral("f.bin"), whole.left(300000)));
    QUrlQuery slow;
    slow.addQueryItem(QStringLiteral("after"), QStringLiteral("20000"));
    slow.addQueryItem(QStringLiteral("interval"), QStringLiteral("5"));
    // The missing 100000 bytes arrive in pieces of 20000, giving several progress reports to
    // compare.
    QVERIFY(fault(blob(400000), QStringLiteral("trickle"), slow));

    Transfer t;
    QVERIFY(t.start(m_cloud->url() + blob(400000), true, m_dir->file(QStringLiteral("f.bin"))));
    QVERIFY(t.waitForEnd());
    QCOMPARE(t.over.size(), 1);
    QVERIFY(t.progress.size() >= 3);
    // Counting the new bytes alone would start near 20 percent, as 20000 of 100000.
    QVERIFY2(t.progress.first() >= 75.0f && t.progress.first() < 100.0f,
             qPrintable(QString::number(t.progress.first())));
    // Progress may stand still but must not go back.
    for (int i = 1; i < t.progress.size(); ++i)
        QVERIFY(t.progress.at(i) >= t.progress.at(i - 1));
    QCOMPARE(t.progress.last(), 100.0f);
    QCOMPARE(m_dir->read(QStringLiteral("f.bin")), whole);
}

void tst_netdlfiles::wholeFileForRangeRestartsTheFile()
{
    const QByteArray whole = serverBytes(blob(6000));
    QVERIFY(m_dir->write(QStringLiteral("f.bin"), whole.left(2500)));
    // The server ignores the range and sends the file from its first byte. Appending that to the
    // 2500 bytes on disk would give 8500 instead of 6000, so the file has to be started over.
    QVERIFY(fault(blob(6000), QStringLiteral("whole-file")));

    Transfer t;
    QVERIFY(t.start(m_cloud->url() + blob(6000), true, m_dir->file(QStringLiteral("f.bin"))));
    QVERIFY(t.waitForEnd());
    QCOMPARE(t.over.size(), 1);
    QCOMPARE(m_dir->read(QStringLiteral("f.bin")), whole);
    // The old 2500 bytes must not be counted on top of the new ones, which could push the share
    // over 100 percent.
    QVERIFY(t.progress.first() <= 100.0f);
}

void tst_netdlfiles::replyWithoutLengthCompletesThroughRetry()
{
    const QByteArray whole = serverBytes(blob(9000));
    QVERIFY(fault(blob(9000), QStringLiteral("no-length")));

    Transfer t;
    QVERIFY(t.start(m_cloud->url() + blob(9000), false, m_dir->file(QStringLiteral("f.bin"))));
    QVERIFY(t.waitForEnd());
    QCOMPARE(t.over.size(), 1);
    QCOMPARE(t.error.size(), 0);
    QCOMPARE(m_dir->read(QStringLiteral("f.bin")), whole);
    // The first answer had no length; the resumed retry learnt from 416 that all is there.
    const QJsonArray log = m_cloud->log(QStringLiteral("files"));
    QCOMPARE(log.size(), 2);
    // The transfer was started without resume, yet its retry continues from the 9000 bytes already
    // received.
    QCOMPARE(headersOf(log.at(1)).value(QStringLiteral("range")).toString(), QStringLiteral("bytes=9000-"));
    // A percentage needs a known total, so no report at all is accepted too.
    QVERIFY(t.progress.isEmpty() || t.progress.last() == 100.0f);
}

void tst_netdlfiles::steadyTrickleNeverTimesOut()
{
    const QByteArray whole = serverBytes(blob(20000));
    QUrlQuery slow;
    slow.addQueryItem(QStringLiteral("after"), QStringLiteral("1000"));
    slow.addQueryItem(QStringLiteral("interval"), QStringLiteral("60"));
    QVERIFY(fault(blob(20000), QStringLiteral("trickle"), slow));

    // Twenty pieces 60 ms apart: far longer than the 400 ms watchdog, never silent that long.
    Transfer t;
    QVERIFY(t.start(m_cloud->url() + blob(20000), false, m_dir->file(QStringLiteral("f.bin"))));
    QVERIFY(t.waitForEnd());
    QCOMPARE(t.over.size(), 1);
    // The whole transfer takes about 1200 ms, three times the watchdog interval. No stop and a
    // single request show that arriving data starts the watchdog's count again.
    QCOMPARE(t.stoped.size(), 0);
    QCOMPARE(m_cloud->log(QStringLiteral("files")).size(), 1);
    QCOMPARE(m_dir->read(QStringLiteral("f.bin")), whole);
}

void tst_netdlfiles::stalls_data()
{
    QTest::addColumn<int>("after");       // bytes each request sends before stalling
    QTest::addColumn<int>("times");       // stalling requests, 0: all
    QTest::addColumn<bool>("completes");
    QTest::addColumn<int>("requests");
    // Three stalled requests and the fourth that succeeds.
    QTest::newRow("three stalls retried") << 0 << 3 << true << 4;
    // The first request and its three retries all stall, and then the transfer gives up.
    QTest::newRow("fourth stall fails") << 0 << 0 << false << 4;
    // Each request brings 1000 bytes before it stalls: seven stalls, never four in a row.
    QTest::newRow("data between stalls") << 1000 << 0 << true << 8;
}

// The limit of three retries counts stalls in a row. In the last row every request brings 1000 new
// bytes, so the count starts again each time and the eighth request delivers the end of the 8000.
void tst_netdlfiles::stalls()
{
    QFETCH(int, after);
    QFETCH(int, times);
    QFETCH(bool, completes);
    QFETCH(int, requests);
    const QByteArray whole = serverBytes(blob(8000));
    QUrlQuery stall;
    stall.addQueryItem(QStringLiteral("after"), QString::number(after));
    if (times > 0)
        stall.addQueryItem(QStringLiteral("times"), QString::number(times));
    QVERIFY(fault(blob(8000), QStringLiteral("stall"), stall));

    Transfer t;
    QVERIFY(t.start(m_cloud->url() + blob(8000), false, m_dir->file(QStringLiteral("f.bin"))));
    QVERIFY(t.waitForEnd());
    const QJsonArray log = m_cloud->log(QStringLiteral("files"));
    QCOMPARE(log.size(), requests);
    // One stop signal for each stalled request: 3, 4 and 7 for the three rows.
    QCOMPARE(t.stoped.size(), requests - (completes ? 1 : 0));
    for (int i = 1; i < log.size(); ++i) {
        QVERIFY(headersOf(log.at(i)).contains(QStringLiteral("range")));
        // Each retry continues where the data ended. With 1000 bytes per request the fourth one, i
        // = 3, asks for "bytes=3000-"; with 0 bytes every retry asks for "bytes=0-".
        QCOMPARE(headersOf(log.at(i)).value(QStringLiteral("range")).toString(),
                 QStringLiteral("bytes=%1-").arg(qMin(8000, i * after)));
    }
    if (completes) {
        QCOMPARE(t.over.size(), 1);
        QCOMPARE(m_dir->read(QStringLiteral("f.bin")), whole);
    } else {
        QCOMPARE(t.error.size(), 1);
        QCOMPARE(t.over.size(), 0);
        QCOMPARE(t.errorText(), QStringLiteral("Error: request time out, network connection error."));
    }
}

void tst_netdlfiles::redirects_data()
{
    QTest::addColumn<QString>("location");     // empty: the same address
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("completes");
    QTest::addColumn<int>("requests");
    QTest::newRow("to another file") << blob(2000) << QByteArray() << true << 2;
    QTest::newRow("with a body") << blob(2000) << QByteArray("<html>moved</html>") << true << 2;
    QTest::newRow("absolute address") << QStringLiteral("@") + blob(2000) << QByteArray() << true << 2;
    // Ten times back to itself stop the following; the watchdog then treats it as a stall,
    // and each of the three retries meets the same loop.
    QTest::newRow("to the same address") << QString() << QByteArray("<p>again</p>") << false << 44;
}

void tst_netdlfiles::redirects()
{
    QFETCH(QString, location);
    QFETCH(QByteArray, body);
    QFETCH(bool, completes);
    QFETCH(int, requests);
    location.replace(QLatin1Char('@'), m_cloud->url());
    const QByteArray target = serverBytes(blob(2000));
    QUrlQuery where;
    // Without a location the fault redirects to the requested address itself, which makes the loop
    // of the last row.
    if (!location.isEmpty())
        where.addQueryItem(QStringLiteral("location"), location);
    QVERIFY(fault(blob(1000), QStringLiteral("redirect"), where, body));

    Transfer t;
    QVERIFY(t.start(m_cloud->url() + blob(1000), false, m_dir->file(QStringLiteral("f.bin"))));
    QVERIFY(t.waitForEnd());
    // In the loop one attempt makes 11 requests, the first and ten followed redirects. Four
    // attempts, the first and three retries, make 44.
    QCOMPARE(m_cloud->log(QStringLiteral("files")).size(), requests);
    if (completes) {
        QCOMPARE(t.over.size(), 1);
        // The file holds the bytes of the redirect's destination and nothing of the page sent
        // along with the redirect.
        QCOMPARE(m_dir->read(QStringLiteral("f.bin")), target);
    } else {
        QCOMPARE(t.errorText(), QStringLiteral("Error: request time out, network connection error."));
        // Not even the "<p>again</p>" of the loop may reach the file.
        QCOMPARE(m_dir->read(QStringLiteral("f.bin")), QByteArray());
    }
}

void tst_netdlfiles::retryStartsFromFirstAddress()
{
    const QByteArray target = serverBytes(blob(2000));
    QUrlQuery where;
    where.addQueryItem(QStringLiteral("location"), blob(2000));
    QVERIFY(fault(blob(1000), QStringLiteral("redirect"), where));
    QUrlQuery once;
    once.addQueryItem(QStringLiteral("after"), QStringLiteral("500"));
    once.addQueryItem(QStringLiteral("times"), QStringLiteral("1"));
    // The second address stalls once, after 500 bytes, so the retry happens when a redirect has
    // already been followed.
    QVERIFY(fault(blob(2000), QStringLiteral("stall"), once));

    Transfer t;
    QVERIFY(t.start(m_cloud->url() + blob(1000), false, m_dir->file(QStringLiteral("f.bin"))));
    QVERIFY(t.waitForEnd());
    QCOMPARE(t.over.size(), 1);
    // The retry asks the original address again and is redirected anew instead of going straight
    // to the second one. The range has to survive that redirect, as the fourth request shows.
    QCOMPARE(pathsOf(m_cloud->log(QStringLiteral("files"))),
             (QStringList{blob(1000), blob(2000), blob(1000), blob(2000)}));
    QCOMPARE(headersOf(m_cloud->log(QStringLiteral("files")).at(3)).value(QStringLiteral("range")).toString(),
             QStringLiteral("bytes=500-"));
    QCOMPARE(m_dir->read(QStringLiteral("f.bin")), target);
}

// The part of the type after the last '/' replaces ".php" at the end of the file name. Parameters
// after ';' are cut first, and folders keep their names.
void tst_netdlfiles::phpNameTakesContentType_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zip") << "/a/get.php" << QByteArray("application/zip") << "/a/get.zip";
    QTest::newRow("parameters cut") << "/a/get.php" << QByteArray("application/zip; charset=binary") << "/a/get.zip";
    QTest::newRow("folder keeps its name") << "/x.php/get.php" << QByteArray("image/png") << "/x.php/get.png";
    QTest::newRow("only the folder") << "/x.php/get" << QByteArray("application/zip") << "/x.php/get";
    // "x-zip" contains a '-', so it gives no usable suffix and the path stays as it is.
    QTest::newRow("not letters and digits") << "/a/get.php" << QByteArray("application/x-zip") << "/a/get.php";
    // Only "evil" remains of this type, so the dots and slashes cannot change the folder.
    QTest::newRow("a path in the type") << "/a/get.php" << QByteArray("a/../../evil") << "/a/get.evil";
    QTest::newRow("no type") << "/a/get.php" << QByteArray() << "/a/get.php";
}

void tst_netdlfiles::phpNameTakesContentType()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, contentType);
    QFETCH(QString, expected);
    // Tests the two static functions together, without a transfer.
    QCOMPARE(NetDLFiles::phpRenamedPath(path, NetDLFiles::contentSuffix(contentType)), expected);
}

void tst_netdlfiles::phpDownloadEndsUnderNewName()
{
    const QByteArray whole = serverBytes(blob(1500));
    QUrlQuery type;
    type.addQueryItem(QStringLiteral("type"), QStringLiteral("application/zip"));
    QVERIFY(fault(blob(1500), QStringLiteral("type"), type));

    Transfer t;
    // What counts is the local name "get.php"; the address itself ends in ".bin".
    QVERIFY(t.start(m_cloud->url() + blob(1500), false, m_dir->file(QStringLiteral("get.php"))));
    QVERIFY(t.waitForEnd());
    QCOMPARE(t.over.size(), 1);
    // The signal must report the name the file ended up with, because the receiver finds no file
    // under the one it asked for.
    QCOMPARE(t.over.first().at(0).toString(), m_dir->file(QStringLiteral("get.zip")));
    QVERIFY(!m_dir->exists(QStringLiteral("get.php")));
    QCOMPARE(m_dir->read(QStringLiteral("get.zip")), whole);
}

// The code in the text is not the HTTP status: 500 is reported as 401 and 503 as 403, while 404
// has a text of its own. A connection cut after 3000 of 7000 bytes fails too, but what had arrived
// stays on disk.
void tst_netdlfiles::errorTexts_data()
{
    QTest::addColumn<QString>("kind");       // empty: a port nobody listens on
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kept");           // bytes left on disk
    QTest::newRow("refused port") << QString() << 0 << "Error:Download error:Unknow error, code:1" << 0;
    QTest::newRow("404") << "status" << 404 << "Error:Download error:Url is valid, content not found." << 0;
    QTest::newRow("500") << "status" << 500 << "Error:Download error:Unknow error, code:401" << 0;
    QTest::newRow("503") << "status" << 503 << "Error:Download error:Unknow error, code:403" << 0;
    QTest::newRow("cut short") << "cut" << 0 << "Error:Download error:Unknow error, code:2" << 3000;
}

void tst_netdlfiles::errorTexts()
{
    QFETCH(QString, kind);
    QFETCH(int, status);
    QFETCH(QString, text);
    QFETCH(int, kept);
    QString url = m_cloud->url() + blob(7000);
    if (kind.isEmpty()) {
        QTcpServer probe;
        // Listening without a port number makes the system choose a free one. Once the probe is
        // closed, nothing answers there and the connection is refused.
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        url = QStringLiteral("http://127.0.0.1:%1/files/x.bin").arg(probe.serverPort());
        probe.close();
    } else {
        QUrlQuery extra;
        extra.addQueryItem(QStringLiteral("status"), QString::number(status));
        // The same number serves twice: it tells the server where to cut and the final check how
        // many bytes to expect.
        extra.addQueryItem(QStringLiteral("after"), QString::number(kept));
        // An error page must never reach the file.
        QVERIFY(fault(blob(7000), kind, extra, "<html>error page</html>"));
    }

    Transfer t;
    QVERIFY(t.start(url, false, m_dir->file(QStringLiteral("f.bin"))));
    QVERIFY(t.waitForEnd());
    QCOMPARE(t.over.size(), 0);
    QCOMPARE(t.error.size(), 1);
    QCOMPARE(t.error.first().at(0).toString(), QStringLiteral("item"));
    QCOMPARE(t.errorText(), text);
    // For the status rows this is 0, since the error page is not file content; for the cut row it
    // is 3000.
    QCOMPARE(m_dir->read(QStringLiteral("f.bin")).size(), kept);
}

void tst_netdlfiles::refusedStarts_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("local");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "" << "f.bin" << "Error:Url cannot be empty.";
    // The bracket of the IPv6 address is not closed, so the URL cannot be parsed.
    QTest::newRow("invalid") << "http://[::1" << "f.bin" << "Error:Invalid URL.";
    QTest::newRow("no path") << "http://127.0.0.1:9" << "f.bin" << "Error:URL has no path.";
    // The address is fine here, but the local name is an existing folder and cannot be opened for
    // writing.
    QTest::newRow("folder as file") << "@/files/blob/10.bin" << "folder" << "Error:Open File error.";
}

void tst_netdlfiles::refusedStarts()
{
    QFETCH(QString, url);
    QFETCH(QString, local);
    QFETCH(QString, text);
    url.replace(QLatin1Char('@'), m_cloud->url());
    QVERIFY(QDir().mkpath(m_dir->file(QStringLiteral("folder"))));
    Transfer t;
    // These errors are found before anything is sent. start() returns false and has already
    // emitted the error, which is why the spy is read without waiting.
    QVERIFY(!t.start(url, false, m_dir->file(local)));
    QCOMPARE(t.error.size(), 1);
    QCOMPARE(t.errorText(), text);
    QCOMPARE(m_cloud->log(QStringLiteral("files")).size(), 0);
}

void tst_netdlfiles::abortKeepsPartialFileAndOnlyStops()
{
    const QByteArray whole = serverBytes(blob(100000));
    QUrlQuery slow;
    slow.addQueryItem(QStringLiteral("after"), QStringLiteral("1000"));
    slow.addQueryItem(QStringLiteral("interval"), QStringLiteral("30"));
    QVERIFY(fault(blob(100000), QStringLiteral("trickle"), slow));

    Transfer t;
    QVERIFY(t.start(m_cloud->url() + blob(100000), false, m_dir->file(QStringLiteral("f.bin"))));
    // Waits for data on disk and not for a signal, so the abort falls in the middle of the file.
    // This works only because received pieces are written out while the transfer runs.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(m_dir->file(QStringLiteral("f.bin"))).size() >= 3000, WaitMs);
    t.files.abortTransfer();
    // The stop is reported from within abortTransfer(), with no event loop in between.
    QCOMPARE(t.stoped.size(), 1);
    const QByteArray partial = m_dir->read(QStringLiteral("f.bin"));
    QVERIFY(partial.size() >= 3000 && partial.size() < whole.size());
    // What is kept must be an exact beginning of the file, otherwise a later resume would build on
    // wrong bytes.
    QCOMPARE(partial, whole.left(partial.size()));

    // Past the watchdog and the retry delay: nothing more is asked or reported.
    QTest::qWait(NetDLFiles::watchdogInterval() + NetDLFiles::retryDelay() + 100);
    // With the times from init() about 520 ms have passed (400 + 20 + 100), enough for a forgotten
    // timer to have sent a second request.
    QCOMPARE(m_cloud->log(QStringLiteral("files")).size(), 1);
    QCOMPARE(t.stoped.size(), 1);
    QCOMPARE(t.over.size() + t.error.size(), 0);
    QCOMPARE(m_dir->read(QStringLiteral("f.bin")), partial);
}

void tst_netdlfiles::textsAreTranslated()
{
    QTranslator chinese;
    QVERIFY(chinese.load(QStringLiteral(":/images/deskTop_eng_ch.qm")));
    // Installed before the transfer starts, because the first text is produced inside start()
    // itself.
    QCoreApplication::installTranslator(&chinese);
    Transfer t;
    QVERIFY(!t.start(QString(), false, m_dir->file(QStringLiteral("f.bin"))));
    QUrlQuery notFound;
    notFound.addQueryItem(QStringLiteral("status"), QStringLiteral("404"));
    QVERIFY(fault(blob(100), QStringLiteral("status"), notFound));
    QVERIFY(t.start(m_cloud->url() + blob(100), false, m_dir->file(QStringLiteral("f.bin"))));
    // waitForEnd() would return at once here, as the refused start has already left one error in
    // the spy; hence the wait for the second.
    QVERIFY(QTest::qWaitFor([&t] { return t.error.size() == 2; }, WaitMs));
    QCoreApplication::removeTranslator(&chinese);
    QCOMPARE(t.error.at(0).at(1).toString(), QStringLiteral("错误：地址不能为空。"));
    QCOMPARE(t.error.at(1).at(1).toString(), QStringLiteral("错误：下载出错：地址有效，但找不到内容。"));
}

void tst_netdlfiles::transfersRunSideBySide()
{
    // Five at once on the one multi handle: one stopped, one deleted on its way, the
    // others complete with their own bytes.
    QList<QByteArray> wholes;
    for (int i = 0; i < 5; ++i)
        wholes << serverBytes(blob(300000 + i));
    QUrlQuery slow;
    slow.addQueryItem(QStringLiteral("after"), QStringLiteral("4096"));
    slow.addQueryItem(QStringLiteral("interval"), QStringLiteral("20"));
    // 300000 bytes in pieces of 4096, one every 20 ms, take about a second and a half, so these
    // two are still running when they are stopped and deleted.
    QVERIFY(fault(blob(300000), QStringLiteral("trickle"), slow));
    QVERIFY(fault(blob(300001), QStringLiteral("trickle"), slow));

    // Held by pointer, since a Transfer contains a QObject and can be neither copied nor moved
    // when the vector grows.
    std::vector<std::unique_ptr<Transfer>> transfers;
    for (int i = 0; i < 5; ++i) {
        transfers.push_back(std::make_unique<Transfer>());
        QVERIFY(transfers.back()->start(m_cloud->url() + blob(300000 + i), false,
                                        m_dir->file(QStringLiteral("f%1.bin").arg(i))));
    }
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(m_dir->file(QStringLiteral("f1.bin"))).size() > 0, WaitMs);
    transfers[0]->files.abortTransfer();
    // Destroys the transfer while its data is still arriving; the remaining ones must not be
    // disturbed.
    transfers[1].reset();
    for (int i = 2; i < 5; ++i) {
        QVERIFY(transfers[size_t(i)]->waitForEnd());
        QCOMPARE(transfers[size_t(i)]->over.size(), 1);
        QCOMPARE(m_dir->read(QStringLiteral("f%1.bin").arg(i)), wholes.at(i));
    }
    QCOMPARE(transfers[0]->stoped.size(), 1);
    // A stopped transfer has neither completed nor failed, so both spies stay empty. That also
    // lets waitForEnd() work when the same object is started again below.
    QCOMPARE(transfers[0]->over.size() + transfers[0]->error.size(), 0);

    // The stopped one resumes from what it kept.
    const qint64 kept = QFileInfo(m_dir->file(QStringLiteral("f0.bin"))).size();
    QVERIFY(kept > 0 && kept < wholes.at(0).size());
    // Lifts the slow delivery for this one file, so the resumed part arrives at full speed.
    QVERIFY(m_cloud->clearFault(QStringLiteral("files:") + blob(300000)));
    QVERIFY(transfers[0]->start(m_cloud->url() + blob(300000), true, m_dir->file(QStringLiteral("f0.bin"))));
    QVERIFY(transfers[0]->waitForEnd());
    QCOMPARE(m_dir->read(QStringLiteral("f0.bin")), wholes.at(0));
}

void tst_netdlfiles::fullDiskFailsTheTransfer()
{
    // On Linux /dev/full can be opened normally, but each write to it fails as if the disk had no
    // room left.
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        QSKIP("no /dev/full here");
    // Through a link of the test's own: only the link could ever be removed.
    QVERIFY(QFile::link(QStringLiteral("/dev/full"), m_dir->file(QStringLiteral("full.bin"))));
    Transfer t;
    // Also makes the warning a requirement: Qt Test fails the test if the expected message does
    // not appear.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("writing .* failed")));
    // Opening succeeds, so start() returns true and the failure comes later, with the first data
    // written. It is reported with the same text as a file that cannot be opened.
    QVERIFY(t.start(m_cloud->url() + blob(50000), true, m_dir->file(QStringLiteral("full.bin"))));
    QVERIFY(t.waitForEnd());
    QCOMPARE(t.over.size(), 0);
    QCOMPARE(t.errorText(), QStringLiteral("Error:Open File error."));
}

KOVA_TEST_MAIN(tst_netdlfiles)
#include "tst_netdlfiles.moc"
