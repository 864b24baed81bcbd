/*
 * Checks synchronisation against a local cloud server: the list of what a user should have, the
 * record of one resource or application from it, and the web page links. checkSyncRes maps each
 * identity to a kind, and those two values are what getSyncRes and getSyncApp are asked with; both
 * of these reach the server as the function getSyncRes. Each call shows failure in its own way: no
 * value for the list, an empty record for a resource or application, an empty map for the links.
 * Tests turn results into one line of text to compare them.
 */
#include "cloud/CloudApi.h"
#include "tests/support/CloudCalls.h"
#include "tests/support/KovaTest.h"
#include "tests/support/LocalCloud.h"

#include <memory>
#include <tuple>

using namespace CloudCalls;

namespace {

// The cloud's own data holds five synchronisation entries for this user, two of them applications;
// several tests depend on that.
const QString Teacher = QStringLiteral("10002");

// Keeps two outcomes apart that both lack entries: an answered empty list gives an empty string, a
// failed call gives the marker text.
QString syncText(const std::optional<QMap<QString, QString>> &items)
{
    return items ? text(*items) : QStringLiteral("(not answered)");
}

// Eight members, so an empty record reads as seven bars, the text the failure rows expect.
QString resourceText(const RESOURCES_INFO &r)
{
    return QStringList{r.id, r.type, r.main_title, r.main_suffix, r.isVideo, r.isLab, r.syncMark, r.property}
        .join(QLatin1Char('|'));
}

// Seven members, so an empty record reads as six bars. Both size members are shown because one has
// to repeat the other.
QString appText(const APPLICATION &a)
{
    return QStringList{a.application_id, a.application_name, a.main_program, a.size,
                       a.application_anzhuangbao_size, a.main_integral_classify, a.syncMark}
        .join(QLatin1Char('|'));
}

// Takes real application ids from the cloud, so the tests need not name them. They come in key
// order, because QMap iterates sorted. It calls checkSyncRes, which stays answered while a test
// breaks getSyncRes, and leaves an entry of its own in the log.
QStringList syncedApps()
{
    QStringList ids;
    const auto items = CloudApi::checkSyncRes(Teacher);
    for (auto it = items->cbegin(); it != items->cend(); ++it) {
        if (it.value() == QLatin1String("app"))
            ids << it.key();
    }
    return ids;
}

}

class tst_cloudapisync : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void syncList();
    void syncListRepeatsAndFailures_data();
    void syncListRepeatsAndFailures();
    void syncedResources_data();
    void syncedResources();
    void syncedApplication();
    void lastItemWins();
    void startProgramDecodedTwice();
    void webLinks_data();
    void webLinks();
    void failures_data();
    void failures();

private:
    // One server for the whole run; its planted replies and its log are what init resets.
    std::unique_ptr<LocalCloud> m_cloud;
};

// The server must be running before its address is handed to CloudApi, since the later calls go
// there.
void tst_cloudapisync::initTestCase()
{
    m_cloud = std::make_unique<LocalCloud>();
    QVERIFY2(m_cloud->isRunning(), qPrintable(m_cloud->errorText()));
    CloudApi::setDomainName(m_cloud->url());
}

// Runs before each data row too, so a reply planted by one row does not answer the next.
void tst_cloudapisync::init()
{
    QVERIFY(m_cloud->reset());
}

void tst_cloudapisync::syncList()
{
    const auto items = CloudApi::checkSyncRes(Teacher);
    QVERIFY(items.has_value());
    QCOMPARE(items->size(), 5);
    QCOMPARE(items->value(QStringLiteral("r0001")), QStringLiteral("res"));
    QCOMPARE(items->value(QStringLiteral("v0012")), QStringLiteral("video"));
    QCOMPARE(items->value(QStringLiteral("r0015")), QStringLiteral("lab"));
    // Three kinds are looked up by id above; these two complete the five entries.
    QCOMPARE(items->values().count(QStringLiteral("app")), 2);
    QCOMPARE(named(m_cloud->log(QStringLiteral("checkSyncRes")).at(0).toObject()),
             QStringList{QStringLiteral("user_id=10002")});

    // A user with nothing to synchronise is an answer, not a failure.
    const auto none = CloudApi::checkSyncRes(QStringLiteral("10007"));
    // Checked before the content, because a failed call also has no entries but holds no value.
    QVERIFY(none.has_value());
    QVERIFY(none->isEmpty());
}

void tst_cloudapisync::syncListRepeatsAndFailures_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("extra");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("result");
    // "%20r1" is decoded and trimmed to r1, so the second item overwrites video with lab. An item
    // without a kind is still kept: "a%2B" becomes the key "a+" with an empty value. The map is
    // sorted, so it comes first in the text.
    QTest::newRow("one identity twice: the later kind")
        << QStringLiteral("reply") << QString()
        << okReply("<dataItem><res_id>r1</res_id><res_type>video</res_type></dataItem>"
                   "<dataItem><res_id>%20r1</res_id><res_type>lab</res_type></dataItem>"
                   "<dataItem><res_id>a%2B</res_id></dataItem>")
        << QStringLiteral("a+:|r1:lab");
    // An answer without items expects an empty string, while the fault rows below expect the
    // marker for no answer.
    QTest::newRow("no items") << QStringLiteral("reply") << QString() << okReply() << QString();
    for (const ReplyFault &f : replyFaults())
        QTest::newRow(f.row) << f.kind << f.extra << QByteArray() << QStringLiteral("(not answered)");
}

void tst_cloudapisync::syncListRepeatsAndFailures()
{
    QFETCH(QString, kind);
    QFETCH(QString, extra);
    QFETCH(QByteArray, body);
    QFETCH(QString, result);
    // The fault rows pass an empty body; just the rows of kind reply bring their own.
    QVERIFY(m_cloud->setFault(QStringLiteral("checkSyncRes"), kind, QUrlQuery(extra), body));
    QCOMPARE(syncText(CloudApi::checkSyncRes(Teacher)), result);
}

// The record text shows the requested id and kind again, and the seventh field holds "1" when the
// mark was asked for.
void tst_cloudapisync::syncedResources_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("mark");
    QTest::addColumn<QString>("record");
    QTest::newRow("resource") << QStringLiteral("r0001") << QStringLiteral("res") << false
                              << QStringLiteral("r0001|res|三角形的面积|doc|0|0||公开");
    QTest::newRow("video, marked") << QStringLiteral("v0012") << QStringLiteral("video") << true
                                   << QStringLiteral("v0012|video|分数的初步认识 名师课堂|flv|1||1|公开");
    QTest::newRow("lab") << QStringLiteral("r0015") << QStringLiteral("lab") << false
                         << QStringLiteral("r0015|lab|虚拟电路实验|zip||1||公开");
    QTest::newRow("other kind, marked") << QStringLiteral("r0005") << QStringLiteral("audio") << true
                                        << QStringLiteral("r0005|audio|英语字母歌|mp3|0|0|1|公开");
    // The mark is asked for here, yet the whole record stays empty: an unknown id brings neither
    // the mark nor the requested id and kind.
    QTest::newRow("not there") << QStringLiteral("nothing") << QStringLiteral("video") << true
                               << QStringLiteral("|||||||");
}

void tst_cloudapisync::syncedResources()
{
    QFETCH(QString, id);
    QFETCH(QString, type);
    QFETCH(bool, mark);
    QFETCH(QString, record);
    const RESOURCES_INFO r = CloudApi::getSyncRes(id, type, mark);
    QCOMPARE(resourceText(r), record);
    // The row for an unknown id has no addresses or size to check, so these apply to found
    // records.
    if (!r.id.isEmpty()) {
        QVERIFY(r.thumbnail.startsWith(m_cloud->url() + QStringLiteral("/files/thumbs/")));
        QVERIFY(r.main_url.startsWith(m_cloud->url() + QStringLiteral("/files/")));
        QVERIFY(r.main_size.toLongLong() > 0);
    }
    // What a synchronisation record does not carry stays empty.
    for (const QString *member : {&r.main_tag, &r.main_content, &r.main_integral_classify, &r.view_value,
                                  &r.main_integral_value, &r.v_id, &r.view_type, &r.LabType, &r.is_download})
        QVERIFY(member->isEmpty());
    QCOMPARE(named(m_cloud->log(QStringLiteral("getSyncRes")).at(0).toObject()),
             (QStringList{QStringLiteral("res_id=") + id, QStringLiteral("res_type=") + type,
                          QStringLiteral("res_platform=WindXP/Win7")}));
}

void tst_cloudapisync::syncedApplication()
{
    const QStringList ids = syncedApps();
    // Also guards the rest: with no ids the loop would check nothing and ids.at(0) would be out of
    // range.
    QCOMPARE(ids.size(), 2);
    for (const QString &id : ids) {
        const APPLICATION app = CloudApi::getSyncApp(id, QStringLiteral("app"), true);
        QCOMPARE(app.application_id, id);
        QVERIFY(!app.application_name.isEmpty());
        QVERIFY(app.main_program.endsWith(QLatin1String(".exe")));
        // The item's package size fills both members; lastItemWins shows this with a single 77 in
        // the reply.
        QCOMPARE(app.size, app.application_anzhuangbao_size);
        QVERIFY(app.size.toLongLong() > 0);
        QVERIFY(app.application_anzhuangbao_url.startsWith(m_cloud->url() + QStringLiteral("/files/apps/") + id));
        QVERIFY(!app.main_integral_classify.isEmpty());
        QCOMPARE(app.syncMark, QStringLiteral("1"));
        QVERIFY(app.localText1.isEmpty() && app.localText2.isEmpty() && app.localList.isEmpty());
        QVERIFY(app.application_must_update.isEmpty() && app.files.isEmpty() && !app.localFlag);
    }
    // Asks for the first application again without the mark, to show that the mark comes from the
    // argument and not from the cloud.
    const APPLICATION unmarked = CloudApi::getSyncApp(ids.at(0), QStringLiteral("app"), false);
    QCOMPARE(unmarked.syncMark, QString());
    // The log is filtered by function because syncedApps has already added a checkSyncRes call.
    // Position 0 is then the first request of the loop, and it carries the name getSyncRes
    // although getSyncApp was called.
    QCOMPARE(named(m_cloud->log(QStringLiteral("getSyncRes")).at(0).toObject()),
             (QStringList{QStringLiteral("res_id=") + ids.at(0), QStringLiteral("res_type=app"),
                          QStringLiteral("res_platform=WindXP/Win7")}));
    // An application the cloud does not know: an empty identity.
    QCOMPARE(CloudApi::getSyncApp(QStringLiteral("nothing"), QStringLiteral("app"), true).application_id, QString());
}

// Items are not merged: each one replaces the whole record, so members the last item lacks end up
// empty even if an earlier item had them. One planted reply serves both calls, as each reads its
// own elements from it.
void tst_cloudapisync::lastItemWins()
{
    QVERIFY(m_cloud->setFault(QStringLiteral("getSyncRes"), QStringLiteral("reply"), QUrlQuery(),
                              okReply("<dataItem><title>first</title><url>u1</url><size>1</size></dataItem>"
                                      "<dataItem><title>second</title><size>2</size></dataItem>"
                                      "<dataItem><application_id>A1</application_id><application_name>one</application_name>"
                                      "<main_integral_classify>pay</main_integral_classify><main_integral_value>3</main_integral_value></dataItem>"
                                      "<dataItem><application_id>A2</application_id>"
                                      "<main_integral_classify>vip</main_integral_classify><main_integral_value>0</main_integral_value>"
                                      "<application_anzhuangbao_size>77</application_anzhuangbao_size></dataItem>")));
    const RESOURCES_INFO r = CloudApi::getSyncRes(QStringLiteral("r9"), QStringLiteral("res"), false);
    // The items hold no id for a resource, so the requested one is used. An application differs:
    // asked for A, its record says A2, from the item.
    QCOMPARE(r.id, QStringLiteral("r9"));
    QCOMPARE(r.main_title, QString());   // the last item has no title
    QCOMPARE(r.main_url, QString());
    QCOMPARE(r.main_size, QString());
    const APPLICATION a = CloudApi::getSyncApp(QStringLiteral("A"), QStringLiteral("app"), false);
    // The name "one" is gone with the third item, 77 fills both sizes, and vip with a price of 0
    // becomes basis.
    QCOMPARE(appText(a), QStringLiteral("A2|||77|77|basis|"));
}

// The outer blanks are trimmed. The first decoding turns %2520 into %20 and %2B into a plus; the
// second turns both into blanks. With the bare plus and the %20 before c, three blanks stand
// between b and c.
void tst_cloudapisync::startProgramDecodedTwice()
{
    QVERIFY(m_cloud->setFault(QStringLiteral("getSyncRes"), QStringLiteral("reply"), QUrlQuery(),
                              okReply("<dataItem><application_id>A</application_id>"
                                      "<main_program> a%2520b+%2B%20c.exe </main_program></dataItem>")));
    // An escaped percent before 20 becomes a blank at the second decoding; a plus too.
    QCOMPARE(CloudApi::getSyncApp(QStringLiteral("A"), QStringLiteral("app"), false).main_program,
             QStringLiteral("a b   c.exe"));
}

// The user type selects the set of links: none gives the play and preview pages, 7 the management
// pages, 2 nothing. The key lists are written in sorted order because QMap::keys returns them so.
void tst_cloudapisync::webLinks_data()
{
    QTest::addColumn<QString>("userType");
    QTest::addColumn<QByteArray>("body");    // empty: the cloud's own reply
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("check");      // key=address of one entry
    const QStringList play = {QStringLiteral("play_lab"), QStringLiteral("play_res"), QStringLiteral("play_video"),
                              QStringLiteral("pre_app"), QStringLiteral("pre_lab"), QStringLiteral("pre_res"),
                              QStringLiteral("pre_video")};
    const QStringList manage = {QStringLiteral("manage_archival"), QStringLiteral("manage_info"),
                                QStringLiteral("manage_inte"), QStringLiteral("manage_level"),
                                QStringLiteral("manage_news"), QStringLiteral("manage_quality"),
                                QStringLiteral("manage_resource_ana")};
    QTest::newRow("preview and play pages") << QString() << QByteArray() << play
                                            << QStringLiteral("play_video=/video/play.php?size=width,height&vid=");
    // The markers %1, %2 and %3 are part of the expected address: the link is returned with them
    // still unfilled.
    QTest::newRow("management pages") << QStringLiteral("7") << QByteArray() << manage
                                      << QStringLiteral("manage_news=%1/school/manage/news.php?user_id=%2&password=%3");
    QTest::newRow("teacher: nothing") << QStringLiteral("2") << QByteArray() << QStringList() << QString();
    // The lab page sits inside the headmaster group, where it is not looked for without a user
    // type. Its key is still present, with an empty address.
    QTest::newRow("missing page still named")
        << QString() << okReply("<pre_res>%2Fr</pre_res><headmaster><pre_lab>x</pre_lab></headmaster>") << play
        << QStringLiteral("pre_lab=");
    // The reverse case: a management page outside the headmaster group is not read, but the seven
    // keys are all there.
    QTest::newRow("no headmaster group")
        << QStringLiteral("7") << okReply("<manage_news>top</manage_news>") << manage << QStringLiteral("manage_news=");
}

void tst_cloudapisync::webLinks()
{
    QFETCH(QString, userType);
    QFETCH(QByteArray, body);
    QFETCH(QStringList, keys);
    QFETCH(QString, check);
    if (!body.isEmpty())
        QVERIFY(m_cloud->setFault(QStringLiteral("getWebLinks"), QStringLiteral("reply"), QUrlQuery(), body));
    const QMap<QString, QString> links = CloudApi::getWebLinks(userType);
    QCOMPARE(links.keys(), keys);
    if (!check.isEmpty()) {
        // Splits at the first equals sign because addresses contain more of them, such as "size="
        // and "vid=" in the play_video row.
        const int eq = check.indexOf(QLatin1Char('='));
        QCOMPARE(links.value(check.left(eq)), check.mid(eq + 1));
    }
    // The type only chooses what is read: the call goes out with nothing.
    const QJsonArray log = m_cloud->log();
    QCOMPARE(functions(log), QStringList{QStringLiteral("getWebLinks")});
    QCOMPARE(log.at(0).toObject().value(QStringLiteral("body")).toString(), QString());
}

void tst_cloudapisync::failures_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("extra");
    QTest::addColumn<Call>("call");
    QTest::addColumn<QString>("failure");
    // Each entry holds the server function to break, the call to make and the text that call gives
    // on failure. The second breaks getSyncRes while syncedApps still gets its ids through
    // checkSyncRes.
    const QList<std::tuple<QString, Call, QString>> calls = {
        {QStringLiteral("getSyncRes"),
         [] { return resourceText(CloudApi::getSyncRes(QStringLiteral("r0001"), QStringLiteral("res"), true)); },
         QStringLiteral("|||||||")},
        {QStringLiteral("getSyncRes"),
         [] { return appText(CloudApi::getSyncApp(syncedApps().value(0), QStringLiteral("app"), true)); },
         QStringLiteral("||||||")},
        {QStringLiteral("getWebLinks"), [] { return text(CloudApi::getWebLinks(QString())); }, QString()},
        {QStringLiteral("getWebLinks"), [] { return text(CloudApi::getWebLinks(QStringLiteral("7"))); }, QString()},
    };
    // Two entries share each function name, so the number is what keeps the row names distinct.
    int n = 0;
    for (const auto &c : calls) {
        ++n;
        for (const ReplyFault &f : replyFaults()) {
            QTest::addRow("%d %s, %s", n, qPrintable(std::get<0>(c)), f.row)
                << std::get<0>(c) << f.kind << f.extra << std::get<1>(c) << std::get<2>(c);
        }
    }
}

void tst_cloudapisync::failures()
{
    QFETCH(QString, function);
    QFETCH(QString, kind);
    QFETCH(QString, extra);
    QFETCH(Call, call);
    QFETCH(QString, failure);
    // Proves that the working call gives something other than the failure text, so the comparison
    // at the end can only pass because of the fault.
    QVERIFY(call() != failure);
    // No reset is needed after the first call, since this test does not read the log.
    QVERIFY(m_cloud->setFault(function, kind, QUrlQuery(extra)));
    // The fault must leave the plain empty result, with no part of a record filled in, not even
    // the mark that was asked for.
    QCOMPARE(call(), failure);
}

KOVA_TEST_MAIN(tst_cloudapisync)
#include "tst_cloudapisync.moc"
