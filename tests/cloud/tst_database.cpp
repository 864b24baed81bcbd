/*
 * Runs dataBaseConn against real SQLite files and checks how the file is made, how tables of an
 * older form are converted, and what the calls for users, applications, downloads, installs and
 * resources read and write. dataBaseConn takes no path, so a test creates a TestAppDir first and
 * the connection after it; declared in that order, the connection also closes before the folder
 * object goes. Rows are put in either through dataBaseConn or by plain SQL helpers, and results
 * are read back the same two ways, so a wrong write cannot hide behind an equally wrong read.
 * Tests share no rows, since each works in a folder of its own.
 */
#include "cloud/dataBaseConn.h"
#include "cloud/desStringCipher.h"
#include "main/ProgramGlobals.h"
#include "tests/support/KovaTest.h"
#include "tests/support/TestAppDir.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>

namespace {
// Path relative to the application folder, joined to it by TestAppDir. The file name is spelled
// out again in fileKeptPrivate and oddFolderName, so a rename has to reach those as well.
const QString DbFile = QStringLiteral("database/KOVA_DESKTOP.mdb");

// The order of the names counts, because callers compare whole lists. For a table not in the map,
// splitting the empty default gives a list of one empty string, which does not equal the empty
// list columnsOf answers for a missing table, so a forgotten entry fails instead of passing.
QStringList expectedColumns(const QString &table)
{
    // Built once, on the first call. USERINFOS has 28 names here, while a user row passed to
    // dataBaseConn has 27 values: the last column, NewUserPwd, is filled from the separate
    // password argument.
    static const QHash<QString, QString> columns = {
        {QStringLiteral("USERSHISTORY"), QStringLiteral("UserID")},
        {QStringLiteral("USERINFOS"),
         QStringLiteral("UserID,NetUserID,UserEmail,UserName,UserPwd,UserSex,Province,City,UserIco,"
                        "Birthday,UserGroup,LastLoginTime,LoginIP,UserType,UserRealname,UserCode,AreaID,"
                        "StuID,UserTel,UserMobile,UserAddress,ConnectState,School,DefaultClass,Subject,"
                        "Duty,Grade,NewUserPwd")},
        {QStringLiteral("LOCAL_RESOURCES"),
         QStringLiteral("ID,resource_id,resource_title,image_path,resource_path,introduction,user_name,"
                        "keyword,resource_size,resource_type")},
        {QStringLiteral("MNG_APPS_LIST"),
         QStringLiteral("ID,APP_ID,USER_NAME,APP_NAME,APP_DESC,VERSION,ICON_PATH,HICON_PATH,CUR_PAGE,"
                        "POS_X,POS_Y,DLL_NAME,DLL_FUNC,FLAG,ISCODE,UPDATE_FLAG,APP_NUM,REC_FLAG")},
        {QStringLiteral("MNG_DESK_LIST"), QStringLiteral("ID,USER_NAME,DESK_NUM,DESK_NAME,POS_X,POS_Y")},
        {QStringLiteral("INTERRUPT_FILE"), QStringLiteral("ID,FILE_ID,FILE_VERSION")},
        {QStringLiteral("INSTALL_FAILED_PATH"), QStringLiteral("ID,FILE_ID,FILE_PATH,USER_ID")},
        {QStringLiteral("INTERRUPT_UPLOAD"),
         QStringLiteral("ID,USER_NAME,SPEAKER,FILE_NAME,HTTP_NAME,PER_CENT,FILE_SIZE,FILE_CLASSID,TITLE,"
                        "SUBJECT_ID,GRADE_ID")},
    };
    return columns.value(table).split(QLatin1Char(','));
}

// The schema tests loop over this list, so a new table needs an entry both here and in
// expectedColumns.
const QStringList AllTables = {
    QStringLiteral("USERINFOS"),        QStringLiteral("MNG_APPS_LIST"),      QStringLiteral("MNG_DESK_LIST"),
    QStringLiteral("INTERRUPT_FILE"),   QStringLiteral("LOCAL_RESOURCES"),    QStringLiteral("INTERRUPT_UPLOAD"),
    QStringLiteral("INSTALL_FAILED_PATH"), QStringLiteral("USERSHISTORY"),
};

// Names come in table order. QSqlDatabase::record answers an empty record for a table that does
// not exist, which makes the result an empty list and not an error.
QStringList columnsOf(const QSqlDatabase &db, const QString &table)
{
    const QSqlRecord r = db.record(table);
    QStringList names;
    for (int i = 0; i < r.count(); ++i)
        names << r.fieldName(i);
    return names;
}

// name|type|notnull|pk of every column, as SQLite keeps them.
QStringList tableInfo(const QSqlDatabase &db, const QString &table)
{
    QSqlQuery q(db);
    QStringList rows;
    if (!q.exec(QStringLiteral("pragma table_info(%1)").arg(table)))
        return {q.lastError().text()};
    while (q.next())
        rows << QStringList{q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                            q.value(5).toString()}.join(QLatin1Char('|'));
    return rows;
}

// Values are bound by position to the question marks. A failed statement does not stop the test:
// it logs a warning containing the driver's error text and returns an inactive query, so a caller
// who cares has to look at isActive() or expect the warning.
QSqlQuery exec(const QSqlDatabase &db, const QString &statement, const QVariantList &values = {})
{
    QSqlQuery q(db);
    q.prepare(statement);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        qWarning().noquote() << "test statement failed:" << statement << q.lastError().text();
    return q;
}

// Collects the first value of each row. A failed statement gives the same empty list as one
// without rows, with only the warning from exec to tell them apart.
QVariantList column(const QSqlDatabase &db, const QString &statement, const QVariantList &values = {})
{
    QSqlQuery q = exec(db, statement, values);
    QVariantList out;
    while (q.next())
        out << q.value(0);
    return out;
}

// A database file written before the program runs, as an older release or a hand-made
// template would leave it.
bool writeDatabase(const TestAppDir &dir, const QStringList &statements)
{
    // SQLite creates a missing file but not a missing folder.
    QDir().mkpath(dir.file(QStringLiteral("database")));
    bool ok = true;
    {
        // The handle and its queries live in this inner scope because removeDatabase below must
        // run after the last of them is gone; otherwise Qt warns that the connection is still in
        // use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
        db.setDatabaseName(dir.file(DbFile));
        ok = db.open();
        // A failing statement does not end the loop, so each broken one is logged, and the
        // caller's QVERIFY then fails on the false result.
        for (const QString &s : statements) {
            QSqlQuery q(db);
            if (!q.exec(s)) {
                qWarning().noquote() << "fixture statement failed:" << s << q.lastError().text();
                ok = false;
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
    return ok;
}

// A table of older days: ID an auto number, every other column a plain text.
QString olderTable(const QString &table, const QStringList &columns)
{
    QStringList defs;
    // For ID and USER_NAME this gives "ID integer primary key autoincrement,USER_NAME
    // varchar(255)". failedRebuildKeepsTable searches for the exact ID text to take the key away,
    // so the wording must stay the same in both places.
    for (const QString &c : columns)
        defs << (c == QLatin1String("ID") ? QStringLiteral("ID integer primary key autoincrement")
                                          : c + QStringLiteral(" varchar(255)"));
    return QStringLiteral("create table %1(%2)").arg(table, defs.join(QLatin1Char(',')));
}

// Values follow the order of dataBaseConn::userColumns(). Each starts as column name plus id, for
// example "NetUserID-u1", so a value that lands in the wrong column shows at once in a comparison.
QStringList userRow(const QString &id, const QString &name, const QString &email, const QString &code)
{
    QStringList values;
    for (const QString &c : dataBaseConn::userColumns())
        values << c + QLatin1Char('-') + id;
    // The indexes are positions in userColumns(): 0 UserID, 2 UserEmail, 3 UserName, 5 UserSex, 15
    // UserCode, 21 ConnectState. Inserting a column before any of them shifts what these lines
    // set.
    values[0] = id;
    values[3] = name;
    values[2] = email;
    values[15] = code;
    values[5] = QStringLiteral("0");
    values[21] = QStringLiteral("1");
    return values;
}

// An empty record or an unknown field name gives an empty string, so a lookup that found nobody
// can be compared with an empty expected id.
QString field(const QSqlRecord &r, const char *name)
{
    return r.value(QLatin1String(name)).toString();
}

// Qt also reports what the current user may do as separate ReadUser, WriteUser and ExeUser bits.
// They are masked out, since with them a plain owner read-write file would not equal ReadOwner |
// WriteOwner.
QFileDevice::Permissions permissionsOf(const QString &path)
{
    return QFileInfo(path).permissions()
        & (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::WriteGroup
           | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
}

// Inserts straight into the table, past dataBaseConn. The flags are QVariants so that a test can
// store NULL by passing an invalid one, which is a different case from "0" or an empty text.
// UPDATE_FLAG starts unset and the icon is "old.png", the values later tests expect in untouched
// rows.
void addApp(const QSqlDatabase &db, const QString &appId, const QString &user, const QString &version,
            const QVariant &flag, const QVariant &recFlag = QStringLiteral("1"))
{
    exec(db, QStringLiteral("insert into MNG_APPS_LIST(APP_ID,USER_NAME,APP_NAME,VERSION,FLAG,REC_FLAG,"
                            "UPDATE_FLAG,ICON_PATH) values(?,?,?,?,?,?,?,?)"),
         {appId, user, appId + QStringLiteral(" name"), version, flag, recFlag, QString(), QStringLiteral("old.png")});
}
}

// Qt Test runs the private slots in the order declared. A slot whose name ends in _data is not a
// test itself: it fills the table for the slot of the same name, which then runs once for each row
// with init values fetched by QFETCH.
class tst_database : public QObject
{
    Q_OBJECT
private slots:
    void freshFolderGetsSchema_data();
    void freshFolderGetsSchema();
    void templateAndCreationAgree();
    void missingTablesCreatedOthersKept();
    void fileKeptPrivate();
    void deletedFileMadeAgain();
    void oddFolderName();
    void unopenableAnswersEmpty();
    void templateCannotBeMade();
    void olderFormsUpgraded_data();
    void olderFormsUpgraded();
    void unknownFormLeftAlone();
    void failedRebuildKeepsTable();
    void connectionsIndependent();

    void saveAndFindUser_data();
    void saveAndFindUser();
    void saveUserEdgeCases();
    void updateUserKeepsIds();
    void lookupsAgreeOnUser();
    void storedPasswordForms();
    void rememberedPasswordRoundTrip();

    void updateCheckText();
    void findAppRecord_data();
    void findAppRecord();
    void appVersionHtml();
    void markAppUpdate();
    void setAppVersion();
    void resetUpdatedApp();
    void interruptedDownloads();
    void failedInstalls();
    void localResources_data();
    void localResources();
};

void tst_database::freshFolderGetsSchema_data()
{
    QTest::addColumn<QString>("table");
    // One row per table, so that a wrong schema is reported under the table's name and the
    // remaining tables are still checked.
    for (const QString &t : AllTables)
        QTest::newRow(qPrintable(t)) << t;
}

void tst_database::freshFolderGetsSchema()
{
    QFETCH(QString, table);
    TestAppDir dir;
    // Makes sure that the constructor below is what creates the folder and the file, and not the
    // fixture.
    QVERIFY(!dir.exists(QStringLiteral("database")));
    dataBaseConn conn;
    QVERIFY(dir.exists(DbFile));
    QVERIFY(conn.database().isOpen());
    QCOMPARE(columnsOf(conn.database(), table), expectedColumns(table));
}

// The tables made from the template and those the connection creates are the same.
void tst_database::templateAndCreationAgree()
{
    // Filled in an inner scope, so the first connection and folder are gone before the second pair
    // is made; only these texts are carried over.
    QHash<QString, QStringList> fromTemplate;
    {
        TestAppDir dir;
        dataBaseConn conn;
        for (const QString &t : AllTables)
            fromTemplate[t] = tableInfo(conn.database(), t);
    }
    TestAppDir dir;
    // An empty statement list leaves a database file without tables. Since the file is already
    // there, the connection cannot start from the template and has to create each table itself.
    QVERIFY(writeDatabase(dir, {}));
    QVERIFY(dir.exists(DbFile));
    dataBaseConn conn;
    for (const QString &t : AllTables) {
        QCOMPARE(tableInfo(conn.database(), t), fromTemplate.value(t));
        // A table missing on both sides would give two equal empty lists; the count rules that
        // out.
        QCOMPARE(tableInfo(conn.database(), t).size(), expectedColumns(t).size());
    }
    // Auto numbers, required columns and text compared without regard to case.
    QSqlDatabase db = conn.database();
    QVERIFY(exec(db, QStringLiteral("insert into INTERRUPT_FILE(FILE_ID) values('a')")).isActive());
    QVERIFY(exec(db, QStringLiteral("insert into INTERRUPT_FILE(FILE_ID) values('b')")).isActive());
    // The values arrive as 64-bit integers, but QVariant compares numbers by value, so int
    // literals match.
    QCOMPARE(column(db, QStringLiteral("select ID from INTERRUPT_FILE order by ID")), (QVariantList{1, 2}));
    // The expected message has to be announced before the statement runs, and the test fails if it
    // does not arrive. Here it is the warning from exec, in which the pattern finds SQLite's error
    // for the missing FILE_ID.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("NOT NULL constraint failed")));
    QVERIFY(!exec(db, QStringLiteral("insert into INTERRUPT_FILE(FILE_VERSION) values('1')")).isActive());
    // Searching for "A" finds the row and answers "a": only the comparison ignores case, the
    // stored text is unchanged.
    QCOMPARE(column(db, QStringLiteral("select FILE_ID from INTERRUPT_FILE where FILE_ID=?"), {QStringLiteral("A")}),
             (QVariantList{QStringLiteral("a")}));
}

void tst_database::missingTablesCreatedOthersKept()
{
    TestAppDir dir;
    // MY_OWN is a table dataBaseConn knows nothing about, and USERSHISTORY already has its one
    // expected column. Both must come through with their rows while the other tables are added
    // around them.
    QVERIFY(writeDatabase(dir, {QStringLiteral("create table MY_OWN(x text)"),
                                QStringLiteral("insert into MY_OWN values('kept')"),
                                olderTable(QStringLiteral("USERSHISTORY"), {QStringLiteral("UserID")}),
                                QStringLiteral("insert into USERSHISTORY values('u1')")}));
    dataBaseConn conn;
    const QStringList tables = conn.database().tables();
    for (const QString &t : AllTables)
        QVERIFY2(tables.contains(t), qPrintable(t));
    QCOMPARE(column(conn.database(), QStringLiteral("select x from MY_OWN")), (QVariantList{QStringLiteral("kept")}));
    QCOMPARE(column(conn.database(), QStringLiteral("select UserID from USERSHISTORY")),
             (QVariantList{QStringLiteral("u1")}));
}

void tst_database::fileKeptPrivate()
{
    TestAppDir dir;
    { dataBaseConn conn; }
    const QString file = dir.file(DbFile);
    QCOMPARE(permissionsOf(file), QFile::ReadOwner | QFile::WriteOwner);
    // Takes write permission from the owner too. The next connection has to restore it before
    // opening the file, or the insert below would not be stored; the row is looked for at the end
    // of the test.
    QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    {
        dataBaseConn conn;
        QCOMPARE(permissionsOf(file), QFile::ReadOwner | QFile::WriteOwner);
        conn.addInterruptedDownload(QStringLiteral("app"), QStringLiteral("1"));
    }
    // The opposite case: write permission for everyone is narrowed again when a connection is
    // made, and the data stays.
    QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther));
    dataBaseConn conn;
    QCOMPARE(permissionsOf(file), QFile::ReadOwner | QFile::WriteOwner);
    QCOMPARE(column(conn.database(), QStringLiteral("select FILE_ID from INTERRUPT_FILE")),
             (QVariantList{QStringLiteral("app")}));
    // No half-made copies are left beside it.
    QCOMPARE(QDir(dir.file(QStringLiteral("database"))).entryList(QDir::Files),
             QStringList{QStringLiteral("KOVA_DESKTOP.mdb")});
}

void tst_database::deletedFileMadeAgain()
{
    TestAppDir dir;
    {
        dataBaseConn conn;
        conn.addInterruptedDownload(QStringLiteral("app"), QStringLiteral("1"));
    }
    // Removed only after the connection above has closed: an open file cannot be deleted on
    // Windows, and on Unix the old contents would live on behind the open handle.
    QVERIFY(QFile::remove(dir.file(DbFile)));
    dataBaseConn conn;
    QVERIFY(dir.exists(DbFile));
    QCOMPARE(columnsOf(conn.database(), QStringLiteral("USERINFOS")), expectedColumns(QStringLiteral("USERINFOS")));
    // No rows shows that this is a new database and not the earlier one brought back.
    QVERIFY(column(conn.database(), QStringLiteral("select FILE_ID from INTERRUPT_FILE")).isEmpty());
}

// The file is opened by URI; characters with a meaning there stay part of the path.
void tst_database::oddFolderName()
{
    TestAppDir dir;
    // AppDirPath is set again after TestAppDir so that the connection uses this folder, which does
    // not exist yet. In a URI "#" starts the fragment, "?" the parameters and "%" an escape, and
    // mode=ro is a parameter SQLite understands: taken as such it would open the file read-only
    // and the insert below would fail.
    AppDirPath = dir.file(QStringLiteral("Program Files #2 (x86)?mode=ro&100%'s 老师"));
    {
        dataBaseConn conn;
        QVERIFY(conn.database().isOpen());
        conn.addInterruptedDownload(QStringLiteral("app"), QStringLiteral("1"));
    }
    QVERIFY(QFileInfo(AppDirPath + QStringLiteral("/database/KOVA_DESKTOP.mdb")).isFile());
    // Exactly one entry in the parent folder. A path cut off at "#" or "?" would leave a second
    // file or folder with a shortened name.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 1);
    dataBaseConn conn;
    QCOMPARE(column(conn.database(), QStringLiteral("select FILE_ID from INTERRUPT_FILE")),
             (QVariantList{QStringLiteral("app")}));
}

void tst_database::unopenableAnswersEmpty()
{
    TestAppDir dir;
    // A folder where the file should be cannot be opened as a database.
    QVERIFY(QDir().mkpath(dir.file(DbFile)));
    // The ".+" demands some error text after the colon, not just the fixed prefix.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^unable to open database:.+")));
    dataBaseConn conn;
    QVERIFY(!conn.lastErrorText().isEmpty());
    QVERIFY(!conn.database().isOpen());

    const QString user = QStringLiteral("u1");
    // From here each call is made on a closed database. Those that return nothing only have to
    // come back; the others must give their empty answer.
    conn.saveUserRow(userRow(user, user, user, user), QStringLiteral("pw"));
    conn.updateUserRow(userRow(user, user, user, user), QStringLiteral("pw"));
    QVERIFY(conn.findUserRecord(user).isEmpty());
    const QString password = conn.storedPassword(user);
    // Empty but not null, the same answer as for an unknown user; null is kept for a user whose
    // row has no password, as storedPasswordForms shows.
    QVERIFY(password.isEmpty() && !password.isNull());
    QVERIFY(!conn.findAppRecord(QStringLiteral("a"), QString()));
    QCOMPARE(conn.installedAppVersions(user), QString());
    QCOMPARE(conn.appVersionHtml(QStringLiteral("a")), QString());
    conn.markAppUpdate(QStringLiteral("a"), user);
    conn.setAppVersion(QStringLiteral("a"), QStringLiteral("1"));
    conn.resetUpdatedApp(QStringLiteral("a"), QStringLiteral("1"), QString(), {});
    conn.addInterruptedDownload(QStringLiteral("a"), QStringLiteral("1"));
    conn.addFailedInstall(QStringLiteral("a"), QStringLiteral("/x"), user);
    QCOMPARE(conn.failedInstallPath(QStringLiteral("a")), QString());
    conn.removeFailedInstall(QStringLiteral("a"), user);
    QCOMPARE(conn.failedInstallIds(user), QStringList());
    // On an open database a missing row gives "app", but without a database the kind is empty, so
    // the two cases can be told apart.
    QCOMPARE(conn.localResourceKind(user, QStringLiteral("r")), QString());
    QCOMPARE(conn.localResourceIds(user), QStringList());
    // The folder standing in the file's place is neither removed nor replaced.
    QVERIFY(QFileInfo(dir.file(DbFile)).isDir());
}

// Without a folder for it, no file is made, and none appears empty behind the open.
void tst_database::templateCannotBeMade()
{
    TestAppDir dir;
    // A plain file named "database" keeps the folder of that name from being created, so there is
    // nowhere to put the copy of the template. The file must still be there afterwards.
    QVERIFY(dir.write(QStringLiteral("database"), "a file in the folder's place"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^unable to open database:")));
    dataBaseConn conn;
    QVERIFY(!conn.database().isOpen());
    QVERIFY(QFileInfo(dir.file(QStringLiteral("database"))).isFile());
    QCOMPARE(conn.localResourceIds(QStringLiteral("u")), QStringList());
}

void tst_database::olderFormsUpgraded_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("olderColumns");
    QTest::addColumn<QString>("check");   // select answering one row of the kept data
    QTest::addColumn<QVariantList>("kept");

    // Each older form is derived from the current column list by taking out or adding the columns
    // in which it differs, so these lists follow when expectedColumns changes.
    QStringList users = expectedColumns(QStringLiteral("USERINFOS"));
    users.removeAll(QStringLiteral("NewUserPwd"));
    QStringList apps = expectedColumns(QStringLiteral("MNG_APPS_LIST"));
    apps.removeAll(QStringLiteral("APP_NUM"));
    apps.removeAll(QStringLiteral("REC_FLAG"));
    QStringList desks = expectedColumns(QStringLiteral("MNG_DESK_LIST"));
    // Index 4 puts UPDATE_FLAG between DESK_NAME and POS_X. Rows copied by position and not by
    // name would then have "UPDATE_FLAG-1" in POS_X, which the check for "POS_X-1" would show. The
    // second list has the flag last, where the columns before it keep their positions.
    desks.insert(4, QStringLiteral("UPDATE_FLAG"));
    QStringList desksAtEnd = expectedColumns(QStringLiteral("MNG_DESK_LIST")) << QStringLiteral("UPDATE_FLAG");
    QStringList uploads = expectedColumns(QStringLiteral("INTERRUPT_UPLOAD"));
    // TITLE stands in the middle of the current columns, before SUBJECT_ID, so this form too
    // exposes a copy by position: "SUBJECT_ID-1" would end up in TITLE.
    uploads.removeAll(QStringLiteral("TITLE"));

    // An invalid QVariant in the kept values stands for NULL: a column the older table did not
    // have gets no made-up value for the existing rows.
    QTest::newRow("users without remembered passwords")
        << QStringLiteral("USERINFOS") << users
        << QStringLiteral("select UserID,UserName,Grade,NewUserPwd from USERINFOS")
        << QVariantList{QStringLiteral("UserID-1"), QStringLiteral("UserName-1"), QStringLiteral("Grade-1"), QVariant()};
    QTest::newRow("applications without number and record flag")
        << QStringLiteral("MNG_APPS_LIST") << apps
        << QStringLiteral("select ID,APP_ID,UPDATE_FLAG,APP_NUM,REC_FLAG from MNG_APPS_LIST")
        << QVariantList{1, QStringLiteral("APP_ID-1"), QStringLiteral("UPDATE_FLAG-1"), QVariant(), QVariant()};
    QTest::newRow("desks with update flag")
        << QStringLiteral("MNG_DESK_LIST") << desks
        << QStringLiteral("select ID,USER_NAME,DESK_NAME,POS_X,POS_Y from MNG_DESK_LIST")
        << QVariantList{1, QStringLiteral("USER_NAME-1"), QStringLiteral("DESK_NAME-1"), QStringLiteral("POS_X-1"),
                        QStringLiteral("POS_Y-1")};
    QTest::newRow("desks with update flag last")
        << QStringLiteral("MNG_DESK_LIST") << desksAtEnd
        << QStringLiteral("select ID,DESK_NAME,POS_Y from MNG_DESK_LIST")
        << QVariantList{1, QStringLiteral("DESK_NAME-1"), QStringLiteral("POS_Y-1")};
    QTest::newRow("uploads without title")
        << QStringLiteral("INTERRUPT_UPLOAD") << uploads
        << QStringLiteral("select ID,FILE_CLASSID,TITLE,SUBJECT_ID,GRADE_ID from INTERRUPT_UPLOAD")
        << QVariantList{1, QStringLiteral("FILE_CLASSID-1"), QVariant(), QStringLiteral("SUBJECT_ID-1"),
                        QStringLiteral("GRADE_ID-1")};
}

void tst_database::olderFormsUpgraded()
{
    QFETCH(QString, table);
    QFETCH(QStringList, olderColumns);
    QFETCH(QString, check);
    QFETCH(QVariantList, kept);

    TestAppDir dir;
    // Builds one row whose texts name their own column: ID gets 1 and USER_NAME gets
    // 'USER_NAME-1'. These are the values the data rows list as kept.
    QStringList values;
    for (const QString &c : olderColumns)
        values << (c == QLatin1String("ID") ? QStringLiteral("1") : QStringLiteral("'%1-1'").arg(c));
    QVERIFY(writeDatabase(dir, {olderTable(table, olderColumns),
                                QStringLiteral("insert into %1(%2) values(%3)")
                                    .arg(table, olderColumns.join(QLatin1Char(',')), values.join(QLatin1Char(',')))}));
    {
        dataBaseConn conn;
        QCOMPARE(columnsOf(conn.database(), table), expectedColumns(table));
        QSqlQuery q = exec(conn.database(), check);
        QVERIFY(q.next());
        QVariantList got;
        // The check's columns are read by position, so its select list and the kept values must
        // have the same order and length.
        for (int i = 0; i < kept.size(); ++i)
            got << (q.isNull(i) ? QVariant() : q.value(i));
        QCOMPARE(got.size(), kept.size());
        for (int i = 0; i < kept.size(); ++i)
            QCOMPARE(got.at(i).toString(), kept.at(i).toString());
        // As text, NULL and an empty string look alike, so the last column is also compared for
        // being NULL. For users and applications that is one of the columns added by the upgrade.
        QCOMPARE(got.at(kept.size() - 1).isNull(), kept.last().isNull());
        // One row went in, so a second one would mean that the copy ran twice.
        QVERIFY(!q.next());
    }
    // Once brought up to date, the next connection leaves the table alone.
    dataBaseConn again;
    // The first connection closed with the scope above, so this also shows that the upgraded table
    // was written to the file and not just seen by the connection that made it.
    QCOMPARE(column(again.database(), QStringLiteral("select count(*) from %1").arg(table)), (QVariantList{1}));
}

void tst_database::unknownFormLeftAlone()
{
    TestAppDir dir;
    // Two columns match neither the current table nor an older form the upgrade knows. The table
    // has to stay unconverted, since guessing could lose data.
    QVERIFY(writeDatabase(dir, {olderTable(QStringLiteral("MNG_DESK_LIST"), {QStringLiteral("ID"), QStringLiteral("USER_NAME")}),
                                QStringLiteral("insert into MNG_DESK_LIST(USER_NAME) values('u')")}));
    // A plain string has to equal the whole message, unlike the regular expressions elsewhere,
    // which may match a part. Changing the wording in dataBaseConn breaks this line.
    QTest::ignoreMessage(QtWarningMsg, "table MNG_DESK_LIST has columns of an unknown form; left as it is");
    dataBaseConn conn;
    QCOMPARE(columnsOf(conn.database(), QStringLiteral("MNG_DESK_LIST")), (QStringList{"ID", "USER_NAME"}));
    QCOMPARE(column(conn.database(), QStringLiteral("select USER_NAME from MNG_DESK_LIST")), (QVariantList{"u"}));
}

// The rows of an older table that do not fit the current form keep the whole table as
// it was; and no lookup ever drops it.
void tst_database::failedRebuildKeepsTable()
{
    TestAppDir dir;
    QStringList uploads = expectedColumns(QStringLiteral("INTERRUPT_UPLOAD"));
    uploads.removeAll(QStringLiteral("TITLE"));
    // Leaving out NewUserPwd alone would be a known older form that gets upgraded. With Grade gone
    // as well the form is unknown, so the table is left as it is.
    QStringList users = expectedColumns(QStringLiteral("USERINFOS"));
    users.removeAll(QStringLiteral("NewUserPwd"));
    users.removeAll(QStringLiteral("Grade"));
    QString olderUploads = olderTable(QStringLiteral("INTERRUPT_UPLOAD"), uploads);
    // Without the primary key the older table accepts two rows with ID 1. The current form does
    // not, so copying the second row fails with the UNIQUE error expected below and the rebuild
    // has to be undone.
    olderUploads.replace(QStringLiteral("ID integer primary key autoincrement"), QStringLiteral("ID integer"));
    QVERIFY(writeDatabase(dir, {olderUploads,
                                QStringLiteral("insert into INTERRUPT_UPLOAD(ID,FILE_NAME) values(1,'a.mp4')"),
                                QStringLiteral("insert into INTERRUPT_UPLOAD(ID,FILE_NAME) values(1,'b.mp4')"),
                                olderTable(QStringLiteral("USERINFOS"), users),
                                QStringLiteral("insert into USERINFOS(UserID,UserName) values('u1','ann')")}));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("UNIQUE constraint failed")));
    QTest::ignoreMessage(QtWarningMsg, "table INTERRUPT_UPLOAD could not be brought up to date");
    QTest::ignoreMessage(QtWarningMsg, "table USERINFOS has columns of an unknown form; left as it is");
    dataBaseConn conn;
    QCOMPARE(columnsOf(conn.database(), QStringLiteral("INTERRUPT_UPLOAD")), uploads);
    // Ordered by rowid because both rows have the same ID.
    QCOMPARE(column(conn.database(), QStringLiteral("select FILE_NAME from INTERRUPT_UPLOAD order by rowid")),
             (QVariantList{"a.mp4", "b.mp4"}));
    // The table the rebuild was filling must be gone as well, or it would stay in the file beside
    // the original.
    QVERIFY(!conn.database().tables().contains(QStringLiteral("INTERRUPT_UPLOAD__rebuilt")));

    // The table has no NewUserPwd column to read. The lookup answers empty, and the save that
    // follows stores nothing, without either of them changing or dropping the table.
    QCOMPARE(conn.storedPassword(QStringLiteral("ann")), QString(QLatin1String("")));
    conn.saveUserRow(userRow(QStringLiteral("u2"), QStringLiteral("bob"), QString(), QString()), QStringLiteral("pw"));
    QCOMPARE(columnsOf(conn.database(), QStringLiteral("USERINFOS")), users);
    QCOMPARE(column(conn.database(), QStringLiteral("select UserID from USERINFOS")), (QVariantList{"u1"}));
}

// Each instance has a connection of its own: two at a time, and on another thread.
void tst_database::connectionsIndependent()
{
    TestAppDir dir;
    // Both are open on one file at the same time. Qt keeps connections under process-wide names
    // and a second one of the same name replaces the first, so each instance needs its own.
    dataBaseConn first;
    dataBaseConn second;
    first.addInterruptedDownload(QStringLiteral("one"), QStringLiteral("1"));
    second.addInterruptedDownload(QStringLiteral("two"), QStringLiteral("1"));
    QStringList seenOnThread;
    // Qt allows a connection to be used only in the thread that created it, so the lambda makes
    // its own dataBaseConn and does not borrow first or second.
    QThread *thread = QThread::create([&seenOnThread] {
        dataBaseConn conn;
        conn.addFailedInstall(QStringLiteral("three"), QStringLiteral("/setup"), QStringLiteral("u"));
        seenOnThread = conn.failedInstallIds(QStringLiteral("u"));
    });
    thread->start();
    // The list written by the thread is read only after this wait, which is what makes it usable
    // without a lock. If the thread is still running after 30 seconds the test stops here, before
    // the delete, because destroying a running QThread ends the program.
    QVERIFY(thread->wait(30000));
    delete thread;
    QCOMPARE(seenOnThread, QStringList{QStringLiteral("three")});
    // Each connection sees what the others stored: first reads the row of second, and second,
    // below, the row made on the thread.
    QCOMPARE(column(first.database(), QStringLiteral("select FILE_ID from INTERRUPT_FILE order by ID")),
             (QVariantList{"one", "two"}));
    QCOMPARE(second.failedInstallIds(QStringLiteral("u")), QStringList{QStringLiteral("three")});
}

// A login name may be the user's name, email or code. An empty userId means that nobody should be
// found.
void tst_database::saveAndFindUser_data()
{
    QTest::addColumn<QString>("loginName");
    QTest::addColumn<QString>("userId");

    QTest::newRow("user name") << QStringLiteral("O'Brien") << QStringLiteral("u1");
    QTest::newRow("user name, other case") << QStringLiteral("o'brien") << QStringLiteral("u1");
    QTest::newRow("email") << QStringLiteral("ob@school.cn") << QStringLiteral("u1");
    QTest::newRow("user code") << QStringLiteral("T'001") << QStringLiteral("u1");
    QTest::newRow("Chinese name") << QStringLiteral("王'小明") << QStringLiteral("u2");
    // This must be searched for as one odd name. If its quotes were read as SQL, the condition
    // would hold for every row and a user would be found.
    QTest::newRow("quote injection") << QStringLiteral("x' or '1'='1") << QString();
    QTest::newRow("unknown") << QStringLiteral("nobody") << QString();
}

void tst_database::saveAndFindUser()
{
    QFETCH(QString, loginName);
    QFETCH(QString, userId);
    TestAppDir dir;
    dataBaseConn conn;
    const QStringList first = userRow(QStringLiteral("u1"), QStringLiteral("O'Brien"), QStringLiteral("ob@school.cn"),
                                      QStringLiteral("T'001"));
    conn.saveUserRow(first, QStringLiteral("pw-u1"));
    // The second user is there to make a lookup that ignores its argument visible: it would answer
    // the wrong id for one of the two.
    conn.saveUserRow(userRow(QStringLiteral("u2"), QStringLiteral("王'小明"), QStringLiteral("w@school.cn"),
                             QStringLiteral("S002")),
                     QStringLiteral("pw-u2"));

    const QSqlRecord found = conn.findUserRecord(loginName);
    QCOMPARE(field(found, "UserID"), userId);
    const QString password = conn.storedPassword(loginName);
    // The password was saved as "pw-" plus the id, so u2 must give "pw-u2". An unknown login gives
    // an empty string that is not null, which the next check needs separately because QString
    // treats null and empty as equal.
    QCOMPARE(password, userId.isEmpty() ? QString() : QStringLiteral("pw-") + userId);
    QCOMPARE(password.isNull(), false);
    if (userId == QLatin1String("u1")) {
        const QStringList columns = dataBaseConn::userColumns();
        // Checks all columns of the row against what was passed in. UserPwd keeps "UserPwd-u1"
        // although the password argument was "pw-u1": the two are stored apart.
        for (int i = 0; i < columns.size(); ++i)
            QCOMPARE(found.value(columns.at(i)).toString(), first.at(i));
    }
}

void tst_database::saveUserEdgeCases()
{
    TestAppDir dir;
    dataBaseConn conn;
    QSqlDatabase db = conn.database();
    // A row without a UserID is not stored, as the count of 0 shows.
    conn.saveUserRow(userRow(QString(), QStringLiteral("anon"), QString(), QString()), QStringLiteral("pw"));
    QCOMPARE(column(db, QStringLiteral("select count(*) from USERINFOS")), (QVariantList{0}));

    conn.saveUserRow(userRow(QStringLiteral("abc"), QStringLiteral("ann"), QString(), QString()), QStringLiteral("pw1"));
    // The same UserID, in any case, changes nothing.
    conn.saveUserRow(userRow(QStringLiteral("abc"), QStringLiteral("other"), QString(), QString()), QStringLiteral("pw2"));
    conn.saveUserRow(userRow(QStringLiteral("ABC"), QStringLiteral("other"), QString(), QString()), QStringLiteral("pw2"));
    QCOMPARE(column(db, QStringLiteral("select UserName from USERINFOS")), (QVariantList{"ann"}));
    // The password of the refused rows is dropped with them; saving never overwrites, that is what
    // updateUserRow is for.
    QCOMPARE(conn.storedPassword(QStringLiteral("ann")), QStringLiteral("pw1"));

    // Unset texts are stored empty; UserType may not be NULL.
    QStringList sparse;
    // 27 null strings, one for each of userColumns(); only UserID and UserName are set afterwards.
    for (int i = 0; i < 27; ++i)
        sparse << QString();
    sparse[0] = QStringLiteral("u9");
    sparse[3] = QStringLiteral("sparse");
    conn.saveUserRow(sparse, QStringLiteral("pw9"));
    QCOMPARE(field(conn.findUserRecord(QStringLiteral("sparse")), "UserID"), QStringLiteral("u9"));

    QTest::ignoreMessage(QtWarningMsg, "A user row needs 27 values, got 3");
    conn.saveUserRow({QStringLiteral("u10"), QStringLiteral("x"), QStringLiteral("y")}, QStringLiteral("pw"));
    // The two rows are "abc" and "u9"; the list of three values was refused whole instead of being
    // stored in part.
    QCOMPARE(column(db, QStringLiteral("select count(*) from USERINFOS")), (QVariantList{2}));
}

void tst_database::updateUserKeepsIds()
{
    TestAppDir dir;
    dataBaseConn conn;
    conn.saveUserRow(userRow(QStringLiteral("u1"), QStringLiteral("ann"), QStringLiteral("a@x"), QStringLiteral("c1")),
                     QStringLiteral("old"));
    conn.saveUserRow(userRow(QStringLiteral("u2"), QStringLiteral("bob"), QStringLiteral("b@x"), QStringLiteral("c2")),
                     QStringLiteral("bobs"));
    QStringList changed = userRow(QStringLiteral("u1"), QStringLiteral("ann'e"), QStringLiteral("new@x"), QStringLiteral("c1"));
    // NetUserID differs from the saved row on purpose: an update finds the row by UserID and
    // leaves NetUserID alone, so "NetUserID-u1" is expected back.
    changed[1] = QStringLiteral("another-net-id");
    changed[26] = QStringLiteral("Grade 5");
    conn.updateUserRow(changed, QStringLiteral("new"));

    const QSqlRecord r = conn.findUserRecord(QStringLiteral("ann'e"));
    QCOMPARE(field(r, "UserID"), QStringLiteral("u1"));
    QCOMPARE(field(r, "NetUserID"), QStringLiteral("NetUserID-u1"));
    QCOMPARE(field(r, "UserEmail"), QStringLiteral("new@x"));
    QCOMPARE(field(r, "Grade"), QStringLiteral("Grade 5"));
    QCOMPARE(conn.storedPassword(QStringLiteral("ann'e")), QStringLiteral("new"));
    // The other user's row is untouched, which would fail if the update were not limited to one
    // UserID.
    QCOMPARE(conn.storedPassword(QStringLiteral("bob")), QStringLiteral("bobs"));
    QVERIFY(conn.findUserRecord(QStringLiteral("ann")).isEmpty());

    // An unknown UserID or an empty one writes nothing.
    conn.updateUserRow(userRow(QStringLiteral("u3"), QStringLiteral("cat"), QString(), QString()), QStringLiteral("x"));
    conn.updateUserRow(userRow(QString(), QStringLiteral("dog"), QString(), QString()), QStringLiteral("x"));
    // Still the two users saved above: an update never adds a row.
    QCOMPARE(column(conn.database(), QStringLiteral("select count(*) from USERINFOS")), (QVariantList{2}));
}

// One user's name being another's code, or two users sharing a name: the remembered
// password always comes from the row the record lookup answers.
void tst_database::lookupsAgreeOnUser()
{
    TestAppDir dir;
    dataBaseConn conn;
    conn.saveUserRow(userRow(QStringLiteral("u1"), QStringLiteral("T100"), QStringLiteral("a@x"), QStringLiteral("c1")),
                     QStringLiteral("first"));
    conn.saveUserRow(userRow(QStringLiteral("u2"), QStringLiteral("bob"), QStringLiteral("b@x"), QStringLiteral("T100")),
                     QStringLiteral("second"));
    // T100 is the name of u1 and the code of u2. The name wins although u2 was saved later.
    QCOMPARE(field(conn.findUserRecord(QStringLiteral("T100")), "UserID"), QStringLiteral("u1"));
    QCOMPARE(conn.storedPassword(QStringLiteral("T100")), QStringLiteral("first"));

    conn.saveUserRow(userRow(QStringLiteral("u3"), QStringLiteral("same"), QStringLiteral("s1@x"), QStringLiteral("c3")),
                     QStringLiteral("third"));
    conn.saveUserRow(userRow(QStringLiteral("u4"), QStringLiteral("same"), QStringLiteral("s2@x"), QStringLiteral("c4")),
                     QStringLiteral("fourth"));
    // With two users of the same name the one saved later is answered, u4 and not u3. Both lookups
    // need the same choice, or a user could be offered someone else's password.
    QCOMPARE(field(conn.findUserRecord(QStringLiteral("same")), "UserID"), QStringLiteral("u4"));
    QCOMPARE(conn.storedPassword(QStringLiteral("same")), QStringLiteral("fourth"));

    // An email that is also someone's user code goes to the email's owner.
    conn.saveUserRow(userRow(QStringLiteral("u5"), QStringLiteral("eve"), QStringLiteral("c1"), QStringLiteral("c5")),
                     QStringLiteral("fifth"));
    QCOMPARE(field(conn.findUserRecord(QStringLiteral("c1")), "UserID"), QStringLiteral("u5"));
    QCOMPARE(conn.storedPassword(QStringLiteral("c1")), QStringLiteral("fifth"));
}

void tst_database::storedPasswordForms()
{
    TestAppDir dir;
    dataBaseConn conn;
    // A null password and an empty one are two different things to store: the first comes back
    // null, the second empty but not null. An unknown user also gives the empty, non-null form, so
    // null means "user known, no password kept".
    conn.saveUserRow(userRow(QStringLiteral("u1"), QStringLiteral("nopw"), QString(), QString()), QString());
    conn.saveUserRow(userRow(QStringLiteral("u2"), QStringLiteral("emptypw"), QString(), QString()),
                     QString(QLatin1String("")));
    const QString none = conn.storedPassword(QStringLiteral("nopw"));
    QVERIFY(none.isNull());
    const QString empty = conn.storedPassword(QStringLiteral("emptypw"));
    QVERIFY(empty.isEmpty() && !empty.isNull());
    const QString unknown = conn.storedPassword(QStringLiteral("nobody"));
    QVERIFY(unknown.isEmpty() && !unknown.isNull());
}

void tst_database::rememberedPasswordRoundTrip()
{
    TestAppDir dir;
    // Quote and non-ASCII letters have to survive both the cipher and the database.
    const QString password = QStringLiteral("密码'pässwörd");
    {
        dataBaseConn conn;
        // saveUserRow stores the text as it is given, so enciphering before saving and deciphering
        // after reading are up to the caller. Reading through a second connection shows that the
        // text went through the file.
        conn.saveUserRow(userRow(QStringLiteral("u1"), QStringLiteral("ann"), QString(), QString()),
                         encipherPassword(password));
    }
    dataBaseConn conn;
    const QString stored = conn.storedPassword(QStringLiteral("ann"));
    QVERIFY(stored != password);
    QCOMPARE(decipherPassword(stored), password);
}

void tst_database::updateCheckText()
{
    TestAppDir dir;
    dataBaseConn conn;
    QSqlDatabase db = conn.database();
    // The rows cover each value of FLAG: "1" and "2" are listed, "0" and NULL are not, and a row
    // of another user is left out. The client's own entry is listed whether its flag is empty or
    // NULL.
    addApp(db, QStringLiteral("A"), QStringLiteral("O'Neil"), QStringLiteral("1.0.2"), QStringLiteral("1"));
    addApp(db, QStringLiteral("C"), QStringLiteral("O'Neil"), QStringLiteral("9"), QStringLiteral("0"));
    addApp(db, QStringLiteral("B"), QStringLiteral("O'Neil"), QStringLiteral("2.1"), QStringLiteral("2"));
    addApp(db, QStringLiteral("D"), QStringLiteral("O'Neil"), QStringLiteral("3"), QVariant());
    addApp(db, QStringLiteral("E"), QStringLiteral("someone"), QStringLiteral("4"), QStringLiteral("1"));
    addApp(db, ClientAppId, QStringLiteral("client-only"), QStringLiteral("4.2.0"), QString(QLatin1String("")));
    addApp(db, ClientAppId, QStringLiteral("O'Neil"), QStringLiteral("4.2.0"), QVariant());

    // Each application gives "id-version=", joined without a separator and with the "=" also after
    // the last. C and D are missing because of their flags, E because of its user.
    QCOMPARE(conn.installedAppVersions(QStringLiteral("O'Neil")),
             QStringLiteral("A-1.0.2=B-2.1=") + ClientAppId + QStringLiteral("-4.2.0="));
    // The user name is matched without regard to case.
    QCOMPARE(conn.installedAppVersions(QStringLiteral("o'neil")),
             conn.installedAppVersions(QStringLiteral("O'Neil")));
    QCOMPARE(conn.installedAppVersions(QStringLiteral("client-only")), ClientAppId + QStringLiteral("-4.2.0="));
    QCOMPARE(conn.installedAppVersions(QStringLiteral("nobody")), QString());
}

void tst_database::findAppRecord_data()
{
    QTest::addColumn<QString>("appId");
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("found");

    QTest::newRow("own row") << QStringLiteral("A") << QStringLiteral("ann") << true;
    QTest::newRow("other case") << QStringLiteral("a") << QStringLiteral("ANN") << true;
    QTest::newRow("another user's") << QStringLiteral("A") << QStringLiteral("bob") << false;
    // An empty user means that the row may belong to anyone. The record flag still counts: B with
    // "0" and C with NULL are not found even then.
    QTest::newRow("any user") << QStringLiteral("A") << QString() << true;
    QTest::newRow("record flag 0") << QStringLiteral("B") << QStringLiteral("ann") << false;
    QTest::newRow("record flag 0, any user") << QStringLiteral("B") << QString() << false;
    QTest::newRow("record flag unset") << QStringLiteral("C") << QString() << false;
    QTest::newRow("quoted user") << QStringLiteral("D") << QStringLiteral("d'Arcy") << true;
    QTest::newRow("unknown") << QStringLiteral("Z") << QString() << false;
}

void tst_database::findAppRecord()
{
    QFETCH(QString, appId);
    QFETCH(QString, user);
    QFETCH(bool, found);
    TestAppDir dir;
    dataBaseConn conn;
    // All four rows are inserted for every data row, so a "false" result means that the conditions
    // rejected an existing row; only "Z" is really absent.
    addApp(conn.database(), QStringLiteral("A"), QStringLiteral("ann"), QStringLiteral("1"), QStringLiteral("1"));
    addApp(conn.database(), QStringLiteral("B"), QStringLiteral("ann"), QStringLiteral("1"), QStringLiteral("1"),
           QStringLiteral("0"));
    addApp(conn.database(), QStringLiteral("C"), QStringLiteral("ann"), QStringLiteral("1"), QStringLiteral("1"),
           QVariant());
    addApp(conn.database(), QStringLiteral("D"), QStringLiteral("d'Arcy"), QStringLiteral("1"), QStringLiteral("1"));
    QCOMPARE(conn.findAppRecord(appId, user), found);
}

void tst_database::appVersionHtml()
{
    TestAppDir dir;
    dataBaseConn conn;
    addApp(conn.database(), QStringLiteral("A"), QStringLiteral("ann"), QStringLiteral("1.0"), QStringLiteral("1"));
    addApp(conn.database(), QStringLiteral("A"), QStringLiteral("bob"), QStringLiteral("1.1"), QStringLiteral("1"));
    // Of the two rows with versions 1.0 and 1.1, the answer carries 1.1. The text is compared with
    // its markup and label, so any change to the format has to be made here too.
    QCOMPARE(conn.appVersionHtml(QStringLiteral("A")),
             QStringLiteral("<b><font color=\"#004e98\"><br>当前版本：</font></b>1.1<br/><br/>"));
    // An unknown application gives no text at all, not the label with an empty version.
    QCOMPARE(conn.appVersionHtml(QStringLiteral("none")), QString());
}

void tst_database::markAppUpdate()
{
    TestAppDir dir;
    dataBaseConn conn;
    QSqlDatabase db = conn.database();
    addApp(db, QStringLiteral("A"), QStringLiteral("ann"), QStringLiteral("1"), QStringLiteral("1"));
    addApp(db, QStringLiteral("A"), QStringLiteral("bob"), QStringLiteral("1"), QStringLiteral("1"));
    addApp(db, QStringLiteral("B"), QStringLiteral("ann"), QStringLiteral("1"), QStringLiteral("1"));
    // Rows that were never marked may hold NULL; coalesce turns that into an empty text so that
    // one list can be compared. Ordering by ID gives the order of insertion: A of ann, A of bob, B
    // of ann.
    const QString flags = QStringLiteral("select coalesce(UPDATE_FLAG,'') from MNG_APPS_LIST order by ID");

    conn.markAppUpdate(QStringLiteral("A"), QStringLiteral("ann"));
    QCOMPARE(column(db, flags), (QVariantList{"1", "", ""}));
    // A user without a row for the application changes nothing; it does not fall back to all
    // users.
    conn.markAppUpdate(QStringLiteral("A"), QStringLiteral("nobody"));
    QCOMPARE(column(db, flags), (QVariantList{"1", "", ""}));
    // An empty user marks the application for everyone, so bob's row follows, while B stays
    // unmarked.
    conn.markAppUpdate(QStringLiteral("A"), QString());
    QCOMPARE(column(db, flags), (QVariantList{"1", "1", ""}));
}

void tst_database::setAppVersion()
{
    TestAppDir dir;
    dataBaseConn conn;
    QSqlDatabase db = conn.database();
    addApp(db, QStringLiteral("A"), QStringLiteral("ann"), QStringLiteral("1.0"), QStringLiteral("1"));
    addApp(db, QStringLiteral("A"), QStringLiteral("bob"), QStringLiteral("0.9"), QStringLiteral("1"));
    addApp(db, QStringLiteral("B"), QStringLiteral("ann"), QStringLiteral("1.0"), QStringLiteral("1"));
    exec(db, QStringLiteral("create table UPDATES(n integer)"));
    // The trigger adds a row to UPDATES for each row that is updated, even if the value stays the
    // same. A write that changes nothing is invisible in the versions but is counted here.
    exec(db, QStringLiteral("create trigger counted after update on MNG_APPS_LIST begin insert into UPDATES values(1); end"));
    const QString versions = QStringLiteral("select VERSION from MNG_APPS_LIST order by ID");

    // The first row's version decides: already 1.0, so nothing is written.
    conn.setAppVersion(QStringLiteral("A"), QStringLiteral("1.0"));
    QCOMPARE(column(db, QStringLiteral("select count(*) from UPDATES")), (QVariantList{0}));
    QCOMPARE(column(db, versions), (QVariantList{"1.0", "0.9", "1.0"}));

    // Now the first row differs from 2.0, so both rows of A are written, including the one that
    // was at 0.9.
    conn.setAppVersion(QStringLiteral("A"), QStringLiteral("2.0"));
    QCOMPARE(column(db, versions), (QVariantList{"2.0", "2.0", "1.0"}));
    conn.setAppVersion(QStringLiteral("none"), QStringLiteral("2.0"));
    // The two counted updates are the rows of A; the unknown application added none.
    QCOMPARE(column(db, QStringLiteral("select count(*) from UPDATES")), (QVariantList{2}));
}

void tst_database::resetUpdatedApp()
{
    TestAppDir dir;
    dataBaseConn conn;
    QSqlDatabase db = conn.database();
    addApp(db, QStringLiteral("A"), QStringLiteral("ann"), QStringLiteral("1.0"), QStringLiteral("1"));
    addApp(db, QStringLiteral("A"), QStringLiteral("bob"), QStringLiteral("1.0"), QStringLiteral("1"));
    addApp(db, QStringLiteral("B"), QStringLiteral("ann"), QStringLiteral("1.0"), QStringLiteral("1"));
    // A and B start out equal, both marked and both with an interrupted download. After the reset
    // of A, what is left of B shows that nothing else was touched.
    conn.markAppUpdate(QStringLiteral("A"), QString());
    conn.markAppUpdate(QStringLiteral("B"), QString());
    conn.addInterruptedDownload(QStringLiteral("A"), QStringLiteral("2.0"));
    conn.addInterruptedDownload(QStringLiteral("B"), QStringLiteral("2.0"));

    conn.resetUpdatedApp(QStringLiteral("A"), QStringLiteral("2.0"), QStringLiteral("/icons/a'.png"),
                         {{QStringLiteral("http://x/a.7z"), QStringLiteral("a.7z")}});
    // The reset also forgets the interrupted download of A.
    QCOMPARE(column(db, QStringLiteral("select FILE_ID from INTERRUPT_FILE")), (QVariantList{"B"}));
    QSqlQuery q = exec(db, QStringLiteral("select UPDATE_FLAG,VERSION,ICON_PATH from MNG_APPS_LIST order by ID"));
    QStringList rows;
    while (q.next())
        rows << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()}.join(QLatin1Char('|'));
    // Each text is flag, version and icon. The empty part before the first "|" is the cleared
    // UPDATE_FLAG, in the rows of both users, since the call names no user; B still has "1", its
    // version and its old icon.
    QCOMPARE(rows, (QStringList{"|2.0|/icons/a'.png", "|2.0|/icons/a'.png", "1|1.0|old.png"}));
}

void tst_database::interruptedDownloads()
{
    TestAppDir dir;
    dataBaseConn conn;
    conn.addInterruptedDownload(QStringLiteral("A'1"), QStringLiteral("1.0"));
    // The same id a second time adds a row and does not replace the first, as the two versions
    // below show.
    conn.addInterruptedDownload(QStringLiteral("A'1"), QStringLiteral("1.1"));
    QSqlQuery q = exec(conn.database(), QStringLiteral("select FILE_ID,FILE_VERSION from INTERRUPT_FILE order by ID"));
    QStringList rows;
    while (q.next())
        rows << q.value(0).toString() + QLatin1Char('@') + q.value(1).toString();
    QCOMPARE(rows, (QStringList{"A'1@1.0", "A'1@1.1"}));
}

void tst_database::failedInstalls()
{
    TestAppDir dir;
    dataBaseConn conn;
    conn.addFailedInstall(QStringLiteral("A"), QStringLiteral("/tmp/a1.exe"), QStringLiteral("u'1"));
    conn.addFailedInstall(QStringLiteral("B"), QStringLiteral("/tmp/b.exe"), QStringLiteral("u'1"));
    conn.addFailedInstall(QStringLiteral("A"), QStringLiteral("/tmp/a2.exe"), QStringLiteral("u2"));
    // The path is asked for without a user, and with several rows for one application the latest
    // counts: a2 of u2 and not a1 of u'1.
    QCOMPARE(conn.failedInstallPath(QStringLiteral("A")), QStringLiteral("/tmp/a2.exe"));
    QCOMPARE(conn.failedInstallPath(QStringLiteral("none")), QString());
    QCOMPARE(conn.failedInstallIds(QStringLiteral("u'1")), (QStringList{"A", "B"}));

    conn.removeFailedInstall(QStringLiteral("A"), QStringLiteral("u2"));
    // With the row of u2 removed, the earlier one of the other user is answered.
    QCOMPARE(conn.failedInstallPath(QStringLiteral("A")), QStringLiteral("/tmp/a1.exe"));
    QCOMPARE(conn.failedInstallIds(QStringLiteral("u2")), QStringList());
    // B failed for another user, so there is nothing to remove for u2 and the list of u'1 stays
    // complete.
    conn.removeFailedInstall(QStringLiteral("B"), QStringLiteral("u2"));
    QCOMPARE(conn.failedInstallIds(QStringLiteral("u'1")), (QStringList{"A", "B"}));
}

void tst_database::localResources_data()
{
    QTest::addColumn<QString>("owner");
    QTest::addColumn<QString>("resourceId");
    QTest::addColumn<QString>("kind");

    QTest::newRow("video") << QStringLiteral("ann") << QStringLiteral("r1") << QStringLiteral("video");
    QTest::newRow("lab") << QStringLiteral("ann") << QStringLiteral("r2") << QStringLiteral("lab");
    QTest::newRow("resource") << QStringLiteral("ann") << QStringLiteral("r3") << QStringLiteral("resource");
    // The row inserted for r4 has the kind "flash" and the one for r5 has NULL. Anything other
    // than video or lab is answered as "resource".
    QTest::newRow("other kind") << QStringLiteral("ann") << QStringLiteral("r4") << QStringLiteral("resource");
    QTest::newRow("no kind") << QStringLiteral("ann") << QStringLiteral("r5") << QStringLiteral("resource");
    // r6 has two rows, "lab" and then "video"; the earlier one is answered.
    QTest::newRow("first row decides") << QStringLiteral("ann") << QStringLiteral("r6") << QStringLiteral("lab");
    // "app" is the answer when the owner has no row for the id, also when another owner has one,
    // as in the next case.
    QTest::newRow("no row") << QStringLiteral("ann") << QStringLiteral("r9") << QStringLiteral("app");
    QTest::newRow("another owner's") << QStringLiteral("bob") << QStringLiteral("r1") << QStringLiteral("app");
    QTest::newRow("quoted owner") << QStringLiteral("O'Hara") << QStringLiteral("r'7") << QStringLiteral("video");
}

void tst_database::localResources()
{
    QFETCH(QString, owner);
    QFETCH(QString, resourceId);
    QFETCH(QString, kind);
    TestAppDir dir;
    dataBaseConn conn;
    // Each entry is resource_id, user_name and resource_type, in the order in which the statement
    // below binds them.
    const QList<QVariantList> rows = {
        {"r1", "ann", "video"}, {"r2", "ann", "lab"},   {"r3", "ann", "resource"}, {"r4", "ann", "flash"},
        {"r5", "ann", QVariant()}, {"r6", "ann", "lab"}, {"r6", "ann", "video"},   {"r'7", "O'Hara", "video"},
    };
    for (const QVariantList &r : rows)
        exec(conn.database(), QStringLiteral("insert into LOCAL_RESOURCES(resource_id,resource_title,user_name,"
                                             "resource_type) values(?,'title',?,?)"),
             {r.at(0), r.at(1), r.at(2)});
    QCOMPARE(conn.localResourceKind(owner, resourceId), kind);
    // The ids come in order of insertion and repeats are kept, so r6 appears twice for its two
    // rows.
    if (owner == QLatin1String("ann"))
        QCOMPARE(conn.localResourceIds(owner), (QStringList{"r1", "r2", "r3", "r4", "r5", "r6", "r6"}));
    if (owner == QLatin1String("O'Hara"))
        QCOMPARE(conn.localResourceIds(owner), QStringList{QStringLiteral("r'7")});
}

// Supplies the program's main function for this class. The moc file has to be included after it
// because a class with Q_OBJECT that is declared in a .cpp file gets its meta-object code that
// way.
KOVA_TEST_MAIN(tst_database)
#include "tst_database.moc"
