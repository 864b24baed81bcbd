/*
 * Checks how replies of the cloud service are decoded, parsed and judged, first on texts built
 * inside the test and then over calls to a local HTTP server. The server is started once in
 * initTestCase, which also points CloudApi at it, and init resets it before each run, so tests can
 * count logged calls from zero. Tests that go over the wire set a fault if they need one, make the
 * library call, read the reply through schoolTexts and then look at what the server logged. The
 * last two tests go the other way and check how name and value pairs are sent.
 */
#include "cloud/CloudApi.h"
#include "cloud/NamedValues.h"
#include "cloud/ServiceReply.h"
#include "cloud/decodeServiceReply.h"
#include "netinterface/Tessaron_NetInterface.h"
#include "tests/support/KovaTest.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/LocalCloud.h"

#include <QElapsedTimer>
#include <QJsonObject>

#include <memory>

namespace {

// The inner text is pasted in unescaped, so callers pass ready XML and can put a broken or odd
// element into the reply on purpose. The root is the lower-case name that the frame rows expect to
// be reported as DataRoot.
QByteArray dataReply(const QByteArray &inner)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<data>" + inner + "</data>";
}

// The reply-reading frame every value call uses: the school list of one user, four
// decoded texts per school, or nothing.
QStringList schoolTexts(const ServiceReply &reply)
{
    QStringList texts;
    // A refused or unreadable reply gives the same empty list as a success without records, so
    // tests that care about the difference check the status or succeeded() as well.
    if (!reply.succeeded())
        return texts;
    // Each record adds four texts in the order of the field names, with an empty text for a field
    // it lacks. Positions therefore stay fixed: two schools give eight texts and the second school
    // starts at index 4.
    for (const QDomElement &item : reply.items()) {
        for (const char *field : {"school_id", "school_name", "user_id", "site_url"})
            texts << ServiceReply::decodedField(item, QLatin1String(field));
    }
    return texts;
}

}

// Qt Test runs the private slots in the order they are declared and pairs each slot with the one
// of the same name ending in _data, which supplies its rows. Renaming one of a pair means renaming
// the other.
class tst_servicereply : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void percentDecoding_data();
    void percentDecoding();
    void fieldDecoding_data();
    void fieldDecoding();

    void frame_data();
    void frame();
    void recordsWalk();
    void integers_data();
    void integers();

    void failuresFromTheCloud_data();
    void failuresFromTheCloud();
    void emptyAndPartialRecords();
    void noAnswerGivesEmptyResultInTime();
    void namedValuesOnTheWire();
    void namedValuesPadding();

private:
    // Created in initTestCase and kept for the whole run, so all tests talk to the same server and
    // share its faults and its log.
    std::unique_ptr<LocalCloud> m_cloud;
};

void tst_servicereply::initTestCase()
{
    // The address is handed to CloudApi only after the running check, because QVERIFY2 leaves the
    // function on failure. Qt Test then skips the test functions instead of letting each of them
    // call a server that is not there.
    m_cloud = std::make_unique<LocalCloud>();
    QVERIFY2(m_cloud->isRunning(), qPrintable(m_cloud->errorText()));
    CloudApi::setDomainName(m_cloud->url());
}

// Qt Test calls this before every data row too, not just once per test function. The checks that
// exactly one call was logged depend on it, since the rows of failuresFromTheCloud all call the
// same service function.
void tst_servicereply::init()
{
    QVERIFY(m_cloud->reset());
}

// The rows pin down a decoder that is not the usual one: escapes for letters and digits stay as
// written, other valid escapes become their byte, and a plus becomes a space.
void tst_servicereply::percentDecoding_data()
{
    QTest::addColumn<QByteArray>("in");
    QTest::addColumn<QByteArray>("out");
    // %41 would be the letter A and %31 in the next row the digit 1; both must come out unchanged.
    QTest::newRow("escaped letter kept") << QByteArray("a%41b") << QByteArray("a%41b");
    QTest::newRow("escaped digit kept") << QByteArray("%31") << QByteArray("%31");
    // A percent sign without two hex digits after it is ordinary text, whether the input ends too
    // early or the digits are wrong.
    QTest::newRow("percent at end") << QByteArray("100%") << QByteArray("100%");
    QTest::newRow("one digit") << QByteArray("%4") << QByteArray("%4");
    QTest::newRow("not hex") << QByteArray("%zz") << QByteArray("%zz");
    QTest::newRow("tilde, lower case") << QByteArray("%7e") << QByteArray("~");
    QTest::newRow("two slashes") << QByteArray("%2f%2F") << QByteArray("//");
    QTest::newRow("plus is space") << QByteArray("a+b") << QByteArray("a b");
    QTest::newRow("escaped plus") << QByteArray("%2B") << QByteArray("+");
    QTest::newRow("escaped percent") << QByteArray("%25") << QByteArray("%");
    // Decoding is a single pass: %25 gives a percent sign, and the 20 behind it is not read again
    // together with that sign as a space.
    QTest::newRow("escaped percent before digits") << QByteArray("%2520") << QByteArray("%20");
    // The first percent sign is followed by another one, so it is no escape and stays; %41 then
    // stays because it stands for a letter.
    QTest::newRow("double percent") << QByteArray("%%41") << QByteArray("%%41");
    QTest::newRow("chinese") << QByteArray("%E4%B8%AD") << QByteArray("\xe4\xb8\xad");
    // The length 3 is needed because the constructor would otherwise stop at the NUL and expect
    // just the letter a. At this level the NUL is kept; the cut is made in the field decoding.
    QTest::newRow("nul byte") << QByteArray("a%00b") << QByteArray("a\0b", 3);
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void tst_servicereply::percentDecoding()
{
    QFETCH(QByteArray, in);
    QFETCH(QByteArray, out);
    QCOMPARE(percentDecode(in), out);
}

// Field decoding works on whole texts: the escapes are decoded as above, the bytes are read as
// UTF-8, and the result is cut at a NUL and trimmed.
void tst_servicereply::fieldDecoding_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    // The outer spaces exist only after decoding, so trimming has to come last; trimming first
    // would leave two spaces before the x.
    QTest::newRow("spaces trimmed") << QStringLiteral("%20%20x%20") << QStringLiteral("x");
    QTest::newRow("one chinese character") << QStringLiteral("%E4%B8%AD") << QStringLiteral("中");
    QTest::newRow("ends at nul") << QStringLiteral("ab%00cd") << QStringLiteral("ab");
    QTest::newRow("letter escape kept, plus decoded") << QStringLiteral("%41%2B") << QStringLiteral("%41+");
    // The outer plus signs turn into spaces and are trimmed away, while the escaped one survives
    // as a real plus.
    QTest::newRow("plus and escaped plus") << QStringLiteral("+%2B+") << QStringLiteral("+");
    QTest::newRow("plain chinese passes") << QStringLiteral("实验小学") << QStringLiteral("实验小学");
    QTest::newRow("address") << QStringLiteral("http%3A%2F%2F127.0.0.1%3A8765%2Fx")
                             << QStringLiteral("http://127.0.0.1:8765/x");
    QTest::newRow("tabs and newlines trimmed") << QStringLiteral("\t%0Ax%0D\n") << QStringLiteral("x");
}

void tst_servicereply::fieldDecoding()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(decodeServiceReply(in), out);
}

// A reply counts as succeeded only with the data root and a first code of exactly 2002 directly
// below it. The rows break one of these conditions at a time.
void tst_servicereply::frame_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("succeeded");

    QTest::newRow("success") << dataReply("<code>2002</code>") << int(ServiceReply::DataRoot)
                             << QStringLiteral("2002") << true;
    QTest::newRow("root Data") << QByteArray("<Data><code>2002</code></Data>")
                               << int(ServiceReply::OtherRoot) << QString() << false;
    QTest::newRow("root result") << QByteArray("<result><code>2002</code></result>")
                                 << int(ServiceReply::OtherRoot) << QString() << false;
    // The code is neither trimmed nor read as a number, so 2002 with a space on either side is a
    // failure and code() still shows the space.
    QTest::newRow("space before code") << dataReply("<code> 2002</code>") << int(ServiceReply::DataRoot)
                                       << QStringLiteral(" 2002") << false;
    QTest::newRow("space after code") << dataReply("<code>2002 </code>") << int(ServiceReply::DataRoot)
                                      << QStringLiteral("2002 ") << false;
    QTest::newRow("no code") << dataReply("<other>1</other>") << int(ServiceReply::DataRoot)
                             << QString() << false;
    QTest::newRow("other code") << dataReply("<code>1001</code>") << int(ServiceReply::DataRoot)
                                << QStringLiteral("1001") << false;
    QTest::newRow("first code counts") << dataReply("<code>2002</code><code>1001</code>")
                                       << int(ServiceReply::DataRoot) << QStringLiteral("2002") << true;
    // Only direct children of the root are searched; a code one level further down is treated like
    // no code at all.
    QTest::newRow("code only deeper down") << dataReply("<x><code>2002</code></x>")
                                           << int(ServiceReply::DataRoot) << QString() << false;
    QTest::newRow("not well-formed") << QByteArray("<data><code>2002</code>") << int(ServiceReply::NotWellFormed)
                                     << QString() << false;
    // A default QByteArray is null, which makes frame() pass a null pointer for this row. It must
    // be reported as not well-formed and must not crash.
    QTest::newRow("empty reply") << QByteArray() << int(ServiceReply::NotWellFormed) << QString() << false;
    QTest::newRow("plain text") << QByteArray("2002") << int(ServiceReply::NotWellFormed) << QString() << false;
}

void tst_servicereply::frame()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, status);
    QFETCH(QString, code);
    QFETCH(bool, succeeded);
    const ServiceReply parsed = ServiceReply::fromLibrary(reply.isNull() ? nullptr : reply.constData());
    QCOMPARE(int(parsed.status()), status);
    QCOMPARE(parsed.code(), code);
    QCOMPARE(parsed.succeeded(), succeeded);
    // Without a data root the record list has to be empty, so a caller can loop over items()
    // without testing the root first.
    if (!parsed.hasDataRoot())
        QVERIFY(parsed.items().isEmpty());
}

void tst_servicereply::recordsWalk()
{
    // Four records are in the text but one sits inside another element, so items() must return
    // three. The second record has no name and the third has two, which covers the missing and the
    // repeated field.
    const QByteArray text = dataReply(
        "<code>2002</code>"
        "<dataItem><name>a</name></dataItem>"
        "<other><dataItem><name>nested</name></dataItem></other>"
        "<dataItem><id>2</id></dataItem>"
        "<dataItem><name>c%20</name><name>second</name></dataItem>");
    const ServiceReply reply(QString::fromUtf8(text));
    const QList<QDomElement> items = reply.items();
    QCOMPARE(items.size(), 3);
    QCOMPARE(ServiceReply::field(items.at(0), QStringLiteral("name")), QStringLiteral("a"));
    // A record without the field: the empty text, and the walk goes on.
    QCOMPARE(ServiceReply::field(items.at(1), QStringLiteral("name")), QString());
    QCOMPARE(ServiceReply::field(items.at(1), QStringLiteral("id")), QStringLiteral("2"));
    // The first of two elements with the same name wins. field() returns the text as it stands,
    // and decodedField() turns %20 into a space and trims it, leaving c.
    QCOMPARE(ServiceReply::field(items.at(2), QStringLiteral("name")), QStringLiteral("c%20"));
    QCOMPARE(ServiceReply::decodedField(items.at(2), QStringLiteral("name")), QStringLiteral("c"));
    // A named group holds records of its own.
    const QList<QDomElement> nested =
        ServiceReply::itemsOf(reply.root().firstChildElement(QStringLiteral("other")));
    QCOMPARE(nested.size(), 1);
    // A missing element is answered with an empty text and not with an error, and the next check
    // expects the same of a reply whose root is x.
    QCOMPARE(reply.value(QStringLiteral("missing")), QString());
    QCOMPARE(ServiceReply(QStringLiteral("<x/>")).value(QStringLiteral("code")), QString());
}

// The whole text must be a decimal integer, otherwise the value is 0. So 3.5 gives 0 and not 3,
// and a caller cannot tell a real 0 from unreadable text.
void tst_servicereply::integers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("number") << QStringLiteral("42") << 42;
    QTest::newRow("negative") << QStringLiteral("-4") << -4;
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("letters") << QStringLiteral("abc") << 0;
    QTest::newRow("fraction") << QStringLiteral("3.5") << 0;
    QTest::newRow("hex is not decimal") << QStringLiteral("0x10") << 0;
}

void tst_servicereply::integers()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(ServiceReply::integer(text), value);
}

// Each row names a fault for the server, its options, the status expected from the parser and the
// number of schools expected from the record walk.
void tst_servicereply::failuresFromTheCloud_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("extra");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("schools");

    // An empty kind means that no fault is set, so this row shows the normal answer that the
    // others are measured against.
    QTest::newRow("answered") << QString() << QString() << int(ServiceReply::DataRoot) << 1;
    QTest::newRow("root Data") << QStringLiteral("wrong-root") << QStringLiteral("root=Data")
                               << int(ServiceReply::OtherRoot) << 0;
    QTest::newRow("root result") << QStringLiteral("wrong-root") << QStringLiteral("root=result")
                                 << int(ServiceReply::OtherRoot) << 0;
    // The options are parsed as a URL query, so the space in front of the code has to be written
    // as %20.
    QTest::newRow("code with space before") << QStringLiteral("wrong-code") << QStringLiteral("code=%202002")
                                            << int(ServiceReply::DataRoot) << 0;
    QTest::newRow("code with space after") << QStringLiteral("wrong-code") << QStringLiteral("code=2002%20")
                                           << int(ServiceReply::DataRoot) << 0;
    QTest::newRow("refusal code") << QStringLiteral("wrong-code") << QString()
                                  << int(ServiceReply::DataRoot) << 0;
    QTest::newRow("malformed") << QStringLiteral("malformed") << QString()
                               << int(ServiceReply::NotWellFormed) << 0;
    QTest::newRow("empty reply") << QStringLiteral("empty") << QString()
                                 << int(ServiceReply::NotWellFormed) << 0;
}

void tst_servicereply::failuresFromTheCloud()
{
    QFETCH(QString, kind);
    QFETCH(QString, extra);
    QFETCH(int, status);
    QFETCH(int, schools);
    if (!kind.isEmpty())
        QVERIFY(m_cloud->setFault(QStringLiteral("getSchoolInfo"), kind, QUrlQuery(extra)));

    // Call and parsing stay in one statement, so a temporary returned by localText is still alive
    // while the library reads its text.
    const ServiceReply reply = ServiceReply::fromLibrary(
        wsapi_getSchoolInfo(CloudApi::localText(QStringLiteral("10002")).constData()));
    QCOMPARE(int(reply.status()), status);
    const QStringList texts = schoolTexts(reply);
    // Four texts per school: 4 for the answered row and 0 for each failing one.
    QCOMPARE(texts.size(), schools * 4);
    if (schools)
        QCOMPARE(texts, (QStringList{QStringLiteral("S01"), QStringLiteral("实验小学"),
                                     QStringLiteral("10002"), m_cloud->url() + QStringLiteral("/school/S01/")}));

    // What went out: one call, the user as the one text.
    const QJsonArray sent = m_cloud->log(QStringLiteral("getSchoolInfo"));
    // One logged call also shows that a bad reply does not make the library send the request
    // again.
    QCOMPARE(sent.size(), 1);
    const QJsonObject call = sent.at(0).toObject();
    QCOMPARE(call.value(QStringLiteral("method")).toString(), QStringLiteral("POST"));
    QCOMPARE(call.value(QStringLiteral("path")).toString(), QStringLiteral("/wsapi/getSchoolInfo"));
    QCOMPARE(call.value(QStringLiteral("body")).toString(), QStringLiteral("a1=10002"));

    // Nothing of a failed call survives: the next one reads normally.
    QVERIFY(m_cloud->clearFault(QStringLiteral("getSchoolInfo")));
    const ServiceReply again = ServiceReply::fromLibrary(wsapi_getSchoolInfo("10002"));
    QCOMPARE(schoolTexts(again).size(), 4);
}

void tst_servicereply::emptyAndPartialRecords()
{
    // A parent has no school: success without records is the empty list.
    const ServiceReply none = ServiceReply::fromLibrary(wsapi_getSchoolInfo("10003"));
    QVERIFY(none.succeeded());
    QVERIFY(none.items().isEmpty());
    QVERIFY(schoolTexts(none).isEmpty());

    // The headmaster's school carries no site address: that field is empty, the record stays.
    const ServiceReply partial = ServiceReply::fromLibrary(wsapi_getSchoolInfo("10007"));
    // The list still has four texts, with the empty one in the last place, so the fields before it
    // do not shift.
    QCOMPARE(schoolTexts(partial),
             (QStringList{QStringLiteral("S03"), QStringLiteral("育才中学"), QStringLiteral("10007"), QString()}));

    // A second school is in the reply; the frame reads both, in order.
    const ServiceReply two = ServiceReply::fromLibrary(wsapi_getSchoolInfo("10001"));
    QCOMPARE(schoolTexts(two).size(), 8);
    QCOMPARE(schoolTexts(two).at(4), QStringLiteral("S02"));
}

void tst_servicereply::noAnswerGivesEmptyResultInTime()
{
    QVERIFY(m_cloud->setFault(QStringLiteral("getSchoolInfo"), QStringLiteral("no-answer")));
    // Has to be set before the call for the limit of 300 to apply to it, and the object must stay
    // in scope until the call is back.
    ScopedEnv timeout("KOVA_WSAPI_TIMEOUT_MS", "300");
    QElapsedTimer clock;
    clock.start();
    const char *raw = wsapi_getSchoolInfo("10002");
    const qint64 waited = clock.elapsed();
    // No answer must still give a valid pointer to an empty text, because callers pass the result
    // straight on to the parser.
    QVERIFY(raw != nullptr);
    QCOMPARE(QByteArray(raw), QByteArray());
    // The bound is far above the limit of 300, so it catches a call that hangs and does not fail
    // on a slow machine.
    QVERIFY2(waited < 5000, qPrintable(QString::number(waited)));
    const ServiceReply reply = ServiceReply::fromLibrary(raw);
    QCOMPARE(reply.status(), ServiceReply::NotWellFormed);
    QVERIFY(schoolTexts(reply).isEmpty());
    QCOMPARE(m_cloud->log(QStringLiteral("getSchoolInfo")).size(), 1);
}

void tst_servicereply::namedValuesOnTheWire()
{
    NamedValues values;
    values.add("user_id", QStringLiteral("10002"));
    values.add("keyword", QStringLiteral("数学 a&b=c+d"));
    values.add("pagesize", qint64(20));
    values.add("cut", QString::fromUtf8("ab\0cd", 5));   // a value ends at its first NUL
    // An empty name is not dropped; it takes the slot n4 and keeps its value.
    values.add(QByteArray(""), QByteArray("empty name"));
    // A repeated name is added as a further pair and does not replace the first, so the count is 6
    // and both user_id entries go out.
    values.add("user_id", QStringLiteral("again"));
    QCOMPARE(values.count(), 6);
    wsapi_getUserAllRes(values.count(), values.names(), values.values());

    const QJsonArray sent = m_cloud->log(QStringLiteral("getUserAllRes"));
    QCOMPARE(sent.size(), 1);
    const QJsonObject call = sent.at(0).toObject();
    // Pairs are numbered from 0 in the order they were added, behind the count. Spaces go out as
    // %20, and the ampersand, equals and plus signs inside the keyword are escaped, as they would
    // otherwise split the pair or turn into a space.
    QCOMPARE(call.value(QStringLiteral("body")).toString(),
             QStringLiteral("count=6&n0=user_id&v0=10002"
                            "&n1=keyword&v1=%E6%95%B0%E5%AD%A6%20a%26b%3Dc%2Bd"
                            "&n2=pagesize&v2=20&n3=cut&v3=ab&n4=&v4=empty%20name"
                            "&n5=user_id&v5=again"));
    const QJsonArray named = call.value(QStringLiteral("named")).toArray();
    QCOMPARE(named.size(), 6);
    // Each entry of the named list is a name and value pair as the server decoded it, so index 1
    // is the value and index 0 the name.
    QCOMPARE(named.at(1).toArray().at(1).toString(), QStringLiteral("数学 a&b=c+d"));
    QCOMPARE(named.at(4).toArray().at(0).toString(), QString());
    QCOMPARE(named.at(5).toArray().at(0).toString(), QStringLiteral("user_id"));
    QCOMPARE(call.value(QStringLiteral("headers")).toObject().value(QStringLiteral("content-type")).toString(),
             QStringLiteral("application/x-www-form-urlencoded"));
}

void tst_servicereply::namedValuesPadding()
{
    NamedValues values;
    values.add("title", QStringLiteral("第一课"));
    // One real pair plus 27 empty ones makes 28. The real pair keeps index 0 and the padding fills
    // indexes 1 to 27.
    values.padTo(28);
    QCOMPARE(values.count(), 28);
    QCOMPARE(QByteArray(values.names()[27]), QByteArray());
    QCOMPARE(QByteArray(values.values()[0]), QStringLiteral("第一课").toUtf8());
    wsapi_setUploadVideoInfo(values.count(), values.names(), values.values());
    const QJsonArray named = m_cloud->log(QStringLiteral("setUploadVideoInfo"))
                                 .at(0).toObject().value(QStringLiteral("named")).toArray();
    QCOMPARE(named.size(), 28);
    QCOMPARE(named.at(0).toArray().at(1).toString(), QStringLiteral("第一课"));
    // Padding is sent as real pairs with empty name and value, so the server sees all 28 and not
    // just the filled one.
    for (int i = 1; i < 28; ++i)
        QCOMPARE(named.at(i).toArray(), (QJsonArray{QString(), QString()}));
}

// The include after this line is needed because the Q_OBJECT class is defined in this source file
// and not in a header, so its meta-object code must be compiled along with it.
KOVA_TEST_MAIN(tst_servicereply)
#include "tst_servicereply.moc"
