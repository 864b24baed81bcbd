/*
 * Keeps the local records of applications, interrupted downloads, failed installer runs and
 * downloaded resources. Each public operation calls openDatabase first and, when that fails,
 * answers false or an empty value or writes nothing. Statements then go through run with their
 * values bound in the order of the question marks. The writing operations answer nothing, so a
 * caller cannot tell from them whether a row changed. Reading queries that may meet several rows
 * sort by ID, which settles whether the first or the last row counts.
 */
#include "cloud/dataBaseConn.h"

#include "main/ProgramGlobals.h"

#include <QSqlQuery>
#include <QVariant>

// Only asks whether a matching row exists. Rows whose REC_FLAG is not "1" do not count, even when
// application and user match.
bool dataBaseConn::findAppRecord(const QString &appId, const QString &userName)
{
    if (!openDatabase())
        return false;
    // An empty user name matches the rows of every user.
    QString statement = QStringLiteral("select ID from MNG_APPS_LIST where APP_ID=? and REC_FLAG=?");
    QVariantList values = {appId, QStringLiteral("1")};
    if (!userName.isEmpty()) {
        // Condition and value are added together: the user name must come third, after the
        // application and the flag, because binding goes by position.
        statement += QStringLiteral(" and USER_NAME=?");
        values << userName;
    }
    QSqlQuery query = run(statement, values);
    // With no matching row next() is false, and so it is for a statement that failed; the caller
    // sees both as not found.
    return query.next();
}

// The update-check text: "id-version=" for each application of the user that takes
// part in update checks, and always for the client itself.
QString dataBaseConn::installedAppVersions(const QString &userName)
{
    if (!openDatabase())
        return QString();
    QSqlQuery query = run(QStringLiteral("select APP_ID,VERSION,FLAG,APP_NAME,UPDATE_FLAG "
                                         "from MNG_APPS_LIST where USER_NAME=? order by ID"),
                          {userName});
    QString text;
    // Rows with APP_ID "12", VERSION "1.3" and APP_ID "15", VERSION "2.0", both with FLAG 1, give
    // "12-1.3=15-2.0=", so the text ends with its separator. A FLAG of 0, or one that is NULL or
    // not a number, leaves a row out unless it is the client's own.
    while (query.next()) {
        const QString appId = query.value(0).toString();
        if (query.value(2).toInt() != 0 || appId == ClientAppId)
            text += appId + QLatin1Char('-') + query.value(1).toString() + QLatin1Char('=');
    }
    return text;
}

QString dataBaseConn::appVersionHtml(const QString &appId)
{
    if (!openDatabase())
        return QString();
    QSqlQuery query = run(QStringLiteral("select VERSION from MNG_APPS_LIST where APP_ID=? order by ID"),
                          {appId});
    bool found = false;
    QString version;
    // The row with the highest ID supplies the version, whichever user it belongs to. The separate
    // found flag tells an application without rows, which gets no text at all, from one whose
    // stored version is empty, which still gets the label.
    while (query.next()) {
        version = query.value(0).toString();
        found = true;
    }
    if (!found)
        return QString();
    return QStringLiteral("<b><font color=\"#004e98\"><br>") + tr("当前版本：")
        + QStringLiteral("</font></b>") + version + QStringLiteral("<br/><br/>");
}

void dataBaseConn::markAppUpdate(const QString &appId, const QString &userName)
{
    if (!openDatabase())
        return;
    // Without a user name the mark goes to the application's rows of every user, the same reading
    // of an empty name as in findAppRecord.
    if (userName.isEmpty())
        run(QStringLiteral("update MNG_APPS_LIST set UPDATE_FLAG=? where APP_ID=?"),
            {QStringLiteral("1"), appId});
    else
        run(QStringLiteral("update MNG_APPS_LIST set UPDATE_FLAG=? where APP_ID=? and USER_NAME=?"),
            {QStringLiteral("1"), appId, userName});
}

void dataBaseConn::setAppVersion(const QString &appId, const QString &version)
{
    if (!openDatabase())
        return;
    QSqlQuery query = run(QStringLiteral("select VERSION from MNG_APPS_LIST where APP_ID=? order by ID"),
                          {appId});
    // The row with the lowest ID decides: when it already carries this version, nothing is
    // written. Otherwise the update below sets the version in the application's rows for all
    // users.
    if (!query.next() || query.value(0).toString() == version)
        return;
    // The version has been compared by now, so the select is released before the same connection
    // writes to the table it was reading.
    query.finish();
    run(QStringLiteral("update MNG_APPS_LIST set VERSION=? where APP_ID=?"), {version, appId});
}

void dataBaseConn::resetUpdatedApp(const QString &appId, const QString &version,
                                   const QString &iconPath, const QList<QStringList> &files)
{
    Q_UNUSED(files)
    if (!openDatabase())
        return;
    // The application's ID serves as FILE_ID here, so a finished update also drops what
    // addInterruptedDownload noted under that ID, for any version.
    run(QStringLiteral("delete from INTERRUPT_FILE where FILE_ID=?"), {appId});
    // Replaces the "1" that markAppUpdate set, and stores the new version and icon in the
    // application's rows for all users.
    run(QStringLiteral("update MNG_APPS_LIST set UPDATE_FLAG=?,VERSION=?,ICON_PATH=? where APP_ID=?"),
        {QString(QLatin1String("")), version, iconPath, appId});
}

void dataBaseConn::addInterruptedDownload(const QString &fileId, const QString &version)
{
    if (!openDatabase())
        return;
    run(QStringLiteral("INSERT INTO INTERRUPT_FILE (FILE_ID,FILE_VERSION) VALUES (?,?)"),
        {fileId, version});
}

void dataBaseConn::addFailedInstall(const QString &fileId, const QString &installerPath,
                                    const QString &userId)
{
    if (!openDatabase())
        return;
    run(QStringLiteral("INSERT INTO INSTALL_FAILED_PATH (FILE_ID,FILE_PATH,USER_ID) VALUES (?,?,?)"),
        {fileId, installerPath, userId});
}

// The latest failure wins, since each row overwrites the path of the one before. The user is not
// part of the search, unlike in removeFailedInstall; with no row the path stays null.
QString dataBaseConn::failedInstallPath(const QString &fileId)
{
    if (!openDatabase())
        return QString();
    QSqlQuery query = run(QStringLiteral("select FILE_PATH from INSTALL_FAILED_PATH where FILE_ID=? order by ID"),
                          {fileId});
    QString path;
    while (query.next())
        path = query.value(0).toString();
    return path;
}

// Clears all failures of this file for this user at once. Rows of other users stay, and
// failedInstallPath can still find them.
void dataBaseConn::removeFailedInstall(const QString &fileId, const QString &userId)
{
    if (!openDatabase())
        return;
    run(QStringLiteral("delete from INSTALL_FAILED_PATH where FILE_ID=? and USER_ID=?"),
        {fileId, userId});
}

// One entry per row in the order stored, with no merging: a file recorded twice for the user is
// listed twice.
QStringList dataBaseConn::failedInstallIds(const QString &userId)
{
    if (!openDatabase())
        return QStringList();
    QSqlQuery query = run(QStringLiteral("select FILE_ID from INSTALL_FAILED_PATH where USER_ID=? order by ID"),
                          {userId});
    QStringList ids;
    while (query.next())
        ids << query.value(0).toString();
    return ids;
}

QString dataBaseConn::localResourceKind(const QString &owner, const QString &resourceId)
{
    if (!openDatabase())
        return QString();
    QSqlQuery query = run(QStringLiteral("select resource_type from LOCAL_RESOURCES "
                                         "where resource_id=? and user_name=? order by ID"),
                          {resourceId, owner});
    // Tells a failed statement from an empty result. Without this check a query error would fall
    // through to the next test and be reported as "app".
    if (!query.isActive())
        return QString();
    if (!query.next())
        return QStringLiteral("app");
    // The first row by ID decides. "video" and "lab" pass through as stored; any other type, an
    // empty one included, becomes "resource".
    const QString kind = query.value(0).toString();
    if (kind == QLatin1String("video") || kind == QLatin1String("lab"))
        return kind;
    return QStringLiteral("resource");
}

QStringList dataBaseConn::localResourceIds(const QString &owner)
{
    if (!openDatabase())
        return QStringList();
    QSqlQuery query = run(QStringLiteral("select resource_id from LOCAL_RESOURCES where user_name=? order by ID"),
                          {owner});
    QStringList ids;
    while (query.next())
        ids << query.value(0).toString();
    return ids;
}
