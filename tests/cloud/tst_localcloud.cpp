/*
 * Checks a locally run cloud server from two sides: raw HTTP requests sent through LocalCloud, and
 * wsapi_ library calls whose answers ServiceReply parses. One LocalCloud instance is started
 * before the first test and shared by the rest; before every test it is reset and CloudApi is
 * pointed at its address. Tests may therefore change server state freely, and those that read the
 * request log can compare exact counts and orders. The expected ids, codes and totals belong to
 * the server's fixture data, so a change there has to be matched here.
 */
#include "cloud/CloudApi.h"
#include "cloud/NamedValues.h"
#include "cloud/ServiceReply.h"
#include "cloud/decodeServiceReply.h"
#include "main/ProgramGlobals.h"
#include "netinterface/Tessaron_NetInterface.h"
#include "tests/support/KovaTest.h"
#include "tests/support/LocalCloud.h"

#include <QCryptographicHash>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>

#include <memory>

namespace {

using Headers = LocalCloud::Headers;

// Gives the field's text after transport decoding. ServiceReply::field, used directly in some
// tests, gives it as sent: the first resource's main_title starts with '%' there but reads as
// Chinese text here.
QString decoded(const QDomElement &item, const char *field)
{
    return ServiceReply::decodedField(item, QLatin1String(field));
}

// Adds one entry per item in reply order, even when the item's text is empty. Columns taken from
// the same reply therefore line up by index, which callers use to find the URL and size belonging
// to a suffix.
QStringList column(const ServiceReply &reply, const char *field)
{
    QStringList texts;
    for (const QDomElement &item : reply.items())
        texts << decoded(item, field);
    return texts;
}

// The library takes a count and two parallel arrays of C strings. The local NamedValues owns what
// those arrays point to and so has to stay alive until the call returns.
ServiceReply allResources(const QList<QPair<const char *, QString>> &query)
{
    NamedValues values;
    for (const auto &pair : query)
        values.add(pair.first, pair.second);
    return ServiceReply::fromLibrary(wsapi_getUserAllRes(values.count(), values.names(), values.values()));
}

}

// Qt Test runs the private slots in declaration order and calls init() before each test function
// and each data row. A slot ending in _data supplies the rows for the slot of the same name.
class tst_localcloud : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void helpSaysHowToStart();
    void busyPortIsReported();
    void rangeRequests_data();
    void rangeRequests();
    void resumedDownloadMatchesWhole();
    void chunkedUpload();
    void uploadErrors_data();
    void uploadErrors();
    void uploadFaults();
    void portalPages();
    void logKeepsOrderAndResets();
    void cannedReplyAndUnknownFunction();

    void loginOutcomes_data();
    void loginOutcomes();
    void usersOfEveryType();
    void parentChildren();
    void applicationsOverSeveralPages();
    void updateCheck();
    void resourcesOfEveryKind();
    void resourcePagesAndFilters();
    void videosResolve();
    void syncLists();
    void chaptersBySubject();
    void paidItems();

private:
    // Created once in initTestCase() and shared by all tests, so whatever a test changes on the
    // server lasts until the next reset().
    std::unique_ptr<LocalCloud> m_cloud;
};

// Runs once before the tests. If the server did not start, the failed check stops the whole run
// with the server's own error text, instead of letting every test fail on its connection.
void tst_localcloud::initTestCase()
{
    m_cloud = std::make_unique<LocalCloud>();
    QVERIFY2(m_cloud->isRunning(), qPrintable(m_cloud->errorText()));
}

// A failed reset fails the test about to run, since it would otherwise start from the log and
// purchases of the one before. The domain name is set again each time, so library calls go to this
// server whatever a previous test left behind.
void tst_localcloud::init()
{
    QVERIFY(m_cloud->reset());
    CloudApi::setDomainName(m_cloud->url());
}

// Starts a separate process that only prints its help and ends; the shared server is not involved.
void tst_localcloud::helpSaysHowToStart()
{
    QProcess process;
    process.start(LocalCloud::programPath(), {QStringLiteral("--help")});
    // Returns false after ten seconds and also when the program could not be started, so a missing
    // binary fails here and not at the exit code, which means something only after a normal end.
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitCode(), 0);
    const QString help = QString::fromUtf8(process.readAllStandardOutput());
    QVERIFY(help.contains(QStringLiteral("localcloud --port 8765")));
    QVERIFY(help.contains(QStringLiteral("--port <port>")));
    QVERIFY(help.contains(QStringLiteral("/__fault")));
}

// The shared server already holds its port, so a second instance told to use the same one has to
// give up with a message and a non-zero exit code.
void tst_localcloud::busyPortIsReported()
{
    QProcess process;
    process.start(LocalCloud::programPath(), {QStringLiteral("--port"), QString::number(m_cloud->port())});
    QVERIFY(process.waitForFinished(10000));
    QVERIFY(process.exitCode() != 0);
    QVERIFY(process.readAllStandardError().contains("cannot listen"));

    // The same QProcess can be started again because the first run has finished. This time the
    // port is not a number, which must also end the program with an error.
    process.start(LocalCloud::programPath(), {QStringLiteral("--port"), QStringLiteral("x")});
    QVERIFY(process.waitForFinished(10000));
    QVERIFY(process.exitCode() != 0);
}

// An empty range means that no Range header is sent. The from and length columns describe the
// slice of the 1000-byte file that the body must equal; the 416 rows use length 0 and so demand an
// empty body.
void tst_localcloud::rangeRequests_data()
{
    QTest::addColumn<QByteArray>("range");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentRange");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("length");

    QTest::newRow("whole") << QByteArray() << 200 << QByteArray() << 0 << 1000;
    QTest::newRow("first ten") << QByteArray("bytes=0-9") << 206 << QByteArray("bytes 0-9/1000") << 0 << 10;
    QTest::newRow("from offset") << QByteArray("bytes=990-") << 206 << QByteArray("bytes 990-999/1000") << 990 << 10;
    // A range without a start counts from the end: 1000 - 5 = 995, so bytes 995 to 999 are sent.
    QTest::newRow("last five") << QByteArray("bytes=-5") << 206 << QByteArray("bytes 995-999/1000") << 995 << 5;
    // An end beyond the file is cut to the last byte, 999, which leaves 1000 - 995 = 5 bytes. It
    // is not an error as long as the start lies inside the file.
    QTest::newRow("end past size") << QByteArray("bytes=995-5000") << 206 << QByteArray("bytes 995-999/1000") << 995 << 5;
    QTest::newRow("last byte") << QByteArray("bytes=999-") << 206 << QByteArray("bytes 999-999/1000") << 999 << 1;
    // The last byte is 999, so a start of 1000 leaves nothing to send. A client that resumes a
    // file it already has in full gets this answer, and the size after the slash lets it recognise
    // that.
    QTest::newRow("at size: complete") << QByteArray("bytes=1000-") << 416 << QByteArray("bytes */1000") << 0 << 0;
    QTest::newRow("past size") << QByteArray("bytes=1500-1600") << 416 << QByteArray("bytes */1000") << 0 << 0;
}

void tst_localcloud::rangeRequests()
{
    QFETCH(QByteArray, range);
    QFETCH(int, status);
    QFETCH(QByteArray, contentRange);
    QFETCH(int, from);
    QFETCH(int, length);

    const QString path = QStringLiteral("/files/blob/1000.bin");
    // Fetched anew for each row without a range, as the reference from which the expected slice is
    // cut.
    const QByteArray whole = m_cloud->request("GET", path).body;
    QCOMPARE(whole.size(), 1000);
    Headers headers;
    if (!range.isEmpty())
        headers << qMakePair(QByteArray("Range"), range);
    const LocalCloud::Reply reply = m_cloud->request("GET", path, QByteArray(), headers);
    QCOMPARE(reply.status, status);
    // Header names are looked up in lower case. A header that is absent reads as an empty value,
    // which is what the "whole" row expects.
    QCOMPARE(reply.headers.value("content-range"), contentRange);
    QCOMPARE(reply.body, whole.mid(from, length));
    QCOMPARE(reply.headers.value("accept-ranges"), QByteArray("bytes"));
}

void tst_localcloud::resumedDownloadMatchesWhole()
{
    // A resource file as the client fetches it: a part, then the rest from the bytes on disk.
    ServiceReply page = allResources({{"pagesize", QStringLiteral("100")}});
    // The three columns come from one reply, so the index of the first "doc" suffix also selects
    // its URL and size.
    const QStringList urls = column(page, "main_url");
    const QStringList sizes = column(page, "main_size");
    const int doc = column(page, "main_suffix").indexOf(QStringLiteral("doc"));
    QVERIFY(doc >= 0);
    // Only the path is kept, because request() addresses the running server itself.
    const QString path = QUrl(urls.at(doc)).path();
    const QByteArray whole = m_cloud->request("GET", path).body;
    QCOMPARE(QString::number(whole.size()), sizes.at(doc));
    // Range ends are inclusive: 0-4095 is 4096 bytes, and the next request starts at 4096, so the
    // parts neither overlap nor leave a gap. The file has to be longer than 4096 bytes, or the
    // second request would get 416 instead of 206.
    const QByteArray head = m_cloud->request("GET", path, QByteArray(), {{"Range", "bytes=0-4095"}}).body;
    const LocalCloud::Reply rest = m_cloud->request("GET", path, QByteArray(),
                                                    {{"Range", "bytes=4096-"}});
    QCOMPARE(rest.status, 206);
    QCOMPARE(head + rest.body, whole);
    // Three file requests were made since init(): the whole, the head and the rest. The resource
    // list call is logged under another name and does not count. Index 2 is the resumed request,
    // whose header must have arrived unchanged.
    QCOMPARE(m_cloud->log(QStringLiteral("files")).size(), 3);
    QCOMPARE(m_cloud->log(QStringLiteral("files")).at(2).toObject().value(QStringLiteral("headers"))
                 .toObject().value(QStringLiteral("range")).toString(), QStringLiteral("bytes=4096-"));
}

// Takes one file through a whole upload: init, first chunk, offset query, last chunk, one byte too
// many, cancel. The steps depend on each other, since each uses the name given out by init and the
// bytes stored so far.
void tst_localcloud::chunkedUpload()
{
    // The file is one full chunk plus 1000 bytes, 263144 in all, so it needs exactly two uploads
    // and the second is a short one.
    const int chunk = 262144;
    QByteArray file(chunk + 1000, Qt::Uninitialized);
    // Fills the uninitialized buffer with a pattern that can be checked: 0, 7, 14 and so on,
    // wrapping at 256, so index 37 gives 259 and is stored as 3. As 7 is odd, all 256 byte values
    // occur, including zero.
    for (int i = 0; i < file.size(); ++i)
        file[i] = char(i * 7);
    const QByteArray size = QByteArray::number(file.size());
    // All operations go to the same address as POST; the headers alone say what is meant, and the
    // body carries nothing but file bytes.
    const auto post = [&](const Headers &headers, const QByteArray &body = QByteArray()) {
        const LocalCloud::Reply reply = m_cloud->request("POST", QStringLiteral("/upload"), body, headers);
        QDomDocument doc;
        doc.setContent(reply.body);
        return doc.documentElement();
    };
    // A missing tag gives a null element whose text is empty, so absent and empty look the same
    // here.
    const auto text = [](const QDomElement &root, const char *tag) {
        return root.firstChildElement(QLatin1String(tag)).text();
    };

    const QDomElement init = post({{"filename", "lesson.flv"}, {"operate_type", "init"}, {"is_trans", "true"},
                                   {"trans_type", "video"}, {"user_id", "10002"}, {"filesize", size}});
    QCOMPARE(init.tagName(), QStringLiteral("root"));
    QCOMPARE(text(init, "code"), QStringLiteral("4001"));
    QCOMPARE(text(init, "offset"), QStringLiteral("0"));
    // The server chooses the name and keeps the extension. Later operations have to send this
    // name, not the original one, to reach the file.
    const QByteArray name = text(init, "new_filename").toUtf8();
    QVERIFY(name.endsWith(".flv"));
    QVERIFY(!text(init, "server_id").isEmpty());

    // Both chunks are sent with the same headers. No offset is among them, so the server places
    // each chunk after the bytes it already holds, and chunks must be sent in order.
    const Headers chunkHeaders = {{"user_id", "10002"}, {"operate_type", "upload"}, {"new_filename", name},
                                  {"filesize", size}, {"is_trans", "true"}, {"trans_type", "video"}};
    const QDomElement first = post(chunkHeaders, file.left(chunk));
    QCOMPARE(text(first, "code"), QStringLiteral("4001"));
    // The offset counts the bytes stored so far and is therefore also the position of the next
    // chunk. Code 4001 means that more is expected.
    QCOMPARE(text(first, "offset"), QString::number(chunk));

    // Resuming asks where to go on.
    const QDomElement offset = post({{"filename", "lesson.flv"}, {"new_filename", name}, {"operate_type", "get_offset"},
                                     {"is_trans", "true"}, {"trans_type", "video"}, {"user_id", "10002"},
                                     {"filesize", size}});
    QCOMPARE(text(offset, "offset"), QString::number(chunk));
    QCOMPARE(text(offset, "new_filename").toUtf8(), name);

    // The remaining 1000 bytes bring the stored size to the announced 263144, and the code changes
    // from 4001 to 4002.
    const QDomElement last = post(chunkHeaders, file.mid(chunk));
    QCOMPARE(text(last, "code"), QStringLiteral("4002"));
    QCOMPARE(text(last, "offset"), QString::fromLatin1(size));
    QByteArray received;
    // Reads the stored file back from the server, which proves that the chunks were joined
    // correctly and not merely counted.
    QVERIFY(m_cloud->uploaded(QString::fromUtf8(name), &received));
    QCOMPARE(received, file);

    // More than announced is refused; the file stays as it was.
    QVERIFY(text(post(chunkHeaders, "x"), "code").startsWith(QLatin1Char('3')));
    QVERIFY(m_cloud->uploaded(QString::fromUtf8(name), &received));
    QCOMPARE(received.size(), file.size());

    const QDomElement cancelled = post({{"new_filename", name}, {"user_id", "10002"}, {"operate_type", "cancel"}});
    QCOMPARE(text(cancelled, "code"), QStringLiteral("4004"));
    // Cancelling also removes a file that was already complete.
    QVERIFY(!m_cloud->uploaded(QString::fromUtf8(name), &received));

    // The log tells the operations apart and carries the chunk sizes, not the bytes.
    const QJsonArray log = m_cloud->log(QStringLiteral("upload"));
    // The refused upload is logged as well, hence six entries and three uploads in the list below.
    QCOMPARE(log.size(), 6);
    QStringList operations;
    for (const QJsonValue &entry : log)
        operations << entry.toObject().value(QStringLiteral("headers")).toObject()
                          .value(QStringLiteral("operate_type")).toString();
    QCOMPARE(operations, (QStringList{"init", "upload", "get_offset", "upload", "upload", "cancel"}));
    QCOMPARE(log.at(1).toObject().value(QStringLiteral("bodySize")).toInt(), chunk);
}

// Codes starting with 3 are refusals. An empty offset column means that the reply has no offset
// text.
void tst_localcloud::uploadErrors_data()
{
    QTest::addColumn<Headers>("headers");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("offset");

    // Without operate_type the request is refused before anything else about it matters.
    QTest::newRow("no operation") << Headers{{"user_id", "1"}} << QStringLiteral("3001") << QString();
    QTest::newRow("unknown file") << Headers{{"operate_type", "upload"}, {"new_filename", "M00/none.flv"}}
                                  << QStringLiteral("3004") << QString();
    QTest::newRow("unknown file offset") << Headers{{"operate_type", "get_offset"}, {"new_filename", "x"}}
                                         << QStringLiteral("3004") << QString();
    QTest::newRow("init without size") << Headers{{"operate_type", "init"}, {"filename", "a.jpg"}, {"user_id", "1"}}
                                       << QStringLiteral("3003") << QString();
    // The stored size 0 already equals the announced size 0, so init answers 4002 straight away
    // and no chunk has to follow.
    QTest::newRow("empty file is complete at once")
        << Headers{{"operate_type", "init"}, {"filename", "a.jpg"}, {"user_id", "1"}, {"filesize", "0"}}
        << QStringLiteral("4002") << QStringLiteral("0");
}

// Even a refused request must be answered with well-formed XML that has a msg element, so a client
// can parse all outcomes the same way.
void tst_localcloud::uploadErrors()
{
    QFETCH(Headers, headers);
    QFETCH(QString, code);
    QFETCH(QString, offset);
    QDomDocument doc;
    QVERIFY(doc.setContent(m_cloud->request("POST", QStringLiteral("/upload"), QByteArray(), headers).body));
    QCOMPARE(doc.documentElement().firstChildElement(QStringLiteral("code")).text(), code);
    QCOMPARE(doc.documentElement().firstChildElement(QStringLiteral("offset")).text(), offset);
    QVERIFY(!doc.documentElement().firstChildElement(QStringLiteral("msg")).isNull());
}

// Checks that faults can be switched on per function. None is cleared at the end; the next test
// starts from the reset in init().
void tst_localcloud::uploadFaults()
{
    const Headers init = {{"operate_type", "init"}, {"filename", "a.jpg"}, {"user_id", "1"}, {"filesize", "3"}};
    // The reply still parses, but its root is "result" where a normal one has "root". This serves
    // to test clients that check only for valid XML.
    QVERIFY(m_cloud->setFault(QStringLiteral("upload"), QStringLiteral("wrong-root")));
    QDomDocument doc;
    QVERIFY(doc.setContent(m_cloud->request("POST", QStringLiteral("/upload"), QByteArray(), init).body));
    QCOMPARE(doc.documentElement().tagName(), QStringLiteral("result"));
    // Setting a fault again for the same function replaces the earlier one: now the reply does not
    // parse at all.
    QVERIFY(m_cloud->setFault(QStringLiteral("upload"), QStringLiteral("malformed")));
    QVERIFY(!doc.setContent(m_cloud->request("POST", QStringLiteral("/upload"), QByteArray(), init).body));
    // The status stays 200 while the body is empty, so a client cannot notice this fault from the
    // status alone.
    QVERIFY(m_cloud->setFault(QStringLiteral("files"), QStringLiteral("empty")));
    const LocalCloud::Reply empty = m_cloud->request("GET", QStringLiteral("/files/blob/10.bin"));
    QCOMPARE(empty.status, 200);
    QVERIFY(empty.body.isEmpty());
    // An unknown kind is refused, so a misspelt fault in a test shows up here and does not
    // silently leave the server working normally.
    QVERIFY(!m_cloud->setFault(QStringLiteral("upload"), QStringLiteral("no-such-kind")));
}

void tst_localcloud::portalPages()
{
    const QString page = QStringLiteral("/user/login/cloud_login.php?type=pay_details&user_id=10002&password=abc");
    const LocalCloud::Reply reply = m_cloud->request("GET", page);
    QCOMPARE(reply.status, 200);
    QVERIFY(reply.headers.value("content-type").startsWith("text/html"));
    // The page repeats the requested path and type, which lets a test tell from the content which
    // page was opened.
    QVERIFY(reply.body.contains("/user/login/cloud_login.php"));
    QVERIFY(reply.body.contains("pay_details"));
    for (const char *path : {"/user/register/reg_type.php", "/user/find/find_pass.php", "/sns/", "/"})
        QCOMPARE(m_cloud->request("GET", QLatin1String(path)).status, 200);
    const QJsonArray log = m_cloud->log(QStringLiteral("portal"));
    // One request with a query plus four plain ones. The log splits the query string into named
    // parameters.
    QCOMPARE(log.size(), 5);
    QCOMPARE(log.at(0).toObject().value(QStringLiteral("params")).toObject()
                 .value(QStringLiteral("user_id")).toString(), QStringLiteral("10002"));
}

// Mixes library calls and raw requests to show that both land in one log in the order made.
// Library calls appear under their name without the wsapi_ prefix, raw ones under a group name
// such as "files" or "portal".
void tst_localcloud::logKeepsOrderAndResets()
{
    wsapi_getWebLinks();
    m_cloud->request("GET", QStringLiteral("/files/blob/5.bin"));
    wsapi_getStageByGrade("G0003");
    m_cloud->request("GET", QStringLiteral("/sns/"));
    const QJsonArray log = m_cloud->log();
    QStringList functions;
    // Starting from 0 demands a first number above 0, and the strict comparison also rules out
    // repeated numbers.
    double previous = 0;
    for (const QJsonValue &entry : log) {
        functions << entry.toObject().value(QStringLiteral("function")).toString();
        const double seq = entry.toObject().value(QStringLiteral("seq")).toDouble();
        QVERIFY(seq > previous);
        previous = seq;
    }
    QCOMPARE(functions, (QStringList{"getWebLinks", "files", "getStageByGrade", "portal"}));
    QVERIFY(m_cloud->reset());
    QCOMPARE(m_cloud->log().size(), 0);
}

void tst_localcloud::cannedReplyAndUnknownFunction()
{
    const QByteArray canned = "<data><code>2001</code></data>";
    QVERIFY(m_cloud->setFault(QStringLiteral("userLogin"), QStringLiteral("reply"), QUrlQuery(), canned));
    // The canned bytes must come through the library unchanged, so the comparison is made on the
    // raw text and not on a parsed reply. Code 2001 would be a successful login, which this
    // unknown user could not get otherwise.
    QCOMPARE(QByteArray(wsapi_userLogin("anyone", "x")), canned);
    // The fault stays in force until it is cleared; afterwards the same login is judged normally
    // and fails with 1001.
    QVERIFY(m_cloud->clearFault(QStringLiteral("userLogin")));
    QCOMPARE(ServiceReply::fromLibrary(wsapi_userLogin("anyone", "x")).code(), QStringLiteral("1001"));
    const LocalCloud::Reply unknown = m_cloud->request("POST", QStringLiteral("/wsapi/noSuchCall"), "a1=1");
    QCOMPARE(unknown.status, 404);
}

// A user can log in by name, e-mail address or code. A wrong password and an unknown user share
// code 1001, so the reply does not tell which was wrong, while locked and inactive accounts have
// codes of their own.
void tst_localcloud::loginOutcomes_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<QString>("code");
    QTest::newRow("student") << QByteArray("student") << QByteArray("123456") << QStringLiteral("2001");
    QTest::newRow("teacher by e-mail") << QByteArray("teacher@kova.test") << QByteArray("123456") << QStringLiteral("2001");
    QTest::newRow("parent by code") << QByteArray("P10003") << QByteArray("123456") << QStringLiteral("2001");
    QTest::newRow("headmaster") << QByteArray("headmaster") << QByteArray("123456") << QStringLiteral("2001");
    QTest::newRow("wrong password") << QByteArray("teacher") << QByteArray("654321") << QStringLiteral("1001");
    QTest::newRow("unknown user") << QByteArray("nobody") << QByteArray("123456") << QStringLiteral("1001");
    // constData() of a null QByteArray points to an empty string, so the library receives "" and
    // no null pointer.
    QTest::newRow("empty name") << QByteArray() << QByteArray() << QStringLiteral("1001");
    QTest::newRow("not activated") << QByteArray("inactive") << QByteArray("123456") << QStringLiteral("1003");
    QTest::newRow("locked") << QByteArray("locked") << QByteArray("123456") << QStringLiteral("1002");
}

// Each row is tried with the plain password and with its MD5 hash, and both ways must give the
// same code.
void tst_localcloud::loginOutcomes()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, password);
    QFETCH(QString, code);
    const ServiceReply plain = ServiceReply::fromLibrary(wsapi_userLogin(name.constData(), password.constData()));
    QCOMPARE(plain.code(), code);
    // The hash travels as 32 lower-case hex digits. An empty password still gives a full hash, so
    // the last call never sends an empty one.
    const QByteArray hash = QCryptographicHash::hash(password, QCryptographicHash::Md5).toHex();
    const ServiceReply hashed = ServiceReply::fromLibrary(wsapi_userLoginMD5(name.constData(), hash.constData()));
    QCOMPARE(hashed.code(), code);
    // The server address is part of a successful reply only; a refused login must not carry one.
    if (code == QLatin1String("2001"))
        QCOMPARE(plain.value(QStringLiteral("webip")), m_cloud->host());
    else
        QVERIFY(plain.value(QStringLiteral("webip")).isEmpty());
}

void tst_localcloud::usersOfEveryType()
{
    // This call expects the hash, not the password. The check after the loop confirms that the
    // plain password is refused with 1001.
    const QByteArray hash = QCryptographicHash::hash("123456", QCryptographicHash::Md5).toHex();
    QStringList types;
    for (const char *name : {"student", "teacher", "parent", "headmaster"}) {
        const ServiceReply reply = ServiceReply::fromLibrary(wsapi_getUserAdvanceInfo(name, hash.constData()));
        QVERIFY(reply.succeeded());
        // value(0) gives a null element when the list is empty, so the comparisons below fail in
        // an orderly way where at(0) would assert.
        const QDomElement item = reply.items().value(0);
        types << decoded(item, "user_type");
        QCOMPARE(decoded(item, "user_pwd"), QString::fromLatin1(hash));
        QCOMPARE(decoded(item, "webip"), m_cloud->host());
        // The raw text must be pure ASCII, which shows that names are encoded for transport; the
        // next line makes sure that something is left after decoding.
        QVERIFY(!ServiceReply::field(item, "user_realname").contains(QRegularExpression(QStringLiteral("[^\\x00-\\x7f]"))));
        QVERIFY(!decoded(item, "user_realname").isEmpty());
        QVERIFY(ServiceReply::integer(ServiceReply::field(item, "user_sex")) > 0);
    }
    QCOMPARE(types, (QStringList{"1", "2", "3", "7"}));
    QCOMPARE(ServiceReply::fromLibrary(wsapi_getUserAdvanceInfo("teacher", "123456")).code(), QStringLiteral("1001"));

    // A teacher's grades and subjects; a kindergarten teacher's classes.
    const ServiceReply grades = ServiceReply::fromLibrary(wsapi_getUserGrade("10002"));
    QCOMPARE(column(grades, "type_name"), (QStringList{"一年级", "二年级"}));
    QCOMPARE(column(ServiceReply::fromLibrary(wsapi_getUserGrade("10008")), "type_name"),
             (QStringList{"小班", "大班"}));
    const ServiceReply subjects = ServiceReply::fromLibrary(wsapi_getUserSubject("10002"));
    QCOMPARE(column(subjects, "subjectName"), (QStringList{"语文", "数学"}));
    QCOMPARE(ServiceReply::field(subjects.items().at(0), "subject"), QStringLiteral("GS001"));
    const ServiceReply both = ServiceReply::fromLibrary(wsapi_getUserGradeAndSubject("10002"));
    // The combined reply nests its grades under their own element, so the items are taken from
    // there and not from the root. There are two, as in the separate grade list.
    QCOMPARE(ServiceReply::itemsOf(both.root().firstChildElement(QStringLiteral("grade"))).size(), 2);
    QCOMPARE(column(ServiceReply::fromLibrary(wsapi_getStageByGrade("G0004")), "type_parent"),
             QStringList{"HAI006"});
    QCOMPARE(ServiceReply::fromLibrary(wsapi_getUnreadableMsgCount("10002")).value(QStringLiteral("number")),
             QStringLiteral("3"));
    // The count passed to the library has to match the length of both arrays, as it is all the
    // library knows of their size.
    const char *wealthNames[] = {"userid"};
    const char *wealthValues[] = {"10002"};
    const ServiceReply wealth = ServiceReply::fromLibrary(wsapi_getUserWealth(1, wealthNames, wealthValues));
    QCOMPARE(wealth.value(QStringLiteral("wealth")), QStringLiteral("200"));
    QCOMPARE(wealth.value(QStringLiteral("integral")), QStringLiteral("500"));
}

// The three children differ in how complete their data is, so that clients meet full, empty and
// missing fields.
void tst_localcloud::parentChildren()
{
    const ServiceReply reply = ServiceReply::fromLibrary(wsapi_getChildrenInfoByParentID("10003"));
    QVERIFY(reply.succeeded());
    const QList<QDomElement> rows = reply.items();
    QCOMPARE(rows.size(), 3);
    QCOMPARE(decoded(rows.at(0), "grade_name"), QStringLiteral("三年级"));
    QCOMPARE(decoded(rows.at(1), "class_id"), QString());
    // isNull() tells a missing element from an empty one, which decoded() cannot. The class name
    // of the same child is still there.
    QVERIFY(rows.at(2).firstChildElement(QStringLiteral("grade_name")).isNull());
    QCOMPARE(decoded(rows.at(2), "class_name"), QStringLiteral("一班"));
    // A teacher's id is accepted but has no children: the list is empty.
    QVERIFY(ServiceReply::fromLibrary(wsapi_getChildrenInfoByParentID("10002")).items().isEmpty());
}

void tst_localcloud::applicationsOverSeveralPages()
{
    const ServiceReply count = ServiceReply::fromLibrary(wsapi_getCommonAppList(0, 0, ""));
    // "pagecount" holds the number of applications; the store pages them by 20.
    const int pages = (count.value(QStringLiteral("pagecount")).toInt() + 19) / 20;
    // The division rounds up: 41 applications give 60 / 20 = 3 pages, 40 give 59 / 20 = 2. At
    // least three pages thus means more than 40 applications.
    QVERIFY(pages >= 3);
    // A page size of 0 asks for the count alone.
    QVERIFY(count.items().isEmpty());
    QSet<QString> ids;
    for (int page = 0; page < pages; ++page) {
        // The first argument is the index of the first row, not a page number: 0, 20, 40 and so
        // on.
        const ServiceReply rows = ServiceReply::fromLibrary(wsapi_getCommonAppList(page * 20, 20, ""));
        QVERIFY(rows.succeeded());
        QVERIFY(!rows.items().isEmpty());
        for (const QString &id : column(rows, "application_id"))
            ids.insert(id);
    }
    // The set drops repeated ids, so more than 40 distinct ones prove that the pages do not return
    // the same rows again.
    QVERIFY(ids.size() > 40);
    for (const QString &id : ids)
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{34}$")).match(id).hasMatch());

    // Subject applications filter by stage and subject.
    const ServiceReply math = ServiceReply::fromLibrary(wsapi_getSubjectAppList(0, 20, "HAI006", "GS002"));
    // Needed because the loop below would pass without checking anything if the filter returned no
    // rows.
    QVERIFY(!math.items().isEmpty());
    for (const QDomElement &item : math.items()) {
        QCOMPARE(decoded(item, "application_stage"), QStringLiteral("HAI006"));
        QCOMPARE(decoded(item, "subject"), QStringLiteral("GS002"));
    }
    const char *names[] = {"stage", "subject", "system", "keyword", "type", "start", "size"};
    const char *values[] = {"", "", "WindXP/Win7", "", "Subject", "20", "20"};
    const ServiceReply second = ServiceReply::fromLibrary(wsapi_getAppList(7, names, values));
    // The count covers all matches, not just this page: of 25 applications the first 20 are
    // skipped, and the rest must not be empty.
    QCOMPARE(second.value(QStringLiteral("pagecount")), QStringLiteral("25"));
    QVERIFY(!second.items().isEmpty());

    // Every listed package and icon can be fetched.
    const QDomElement app = math.items().at(0);
    for (const char *field : {"application_zip", "application_anzhuangbao_url"}) {
        const QUrl address(decoded(app, field));
        QCOMPARE(address.host(), QStringLiteral("127.0.0.1"));
        QCOMPARE(m_cloud->request("GET", address.path()).status, 200);
    }
    // The icon address is sent in two parts, a base and a file name, which are simply joined.
    const LocalCloud::Reply icon =
        m_cloud->request("GET", QUrl(decoded(app, "application_picUrl") + decoded(app, "application_pic1")).path());
    // These are the first four bytes of the PNG signature. The hex escape ends before 'P', as that
    // is not a hex digit.
    QVERIFY(icon.body.startsWith("\x89PNG"));

    // The client itself is known to the cloud.
    const ServiceReply client = ServiceReply::fromLibrary(wsapi_getAppDetail(ClientAppId.toLatin1().constData(), "1"));
    QCOMPARE(column(client, "application_id"), QStringList{ClientAppId});
    QVERIFY(ServiceReply::fromLibrary(wsapi_getAppDetail("nothing", "1")).items().isEmpty());
}

void tst_localcloud::updateCheck()
{
    // Ids of every listed application, sent with a version older than any.
    QStringList ids;
    for (int page = 0; page < 3; ++page)
        ids += column(ServiceReply::fromLibrary(wsapi_getCommonAppList(page * 20, 20, "")), "application_id");
    // Empty stage and subject switch the filters off, so the subject applications of all stages
    // are included.
    ids += column(ServiceReply::fromLibrary(wsapi_getSubjectAppList(0, 100, "", "")), "application_id");
    NamedValues installed;
    for (const QString &id : ids)
        installed.add(id.toUtf8(), QByteArray("0.0.1"));
    installed.add(ClientAppId.toUtf8(), QByteArray("4.1.9"));
    // An id the cloud does not know must be passed over without spoiling the answer for the
    // others.
    installed.add(QByteArray("unknown"), QByteArray("1.0"));
    const ServiceReply updates = ServiceReply::fromLibrary(
        wsapi_checkUpdate(installed.count(), installed.names(), installed.values()));
    QVERIFY(updates.succeeded());
    // One row for each listed application plus one for the client; the unknown id adds none.
    QCOMPARE(updates.items().size(), ids.size() + 1);

    int mustUpdate = 0;
    int withFiles = 0;
    for (const QDomElement &item : updates.items()) {
        if (decoded(item, "application_must_update") == QLatin1String("1"))
            ++mustUpdate;
        // The list of single files is optional, so rows without one are skipped here and the count
        // at the end ensures that some had it.
        const QList<QDomElement> files = ServiceReply::itemsOf(item.firstChildElement(QStringLiteral("files")));
        if (!files.isEmpty()) {
            ++withFiles;
            const QString address = decoded(files.at(0), "files_path_url");
            QCOMPARE(m_cloud->request("GET", QUrl(address).path()).status, 200);
            QVERIFY(!decoded(files.at(0), "files_path").isEmpty());
        }
        // The client's own row must offer two different packages. The row count above guards
        // against this branch being skipped because the row is missing.
        if (decoded(item, "application_software_id") == ClientAppId) {
            QVERIFY(!decoded(item, "application_shengjibao_url").isEmpty());
            QVERIFY(!decoded(item, "application_anzhuangbao_url").isEmpty());
            QVERIFY(decoded(item, "application_shengjibao_url") != decoded(item, "application_anzhuangbao_url"));
        }
    }
    QCOMPARE(mustUpdate, 1);
    QVERIFY(withFiles >= 2);

    // Up to date: nothing to update.
    const char *clientId[] = {"9667a51b0b196077a7d755249dbe0a9be8"};
    // With 4.1.9 the client was offered an update above; with 4.2.0 it must get an empty list.
    const char *current[] = {"4.2.0"};
    QVERIFY(ServiceReply::fromLibrary(wsapi_checkUpdate(1, clientId, current)).items().isEmpty());
}

void tst_localcloud::resourcesOfEveryKind()
{
    const ServiceReply all = allResources({{"pagesize", QStringLiteral("100")}, {"currentpage", QStringLiteral("1")}});
    QVERIFY(all.succeeded());
    QVERIFY(all.value(QStringLiteral("total")).toInt() > 20);
    const QStringList suffixes = column(all, "main_suffix");
    // The suffix is passed as the message, so a failure names the kind that is missing.
    for (const char *suffix : {"doc", "ppt", "pdf", "png", "mp3", "swf", "flv", "zip"})
        QVERIFY2(suffixes.contains(QLatin1String(suffix)), suffix);
    QVERIFY(column(all, "isVideo").contains(QStringLiteral("1")));
    const QStringList labs = column(all, "LabType");
    QVERIFY(labs.contains(QStringLiteral("虚拟")));
    QVERIFY(labs.contains(QStringLiteral("仿真")));
    // Chinese titles travel percent-encoded.
    const QDomElement first = all.items().at(0);
    QVERIFY(ServiceReply::field(first, "main_title").startsWith(QLatin1Char('%')));
    QCOMPARE(decoded(first, "main_title"), QStringLiteral("三角形的面积"));
    // Priced and free items, and the zero price that reads as free.
    const QStringList classes = column(all, "main_integral_classify");
    // The empty string stands for items that carry no price class at all; clients have to cope
    // with those too.
    for (const char *kind : {"basis", "integral", "pay", "vip", ""})
        QVERIFY2(classes.contains(QLatin1String(kind)), kind);
    // Pictures are real pictures.
    const int picture = suffixes.indexOf(QStringLiteral("png"));
    // The index is valid because the suffix check above has already ended the test if no "png" was
    // present.
    const LocalCloud::Reply image =
        m_cloud->request("GET", QUrl(column(all, "main_url").at(picture)).path());
    QVERIFY(image.body.startsWith("\x89PNG"));
    // The listed size must be the true number of bytes, as a client compares it with what it has
    // on disk.
    QCOMPARE(QString::number(image.body.size()), column(all, "main_size").at(picture));
}

void tst_localcloud::resourcePagesAndFilters()
{
    // Resource pages are numbered from 1, unlike the application lists, which take a row index.
    const ServiceReply one = allResources({{"pagesize", QStringLiteral("20")}, {"currentpage", QStringLiteral("1")}});
    const ServiceReply two = allResources({{"pagesize", QStringLiteral("20")}, {"currentpage", QStringLiteral("2")}});
    QCOMPARE(one.items().size(), 20);
    QVERIFY(!two.items().isEmpty());
    // The total counts all matches and so does not depend on the page asked for.
    QCOMPARE(one.value(QStringLiteral("total")), two.value(QStringLiteral("total")));
    // The first row of page two must not occur on page one, which would happen if the pages
    // overlapped or the page number were ignored.
    QVERIFY(!column(one, "id").contains(column(two, "id").at(0)));

    const ServiceReply labs = allResources({{"type", QStringLiteral("39")}, {"pagesize", QStringLiteral("20")}});
    // Comparing the whole column checks two things at once: there are exactly four matches, and
    // each is marked as a lab.
    QCOMPARE(column(labs, "isLab"), (QStringList{"1", "1", "1", "1"}));
    const ServiceReply keyword = allResources({{"keyword", QStringLiteral("静夜思")}, {"pagesize", QStringLiteral("20")}});
    QCOMPARE(column(keyword, "id"), QStringList{"r0002"});
    const ServiceReply field = allResources({{"stage", QString()}, {"field", QStringLiteral("HDS005")},
                                             {"pagesize", QStringLiteral("50")}});
    // One id that must pass the filter and one that must not; without the second, a server that
    // ignored the filter would go unnoticed.
    QVERIFY(column(field, "id").contains(QStringLiteral("r0031")));
    QVERIFY(!column(field, "id").contains(QStringLiteral("r0001")));

    // The same arguments serve both the recommended and the collected list.
    NamedValues recommended;
    recommended.add("userid", QStringLiteral("10002"));
    recommended.add("type", QStringLiteral("*"));
    recommended.add("pagesize", qint64(50));
    const ServiceReply rec = ServiceReply::fromLibrary(
        wsapi_getUserRecommandRes(recommended.count(), recommended.names(), recommended.values()));
    QVERIFY(rec.items().size() >= 6);
    const ServiceReply collected = ServiceReply::fromLibrary(
        wsapi_getUserCollectedRes(recommended.count(), recommended.names(), recommended.values()));
    QCOMPARE(column(collected, "id"), (QStringList{"r0002", "r0012", "r0015"}));
}

void tst_localcloud::videosResolve()
{
    const ServiceReply videos = allResources({{"type", QStringLiteral("34")}, {"pagesize", QStringLiteral("20")}});
    QCOMPARE(videos.items().size(), 3);
    int resolved = 0;
    for (const QDomElement &item : videos.items()) {
        QCOMPARE(decoded(item, "isVideo"), QStringLiteral("1"));
        const QString vid = decoded(item, "v_id");
        QVERIFY(!vid.isEmpty());
        // firstChildElement() on a null element is null again, so this one check fails whichever
        // of the three levels is missing.
        QVERIFY(!item.firstChildElement(QStringLiteral("baseinfo")).firstChildElement(QStringLiteral("group"))
                     .firstChildElement(QStringLiteral("property")).isNull());
        NamedValues query;
        query.add("id", vid);
        query.add("platform", QStringLiteral("WindXP/Win7"));
        const ServiceReply address = ServiceReply::fromLibrary(
            wsapi_getVideoURL(query.count(), query.names(), query.values()));
        QVERIFY(address.succeeded());
        // A video without an address is still a successful reply, just with no items. It is passed
        // over here and accounted for by the final count: 3 videos, 2 resolved.
        if (address.items().isEmpty())
            continue;
        ++resolved;
        const QDomElement file = address.items().at(0);
        const LocalCloud::Reply flv = m_cloud->request("GET", QUrl(decoded(file, "flv_url")).path());
        // The announced size must match the bytes actually delivered.
        QCOMPARE(QString::number(flv.body.size()), decoded(file, "flv_size"));
    }
    QCOMPARE(resolved, 2);   // one video cannot be resolved
}

void tst_localcloud::syncLists()
{
    const char *names[] = {"user_id"};
    const char *values[] = {"10002"};
    const ServiceReply list = ServiceReply::fromLibrary(wsapi_checkSyncRes(1, names, values));
    const QStringList kinds = column(list, "res_type");
    for (const char *kind : {"app", "video", "lab", "res"})
        QVERIFY2(kinds.contains(QLatin1String(kind)), kind);
    const QStringList ids = column(list, "res_id");
    // Ids and types come from the same reply and share their index. Each pair is sent back to
    // fetch the entry, which must exist exactly once.
    for (int i = 0; i < ids.size(); ++i) {
        NamedValues query;
        query.add("res_id", ids.at(i));
        query.add("res_type", kinds.at(i));
        query.add("res_platform", QStringLiteral("WindXP/Win7"));
        const ServiceReply item = ServiceReply::fromLibrary(wsapi_getSyncRes(query.count(), query.names(), query.values()));
        QCOMPARE(item.items().size(), 1);
        // Applications come with an application_id where the other kinds have a title.
        const char *field = kinds.at(i) == QLatin1String("app") ? "application_id" : "title";
        QVERIFY(!decoded(item.items().at(0), field).isEmpty());
    }
}

void tst_localcloud::chaptersBySubject()
{
    const char *names[] = {"subject", "grade", "version", "volume"};
    const char *values[] = {"GS001", "G0003", "v1", "1"};
    const ServiceReply chapters = ServiceReply::fromLibrary(wsapi_selectChapter(4, names, values));
    QCOMPARE(column(chapters, "name").first(), QStringLiteral("第一单元"));
    QCOMPARE(ServiceReply::field(chapters.items().at(1), "pid"), QStringLiteral("100"));
    // Goes with the same names array, so it needs four values in the same order; the unknown
    // subject gives an empty list.
    const char *other[] = {"GS099", "", "", ""};
    QVERIFY(ServiceReply::fromLibrary(wsapi_selectChapter(4, names, other)).items().isEmpty());
}

// Follows purchases and collecting through the server's memory. The order of the calls matters,
// since a successful one changes what the next one answers.
void tst_localcloud::paidItems()
{
    // Both price functions have the same signature and take the same three names, so one helper
    // serves them through a function pointer and returns just the code.
    const auto call = [](const char *(*fn)(int, const char *const *, const char *const *),
                         const char *user, const char *action, const char *id) {
        const char *names[] = {"user_id", "action", "id"};
        const char *values[] = {user, action, id};
        return ServiceReply::fromLibrary(fn(3, names, values)).code();
    };
    // r0003 costs 2 of the cloud currency to download.
    QCOMPARE(call(wsapi_checkResDownloaded, "10002", "download_res", "r0003"), QStringLiteral("1009"));
    // This books the payment. The same query that gave 1009 before now gives 2002, so the purchase
    // is remembered for this user.
    QCOMPARE(call(wsapi_updateScore, "10002", "download_res", "r0003"), QStringLiteral("2002"));
    QCOMPARE(call(wsapi_checkResDownloaded, "10002", "download_res", "r0003"), QStringLiteral("2002"));
    // This resource was never paid for in the test and is still answered with 2002.
    QCOMPARE(call(wsapi_checkResDownloaded, "10002", "download_res", "r0001"), QStringLiteral("2002"));
    // Small prices are booked against the parent's balances; the headmaster has nothing.
    QCOMPARE(call(wsapi_updateScore, "10003", "download_res", "r0011"), QStringLiteral("2002"));
    QCOMPARE(call(wsapi_updateScore, "10003", "download_realy", "r0018"), QStringLiteral("2002"));
    // The same user fails with different codes depending on the resource, so a client can tell
    // which kind of payment was not possible.
    QCOMPARE(call(wsapi_updateScore, "10007", "download_res", "r0003"), QStringLiteral("1004"));
    QCOMPARE(call(wsapi_updateScore, "10007", "download_res", "r0002"), QStringLiteral("1005"));
    QCOMPARE(call(wsapi_updateScore, "10002", "download_res", "none"), QStringLiteral("1007"));

    const auto collect = [](const char *user, const char *id) {
        const char *names[] = {"res_id", "res_type", "user_id"};
        const char *values[] = {id, "res", user};
        return ServiceReply::fromLibrary(wsapi_collectRes(3, names, values)).code();
    };
    // The first call stores the entry and the identical second one gets 1011 instead of storing it
    // twice. The other two refusals, 1010 for r0001 and 1017 for an unknown id, have codes of
    // their own.
    QCOMPARE(collect("10002", "r0003"), QStringLiteral("2002"));
    QCOMPARE(collect("10002", "r0003"), QStringLiteral("1011"));
    QCOMPARE(collect("10002", "r0001"), QStringLiteral("1010"));
    QCOMPARE(collect("10002", "none"), QStringLiteral("1017"));
    // A reset returns to the fixture.
    QVERIFY(m_cloud->reset());
    // Collecting succeeds again where it gave 1011 before, and the payment is forgotten too: 1009
    // instead of 2002.
    QCOMPARE(collect("10002", "r0003"), QStringLiteral("2002"));
    QCOMPARE(call(wsapi_checkResDownloaded, "10002", "download_res", "r0003"), QStringLiteral("1009"));
}

KOVA_TEST_MAIN(tst_localcloud)
#include "tst_localcloud.moc"
