#include "cloud/CloudApi.h"
#include "main/ProgramGlobals.h"
#include "tests/support/CloudCalls.h"
#include "tests/support/KovaTest.h"
#include "tests/support/LocalCloud.h"

#include <memory>

using namespace CloudCalls;

namespace {

// These 28 names are exactly as many as setUploadVideoInfo has room for, so a registration with
// them is neither padded nor cut. Adding a name here would push the last pair out of the request.
const QStringList VideoInfoNames = {
    QStringLiteral("title"), QStringLiteral("type_id"), QStringLiteral("subject_id"), QStringLiteral("grade_id"),
    QStringLiteral("user_id"), QStringLiteral("upload_userid"), QStringLiteral("video_speaker"),
    QStringLiteral("upload_original_filename"), QStringLiteral("upload_new_fliename"), QStringLiteral("video_size"),
    QStringLiteral("video_extension"), QStringLiteral("video_url"), QStringLiteral("flv_url"),
    QStringLiteral("dfs_host"), QStringLiteral("dfs_port"), QStringLiteral("video_width"),
    QStringLiteral("video_height"), QStringLiteral("originalimage1"), QStringLiteral("newimage1"),
    QStringLiteral("size1"), QStringLiteral("originalimage2"), QStringLiteral("newimage2"), QStringLiteral("size2"),
    QStringLiteral("originalimage3"), QStringLiteral("newimage3"), QStringLiteral("size3"),
    QStringLiteral("server_id"), QStringLiteral("uploadType")};

// Thirteen names, the full room of uploadLesson. The order matters, because the pairs are compared
// in the order they are sent.
const QStringList LessonNames = {
    QStringLiteral("dir"), QStringLiteral("title"), QStringLiteral("user"), QStringLiteral("subject"),
    QStringLiteral("gradeid"), QStringLiteral("versionid"), QStringLiteral("volumeid"), QStringLiteral("chapters"),
    QStringLiteral("lessons"), QStringLiteral("url_host"), QStringLiteral("url_port"), QStringLiteral("filelist"),
    QStringLiteral("server_id")};

// Gives each name a different value, so a swapped or shifted pair shows up in a comparison. Three
// names yield 值0, 值1 and 值2; the non-ASCII character also tests that text survives the trip to the
// cloud and back through the log.
QStringList valuesFor(const QStringList &names)
{
    QStringList values;
    for (int i = 0; i < names.size(); ++i)
        values << QStringLiteral("值%1").arg(i);
    return values;
}

// Builds the name=value texts that named() is compared with. The values must be at least as many
// as the names, since they are read by the same index; surplus values are ignored.
QStringList pairsOf(const QStringList &names, const QStringList &values)
{
    QStringList pairs;
    for (int i = 0; i < names.size(); ++i)
        pairs << names.at(i) + QLatin1Char('=') + values.at(i);
    return pairs;
}

// The prefix is read as UTF-8 because callers pass 值 as well as plain letters. A count of 3 with
// prefix n gives n0, n1, n2, and a count of 0 gives an empty list.
QStringList numbered(const char *prefix, int n)
{
    QStringList texts;
    for (int i = 0; i < n; ++i)
        texts << QString::fromUtf8(prefix) + QString::number(i);
    return texts;
}

}

// Qt Test finds the slots by name: initTestCase runs once first, init runs before each test or
// data row, and a slot ending in _data fills the table for the slot it is named after. Renaming
// one of a pair without the other breaks that link.
class tst_cloudapicounting : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void allResourcesCountAndListShareTheQuery_data();
    void allResourcesCountAndListShareTheQuery();
    void userResourceCounts();
    void countFailures_data();
    void countFailures();

    void paidActions();
    void collecting();
    void codeFailures_data();
    void codeFailures();

    void reports();
    void webConferenceLesson_data();
    void webConferenceLesson();
    void callerNamedPairs_data();
    void callerNamedPairs();
    void videoRegistrationNames();
    void chapterQueryReply();

private:
    // Created in initTestCase, so that a failed start can be reported as a test failure, and kept
    // until the test object goes, because CloudApi keeps sending to its address.
    std::unique_ptr<LocalCloud> m_cloud;
};

// If this fails, Qt Test runs none of the test functions, so a cloud that did not start gives one
// clear error with its own text.
void tst_cloudapicounting::initTestCase()
{
    m_cloud = std::make_unique<LocalCloud>();
    QVERIFY2(m_cloud->isRunning(), qPrintable(m_cloud->errorText()));
    // The calls below take no address, so the domain has to be set before the first of them. It
    // comes after the running check, as the address is of use only with a cloud behind it.
    CloudApi::setDomainName(m_cloud->url());
}

// Tests count log entries from zero and plant faults, so neither may carry over from the row
// before. When the reset fails, the test function is not run for that row.
void tst_cloudapicounting::init()
{
    QVERIFY(m_cloud->reset());
}

// Each row gives what the caller asks and the four values expected in the request. The rows cover
// the stage that moves the subject into the field, the type that drops the stage, and the types
// that drop everything.
void tst_cloudapicounting::allResourcesCountAndListShareTheQuery_data()
{
    QTest::addColumn<QString>("stage");
    QTest::addColumn<QString>("grade");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("sent");   // stage, grade, subject, field as they go out
    QTest::newRow("as asked") << QStringLiteral("HAI003") << QStringLiteral("G1") << QStringLiteral("S1")
                              << QStringLiteral("5") << QStringList{QStringLiteral("HAI003"), QStringLiteral("G1"), QStringLiteral("S1"), QString()};
    // With stage HAI002 the subject X travels as the field and the subject itself goes out empty.
    QTest::newRow("kindergarten asks by field") << QStringLiteral("HAI002") << QStringLiteral("G1") << QStringLiteral("X")
                                                << QStringLiteral("5") << QStringList{QStringLiteral("HAI002"), QStringLiteral("G1"), QString(), QStringLiteral("X")};
    // Both rules apply at once: type 3 empties the stage, yet the subject still moves to the
    // field. The decision therefore has to look at the stage as asked, not at the emptied one.
    QTest::newRow("kindergarten, type 3") << QStringLiteral("HAI002") << QStringLiteral("G1") << QStringLiteral("HDS003")
                                          << QStringLiteral("3") << QStringList{QString(), QStringLiteral("G1"), QString(), QStringLiteral("HDS003")};
    QTest::newRow("type 3 drops the stage") << QStringLiteral("HAI006") << QStringLiteral("G0004") << QStringLiteral("GS001")
                                            << QStringLiteral("3") << QStringList{QString(), QStringLiteral("G0004"), QStringLiteral("GS001"), QString()};
    // These types blank all four values, even for HAI002, where the subject would otherwise have
    // become the field.
    for (const char *type : {"26", "31", "39"}) {
        QTest::addRow("type %s asks everything", type)
            << QStringLiteral("HAI002") << QStringLiteral("G1") << QStringLiteral("X") << QString(QLatin1String(type))
            << QStringList{QString(), QString(), QString(), QString()};
    }
    // Repeats type 31 with another stage, to show that the blanking does not depend on HAI002.
    QTest::newRow("type 31 of a school stage") << QStringLiteral("HAI006") << QStringLiteral("G0005") << QStringLiteral("GS001")
                                               << QStringLiteral("31") << QStringList{QString(), QString(), QString(), QString()};
}

void tst_cloudapicounting::allResourcesCountAndListShareTheQuery()
{
    QFETCH(QString, stage);
    QFETCH(QString, grade);
    QFETCH(QString, subject);
    QFETCH(QString, type);
    QFETCH(QStringList, sent);
    const CloudApi::AllResQuery query = CloudApi::allResQuery(stage, grade, subject, type);
    // The rewriting is checked by itself first, so a wrong rule is told apart from a wrong
    // request. The outer parentheses keep the macro from splitting the list at its commas.
    QCOMPARE((QStringList{query.stage, query.grade, query.subject, query.field}), sent);

    // The count must run before the list, as the log entries are compared by position below.
    const int total = CloudApi::countUserAllRes(QStringLiteral("resource"), stage, grade, subject, type,
                                                QStringLiteral("c"), QString(), 20, 2);
    CloudApi::getUserAllRes(QStringLiteral("resource"), stage, grade, subject, type, QStringLiteral("c"),
                            QString(), 20, 2);
    const QJsonArray log = m_cloud->log(QStringLiteral("getUserAllRes"));
    // One request per call. This also guards the two lookups by index that follow.
    QCOMPARE(log.size(), 2);
    // The count sends grade before subject, the list subject before grade.
    const QStringList common = {QStringLiteral("type=") + type, QStringLiteral("classify=c"), QStringLiteral("keyword="),
                                QStringLiteral("pagesize=20"), QStringLiteral("currentpage=2"),
                                QStringLiteral("res_channel=resource"), QStringLiteral("stage=") + sent.at(0)};
    QCOMPARE(named(log.at(0).toObject()),
             (common + QStringList{QStringLiteral("grade=") + sent.at(1), QStringLiteral("subject=") + sent.at(2),
                                   QStringLiteral("field=") + sent.at(3)}));
    QCOMPARE(named(log.at(1).toObject()),
             (common + QStringList{QStringLiteral("subject=") + sent.at(2), QStringLiteral("grade=") + sent.at(1),
                                   QStringLiteral("field=") + sent.at(3)}));
    // A narrowed query may match nothing, so 0 is accepted here; the exact total is compared in
    // userResourceCounts.
    QVERIFY(total >= 0);
}

void tst_cloudapicounting::userResourceCounts()
{
    // The count reads the total of the same reply the list reads its rows from.
    const int all = CloudApi::countUserAllRes(QString(), QString(), QString(), QString(), QString(), QString(),
                                              QString(), 5, 1);
    // The page size is 5, yet the result is 43: the count is the total of the whole list and not
    // the number of rows on the page.
    QCOMPARE(all, 43);   // three pages of the store's all-resources list
    // A page of 100 has room for all 43 rows, so the size of the list must equal the total.
    QCOMPARE(CloudApi::getUserAllRes(QString(), QString(), QString(), QString(), QString(), QString(),
                                     QString(), 100, 1).size(), all);
    // The same paging as the count above, this time returning the 5 rows of the first page.
    QCOMPARE(CloudApi::getUserAllRes(QString(), QString(), QString(), QString(), QString(), QString(),
                                     QString(), 5, 1).size(), 5);

    const int collected = CloudApi::countUserCollectedRes(QStringLiteral("10002"), QString(), QString(), QString(),
                                                          QString(), 20, 1);
    QCOMPARE(collected, 3);
    const int recommended = CloudApi::countUserRecommandRes(QStringLiteral("10002"), QStringLiteral("resource"),
                                                            QStringLiteral("34"), QStringLiteral("k"), QString(), 20, 1);
    QCOMPARE(recommended, 2);
    // Filtering the log by function leaves out the earlier all-resources requests, so entry 0 is
    // the collected count. Empty arguments are still sent, as a name with nothing after the equals
    // sign.
    QCOMPARE(named(m_cloud->log(QStringLiteral("getUserCollectedRes")).at(0).toObject()),
             (QStringList{QStringLiteral("userid=10002"), QStringLiteral("type="), QStringLiteral("classify="),
                          QStringLiteral("keyword="), QStringLiteral("pagesize=20"), QStringLiteral("currentpage=1"),
                          QStringLiteral("res_channel="), QStringLiteral("field=")}));
    // The channel is the second argument of the call but goes out after the paging pairs, so
    // argument order is no guide to request order.
    QCOMPARE(named(m_cloud->log(QStringLiteral("getUserRecommandRes")).at(0).toObject()),
             (QStringList{QStringLiteral("userid=10002"), QStringLiteral("type=34"), QStringLiteral("classify=k"),
                          QStringLiteral("keyword="), QStringLiteral("pagesize=20"), QStringLiteral("currentpage=1"),
                          QStringLiteral("res_channel=resource"), QStringLiteral("field=")}));
}

// Crosses the three counting calls with the shared list of reply faults, then adds two faults that
// concern the total alone.
void tst_cloudapicounting::countFailures_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<Call>("call");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("extra");
    // True where the count must still equal the healthy one despite the fault; false where it must
    // drop to 0.
    QTest::addColumn<bool>("readsAnyway");
    const QString teacher = QStringLiteral("10002");
    // The counts are turned into text because Call also wraps functions that answer with a code
    // string. The lambdas that need the teacher capture it by value, since they run after this
    // function has returned and its locals are gone.
    const QList<QPair<QString, Call>> counts = {
        {QStringLiteral("getUserAllRes"), [] {
             return QString::number(CloudApi::countUserAllRes(QString(), QString(), QString(), QString(), QString(),
                                                              QString(), QString(), 20, 1));
         }},
        {QStringLiteral("getUserRecommandRes"), [=] {
             return QString::number(CloudApi::countUserRecommandRes(teacher, QString(), QString(), QString(),
                                                                    QString(), 20, 1));
         }},
        {QStringLiteral("getUserCollectedRes"), [=] {
             return QString::number(CloudApi::countUserCollectedRes(teacher, QString(), QString(), QString(),
                                                                    QString(), 20, 1));
         }},
    };
    for (const auto &count : counts) {
        for (const ReplyFault &f : replyFaults()) {
            // The counts test no code: a refused reply still gives its total.
            QTest::addRow("%s, %s", qPrintable(count.first), f.row)
                << count.first << count.second << f.kind << f.extra << f.codeOnly;
        }
        // The dash is a marker for countFailures, which then builds a reply without any total
        // element.
        QTest::addRow("%s, no total", qPrintable(count.first))
            << count.first << count.second << QStringLiteral("reply") << QStringLiteral("-") << false;
        // A total of 12x must count as 0 and not as 12, so a number with trailing text is rejected
        // as a whole.
        QTest::addRow("%s, total not a number", qPrintable(count.first))
            << count.first << count.second << QStringLiteral("reply") << QStringLiteral("12x") << false;
    }
}

void tst_cloudapicounting::countFailures()
{
    QFETCH(QString, function);
    QFETCH(Call, call);
    QFETCH(QString, kind);
    QFETCH(QString, extra);
    QFETCH(bool, readsAnyway);
    // Called before the fault is set, to get the reference value. Requiring more than 0 makes sure
    // that a 0 afterwards comes from the fault and not from an empty store.
    const QString healthy = call();
    QVERIFY(healthy.toInt() > 0);
    // The reply kind carries a whole body, while the other kinds are described by parameters in
    // extra. For 12x the body holds a total element with 12x in it; for the dash it holds one data
    // item and no total.
    if (kind == QLatin1String("reply")) {
        const QByteArray body = extra == QLatin1String("-")
            ? okReply("<dataItem><id>1</id></dataItem>")
            : okReply("<total>" + extra.toUtf8() + "</total>");
        QVERIFY(m_cloud->setFault(function, kind, QUrlQuery(), body));
    } else {
        QVERIFY(m_cloud->setFault(function, kind, QUrlQuery(extra)));
    }
    QCOMPARE(call(), readsAnyway ? healthy : QStringLiteral("0"));
}

// The steps depend on each other, because updateScore changes what the cloud knows about the
// teacher and the resource. Reordering them changes the expected codes.
void tst_cloudapicounting::paidActions()
{
    const QString teacher = QStringLiteral("10002");
    const QString action = QStringLiteral("download_res");
    // Not paid yet, then booked, then known as paid.
    QCOMPARE(CloudApi::checkResDownloaded(teacher, action, QStringLiteral("r0003")), QStringLiteral("1009"));
    // This booking is what turns the answer of the next check from 1009 into 2002.
    QCOMPARE(CloudApi::updateScore(teacher, action, QStringLiteral("r0003")), QStringLiteral("2002"));
    QCOMPARE(CloudApi::checkResDownloaded(teacher, action, QStringLiteral("r0003")), QStringLiteral("2002"));
    // Refusals come back as the cloud's own code.
    QCOMPARE(CloudApi::updateScore(QStringLiteral("10007"), action, QStringLiteral("r0003")), QStringLiteral("1004"));
    // The same user got 1004 for r0003 just before, so the refusal code depends on the resource as
    // well as on the user.
    QCOMPARE(CloudApi::updateScore(QStringLiteral("10007"), action, QStringLiteral("r0002")), QStringLiteral("1005"));
    QCOMPARE(CloudApi::updateScore(teacher, action, QStringLiteral("nothing")), QStringLiteral("1007"));

    const QJsonArray log = m_cloud->log();
    // The log also holds the three refused bookings by now, so the comparison takes just the first
    // three entries.
    QCOMPARE(functions(log).mid(0, 3), (QStringList{QStringLiteral("checkResDownloaded"),
                                                    QStringLiteral("updateScore"), QStringLiteral("checkResDownloaded")}));
    // The check and the booking send the same three pairs in the same order; the function name is
    // what tells them apart.
    const QStringList sent = {QStringLiteral("user_id=10002"), QStringLiteral("action=download_res"),
                              QStringLiteral("id=r0003")};
    QCOMPARE(named(log.at(0).toObject()), sent);
    QCOMPARE(named(log.at(1).toObject()), sent);
}

void tst_cloudapicounting::collecting()
{
    const QString teacher = QStringLiteral("10002");
    QCOMPARE(CloudApi::collectRes(teacher, QStringLiteral("r0003"), QStringLiteral("res")), QStringLiteral("2002"));
    // Repeats the call above exactly. The first one was stored, so the answer changes from 2002 to
    // 1011.
    QCOMPARE(CloudApi::collectRes(teacher, QStringLiteral("r0003"), QStringLiteral("res")), QStringLiteral("1011"));
    QCOMPARE(CloudApi::collectRes(teacher, QStringLiteral("r0001"), QStringLiteral("res")), QStringLiteral("1010"));
    QCOMPARE(CloudApi::collectRes(teacher, QStringLiteral("nothing"), QStringLiteral("res")), QStringLiteral("1017"));
    // The user is the first argument but the last pair sent.
    QCOMPARE(named(m_cloud->log(QStringLiteral("collectRes")).at(0).toObject()),
             (QStringList{QStringLiteral("res_id=r0003"), QStringLiteral("res_type=res"), QStringLiteral("user_id=10002")}));
}

void tst_cloudapicounting::codeFailures_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<Call>("call");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("extra");
    QTest::addColumn<QString>("expected");
    const QString teacher = QStringLiteral("10002");
    // The resources are chosen so that each call answers 2002 on a freshly reset cloud. r0003
    // would not do for the download check, which answers 1009 until it has been booked.
    const QList<QPair<QString, Call>> calls = {
        {QStringLiteral("updateScore"), [=] { return CloudApi::updateScore(teacher, QStringLiteral("view_software"), QStringLiteral("r0001")); }},
        {QStringLiteral("checkResDownloaded"), [=] { return CloudApi::checkResDownloaded(teacher, QStringLiteral("download_res"), QStringLiteral("r0001")); }},
        {QStringLiteral("collectRes"), [=] { return CloudApi::collectRes(teacher, QStringLiteral("r0004"), QStringLiteral("res")); }},
    };
    for (const auto &c : calls) {
        // An empty kind means that no fault is planted. This row proves that the call works, so
        // the differing results below are down to the faults.
        QTest::addRow("%s, answered", qPrintable(c.first)) << c.first << c.second << QString() << QString() << QStringLiteral("2002");
        // A reply that cannot be read gives an empty string, not a code of its own; the next two
        // rows expect the same.
        QTest::addRow("%s, root result", qPrintable(c.first)) << c.first << c.second << QStringLiteral("wrong-root") << QStringLiteral("root=result") << QString();
        QTest::addRow("%s, malformed", qPrintable(c.first)) << c.first << c.second << QStringLiteral("malformed") << QString() << QString();
        QTest::addRow("%s, empty reply", qPrintable(c.first)) << c.first << c.second << QStringLiteral("empty") << QString() << QString();
        // The code is the result, unchanged, whatever it is.
        QTest::addRow("%s, other code", qPrintable(c.first)) << c.first << c.second << QStringLiteral("wrong-code") << QStringLiteral("code=1017") << QStringLiteral("1017");
        // The escaped blanks are decoded on the way into the reply and must come back untrimmed,
        // so code that compares against 1009 would not match this result.
        QTest::addRow("%s, code with blanks", qPrintable(c.first)) << c.first << c.second << QStringLiteral("wrong-code") << QStringLiteral("code=%201009%20") << QStringLiteral(" 1009 ");
    }
}

void tst_cloudapicounting::codeFailures()
{
    QFETCH(QString, function);
    QFETCH(Call, call);
    QFETCH(QString, kind);
    QFETCH(QString, extra);
    QFETCH(QString, expected);
    if (!kind.isEmpty())
        QVERIFY(m_cloud->setFault(function, kind, QUrlQuery(extra)));
    QCOMPARE(call(), expected);
    // Exactly one request, also after a faulty reply: the call does not try again.
    QCOMPARE(m_cloud->log(function).size(), 1);
}

void tst_cloudapicounting::reports()
{
    // The replies are not read: a faulty one changes nothing.
    QVERIFY(m_cloud->setFault(QStringLiteral("countResAndApp"), QStringLiteral("malformed")));
    CloudApi::countResAndApp(QStringLiteral("r0001"), QStringLiteral("res"));
    CloudApi::countResAndApp(QStringLiteral("app-1"), QStringLiteral("app"));
    CloudApi::updateSyncRes(QStringLiteral("10002"), QStringLiteral("v0012"), QStringLiteral("video"));
    const QJsonArray log = m_cloud->log();
    // The malformed reply to countResAndApp stops neither its second call nor the sync report; all
    // three requests reach the cloud in order.
    QCOMPARE(functions(log), (QStringList{QStringLiteral("countResAndApp"), QStringLiteral("countResAndApp"),
                                          QStringLiteral("updateSyncRes")}));
    QCOMPARE(named(log.at(0).toObject()), (QStringList{QStringLiteral("id=r0001"), QStringLiteral("type=res")}));
    QCOMPARE(named(log.at(1).toObject()), (QStringList{QStringLiteral("id=app-1"), QStringLiteral("type=app")}));
    // The caller passes just the user, the resource and its type. The platform and resolution
    // pairs are added by CloudApi, and the user moves from first argument to fourth pair.
    QCOMPARE(named(log.at(2).toObject()),
             (QStringList{QStringLiteral("res_id=v0012"), QStringLiteral("res_type=video"),
                          QStringLiteral("res_platform=WindXP/Win7"), QStringLiteral("user_id=10002"),
                          QStringLiteral("res_resolution=1024*768")}));
}

// Lesson, path and server are required, and an empty one keeps the request from being sent. The
// size is optional and goes out as an empty value.
void tst_cloudapicounting::webConferenceLesson_data()
{
    QTest::addColumn<QString>("lesson");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("server");
    QTest::addColumn<bool>("sent");
    QTest::newRow("all given") << QStringLiteral("L1") << QStringLiteral("/v/a.flv") << QStringLiteral("1024") << QStringLiteral("9") << true;
    QTest::newRow("no size still goes") << QStringLiteral("L1") << QStringLiteral("/v/a.flv") << QString() << QStringLiteral("9") << true;
    QTest::newRow("no lesson") << QString() << QStringLiteral("/v/a.flv") << QStringLiteral("1024") << QStringLiteral("9") << false;
    QTest::newRow("no path") << QStringLiteral("L1") << QString() << QStringLiteral("1024") << QStringLiteral("9") << false;
    QTest::newRow("no server") << QStringLiteral("L1") << QStringLiteral("/v/a.flv") << QStringLiteral("1024") << QString() << false;
}

void tst_cloudapicounting::webConferenceLesson()
{
    QFETCH(QString, lesson);
    QFETCH(QString, path);
    QFETCH(QString, size);
    QFETCH(QString, server);
    QFETCH(bool, sent);
    // The call has no parameters for the screen; it takes both sizes from these globals and sends
    // them as video_width and video_height.
    ScreenWidth = 1920;
    ScreenHeight = 1080;
    // With this fault the reply is unusable, yet the result must still be true when the request
    // went out. The return value tells whether it was sent, not whether the cloud accepted it.
    QVERIFY(m_cloud->setFault(QStringLiteral("webexUploadInfo"), QStringLiteral("wrong-root")));
    QCOMPARE(CloudApi::webexUploadInfo(lesson, path, size, server), sent);
    // The globals outlive this test, so they are put back for the rows and tests that follow.
    resetProgramGlobals();
    const QJsonArray log = m_cloud->log();
    // A refused call must leave no trace in the log, so the pairs are compared only where a
    // request exists.
    QCOMPARE(log.size(), sent ? 1 : 0);
    if (sent) {
        QCOMPARE(named(log.at(0).toObject()),
                 (QStringList{QStringLiteral("lessonID=") + lesson, QStringLiteral("filepath=") + path,
                              QStringLiteral("filesize=") + size, QStringLiteral("video_width=1920"),
                              QStringLiteral("video_height=1080"), QStringLiteral("server_id=") + server}));
    }
}

// The three functions take names and values from the caller and differ in how many pairs they have
// room for and in whether they fill up unused room.
void tst_cloudapicounting::callerNamedPairs_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<int>("names");
    QTest::addColumn<int>("values");
    QTest::addColumn<int>("count");    // pairs announced; -1: nothing sent
    QTest::addColumn<int>("given");    // of them the caller's
    for (const char *f : {"setUploadVideoInfo", "uploadLesson", "selectChapter"}) {
        const QString function = QLatin1String(f);
        const bool video = function == QLatin1String("setUploadVideoInfo");
        // The room is 28 pairs for the video, 13 for the lesson and 4 for the chapter query.
        const int max = video ? 28 : function == QLatin1String("uploadLesson") ? 13 : 4;
        // setUploadVideoInfo announces its full 28 pairs even for 3 given, which leaves 25 blank
        // ones. The other two announce just the 3.
        QTest::addRow("%s, 3 pairs", f) << function << 3 << 3 << (video ? 28 : 3) << 3;
        // Surplus pairs are cut off and the call still succeeds: 29 given to setUploadVideoInfo go
        // out as 28, 14 to uploadLesson as 13, and 5 to selectChapter as 4.
        QTest::addRow("%s, one more than room", f) << function << max + 1 << max + 1 << max << max;
        QTest::addRow("%s, exactly full", f) << function << max << max << max << max;
        // Lists of unequal length are refused outright, not trimmed to the 2 complete pairs.
        QTest::addRow("%s, lengths differ", f) << function << 3 << 2 << -1 << 0;
        QTest::addRow("%s, no names", f) << function << 0 << 0 << -1 << 0;
        QTest::addRow("%s, names without values", f) << function << 2 << 0 << -1 << 0;
    }
}

void tst_cloudapicounting::callerNamedPairs()
{
    QFETCH(QString, function);
    QFETCH(int, names);
    QFETCH(int, values);
    QFETCH(int, count);
    QFETCH(int, given);
    const QStringList nameList = numbered("n", names);
    const QStringList valueList = numbered("值", values);
    bool result = false;
    // Two functions return a bool, while selectChapter returns the reply. There a null array means
    // that nothing was sent; an empty one would still be an answer, so isNull is tested and not
    // isEmpty.
    if (function == QLatin1String("setUploadVideoInfo"))
        result = CloudApi::setUploadVideoInfo(nameList, valueList);
    else if (function == QLatin1String("uploadLesson"))
        result = CloudApi::uploadLesson(nameList, valueList);
    else
        result = !CloudApi::selectChapter(nameList, valueList).isNull();
    QCOMPARE(result, count >= 0);

    const QJsonArray log = m_cloud->log();
    QCOMPARE(log.size(), count >= 0 ? 1 : 0);
    if (count < 0)
        return;
    const QJsonObject call = log.at(0).toObject();
    QCOMPARE(call.value(QStringLiteral("function")).toString(), function);
    // The first form field announces the number of pairs. named() leaves it out, which is why its
    // size must equal the count.
    QCOMPARE(form(call).value(0), QStringLiteral("count=%1").arg(count));
    const QStringList sent = named(call);
    QCOMPARE(sent.size(), count);
    QCOMPARE(sent.mid(0, given), pairsOf(nameList.mid(0, given), valueList.mid(0, given)));
    // Blank room is sent as pairs with neither name nor value. With 3 of 28 given, these are
    // entries 3 to 27.
    for (int i = given; i < count; ++i)
        QCOMPARE(sent.at(i), QStringLiteral("="));
}

// Sends the full name lists, where callerNamedPairs uses made-up names. Both lists fill their
// function's room exactly, so each pair must arrive as given, with nothing blank behind it.
void tst_cloudapicounting::videoRegistrationNames()
{
    const QStringList values = valuesFor(VideoInfoNames);
    QVERIFY(CloudApi::setUploadVideoInfo(VideoInfoNames, values));
    QCOMPARE(named(m_cloud->log(QStringLiteral("setUploadVideoInfo")).at(0).toObject()), pairsOf(VideoInfoNames, values));
    const QStringList lesson = valuesFor(LessonNames);
    QVERIFY(CloudApi::uploadLesson(LessonNames, lesson));
    QCOMPARE(named(m_cloud->log(QStringLiteral("uploadLesson")).at(0).toObject()), pairsOf(LessonNames, lesson));
}

void tst_cloudapicounting::chapterQueryReply()
{
    // The reply comes back as the library gave it, undecoded.
    const QByteArray reply = CloudApi::selectChapter({QStringLiteral("subject")}, {QStringLiteral("GS002")});
    // The XML declaration is still in front, so the caller gets the whole document and has to
    // parse it.
    QVERIFY(reply.startsWith("<?xml"));
    QVERIFY(reply.contains("<cid>300</cid>"));
    QVERIFY(reply.contains("%E7%AC%AC"));   // 第, still escaped
    QVERIFY(m_cloud->setFault(QStringLiteral("selectChapter"), QStringLiteral("empty")));
    const QByteArray none = CloudApi::selectChapter({QStringLiteral("subject")}, {QStringLiteral("GS002")});
    // An empty reply is empty but not null, which keeps it apart from the null that a refused call
    // returns, as callerNamedPairs relies on.
    QVERIFY(!none.isNull());
    QVERIFY(none.isEmpty());
}

// The test class has Q_OBJECT and is defined in this source file, so its moc output must be
// included here, after the class.
KOVA_TEST_MAIN(tst_cloudapicounting)
#include "tst_cloudapicounting.moc"
