#ifndef CLOUDAPIUSER_H
#define CLOUDAPIUSER_H

#include "cloud/USERINFO.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// The calls that log a user in and fetch facts about the user.
namespace CloudApi {

// [school server address, state]: state "true", "false", or the refusals "1001" and
// "1003" (the hash login answers every refusal with "false"). Makes AppDirPath the
// current folder first.
QStringList userLogin(const QString &name, const QString &password);
QStringList userLoginMD5(const QString &name, const QString &passwordHash);

// [wealth, integral, experience]; ["0", "0", "0"] when the reply cannot be read.
QStringList getUserWealth(const QString &userId);
// Four texts per school: id, name, user id, site address.
QStringList getSchoolInfo(const QString &userId);
// Grade to subject, item by item.
QMap<QString, QString> getUserGradeAndSubject(const QString &userId);
QStringList getStageByGrade(const QString &grade);
// [ip, port] of the upload server.
QStringList getHttpAddr();
int getUnreadableMsgCount(const QString &userId);

// The logged-in user's details with school and grade; the cleared record (empty UserID)
// when the cloud does not answer with them.
USERINFO getUserAdvanceInfo(const QString &name, const QString &password, bool alreadyHashed);
// Rows of [subject code, subject name].
QList<QStringList> getUserSubject(const QString &userId);
// Rows of [chapter id, parent id, name].
QList<QStringList> getChapters(const QStringList &names, const QStringList &values);
// Rows of [user id, real name, class id, grade name, class name].
QList<QStringList> getChildrenInfoByParentID(const QString &parentId);
// Rows of [grade id, grade name].
QList<QStringList> getUserGrade(const QString &userId);

// The [address, state] a login reply stands for.
QStringList loginResult(const QString &reply, bool hashed);
// The password text the user-information call sends: the lower-case MD5 hex of its
// 8-bit form unless it already is a digest.
QString loginPasswordText(const QString &password, bool alreadyHashed);
// The first grade name that is not a kindergarten class; the last name when all are.
QString userGradeName(const QList<QStringList> &grades);

}

#endif
