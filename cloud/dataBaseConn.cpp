/*
 * Gives each object its own named SQLite connection to the one desktop database and brings that
 * file to the current table layout. Construction runs in a fixed order: make the file from the
 * template if absent, open it, create missing tables, then upgrade tables in a known older form.
 * The Schema statements drive both creation and upgrade, since column names and definitions are
 * parsed out of them. Columns removed by an upgrade are remembered in a store shared by all
 * objects until takeDroppedColumns() collects them.
 */
#include "cloud/dataBaseConn.h"

#include "main/ProgramGlobals.h"
#include "platform/InstallSettings.h"

#include <QAtomicInt>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QUrl>

namespace {
// Numbers the connections kova-db-0, kova-db-1 and so on. Names must differ, because adding a
// connection under a name in use replaces the earlier one. Relaxed ordering is enough, as nothing
// but uniqueness is needed.
QAtomicInt s_connectionCounter;

// Columns the upgrade dropped, by database file and table, until their reader asks.
QMutex s_droppedColumnsMutex;
QHash<QString, QStringList> s_droppedColumns;

// The statement is executed and also parsed, so its layout matters: "create table NAME(" with no
// space before the bracket, definitions separated by a bare comma, and the closing bracket as the
// last character. A space after a comma would make the parsed column name empty. The order of the
// entries must match the creators in createMissingTables().
struct TableSchema
{
    const char *name;
    const char *statement;
};

// Access's Counter is an auto-number key and memo a long text; Access compares text
// without regard to case, hence NOCASE on every text column.
const TableSchema Schema[] = {
    {"USERINFOS",
     "create table USERINFOS(UserID varchar(30) collate nocase not null primary key,"
     "NetUserID varchar(30) collate nocase,UserEmail varchar(255) collate nocase,"
     "UserName varchar(255) collate nocase,UserPwd varchar(255) collate nocase,"
     "UserSex char(1) collate nocase,Province varchar(255) collate nocase,"
     "City varchar(255) collate nocase,UserIco varchar(255) collate nocase,"
     "Birthday varchar(255) collate nocase,UserGroup varchar(255) collate nocase,"
     "LastLoginTime varchar(255) collate nocase,LoginIP varchar(255) collate nocase,"
     "UserType varchar(5) collate nocase not null,UserRealname varchar(255) collate nocase,"
     "UserCode varchar(255) collate nocase,AreaID varchar(255) collate nocase,"
     "StuID varchar(255) collate nocase,UserTel varchar(255) collate nocase,"
     "UserMobile varchar(255) collate nocase,UserAddress varchar(255) collate nocase,"
     "ConnectState varchar(10) collate nocase,School varchar(255) collate nocase,"
     "DefaultClass varchar(255) collate nocase,Subject varchar(255) collate nocase,"
     "Duty varchar(255) collate nocase,Grade varchar(255) collate nocase,"
     "NewUserPwd varchar(255) collate nocase)"},
    {"MNG_APPS_LIST",
     "create table MNG_APPS_LIST(ID integer not null primary key autoincrement,"
     "APP_ID varchar(255) collate nocase not null,USER_NAME varchar(255) collate nocase,"
     "APP_NAME varchar(255) collate nocase,APP_DESC text collate nocase,"
     "VERSION varchar(255) collate nocase,ICON_PATH varchar(255) collate nocase,"
     "HICON_PATH varchar(255) collate nocase,CUR_PAGE integer,POS_X integer,POS_Y integer,"
     "DLL_NAME varchar(255) collate nocase,DLL_FUNC varchar(255) collate nocase,"
     "FLAG char(1) collate nocase,ISCODE char(1) collate nocase,"
     "UPDATE_FLAG char(1) collate nocase,APP_NUM varchar(50) collate nocase,"
     "REC_FLAG char(1) collate nocase)"},
    {"MNG_DESK_LIST",
     "create table MNG_DESK_LIST(ID integer not null primary key autoincrement,"
     "USER_NAME varchar(255) collate nocase,DESK_NUM integer,"
     "DESK_NAME varchar(255) collate nocase,POS_X integer,POS_Y integer)"},
    {"INTERRUPT_FILE",
     "create table INTERRUPT_FILE(ID integer not null primary key autoincrement,"
     "FILE_ID varchar(255) collate nocase not null,FILE_VERSION varchar(255) collate nocase)"},
    {"LOCAL_RESOURCES",
     "create table LOCAL_RESOURCES(ID integer not null primary key autoincrement,"
     "resource_id varchar(50) collate nocase not null,"
     "resource_title varchar(255) collate nocase not null,"
     "image_path varchar(255) collate nocase,resource_path varchar(255) collate nocase,"
     "introduction text collate nocase,user_name varchar(255) collate nocase,"
     "keyword varchar(255) collate nocase,resource_size varchar(255) collate nocase,"
     "resource_type varchar(50) collate nocase)"},
    {"INTERRUPT_UPLOAD",
     "create table INTERRUPT_UPLOAD(ID integer not null primary key autoincrement,"
     "USER_NAME varchar(255) collate nocase,SPEAKER varchar(255) collate nocase,"
     "FILE_NAME varchar(255) collate nocase,HTTP_NAME varchar(255) collate nocase,"
     "PER_CENT float,FILE_SIZE varchar(255) collate nocase,"
     "FILE_CLASSID varchar(255) collate nocase,TITLE varchar(255) collate nocase,"
     "SUBJECT_ID varchar(255) collate nocase,GRADE_ID varchar(255) collate nocase)"},
    {"INSTALL_FAILED_PATH",
     "create table INSTALL_FAILED_PATH(ID integer not null primary key autoincrement,"
     "FILE_ID varchar(255) collate nocase not null,FILE_PATH varchar(255) collate nocase,"
     "USER_ID varchar(255) collate nocase)"},
    {"USERSHISTORY",
     "create table USERSHISTORY(UserID varchar(30) collate nocase not null primary key)"},
};

// Forms met in databases of older releases: columns missing from the current form and
// columns since removed. Anything else is left as it stands.
struct OlderForm
{
    const char *table;
    // List these in schema order and spelling. The cheap "add column" path compares them exactly
    // with the end of the current columns, and a mismatch there leads to a full rebuild of the
    // table.
    QStringList missing;
    QStringList extra;
};

// Built on first use, so no other static object has to be initialised before it.
const QList<OlderForm> &olderForms()
{
    static const QList<OlderForm> forms = {
        {"USERINFOS", {QStringLiteral("NewUserPwd")}, {}},
        {"MNG_APPS_LIST", {QStringLiteral("APP_NUM"), QStringLiteral("REC_FLAG")}, {}},
        {"MNG_DESK_LIST", {}, {QStringLiteral("UPDATE_FLAG")}},
        {"INTERRUPT_UPLOAD", {QStringLiteral("TITLE")}, {}},
    };
    return forms;
}

// An unknown table gives an empty string.
QString schemaStatement(const QString &table)
{
    for (const TableSchema &t : Schema) {
        if (table == QLatin1String(t.name))
            return QString::fromLatin1(t.statement);
    }
    return QString();
}

// Column definitions in creation order, read off the statement.
QStringList schemaDefinitions(const QString &table)
{
    const QString statement = schemaStatement(table);
    const int open = statement.indexOf(QLatin1Char('('));
    // The length leaves out the opening part and the final bracket: in "t(a b)" the bracket is at
    // 1 and the size is 6, so three characters from position 2 remain, "a b".
    const QString body = statement.mid(open + 1, statement.size() - open - 2);
    QStringList definitions;
    int depth = 0;
    int start = 0;
    for (int i = 0; i <= body.size(); ++i) {
        // A comma is imagined after the last character so that the final definition is stored by
        // the same branch as the others. Only commas at depth 0 split, so a type such as
        // decimal(8,2) would stay in one piece.
        const QChar c = i < body.size() ? body.at(i) : QLatin1Char(',');
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        else if (c == QLatin1Char(',') && depth == 0) {
            definitions << body.mid(start, i - start);
            start = i + 1;
        }
    }
    return definitions;
}

QStringList schemaColumns(const QString &table)
{
    QStringList columns;
    // The name is the text before the first space: "UserID varchar(30) collate nocase" gives
    // UserID.
    for (const QString &definition : schemaDefinitions(table))
        columns << definition.section(QLatin1Char(' '), 0, 0);
    return columns;
}

QStringList without(QStringList list, const QStringList &drop)
{
    for (const QString &d : drop) {
        // Going backwards keeps the indexes still to be visited valid after a removal.
        for (int i = list.size() - 1; i >= 0; --i) {
            if (list.at(i).compare(d, Qt::CaseInsensitive) == 0)
                list.removeAt(i);
        }
    }
    return list;
}

// Order counts but letter case does not, as SQLite treats column names without regard to case.
bool sameColumns(const QStringList &a, const QStringList &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (a.at(i).compare(b.at(i), Qt::CaseInsensitive) != 0)
            return false;
    }
    return true;
}

bool execOrTrace(QSqlQuery &query, const QString &statement)
{
    if (query.exec(statement))
        return true;
    qWarning().noquote() << query.lastError().text();
    return false;
}

// All or nothing: the first failure rolls every statement back.
bool runInTransaction(QSqlDatabase &db, const QStringList &statements)
{
    if (!db.transaction()) {
        qWarning().noquote() << db.lastError().text();
        return false;
    }
    bool done = true;
    {
        // The inner block destroys the query before the commit or rollback, so it has no statement
        // active on the connection at that point.
        QSqlQuery query(db);
        for (const QString &statement : statements) {
            if (!execOrTrace(query, statement)) {
                done = false;
                break;
            }
        }
    }
    // A failed commit falls through to the rollback as well, so the connection is not left inside
    // the transaction.
    if (done && db.commit())
        return true;
    db.rollback();
    return false;
}

// The script is cut at every semicolon, so it must not hold one inside a text value, a comment or
// a trigger body. The connection is opened here and left open for the caller to close.
bool runScript(QSqlDatabase &db, const QString &script)
{
    QStringList statements;
    for (const QString &statement : script.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (!statement.trimmed().isEmpty())
            statements << statement.trimmed();
    }
    return db.open() && runInTransaction(db, statements);
}

// Statements that bring a table in a known older form to the current one without
// losing its rows: missing trailing columns are added; otherwise the table is rebuilt
// under the current statement and its rows copied over. Empty for a form not known.
QStringList upgradeStatements(const QString &table, const QStringList &columns)
{
    const OlderForm *form = nullptr;
    for (const OlderForm &f : olderForms()) {
        if (table == QLatin1String(f.table))
            form = &f;
    }
    const QStringList current = schemaColumns(table);
    // Both sides are reduced to the columns they should share. An older MNG_DESK_LIST without its
    // UPDATE_FLAG equals the current list and passes; one further unexpected column makes the
    // lists differ and nothing is changed.
    if (!form || !sameColumns(without(columns, form->extra), without(current, form->missing)))
        return {};

    QStringList statements;
    // SQLite can add a column only at the end. An older MNG_APPS_LIST has 16 of the 18 columns and
    // lacks the last two, so it is extended. INTERRUPT_UPLOAD has 10 of 11, but the one at the end
    // is GRADE_ID while the missing one is TITLE, so it is rebuilt.
    if (form->extra.isEmpty() && current.mid(columns.size()) == form->missing) {
        const QStringList definitions = schemaDefinitions(table);
        // SQLite refuses to add a "not null" column without a default, so new trailing columns in
        // the schema must allow null or bring a default.
        for (int i = columns.size(); i < definitions.size(); ++i)
            statements << QStringLiteral("alter table %1 add column %2").arg(table, definitions.at(i));
        return statements;
    }
    const QString rebuilt = table + QStringLiteral("__rebuilt");
    // Naming the shared columns on both sides of the copy matches them by name, not position. ID
    // is among them, so rows keep their keys, and columns the older form lacked become null.
    const QString copied = without(current, form->missing).join(QLatin1Char(','));
    // The new table is filled before the old one is dropped, and the rename comes last because the
    // name must be free. The caller runs all four in one transaction, so a failure brings the old
    // table back.
    return {schemaStatement(table).replace(QStringLiteral("create table %1(").arg(table),
                                           QStringLiteral("create table %1(").arg(rebuilt)),
            QStringLiteral("insert into %1(%2) select %2 from %3").arg(rebuilt, copied, table),
            QStringLiteral("drop table %1").arg(table),
            QStringLiteral("alter table %1 rename to %2").arg(rebuilt, table)};
}

// The template is made in a private scratch file beside the database and moved into
// place only when complete, so no half-made database is ever opened.
void makeFromTemplate(const QString &file, const QString &connectionName)
{
    QFile script(dataBaseConn::templateResource());
    // The scratch file shares the target's directory so that the final move is a rename within one
    // volume.
    QTemporaryFile made(QFileInfo(file).absolutePath() + QStringLiteral("/KOVA_DESKTOP.XXXXXX"));
    // Returning leaves the database missing, which the constructor then meets as a failed open.
    if (!script.open(QIODevice::ReadOnly) || !made.open())
        return;
    bool written = false;
    {
        // The handle lives in its own block because removeDatabase() needs every handle to the
        // connection gone first.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        db.setDatabaseName(made.fileName());
        written = runScript(db, QString::fromUtf8(script.readAll()));
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
    // Never replaces a file another instance has made meanwhile.
    if (written && made.rename(file))
        made.setAutoRemove(false);
}
}

dataBaseConn::dataBaseConn(QObject *parent)
    : QObject(parent)
    , m_connectionName(QStringLiteral("kova-db-%1").arg(s_connectionCounter.fetchAndAddRelaxed(1)))
{
    prepareFile();
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    // Opening read-write without create: a file that could not be made stays missing
    // and the open fails instead of leaving an empty database behind.
    m_db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
    // Full encoding keeps characters of the path from being read as URI syntax: a space becomes
    // %20 and a "?" becomes %3F, so the query begins at "?mode=rw".
    m_db.setDatabaseName(QUrl::fromLocalFile(databaseFile()).toString(QUrl::FullyEncoded)
                         + QStringLiteral("?mode=rw"));
    // Kept for drivers that encipher the file; SQLite's own driver ignores it.
    m_db.setPassword(InstallSettings::value(QStringLiteral("DatabasePassword"),
                                            QStringLiteral("qmrvtoxabnwe")).toString());
    // A failed open does not stop construction. The object then exists with a closed connection,
    // and lastErrorText() tells why.
    openDatabase();
    createMissingTables();
    upgradeOlderTables();
}

dataBaseConn::~dataBaseConn()
{
    // The order matters: the member must give up its handle before the connection is removed.
    // Copies handed out by database() and queries made on them should be gone by then too.
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

QString dataBaseConn::databaseFile()
{
    // The content is SQLite in spite of the .mdb ending.
    return QDir::fromNativeSeparators(AppDirPath + QStringLiteral("/database/KOVA_DESKTOP.mdb"));
}

QString dataBaseConn::templateResource()
{
    return QStringLiteral(":/database/KOVA_DESKTOP.sql");
}

QSqlDatabase dataBaseConn::database() const
{
    return m_db;
}

QString dataBaseConn::lastErrorText() const
{
    return m_lastErrorText;
}

void dataBaseConn::prepareFile()
{
    const QString file = databaseFile();
    QDir().mkpath(QFileInfo(file).absolutePath());
    // The template gets a connection name of its own, such as kova-db-0-template, so removing it
    // leaves the object's own name alone.
    if (!QFileInfo::exists(file))
        makeFromTemplate(file, m_connectionName + QStringLiteral("-template"));
    // The template may come read-only, and a user may have made the file so.
    if (QFileInfo(file).isFile())
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
}

// Calling this on an open connection costs nothing, so other methods use it freely before they
// work. The error text is set on failure and not cleared by a later success.
bool dataBaseConn::openDatabase()
{
    if (m_db.isOpen())
        return true;
    if (m_db.open()) {
        qDebug("success!!");
        return true;
    }
    m_lastErrorText = m_db.lastError().text();
    qWarning().noquote() << QStringLiteral("unable to open database:%1").arg(m_lastErrorText);
    return false;
}

// Values are bound by position to the "?" places, in list order. The query comes back in every
// case, so the caller has to look at its state or lastError() to learn of a failed prepare or
// exec. The connection is not opened here.
QSqlQuery dataBaseConn::run(const QString &statement, const QVariantList &values)
{
    QSqlQuery query(m_db);
    if (!query.prepare(statement))
        return query;
    for (const QVariant &value : values)
        query.addBindValue(value);
    query.exec();
    return query;
}

bool dataBaseConn::openOrTrace()
{
    if (openDatabase())
        return true;
    qWarning().noquote() << m_lastErrorText;
    return false;
}

void dataBaseConn::createMissingTables()
{
    if (!openOrTrace())
        return;
    const QStringList existing = m_db.tables(QSql::Tables);
    // The index ties this list to Schema: entry i is looked up by Schema[i].name and made by
    // creator i. A new table needs an entry at the same position in both, otherwise one table's
    // absence would run another's creator.
    const QList<bool (dataBaseConn::*)()> creators = {
        &dataBaseConn::createUserInfosTable,    &dataBaseConn::createAppsListTable,
        &dataBaseConn::createDeskListTable,     &dataBaseConn::createInterruptFileTable,
        &dataBaseConn::createLocalResourcesTable, &dataBaseConn::createInterruptUploadTable,
        &dataBaseConn::createInstallFailedTable, &dataBaseConn::createUsersHistoryTable,
    };
    for (int i = 0; i < creators.size(); ++i) {
        if (!existing.contains(QLatin1String(Schema[i].name)))
            (this->*creators.at(i))();
    }
}

// The statement has no "if not exists", so calling this for a table already present fails and is
// logged.
bool dataBaseConn::createTable(const QString &table)
{
    if (!openOrTrace())
        return false;
    QSqlQuery query(m_db);
    return execOrTrace(query, schemaStatement(table));
}

// These argument-free forms exist so that createMissingTables() can hold them as member pointers.
// The columns come from Schema, so a layout change needs no edit here.
bool dataBaseConn::createUserInfosTable() { return createTable(QStringLiteral("USERINFOS")); }
bool dataBaseConn::createAppsListTable() { return createTable(QStringLiteral("MNG_APPS_LIST")); }
bool dataBaseConn::createDeskListTable() { return createTable(QStringLiteral("MNG_DESK_LIST")); }
bool dataBaseConn::createInterruptFileTable() { return createTable(QStringLiteral("INTERRUPT_FILE")); }
bool dataBaseConn::createLocalResourcesTable() { return createTable(QStringLiteral("LOCAL_RESOURCES")); }
bool dataBaseConn::createInterruptUploadTable() { return createTable(QStringLiteral("INTERRUPT_UPLOAD")); }
bool dataBaseConn::createInstallFailedTable() { return createTable(QStringLiteral("INSTALL_FAILED_PATH")); }
bool dataBaseConn::createUsersHistoryTable() { return createTable(QStringLiteral("USERSHISTORY")); }

void dataBaseConn::upgradeOlderTables()
{
    if (!m_db.isOpen())
        return;
    // Only tables with an entry in olderForms() are compared; a change to another table's schema
    // does not reach existing databases until a form is added there.
    for (const OlderForm &form : olderForms())
        upgradeTable(QLatin1String(form.table));
}

bool dataBaseConn::upgradeTable(const QString &table)
{
    const QSqlRecord record = m_db.record(table);
    QStringList columns;
    for (int i = 0; i < record.count(); ++i)
        columns << record.fieldName(i);
    // An absent table yields an empty record, which counts as nothing to do, just like a table
    // already current.
    if (columns.isEmpty() || sameColumns(columns, schemaColumns(table)))
        return true;
    const QStringList statements = upgradeStatements(table, columns);
    if (statements.isEmpty()) {
        qWarning().noquote() << QStringLiteral("table %1 has columns of an unknown form; left as it is").arg(table);
        return false;
    }
    if (runInTransaction(m_db, statements)) {
        // Noted after the commit, because a rolled-back upgrade still has its old columns.
        noteDroppedColumns(table, columns);
        return true;
    }
    qWarning().noquote() << QStringLiteral("table %1 could not be brought up to date").arg(table);
    return false;
}

void dataBaseConn::noteDroppedColumns(const QString &table, const QStringList &olderColumns)
{
    // An older MNG_DESK_LIST yields UPDATE_FLAG here, while a table that merely gained columns
    // yields nothing and leaves no entry.
    const QStringList dropped = without(olderColumns, schemaColumns(table));
    if (dropped.isEmpty())
        return;
    QMutexLocker locker(&s_droppedColumnsMutex);
    // The store outlives the object and is shared, so the key carries the file as well as the
    // table, and the lock covers use from several threads.
    s_droppedColumns[databaseFile() + QLatin1Char('|') + table] << dropped;
}

QStringList dataBaseConn::takeDroppedColumns(const QString &table)
{
    QMutexLocker locker(&s_droppedColumnsMutex);
    // Taking removes the entry: the first caller gets the names and later ones an empty list,
    // until another upgrade drops columns.
    return s_droppedColumns.take(databaseFile() + QLatin1Char('|') + table);
}
