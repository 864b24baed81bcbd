/*
 * Logs users in and reads what the cloud knows about them: profile, points, school, grades,
 * subjects, chapters and messages. Most calls pass one text through askWithText and turn the reply
 * into rows with decodedRows, whose column order is what callers index by. The login functions
 * differ, as loginResult reduces their replies to an address and an outcome. getUserAdvanceInfo
 * joins several calls, since the school and grade are asked for with the identity found in the
 * first reply.
 */
#include "cloud/CloudApiUser.h"

#include "cloud/CloudApi.h"
#include "cloud/CloudApiFrame.h"
#include "cloud/NetInterfaceLibrary.h"
#include "cloud/decodeServiceReply.h"
#include "main/ProgramGlobals.h"

#include <QCryptographicHash>

namespace CloudApi {

namespace {

// The converted text is a temporary that lives until the end of the full expression, so the
// pointer stays valid for the library call and the reading of its reply.
ServiceReply askWithText(const char *(*call)(const char *), const QString &text)
{
    return ServiceReply::fromLibrary(call(localText(text).constData()));
}

// The subject and chapter replies accept a code with blanks around it.
bool succeededTrimmed(const ServiceReply &reply)
{
    // A code of " 2002 " passes here, where an exact comparison with SuccessCode would refuse it.
    return reply.hasDataRoot() && reply.code().trimmed() == SuccessCode;
}

// The texts of every "dataItem" of a group, trimmed and decoded; "false" stands for none.
QStringList groupTexts(const QDomElement &group)
{
    QStringList texts;
    for (const QDomElement &item : ServiceReply::itemsOf(group)) {
        const QString text = decodeServiceReply(item.text().trimmed());
        // "false" becomes an empty text instead of being skipped, so that later texts keep their
        // positions. getUserGradeAndSubject pairs two such lists by index.
        texts << (text == QLatin1String("false") ? QString() : text);
    }
    return texts;
}

// Fills only what the login item holds; School, SiteUrl and Grade come from further calls in
// getUserAdvanceInfo.
void fillUser(USERINFO *user, const QDomElement &item)
{
    const auto decoded = [&item](const char *name) {
        return ServiceReply::decodedField(item, QLatin1String(name));
    };
    user->UserID = decoded("user_id");
    user->NetUserID = user->UserID;
    user->UserEmail = decoded("user_email");
    user->UserPwd = decoded("user_pwd");
    user->Province = decoded("user_resideprovince");
    user->City = decoded("user_residecity");
    // The sex is kept as a number, so this field is read undecoded and converted, unlike the texts
    // around it.
    user->UserSex = ServiceReply::integer(ServiceReply::field(item, QStringLiteral("user_sex")));
    user->UserIco = decoded("user_ico");
    user->UserRealname = decoded("user_realname");
    user->UserCode = decoded("user_code");
    user->UserTel = decoded("user_telephone");
    user->UserType = decoded("user_type");
    user->WebIp = decoded("webip");
    user->Wealth = decoded("user_wealth");
    user->Integral = decoded("user_integral");
}

}

// Gives two texts: the web address, filled only on success, and the outcome. The outcome is
// "true", "false", a code, or empty for an unreadable reply to a plain login.
QStringList loginResult(const QString &reply, bool hashed)
{
    const QString refused = QStringLiteral("false");
    const ServiceReply read(reply);
    switch (read.status()) {
    case ServiceReply::NotWellFormed:
        // A plain login keeps an unreadable reply apart from a refusal by an empty outcome; the
        // hashed login reports "false" for both.
        return {QString(), hashed ? refused : QString()};
    case ServiceReply::OtherRoot:
        return {QString(), refused};
    case ServiceReply::DataRoot:
        break;
    }
    const QString code = read.code();
    // Login succeeds with "2001", not with the SuccessCode that the other calls compare with.
    if (code == QLatin1String("2001"))
        return {read.value(QStringLiteral("webip")), QStringLiteral("true")};
    // These two codes reach the caller of a plain login as they are: "1001" gives an empty address
    // and "1001". The hashed login turns them into "false".
    if (!hashed && (code == QLatin1String("1001") || code == QLatin1String("1003")))
        return {QString(), code};
    return {QString(), refused};
}

QStringList userLogin(const QString &name, const QString &password)
{
    // The login used to switch the process's current folder for the library's sake;
    // ours needs no folder, and a switch from a worker thread would break every
    // relative path the board resolves against the working folder.
    const char *reply = NetInterface::wsapi_userLogin(localText(name).constData(), localText(password).constData());
    // Name and password go out as localText converts them, while the reply is read as UTF-8. A
    // null reply is handed on as an empty text.
    return loginResult(reply ? QString::fromUtf8(reply) : QString(), false);
}

// The hash is passed on as given; nothing is hashed here. The last argument selects the hashed
// outcomes in loginResult.
QStringList userLoginMD5(const QString &name, const QString &passwordHash)
{
    const char *reply = NetInterface::wsapi_userLoginMD5(localText(name).constData(), localText(passwordHash).constData());
    return loginResult(reply ? QString::fromUtf8(reply) : QString(), true);
}

QStringList getUserWealth(const QString &userId)
{
    NamedValues values;
    values.add("userid", userId);
    const ServiceReply reply =
        ServiceReply::fromLibrary(NetInterface::wsapi_getUserWealth(values.count(), values.names(), values.values()));
    // Only the form of the reply is tested, not its code. An unusable reply gives three "0" texts,
    // so callers find three entries either way.
    if (!reply.hasDataRoot())
        return {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
    return {reply.value(QStringLiteral("wealth")), reply.value(QStringLiteral("integral")),
            reply.value(QStringLiteral("experience"))};
}

QStringList getSchoolInfo(const QString &userId)
{
    QStringList texts;
    const QList<QStringList> schools =
        decodedRows(askWithText(NetInterface::wsapi_getSchoolInfo, userId),
                    {QStringLiteral("school_id"), QStringLiteral("school_name"),
                     QStringLiteral("user_id"), QStringLiteral("site_url")});
    // The rows are joined into one flat list of four texts per school: two schools give eight, and
    // the second school's name is at index 5.
    for (const QStringList &school : schools)
        texts << school;
    return texts;
}

QMap<QString, QString> getUserGradeAndSubject(const QString &userId)
{
    QMap<QString, QString> map;
    const ServiceReply reply = askWithText(NetInterface::wsapi_getUserGradeAndSubject, userId);
    if (!reply.succeeded(SuccessCode))
        return map;
    const QStringList subjects = groupTexts(reply.root().firstChildElement(QStringLiteral("subject")));
    const QStringList grades = groupTexts(reply.root().firstChildElement(QStringLiteral("grade")));
    // Pairs by position and stops at the shorter list: three subjects and two grades give two
    // entries. The grade is the key, so a grade that comes twice keeps its later subject.
    for (int i = 0; i < grades.size() && i < subjects.size(); ++i)
        map.insert(grades.at(i), subjects.at(i));
    return map;
}

QStringList getStageByGrade(const QString &grade)
{
    QStringList stages;
    // One field is asked for, so each row has a first text. Repeated stages are kept.
    for (const QStringList &row : decodedRows(askWithText(NetInterface::wsapi_getStageByGrade, grade),
                                              {QStringLiteral("type_parent")}))
        stages << row.first();
    return stages;
}

QStringList getHttpAddr()
{
    const ServiceReply reply = ServiceReply::fromLibrary(NetInterface::wsapi_getHttpAddr());
    if (!reply.succeeded(SuccessCode))
        return QStringList();
    return {decodeServiceReply(reply.value(QStringLiteral("ip"))), reply.value(QStringLiteral("port"))};
}

// The code is not tested; the number is read from whatever reply came.
int getUnreadableMsgCount(const QString &userId)
{
    const ServiceReply reply = askWithText(NetInterface::wsapi_getUnreadableMsgCount, userId);
    return ServiceReply::integer(reply.value(QStringLiteral("number")));
}

QString loginPasswordText(const QString &password, bool alreadyHashed)
{
    if (alreadyHashed)
        return password;
    // The hash is taken over the bytes of localText, the conversion the login calls use, so the
    // encoding affects the result. The outcome is 32 lowercase hexadecimal digits.
    return QString::fromLatin1(
        QCryptographicHash::hash(localText(password), QCryptographicHash::Md5).toHex());
}

// Takes the first grade that is not one of the three listed names: 小班, A, B gives A. If all are
// listed the last one remains, and an empty list gives an empty text.
QString userGradeName(const QList<QStringList> &grades)
{
    static const QStringList kindergarten = {QStringLiteral("小班"), QStringLiteral("中班"),
                                             QStringLiteral("大班")};
    QString grade;
    for (const QStringList &entry : grades) {
        // Index 1 is "type_name" in the rows of getUserGrade; a shorter row gives an empty text,
        // which also ends the search.
        grade = entry.value(1);
        if (!kindergarten.contains(grade))
            break;
    }
    return grade;
}

// Makes up to three exchanges in a row: the profile, the schools and the grades. If the first
// fails, the cleared record is returned and the others are not made.
USERINFO getUserAdvanceInfo(const QString &name, const QString &password, bool alreadyHashed)
{
    USERINFO user;
    user.clear();
    const QString passwordText = loginPasswordText(password, alreadyHashed);
    const ServiceReply reply = ServiceReply::fromLibrary(
        NetInterface::wsapi_getUserAdvanceInfo(localText(name).constData(), localText(passwordText).constData()));
    if (!reply.succeeded(SuccessCode))
        return user;
    // Must come before the school and grade calls below, which need the UserID it fills.
    fillUser(&user, reply.root().firstChildElement(QStringLiteral("dataItem")));

    const QStringList schools = getSchoolInfo(user.UserID);
    if (!schools.isEmpty()) {
        // Indexes 1 and 3 are the name and site address of the first school in the flat list;
        // further schools are ignored.
        user.School = schools.value(1);
        user.SiteUrl = schools.value(3);
    }
    user.Grade = userGradeName(getUserGrade(user.UserID));
    return user;
}

QList<QStringList> getUserSubject(const QString &userId)
{
    QList<QStringList> subjects;
    // Without an identity no call is made.
    if (userId.isEmpty())
        return subjects;
    // Sends the identity as UTF-8, unlike the calls that go through askWithText and localText.
    const ServiceReply reply =
        ServiceReply::fromLibrary(NetInterface::wsapi_getUserSubject(userId.toUtf8().constData()));
    if (!succeededTrimmed(reply))
        return subjects;
    for (const QDomElement &item : reply.items()) {
        subjects << QStringList{ServiceReply::field(item, QStringLiteral("subject")).trimmed(),
                                ServiceReply::decodedField(item, QStringLiteral("subjectName"))};
    }
    return subjects;
}

QList<QStringList> getChapters(const QStringList &names, const QStringList &values)
{
    QList<QStringList> chapters;
    // selectChapter checks the pairs and sends at most four. When it makes no call it returns a
    // null array, which becomes an empty text here and ends in the empty list.
    const ServiceReply reply(QString::fromUtf8(selectChapter(names, values)));
    if (!succeededTrimmed(reply))
        return chapters;
    for (const QDomElement &item : reply.items()) {
        // Each row is the chapter's "cid", its "pid" and its name. The first two are trimmed but
        // not decoded.
        chapters << QStringList{ServiceReply::field(item, QStringLiteral("cid")).trimmed(),
                                ServiceReply::field(item, QStringLiteral("pid")).trimmed(),
                                ServiceReply::decodedField(item, QStringLiteral("name"))};
    }
    return chapters;
}

QList<QStringList> getChildrenInfoByParentID(const QString &parentId)
{
    // The order of these names fixes the columns of each row, so a new field belongs at the end.
    return decodedRows(askWithText(NetInterface::wsapi_getChildrenInfoByParentID, parentId),
                       {QStringLiteral("user_id"), QStringLiteral("user_realname"),
                        QStringLiteral("class_id"), QStringLiteral("grade_name"),
                        QStringLiteral("class_name")});
}

QList<QStringList> getUserGrade(const QString &userId)
{
    // "type_name" has to stay second, because userGradeName reads it by index.
    return decodedRows(askWithText(NetInterface::wsapi_getUserGrade, userId),
                       {QStringLiteral("type_id"), QStringLiteral("type_name")});
}

}
