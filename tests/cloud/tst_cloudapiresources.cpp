/*
 * Runs the CloudApi resource lists and the video address call against a local cloud server, and
 * compares both the returned records and the calls the server logged. A list call fetches one
 * page, then sends one getVideoURL exchange for each entry marked as a video; an answer to that
 * replaces the entry's own address and size. Tests either use the cloud's own data or plant a
 * reply for one function with setFault. The cloud starts once and is reset before each test row,
 * so positions in the log count from that reset.
 */
#include "cloud/CloudApi.h"
#include "tests/support/CloudCalls.h"
#include "tests/support/KovaTest.h"
#include "tests/support/LocalCloud.h"

#include <memory>

using namespace CloudCalls;

namespace {

// The members the list rules decide, in one line.
QString resourceText(const RESOURCES_INFO &r)
{
    // Twelve members give eleven bars, and the expected strings depend on this order. An empty
    // member leaves two bars side by side: "A||||basis|basis||||||4" has no v_id, address or size.
    // Null and empty strings look the same here, so a test that cares must check the member
    // itself.
    return QStringList{r.id, r.v_id, r.main_url, r.main_size, r.main_integral_classify, r.view_type,
                       r.isVideo, r.isLab, r.LabType, r.property, r.is_download, r.type}
        .join(QLatin1Char('|'));
}

// The type is the fifth argument and the channel the first; both are set, and records then take
// the type, 34.
QList<RESOURCES_INFO> allVideos(int pagesize = 20)
{
    return CloudApi::getUserAllRes(QStringLiteral("resource"), QString(), QString(), QString(),
                                   QStringLiteral("34"), QString(), QString(), pagesize, 1);
}

// Lists the asked video ids in log order, repeats included, so a test can prove both which lookups
// went out and that none did.
QStringList videoIdsAsked(const QJsonArray &log)
{
    QStringList ids;
    for (const QJsonValue &entry : log) {
        const QJsonObject call = entry.toObject();
        // The first named parameter reads "id=v0012"; dropping three characters leaves "v0012".
        // value(0) gives an empty string instead of asserting when a call has no parameters.
        if (call.value(QStringLiteral("function")).toString() == QLatin1String("getVideoURL"))
            ids << named(call).value(0).mid(3);
    }
    return ids;
}

}

class tst_cloudapiresources : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void videoEntriesResolveOneByOne();
    void recommendedAndCollected();
    void labsAskNoVideo();
    void recordRules_data();
    void recordRules();
    void successWithoutItems();
    void videoAddress();
    void failedResolutionKeepsTheEntry_data();
    void failedResolutionKeepsTheEntry();
    void failures_data();
    void failures();

private:
    // Created in initTestCase rather than at construction, so that a server that does not start is
    // reported as a test failure with its error text.
    std::unique_ptr<LocalCloud> m_cloud;
};

// Runs once, before the first test. The domain name is set through a static call, so the requests
// of the later tests go to this server without being told again.
void tst_cloudapiresources::initTestCase()
{
    m_cloud = std::make_unique<LocalCloud>();
    QVERIFY2(m_cloud->isRunning(), qPrintable(m_cloud->errorText()));
    CloudApi::setDomainName(m_cloud->url());
}

// Qt Test calls this before each test function and again before each data row. Without it the log
// would still hold earlier calls, and a planted reply could reach the next row.
void tst_cloudapiresources::init()
{
    QVERIFY(m_cloud->reset());
}

void tst_cloudapiresources::videoEntriesResolveOneByOne()
{
    const QList<RESOURCES_INFO> list = allVideos();
    QCOMPARE(list.size(), 3);
    // Taken before the direct getVideoURL call below, which would otherwise add a fifth entry to
    // the four expected.
    const QJsonArray log = m_cloud->log();
    // One page, then one exchange per video entry, in list order.
    QCOMPARE(functions(log), (QStringList{QStringLiteral("getUserAllRes"), QStringLiteral("getVideoURL"),
                                          QStringLiteral("getVideoURL"), QStringLiteral("getVideoURL")}));
    QCOMPARE(named(log.at(1).toObject()), (QStringList{QStringLiteral("id=v0012"), QStringLiteral("platform=WindXP/Win7")}));
    QCOMPARE(videoIdsAsked(log), (QStringList{QStringLiteral("v0012"), QStringLiteral("v0013"), QStringLiteral("v0014")}));

    // Returns the size first and the address second. The size serves as the expected value for the
    // list entry, so the test need not know how large the cloud's file is.
    const QStringList played = CloudApi::getVideoURL(QStringLiteral("v0012"));
    QCOMPARE(played.size(), 2);
    QVERIFY(played.at(0).toLongLong() > 0);
    const RESOURCES_INFO &first = list.at(0);
    // A video's record carries the video id in both id and v_id, and the looked-up address and
    // size. LabType is empty because isLab is 0.
    QCOMPARE(resourceText(first),
             QStringList({QStringLiteral("v0012"), QStringLiteral("v0012"), m_cloud->url() + QStringLiteral("/files/video/v0012.flv"),
                          played.at(0), QStringLiteral("basis"), QStringLiteral("basis"), QStringLiteral("1"),
                          QStringLiteral("0"), QString(), QStringLiteral("名师课堂"), QStringLiteral("1"),
                          QStringLiteral("34")}).join(QLatin1Char('|')));
    QCOMPARE(first.main_title, QStringLiteral("分数的初步认识 名师课堂"));
    QCOMPARE(first.main_suffix, QStringLiteral("flv"));
    QCOMPARE(first.main_tag, QStringLiteral("分数的初步认识"));
    QCOMPARE(first.thumbnail, m_cloud->url() + QStringLiteral("/files/thumbs/r0012.png"));
    QVERIFY(first.main_content.startsWith(QStringLiteral("分数的初步认识")));
    QCOMPARE(first.syncMark, QString());

    QCOMPARE(list.at(1).is_download, QStringLiteral("0"));
    QCOMPARE(list.at(1).view_type, QStringLiteral("integral"));
    QCOMPARE(list.at(1).view_value, QStringLiteral("2"));
    // The cloud knows no play address for this one: answered without an item, so empty.
    QCOMPARE(list.at(2).id, QStringLiteral("v0014"));
    // An answered lookup replaces the entry's address even with nothing. A failed lookup leaves it
    // alone, as failedResolutionKeepsTheEntry shows.
    QCOMPARE(list.at(2).main_url, QString());
    QCOMPARE(list.at(2).main_size, QString());
}

void tst_cloudapiresources::recommendedAndCollected()
{
    const QList<RESOURCES_INFO> recommended = CloudApi::getUserRecommandRes(
        QStringLiteral("10002"), QStringLiteral("resource"), QStringLiteral("34"), QString(), QString(), 20, 1);
    QCOMPARE(recommended.size(), 2);
    // These lists take a video's property from its group.
    QCOMPARE(recommended.at(0).property, QStringLiteral("优质课"));
    QCOMPARE(recommended.at(0).type, QStringLiteral("34"));

    // No type is passed here, so the records take the channel, "resource", as their type, the
    // video among them too.
    const QList<RESOURCES_INFO> collected = CloudApi::getUserCollectedRes(
        QStringLiteral("10002"), QStringLiteral("resource"), QString(), QString(), QString(), 20, 1);
    QStringList ids;
    for (const RESOURCES_INFO &r : collected)
        ids << r.id + QLatin1Char('/') + r.type;
    QCOMPARE(ids, (QStringList{QStringLiteral("r0002/resource"), QStringLiteral("v0012/resource"),
                               QStringLiteral("r0015/resource")}));
    QCOMPARE(collected.at(1).property, QStringLiteral("优质课"));
    // An entry that is not a video keeps its own property; the group rule applies to the video at
    // position 1.
    QCOMPARE(collected.at(0).property, QStringLiteral("公开"));
    QCOMPARE(collected.at(0).main_integral_classify, QStringLiteral("integral"));
    QCOMPARE(collected.at(2).LabType, QStringLiteral("虚拟"));

    // One log covers both lists: two lookups for the two recommended videos, then a single one,
    // because just one of the three collected entries is a video.
    QCOMPARE(functions(m_cloud->log()),
             (QStringList{QStringLiteral("getUserRecommandRes"), QStringLiteral("getVideoURL"),
                          QStringLiteral("getVideoURL"), QStringLiteral("getUserCollectedRes"),
                          QStringLiteral("getVideoURL")}));
}

// Entries that are labs and not videos send no lookup, so v_id stays empty and the address is the
// one the page gave.
void tst_cloudapiresources::labsAskNoVideo()
{
    const QList<RESOURCES_INFO> labs = CloudApi::getUserAllRes(
        QStringLiteral("resource"), QString(), QString(), QString(), QStringLiteral("39"), QString(), QString(), 20, 1);
    QCOMPARE(labs.size(), 4);
    QCOMPARE(labs.at(0).id, QStringLiteral("r0015"));
    QCOMPARE(labs.at(0).isLab, QStringLiteral("1"));
    QCOMPARE(labs.at(0).LabType, QStringLiteral("虚拟"));
    QCOMPARE(labs.at(1).LabType, QStringLiteral("仿真"));
    QCOMPARE(labs.at(0).v_id, QString());
    QCOMPARE(labs.at(0).main_url, m_cloud->url() + QStringLiteral("/files/res/r0015.zip"));
    QCOMPARE(labs.at(3).main_integral_classify, QStringLiteral("integral"));
    QCOMPARE(labs.at(3).main_integral_value, QStringLiteral("4"));
    QCOMPARE(functions(m_cloud->log()), QStringList{QStringLiteral("getUserAllRes")});
}

// Each row plants one item and gives the record it must become, plus the video ids that must be
// looked up. The lookup itself is not planted, and the ids used here bring back no address, so any
// address in a record comes from the item.
void tst_cloudapiresources::recordRules_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("channel");
    QTest::addColumn<QByteArray>("item");
    QTest::addColumn<QString>("record");   // as resourceText writes it
    QTest::addColumn<QStringList>("asked");

    const QByteArray own = "<main_url>http%3A%2F%2Fown%2F</main_url><main_size>9</main_size>";
    QTest::newRow("video known by its video id")
        << QStringLiteral("34") << QString()
        << QByteArray("<id>A</id><v_id>B</v_id><isVideo>1</isVideo><is_download>0</is_download>" + own)
        << QStringLiteral("B|B|http://own/|9|basis|basis|1||||0|34") << QStringList{QStringLiteral("B")};
    // The text "true" is kept in isVideo but does not count as a video: the id stays A, v_id is
    // dropped and no lookup goes out.
    QTest::newRow("true is no video")
        << QStringLiteral("34") << QString()
        << QByteArray("<id>A</id><v_id>B</v_id><isVideo>true</isVideo><is_download>0</is_download>" + own)
        << QStringLiteral("A||http://own/|9|basis|basis|true|||||34") << QStringList();
    // Values are decoded and trimmed before they are judged, so "%20B" gives B and " 1 " gives 1.
    // In this list a video's property is P, from baseinfo, and not G from the group inside it,
    // unlike in the recommended and collected lists.
    QTest::newRow("a 1 between blanks is a video")
        << QStringLiteral("34") << QString()
        << QByteArray("<id>A</id><v_id>%20B</v_id><isVideo> 1 </isVideo>"
                      "<baseinfo><property>P</property><group><property>G</property></group></baseinfo>")
        << QStringLiteral("B|B|||basis|basis|1|||P||34") << QStringList{QStringLiteral("B")};
    // A property directly under the item is not read for a video, so "top" does not appear in the
    // record.
    QTest::newRow("video without a property path")
        << QStringLiteral("34") << QString()
        << QByteArray("<id>A</id><v_id>B</v_id><isVideo>1</isVideo><property>top</property>")
        << QStringLiteral("B|B|||basis|basis|1|||||34") << QStringList{QStringLiteral("B")};
    // The two marks do not exclude each other: the video rule sets both ids to B and the lab rule
    // still fills LabType.
    QTest::newRow("both video and lab")
        << QStringLiteral("34") << QString()
        << QByteArray("<id>A</id><v_id>B</v_id><isVideo>1</isVideo><isLab>1</isLab><LabType>%E8%99%9A</LabType>")
        << QStringLiteral("B|B|||basis|basis|1|1|虚|||34") << QStringList{QStringLiteral("B")};
    // LabType X is dropped because isLab is 0, while the property directly under the item is read,
    // since this is no video.
    QTest::newRow("lab type of a lab only")
        << QStringLiteral("39") << QString()
        << QByteArray("<id>A</id><isLab>0</isLab><LabType>X</LabType><property>P</property>")
        << QStringLiteral("A||||basis|basis||0||P||39") << QStringList();
    // A price of 0 turns the class into basis, whatever the item said. Main and view prices are
    // judged with their own values.
    QTest::newRow("free when the price is 0")
        << QStringLiteral("4") << QString()
        << QByteArray("<id>A</id><main_integral_classify>vip</main_integral_classify><main_integral_value>0</main_integral_value>"
                      "<view_type>pay</view_type><view_value>0</view_value>")
        << QStringLiteral("A||||basis|basis||||||4") << QStringList();
    QTest::newRow("priced classes stay")
        << QStringLiteral("4") << QString()
        << QByteArray("<id>A</id><main_integral_classify>vip</main_integral_classify><main_integral_value>5</main_integral_value>"
                      "<view_type>pay</view_type><view_value>1</view_value>")
        << QStringLiteral("A||||vip|pay||||||4") << QStringList();
    // A price without a class does not make an entry priced: values 5 and 3 still give basis
    // twice.
    QTest::newRow("no class is basis")
        << QStringLiteral("4") << QString()
        << QByteArray("<id>A</id><main_integral_value>5</main_integral_value><view_value>3</view_value>")
        << QStringLiteral("A||||basis|basis||||||4") << QStringList();
    // The type comes from the request: with none given, channel "1" fills it. The next row gives
    // both, and the type 26 wins.
    QTest::newRow("no type: the channel")
        << QString() << QStringLiteral("1") << QByteArray("<id>A</id>")
        << QStringLiteral("A||||basis|basis||||||1") << QStringList();
    QTest::newRow("the type before the channel")
        << QStringLiteral("26") << QStringLiteral("1") << QByteArray("<id>A</id>")
        << QStringLiteral("A||||basis|basis||||||26") << QStringList();
}

void tst_cloudapiresources::recordRules()
{
    QFETCH(QString, type);
    QFETCH(QString, channel);
    QFETCH(QByteArray, item);
    QFETCH(QString, record);
    QFETCH(QStringList, asked);
    // Replaces just the page reply. A lookup that the item causes still reaches the cloud and is
    // logged.
    QVERIFY(m_cloud->setFault(QStringLiteral("getUserAllRes"), QStringLiteral("reply"), QUrlQuery(),
                              okReply("<dataItem>" + item + "</dataItem>")));
    const QList<RESOURCES_INFO> list = CloudApi::getUserAllRes(channel, QString(), QString(), QString(), type,
                                                               QString(), QString(), 20, 1);
    QCOMPARE(list.size(), 1);
    QCOMPARE(resourceText(list.at(0)), record);
    // Checked even when no lookup is expected: an empty list proves that none was sent.
    QCOMPARE(videoIdsAsked(m_cloud->log()), asked);
}

// The number of records follows the dataItem elements, not the total the reply states: a total of
// 4 with no items gives an empty list. Other elements between the items are skipped.
void tst_cloudapiresources::successWithoutItems()
{
    QVERIFY(m_cloud->setFault(QStringLiteral("getUserCollectedRes"), QStringLiteral("reply"), QUrlQuery(),
                              okReply("<total>4</total>")));
    QCOMPARE(CloudApi::getUserCollectedRes(QStringLiteral("10002"), QString(), QString(), QString(), QString(), 20, 1).size(), 0);
    // Every item is a record, also an empty one.
    QVERIFY(m_cloud->setFault(QStringLiteral("getUserCollectedRes"), QStringLiteral("reply"), QUrlQuery(),
                              okReply("<dataItem/><other/><dataItem><id>x</id></dataItem>")));
    const QList<RESOURCES_INFO> two =
        CloudApi::getUserCollectedRes(QStringLiteral("10002"), QString(), QString(), QString(), QString(), 20, 1);
    QCOMPARE(two.size(), 2);
    QCOMPARE(two.at(0).id, QString());
    // QCOMPARE treats null and empty strings as equal, so this separate check pins that the id is
    // set to empty and not left null.
    QVERIFY(!two.at(0).id.isNull());
    QCOMPARE(two.at(1).id, QStringLiteral("x"));
}

// Three outcomes must stay apart: size and address, two empty strings when the cloud answers
// without an item, and an empty list when it refuses. List calls depend on the difference between
// the last two.
void tst_cloudapiresources::videoAddress()
{
    QCOMPARE(CloudApi::getVideoURL(QStringLiteral("v0012")).value(1),
             m_cloud->url() + QStringLiteral("/files/video/v0012.flv"));
    QCOMPARE(CloudApi::getVideoURL(QStringLiteral("v0014")), (QStringList{QString(), QString()}));
    QCOMPARE(CloudApi::getVideoURL(QStringLiteral("nothing")), QStringList());   // refused
    // Position 2 is the third call since the reset, the refused one.
    QCOMPARE(named(m_cloud->log().at(2).toObject()),
             (QStringList{QStringLiteral("id=nothing"), QStringLiteral("platform=WindXP/Win7")}));
    // Only the first item counts.
    QVERIFY(m_cloud->setFault(QStringLiteral("getVideoURL"), QStringLiteral("reply"), QUrlQuery(),
                              okReply("<dataItem><flv_url>a%2Fb</flv_url><flv_size> 12 </flv_size></dataItem>"
                                      "<dataItem><flv_url>second</flv_url></dataItem>")));
    // The size comes first although the reply gives the address first. "a%2Fb" is decoded to "a/b"
    // and " 12 " is trimmed to "12".
    QCOMPARE(CloudApi::getVideoURL(QStringLiteral("v0012")), (QStringList{QStringLiteral("12"), QStringLiteral("a/b")}));
}

void tst_cloudapiresources::failedResolutionKeepsTheEntry_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("extra");
    for (const ReplyFault &f : replyFaults())
        QTest::newRow(f.row) << f.kind << f.extra;
}

void tst_cloudapiresources::failedResolutionKeepsTheEntry()
{
    QFETCH(QString, kind);
    QFETCH(QString, extra);
    // Just the lookup is broken; the page that precedes it is still answered in full.
    QVERIFY(m_cloud->setFault(QStringLiteral("getVideoURL"), kind, QUrlQuery(extra)));
    const QList<RESOURCES_INFO> list = allVideos();
    QCOMPARE(list.size(), 3);
    // The entry keeps the address and size its own item gave.
    QCOMPARE(list.at(0).id, QStringLiteral("v0012"));
    // The page gives /video/v0012, while a successful lookup gives /files/video/v0012.flv, so this
    // value shows that nothing was replaced.
    QCOMPARE(list.at(0).main_url, m_cloud->url() + QStringLiteral("/video/v0012"));
    QCOMPARE(list.at(0).main_size, QStringLiteral("0"));
    QCOMPARE(list.at(2).main_url, m_cloud->url() + QStringLiteral("/video/v0014"));
    // One failed lookup does not end the others: the remaining videos are still asked for.
    QCOMPARE(videoIdsAsked(m_cloud->log()).size(), 3);
}

// Crosses the three list functions with the faults from replyFaults. Each call returns its record
// count as text, so one test body serves them.
void tst_cloudapiresources::failures_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("extra");
    QTest::addColumn<Call>("call");
    const QString teacher = QStringLiteral("10002");
    // The lambdas run after this function has returned, so those that need the teacher id capture
    // it by copy.
    const QList<QPair<QString, Call>> calls = {
        {QStringLiteral("getUserAllRes"), [] { return QString::number(allVideos().size()); }},
        {QStringLiteral("getUserRecommandRes"), [=] {
             return QString::number(CloudApi::getUserRecommandRes(teacher, QString(), QStringLiteral("34"), QString(),
                                                                  QString(), 20, 1).size());
         }},
        {QStringLiteral("getUserCollectedRes"), [=] {
             return QString::number(CloudApi::getUserCollectedRes(teacher, QString(), QString(), QString(),
                                                                  QString(), 20, 1).size());
         }},
    };
    for (const auto &c : calls) {
        for (const ReplyFault &f : replyFaults())
            QTest::addRow("%s, %s", qPrintable(c.first), f.row) << c.first << f.kind << f.extra << c.second;
    }
}

void tst_cloudapiresources::failures()
{
    QFETCH(QString, function);
    QFETCH(QString, kind);
    QFETCH(QString, extra);
    QFETCH(Call, call);
    // Proves that the call finds records while nothing is broken; otherwise the 0 expected below
    // could pass for the wrong reason.
    QVERIFY(call().toInt() > 0);
    // Clears the call just made from the log, so that the last check sees the failing call alone.
    QVERIFY(m_cloud->reset());
    QVERIFY(m_cloud->setFault(function, kind, QUrlQuery(extra)));
    QCOMPARE(call(), QStringLiteral("0"));
    // A refused page resolves no video.
    QCOMPARE(functions(m_cloud->log()), QStringList{function});
}

// The Q_OBJECT class is declared in this source file, so its moc output has to be included here as
// well.
KOVA_TEST_MAIN(tst_cloudapiresources)
#include "tst_cloudapiresources.moc"
