/*
 * Calls the web-service functions against a local HTTP server and judges them by what that server
 * logged: method, path, headers and body. init() empties the log and restores the domain before
 * each test or data row, so counts refer to the running case alone. Two tests also load the
 * library at run time, to compare its exported names and to show that both bindings share one
 * domain. The remaining tests follow state that outlasts a call: the login token, the domain, a
 * thread's cancel flag and its reply text.
 */
#include "cloud/CloudApi.h"
#include "cloud/ServiceReply.h"
#include "cloud/decodeServiceReply.h"
#include "netinterface/Tessaron_NetInterface.h"
#include "tests/support/KovaTest.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/LocalCloud.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QLibrary>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

namespace {

// exportsEveryFunction() demands an exact match with the library's symbol table, so a function
// added to or dropped from the library must be added or dropped here too. Order is free, since
// both lists are sorted before the comparison, but a name listed twice would fail it.
const QStringList EveryFunction = {
    // named values
    QStringLiteral("wsapi_countResAndApp"), QStringLiteral("wsapi_getUserAllRes"),
    QStringLiteral("wsapi_getUserRecommandRes"), QStringLiteral("wsapi_getUserCollectedRes"),
    QStringLiteral("wsapi_webexUploadInfo"), QStringLiteral("wsapi_updateScore"),
    QStringLiteral("wsapi_checkResDownloaded"), QStringLiteral("wsapi_getUserWealth"),
    QStringLiteral("wsapi_updateSyncRes"), QStringLiteral("wsapi_collectRes"),
    QStringLiteral("wsapi_setUploadVideoInfo"), QStringLiteral("wsapi_uploadLesson"),
    QStringLiteral("wsapi_selectChapter"), QStringLiteral("wsapi_checkSyncRes"),
    QStringLiteral("wsapi_getSyncRes"), QStringLiteral("wsapi_getVideoURL"),
    QStringLiteral("wsapi_checkUpdate"), QStringLiteral("wsapi_getAppList"),
    // texts
    QStringLiteral("wsapi_userLogin"), QStringLiteral("wsapi_userLoginMD5"),
    QStringLiteral("wsapi_getUserAdvanceInfo"), QStringLiteral("wsapi_getAppDetail"),
    QStringLiteral("wsapi_setDomainName"), QStringLiteral("wsapi_getUnreadableMsgCount"),
    QStringLiteral("wsapi_getSchoolInfo"), QStringLiteral("wsapi_getUserGradeAndSubject"),
    QStringLiteral("wsapi_getStageByGrade"), QStringLiteral("wsapi_getChildrenInfoByParentID"),
    QStringLiteral("wsapi_getUserGrade"), QStringLiteral("wsapi_getUserSubject"),
    // page
    QStringLiteral("wsapi_getSubjectAppList"), QStringLiteral("wsapi_getCommonAppList"),
    // none
    QStringLiteral("wsapi_tokenPeriod"), QStringLiteral("wsapi_refreshToken"),
    QStringLiteral("wsapi_getHttpAddr"), QStringLiteral("wsapi_getWebLinks"),
    QStringLiteral("wsapi_getHttpAddr1"),
    QStringLiteral("wsapi_setThreadCancelFlag")};

// With KOVA_BIN_DIR unset the prefix is empty and the path points into the root directory, so the
// tests that load the library need the variable.
QString libraryFile()
{
    return qEnvironmentVariable("KOVA_BIN_DIR") + QStringLiteral("/libTessaron_NetInterface.so");
}

using Invoke = std::function<QByteArray()>;

}

// QTest columns and QFETCH keep their values as meta types. The macro specialises a Qt template,
// so it has to stand outside the unnamed namespace and before the first use of the column type.
Q_DECLARE_METATYPE(Invoke)

class tst_netinterface : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void exportsEveryFunction();
    void loadsByFileNameAndSharesTheDomain();
    void callForms_data();
    void callForms();
    void tokenTravelsAfterLogin();
    void domainForms_data();
    void domainForms();
    void noDomainSendsNothing();
    void timeOutsGiveEmptyReplies();
    void cancelFlagAbandonsACall();
    void repliesStayPerThread();

private:
    QJsonObject onlyCall(const QString &function) const;
    // One server serves the whole class; what a test leaves in it is removed by init() alone.
    std::unique_ptr<LocalCloud> m_cloud;
};

// When this fails, Qt Test runs none of the test functions, which is why they use m_cloud without
// checking it.
void tst_netinterface::initTestCase()
{
    m_cloud = std::make_unique<LocalCloud>();
    QVERIFY2(m_cloud->isRunning(), qPrintable(m_cloud->errorText()));
}

// Qt Test calls this before each data row as well, so every row of callForms() starts with an
// empty log. Setting the domain again undoes tests that end with an empty or refused one.
void tst_netinterface::init()
{
    QVERIFY(m_cloud->reset());
    CloudApi::setDomainName(m_cloud->url());
}

// Gives the logged call only if there was exactly one. For none or several it warns with the count
// and returns an empty object, so the caller's check of the method or path then fails instead of
// reading the wrong call.
QJsonObject tst_netinterface::onlyCall(const QString &function) const
{
    const QJsonArray calls = m_cloud->log(function);
    if (calls.size() != 1)
        qWarning() << function << "calls:" << calls.size();
    return calls.size() == 1 ? calls.at(0).toObject() : QJsonObject();
}

void tst_netinterface::exportsEveryFunction()
{
    // Resolving by plain name shows that each function can be bound at run time without C++ name
    // mangling.
    QLibrary library(libraryFile());
    QVERIFY2(library.load(), qPrintable(library.errorString()));
    for (const QString &name : EveryFunction)
        QVERIFY2(library.resolve(name.toLatin1().constData()), qPrintable(name));

    // The dynamic symbol table names them, and nothing else of ours.
    const QString nm = QStandardPaths::findExecutable(QStringLiteral("nm"));
    // The skip comes after the resolve loop, so a missing function is still caught on a machine
    // without nm.
    if (nm.isEmpty())
        QSKIP("nm not installed");
    QProcess process;
    process.start(nm, {QStringLiteral("-D"), QStringLiteral("--defined-only"), libraryFile()});
    QVERIFY(process.waitForFinished(20000));
    QStringList exported;
    for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
        // A line of nm for a defined symbol has three fields: address, type letter and name, so
        // "0000000000001139 T wsapi_userLogin" yields the name at index 2. The empty piece after
        // the last newline has one field and drops out.
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() == 3)
            exported << QString::fromLatin1(parts.at(2));
    }
    exported.sort();
    QStringList expected = EveryFunction;
    expected.sort();
    QCOMPARE(exported, expected);
}

void tst_netinterface::loadsByFileNameAndSharesTheDomain()
{
    // This address is not the test server's, so the successful replies below depend on the domain
    // passed through the resolved pointer.
    CloudApi::setDomainName(QStringLiteral("http://127.0.0.1:1"));
    QLibrary library(libraryFile());
    QVERIFY2(library.load(), qPrintable(library.errorString()));
    auto setDomain = reinterpret_cast<wsapi_setDomainName_t>(library.resolve("wsapi_setDomainName"));
    auto uploadAddress = reinterpret_cast<wsapi_getHttpAddr1_t>(library.resolve("wsapi_getHttpAddr1"));
    QVERIFY(setDomain);
    QVERIFY(uploadAddress);

    // The domain set through the run-time binding holds for the linked calls too.
    setDomain(m_cloud->url().toLocal8Bit().constData());
    const ServiceReply reply = ServiceReply::fromLibrary(uploadAddress());
    QVERIFY(reply.succeeded());
    // The address field arrives encoded, hence the decoding before it is compared with the
    // server's own URL.
    QCOMPARE(decodeServiceReply(reply.value(QStringLiteral("addr")).trimmed()),
             m_cloud->url() + QStringLiteral("/upload"));
    QVERIFY(ServiceReply::fromLibrary(wsapi_getWebLinks()).succeeded());
    QCOMPARE(onlyCall(QStringLiteral("getHttpAddr1")).value(QStringLiteral("body")).toString(), QString());
    QCOMPARE(m_cloud->log(QStringLiteral("getWebLinks")).size(), 1);
}

// Each row pairs a call with the raw body it must send and the name and value pairs the server
// must read back from it. The function column leaves out the wsapi_ prefix, as the log and the
// request path do. Each lambda returns a QByteArray so that the text is copied before the lambda's
// locals end.
void tst_netinterface::callForms_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<Invoke>("invoke");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QJsonArray>("named");

    // Covers the percent encoding of named values: the slash in "WindXP/Win7" becomes %2F, a space
    // becomes %20 and not a plus sign, and Chinese text goes out as UTF-8 bytes. An empty value
    // keeps its place as "v1=".
    QTest::newRow("named values") << QStringLiteral("getAppList")
        << Invoke([] {
               const char *names[] = {"stage", "subject", "system", "keyword", "type", "start", "size"};
               // Held in a local because values[] stores a bare pointer into it, which has to stay
               // valid through the call.
               const QByteArray keyword = QStringLiteral("数学 口算").toUtf8();
               const char *values[] = {"HAI006", "", "WindXP/Win7", keyword.constData(), "Subject", "20", "20"};
               return QByteArray(wsapi_getAppList(7, names, values));
           })
        << QStringLiteral("count=7&n0=stage&v0=HAI006&n1=subject&v1=&n2=system&v2=WindXP%2FWin7"
                          "&n3=keyword&v3=%E6%95%B0%E5%AD%A6%20%E5%8F%A3%E7%AE%97&n4=type&v4=Subject"
                          "&n5=start&v5=20&n6=size&v6=20")
        << QJsonArray{QJsonArray{"stage", "HAI006"}, QJsonArray{"subject", ""},
                      QJsonArray{"system", "WindXP/Win7"}, QJsonArray{"keyword", "数学 口算"},
                      QJsonArray{"type", "Subject"}, QJsonArray{"start", "20"}, QJsonArray{"size", "20"}};
    // Pairs are numbered, not keyed by name, so both entries named "A" and the one with an empty
    // name survive. Collecting them in a map would leave two pairs instead of three.
    QTest::newRow("empty and repeated names") << QStringLiteral("checkUpdate")
        << Invoke([] {
               const char *ids[] = {"A", "", "A"};
               const char *versions[] = {"1", "2", ""};
               return QByteArray(wsapi_checkUpdate(3, ids, versions));
           })
        << QStringLiteral("count=3&n0=A&v0=1&n1=&v1=2&n2=A&v2=")
        << QJsonArray{QJsonArray{"A", "1"}, QJsonArray{"", "2"}, QJsonArray{"A", ""}};
    QTest::newRow("no values") << QStringLiteral("checkSyncRes")
        << Invoke([] { return QByteArray(wsapi_checkSyncRes(0, nullptr, nullptr)); })
        << QStringLiteral("count=0") << QJsonArray();
    // Without arrays the given count of 2 cannot be honoured: the request says count=0 and carries
    // no pairs, just like the row above.
    QTest::newRow("count without arrays") << QStringLiteral("collectRes")
        << Invoke([] { return QByteArray(wsapi_collectRes(2, nullptr, nullptr)); })
        << QStringLiteral("count=0") << QJsonArray();
    QTest::newRow("two texts") << QStringLiteral("getAppDetail")
        << Invoke([] { return QByteArray(wsapi_getAppDetail("9667a51b0b196077a7d755249dbe0a9be8", "1")); })
        << QStringLiteral("a1=9667a51b0b196077a7d755249dbe0a9be8&a2=1") << QJsonArray();
    // The separators of the form itself have to be escaped. A bare "&" in "a b&c" would end a1
    // early, and the "=" and "%" in the second text would be misread in the same way.
    QTest::newRow("two texts, escaped") << QStringLiteral("getUserAdvanceInfo")
        << Invoke([] { return QByteArray(wsapi_getUserAdvanceInfo("a b&c", "x=y%")); })
        << QStringLiteral("a1=a%20b%26c&a2=x%3Dy%25") << QJsonArray();
    QTest::newRow("one text") << QStringLiteral("getStageByGrade")
        << Invoke([] { return QByteArray(wsapi_getStageByGrade("G0003")); })
        << QStringLiteral("a1=G0003") << QJsonArray();
    // A null text is sent as an empty one; the parameter a1 stays in the body.
    QTest::newRow("one null text") << QStringLiteral("getUserGrade")
        << Invoke([] { return QByteArray(wsapi_getUserGrade(nullptr)); })
        << QStringLiteral("a1=") << QJsonArray();
    // The argument is in the local 8-bit encoding, yet the request must carry the UTF-8 bytes E7
    // 8E 8B. The temporary from localText() lives until the end of the return expression, so its
    // pointer holds during the call.
    QTest::newRow("one text, 8-bit") << QStringLiteral("getUserSubject")
        << Invoke([] { return QByteArray(wsapi_getUserSubject(CloudApi::localText(QStringLiteral("王")).constData())); })
        << QStringLiteral("a1=%E7%8E%8B") << QJsonArray();
    // The two numbers travel as page and size, ahead of the texts, whose numbering still starts at
    // a1.
    QTest::newRow("page, two texts") << QStringLiteral("getSubjectAppList")
        << Invoke([] { return QByteArray(wsapi_getSubjectAppList(40, 20, "HAI006", "GS001")); })
        << QStringLiteral("page=40&size=20&a1=HAI006&a2=GS001") << QJsonArray();
    QTest::newRow("page, one text") << QStringLiteral("getCommonAppList")
        << Invoke([] { return QByteArray(wsapi_getCommonAppList(0, 0, "")); })
        << QStringLiteral("page=0&size=0&a1=") << QJsonArray();
    // Numbers pass through as given: negative ones are neither clamped to zero nor left out.
    QTest::newRow("page, negative") << QStringLiteral("getCommonAppList")
        << Invoke([] { return QByteArray(wsapi_getCommonAppList(-1, -20, nullptr)); })
        << QStringLiteral("page=-1&size=-20&a1=") << QJsonArray();
    QTest::newRow("nothing") << QStringLiteral("getHttpAddr")
        << Invoke([] { return QByteArray(wsapi_getHttpAddr()); }) << QString() << QJsonArray();
    // The number is turned into text only to fit the Invoke type. Any number gives a non-empty
    // reply, so for this row the logged request is what counts.
    QTest::newRow("nothing, token period") << QStringLiteral("tokenPeriod")
        << Invoke([] { return QByteArray::number(wsapi_tokenPeriod()); }) << QString() << QJsonArray();
}

void tst_netinterface::callForms()
{
    QFETCH(QString, function);
    QFETCH(Invoke, invoke);
    QFETCH(QString, body);
    QFETCH(QJsonArray, named);

    const QByteArray reply = invoke();
    // Every row expects an answer, including those with null or missing arguments.
    QVERIFY(!reply.isEmpty());
    const QJsonObject call = onlyCall(function);
    QCOMPARE(call.value(QStringLiteral("method")).toString(), QStringLiteral("POST"));
    QCOMPARE(call.value(QStringLiteral("path")).toString(), QStringLiteral("/wsapi/") + function);
    QCOMPARE(call.value(QStringLiteral("body")).toString(), body);
    QCOMPARE(call.value(QStringLiteral("named")).toArray(), named);
    const QJsonObject headers = call.value(QStringLiteral("headers")).toObject();
    QCOMPARE(headers.value(QStringLiteral("content-type")).toString(),
             QStringLiteral("application/x-www-form-urlencoded"));
    // Comparing a length in characters with one in bytes works because the expected bodies are
    // percent-encoded and so pure ASCII.
    QCOMPARE(headers.value(QStringLiteral("content-length")).toString(), QString::number(body.size()));
    // Counts the log over all functions, so a call that causes a second request of another kind
    // fails here although onlyCall() accepted it.
    QCOMPARE(m_cloud->log().size(), 1);
}

// One long sequence, as each step depends on the token left by the one before. The opening check
// also needs a process in which nobody has logged in yet, which holds because no test declared
// earlier does so.
void tst_netinterface::tokenTravelsAfterLogin()
{
    // Takes the latest call, since the same function is called several times here. The value is
    // returned unconverted so that an absent header, which is undefined, differs from an empty
    // one.
    const auto tokenOf = [this](const QString &function) {
        const QJsonObject call = m_cloud->log(function).last().toObject();
        return call.value(QStringLiteral("headers")).toObject().value(QStringLiteral("x-wsapi-token"));
    };

    // Before any login, and after a refused one, calls carry no token.
    wsapi_getWebLinks();
    QVERIFY(tokenOf(QStringLiteral("getWebLinks")).isUndefined());
    const ServiceReply refused = ServiceReply::fromLibrary(wsapi_userLogin("teacher", "wrong"));
    QCOMPARE(refused.code(), QStringLiteral("1001"));
    QVERIFY(!wsapi_refreshToken());
    QVERIFY(tokenOf(QStringLiteral("refreshToken")).isUndefined());

    const ServiceReply accepted = ServiceReply::fromLibrary(wsapi_userLogin("teacher", "123456"));
    QCOMPARE(accepted.code(), QStringLiteral("2001"));
    QCOMPARE(accepted.value(QStringLiteral("webip")), m_cloud->host());
    const QString token = accepted.value(QStringLiteral("token"));
    QVERIFY(!token.isEmpty());
    wsapi_getWebLinks();
    QCOMPARE(tokenOf(QStringLiteral("getWebLinks")).toString(), token);

    // Renewal swaps the token; the next calls carry the new one.
    QCOMPARE(wsapi_tokenPeriod(), 600);
    QVERIFY(wsapi_refreshToken());
    // The renewal request itself still travels under the old token; the new one first shows in the
    // call after it.
    QCOMPARE(tokenOf(QStringLiteral("refreshToken")).toString(), token);
    wsapi_getHttpAddr();
    const QString renewed = tokenOf(QStringLiteral("getHttpAddr")).toString();
    QVERIFY(!renewed.isEmpty());
    QVERIFY(renewed != token);

    // A refused login leaves the token; a hash login replaces it.
    wsapi_userLoginMD5("student", "00000000000000000000000000000000");
    wsapi_getHttpAddr();
    QCOMPARE(tokenOf(QStringLiteral("getHttpAddr")).toString(), renewed);
    // The hash login expects the MD5 of the password as hexadecimal text; toHex() writes it as 32
    // lower-case digits.
    const QByteArray hash = QCryptographicHash::hash("123456", QCryptographicHash::Md5).toHex();
    const ServiceReply hashed = ServiceReply::fromLibrary(wsapi_userLoginMD5("student", hash.constData()));
    QCOMPARE(hashed.code(), QStringLiteral("2001"));
    wsapi_getHttpAddr();
    QCOMPARE(tokenOf(QStringLiteral("getHttpAddr")).toString(), hashed.value(QStringLiteral("token")));

    // The cloud forgot its tokens: renewal fails.
    QVERIFY(m_cloud->reset());
    QVERIFY(!wsapi_refreshToken());
    // The period is still answered, so the failed renewal above comes from the lost token and not
    // from an unreachable server.
    QCOMPARE(wsapi_tokenPeriod(), 600);
}

// %1 stands for the server's host and port. Blanks around the domain and slashes after it must go,
// and a missing scheme must count as http.
void tst_netinterface::domainForms_data()
{
    QTest::addColumn<QString>("domain");
    QTest::newRow("plain") << QStringLiteral("http://%1");
    QTest::newRow("trailing slashes and blanks") << QStringLiteral("  http://%1//  ");
    QTest::newRow("no scheme") << QStringLiteral("%1");
}

void tst_netinterface::domainForms()
{
    QFETCH(QString, domain);
    wsapi_setDomainName(domain.arg(m_cloud->host()).toLocal8Bit().constData());
    QVERIFY(ServiceReply::fromLibrary(wsapi_getHttpAddr()).succeeded());
    QCOMPARE(onlyCall(QStringLiteral("getHttpAddr")).value(QStringLiteral("path")).toString(),
             QStringLiteral("/wsapi/getHttpAddr"));
}

void tst_netinterface::noDomainSendsNothing()
{
    // init() has just set a working domain. A setter that ignored an empty or null text would
    // leave it in force, and the calls below would then show in the log.
    wsapi_setDomainName("");
    // The comparison treats a null pointer and an empty text alike, so either is accepted as the
    // reply of a failed call.
    QCOMPARE(QByteArray(wsapi_getHttpAddr()), QByteArray());
    wsapi_setDomainName(nullptr);
    QCOMPARE(QByteArray(wsapi_getWebLinks()), QByteArray());
    QCOMPARE(wsapi_tokenPeriod(), 0);
    QVERIFY(!wsapi_refreshToken());
    // Other schemes are refused, not fetched.
    wsapi_setDomainName("file:///etc");
    QCOMPARE(QByteArray(wsapi_getHttpAddr()), QByteArray());
    QCOMPARE(m_cloud->log().size(), 0);
}

void tst_netinterface::timeOutsGiveEmptyReplies()
{
    // Both limits are far below the five seconds allowed further down, which leaves room for a
    // slow machine.
    ScopedEnv total("KOVA_WSAPI_TIMEOUT_MS", "300");
    ScopedEnv connect("KOVA_WSAPI_CONNECT_TIMEOUT_MS", "300");

    // A server that takes the call and never answers.
    QVERIFY(m_cloud->setFault(QStringLiteral("getWebLinks"), QStringLiteral("no-answer")));
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(QByteArray(wsapi_getWebLinks()), QByteArray());
    QVERIFY(clock.elapsed() < 5000);

    // A port nobody listens on.
    QTcpServer probe;
    // Listening first lets the system pick a free port; closing the listener then leaves a number
    // at which connections are refused.
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const quint16 closed = probe.serverPort();
    probe.close();
    wsapi_setDomainName(QStringLiteral("http://127.0.0.1:%1").arg(closed).toLatin1().constData());
    clock.restart();
    QCOMPARE(QByteArray(wsapi_getHttpAddr()), QByteArray());
    QVERIFY(clock.elapsed() < 5000);

    // The same thread's next call reaches a live server again.
    CloudApi::setDomainName(m_cloud->url());
    // The fault has to be lifted first, or the closing call would again wait for an answer that
    // never comes.
    QVERIFY(m_cloud->clearFault(QStringLiteral("getWebLinks")));
    QVERIFY(ServiceReply::fromLibrary(wsapi_getWebLinks()).succeeded());
}

void tst_netinterface::cancelFlagAbandonsACall()
{
    // A call waiting on a silent server gives up once its thread's flag rises; other
    // threads, and the thread itself once the flag is gone, call as before.
    QVERIFY(m_cloud->setFault(QStringLiteral("getWebLinks"), QStringLiteral("no-answer")));
    int cancel = 0;
    // The starting text shows that the empty reply checked later was really stored by the call.
    QByteArray reply("unset");
    std::unique_ptr<QThread> caller(QThread::create([&] {
        // The flag belongs to the thread that registers it, so this has to run inside the new
        // thread and not in the test function.
        wsapi_setThreadCancelFlag(&cancel);
        reply = wsapi_getWebLinks();
        wsapi_setThreadCancelFlag(nullptr);
    }));
    caller->start();
    // Waiting for the log entry makes sure that the request has reached the server, so the flag
    // interrupts a call under way and not one still to be sent.
    QTRY_COMPARE(m_cloud->log(QStringLiteral("getWebLinks")).size(), 1);
    QVERIFY(!caller->isFinished());
    QElapsedTimer clock;
    clock.start();
    // The flag is a plain int because the library takes its address as such; the built-in makes
    // the write atomic for the thread that polls it.
    __atomic_store_n(&cancel, 1, __ATOMIC_RELEASE);
    QVERIFY(caller->wait(5000));
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(reply, QByteArray());

    // Raised before the call: nothing is sent at all.
    std::unique_ptr<QThread> early(QThread::create([&] {
        wsapi_setThreadCancelFlag(&cancel);
        reply = wsapi_getHttpAddr();
        wsapi_setThreadCancelFlag(nullptr);
        // The flag still holds 1 from above, so the first call must give nothing and the second,
        // made without a flag, a full reply. Appending checks both at once: text from the first
        // call would put two documents in a row.
        reply += wsapi_getHttpAddr();
    }));
    early->start();
    QVERIFY(early->wait(20000));
    QVERIFY(ServiceReply(QString::fromUtf8(reply)).hasDataRoot());
    QCOMPARE(m_cloud->log(QStringLiteral("getHttpAddr")).size(), 1);
}

void tst_netinterface::repliesStayPerThread()
{
    // Each thread keeps asking for its own grade; a reply pointer stays valid and
    // unchanged on its thread while other threads call.
    const QStringList grades = {QStringLiteral("G0003"), QStringLiteral("G0009"), QStringLiteral("G0012"),
                                QStringLiteral("HAI004")};
    const QStringList stages = {QStringLiteral("HAI006"), QStringLiteral("HAI007"), QStringLiteral("HAI008"),
                                QStringLiteral("HAI002")};
    const int threads = 8;
    const int rounds = 40;
    // The workers count mismatches instead of using QVERIFY, which would merely return from the
    // lambda. The counter is atomic because eight threads may raise it.
    std::atomic<int> wrong{0};
    std::vector<std::unique_ptr<QThread>> workers;
    for (int t = 0; t < threads; ++t) {
        // t is captured by value, as the loop changes it while workers are being made. Everything
        // else is captured by reference and must outlive the threads.
        workers.emplace_back(QThread::create([&, t] {
            const QByteArray grade = grades.at(t % 4).toLatin1();
            const QString stage = stages.at(t % 4);
            const char *first = wsapi_getStageByGrade(grade.constData());
            // Copied before this thread calls again, so the final comparison does not depend on
            // the old pointer outliving the thread's own later calls.
            const QByteArray firstCopy(first);
            for (int i = 0; i < rounds; ++i) {
                const ServiceReply reply = ServiceReply::fromLibrary(wsapi_getStageByGrade(grade.constData()));
                const QList<QDomElement> items = reply.items();
                // Threads 0 and 4 both ask for G0003 and must read HAI006. The item count is
                // tested first, so an empty reply counts as wrong without reaching at(0).
                if (items.size() != 1 || ServiceReply::decodedField(items.at(0), QStringLiteral("type_parent")) != stage)
                    ++wrong;
            }
            const char *last = wsapi_getStageByGrade(grade.constData());
            if (QByteArray(last) != firstCopy)
                ++wrong;
        }));
    }
    // Started only once all have been created, so that their calls overlap.
    for (auto &worker : workers)
        worker->start();
    for (auto &worker : workers)
        QVERIFY(worker->wait(60000));
    QCOMPARE(wrong.load(), 0);
    // Each thread makes 40 calls in the loop plus the first and the last, so 8 times 42 gives 336
    // logged calls, none lost or repeated.
    QCOMPARE(m_cloud->log(QStringLiteral("getStageByGrade")).size(), threads * (rounds + 2));
}

KOVA_TEST_MAIN(tst_netinterface)
#include "tst_netinterface.moc"
