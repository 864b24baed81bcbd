/*
 * Runs the account calls of CloudApi against a LocalCloud server and compares both the returned
 * values and the requests the server logged. initTestCase starts the server once and makes it the
 * domain, and init resets it before each test and each data row, so log positions and counts start
 * from zero. Tests that need an unusual reply install it with setFault under the server's function
 * name, then repeat the call. valueWrappers turns each value call into a text, and failures_data
 * crosses those calls with the reply faults. loginResults, gradeName and passwordText pass their
 * input straight to helpers and do not look at the log.
 */
#include "cloud/CloudApi.h"
#include "main/ProgramGlobals.h"
#include "tests/support/CloudCalls.h"
#include "tests/support/KovaTest.h"
#include "tests/support/LocalCloud.h"
#include "tests/support/TestAppDir.h"

#include <QCryptographicHash>
#include <QDir>
#include <QTemporaryDir>

#include <memory>

using namespace CloudCalls;

namespace {

// Serves as the password argument of the hashed calls and as the value expected in a request when
// the plain 123456 has been digested.
const QString TeacherHash = QStringLiteral("e10adc3949ba59abbe56e057f20f883e");   // MD5 of 123456

// Gives the digest as lower-case hex digits. passwordText compares it as exact text with
// loginPasswordText, so the letter case matters.
QString md5(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

// Folds four members into one text so that failures can compare a record like any other result. A
// cleared record has empty texts and sex 1 and so reads "|||1", the failure text of the user
// details row; a default record would end in 0.
QString userText(const USERINFO &u)
{
    return QStringList{u.UserID, u.School, u.Grade, QString::number(u.UserSex)}.join(QLatin1Char('|'));
}

// Names and values pair up by position: entry 0 of both lists goes out as subject=GS001, entry 3
// as volume=U1.
const QStringList ChapterNames = {QStringLiteral("subject"), QStringLiteral("grade"),
                                  QStringLiteral("version"), QStringLiteral("volume")};
const QStringList ChapterValues = {QStringLiteral("GS001"), QStringLiteral("G0003"),
                                   QStringLiteral("V1"), QStringLiteral("U1")};

// Every message the program prints while it lives.
class MessageCatcher
{
public:
    // The handler is a plain function without an object, so the messages sit in a static list,
    // emptied here of what an earlier catcher left. A second catcher made while one lives would
    // empty the first one's list too.
    MessageCatcher() { s_messages.clear(); m_previous = qInstallMessageHandler(&catchMessage); }
    // Puts back the handler found at construction, so catchers that overlap must end in the
    // reverse order of their creation.
    ~MessageCatcher() { qInstallMessageHandler(m_previous); }
    QString all() const { return s_messages.join(QLatin1Char('\n')); }

private:
    // Keeps the text alone and does not pass it on to the previous handler, so these messages are
    // missing from the test output while a catcher lives.
    static void catchMessage(QtMsgType, const QMessageLogContext &, const QString &text) { s_messages << text; }
    static QStringList s_messages;
    QtMessageHandler m_previous = nullptr;
};
QStringList MessageCatcher::s_messages;

// How a call looks at the success code, which decides whether a reply that is wrong in its code
// alone is still read. Exact refuses a code with a blank beside it, Trimmed accepts one, and None
// reads the reply whatever the code says.
enum class CodeTest { Exact, Trimmed, None };

// One call for the failure table: how to run it, where to place the fault and what a refused reply
// must give.
struct Wrapper
{
    const char *name;
    // The name under which the server takes the fault and logs the request. It can differ from the
    // C++ name: getChapters goes out as selectChapter.
    QString function;
    CodeTest test;
    Call call;
    // Text of the result when the reply is refused. QString() fits calls whose refused result
    // turns into an empty text, since QString compares null and empty as equal.
    QString failure;
};

// The calls are run long after this function has returned, from the rows of the data table. The
// lambdas that need the teacher therefore capture by value; a reference to the local would dangle.
QList<Wrapper> valueWrappers()
{
    using namespace CloudApi;
    // Each function asked for this user must have something to answer, because failures demands a
    // healthy text that differs from the failure text. The children row asks for 10003 instead,
    // the account with children.
    const QString teacher = QStringLiteral("10002");
    return {
        {"wealth", QStringLiteral("getUserWealth"), CodeTest::None,
         [=] { return text(getUserWealth(teacher)); }, QStringLiteral("0|0|0")},
        {"school", QStringLiteral("getSchoolInfo"), CodeTest::Exact,
         [=] { return text(getSchoolInfo(teacher)); }, QString()},
        {"grade and subject", QStringLiteral("getUserGradeAndSubject"), CodeTest::Exact,
         [=] { return text(getUserGradeAndSubject(teacher)); }, QString()},
        {"stage", QStringLiteral("getStageByGrade"), CodeTest::Exact,
         [] { return text(getStageByGrade(QStringLiteral("G0005"))); }, QString()},
        {"upload address", QStringLiteral("getHttpAddr"), CodeTest::Exact,
         [] { return text(getHttpAddr()); }, QString()},
        {"unread", QStringLiteral("getUnreadableMsgCount"), CodeTest::None,
         [=] { return QString::number(getUnreadableMsgCount(teacher)); }, QStringLiteral("0")},
        {"user details", QStringLiteral("getUserAdvanceInfo"), CodeTest::Exact,
         [] { return userText(getUserAdvanceInfo(QStringLiteral("teacher"), QStringLiteral("123456"), false)); },
         QStringLiteral("|||1")},
        {"subjects", QStringLiteral("getUserSubject"), CodeTest::Trimmed,
         [=] { return text(getUserSubject(teacher)); }, QString()},
        {"chapters", QStringLiteral("selectChapter"), CodeTest::Trimmed,
         [] { return text(getChapters(ChapterNames, ChapterValues)); }, QString()},
        {"children", QStringLiteral("getChildrenInfoByParentID"), CodeTest::Exact,
         [] { return text(getChildrenInfoByParentID(QStringLiteral("10003"))); }, QString()},
        {"grades", QStringLiteral("getUserGrade"), CodeTest::Exact,
         [=] { return text(getUserGrade(teacher)); }, QString()},
    };
}

}

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// fills the rows for the slot of the same name and is not a test itself, so the two names must
// stay in step.
class tst_cloudapiuser : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void loginResults_data();
    void loginResults();
    void loginsAgainstTheCloud_data();
    void loginsAgainstTheCloud();
    void loginsLeaveTheCurrentFolder();

    void failures_data();
    void failures();

    void wealthSchoolAndAddresses();
    void gradeAndSubjectPairs_data();
    void gradeAndSubjectPairs();
    void childrenAndGrades();

    void userDetails();
    void userDetailsWithHashedPassword();
    void userDetailsWithoutItem();
    void userDetailsRefusedAsksNothingMore();
    void gradeName_data();
    void gradeName();
    void passwordText();

    void subjects();
    void chapters();

private:
    // Null until initTestCase has run, then shared by the tests until the test object goes.
    std::unique_ptr<LocalCloud> m_cloud;
};

// When the check fails, the function returns before the domain is set and Qt Test skips the test
// functions, so no call goes out to another address.
void tst_cloudapiuser::initTestCase()
{
    m_cloud = std::make_unique<LocalCloud>();
    QVERIFY2(m_cloud->isRunning(), qPrintable(m_cloud->errorText()));
    // Set once for the whole run. The other tests leave the domain alone, so one that changed it
    // would have to put it back.
    CloudApi::setDomainName(m_cloud->url());
}

// Qt Test calls this before each test function and again before each row of a data-driven one.
// Many checks read log entry 0 or compare the whole log, and they hold only if earlier calls are
// gone.
void tst_cloudapiuser::init()
{
    QVERIFY(m_cloud->reset());
}

// plain and hashed are the expected results of one reply read with the flag false and true,
// written as address|state. Code 2001 gives the state true. The plain form hands on 1001 and 1003
// as they are and turns other refusals into false; the hashed form gives false for every refusal
// listed here.
void tst_cloudapiuser::loginResults_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("hashed");
    // The reply helpers build bytes for the server, while loginResult takes text, hence the
    // conversion.
    const auto data = [](const char *inner) { return QString::fromUtf8(dataReply(inner)); };
    // The closing tag is missing, so the 2001 inside does not count. The plain form leaves the
    // state empty, which sets an unreadable reply apart from a refusal; the hashed form says false
    // for both.
    QTest::newRow("not well-formed") << QStringLiteral("<data><code>2001</code>") << QStringLiteral("|")
                                     << QStringLiteral("|false");
    QTest::newRow("no reply") << QString() << QStringLiteral("|") << QStringLiteral("|false");
    // Well-formed and with the accepted code, yet refused: the name of the root element counts as
    // well. The next row shows the same for Data with a capital letter.
    QTest::newRow("root result") << QStringLiteral("<result><code>2001</code></result>")
                                 << QStringLiteral("|false") << QStringLiteral("|false");
    QTest::newRow("root Data") << QStringLiteral("<Data><code>2001</code></Data>")
                               << QStringLiteral("|false") << QStringLiteral("|false");
    // The address comes back untouched: the leading blank stays and %20 is not decoded. The school
    // name in userDetailsWithoutItem, by contrast, is decoded.
    QTest::newRow("accepted, address as sent")
        << data("<code>2001</code><webip> 10.1.2.3:8080%20</webip>")
        << QStringLiteral(" 10.1.2.3:8080%20|true") << QStringLiteral(" 10.1.2.3:8080%20|true");
    QTest::newRow("accepted without address") << data("<code>2001</code>") << QStringLiteral("|true")
                                              << QStringLiteral("|true");
    QTest::newRow("wrong password") << data("<code>1001</code>") << QStringLiteral("|1001")
                                    << QStringLiteral("|false");
    QTest::newRow("not activated") << data("<code>1003</code>") << QStringLiteral("|1003")
                                   << QStringLiteral("|false");
    // 1002 becomes false in the plain form too, unlike 1001 and 1003 in the two rows above.
    QTest::newRow("locked") << data("<code>1002</code>") << QStringLiteral("|false") << QStringLiteral("|false");
    // 2002 is accepted by value calls such as getUserSubject, but not by a login. The address is
    // dropped along with it, although the reply carries one.
    QTest::newRow("value success code") << data("<code>2002</code><webip>x</webip>")
                                        << QStringLiteral("|false") << QStringLiteral("|false");
    // The code is compared without trimming here, whereas getUserSubject and getChapters accept
    // blanks around theirs.
    QTest::newRow("code with a blank") << data("<code> 2001</code>") << QStringLiteral("|false")
                                       << QStringLiteral("|false");
    QTest::newRow("no code") << data("<webip>x</webip>") << QStringLiteral("|false") << QStringLiteral("|false");
}

// The same text is read twice, so a difference between the two results can come from the flag
// alone.
void tst_cloudapiuser::loginResults()
{
    QFETCH(QString, reply);
    QFETCH(QString, plain);
    QFETCH(QString, hashed);
    QCOMPARE(text(CloudApi::loginResult(reply, false)), plain);
    QCOMPARE(text(CloudApi::loginResult(reply, true)), hashed);
}

// state is the second text of the login result. The account name picks the case: teacher is
// accepted with 123456, inactive is not activated yet, and locked is turned away.
void tst_cloudapiuser::loginsAgainstTheCloud_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("state");
    const QString plain = QStringLiteral("userLogin");
    const QString hashed = QStringLiteral("userLoginMD5");
    QTest::newRow("right password") << plain << QStringLiteral("teacher") << QStringLiteral("123456") << QStringLiteral("true");
    QTest::newRow("wrong password") << plain << QStringLiteral("teacher") << QStringLiteral("654321") << QStringLiteral("1001");
    QTest::newRow("not activated") << plain << QStringLiteral("inactive") << QStringLiteral("123456") << QStringLiteral("1003");
    QTest::newRow("locked") << plain << QStringLiteral("locked") << QStringLiteral("123456") << QStringLiteral("false");
    // This row logs in with the e-mail address and the next one with the account name, so both
    // forms of the name reach the server unchanged.
    QTest::newRow("right hash") << hashed << QStringLiteral("teacher@kova.test") << TeacherHash << QStringLiteral("true");
    // A digest of the usual length, so only its value is wrong.
    QTest::newRow("wrong hash") << hashed << QStringLiteral("teacher") << md5("x") << QStringLiteral("false");
    QTest::newRow("hash, not activated") << hashed << QStringLiteral("inactive") << TeacherHash << QStringLiteral("false");
}

void tst_cloudapiuser::loginsAgainstTheCloud()
{
    QFETCH(QString, function);
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, state);
    TestAppDir dir;
    // Must exist before the login so that whatever the call prints is caught; the last check then
    // looks for the password in it.
    MessageCatcher messages;
    const QStringList result = function == QLatin1String("userLogin")
        ? CloudApi::userLogin(name, password)
        : CloudApi::userLoginMD5(name, password);
    // The size is checked first because at() beyond the end of a list asserts instead of failing
    // the row.
    QCOMPARE(result.size(), 2);
    QCOMPARE(result.at(1), state);
    // Only an accepted login carries an address. The comparison takes a null and an empty text as
    // equal, so either one passes for a refusal.
    QCOMPARE(result.at(0), state == QLatin1String("true") ? m_cloud->host() : QString());

    const QJsonArray log = m_cloud->log();
    // The whole log must be this one entry: a login neither repeats its request nor makes a
    // further call.
    QCOMPARE(functions(log), QStringList{function});
    // The password goes out as it was passed in: userLogin sends a2=123456 and userLoginMD5 sends
    // the given hash, with no digest made on the way.
    QCOMPARE(form(log.at(0).toObject()),
             (QStringList{QStringLiteral("a1=") + name, QStringLiteral("a2=") + password}));
    QVERIFY(!messages.all().contains(password));
}

// A login must leave the working folder of the process as it found it. Both login functions are
// checked in turn, with the folder set once before them.
void tst_cloudapiuser::loginsLeaveTheCurrentFolder()
{
    TestAppDir dir;
    QTemporaryDir elsewhere;
    // currentPath can report a folder with its symbolic links resolved. Where the temporary path
    // contains such a link, the raw path would differ from it although the folder is the same.
    const QString other = QDir(elsewhere.path()).canonicalPath();
    QDir::setCurrent(other);
    CloudApi::userLoginMD5(QStringLiteral("teacher"), TeacherHash);
    QCOMPARE(QDir::currentPath(), other);
    CloudApi::userLogin(QStringLiteral("teacher"), QStringLiteral("123456"));
    QCOMPARE(QDir::currentPath(), other);
}

// Builds one row for each pair of a wrapper and a reply fault, so a new wrapper or a new fault is
// covered without further work here.
void tst_cloudapiuser::failures_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("extra");
    // Call has to be a declared meta-type, or addColumn and QFETCH could not carry it.
    QTest::addColumn<Call>("call");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<bool>("readsAnyway");
    for (const Wrapper &w : valueWrappers()) {
        for (const ReplyFault &f : replyFaults()) {
            // A codeOnly fault leaves the rest of the reply readable, so the code test of the call
            // decides. Take an extra of code=%202002, a blank before 2002: Exact refuses it,
            // Trimmed reads 2002 and returns the healthy value, and None would return it for any
            // code. Faults that are not codeOnly must give the failure value for every call.
            const bool blanks = f.extra.contains(QLatin1String("%20"));
            const bool readsAnyway = f.codeOnly
                && (w.test == CodeTest::None || (w.test == CodeTest::Trimmed && blanks));
            QTest::addRow("%s, %s", w.name, f.row)
                << w.function << f.kind << f.extra << w.call << w.failure << readsAnyway;
        }
    }
}

// Makes the same call three times: undisturbed, under the fault, and after the fault is cleared.
// The healthy text comes from the first call, so the table needs no expected values of its own.
void tst_cloudapiuser::failures()
{
    QFETCH(QString, function);
    QFETCH(QString, kind);
    QFETCH(QString, extra);
    QFETCH(Call, call);
    QFETCH(QString, failure);
    QFETCH(bool, readsAnyway);
    const QString healthy = call();
    // If the healthy answer equalled the failure text, the comparison under the fault could not
    // tell a refused reply from one that was read.
    QVERIFY2(healthy != failure, qPrintable(healthy));
    QVERIFY(m_cloud->setFault(function, kind, QUrlQuery(extra)));
    QCOMPARE(call(), readsAnyway ? healthy : failure);
    // Nothing of the failed call stays behind.
    QVERIFY(m_cloud->clearFault(function));
    QCOMPARE(call(), healthy);
}

// The order of the calls is part of the test, as the log is compared as a whole halfway through. A
// call added before that point must be added to the expected list, and the altered replies come
// after it so as to stay out of it.
void tst_cloudapiuser::wealthSchoolAndAddresses()
{
    // Wealth comes first and integral second; userDetails finds the same 200 and 500 in those
    // members. The round brackets around the list keep its commas from splitting the macro's
    // arguments.
    QCOMPARE(CloudApi::getUserWealth(QStringLiteral("10002")),
             (QStringList{QStringLiteral("200"), QStringLiteral("500"), QStringLiteral("880")}));
    // This call sends its argument under a name of its own, userid, where form lists the numbered
    // a1 and a2 of the other calls.
    QCOMPARE(named(m_cloud->log(QStringLiteral("getUserWealth")).at(0).toObject()),
             QStringList{QStringLiteral("userid=10002")});

    // Only the first school names the user's school, but every school is listed.
    const QStringList schools = CloudApi::getSchoolInfo(QStringLiteral("10001"));
    // Each school takes four texts: id, name, user and site address. Eight texts are thus two
    // schools, the second starts at index 4, and index 5 is its name.
    QCOMPARE(schools.size(), 8);
    QCOMPARE(schools.mid(0, 4), (QStringList{QStringLiteral("S01"), QStringLiteral("实验小学"),
                                             QStringLiteral("10001"), m_cloud->url() + QStringLiteral("/school/S01/")}));
    QCOMPARE(schools.at(5), QStringLiteral("第二实验小学"));
    // value() gives an empty text for a missing index too, so this holds whether the list has an
    // empty fourth text or is shorter.
    QCOMPARE(CloudApi::getSchoolInfo(QStringLiteral("10007")).value(3), QString());

    QCOMPARE(CloudApi::getStageByGrade(QStringLiteral("G0010")), QStringList{QStringLiteral("HAI007")});
    // An unknown grade gives an empty list, the same as a refused reply does for this call.
    QCOMPARE(CloudApi::getStageByGrade(QStringLiteral("none")), QStringList());
    QCOMPARE(CloudApi::getHttpAddr(), (QStringList{QStringLiteral("127.0.0.1"), QString::number(m_cloud->port())}));
    QCOMPARE(CloudApi::getUnreadableMsgCount(QStringLiteral("10001")), 1);

    QCOMPARE(functions(m_cloud->log()),
             (QStringList{QStringLiteral("getUserWealth"), QStringLiteral("getSchoolInfo"),
                          QStringLiteral("getSchoolInfo"), QStringLiteral("getStageByGrade"),
                          QStringLiteral("getStageByGrade"), QStringLiteral("getHttpAddr"),
                          QStringLiteral("getUnreadableMsgCount")}));
    QCOMPARE(form(m_cloud->log(QStringLiteral("getStageByGrade")).at(0).toObject()),
             QStringList{QStringLiteral("a1=G0010")});
    QCOMPARE(form(m_cloud->log(QStringLiteral("getHttpAddr")).at(0).toObject()), QStringList());

    // Replies that lack a value: an empty text, not the failure value.
    QVERIFY(m_cloud->setFault(QStringLiteral("getUserWealth"), QStringLiteral("reply"), QUrlQuery(),
                              dataReply("<integral>7</integral>")));
    // Each value keeps its place: 7 stays second and does not move up into the gap. A refused
    // reply would give three zeros instead.
    QCOMPARE(CloudApi::getUserWealth(QStringLiteral("10002")),
             (QStringList{QString(), QStringLiteral("7"), QString()}));
    QVERIFY(m_cloud->setFault(QStringLiteral("getHttpAddr"), QStringLiteral("reply"), QUrlQuery(),
                              okReply("<ip>10.0.0.%35%2E</ip>")));
    // Only %2E is turned into a dot, so 10.0.0.%35%2E becomes "10.0.0.%35."; a full decoding would
    // have made the %35 a 5. The absent port still takes its place as an empty text.
    QCOMPARE(CloudApi::getHttpAddr(), (QStringList{QStringLiteral("10.0.0.%35."), QString()}));
    QVERIFY(m_cloud->setFault(QStringLiteral("getUnreadableMsgCount"), QStringLiteral("reply"), QUrlQuery(),
                              dataReply("<number>many</number>")));
    // A text that is not a number counts as 0, as a refused reply does.
    QCOMPARE(CloudApi::getUnreadableMsgCount(QStringLiteral("10002")), 0);
}

// map lists the expected pairs as grade:subject. The two groups of a reply are matched by position
// and the longer one is cut: with three grades and two subjects, G0005 finds no partner and drops
// out.
void tst_cloudapiuser::gradeAndSubjectPairs_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("map");
    QTest::newRow("three grades, two subjects")
        << okReply("<subject><dataItem>GS001</dataItem><dataItem>GS002</dataItem></subject>"
                   "<grade><dataItem>G0003</dataItem><dataItem>G0004</dataItem><dataItem>G0005</dataItem></grade>")
        << QStringLiteral("G0003:GS001|G0004:GS002");
    // The grade is trimmed before it becomes the key, so both entries are G0003 and the second
    // subject replaces the first.
    QTest::newRow("equal grades keep the later subject")
        << okReply("<subject><dataItem>GS001</dataItem><dataItem>GS002</dataItem></subject>"
                   "<grade><dataItem>G0003</dataItem><dataItem> G0003 </dataItem></grade>")
        << QStringLiteral("G0003:GS002");
    // The text false stands for no value on either side: the first pair gets an empty key with
    // GS001, the second an empty subject. The grade is also decoded, G%2B1 becoming G+1.
    QTest::newRow("false is no grade")
        << okReply("<subject><dataItem>GS001</dataItem><dataItem>false</dataItem></subject>"
                   "<grade><dataItem>false</dataItem><dataItem>G%2B1</dataItem></grade>")
        << QStringLiteral(":GS001|G+1:");
    // Without subjects there is nothing to match, so the grade alone gives an empty map.
    QTest::newRow("no subject group")
        << okReply("<grade><dataItem>G0003</dataItem></grade>") << QString();
}

// The call under the usual reply comes first in each row. It shows that the altered reply causes
// the difference, and it is log entry 0, whose form is checked at the end.
void tst_cloudapiuser::gradeAndSubjectPairs()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, map);
    QCOMPARE(text(CloudApi::getUserGradeAndSubject(QStringLiteral("10002"))), QStringLiteral("G0003:GS001|G0004:GS002"));
    QVERIFY(m_cloud->setFault(QStringLiteral("getUserGradeAndSubject"), QStringLiteral("reply"), QUrlQuery(), reply));
    QCOMPARE(text(CloudApi::getUserGradeAndSubject(QStringLiteral("10002"))), map);
    QCOMPARE(form(m_cloud->log().at(0).toObject()), QStringList{QStringLiteral("a1=10002")});
}

// 10003 is a parent without grades of its own, so the same account gives three children and an
// empty grade list.
void tst_cloudapiuser::childrenAndGrades()
{
    const QList<QStringList> children = CloudApi::getChildrenInfoByParentID(QStringLiteral("10003"));
    QCOMPARE(children.size(), 3);
    QCOMPARE(children.at(0), (QStringList{QStringLiteral("10001"), QStringLiteral("李小明"), QStringLiteral("C0302"),
                                          QStringLiteral("三年级"), QStringLiteral("二班")}));
    // A child without a grade name keeps its row, with the fourth text empty.
    QCOMPARE(children.at(2), (QStringList{QStringLiteral("10005"), QStringLiteral("李小刚"), QStringLiteral("C0101"),
                                          QString(), QStringLiteral("一班")}));
    // A grade row is the id, then the name. userGradeName depends on this order, as it takes the
    // name from the second place.
    QCOMPARE(CloudApi::getUserGrade(QStringLiteral("10002")),
             (QList<QStringList>{{QStringLiteral("G0003"), QStringLiteral("一年级")},
                                 {QStringLiteral("G0004"), QStringLiteral("二年级")}}));
    // The request is still sent although nothing comes back; the log below counts two getUserGrade
    // calls.
    QCOMPARE(CloudApi::getUserGrade(QStringLiteral("10003")), QList<QStringList>());
    const QJsonArray log = m_cloud->log();
    QCOMPARE(functions(log), (QStringList{QStringLiteral("getChildrenInfoByParentID"), QStringLiteral("getUserGrade"),
                                          QStringLiteral("getUserGrade")}));
    QCOMPARE(form(log.at(0).toObject()), QStringList{QStringLiteral("a1=10003")});
}

// One call fills the record from three requests. The first sends the login name and the digest,
// the other two the UserID found in its reply.
void tst_cloudapiuser::userDetails()
{
    MessageCatcher messages;
    const USERINFO u = CloudApi::getUserAdvanceInfo(QStringLiteral("teacher"), QStringLiteral("123456"), false);
    QCOMPARE(u.UserID, QStringLiteral("10002"));
    QCOMPARE(u.NetUserID, QStringLiteral("10002"));
    QCOMPARE(u.UserEmail, QStringLiteral("teacher@kova.test"));
    // Holds the digest even though the plain password was passed in.
    QCOMPARE(u.UserPwd, TeacherHash);
    QCOMPARE(u.Province, QStringLiteral("广东"));
    QCOMPARE(u.City, QStringLiteral("广州"));
    QCOMPARE(u.UserSex, 2);
    // Compared through url() because the address contains that of the running server, as SiteUrl
    // does further down.
    QCOMPARE(u.UserIco, m_cloud->url() + QStringLiteral("/files/users/10002.png"));
    QCOMPARE(u.UserRealname, QStringLiteral("王芳"));
    QCOMPARE(u.UserCode, QStringLiteral("T10002"));
    QCOMPARE(u.UserTel, QStringLiteral("020-3000002"));
    QCOMPARE(u.UserType, QStringLiteral("2"));
    QCOMPARE(u.WebIp, m_cloud->host());
    QCOMPARE(u.Wealth, QStringLiteral("200"));
    QCOMPARE(u.Integral, QStringLiteral("500"));
    QCOMPARE(u.School, QStringLiteral("实验小学"));
    QCOMPARE(u.SiteUrl, m_cloud->url() + QStringLiteral("/school/S01/"));
    // This teacher has two grades, 一年级 and 二年级, and the first is taken.
    QCOMPARE(u.Grade, QStringLiteral("一年级"));
    // Members the look-up leaves empty. One that gets filled in future has to leave this list and
    // be checked by value above.
    for (const QString *untouched : {&u.UserName, &u.Birthday, &u.UserGroup, &u.LastLoginTime, &u.LoginIP,
                                     &u.AreaID, &u.StuID, &u.UserMobile, &u.UserAddress, &u.DefaultClass,
                                     &u.Subject, &u.Duty, &u.Reserved1, &u.Reserved2, &u.Reserved3})
        QVERIFY(untouched->isEmpty());
    QVERIFY(!u.ConnectState);

    // The details, then the school and the grades of the identity the cloud gave.
    const QJsonArray log = m_cloud->log();
    QCOMPARE(functions(log), (QStringList{QStringLiteral("getUserAdvanceInfo"), QStringLiteral("getSchoolInfo"),
                                          QStringLiteral("getUserGrade")}));
    QCOMPARE(form(log.at(0).toObject()), (QStringList{QStringLiteral("a1=teacher"), QStringLiteral("a2=") + TeacherHash}));
    QCOMPARE(form(log.at(1).toObject()), QStringList{QStringLiteral("a1=10002")});
    QCOMPARE(form(log.at(2).toObject()), QStringList{QStringLiteral("a1=10002")});
    QVERIFY(!messages.all().contains(QLatin1String("123456")));
    // The digest must stay out of the messages as much as the password itself, since userLoginMD5
    // accepts it as a login.
    QVERIFY(!messages.all().contains(TeacherHash));

    // A student of two schools belongs to the first; a kindergarten teacher's classes
    // are all kindergarten classes, so the last one stands.
    const USERINFO student = CloudApi::getUserAdvanceInfo(QStringLiteral("student"), QStringLiteral("123456"), false);
    QCOMPARE(student.School, QStringLiteral("实验小学"));
    QCOMPARE(student.Grade, QStringLiteral("三年级"));
    const USERINFO kinder = CloudApi::getUserAdvanceInfo(QStringLiteral("kinder"), QStringLiteral("123456"), false);
    QCOMPARE(kinder.School, QStringLiteral("阳光幼儿园"));
    QCOMPARE(kinder.Grade, QStringLiteral("大班"));
    QCOMPARE(kinder.UserSex, 2);
}

// With the flag true the password text is sent as given; digesting it again would send the digest
// of a digest, which no longer matches the account.
void tst_cloudapiuser::userDetailsWithHashedPassword()
{
    const USERINFO u = CloudApi::getUserAdvanceInfo(QStringLiteral("headmaster@kova.test"), TeacherHash, true);
    QCOMPARE(u.UserID, QStringLiteral("10007"));
    QCOMPARE(u.School, QStringLiteral("育才中学"));
    QCOMPARE(u.SiteUrl, QString());   // the school has no site address
    QCOMPARE(u.Grade, QString());     // nor the headmaster a grade
    QCOMPARE(form(m_cloud->log(QStringLiteral("getUserAdvanceInfo")).at(0).toObject()).at(1),
             QStringLiteral("a2=") + TeacherHash);

    // An empty password is sent as the digest of the empty text.
    CloudApi::getUserAdvanceInfo(QStringLiteral("teacher"), QString(), false);
    // Entry 1 of the filtered log is the second details request of this test, and field 1 of its
    // form is a2.
    QCOMPARE(form(m_cloud->log(QStringLiteral("getUserAdvanceInfo")).at(1).toObject()).at(1),
             QStringLiteral("a2=d47674ac2c7e54972b55dccb0338e717"));
}

// The details reply is accepted but holds no item, so the identity stays empty while the call goes
// on to the school and the grades.
void tst_cloudapiuser::userDetailsWithoutItem()
{
    QVERIFY(m_cloud->setFault(QStringLiteral("getUserAdvanceInfo"), QStringLiteral("reply"), QUrlQuery(), okReply()));
    QVERIFY(m_cloud->setFault(QStringLiteral("getSchoolInfo"), QStringLiteral("reply"), QUrlQuery(),
                              okReply("<dataItem><school_id>A</school_id><school_name>%E4%B8%80+school</school_name>"
                                      "<user_id>x</user_id><site_url>http%3A%2F%2Fa%2F</site_url></dataItem>"
                                      "<dataItem><school_id>B</school_id><school_name>second</school_name></dataItem>")));
    // The first name decodes to 小班, a kindergarten class, and is passed over. 二年级 is the first
    // school grade and wins over 三年级.
    QVERIFY(m_cloud->setFault(QStringLiteral("getUserGrade"), QStringLiteral("reply"), QUrlQuery(),
                              okReply("<dataItem><type_name>%E5%B0%8F%E7%8F%AD</type_name></dataItem>"
                                      "<dataItem><type_name>二年级</type_name></dataItem>"
                                      "<dataItem><type_name>三年级</type_name></dataItem>")));
    const USERINFO u = CloudApi::getUserAdvanceInfo(QStringLiteral("teacher"), QStringLiteral("123456"), false);
    QCOMPARE(u.UserID, QString());
    QCOMPARE(u.NetUserID, QString());
    // 0 as in a default record. A refused reply leaves 1 instead, so the two cases can be told
    // apart by this member.
    QCOMPARE(u.UserSex, 0);
    // The percent codes decode to 一 and the plus sign becomes a blank. Of the two schools, the
    // first one fills the record.
    QCOMPARE(u.School, QStringLiteral("一 school"));
    QCOMPARE(u.SiteUrl, QStringLiteral("http://a/"));
    QCOMPARE(u.Grade, QStringLiteral("二年级"));
    // The look-ups still ran, for the empty identity.
    const QJsonArray log = m_cloud->log();
    QCOMPARE(functions(log), (QStringList{QStringLiteral("getUserAdvanceInfo"), QStringLiteral("getSchoolInfo"),
                                          QStringLiteral("getUserGrade")}));
    QCOMPARE(form(log.at(1).toObject()), QStringList{QStringLiteral("a1=")});
    QCOMPARE(form(log.at(2).toObject()), QStringList{QStringLiteral("a1=")});
}

// A refused details reply ends the call at once, so two calls leave two log entries and no request
// for a school or a grade.
void tst_cloudapiuser::userDetailsRefusedAsksNothingMore()
{
    const USERINFO wrong = CloudApi::getUserAdvanceInfo(QStringLiteral("teacher"), QStringLiteral("nope"), false);
    QCOMPARE(wrong.UserID, QString());
    QCOMPARE(wrong.UserSex, 1);   // the cleared record
    // The value is a blank followed by 2002. This call compares the code exactly, so even the
    // right password yields an empty record.
    QVERIFY(m_cloud->setFault(QStringLiteral("getUserAdvanceInfo"), QStringLiteral("wrong-code"),
                              QUrlQuery(QStringLiteral("code=%202002"))));
    QCOMPARE(CloudApi::getUserAdvanceInfo(QStringLiteral("teacher"), QStringLiteral("123456"), false).UserID, QString());
    QCOMPARE(functions(m_cloud->log()),
             (QStringList{QStringLiteral("getUserAdvanceInfo"), QStringLiteral("getUserAdvanceInfo")}));
}

// 小班, 中班 and 大班 count as kindergarten classes. The first name that is none of these wins wherever
// it stands; if there is none, the last kindergarten class is used, and an empty list gives an
// empty text.
void tst_cloudapiuser::gradeName_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("grade");
    QTest::newRow("kindergarten, then school") << QStringList{QStringLiteral("小班"), QStringLiteral("一年级")} << QStringLiteral("一年级");
    QTest::newRow("two kindergarten classes") << QStringList{QStringLiteral("小班"), QStringLiteral("大班")} << QStringLiteral("大班");
    QTest::newRow("none") << QStringList() << QString();
    QTest::newRow("school, then kindergarten") << QStringList{QStringLiteral("一年级"), QStringLiteral("小班")} << QStringLiteral("一年级");
    QTest::newRow("middle class alone") << QStringList{QStringLiteral("中班")} << QStringLiteral("中班");
    QTest::newRow("first school grade wins")
        << QStringList{QStringLiteral("中班"), QStringLiteral("二年级"), QStringLiteral("三年级")} << QStringLiteral("二年级");
}

void tst_cloudapiuser::gradeName()
{
    QFETCH(QStringList, names);
    QFETCH(QString, grade);
    QList<QStringList> grades;
    // Builds rows shaped like those of getUserGrade. The id is the same in each, so only the name
    // in the second place can decide the result.
    for (const QString &name : names)
        grades << QStringList{QStringLiteral("id"), name};
    QCOMPARE(CloudApi::userGradeName(grades), grade);
}

void tst_cloudapiuser::passwordText()
{
    QCOMPARE(CloudApi::loginPasswordText(QStringLiteral("123456"), false), TeacherHash);
    QCOMPARE(CloudApi::loginPasswordText(QString(), false), QStringLiteral("d47674ac2c7e54972b55dccb0338e717"));
    // The digest is taken over the local 8-bit encoding, so the expected value is made the same
    // way. The plain ASCII password above could not show a difference between encodings.
    QCOMPARE(CloudApi::loginPasswordText(QStringLiteral("密码"), false), md5(QStringLiteral("密码").toLocal8Bit()));
    // With the flag true the text passes through unchanged; it is neither checked for being a
    // digest nor put into lower case.
    QCOMPARE(CloudApi::loginPasswordText(QStringLiteral("ABC"), true), QStringLiteral("ABC"));
}

void tst_cloudapiuser::subjects()
{
    QCOMPARE(CloudApi::getUserSubject(QStringLiteral("10002")),
             (QList<QStringList>{{QStringLiteral("GS001"), QStringLiteral("语文")},
                                 {QStringLiteral("GS002"), QStringLiteral("数学")}}));
    QCOMPARE(form(m_cloud->log(QStringLiteral("getUserSubject")).at(0).toObject()), QStringList{QStringLiteral("a1=10002")});

    // An empty user asks nothing.
    QCOMPARE(CloudApi::getUserSubject(QString()), QList<QStringList>());
    // Still the single request from the first call.
    QCOMPARE(m_cloud->log().size(), 1);

    // The code is compared trimmed; the code of a subject trimmed but not decoded.
    QVERIFY(m_cloud->setFault(QStringLiteral("getUserSubject"), QStringLiteral("reply"), QUrlQuery(),
                              dataReply("<code> 2002 </code><dataItem><subject> GS%2B1 </subject>"
                                        "<subjectName>%E8%AF%AD+x</subjectName></dataItem><dataItem/>")));
    // The name is fully decoded, with the plus sign becoming a blank, while the subject code keeps
    // its %2B. The empty dataItem still gives a row, made of two empty texts.
    QCOMPARE(CloudApi::getUserSubject(QStringLiteral("10002")),
             (QList<QStringList>{{QStringLiteral("GS%2B1"), QStringLiteral("语 x")}, {QString(), QString()}}));
}

// A chapter row holds cid, pid and name in that order; the last one has cid 201 and pid 200.
void tst_cloudapiuser::chapters()
{
    const QList<QStringList> chapters = CloudApi::getChapters(ChapterNames, ChapterValues);
    QCOMPARE(chapters.size(), 5);
    QCOMPARE(chapters.at(0), (QStringList{QStringLiteral("100"), QStringLiteral("0"), QStringLiteral("第一单元")}));
    QCOMPARE(chapters.at(4), (QStringList{QStringLiteral("201"), QStringLiteral("200"), QStringLiteral("3 小小的船")}));
    QCOMPARE(named(m_cloud->log(QStringLiteral("selectChapter")).at(0).toObject()),
             (QStringList{QStringLiteral("subject=GS001"), QStringLiteral("grade=G0003"),
                          QStringLiteral("version=V1"), QStringLiteral("volume=U1")}));

    // Five pairs: four go out. Lists that do not pair up ask nothing.
    CloudApi::getChapters(ChapterNames + QStringList{QStringLiteral("extra")},
                          ChapterValues + QStringList{QStringLiteral("5")});
    QCOMPARE(named(m_cloud->log(QStringLiteral("selectChapter")).at(1).toObject()).size(), 4);
    QCOMPARE(CloudApi::getChapters(ChapterNames.mid(0, 2), ChapterValues.mid(0, 1)), QList<QStringList>());
    QCOMPARE(CloudApi::getChapters(QStringList(), QStringList()), QList<QStringList>());
    // Counts the two requests that were sent; the uneven and the empty lists added none.
    QCOMPARE(m_cloud->log().size(), 2);

    QVERIFY(m_cloud->setFault(QStringLiteral("selectChapter"), QStringLiteral("reply"), QUrlQuery(),
                              dataReply("<code>2002 </code><dataItem><cid> 7 </cid><pid>%31</pid>"
                                        "<name>%E4%B8%80+%2B</name></dataItem>")));
    // cid is trimmed to 7, pid keeps its %31 undecoded, and in the name the plus sign becomes a
    // blank and %2B a plus. The code with a blank after it is accepted.
    QCOMPARE(CloudApi::getChapters(ChapterNames, ChapterValues),
             QList<QStringList>{(QStringList{QStringLiteral("7"), QStringLiteral("%31"), QStringLiteral("一 +")})});
}

// The test class is declared in a .cpp file, so the output of moc has to be included after it.
KOVA_TEST_MAIN(tst_cloudapiuser)
#include "tst_cloudapiuser.moc"
