/*
 * Stores and finds the users known for offline login in the USERINFOS table. Both writers take a
 * row in the order of userColumns(), check it with usableRow and bind its texts, with the
 * remembered password following as NewUserPwd. Both readers go through lookupUser, so they settle
 * on the same row for the same login name. The order of userColumns() ties together the column
 * names, the placeholders and the bound values, and must change in all of them at once.
 */
#include "cloud/dataBaseConn.h"

#include <QDebug>
#include <QSqlQuery>
#include <QVariant>

namespace {
// Must equal the number of names in userColumns(): the row check and the insert's placeholders are
// both built from it.
const int UserColumnCount = 27;

// An unset text is stored as an empty one: UserType may not be NULL.
QVariantList boundTexts(const QStringList &texts)
{
    QVariantList values;
    for (const QString &t : texts)
        values << (t.isNull() ? QString(QLatin1String("")) : t);
    return values;
}

// The first value is the UserID, the key that updateUserRow searches by. A row without one is
// refused silently, while a wrong number of values also leaves a warning.
bool usableRow(const QStringList &values)
{
    if (values.size() != UserColumnCount) {
        qWarning("A user row needs %d values, got %d", UserColumnCount, int(values.size()));
        return false;
    }
    return !values.first().isEmpty();
}
}

QStringList dataBaseConn::userColumns()
{
    static const QStringList columns = {
        QStringLiteral("UserID"),       QStringLiteral("NetUserID"),     QStringLiteral("UserEmail"),
        QStringLiteral("UserName"),     QStringLiteral("UserPwd"),       QStringLiteral("UserSex"),
        QStringLiteral("Province"),     QStringLiteral("City"),          QStringLiteral("UserIco"),
        QStringLiteral("Birthday"),     QStringLiteral("UserGroup"),     QStringLiteral("LastLoginTime"),
        QStringLiteral("LoginIP"),      QStringLiteral("UserType"),      QStringLiteral("UserRealname"),
        QStringLiteral("UserCode"),     QStringLiteral("AreaID"),        QStringLiteral("StuID"),
        QStringLiteral("UserTel"),      QStringLiteral("UserMobile"),    QStringLiteral("UserAddress"),
        QStringLiteral("ConnectState"), QStringLiteral("School"),        QStringLiteral("DefaultClass"),
        QStringLiteral("Subject"),      QStringLiteral("Duty"),          QStringLiteral("Grade"),
    };
    return columns;
}

void dataBaseConn::saveUserRow(const QStringList &values, const QString &password)
{
    if (!usableRow(values) || !openOrTrace())
        return;
    // Gives 27 times "?," and a last "?", 28 in all: one for each user column and one for
    // NewUserPwd.
    const QString placeholders = QStringLiteral("?,").repeated(UserColumnCount) + QLatin1Char('?');
    // A UserID already stored makes the insert fail; the stored row stays.
    run(QStringLiteral("insert into USERINFOS(%1,NewUserPwd)values(%2)")
            .arg(userColumns().join(QLatin1Char(',')), placeholders),
        boundTexts(values) << password);
}

void dataBaseConn::updateUserRow(const QStringList &values, const QString &password)
{
    if (!usableRow(values) || !openOrTrace())
        return;
    // UserID and NetUserID stay as first stored.
    const QStringList changed = userColumns().mid(2);
    // Skipping two of the 27 columns leaves 25 assignments, from UserEmail to Grade.
    QStringList assignments;
    for (const QString &column : changed)
        assignments << column + QStringLiteral("=?");
    // Binds 25 texts, then the password, then the UserID for the where clause, 27 values in the
    // order of the question marks. When no row has that UserID nothing changes; no row is added.
    run(QStringLiteral("update USERINFOS set %1,NewUserPwd=? where UserID=?")
            .arg(assignments.join(QLatin1Char(','))),
        boundTexts(values.mid(2)) << password << values.first());
}

// The first of UserName, UserEmail and UserCode that matches any row decides; among
// its rows the last one stored wins.
QSqlRecord dataBaseConn::lookupUser(const QString &loginName, bool *found)
{
    *found = false;
    QSqlRecord last;
    // A column name cannot be a bound value, so it is put into the statement from this fixed list;
    // only the login name is bound. If the name is one user's UserName and another's UserEmail,
    // the UserName row wins, as the loop stops before trying the next column.
    for (const char *column : {"UserName", "UserEmail", "UserCode"}) {
        QSqlQuery query = run(QStringLiteral("select * from USERINFOS where %1=? order by rowid")
                                  .arg(QLatin1String(column)),
                              {loginName});
        while (query.next()) {
            last = query.record();
            *found = true;
        }
        if (*found)
            break;
    }
    return last;
}

QSqlRecord dataBaseConn::findUserRecord(const QString &loginName)
{
    if (!openOrTrace())
        return QSqlRecord();
    bool found = false;
    // The flag is not needed here: when nothing matched, the record comes back empty, which is
    // what findUser tests for.
    return lookupUser(loginName, &found);
}

QString dataBaseConn::storedPassword(const QString &loginName)
{
    const QString empty(QLatin1String(""));
    if (!openOrTrace())
        return empty;
    bool found = false;
    const QSqlRecord user = lookupUser(loginName, &found);
    // Looked up by name because the select takes all columns; the index is -1 when the record has
    // no such column.
    const int column = user.indexOf(QStringLiteral("NewUserPwd"));
    if (!found || column < 0)
        return empty;
    return user.isNull(column) ? QString() : user.value(column).toString();
}
