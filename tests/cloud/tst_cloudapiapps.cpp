/*
 * Drives the application calls of CloudApi against a LocalCloud server and checks both sides of
 * the exchange: the form fields recorded in the cloud's log and the APPLICATION records built from
 * its reply. The server is started once and its address given to CloudApi; it is reset before each
 * test row, so log indexes count from that row's first call unless the test itself resets again.
 * Where the standard reply is not enough, setFault replaces the reply of one named function.
 * Failures are tested last, by running the same call with and without a fault.
 */
#include "cloud/CloudApi.h"
#include "cloud/CloudApiFrame.h"
#include "main/ProgramGlobals.h"
#include "tests/support/CloudCalls.h"
#include "tests/support/KovaTest.h"
#include "tests/support/LocalCloud.h"

#include <QRegularExpression>

#include <memory>
#include <tuple>

using namespace CloudCalls;

namespace {

QList<APPLICATION> commonApps(int size = 20)
{
    return CloudApi::getAppPage(0, size, QStringLiteral("tongyong"), QString(), QString());
}

QByteArray appItem(const QByteArray &fields)
{
    return "<dataItem>" + fields + "</dataItem>";
}

}

class tst_cloudapiapps : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void pointsClass_data();
    void pointsClass();
    void startProgram_data();
    void startProgram();

    void appDetail();
    void appDetailWithoutItem();
    void appPages_data();
    void appPages();
    void pageCount_data();
    void pageCount();
    void appList();
    void appListHead_data();
    void appListHead();
    void decodingPerCall();

    void updateQuery_data();
    void updateQuery();
    void updateCheckSends();
    void updateCheckOfTheClient();
    void updateCheckSendsAtMost200();
    void failures_data();
    void failures();

private:
    std::unique_ptr<LocalCloud> m_cloud;
};

void tst_cloudapiapps::initTestCase()
{
    m_cloud = std::make_unique<LocalCloud>();
    QVERIFY2(m_cloud->isRunning(), qPrintable(m_cloud->errorText()));
    // Set once for the whole run: the CloudApi calls are static and take no address, so without
    // this they would not reach the local server.
    CloudApi::setDomainName(m_cloud->url());
}

void tst_cloudapiapps::init()
{
    // Qt Test runs this before each data row as well as before each plain test. An uncleared log
    // would break the checks that read entry 0.
    QVERIFY(m_cloud->reset());
}

void tst_cloudapiapps::pointsClass_data()
{
    QTest::addColumn<QString>("classify");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("result");
    // The price is compared as text: exactly "0" turns the class into "basis". "00" and an empty
    // price leave the class as it is, while an empty class becomes "basis" even at a price of 5.
    QTest::newRow("priced at 0") << QStringLiteral("vip") << QStringLiteral("0") << QStringLiteral("basis");
    QTest::newRow("no class") << QString() << QStringLiteral("5") << QStringLiteral("basis");
    QTest::newRow("priced class") << QStringLiteral("vip") << QStringLiteral("5") << QStringLiteral("vip");
    QTest::newRow("no price") << QStringLiteral("pay") << QString() << QStringLiteral("pay");
    QTest::newRow("00 is a price") << QStringLiteral("pay") << QStringLiteral("00") << QStringLiteral("pay");
}

void tst_cloudapiapps::pointsClass()
{
    QFETCH(QString, classify);
    QFETCH(QString, value);
    QFETCH(QString, result);
    QCOMPARE(CloudApi::pointsClass(classify, value), result);
}

void tst_cloudapiapps::startProgram_data()
{
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("program");
    // Decoding goes in steps: %2B becomes a plus, and the plus then becomes a space.
    QTest::newRow("escaped plus") << QStringLiteral("a%2Bb") << QStringLiteral("a b");
    // %25 gives a percent sign, which forms %20 with the digits after it, and that turns into a
    // space in a later step.
    QTest::newRow("escaped percent and 20") << QStringLiteral("a%2520b") << QStringLiteral("a b");
    QTest::newRow("runs of white space") << QStringLiteral("  bin%2F%20%20app.exe\t-x ") << QStringLiteral("bin/ app.exe -x");
    // An escaped letter is left alone. The %2B becomes a plus, then a space, and the trimming
    // removes it.
    QTest::newRow("letter escape kept") << QStringLiteral("%41%2B") << QStringLiteral("%41");
    QTest::newRow("chinese") << QStringLiteral("%E7%94%BB.exe") << QStringLiteral("画.exe");
}

void tst_cloudapiapps::startProgram()
{
    QFETCH(QString, raw);
    QFETCH(QString, program);
    QCOMPARE(CloudApi::startProgram(raw), program);
}

void tst_cloudapiapps::appDetail()
{
    // The id comes from a list call, so the test does not depend on how the server numbers its
    // applications. That call is then wiped from the log by the reset, leaving the detail call as
    // the sole entry.
    const APPLICATION listed = commonApps(1).value(0);
    QVERIFY(!listed.application_id.isEmpty());
    QVERIFY(m_cloud->reset());
    const APPLICATION a = CloudApi::getAppDetail(listed.application_id);
    const QJsonArray log = m_cloud->log();
    QCOMPARE(functions(log), QStringList{QStringLiteral("getAppDetail")});
    QCOMPARE(form(log.at(0).toObject()),
             (QStringList{QStringLiteral("a1=") + listed.application_id, QStringLiteral("a2=1")}));

    QCOMPARE(a.application_id, listed.application_id);
    QCOMPARE(a.application_name, QStringLiteral("画图板"));
    QCOMPARE(a.application_info, QStringLiteral("画图板：课堂上好用的小工具。"));
    QCOMPARE(a.application_zip, m_cloud->url() + QStringLiteral("/files/apps/%1/res.zip").arg(a.application_id));
    QCOMPARE(a.application_pic1, QStringLiteral("icon.png"));
    QCOMPARE(a.application_pic2, QStringLiteral("shot.png"));
    QCOMPARE(a.application_number, QStringLiteral("1.1.0"));
    QCOMPARE(a.application_encryption, QStringLiteral("0"));
    QCOMPARE(a.main_program, QStringLiteral("app00.exe"));
    QCOMPARE(a.application_picUrl, m_cloud->url() + QStringLiteral("/files/apps/%1/").arg(a.application_id));
    QCOMPARE(a.application_anzhuangbao_name, QStringLiteral("app00.zip"));
    QCOMPARE(a.application_anzhuangbao_url, m_cloud->url() + QStringLiteral("/files/apps/%1/app00.zip").arg(a.application_id));
    QCOMPARE(a.application_Installation_package, QStringLiteral("3"));
    QCOMPARE(a.main_integral_classify, QStringLiteral("basis"));
    QCOMPARE(a.main_integral_value, QStringLiteral("0"));
    QCOMPARE(a.size, listed.size);
    QVERIFY(a.size.toLongLong() > 0);
    // What the detail call leaves to the lists.
    QCOMPARE(listed.application_anzhuangbao_size, listed.size);
    QCOMPARE(listed.application_update_part, QStringLiteral("1"));
    for (const QString *empty : {&a.application_stage, &a.subject, &a.application_anzhuangbao_size,
                                 &a.application_update_part, &a.application_must_update, &a.localText1,
                                 &a.localText2, &a.syncMark})
        QVERIFY(empty->isEmpty());
    QVERIFY(a.files.isEmpty() && a.localList.isEmpty() && !a.localFlag);

    // The update check's names are not read by the detail call.
    QVERIFY(m_cloud->setFault(QStringLiteral("getAppDetail"), QStringLiteral("reply"), QUrlQuery(),
                              okReply(appItem("<application_software_id>X</application_software_id>"
                                              "<application_id>Y</application_id><application_beizhu>b</application_beizhu>"))));
    // Both ids are in the reply; the detail call takes application_id, here Y, and leaves
    // application_software_id alone. checkUpdate does the reverse, as decodingPerCall shows.
    const APPLICATION other = CloudApi::getAppDetail(QStringLiteral("Y"));
    QCOMPARE(other.application_id, QStringLiteral("Y"));
    QCOMPARE(other.application_info, QString());
}

void tst_cloudapiapps::appDetailWithoutItem()
{
    // An accepted reply without an item still gets its class: the empty one becomes "basis". A
    // refused reply leaves it empty, so the class is the field that separates the two cases; the
    // id is empty in both.
    const APPLICATION none = CloudApi::getAppDetail(QStringLiteral("nothing"));
    QCOMPARE(none.application_id, QString());
    QCOMPARE(none.main_integral_classify, QStringLiteral("basis"));
    // Refused: the cleared record, not even the basis class.
    QVERIFY(m_cloud->setFault(QStringLiteral("getAppDetail"), QStringLiteral("wrong-code")));
    QCOMPARE(CloudApi::getAppDetail(QStringLiteral("nothing")).main_integral_classify, QString());
}

void tst_cloudapiapps::appPages_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("function");   // empty: no call
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<int>("rows");
    QTest::newRow("subject list") << QStringLiteral("xueke") << QStringLiteral("getSubjectAppList")
                                  << QStringList{QStringLiteral("page=2"), QStringLiteral("size=3"),
                                                 QStringLiteral("a1=HAI006"), QStringLiteral("a2=小学")} << 0;
    // The usual list sends a1 empty, although the test passes a stage and a subject for this kind
    // too.
    QTest::newRow("usual list") << QStringLiteral("tongyong") << QStringLiteral("getCommonAppList")
                                << QStringList{QStringLiteral("page=2"), QStringLiteral("size=3"), QStringLiteral("a1=")} << 3;
    QTest::newRow("upper case") << QStringLiteral("XUEKE") << QString() << QStringList() << 0;
    QTest::newRow("other kind") << QStringLiteral("all") << QString() << QStringList() << 0;
}

void tst_cloudapiapps::appPages()
{
    QFETCH(QString, kind);
    QFETCH(QString, function);
    QFETCH(QStringList, sent);
    QFETCH(int, rows);
    QCOMPARE(CloudApi::getAppPage(2, 3, kind, QStringLiteral("HAI006"), QStringLiteral("小学")).size(), rows);
    const QJsonArray log = m_cloud->log();
    QCOMPARE(log.size(), function.isEmpty() ? 0 : 1);
    if (function.isEmpty())
        return;
    QCOMPARE(functions(log), QStringList{function});
    QCOMPARE(form(log.at(0).toObject()), sent);

    // Runs for both rows that make a call. The subject GS002 finds one application, where the text
    // sent in the first row found none, and the stage and subject come back in the record.
    const QList<APPLICATION> subject = CloudApi::getAppPage(0, 30, QStringLiteral("xueke"), QStringLiteral("HAI006"),
                                                            QStringLiteral("GS002"));
    QCOMPARE(subject.size(), 1);
    QCOMPARE(subject.at(0).application_name, QStringLiteral("小学数学口算"));
    QCOMPARE(subject.at(0).application_stage, QStringLiteral("HAI006"));
    QCOMPARE(subject.at(0).subject, QStringLiteral("GS002"));
    QCOMPARE(subject.at(0).application_anzhuangbao_size, subject.at(0).size);
    // The list's must-update mark belongs to the update check only.
    QCOMPARE(subject.at(0).application_must_update, QString());
}

void tst_cloudapiapps::pageCount_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("body");   // empty: the cloud's own reply
    QTest::addColumn<int>("pages");
    QTest::newRow("usual list") << QStringLiteral("tongyong") << QByteArray() << 45;
    QTest::newRow("subject list") << QStringLiteral("xueke") << QByteArray() << 25;
    QTest::newRow("not a number") << QStringLiteral("xueke") << okReply("<pagecount>abc</pagecount>") << 0;
    // A reply code that getAppList refuses makes no difference here: the count is read all the
    // same.
    QTest::newRow("other code, still counted") << QStringLiteral("xueke")
                                               << dataReply("<code>1017</code><pagecount>4</pagecount>") << 4;
    // %35 is an escaped 5. It is not decoded, so it is not a number and counts as 0 pages.
    QTest::newRow("escaped, not decoded") << QStringLiteral("tongyong") << okReply("<pagecount>%35</pagecount>") << 0;
    QTest::newRow("no count") << QStringLiteral("tongyong") << okReply() << 0;
    QTest::newRow("other root") << QStringLiteral("tongyong") << QByteArray("<result><pagecount>4</pagecount></result>") << 0;
    QTest::newRow("upper case kind") << QStringLiteral("Tongyong") << QByteArray() << 0;
}

void tst_cloudapiapps::pageCount()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, body);
    QFETCH(int, pages);
    const QString function = kind == QLatin1String("xueke") ? QStringLiteral("getSubjectAppList")
                                                            : QStringLiteral("getCommonAppList");
    if (!body.isEmpty())
        QVERIFY(m_cloud->setFault(function, QStringLiteral("reply"), QUrlQuery(), body));
    QCOMPARE(CloudApi::countAppPages(kind, QString(), QString()), pages);
    const QJsonArray log = m_cloud->log();
    if (kind != QLatin1String("xueke") && kind != QLatin1String("tongyong")) {
        QCOMPARE(log.size(), 0);
        return;
    }
    QCOMPARE(functions(log), QStringList{function});
    // The count is asked for with a size of 0, as no applications are wanted. The comparison stops
    // after two fields because the ones that follow differ between the two functions.
    QCOMPARE(form(log.at(0).toObject()).mid(0, 2), (QStringList{QStringLiteral("page=0"), QStringLiteral("size=0")}));
}

void tst_cloudapiapps::appList()
{
    const QList<APPLICATION> apps = CloudApi::getAppList(QStringLiteral("HAI006"), QString(), QString(),
                                                         QStringLiteral("t"), 2, 3);
    // The system field is not an argument of the call; getAppList adds this fixed text itself.
    // Empty fields are sent too, with nothing after the sign.
    QCOMPARE(named(m_cloud->log(QStringLiteral("getAppList")).at(0).toObject()),
             (QStringList{QStringLiteral("stage=HAI006"), QStringLiteral("subject="), QStringLiteral("system=WindXP/Win7"),
                          QStringLiteral("keyword="), QStringLiteral("type=t"), QStringLiteral("start=2"),
                          QStringLiteral("size=3")}));
    // Three applications were asked for and a head record comes in front of them, hence four. Code
    // that walks the list has to start at index 1, as the loop below does.
    QCOMPARE(apps.size(), 4);
    // The head carries the "pagecount" (the number of matching applications) and nothing else.
    QCOMPARE(apps.at(0).application_id, QStringLiteral("8"));
    QCOMPARE(apps.at(0).application_name, QString());
    QCOMPARE(apps.at(0).main_integral_classify, QString());
    for (int i = 1; i < apps.size(); ++i) {
        QCOMPARE(apps.at(i).application_stage, QStringLiteral("HAI006"));
        QVERIFY(!apps.at(i).application_id.isEmpty());
    }
}

void tst_cloudapiapps::appListHead_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("ids");
    // The count travels in application_id of the first record, so a list of size 1 means that no
    // application came.
    QTest::newRow("count without applications") << okReply("<pagecount>3</pagecount>") << QStringList{QStringLiteral("3")};
    // The count is handed on untouched, spaces and %33 included. Converting it is left to the
    // caller.
    QTest::newRow("count taken as sent") << okReply("<pagecount> %33 </pagecount>" + appItem("<application_id>A</application_id>"))
                                         << QStringList{QStringLiteral(" %33 "), QStringLiteral("A")};
    // The head is there even without a count, with an empty id, so index 0 must not be read as an
    // application in an accepted reply.
    QTest::newRow("no count") << okReply(appItem("<application_id>A</application_id>"))
                              << QStringList{QString(), QStringLiteral("A")};
    // Another code gives an empty list, which lets a caller tell a refusal from a search without
    // results.
    QTest::newRow("other code: no head either")
        << dataReply("<code>1017</code><pagecount>3</pagecount>" + appItem("<application_id>A</application_id>"))
        << QStringList();
}

void tst_cloudapiapps::appListHead()
{
    QFETCH(QByteArray, body);
    QFETCH(QStringList, ids);
    QVERIFY(m_cloud->setFault(QStringLiteral("getAppList"), QStringLiteral("reply"), QUrlQuery(), body));
    QStringList got;
    for (const APPLICATION &a : CloudApi::getAppList(QString(), QString(), QString(), QString(), 0, 20))
        got << a.application_id;
    QCOMPARE(got, ids);
}

void tst_cloudapiapps::decodingPerCall()
{
    // One item read by three calls: each takes its own names and decodes its own way.
    const QByteArray body = okReply(appItem(
        "<application_id>%41%2B</application_id><application_software_id>" + ClientAppId.toUtf8()
        + "</application_software_id><main_program> a%2Bb </main_program>"
          "<application_anzhuangbao_url>install</application_anzhuangbao_url>"
          "<application_shengjibao_url>upgrade</application_shengjibao_url>"
          "<application_must_update>1</application_must_update>"));
    for (const char *function : {"getAppDetail", "getCommonAppList", "checkUpdate"})
        QVERIFY(m_cloud->setFault(QLatin1String(function), QStringLiteral("reply"), QUrlQuery(), body));

    const APPLICATION detail = CloudApi::getAppDetail(QStringLiteral("x"));
    // %2B is decoded and %41, an escaped letter, is kept. main_program goes one step further and
    // turns the plus into a space, as startProgram does.
    QCOMPARE(detail.application_id, QStringLiteral("%41+"));
    QCOMPARE(detail.main_program, QStringLiteral("a b"));
    QCOMPARE(detail.application_anzhuangbao_url, QStringLiteral("install"));
    QCOMPARE(detail.application_must_update, QString());
    const APPLICATION listed = commonApps().value(0);
    QCOMPARE(listed.application_id, QStringLiteral("%41+"));
    QCOMPARE(listed.main_program, QStringLiteral("a b"));
    QCOMPARE(listed.application_anzhuangbao_url, QStringLiteral("install"));

    // The client updates from its upgrade package even when an installer is named too.
    const QList<APPLICATION> updates = CloudApi::checkUpdate(ClientAppId + QStringLiteral("-1.0="));
    QCOMPARE(updates.size(), 1);
    // The update check takes the id from application_software_id. In main_program it keeps the
    // plus, where the detail and list calls make a space of it.
    QCOMPARE(updates.at(0).application_id, ClientAppId);
    QCOMPARE(updates.at(0).main_program, QStringLiteral("a+b"));
    // The upgrade address lands in the field that holds the installer address in the other two
    // calls, so the meaning of this field depends on which call filled the record.
    QCOMPARE(updates.at(0).application_anzhuangbao_url, QStringLiteral("upgrade"));
    QCOMPARE(updates.at(0).application_must_update, QStringLiteral("1"));
    // The pointsClass rule is not applied here: an absent class stays empty, whereas the detail
    // call would give "basis".
    QCOMPARE(updates.at(0).main_integral_classify, QString());
}

void tst_cloudapiapps::updateQuery_data()
{
    QTest::addColumn<QString>("updateText");
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QStringList>("versions");
    QTest::addColumn<QStringList>("notSent");
    const QString a = QStringLiteral("A"), b = QStringLiteral("B");
    const QString one = QStringLiteral("1"), two = QStringLiteral("2");
    // An entry ends at a '=' and splits at its first dash into id and version. The lists ids and
    // versions run in parallel: the version at an index belongs to the id at the same index.
    QTest::newRow("two entries") << QStringLiteral("A-1=B-2=") << QStringList{a, b} << QStringList{one, two} << QStringList();
    // A second dash ends the version, so what follows it is dropped and not reported in notSent.
    QTest::newRow("version ends at a second dash") << QStringLiteral("A-1-x=") << QStringList{a} << QStringList{one} << QStringList();
    QTest::newRow("no closing sign") << QStringLiteral("A-1") << QStringList{a} << QStringList{one} << QStringList();
    QTest::newRow("empty") << QString() << QStringList() << QStringList() << QStringList();
    // A lone sign leaves no trace, whereas an empty entry between two others is reported as an
    // empty string in notSent.
    QTest::newRow("only the closing sign") << QStringLiteral("=") << QStringList() << QStringList() << QStringList();
    QTest::newRow("two signs in a row") << QStringLiteral("A-1==B-2=") << QStringList{a, b} << QStringList{one, two}
                                        << QStringList{QString()};
    QTest::newRow("entry without a dash") << QStringLiteral("A=B-2=") << QStringList{b} << QStringList{two}
                                          << QStringList{a};
    // The dash is what makes an entry valid. The version after it may be empty, and the id is
    // still kept for the request.
    QTest::newRow("empty version") << QStringLiteral("A-=") << QStringList{a} << QStringList{QString()} << QStringList();
}

void tst_cloudapiapps::updateQuery()
{
    QFETCH(QString, updateText);
    QFETCH(QStringList, ids);
    QFETCH(QStringList, versions);
    QFETCH(QStringList, notSent);
    const CloudApi::UpdateQuery query = CloudApi::updateQuery(updateText);
    QCOMPARE(query.ids, ids);
    QCOMPARE(query.versions, versions);
    QCOMPARE(query.notSent, notSent);
}

void tst_cloudapiapps::updateCheckSends()
{
    QCOMPARE(CloudApi::checkUpdate(QStringLiteral("A-1=B-2=")).size(), 0);
    CloudApi::checkUpdate(QStringLiteral("A-1-x="));
    CloudApi::checkUpdate(QString());
    const QJsonArray log = m_cloud->log();
    // Three calls, two requests: the empty text asks nothing. The log is copied before the later
    // calls, so its indexes are not affected by them.
    QCOMPARE(functions(log), (QStringList{QStringLiteral("checkUpdate"), QStringLiteral("checkUpdate")}));
    QCOMPARE(form(log.at(0).toObject()).value(0), QStringLiteral("count=2"));
    QCOMPARE(named(log.at(0).toObject()), (QStringList{QStringLiteral("A=1"), QStringLiteral("B=2")}));
    QCOMPARE(named(log.at(1).toObject()), QStringList{QStringLiteral("A=1")});

    // An installed application with an older version has an update.
    const APPLICATION app = commonApps(2).value(1);
    // 0.9 is below the version the server offers. That the answer depends on the version is shown
    // at the end, where asking with the current one brings nothing.
    const QList<APPLICATION> updates = CloudApi::checkUpdate(app.application_id + QStringLiteral("-0.9="));
    QCOMPARE(updates.size(), 1);
    const APPLICATION &u = updates.at(0);
    QCOMPARE(u.application_id, app.application_id);
    QCOMPARE(u.application_name, app.application_name);
    QCOMPARE(u.application_info, app.application_info);
    QCOMPARE(u.application_number, app.application_number);
    QCOMPARE(u.application_zip, app.application_zip);
    QCOMPARE(u.application_anzhuangbao_url, app.application_anzhuangbao_url);
    QCOMPARE(u.application_must_update, QStringLiteral("0"));
    QCOMPARE(u.application_update_part, QStringLiteral("0"));
    QVERIFY(u.size.toLongLong() > 0);
    QVERIFY(u.size != app.size);   // the archive's size, not the installer's
    QCOMPARE(u.files.size(), 2);
    QCOMPARE(u.files.at(1), (QStringList{m_cloud->url() + QStringLiteral("/files/update/%1/file2.dat").arg(u.application_id),
                                         QStringLiteral("data/file2.dat"), QStringLiteral("2")}));
    for (const QString *empty : {&u.application_pic2, &u.application_pararneters, &u.application_stage, &u.subject,
                                 &u.application_anzhuangbao_size, &u.main_integral_classify, &u.main_integral_value})
        QVERIFY(empty->isEmpty());
    // The same version has none.
    QCOMPARE(CloudApi::checkUpdate(app.application_id + QLatin1Char('-') + app.application_number + QLatin1Char('=')).size(), 0);
}

void tst_cloudapiapps::updateCheckOfTheClient()
{
    const QList<APPLICATION> updates = CloudApi::checkUpdate(ClientAppId + QStringLiteral("-4.1.9="));
    QCOMPARE(updates.size(), 1);
    const APPLICATION &client = updates.at(0);
    const QString folder = m_cloud->url() + QStringLiteral("/files/apps/%1/").arg(ClientAppId);
    // The address is that of the upgrade program while the name is still that of the installer, so
    // the two fields describe different files. The name must not be derived from the address.
    QCOMPARE(client.application_anzhuangbao_url, folder + QStringLiteral("updateTZClient.exe"));
    QCOMPARE(client.application_anzhuangbao_name, QStringLiteral("TZDeskSetup.exe"));
    QCOMPARE(client.application_Installation_package, QStringLiteral("2"));
    const QString update = m_cloud->url() + QStringLiteral("/files/update/%1/").arg(ClientAppId);
    QCOMPARE(client.files, (QList<QStringList>{{update + QStringLiteral("TZDesk"), QStringLiteral("TZDesk"), QStringLiteral("1")},
                                               {update + QStringLiteral("updateTZDesk"), QStringLiteral("updateTZDesk"), QStringLiteral("2")}}));
}

void tst_cloudapiapps::updateCheckSendsAtMost200()
{
    QString text;
    for (int i = 0; i < 250; ++i) {
        text += QStringLiteral("id%1-1.0=").arg(i);
        // The malformed entry comes after five good ones, id0 to id4, so the test can see whether
        // it uses up a place in the 200 or shifts its neighbours.
        if (i == 4)
            text += QStringLiteral("broken=");
    }
    // 51 is the broken entry plus id200 to id249. The warning lists the broken one first and joins
    // the entries with '='; it has to be announced before the call.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^\\[checkUpdate\\] 51 entries not asked about: "
                                                           "broken=id200-1\\.0=id201-1\\.0=.*=id249-1\\.0$")));
    CloudApi::checkUpdate(text);
    const QJsonObject call = m_cloud->log(QStringLiteral("checkUpdate")).at(0).toObject();
    QCOMPARE(form(call).value(0), QStringLiteral("count=200"));
    const QStringList sent = named(call);
    QCOMPARE(sent.size(), 200);
    // The entry after the broken one takes its place: id5 stands at index 5, and the last of the
    // 200 is id199, not id198.
    QCOMPARE(sent.at(5), QStringLiteral("id5=1.0"));
    QCOMPARE(sent.last(), QStringLiteral("id199=1.0"));

    // Nothing worth asking: no call.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^\\[checkUpdate\\] 2 entries")));
    // Neither entry has a dash, so both are reported and no request goes out; the log still holds
    // the one call from above.
    CloudApi::checkUpdate(QStringLiteral("a=b="));
    QCOMPARE(m_cloud->log(QStringLiteral("checkUpdate")).size(), 1);
}

void tst_cloudapiapps::failures_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("extra");
    QTest::addColumn<Call>("call");
    QTest::addColumn<QString>("failure");
    const auto count = [](const QList<APPLICATION> &apps) { return QString::number(apps.size()); };
    const QList<std::tuple<QString, Call, QString>> calls = {
        {QStringLiteral("getAppDetail"), [] {
             // Asks the list for an id first. The fault is set on getAppDetail alone, so the list
             // still answers and just the detail call fails. Id and class are joined because a
             // failure must clear both, leaving the bare "|".
             const APPLICATION a = CloudApi::getAppDetail(commonApps(1).value(0).application_id);
             return a.application_id + QLatin1Char('|') + a.main_integral_classify;
         }, QStringLiteral("|")},
        {QStringLiteral("getCommonAppList"), [=] { return count(commonApps()); }, QStringLiteral("0")},
        {QStringLiteral("getSubjectAppList"), [=] {
             return count(CloudApi::getAppPage(0, 20, QStringLiteral("xueke"), QString(), QString()));
         }, QStringLiteral("0")},
        {QStringLiteral("getAppList"), [=] {
             return count(CloudApi::getAppList(QString(), QString(), QString(), QString(), 0, 20));
         }, QStringLiteral("0")},
        {QStringLiteral("checkUpdate"), [=] {
             return count(CloudApi::checkUpdate(ClientAppId + QStringLiteral("-1.0=")));
         }, QStringLiteral("0")},
    };
    // Five calls are crossed with the faults from replyFaults(), and the row name carries both, so
    // a failing row says which call met which fault.
    for (const auto &c : calls) {
        for (const ReplyFault &f : replyFaults()) {
            QTest::addRow("%s, %s", qPrintable(std::get<0>(c)), f.row)
                << std::get<0>(c) << f.kind << f.extra << std::get<1>(c) << std::get<2>(c);
        }
    }
}

void tst_cloudapiapps::failures()
{
    QFETCH(QString, function);
    QFETCH(QString, kind);
    QFETCH(QString, extra);
    QFETCH(Call, call);
    QFETCH(QString, failure);
    // Without a fault the call has to give something other than the failure value. Otherwise a
    // call that does not work at all would pass the last check.
    QVERIFY(call() != failure);
    QVERIFY(m_cloud->setFault(function, kind, QUrlQuery(extra)));
    QCOMPARE(call(), failure);
}

KOVA_TEST_MAIN(tst_cloudapiapps)
#include "tst_cloudapiapps.moc"
