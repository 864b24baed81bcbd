/*
 * Stores users in a local database, reads them back and compares the records, and checks which
 * file entries of an application are passed on for an update. Each database test opens its own
 * application directory before the connection, so no user saved by one test is seen by another.
 * Users are built by sampleUser and found again by name or by code, and the stored password has to
 * come from the same user as the record.
 */
#include "cloud/APPLICATION.h"
#include "cloud/USERINFO.h"
#include "cloud/dataBaseConn.h"
#include "tests/support/KovaTest.h"
#include "tests/support/TestAppDir.h"

// Users and applications as records on the local database.
class tst_userrecords : public QObject
{
    Q_OBJECT
private slots:
    void savedUserReadsBackWhole();
    void lookupOrderMatchesStoredPassword();
    void unknownAndEmptyUsers();
    void updateFileListTakesAddressAndPath();
};

static USERINFO sampleUser(const QString &id, const QString &name, const QString &code)
{
    USERINFO u;
    // Clearing first gives the fields not set below a defined value, so they compare equal after
    // reading back.
    u.clear();
    u.UserID = id;
    u.NetUserID = id;
    u.UserName = name;
    u.UserCode = code;
    u.UserEmail = name + QStringLiteral("@school.example");
    // The apostrophe and the Chinese characters check that a text reaches the database unharmed; a
    // quote pasted into an SQL statement would end the literal early.
    u.UserRealname = QStringLiteral("O'Brien 王老师");
    u.UserType = QStringLiteral("2");
    u.UserSex = 2;
    u.ConnectState = true;
    u.School = QStringLiteral("第一中学");
    u.Grade = QStringLiteral("7");
    return u;
}

void tst_userrecords::savedUserReadsBackWhole()
{
    TestAppDir dir;
    dataBaseConn db;
    const USERINFO saved = sampleUser(QStringLiteral("u1"), QStringLiteral("teacher"), QStringLiteral("T001"));
    db.saveUser(saved, QStringLiteral("cipher'text"));
    const USERINFO found = db.findUser(QStringLiteral("teacher"));
    // The comparison uses the row form of both users, so it covers what userRow puts into a row
    // and not every member of USERINFO.
    QCOMPARE(dataBaseConn::userRow(found), dataBaseConn::userRow(saved));
    QCOMPARE(found.UserSex, 2);
    QVERIFY(found.ConnectState);
    // Texts outside the stored columns are not invented.
    QVERIFY(found.SiteUrl.isEmpty());
    QCOMPARE(db.storedPassword(QStringLiteral("teacher")), QStringLiteral("cipher'text"));

    USERINFO changed = saved;
    changed.UserRealname = QStringLiteral("New Name");
    db.updateUser(changed, QStringLiteral("new"));
    // This time the user is looked up by code and not by name, and the password below must follow
    // the same route.
    QCOMPARE(db.findUser(QStringLiteral("T001")).UserRealname, QStringLiteral("New Name"));
    QCOMPARE(db.storedPassword(QStringLiteral("T001")), QStringLiteral("new"));
}

void tst_userrecords::lookupOrderMatchesStoredPassword()
{
    TestAppDir dir;
    dataBaseConn db;
    // One user's name is another user's code: an offline login must not mix them up.
    db.saveUser(sampleUser(QStringLiteral("a"), QStringLiteral("li"), QStringLiteral("A1")), QStringLiteral("pw-a"));
    db.saveUser(sampleUser(QStringLiteral("b"), QStringLiteral("zhang"), QStringLiteral("li")), QStringLiteral("pw-b"));
    // The text li is the name of user a and the code of user b. Both lookups must settle on a, the
    // match by name, or a login would compare the password of another user.
    const USERINFO found = db.findUser(QStringLiteral("li"));
    QCOMPARE(found.UserID, QStringLiteral("a"));
    QCOMPARE(db.storedPassword(QStringLiteral("li")), QStringLiteral("pw-a"));
}

void tst_userrecords::unknownAndEmptyUsers()
{
    TestAppDir dir;
    dataBaseConn db;
    const USERINFO nobody = db.findUser(QStringLiteral("nobody"));
    QVERIFY(nobody.UserID.isEmpty());
    // An unknown user comes back as a record with defaults, sex 1 and not connected, so callers
    // have to test UserID to see that nothing was found.
    QCOMPARE(nobody.UserSex, 1);
    QVERIFY(!nobody.ConnectState);

    USERINFO noId = sampleUser(QString(), QStringLiteral("ghost"), QStringLiteral("G"));
    db.saveUser(noId, QStringLiteral("x"));
    QVERIFY(db.findUser(QStringLiteral("ghost")).UserID.isEmpty());
}

void tst_userrecords::updateFileListTakesAddressAndPath()
{
    APPLICATION app;
    QCOMPARE(dataBaseConn::updateFileList(app), QList<QStringList>());
    // Each entry has three texts, and the result keeps the first two in the same order and drops
    // the third. An application without files gives an empty list.
    app.files = {{"http://h/a.dll", "bin/a.dll", "1"}, {"http://h/b.dat", "data/b.dat", "2"}};
    QCOMPARE(dataBaseConn::updateFileList(app),
             (QList<QStringList>{{"http://h/a.dll", "bin/a.dll"}, {"http://h/b.dat", "data/b.dat"}}));
}

KOVA_TEST_MAIN(tst_userrecords)
#include "tst_userrecords.moc"
