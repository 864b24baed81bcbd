/*
 * Checks the records that carry cloud data: copying, clearing, turning a USERINFO into a list of
 * texts and back, and posting records from one thread to another. Tables of member pointers name
 * the text members once, and the fill helpers and the loops of the tests walk them, so a new
 * member is covered only after it joins its table. ListOrder fixes which member stands at which
 * position of the user list. RecordReceiver takes the posted records, and its counter tells the
 * last test when all have arrived.
 */
#include "cloud/APPLICATION.h"
#include "cloud/RESOURCES_INFO.h"
#include "cloud/USERINFO.h"
#include "cloud/UploadImageNames.h"
#include "cloud/registerCloudRecords.h"
#include "tests/support/KovaTest.h"

#include <QThread>

#include <functional>

namespace {

// Every text member of a record, by name, so a test can fill and check them all.
QList<QPair<const char *, QString USERINFO::*>> userTexts()
{
    // Each text must repeat its member's name exactly: filledUser makes the value from it, and
    // userListOrder looks for that value under the name in ListOrder.
    return {{"UserID", &USERINFO::UserID},           {"NetUserID", &USERINFO::NetUserID},
            {"UserEmail", &USERINFO::UserEmail},     {"UserName", &USERINFO::UserName},
            {"UserPwd", &USERINFO::UserPwd},         {"Province", &USERINFO::Province},
            {"City", &USERINFO::City},               {"UserIco", &USERINFO::UserIco},
            {"Birthday", &USERINFO::Birthday},       {"UserGroup", &USERINFO::UserGroup},
            {"LastLoginTime", &USERINFO::LastLoginTime}, {"LoginIP", &USERINFO::LoginIP},
            {"UserType", &USERINFO::UserType},       {"UserRealname", &USERINFO::UserRealname},
            {"UserCode", &USERINFO::UserCode},       {"AreaID", &USERINFO::AreaID},
            {"StuID", &USERINFO::StuID},             {"UserTel", &USERINFO::UserTel},
            {"UserMobile", &USERINFO::UserMobile},   {"UserAddress", &USERINFO::UserAddress},
            {"School", &USERINFO::School},           {"SiteUrl", &USERINFO::SiteUrl},
            {"DefaultClass", &USERINFO::DefaultClass}, {"Subject", &USERINFO::Subject},
            {"Duty", &USERINFO::Duty},               {"Grade", &USERINFO::Grade},
            {"Reserved1", &USERINFO::Reserved1},     {"WebIp", &USERINFO::WebIp},
            {"Wealth", &USERINFO::Wealth},           {"Integral", &USERINFO::Integral},
            {"Reserved2", &USERINFO::Reserved2},     {"Reserved3", &USERINFO::Reserved3}};
}

// The order is free here, since each member is only compared with the same member of another
// record. The count of 25 is checked in the copy test.
QList<QString APPLICATION::*> applicationTexts()
{
    return {&APPLICATION::application_id, &APPLICATION::application_name,
            &APPLICATION::application_info, &APPLICATION::application_zip,
            &APPLICATION::application_pic1, &APPLICATION::application_pic2,
            &APPLICATION::application_number, &APPLICATION::application_pararneters,
            &APPLICATION::application_encryption, &APPLICATION::localText1,
            &APPLICATION::localText2, &APPLICATION::application_stage, &APPLICATION::subject,
            &APPLICATION::main_program, &APPLICATION::size, &APPLICATION::application_picUrl,
            &APPLICATION::application_anzhuangbao_name, &APPLICATION::application_anzhuangbao_url,
            &APPLICATION::application_anzhuangbao_size, &APPLICATION::application_must_update,
            &APPLICATION::main_integral_classify, &APPLICATION::main_integral_value,
            &APPLICATION::application_update_part, &APPLICATION::application_Installation_package,
            &APPLICATION::syncMark};
}

// The order matters at both ends: the clear test numbers the members from this table and expects
// t0 in id and t19 in is_download.
QList<QString RESOURCES_INFO::*> resourceTexts()
{
    return {&RESOURCES_INFO::id, &RESOURCES_INFO::main_title, &RESOURCES_INFO::main_suffix,
            &RESOURCES_INFO::main_tag, &RESOURCES_INFO::main_content, &RESOURCES_INFO::thumbnail,
            &RESOURCES_INFO::main_url, &RESOURCES_INFO::main_size, &RESOURCES_INFO::type,
            &RESOURCES_INFO::main_integral_classify, &RESOURCES_INFO::view_value,
            &RESOURCES_INFO::main_integral_value, &RESOURCES_INFO::isVideo, &RESOURCES_INFO::isLab,
            &RESOURCES_INFO::v_id, &RESOURCES_INFO::property, &RESOURCES_INFO::view_type,
            &RESOURCES_INFO::syncMark, &RESOURCES_INFO::LabType, &RESOURCES_INFO::is_download};
}

// Gives each text a value of its own, such as v-UserID, so that two swapped members show up in a
// comparison. Sex 0 and the state true are the opposite of what clear() sets, so a clear that
// skipped either would be noticed.
USERINFO filledUser()
{
    USERINFO user;
    // member.second is evaluated before the pointer is applied, so each round writes the member of
    // user that the table entry points to.
    for (const auto &member : userTexts())
        user.*member.second = QLatin1String("v-") + QLatin1String(member.first);
    user.UserSex = 0;
    user.ConnectState = true;
    return user;
}

// Fills the texts with "text 0" to "text 24" in table order, and gives the lists and the flag
// values that differ from those of an empty record.
APPLICATION filledApplication()
{
    APPLICATION app;
    int n = 0;
    for (auto member : applicationTexts())
        app.*member = QStringLiteral("text %1").arg(n++);
    app.localList = QStringList{QStringLiteral("x"), QStringLiteral("y")};
    app.files = {{QStringLiteral("http://a/1"), QStringLiteral("bin/a.dll"), QStringLiteral("1")},
                 {QStringLiteral("http://a/2"), QStringLiteral("bin/b.dll"), QStringLiteral("2")},
                 {QStringLiteral("http://a/3"), QStringLiteral("c.txt"), QStringLiteral("3")}};
    app.localFlag = true;
    return app;
}

// The shared list's order: (position, member name); UserSex and ConnectState as text.
const QStringList ListOrder = {
    QStringLiteral("UserID"), QStringLiteral("UserEmail"), QStringLiteral("UserCode"),
    QStringLiteral("UserPwd"), QStringLiteral("UserType"), QStringLiteral("UserRealname"),
    QStringLiteral("WebIp"), QStringLiteral("Wealth"), QStringLiteral("Integral"),
    QStringLiteral("NetUserID"), QStringLiteral("UserName"), QStringLiteral("UserSex"),
    QStringLiteral("Province"), QStringLiteral("City"), QStringLiteral("UserIco"),
    QStringLiteral("Birthday"), QStringLiteral("UserGroup"), QStringLiteral("LastLoginTime"),
    QStringLiteral("LoginIP"), QStringLiteral("AreaID"), QStringLiteral("StuID"),
    QStringLiteral("UserTel"), QStringLiteral("UserMobile"), QStringLiteral("UserAddress"),
    QStringLiteral("ConnectState"), QStringLiteral("School"), QStringLiteral("DefaultClass"),
    QStringLiteral("Subject"), QStringLiteral("Duty"), QStringLiteral("Grade"),
    QStringLiteral("Reserved1"), QStringLiteral("SiteUrl")};

// Builds a list of 32 texts, the length userRecordFromList needs, by asking for the text of each
// position.
QStringList listOf(const std::function<QString(int)> &text)
{
    QStringList texts;
    for (int i = 0; i < 32; ++i)
        texts << text(i);
    return texts;
}

}

// The slots are looked up at run time by name and argument types, so the types written in the
// Q_ARG calls must match these signatures.
class RecordReceiver : public QObject
{
    Q_OBJECT
public:
    USERINFO user;
    APPLICATION app;
    QList<APPLICATION> apps;
    QList<RESOURCES_INFO> resources;
    // Raised after the record has been stored. The slots run in the thread of the receiver, which
    // is the one that waits on this counter, so it needs no lock.
    int received = 0;
public slots:
    void takeUser(USERINFO u) { user = u; ++received; }
    void takeApp(APPLICATION a) { app = a; ++received; }
    void takeApps(QList<APPLICATION> a) { apps = a; ++received; }
    void takeResources(QList<RESOURCES_INFO> r) { resources = r; ++received; }
};

// Each test builds its own records and the class has no data members, so the tests can run alone
// or in another order.
class tst_cloudrecords : public QObject
{
    Q_OBJECT
private slots:
    void userCopiesKeepEveryMember();
    void userClearSetsSexOne();
    void userDefaultState();
    void applicationCopiesKeepListsAndFlag();
    void applicationClear();
    void resourcesClearLeavesEmptyNotNull();
    void uploadImageNames();
    void userListOrder();
    void userListKeepsNullTexts();
    void userFromList_data();
    void userFromList();
    void userListRoundTrip();
    void recordsTravelThroughQueuedCalls();
};

void tst_cloudrecords::userCopiesKeepEveryMember()
{
    USERINFO original = filledUser();
    original.UserSex = -7;
    original.ConnectState = true;
    const USERINFO copy(original);
    USERINFO assigned;
    // Assigned in a separate statement to run the assignment operator; written into the
    // declaration, it would run the copy constructor a second time.
    assigned = original;
    // The copy is const and the assigned record is not, so their addresses differ in type. The
    // cast gives the braced list the single type it needs.
    for (const USERINFO *other : {&copy, static_cast<const USERINFO *>(&assigned)}) {
        for (const auto &member : userTexts())
            QCOMPARE(other->*member.second, original.*member.second);
        QCOMPARE(other->UserSex, -7);
        QCOMPARE(other->ConnectState, true);
    }
    // A copy is independent of its source.
    original.UserID = QStringLiteral("changed");
    QCOMPARE(copy.UserID, QStringLiteral("v-UserID"));
}

// A cleared record is not the same as a new one: clear() sets the sex to 1, while a default
// USERINFO has 0.
void tst_cloudrecords::userClearSetsSexOne()
{
    USERINFO user = filledUser();
    QCOMPARE(user.UserSex, 0);
    QVERIFY(user.ConnectState);
    user.clear();
    QCOMPARE(user.UserSex, 1);
    QCOMPARE(user.ConnectState, false);
    // The member's name is passed as the message, since the expression alone would not tell which
    // round of the loop failed.
    for (const auto &member : userTexts())
        QVERIFY2((user.*member.second).isEmpty(), member.first);
}

// Pins the sex 0 and state false of a new record, which are also the values userRecordFromList
// must return for a list that is too short.
void tst_cloudrecords::userDefaultState()
{
    const USERINFO user;
    QCOMPARE(user.UserSex, 0);
    QCOMPARE(user.ConnectState, false);
    for (const auto &member : userTexts())
        QVERIFY((user.*member.second).isEmpty());
}

// Copies by constructor and by assignment must carry the nested file rows, the list and the flag
// as well as the texts.
void tst_cloudrecords::applicationCopiesKeepListsAndFlag()
{
    const APPLICATION original = filledApplication();
    APPLICATION assigned;
    assigned = original;
    const APPLICATION copy(original);
    for (const APPLICATION *other : {&copy, static_cast<const APPLICATION *>(&assigned)}) {
        QCOMPARE(other->localFlag, true);
        QCOMPARE(other->localList, original.localList);
        QCOMPARE(other->files.size(), 3);
        for (int i = 0; i < 3; ++i) {
            // The row length is checked on its own, so a shortened row is reported as a size
            // before the texts are compared.
            QCOMPARE(other->files.at(i).size(), 3);
            QCOMPARE(other->files.at(i), original.files.at(i));
        }
        for (auto member : applicationTexts())
            QCOMPARE(other->*member, original.*member);
    }
    QCOMPARE(applicationTexts().size(), 25);
    // The flag is false by default, so the true found in both copies can only have come from the
    // original.
    QCOMPARE(APPLICATION().localFlag, false);
}

// Starts from a filled record, so each emptied member and the lowered flag are the work of
// clear().
void tst_cloudrecords::applicationClear()
{
    APPLICATION app = filledApplication();
    app.clear();
    QCOMPARE(app.localFlag, false);
    QVERIFY(app.localList.isEmpty());
    QVERIFY(app.files.isEmpty());
    for (auto member : applicationTexts())
        QVERIFY((app.*member).isEmpty());
}

void tst_cloudrecords::resourcesClearLeavesEmptyNotNull()
{
    RESOURCES_INFO resource;
    QCOMPARE(resourceTexts().size(), 20);
    int n = 0;
    for (auto member : resourceTexts())
        resource.*member = QStringLiteral("t%1").arg(n++);
    // Taken before the clear, so the last two checks show that clearing the source does not reach
    // the copy.
    const RESOURCES_INFO copy = resource;
    resource.clear();
    for (auto member : resourceTexts()) {
        QVERIFY((resource.*member).isEmpty());
        // isEmpty() is true for a null text as well, so this second check is what tells the two
        // apart.
        QVERIFY(!(resource.*member).isNull());
    }
    QCOMPARE(copy.is_download, QStringLiteral("t19"));
    QCOMPARE(copy.id, QStringLiteral("t0"));
}

// Both names start out empty but not null. Once copied, they no longer follow the source: clearing
// its localPath leaves the copy's path in place.
void tst_cloudrecords::uploadImageNames()
{
    UploadImageNames names;
    QVERIFY(names.localPath.isEmpty() && !names.localPath.isNull());
    QVERIFY(names.serverName.isEmpty() && !names.serverName.isNull());
    names.localPath = QStringLiteral("C:/thumbs/1b.jpg");
    names.serverName = QStringLiteral("M00/01/1b.jpg");
    UploadImageNames copy(names);
    UploadImageNames assigned;
    assigned = names;
    names.localPath.clear();
    QCOMPARE(copy.localPath, QStringLiteral("C:/thumbs/1b.jpg"));
    QCOMPARE(assigned.serverName, QStringLiteral("M00/01/1b.jpg"));
}

// Checks each position against ListOrder. The sex and the state are not texts, so they are
// compared as numbers written out, with true as 1.
void tst_cloudrecords::userListOrder()
{
    USERINFO user = filledUser();
    user.UserSex = 2;
    user.ConnectState = true;
    const QStringList texts = userRecordToList(user);
    QCOMPARE(texts.size(), 32);
    for (int i = 0; i < 32; ++i) {
        const QString name = ListOrder.at(i);
        if (name == QLatin1String("UserSex"))
            QCOMPARE(texts.at(i), QStringLiteral("2"));
        else if (name == QLatin1String("ConnectState"))
            QCOMPARE(texts.at(i), QStringLiteral("1"));
        else
            QCOMPARE(texts.at(i), QStringLiteral("v-") + name);
    }
    // The two reserved texts at the end never travel.
    QVERIFY(!texts.contains(QStringLiteral("v-Reserved2")));
    QVERIFY(!texts.contains(QStringLiteral("v-Reserved3")));
    user.ConnectState = false;
    user.UserSex = -3;
    // Position 24 is the connect state and 11 the sex. Anyone reading the list relies on these
    // numbers, so inserting an entry before them would break the exchange.
    QCOMPARE(userRecordToList(user).at(24), QStringLiteral("0"));
    QCOMPARE(userRecordToList(user).at(11), QStringLiteral("-3"));
}

// Position 0 holds the user ID, which was never set, and position 1 the e-mail set to an empty
// text. The list must keep that difference, which a plain comparison would not show because null
// and empty count as equal.
void tst_cloudrecords::userListKeepsNullTexts()
{
    USERINFO user;
    user.UserEmail = QLatin1String("");
    const QStringList texts = userRecordToList(user);
    QVERIFY(texts.at(0).isNull());
    QVERIFY(!texts.at(1).isNull());
}

// empty marks the rows whose list is refused and must give a default record; sex and connect are
// the values expected from positions 11 and 24.
void tst_cloudrecords::userFromList_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("empty");
    QTest::addColumn<int>("sex");
    QTest::addColumn<bool>("connect");

    const auto numbered = [](int i) { return QStringLiteral("t%1").arg(i); };
    // Texts t0 to t31, so each position can be recognised in the record. Positions 11 and 24 are
    // then replaced, as they are read as numbers.
    QStringList full = listOf(numbered);
    full[11] = QStringLiteral("5");
    full[24] = QStringLiteral("1");

    // One text short of 32, so nothing is taken from the list, not even the texts that are there.
    QTest::newRow("31 texts: default record") << QStringList(full.mid(0, 31)) << true << 0 << false;
    QTest::newRow("empty list: default record") << QStringList() << true << 0 << false;
    QStringList longer = full;
    longer << QStringLiteral("t32");
    QTest::newRow("33 texts: last ignored") << longer << false << 5 << true;
    QStringList two = full;
    two[24] = QStringLiteral("2");
    // Any number other than 0 is meant to count as connected, so 2 is tried beside the usual 1.
    QTest::newRow("connect 2 is true") << two << false << 5 << true;
    QStringList none = full;
    none[24] = QString();
    QTest::newRow("connect empty is false") << none << false << 5 << false;
    QStringList zero = full;
    zero[24] = QStringLiteral("0");
    QTest::newRow("connect 0 is false") << zero << false << 5 << false;
    QStringList badSex = full;
    badSex[11] = QStringLiteral("x");
    // A text that is not a number gives 0, and the other positions are still read.
    QTest::newRow("sex x is 0") << badSex << false << 0 << true;
    QStringList negative = full;
    negative[11] = QStringLiteral("-1");
    QTest::newRow("sex -1") << negative << false << -1 << true;
}

void tst_cloudrecords::userFromList()
{
    QFETCH(QStringList, texts);
    QFETCH(bool, empty);
    QFETCH(int, sex);
    QFETCH(bool, connect);

    // Filled with v- texts, so that values kept from this record can be told from the t texts of
    // the list.
    USERINFO applied = filledUser();
    const USERINFO user = userRecordFromList(texts, applied);
    QCOMPARE(user.UserSex, sex);
    QCOMPARE(user.ConnectState, connect);
    // A refused list gives a default record, not a copy of the applied one: the v- texts must be
    // absent from the result.
    if (empty) {
        for (const auto &member : userTexts())
            QVERIFY((user.*member.second).isEmpty());
        QCOMPARE(applied.UserID, QStringLiteral("v-UserID"));   // left as it was
        return;
    }
    QCOMPARE(user.UserID, QStringLiteral("t0"));
    QCOMPARE(user.WebIp, QStringLiteral("t6"));
    QCOMPARE(user.SiteUrl, QStringLiteral("t31"));
    QCOMPARE(user.Reserved1, QStringLiteral("t30"));
    // Texts the list does not carry keep the applied record's values.
    QCOMPARE(user.Reserved2, QStringLiteral("v-Reserved2"));
    QCOMPARE(user.Reserved3, QStringLiteral("v-Reserved3"));
}

// The record goes to a list and back without an applied record to fall back on. The two reserved
// texts that the list does not carry therefore come back empty, and everything else must be equal.
void tst_cloudrecords::userListRoundTrip()
{
    USERINFO user = filledUser();
    user.UserSex = 9;
    user.ConnectState = true;
    user.UserRealname = QStringLiteral("王芳");
    const USERINFO back = userRecordFromList(userRecordToList(user));
    for (const auto &member : userTexts()) {
        // The names are C strings, so qstrcmp compares their characters; == would compare
        // addresses.
        if (qstrcmp(member.first, "Reserved2") == 0 || qstrcmp(member.first, "Reserved3") == 0)
            QVERIFY((back.*member.second).isEmpty());
        else
            QCOMPARE(back.*member.second, user.*member.second);
    }
    QCOMPARE(back.UserSex, 9);
    QCOMPARE(back.ConnectState, true);
}

// Posts four calls from a second thread and checks that the records arrive whole.
void tst_cloudrecords::recordsTravelThroughQueuedCalls()
{
    // A queued call copies its arguments through Qt's meta-type system, so the types must be
    // registered before the first call is posted.
    registerCloudRecords();
    registerCloudRecords();   // twice is harmless
    for (const char *name : {"USERINFO", "APPLICATION", "QList<APPLICATION>", "RESOURCES_INFO",
                             "QList<RESOURCES_INFO>"})
        QVERIFY2(QMetaType::type(name) != QMetaType::UnknownType, name);

    RecordReceiver receiver;
    USERINFO user = filledUser();
    user.UserSex = 0;
    const APPLICATION app = filledApplication();
    RESOURCES_INFO resource;
    resource.clear();
    resource.LabType = QStringLiteral("虚拟");

    // The lambda captures by reference, so the records must outlive the thread; waiting for its
    // end below sees to that. invokeMethod puts copies of the arguments into the queue, so the
    // lists made inside the lambda may go once the calls are posted.
    QThread *sender = QThread::create([&] {
        QMetaObject::invokeMethod(&receiver, "takeUser", Qt::QueuedConnection, Q_ARG(USERINFO, user));
        QMetaObject::invokeMethod(&receiver, "takeApp", Qt::QueuedConnection, Q_ARG(APPLICATION, app));
        const QList<APPLICATION> apps = QList<APPLICATION>() << app << app;
        const QList<RESOURCES_INFO> resources = QList<RESOURCES_INFO>() << resource;
        QMetaObject::invokeMethod(&receiver, "takeApps", Qt::QueuedConnection, Q_ARG(QList<APPLICATION>, apps));
        QMetaObject::invokeMethod(&receiver, "takeResources", Qt::QueuedConnection,
                                  Q_ARG(QList<RESOURCES_INFO>, resources));
    });
    sender->start();
    QVERIFY(sender->wait(5000));
    // The caller owns a thread made by QThread::create, and it may be deleted only after it has
    // finished.
    delete sender;
    // The four calls are still waiting in this thread's event queue. QTRY_COMPARE runs the event
    // loop while it waits, which delivers them; a plain QCOMPARE would find 0.
    QTRY_COMPARE(receiver.received, 4);
    QCOMPARE(receiver.user.UserSex, 0);
    QCOMPARE(receiver.user.ConnectState, true);
    QCOMPARE(receiver.user.Reserved3, QStringLiteral("v-Reserved3"));
    QCOMPARE(receiver.app.files.size(), 3);
    QCOMPARE(receiver.apps.size(), 2);
    QCOMPARE(receiver.apps.at(1).localFlag, true);
    QCOMPARE(receiver.resources.value(0).LabType, QStringLiteral("虚拟"));
}

KOVA_TEST_MAIN(tst_cloudrecords)
#include "tst_cloudrecords.moc"
