// The record-level forms of the user and application operations: a USERINFO is a
// USERINFOS row of the 27 columns of userColumns(), in that order.
#include "cloud/dataBaseConn.h"

#include "cloud/APPLICATION.h"
#include "cloud/USERINFO.h"

namespace {
// Gives a pointer into the caller's USERINFO, so one table serves both reading and writing. The
// order must match userColumns(). Slots 5 and 21 are null because UserSex and ConnectState are not
// texts; callers must handle those columns before dereferencing, and must keep the index within 0
// to 26.
QString *userText(USERINFO &u, int column)
{
    QString *texts[] = {
        &u.UserID, &u.NetUserID, &u.UserEmail, &u.UserName, &u.UserPwd, nullptr,
        &u.Province, &u.City, &u.UserIco, &u.Birthday, &u.UserGroup, &u.LastLoginTime,
        &u.LoginIP, &u.UserType, &u.UserRealname, &u.UserCode, &u.AreaID, &u.StuID,
        &u.UserTel, &u.UserMobile, &u.UserAddress, nullptr, &u.School, &u.DefaultClass,
        &u.Subject, &u.Duty, &u.Grade,
    };
    return texts[column];
}
// Zero-based places of UserSex and ConnectState in userColumns(); they have to agree with the null
// slots in userText.
const int SexColumn = 5;
const int ConnectStateColumn = 21;
}

QStringList dataBaseConn::userRow(const USERINFO &user)
{
    // userText needs an object it may modify, so the texts are read from a copy of the const
    // argument.
    USERINFO copy = user;
    QStringList row;
    for (int column = 0; column < userColumns().size(); ++column) {
        if (column == SexColumn)
            row << QString::number(user.UserSex);
        else if (column == ConnectStateColumn)
            row << (user.ConnectState ? QStringLiteral("1") : QStringLiteral("0"));
        else
            row << *userText(copy, column);
    }
    return row;
}

USERINFO dataBaseConn::userFromRecord(const QSqlRecord &record)
{
    USERINFO user;
    user.clear();
    const QStringList columns = userColumns();
    for (int column = 0; column < columns.size(); ++column) {
        // Looks values up by name, so the order of the record's columns does not matter and extra
        // ones such as NewUserPwd are passed over. A column the record lacks reads as 0, false or
        // a null text.
        const QVariant value = record.value(columns.at(column));
        if (column == SexColumn)
            user.UserSex = value.toInt();
        else if (column == ConnectStateColumn)
            user.ConnectState = value.toInt() != 0;
        else
            *userText(user, column) = value.isNull() ? QString() : value.toString();
    }
    return user;
}

USERINFO dataBaseConn::userFromQuery(const QSqlQuery &query)
{
    return userFromRecord(query.record());
}

void dataBaseConn::saveUser(const USERINFO &user, const QString &password)
{
    saveUserRow(userRow(user), password);
}

void dataBaseConn::updateUser(const USERINFO &user, const QString &password)
{
    updateUserRow(userRow(user), password);
}

USERINFO dataBaseConn::findUser(const QString &loginName)
{
    const QSqlRecord record = findUserRecord(loginName);
    // Nobody found and a database that did not open look the same here: both give a cleared
    // USERINFO.
    if (record.isEmpty()) {
        USERINFO none;
        none.clear();
        return none;
    }
    return userFromRecord(record);
}

QList<QStringList> dataBaseConn::updateFileList(const APPLICATION &app)
{
    QList<QStringList> list;
    // Only the first two texts of each file entry are kept; a shorter entry is taken whole.
    for (const QStringList &file : app.files)
        list << file.mid(0, 2);
    return list;
}
