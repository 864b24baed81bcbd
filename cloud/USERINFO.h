#ifndef USERINFO_H
#define USERINFO_H

#include <QMetaType>
#include <QString>
#include <QStringList>

// The logged-in user, copied freely by value (also through queued signals).
struct USERINFO
{
    QString UserID;
    QString NetUserID;
    QString UserEmail;
    QString UserName;
    QString UserPwd;
    qint32 UserSex = 0;
    QString Province;
    QString City;
    QString UserIco;
    QString Birthday;
    QString UserGroup;
    QString LastLoginTime;
    QString LoginIP;
    QString UserType;
    QString UserRealname;
    QString UserCode;
    QString AreaID;
    QString StuID;
    QString UserTel;
    QString UserMobile;
    QString UserAddress;
    bool ConnectState = false;
    QString School;
    QString SiteUrl;
    QString DefaultClass;
    QString Subject;
    QString Duty;
    QString Grade;
    QString Reserved1;
    QString WebIp;
    QString Wealth;
    QString Integral;
    QString Reserved2;
    QString Reserved3;

    // Every text empty, UserSex 1 (not 0), ConnectState false.
    void clear();
};

Q_DECLARE_METATYPE(USERINFO)

// The 32 texts of the shared "UserInformation" list, in that list's own order.
QStringList userRecordToList(const USERINFO &user);
// A list of fewer than 32 texts gives a default record; otherwise the first 32 texts
// fill the listed members of a copy of applied, whose two unlisted texts stay.
USERINFO userRecordFromList(const QStringList &texts, const USERINFO &applied = USERINFO());

#endif
