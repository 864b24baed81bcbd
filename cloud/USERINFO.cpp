/*
 * Resets a user record and converts it to and from a flat list of 32 texts. The table listSlots
 * fixes which member stands at which position, and both directions walk it, so they cannot
 * disagree about the order. Reserved2 and Reserved3 have no slot and do not travel in the list.
 */
#include "cloud/USERINFO.h"

namespace {

// The members in the order of the shared list; UserSex and ConnectState travel as text.
struct ListSlot
{
    // Applied to a record with .* and null for Sex and Connect, whose members are not QString;
    // kind must be checked before it is used.
    QString USERINFO::*text;
    enum Kind { Text, Sex, Connect } kind;
};

// The position is the format: moving or inserting a row shifts the texts for everyone who shares
// the list. Counted from 0, UserID is 0, the sex 11, the connect state 24 and SiteUrl 31. The size
// 32 is repeated in both functions below.
const ListSlot listSlots[32] = {
    {&USERINFO::UserID, ListSlot::Text},       {&USERINFO::UserEmail, ListSlot::Text},
    {&USERINFO::UserCode, ListSlot::Text},     {&USERINFO::UserPwd, ListSlot::Text},
    {&USERINFO::UserType, ListSlot::Text},     {&USERINFO::UserRealname, ListSlot::Text},
    {&USERINFO::WebIp, ListSlot::Text},        {&USERINFO::Wealth, ListSlot::Text},
    {&USERINFO::Integral, ListSlot::Text},     {&USERINFO::NetUserID, ListSlot::Text},
    {&USERINFO::UserName, ListSlot::Text},     {nullptr, ListSlot::Sex},
    {&USERINFO::Province, ListSlot::Text},     {&USERINFO::City, ListSlot::Text},
    {&USERINFO::UserIco, ListSlot::Text},      {&USERINFO::Birthday, ListSlot::Text},
    {&USERINFO::UserGroup, ListSlot::Text},    {&USERINFO::LastLoginTime, ListSlot::Text},
    {&USERINFO::LoginIP, ListSlot::Text},      {&USERINFO::AreaID, ListSlot::Text},
    {&USERINFO::StuID, ListSlot::Text},        {&USERINFO::UserTel, ListSlot::Text},
    {&USERINFO::UserMobile, ListSlot::Text},   {&USERINFO::UserAddress, ListSlot::Text},
    {nullptr, ListSlot::Connect},              {&USERINFO::School, ListSlot::Text},
    {&USERINFO::DefaultClass, ListSlot::Text}, {&USERINFO::Subject, ListSlot::Text},
    {&USERINFO::Duty, ListSlot::Text},         {&USERINFO::Grade, ListSlot::Text},
    {&USERINFO::Reserved1, ListSlot::Text},    {&USERINFO::SiteUrl, ListSlot::Text},
};

}

void USERINFO::clear()
{
    for (QString *text : {&UserID, &NetUserID, &UserEmail, &UserName, &UserPwd, &Province,
                          &City, &UserIco, &Birthday, &UserGroup, &LastLoginTime, &LoginIP,
                          &UserType, &UserRealname, &UserCode, &AreaID, &StuID, &UserTel,
                          &UserMobile, &UserAddress, &School, &SiteUrl, &DefaultClass,
                          &Subject, &Duty, &Grade, &Reserved1, &WebIp, &Wealth, &Integral,
                          &Reserved2, &Reserved3})
        *text = QString();
    // A default-constructed record has 0 here, so a cleared record differs from a new one.
    UserSex = 1;
    ConnectState = false;
}

QStringList userRecordToList(const USERINFO &user)
{
    QStringList texts;
    texts.reserve(32);
    for (const ListSlot &slot : listSlots) {
        switch (slot.kind) {
        case ListSlot::Text:
            texts << user.*slot.text;
            break;
        case ListSlot::Sex:
            texts << QString::number(user.UserSex);
            break;
        case ListSlot::Connect:
            texts << QString(user.ConnectState ? QStringLiteral("1") : QStringLiteral("0"));
            break;
        }
    }
    return texts;
}

USERINFO userRecordFromList(const QStringList &texts, const USERINFO &applied)
{
    // Checked before any at(i), which must not go past the end. A short list discards applied as
    // well.
    if (texts.size() < 32)
        return USERINFO();
    USERINFO user = applied;
    for (int i = 0; i < 32; ++i) {
        const ListSlot &slot = listSlots[i];
        switch (slot.kind) {
        case ListSlot::Text:
            user.*slot.text = texts.at(i);
            break;
        case ListSlot::Sex:
            // A text that is not a number becomes 0.
            user.UserSex = texts.at(i).toInt();
            break;
        case ListSlot::Connect:
            // Any non-zero number counts as connected; an empty text or a word such as "true"
            // reads as false.
            user.ConnectState = texts.at(i).toInt() != 0;
            break;
        }
    }
    return user;
}
