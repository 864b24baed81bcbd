/*
 * Drives the real uploader against a local cloud server and checks both ends: the requests the
 * server logged and the reports and errors the uploader signalled. One server serves the whole
 * run, while the upload place, uploader and signal spies are renewed around each test. A typical
 * test makes a file, sets any server fault, starts the upload, waits for an end while the event
 * loop runs, then compares the operations, body sizes, reported results and stored bytes. Faults
 * must be set before the start, and the wait helper needs the shared uploader and its error spy to
 * exist.
 */
#include "recording/HttpUploadFunc.h"
#include "recording/UploadReply.h"
#include "recording/UploadTask.h"
#include "tests/recording/UploadPlace.h"
#include "tests/support/KovaTest.h"

#include <QDir>
#include <QRegularExpression>
#include <QSignalSpy>

#include <memory>

// The chunked upload against localcloud: what goes on the wire, the server's answers
// and faults, pause, cancel, resume and the log.
class tst_httpupload : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void lessonGoesUpInChunksAtTheServersOffsets();
    void laterRequestsKeepEarlierHeaders();
    void resumeAsksTheOffset();
    void serverFaults_data();
    void serverFaults();
    void startCodes_data();
    void startCodes();
    void silenceAndALateAnswer();
    void pauseReportsTheFractionFromBefore();
    void cancelDuringAChunk_data();
    void cancelDuringAChunk();
    void cancelBeforeAnyStart();
    void logRecords();
    void webAddressRules_data();
    void webAddressRules();
    void replyFields();
    void uploadSizes();

private:
    HttpUploadFunc *videoUploader();
    bool waitForEnd(int ms = 20000);

    // Declared in order of dependence, so that reverse destruction takes the spies first, then the
    // uploader, and the server last. The place is built on a raw pointer to the server, so the
    // server has to outlive it.
    std::unique_ptr<LocalCloud> m_cloud;
    std::unique_ptr<UploadPlace> m_place;
    std::unique_ptr<HttpUploadFunc> m_up;
    std::unique_ptr<QSignalSpy> m_reports;
    std::unique_ptr<QSignalSpy> m_errors;
};

namespace {
// With chunks of 262144 bytes this size gives two full chunks and a short one: 262144 + 262144 +
// 75712 = 600000. The expected body sizes and fractions in the tests below follow from it, so
// changing it means recomputing them.
const qint64 LessonBytes = 600000;

// The arguments of one sigRetInform emission in signal order, so that tests can name them instead
// of indexing variants.
struct Report
{
    QString local;
    QString remote;
    int result = 0;
    float fraction = 0;
    QString serverId;
};

// The index must be below the spy's size, so callers check or wait for the number of reports
// first.
Report reportAt(const QSignalSpy &spy, int i)
{
    const QList<QVariant> args = spy.at(i);
    return Report{args.at(0).toString(), args.at(1).toString(), args.at(2).toInt(), args.at(3).toFloat(),
                  args.at(4).toString()};
}

// Takes the third signal argument of each report. Comparing the whole list checks the number and
// order of the reports as well as their values.
QList<int> results(const QSignalSpy &spy)
{
    QList<int> list;
    for (int i = 0; i < spy.size(); ++i)
        list << spy.at(i).at(2).toInt();
    return list;
}

// Filters by operation because the log also holds requests such as init, whose empty body would
// otherwise appear in the list as 0.
QList<int> bodySizes(const QJsonArray &log, const QString &operation)
{
    QList<int> sizes;
    for (const QJsonValue &entry : log) {
        if (UploadPlace::operation(entry) == operation)
            sizes << UploadPlace::bodySize(entry);
    }
    return sizes;
}

// Keeps the order of the headers, so a comparison also fails when the right headers stand in the
// wrong order.
QByteArrayList names(const CurlReply::Headers &headers)
{
    QByteArrayList list;
    for (const auto &header : headers)
        list << header.first;
    return list;
}
}

void tst_httpupload::initTestCase()
{
    // Started once for all tests. If it does not run, the failed check here makes Qt Test skip the
    // test functions rather than let them fail one by one.
    m_cloud = std::make_unique<LocalCloud>();
    QVERIFY2(m_cloud->isRunning(), qPrintable(m_cloud->errorText()));
}

void tst_httpupload::init()
{
    // Qt Test calls init and cleanup around each data row too, so rows of one table do not share a
    // place.
    m_place = std::make_unique<UploadPlace>(m_cloud.get());
}

void tst_httpupload::cleanup()
{
    // The spies go before the uploader they watch, and the uploader goes before the place whose
    // files it may still be using.
    m_reports.reset();
    m_errors.reset();
    m_up.reset();
    m_place.reset();
}

// Replaces the shared uploader and both spies, so a second call within a test starts with empty
// report and error lists. The spies are attached before the caller can start anything, so the
// first report is not missed. The returned pointer stays owned by m_up and dies at the next call
// or in cleanup.
HttpUploadFunc *tst_httpupload::videoUploader()
{
    m_up = std::make_unique<HttpUploadFunc>();
    m_up->setTransferMode(true, QStringLiteral("video"), QString());
    m_reports = std::make_unique<QSignalSpy>(m_up.get(), &HttpUploadFunc::sigRetInform);
    m_errors = std::make_unique<QSignalSpy>(m_up.get(), &HttpUploadFunc::sigErrorNo);
    return m_up.get();
}

// Returns true for a finished upload and for a reported error alike, so callers must look at
// m_errors to tell which it was. False means that neither came within the limit.
bool tst_httpupload::waitForEnd(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        if (m_up->isFinished() || !m_errors->isEmpty())
            return true;
        // Runs the event loop while waiting. A plain sleep would block this thread, and the
        // uploader's replies and timers could not be handled.
        QTest::qWait(10);
    }
    return false;
}

void tst_httpupload::lessonGoesUpInChunksAtTheServersOffsets()
{
    const QString path = m_place->makeFile(QStringLiteral("lesson.flv"), LessonBytes);
    QCOMPARE(videoUploader()->startUpload(path), 0);
    QVERIFY(waitForEnd());
    QVERIFY2(m_errors->isEmpty(), qPrintable(m_errors->value(0).value(1).toString()));

    const QJsonArray log = m_place->uploads();
    // One init and three chunks. The same four steps give the four reports checked below: 4001 for
    // init, 4001 for the first two chunks and 4002 for the last.
    QCOMPARE(m_place->operations(), (QStringList{"init", "upload", "upload", "upload"}));
    const QJsonValue init = log.at(0);
    QCOMPARE(UploadPlace::header(init, "filename"), QStringLiteral("lesson.flv"));
    QCOMPARE(UploadPlace::header(init, "is_trans"), QStringLiteral("true"));
    QCOMPARE(UploadPlace::header(init, "trans_type"), QStringLiteral("video"));
    QCOMPARE(UploadPlace::header(init, "user_id"), QStringLiteral("t1001"));
    QCOMPARE(UploadPlace::header(init, "filesize"), QStringLiteral("600000"));
    QCOMPARE(UploadPlace::header(init, "content-type"), QStringLiteral("application/octet-stream"));
    // The server has not named the file yet, so init carries no new_filename. The dfs_type is
    // absent as well, because the uploader was set up for a transfer with an empty storage type.
    QCOMPARE(UploadPlace::header(init, "new_filename"), QString());
    QCOMPARE(UploadPlace::header(init, "dfs_type"), QString());
    QCOMPARE(UploadPlace::bodySize(init), 0);
    QCOMPARE(bodySizes(log, QStringLiteral("upload")), (QList<int>{262144, 262144, 75712}));

    QCOMPARE(results(*m_reports), (QList<int>{4001, 4001, 4001, 4002}));
    const Report last = reportAt(*m_reports, 3);
    QCOMPARE(last.local, path);
    QVERIFY(last.remote.endsWith(QLatin1String(".flv")));
    QCOMPARE(last.fraction, 1.0f);
    QCOMPARE(last.serverId, QStringLiteral("1"));
    // Report 0 belongs to init, so report 1 is the first chunk's answer: 262144 of 600000 bytes,
    // about 0.437.
    QCOMPARE(reportAt(*m_reports, 1).fraction, float(262144.0 / 600000.0));
    QByteArray held;
    QVERIFY(m_cloud->uploaded(last.remote, &held));
    // Equal bytes prove that the chunks were cut and placed at the right offsets, which the sizes
    // alone would not show.
    QCOMPARE(held, m_place->content(QStringLiteral("lesson.flv")));
    // Complete: nothing more is sent, and a pause now holds at once.
    QCOMPARE(m_up->pauseUpload(), 0);
    // The pause adds a fifth report with result 1. The retrying comparison lets the event loop run
    // in case the report does not come straight from the call.
    QTRY_COMPARE(results(*m_reports).size(), 5);
    QCOMPARE(reportAt(*m_reports, 4).result, 1);
    QCOMPARE(reportAt(*m_reports, 4).fraction, 1.0f);
    QVERIFY(m_errors->isEmpty());
    QCOMPARE(m_place->uploads().size(), 4);
}

void tst_httpupload::laterRequestsKeepEarlierHeaders()
{
    const QString path = m_place->makeFile(QStringLiteral("lesson.flv"), 1000);
    HttpUploadFunc *up = videoUploader();
    QCOMPARE(up->startUpload(path), 0);
    // Read before the event loop runs again, so these are still the headers of init and not of the
    // chunk that follows its answer.
    QCOMPARE(names(up->requestHeaders()),
             (QByteArrayList{"filename", "operate_type", "is_trans", "trans_type", "user_id", "filesize"}));
    QVERIFY(waitForEnd());
    // The chunk set its own headers again, in its order, after the one it kept.
    QCOMPARE(names(up->requestHeaders()), (QByteArrayList{"filename", "user_id", "operate_type", "new_filename",
                                                          "filesize", "is_trans", "trans_type"}));
    const QJsonArray log = m_place->uploads();
    QCOMPARE(UploadPlace::header(log.at(1), "filename"), QStringLiteral("lesson.flv"));
    QCOMPARE(UploadPlace::header(log.at(1), "operate_type"), QStringLiteral("upload"));
    QCOMPARE(UploadPlace::bodySize(log.at(1)), 1000);
}

void tst_httpupload::resumeAsksTheOffset()
{
    const QString path = m_place->makeFile(QStringLiteral("lesson.flv"), LessonBytes);
    // The first run stops after its first chunk: the server holds 262144 bytes.
    QVERIFY(m_place->fault(QStringLiteral("server-error"),
                           {{"op", "upload"}, {"skip", "1"}, {"code", "3009"}, {"msg", "stop"}}));
    videoUploader()->startUpload(path);
    QVERIFY(waitForEnd());
    QCOMPARE(m_errors->size(), 1);
    // Taken from the first uploader before videoUploader() destroys it below. The name is what
    // links the second run to the bytes the server already holds.
    const QString serverName = m_up->serverFileName();
    QVERIFY(!serverName.isEmpty());
    // The fault was set without a limit on its repeats, so it has to be cleared or it could stop
    // the resumed chunks too.
    QVERIFY(m_cloud->clearFault(QStringLiteral("upload")));

    // The log keeps the requests of the first run, so this count is the index of the first request
    // of the resumed one.
    const int before = m_place->uploads().size();
    HttpUploadFunc *again = videoUploader();
    QCOMPARE(again->startUpload(path, serverName), 0);
    QVERIFY(waitForEnd());
    QVERIFY(m_errors->isEmpty());
    const QJsonArray log = m_place->uploads();
    const QJsonValue ask = log.at(before);
    QCOMPARE(UploadPlace::operation(ask), QStringLiteral("get_offset"));
    QCOMPARE(UploadPlace::header(ask, "new_filename"), serverName);
    QCOMPARE(UploadPlace::header(ask, "filesize"), QStringLiteral("600000"));
    QJsonArray rest;
    for (int i = before; i < log.size(); ++i)
        rest.append(log.at(i));
    // From offset 262144 there are 337856 bytes left, which go out as 262144 + 75712. A restart
    // from zero would show three chunks here.
    QCOMPARE(bodySizes(rest, QStringLiteral("upload")), (QList<int>{262144, 75712}));
    // The first report of a resumed run comes from the offset answer, so progress begins at about
    // 0.437 and not at 0.
    QCOMPARE(reportAt(*m_reports, 0).fraction, float(262144.0 / 600000.0));
    QByteArray held;
    QVERIFY(m_cloud->uploaded(serverName, &held));
    QCOMPARE(held, m_place->content(QStringLiteral("lesson.flv")));
}

void tst_httpupload::serverFaults_data()
{
    QTest::addColumn<QString>("kind");
    // Pairs are flattened into one list. As the rows show, "skip" lets that many matching requests
    // through before the fault acts, and "times" limits how often it acts.
    QTest::addColumn<QStringList>("extra");      // name, value, …
    QTest::addColumn<int>("error");              // 0: the upload completes
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("operations");

    const QStringList full = {"init", "upload", "upload", "upload"};
    // With skip 1 the first chunk passes and the second is refused, so the log ends after two
    // uploads and the third chunk is never sent.
    QTest::newRow("'3' code with a message")
        << "server-error" << QStringList{"op", "upload", "skip", "1", "code", "3007", "msg", "disk full"} << 3007
        << "disk full" << QStringList{"init", "upload", "upload"};
    QTest::newRow("another new_filename")
        << "other-name" << QStringList{"op", "upload", "times", "1"} << -13 << "continue"
        << QStringList{"init", "upload"};
    QTest::newRow("not XML") << "not-xml" << QStringList{"op", "init"} << -12 << "" << QStringList{"init"};
    QTest::newRow("malformed XML") << "malformed" << QStringList{"op", "upload"} << -12 << "ready"
                                   << QStringList{"init", "upload"};
    // The second chunk's answer gives an offset 1000 bytes too low. The uploader follows the
    // server's offset, not its own count, and sends those bytes again.
    QTest::newRow("4002 with a short offset")
        << "short-offset" << QStringList{"op", "upload", "skip", "1", "times", "1", "after", "1000"} << 0 << ""
        << full;
    // The third chunk reaches the full size but its answer lacks the completion code. One more
    // upload request follows, which makes five operations in all.
    QTest::newRow("size reached without 4002")
        << "no-complete" << QStringList{"op", "upload", "skip", "2", "times", "1"} << 0 << ""
        << QStringList{"init", "upload", "upload", "upload", "upload"};
    QTest::newRow("no code") << "no-code" << QStringList{"op", "upload", "times", "1"} << 0 << "" << full;
}

void tst_httpupload::serverFaults()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, extra);
    QFETCH(int, error);
    QFETCH(QString, message);
    QFETCH(QStringList, operations);

    QList<QPair<QString, QString>> pairs;
    // Steps by two and stops when no full pair is left, so a name without a value would be
    // dropped.
    for (int i = 0; i + 1 < extra.size(); i += 2)
        pairs.append({extra.at(i), extra.at(i + 1)});
    QVERIFY(m_place->fault(kind, pairs));
    const QString path = m_place->makeFile(QStringLiteral("lesson.flv"), LessonBytes);
    QCOMPARE(videoUploader()->startUpload(path), 0);
    QVERIFY(waitForEnd());
    // Whatever ended it, nothing more is sent afterwards.
    QTest::qWait(50);
    QCOMPARE(m_place->operations(), operations);
    if (error != 0) {
        QCOMPARE(m_errors->size(), 1);
        QCOMPARE(m_errors->at(0).at(0).toString(), path);
        QCOMPARE(m_errors->at(0).at(1).toInt(), error);
        QCOMPARE(m_errors->at(0).at(2).toString(), message);
        // An error ends the run without marking it finished, so the two ends stay distinct for
        // callers.
        QVERIFY(!m_up->isFinished());
        return;
    }
    QVERIFY(m_errors->isEmpty());
    QByteArray held;
    QVERIFY(m_cloud->uploaded(m_up->serverFileName(), &held));
    QCOMPARE(held, m_place->content(QStringLiteral("lesson.flv")));
    // Index 0 is the report for init, so index 1 is the first chunk's answer. A missing code is
    // passed on as 0 and the upload carries on.
    if (kind == QLatin1String("no-code"))
        QCOMPARE(results(*m_reports).value(1), 0);
    // The extra request has no bytes left to send, so its body is empty, and its answer brings the
    // 4002.
    if (kind == QLatin1String("no-complete"))
        QCOMPARE(bodySizes(m_place->uploads(), QStringLiteral("upload")).constLast(), 0);
    // Two chunks end at 524288, but the answer says 523288, so the last body is 600000 - 523288 =
    // 76712 instead of 75712.
    if (kind == QLatin1String("short-offset"))
        QCOMPARE(bodySizes(m_place->uploads(), QStringLiteral("upload")), (QList<int>{262144, 262144, 76712}));
    // Only the real end is reported as complete.
    QCOMPARE(results(*m_reports).count(4002), 1);
}

void tst_httpupload::startCodes_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<int>("code");
    QTest::newRow("transfer without type") << "no trans type" << -7;
    QTest::newRow("storage without type") << "no dfs type" << -8;
    QTest::newRow("empty path") << "empty path" << -10;
    QTest::newRow("missing file") << "missing file" << -9;
    QTest::newRow("nobody logged in") << "no user" << -3;
    QTest::newRow("short user list") << "short list" << -3;
    QTest::newRow("library missing") << "no library" << -4;
    QTest::newRow("library without the entries") << "wrong library" << -5;
    QTest::newRow("no upload address") << "no address" << -6;
}

void tst_httpupload::startCodes()
{
    QFETCH(QString, situation);
    QFETCH(int, code);
    QString path = m_place->makeFile(QStringLiteral("lesson.flv"), 10);
    // A local uploader without spies is enough, because these failures are returned by startUpload
    // itself. No request reaches the upload log in any of the rows.
    HttpUploadFunc up;
    // The other type is filled in on purpose: a transfer needs its own type and does not fall back
    // on the storage one. The next branch checks the reverse.
    if (situation == QLatin1String("no trans type"))
        up.setTransferMode(true, QString(), QStringLiteral("video"));
    else if (situation == QLatin1String("no dfs type"))
        up.setTransferMode(false, QStringLiteral("video"), QString());
    else
        up.setTransferMode(true, QStringLiteral("video"), QString());
    if (situation == QLatin1String("empty path"))
        path.clear();
    if (situation == QLatin1String("missing file"))
        path += QStringLiteral(".gone");
    if (situation == QLatin1String("no user"))
        m_place->dropUser();
    if (situation == QLatin1String("short list"))
        m_place->writeUserList({"t1", "a", "b", "c", "d", "e"});
    QSettings settings(m_place->dir().file(QStringLiteral("TZDesk.conf")), QSettings::IniFormat);
    if (situation == QLatin1String("no library"))
        settings.remove(QStringLiteral("Libraries/Tessaron_NetInterface"));
    // Points the setting at a library other than the network one, so that the row tests missing
    // entry points (-5) apart from a missing library (-4).
    if (situation == QLatin1String("wrong library"))
        settings.setValue(QStringLiteral("Libraries/Tessaron_NetInterface"),
                          qEnvironmentVariable("KOVA_BIN_DIR") + QStringLiteral("/libmplayer.so"));
    // Writes the changes to the file now. Otherwise they could still sit in this QSettings object
    // when startUpload looks for the library.
    settings.sync();
    if (situation == QLatin1String("no address"))
        QVERIFY(m_cloud->setFault(QStringLiteral("getHttpAddr1"), QStringLiteral("wrong-code")));
    QCOMPARE(up.startUpload(path), code);
    QVERIFY(m_place->uploads().isEmpty());
    // The server is shared by all tests, so the fault is taken off again here, whichever row ran.
    m_cloud->clearFault(QStringLiteral("getHttpAddr1"));
    // The path is kept only once the file is known.
    QCOMPARE(up.pauseUpload(), code <= -7 ? -10 : 0);
}

void tst_httpupload::silenceAndALateAnswer()
{
    // The limit of 300 ms lies well below the 900 ms delay used next, so the request times out
    // long before its answer arrives.
    HttpUploadFunc::setRequestTimeoutMs(300);
    const QString path = m_place->makeFile(QStringLiteral("lesson.flv"), LessonBytes);
    // A late answer: the request is given up at the limit and its answer is not looked at.
    QVERIFY(m_place->fault(QStringLiteral("late"), {{"op", "upload"}, {"interval", "900"}}));
    HttpUploadFunc *up = videoUploader();
    up->startUpload(path);
    QVERIFY(waitForEnd());
    QCOMPARE(m_errors->at(0).at(1).toInt(), -1);
    const int reports = m_reports->size();
    // Waits until the late answer has come in and been counted as ignored. Without this wait, the
    // unchanged report and error counts below would prove nothing.
    QTRY_COMPARE_WITH_TIMEOUT(up->ignoredReplies(), 1, 10000);
    QCOMPARE(m_reports->size(), reports);
    QCOMPARE(m_errors->size(), 1);
    QCOMPARE(m_place->operations(), (QStringList{"init", "upload"}));

    // Silence: the same end.
    m_cloud->reset();
    QVERIFY(m_place->fault(QStringLiteral("no-answer"), {{"op", "init"}}));
    videoUploader()->startUpload(path);
    QVERIFY(waitForEnd());
    // A new uploader brought new spies, so entry 0 is the error of this second run and not the
    // earlier timeout.
    QCOMPARE(m_errors->at(0).at(1).toInt(), -1);
    m_cloud->reset();
}

void tst_httpupload::pauseReportsTheFractionFromBefore()
{
    const QString path = m_place->makeFile(QStringLiteral("lesson.flv"), LessonBytes);
    // The pause comes while the last chunk is in flight: its answer completes the file
    // and still reports the pause, with the share confirmed before it.
    QVERIFY(m_place->fault(QStringLiteral("late"), {{"op", "upload"}, {"skip", "2"}, {"interval", "300"}}));
    HttpUploadFunc *up = videoUploader();
    up->startUpload(path);
    // Four operations in the log mean that the server has received the last chunk while its answer
    // is still held back. That is the moment at which the pause has to come.
    QTRY_COMPARE_WITH_TIMEOUT(m_place->operations().size(), 4, 10000);
    QCOMPARE(up->pauseUpload(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(results(*m_reports).constLast(), 1, 10000);
    const Report paused = reportAt(*m_reports, m_reports->size() - 1);
    // Two confirmed chunks make 524288 of 600000 bytes, about 0.874. The last chunk does not
    // count, although the server has it.
    QCOMPARE(paused.fraction, float(524288.0 / 600000.0));
    QVERIFY(!up->isFinished());
    QVERIFY(m_errors->isEmpty());
    QTest::qWait(50);
    QCOMPARE(m_place->uploads().size(), 4);
}

void tst_httpupload::cancelDuringAChunk_data()
{
    QTest::addColumn<bool>("chunkFirst");
    QTest::newRow("chunk's answer first") << true;
    QTest::newRow("cancel's answer first") << false;
}

void tst_httpupload::cancelDuringAChunk()
{
    QFETCH(bool, chunkFirst);
    const QString path = m_place->makeFile(QStringLiteral("lesson.flv"), LessonBytes);
    // Delaying one kind of answer fixes which comes back first: a held cancel lets the chunk's
    // answer win, and a held upload lets the cancel's answer win.
    QVERIFY(m_place->fault(QStringLiteral("late"),
                           {{"op", chunkFirst ? "cancel" : "upload"}, {"interval", "400"}}));
    HttpUploadFunc *up = videoUploader();
    QSignalSpy done(up, &HttpUploadFunc::sigCancelDone);
    // Queued: the cancel goes out right after the next chunk has been posted.
    const int cancelAfter = chunkFirst ? 2 : 1;
    QString serverName;
    // The spy was connected earlier than this lambda and Qt calls slots in connection order, so
    // the size already includes the report being delivered.
    connect(up, &HttpUploadFunc::sigRetInform, this, [&] {
        if (m_reports->size() == cancelAfter) {
            serverName = up->serverFileName();
            // A direct call would cancel from inside the report, before the next chunk is posted,
            // and the overlap under test would not occur.
            QMetaObject::invokeMethod(this, [&] { QCOMPARE(up->cancelUpload(serverName), 0); },
                                      Qt::QueuedConnection);
        }
    });
    up->startUpload(path);
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, 10000);
    const QList<int> seen = results(*m_reports);
    QCOMPARE(seen.constLast(), 4004);
    QCOMPARE(reportAt(*m_reports, m_reports->size() - 1).fraction, 0.0f);
    // The chunk answered first is reported as progress; one answered after the cancel is not.
    QCOMPARE(seen.size(), chunkFirst ? 4 : 2);
    QVERIFY(m_errors->isEmpty());
    // Longer than the 400 ms delay, so a held answer has time to arrive and any request it wrongly
    // caused would show in the log.
    QTest::qWait(500);
    // The chunk and the cancel travel side by side, so the server may read either first.
    const QStringList ops = m_place->operations();
    QCOMPARE(ops.size(), chunkFirst ? 4 : 3);
    QCOMPARE(ops.count(QStringLiteral("upload")), chunkFirst ? 2 : 1);
    QCOMPARE(ops.count(QStringLiteral("cancel")), 1);
    for (const QJsonValue &entry : m_place->uploads()) {
        if (UploadPlace::operation(entry) == QLatin1String("cancel"))
            QCOMPARE(UploadPlace::header(entry, "new_filename"), serverName);
    }
    QByteArray held;
    QVERIFY(!m_cloud->uploaded(serverName, &held));
    // When the cancel wins, the chunk's answer still arrives and is counted as ignored. When the
    // chunk wins, both answers are used and the count stays 0.
    QTRY_COMPARE_WITH_TIMEOUT(up->ignoredReplies(), chunkFirst ? 0 : 1, 10000);
}

void tst_httpupload::cancelBeforeAnyStart()
{
    HttpUploadFunc up;
    // An empty server name is refused at once. The next call shows that a name is enough and that
    // no upload has to be started first.
    QCOMPARE(up.cancelUpload(QString()), -11);
    QSignalSpy done(&up, &HttpUploadFunc::sigCancelDone);
    QCOMPARE(up.cancelUpload(QStringLiteral("M00/00/01/u000001.flv")), 0);
    QVERIFY(done.wait(10000));
    // Only the four headers of a cancel.
    QCOMPARE(names(up.requestHeaders()), (QByteArrayList{"new_filename", "user_id", "operate_type"}));
    const QJsonValue cancel = m_place->uploads().at(0);
    QCOMPARE(UploadPlace::operation(cancel), QStringLiteral("cancel"));
    QCOMPARE(UploadPlace::header(cancel, "user_id"), QStringLiteral("t1001"));
    // Headers carry over between requests of one uploader, but no init ran here, so there is no
    // filename to carry.
    QCOMPARE(UploadPlace::header(cancel, "filename"), QString());
}

void tst_httpupload::logRecords()
{
    const QString path = m_place->makeFile(QStringLiteral("lesson.flv"), 1000);
    // Without the file nothing is logged and no file is made.
    videoUploader()->startUpload(path);
    QVERIFY(waitForEnd());
    QVERIFY(!m_place->dir().exists(QStringLiteral("httpLog.txt")));

    // An existing file switches logging on, even when it is empty.
    QVERIFY(m_place->dir().write(QStringLiteral("httpLog.txt"), QByteArray()));
    // A name outside ASCII shows that paths are written to the log as UTF-8.
    const QString unicodePath = m_place->makeFile(QStringLiteral("课堂.flv"), 1000);
    videoUploader()->startUpload(unicodePath);
    QVERIFY(waitForEnd());
    const QString log = QString::fromUtf8(m_place->dir().read(QStringLiteral("httpLog.txt")));
    QVERIFY2(log.startsWith(QLatin1String("SOFTWARE VERSION: 2.0.1")), qPrintable(log));
    QCOMPARE(log.count(QStringLiteral("SOFTWARE VERSION")), 1);
    // A record starts with the time, then the path with no space between, then a colon and a line
    // feed. The path is escaped because its dots would otherwise match any character.
    const QRegularExpression record(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d")
                                    + QRegularExpression::escape(unicodePath) + QStringLiteral(":\\n"));
    // No line break separates the version text from the first record, so it is cut off by length.
    // Records end in CR LF, so the bare line feed inside one does not split it.
    const QStringList records = log.mid(int(strlen("SOFTWARE VERSION: 2.0.1"))).split(QStringLiteral("\r\n"),
                                                                                        Qt::SkipEmptyParts);
    // init answer, seek, send, chunk answer.
    QCOMPARE(records.size(), 4);
    for (const QString &r : records)
        QVERIFY2(record.match(r).hasMatch(), qPrintable(r));
    QVERIFY(records.at(0).contains(QLatin1String("<root>")));
    QVERIFY(records.at(1).endsWith(unicodePath + QStringLiteral(" seek 0")));
    QVERIFY(records.at(2).endsWith(unicodePath + QStringLiteral("send")));
    QVERIFY(records.at(3).contains(QLatin1String("<code>4002</code>")));
}

void tst_httpupload::webAddressRules_data()
{
    QTest::addColumn<QString>("web");
    QTest::addColumn<QString>("domain");
    QTest::newRow("without http://") << "10.1.2.3:8080" << "http://10.1.2.3:8080";
    QTest::newRow("with http://") << "http://cloud.example" << "http://cloud.example";
    QTest::newRow("with http:// inside") << "xhttp://a" << "xhttp://a";
    QTest::newRow("https is prefixed") << "https://a" << "http://https://a";
    QTest::newRow("empty: the default") << "" << "http://default.example";
}

void tst_httpupload::webAddressRules()
{
    QFETCH(QString, web);
    QFETCH(QString, domain);
    QCOMPARE(uploadDomain(web, QStringLiteral("http://default.example")), domain);
    // Just the row with the empty address goes on to a real upload. The others are settled by the
    // function's result.
    if (!web.isEmpty())
        return;
    // Through the library: a user without a web address uploads to the installation's
    // upload domain (every other test's user has an address without "http://").
    QSettings settings(m_place->dir().file(QStringLiteral("TZDesk.conf")), QSettings::IniFormat);
    settings.setValue(QStringLiteral("UploadDomain"), m_cloud->url());
    settings.sync();
    m_place->setUser(QStringLiteral("t1001"), QString());
    const QString path = m_place->makeFile(QStringLiteral("lesson.flv"), 10);
    QCOMPARE(videoUploader()->startUpload(path), 0);
    QVERIFY(waitForEnd());
    QVERIFY(m_up->isFinished());
}

void tst_httpupload::replyFields()
{
    const UploadReply reply = UploadReply::parse(
        "<root><code>4001</code><offset>12x</offset><new_filename>a.flv</new_filename>"
        "<filepath>p/a.flv</filepath><offset>7</offset><other>x</other></root>");
    QVERIFY(reply.valid);
    QCOMPARE(reply.offset, qint64(7));   // a repeated tag overwrites
    QCOMPARE(reply.filePath, QStringLiteral("p/a.flv"));
    QVERIFY(!reply.hasMsg);
    // An offset that is not wholly a number counts as 0; its leading digits are not used, so "12x"
    // does not become 12.
    QCOMPARE(UploadReply::parse("<root><offset>12x</offset></root>").offset, qint64(0));
    // 64-bit offsets: a recording may pass 4 GiB.
    QCOMPARE(UploadReply::parse("<root><offset>4294967297</offset></root>").offset, qint64(4294967297LL));
    // Being well formed is not enough: an empty root and a different root element are both
    // invalid, just like empty input.
    QVERIFY(!UploadReply::parse("<root/>").valid);
    QVERIFY(!UploadReply::parse("<data><code>4001</code></data>").valid);
    QVERIFY(!UploadReply::parse("").valid);
}

void tst_httpupload::uploadSizes()
{
    // In these cases whole multiples of 1024 come back unchanged and other sizes come back one
    // byte larger, such as 1500 as 1501. The filesize header is exact even so: the 600000-byte
    // lesson, no multiple of 1024, is announced as 600000.
    const QList<QPair<qint64, qint64>> cases = {{0, 0}, {1024, 1024}, {1500, 1501}, {2048, 2048}, {1, 2}};
    for (const auto &c : cases) {
        const QString name = QStringLiteral("f%1").arg(c.first);
        m_place->makeFile(name, c.first);
        QCOMPARE(uploadFileSize(m_place->dir().file(name)), c.second);
    }
    // An empty path and a missing file both give 0, the same as an empty file, so the result
    // cannot tell them apart.
    QCOMPARE(uploadFileSize(QString()), qint64(0));
    QCOMPARE(uploadFileSize(m_place->dir().file(QStringLiteral("gone"))), qint64(0));
}

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// after it or its meta-object code would be missing at link time.
KOVA_TEST_MAIN(tst_httpupload)
#include "tst_httpupload.moc"
