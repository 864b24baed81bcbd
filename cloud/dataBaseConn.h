#ifndef DATABASECONN_H
#define DATABASECONN_H

#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariantList>

struct APPLICATION;
struct USERINFO;

// A short-lived connection to the local database "database/KOVA_DESKTOP.mdb" under
// AppDirPath: construct, run statements, destroy. Construction makes the file from the
// template when it is missing, keeps it private to its owner, opens it, creates the
// missing tables and brings older table forms up to date. Each instance has a
// connection of its own, so threads never share one. A database that cannot be opened
// leaves an instance whose operations answer empty results.
class dataBaseConn : public QObject
{
    Q_OBJECT
public:
    explicit dataBaseConn(QObject *parent = nullptr);
    ~dataBaseConn() override;

    static QString databaseFile();
    static QString templateResource();

    // For statements of the caller's own on the same connection.
    QSqlDatabase database() const;
    bool openDatabase();
    QString lastErrorText() const;

    void createMissingTables();
    // The columns that bringing an older form of the table up to date dropped in this
    // process, once: the table's reader may treat rows of the older release apart.
    static QStringList takeDroppedColumns(const QString &table);
    bool createUserInfosTable();
    bool createAppsListTable();
    bool createDeskListTable();
    bool createInterruptFileTable();
    bool createLocalResourcesTable();
    bool createInterruptUploadTable();
    bool createInstallFailedTable();
    bool createUsersHistoryTable();

    // Users known for offline login. A user row is the 27 texts of userColumns(), in
    // that order (UserSex as decimal text, ConnectState "0" or "1"), plus the
    // remembered password. Both lookups try UserName, then UserEmail, then UserCode,
    // so a remembered password always belongs to the user the record lookup finds.
    static QStringList userColumns();
    void saveUserRow(const QStringList &values, const QString &password);
    void updateUserRow(const QStringList &values, const QString &password);
    QSqlRecord findUserRecord(const QString &loginName);
    // Empty when nobody is found; null when the user's password column holds no value.
    QString storedPassword(const QString &loginName);
    void saveUser(const USERINFO &user, const QString &password);
    void updateUser(const USERINFO &user, const QString &password);
    USERINFO findUser(const QString &loginName);
    static USERINFO userFromQuery(const QSqlQuery &query);
    static USERINFO userFromRecord(const QSqlRecord &record);
    static QStringList userRow(const USERINFO &user);
    static QList<QStringList> updateFileList(const APPLICATION &app);

    // Applications on the users' desktops.
    bool findAppRecord(const QString &appId, const QString &userName);
    QString installedAppVersions(const QString &userName);
    QString appVersionHtml(const QString &appId);
    void markAppUpdate(const QString &appId, const QString &userName);
    void setAppVersion(const QString &appId, const QString &version);
    void resetUpdatedApp(const QString &appId, const QString &version, const QString &iconPath,
                         const QList<QStringList> &files);

    // Interrupted downloads and installer runs.
    void addInterruptedDownload(const QString &fileId, const QString &version);
    void addFailedInstall(const QString &fileId, const QString &installerPath, const QString &userId);
    QString failedInstallPath(const QString &fileId);
    void removeFailedInstall(const QString &fileId, const QString &userId);
    QStringList failedInstallIds(const QString &userId);

    // Downloaded resources.
    QString localResourceKind(const QString &owner, const QString &resourceId);
    QStringList localResourceIds(const QString &owner);

private:
    void prepareFile();
    bool createTable(const QString &table);
    void upgradeOlderTables();
    bool upgradeTable(const QString &table);
    void noteDroppedColumns(const QString &table, const QStringList &olderColumns);
    bool openOrTrace();
    QSqlRecord lookupUser(const QString &loginName, bool *found);
    // Runs one statement with its values bound; the query is active when it succeeded.
    QSqlQuery run(const QString &statement, const QVariantList &values);

    QString m_connectionName;
    QSqlDatabase m_db;
    QString m_lastErrorText;
};

#endif
