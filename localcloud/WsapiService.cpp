/*
 * Answers web-service calls by function name with small XML documents built from the fixed
 * CloudData and a little changing state. answer() looks the name up in a table of member functions
 * and runs the handler, which reads its arguments from the call. Tokens, collections, paid marks
 * and the two balances change at run time and are guarded by m_mutex; reset() puts them back to
 * their starting values. Login creates the tokens that refreshToken exchanges, and updateScore
 * records the payments that checkResDownloaded looks for. Resource lists and application lists
 * each pass through one shared paging routine.
 */
#include "localcloud/WsapiService.h"

#include "localcloud/XmlText.h"

#include <QCryptographicHash>
#include <QDateTime>

#include <functional>

namespace {

// The code for success. It also goes with empty results: in many handlers an unknown id gives this
// code and no dataItem, not an error.
const QString Ok = QStringLiteral("2002");

QString url(const QString &host, const QString &path)
{
    return QStringLiteral("http://") + host + path;
}

QString hostName(const QString &host)
{
    // Cuts at the last colon: localhost:8080 gives localhost here and 8080 in hostPort.
    const int colon = host.lastIndexOf(QLatin1Char(':'));
    return colon < 0 ? host : host.left(colon);
}

QString hostPort(const QString &host)
{
    const int colon = host.lastIndexOf(QLatin1Char(':'));
    // A Host header without a port means the default port of http.
    return colon < 0 ? QStringLiteral("80") : host.mid(colon + 1);
}

QByteArray codeOnly(const QString &code)
{
    return XmlText().plain(QStringLiteral("code"), code).finish();
}

// A filter value narrows only when both sides name something.
bool matches(const QString &asked, const QString &have)
{
    // An empty value or * asks for everything, and a record with no value of its own passes every
    // filter. Asked for math, a record with math or with nothing passes, one with art does not.
    return asked.isEmpty() || asked == QLatin1String("*") || have.isEmpty() || asked == have;
}

// The prefix alone decides; an action with any other name is treated as a download by price and
// paidKey.
bool isViewAction(const QString &action)
{
    return action.startsWith(QLatin1String("view_")) || action.startsWith(QLatin1String("show_"));
}

}

WsapiService::WsapiService()
{
    // The balances and collections come from the data, so they have to be loaded before the first
    // call.
    reset();
}

const QMap<QString, WsapiService::Handler> &WsapiService::handlers()
{
    // Built once and shared by all instances. Names mapped to plainSuccess are accepted and
    // answered with the success code, but change nothing. A new function needs an entry here to be
    // reachable, and it then shows up in functionNames as well.
    static const QMap<QString, Handler> table = {
        {QStringLiteral("countResAndApp"), &WsapiService::plainSuccess},
        {QStringLiteral("getUserAllRes"), &WsapiService::getUserAllRes},
        {QStringLiteral("getUserRecommandRes"), &WsapiService::getUserRecommandRes},
        {QStringLiteral("getUserCollectedRes"), &WsapiService::getUserCollectedRes},
        {QStringLiteral("webexUploadInfo"), &WsapiService::plainSuccess},
        {QStringLiteral("updateScore"), &WsapiService::updateScore},
        {QStringLiteral("checkResDownloaded"), &WsapiService::checkResDownloaded},
        {QStringLiteral("getUserWealth"), &WsapiService::getUserWealth},
        {QStringLiteral("updateSyncRes"), &WsapiService::plainSuccess},
        {QStringLiteral("collectRes"), &WsapiService::collectRes},
        {QStringLiteral("setUploadVideoInfo"), &WsapiService::plainSuccess},
        {QStringLiteral("uploadLesson"), &WsapiService::plainSuccess},
        {QStringLiteral("selectChapter"), &WsapiService::selectChapter},
        {QStringLiteral("checkSyncRes"), &WsapiService::checkSyncRes},
        {QStringLiteral("getSyncRes"), &WsapiService::getSyncRes},
        {QStringLiteral("getVideoURL"), &WsapiService::getVideoURL},
        {QStringLiteral("checkUpdate"), &WsapiService::checkUpdate},
        {QStringLiteral("getAppList"), &WsapiService::getAppList},
        {QStringLiteral("userLogin"), &WsapiService::userLogin},
        {QStringLiteral("userLoginMD5"), &WsapiService::userLoginMD5},
        {QStringLiteral("getUserAdvanceInfo"), &WsapiService::getUserAdvanceInfo},
        {QStringLiteral("getAppDetail"), &WsapiService::getAppDetail},
        {QStringLiteral("getUnreadableMsgCount"), &WsapiService::getUnreadableMsgCount},
        {QStringLiteral("getSchoolInfo"), &WsapiService::getSchoolInfo},
        {QStringLiteral("getUserGradeAndSubject"), &WsapiService::getUserGradeAndSubject},
        {QStringLiteral("getStageByGrade"), &WsapiService::getStageByGrade},
        {QStringLiteral("getChildrenInfoByParentID"), &WsapiService::getChildrenInfoByParentID},
        {QStringLiteral("getUserGrade"), &WsapiService::getUserGrade},
        {QStringLiteral("getUserSubject"), &WsapiService::getUserSubject},
        {QStringLiteral("getSubjectAppList"), &WsapiService::getSubjectAppList},
        {QStringLiteral("getCommonAppList"), &WsapiService::getCommonAppList},
        {QStringLiteral("tokenPeriod"), &WsapiService::tokenPeriod},
        {QStringLiteral("refreshToken"), &WsapiService::refreshToken},
        {QStringLiteral("getHttpAddr"), &WsapiService::getHttpAddr},
        {QStringLiteral("getWebLinks"), &WsapiService::getWebLinks},
        {QStringLiteral("getHttpAddr1"), &WsapiService::getHttpAddr1},
    };
    return table;
}

QStringList WsapiService::functionNames()
{
    // Keys of a QMap, so the names come out sorted and not in table order.
    return handlers().keys();
}

QByteArray WsapiService::answer(const WsapiCall &call)
{
    // value() gives a null member pointer for a name not in the table. The empty byte array tells
    // the caller that the function is unknown, as opposed to a reply with an error code.
    const Handler handler = handlers().value(call.function);
    if (!handler)
        return QByteArray();
    return (this->*handler)(call);
}

// Everything is replaced under one lock, so no call sees new balances next to old paid marks.
// Tokens handed out earlier stop working. The token counter is left alone and keeps counting.
void WsapiService::reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const CloudData &data = CloudData::instance();
    m_tokens.clear();
    m_collections = data.initialCollections;
    m_paid.clear();
    m_wealth.clear();
    m_integral.clear();
    for (const CloudUser &user : data.users) {
        // The data holds balances as text; text that is not a number becomes 0.
        m_wealth.insert(user.id, user.wealth.toInt());
        m_integral.insert(user.id, user.integral.toInt());
    }
}

// --- users ---------------------------------------------------------------------------

QByteArray WsapiService::userLogin(const WsapiCall &call)
{
    return login(call, false);
}

QByteArray WsapiService::userLoginMD5(const WsapiCall &call)
{
    return login(call, true);
}

// Shared by both login functions; only the password comparison differs. The plain password must
// match exactly, while the hash is compared without regard to case because hex digits may be sent
// in either.
QByteArray WsapiService::login(const WsapiCall &call, bool hashed)
{
    const CloudUser *user = CloudData::instance().userByLogin(call.text(1));
    const QString password = call.text(2);
    const bool right = user
        && (hashed ? password.compare(user->passwordHash(), Qt::CaseInsensitive) == 0
                   : password == user->password);
    // Tested before the account state, so 1003 and 1002 are told only to a caller with the right
    // password. An unknown login name gets the same 1001 as a wrong password.
    if (!right)
        return codeOnly(QStringLiteral("1001"));
    if (user->state == CloudUser::NotActivated)
        return codeOnly(QStringLiteral("1003"));
    if (user->state == CloudUser::Locked)
        return codeOnly(QStringLiteral("1002"));

    QString token;
    {
        // The lock covers just the counter and the token map; the user record comes from the fixed
        // data and is read without it.
        std::lock_guard<std::mutex> lock(m_mutex);
        // The counter keeps two logins of the same user within one millisecond from getting the
        // same token.
        const QByteArray seed = user->id.toUtf8() + QByteArray::number(++m_tokenCounter)
            + QByteArray::number(QDateTime::currentMSecsSinceEpoch());
        token = QString::fromLatin1(QCryptographicHash::hash(seed, QCryptographicHash::Sha1).toHex());
        m_tokens.insert(token, user->id);
    }
    // webip repeats the Host header the caller used, so the address it gets leads back to this
    // server. Success at login is 2001, not the 2002 of the other functions.
    return XmlText()
        .plain(QStringLiteral("code"), QStringLiteral("2001"))
        .plain(QStringLiteral("webip"), call.host)
        .plain(QStringLiteral("token"), token)
        .finish();
}

QByteArray WsapiService::getUserAdvanceInfo(const WsapiCall &call)
{
    const CloudUser *user = CloudData::instance().userByLogin(call.text(1));
    // Needs the password hash, not the password. Unlike login, an account that is not active gets
    // 1001 here as well, without a code of its own.
    if (!user || user->state != CloudUser::Active
        || call.text(2).compare(user->passwordHash(), Qt::CaseInsensitive) != 0)
        return codeOnly(QStringLiteral("1001"));
    // Copied out under the lock, so the pair belongs together and the XML is built without holding
    // it.
    int wealth, integral;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        wealth = m_wealth.value(user->id);
        integral = m_integral.value(user->id);
    }
    XmlText xml;
    xml.plain(QStringLiteral("code"), Ok).open(QStringLiteral("dataItem"));
    xml.coded(QStringLiteral("user_id"), user->id)
        .coded(QStringLiteral("user_email"), user->email)
        .coded(QStringLiteral("user_pwd"), user->passwordHash())
        .coded(QStringLiteral("user_resideprovince"), user->province)
        .coded(QStringLiteral("user_residecity"), user->city)
        .plain(QStringLiteral("user_sex"), QString::number(user->sex))
        .coded(QStringLiteral("user_ico"), url(call.host, QStringLiteral("/files/users/%1.png").arg(user->id)))
        .coded(QStringLiteral("user_realname"), user->realname)
        .coded(QStringLiteral("user_code"), user->code)
        .coded(QStringLiteral("user_telephone"), user->tel)
        .coded(QStringLiteral("user_type"), user->type)
        .coded(QStringLiteral("webip"), call.host)
        .coded(QStringLiteral("user_wealth"), QString::number(wealth))
        .coded(QStringLiteral("user_integral"), QString::number(integral));
    return xml.close(QStringLiteral("dataItem")).finish();
}

QByteArray WsapiService::getUserWealth(const WsapiCall &call)
{
    const CloudUser *user = CloudData::instance().userById(call.value(QStringLiteral("userid")));
    if (!user)
        return codeOnly(QStringLiteral("1007"));
    // wealth and integral are the running balances that updateScore lowers; experience comes
    // straight from the user record and does not change.
    std::lock_guard<std::mutex> lock(m_mutex);
    return XmlText()
        .plain(QStringLiteral("code"), Ok)
        .plain(QStringLiteral("wealth"), QString::number(m_wealth.value(user->id)))
        .plain(QStringLiteral("integral"), QString::number(m_integral.value(user->id)))
        .plain(QStringLiteral("experience"), user->experience)
        .finish();
}

QByteArray WsapiService::getSchoolInfo(const WsapiCall &call)
{
    const CloudData &data = CloudData::instance();
    const CloudUser *user = data.userById(call.text(1));
    XmlText xml;
    xml.plain(QStringLiteral("code"), Ok);
    // With an unknown user the list is empty and the body does not run, so user->id inside is
    // reached only when there is a user. The reply is then the success code alone.
    for (const QString &id : user ? user->schools : QStringList()) {
        const CloudSchool *school = data.school(id);
        // A school id without a record is passed over and the remaining schools are still listed.
        if (!school)
            continue;
        xml.open(QStringLiteral("dataItem"))
            .coded(QStringLiteral("school_id"), school->id)
            .coded(QStringLiteral("school_name"), school->name)
            .coded(QStringLiteral("user_id"), user->id);
        // Left out when there is no path; otherwise the reply would carry an address made of the
        // host alone.
        if (!school->sitePath.isEmpty())
            xml.coded(QStringLiteral("site_url"), url(call.host, school->sitePath));
        xml.close(QStringLiteral("dataItem"));
    }
    return xml.finish();
}

QByteArray WsapiService::getUserGradeAndSubject(const WsapiCall &call)
{
    const CloudUser *user = CloudData::instance().userById(call.text(1));
    XmlText xml;
    xml.plain(QStringLiteral("code"), Ok);
    // An unknown user gets empty lists. Both group elements are written even then, so the reply
    // keeps its shape.
    const QStringList subjects = user ? user->subjectKeys : QStringList();
    const QStringList grades = user ? user->gradeKeys : QStringList();
    xml.open(QStringLiteral("subject"));
    for (const QString &s : subjects)
        xml.coded(QStringLiteral("dataItem"), s);
    xml.close(QStringLiteral("subject")).open(QStringLiteral("grade"));
    for (const QString &g : grades)
        xml.coded(QStringLiteral("dataItem"), g);
    return xml.close(QStringLiteral("grade")).finish();
}

QByteArray WsapiService::getStageByGrade(const WsapiCall &call)
{
    // value() gives an empty string for an unknown grade, which leaves the reply without a
    // dataItem.
    const QString stage = CloudData::instance().stageOfGrade.value(call.text(1));
    XmlText xml;
    xml.plain(QStringLiteral("code"), Ok);
    if (!stage.isEmpty()) {
        xml.open(QStringLiteral("dataItem"))
            .coded(QStringLiteral("type_parent"), stage)
            .close(QStringLiteral("dataItem"));
    }
    return xml.finish();
}

QByteArray WsapiService::getChildrenInfoByParentID(const WsapiCall &call)
{
    XmlText xml;
    xml.plain(QStringLiteral("code"), Ok);
    for (const CloudChild &child : CloudData::instance().children) {
        // A parent can have several children, so the whole list is walked and each match gets its
        // own dataItem, in data order.
        if (child.parentId != call.text(1))
            continue;
        xml.open(QStringLiteral("dataItem"))
            .coded(QStringLiteral("user_id"), child.userId)
            .coded(QStringLiteral("user_realname"), child.realname)
            .coded(QStringLiteral("class_id"), child.classId);
        // The flag tells a missing grade name from an empty one: without it the element is absent,
        // with it the element is written even if the text is empty.
        if (child.hasGradeName)
            xml.coded(QStringLiteral("grade_name"), child.gradeName);
        xml.coded(QStringLiteral("class_name"), child.className).close(QStringLiteral("dataItem"));
    }
    return xml.finish();
}

QByteArray WsapiService::getUserGrade(const WsapiCall &call)
{
    const CloudUser *user = CloudData::instance().userById(call.text(1));
    XmlText xml;
    xml.plain(QStringLiteral("code"), Ok);
    // Each pair is an id and its name. An unknown user has no pairs and gets the success code
    // alone.
    for (const TextPair &grade : user ? user->grades : QList<TextPair>()) {
        xml.open(QStringLiteral("dataItem"))
            .coded(QStringLiteral("type_id"), grade.first)
            .coded(QStringLiteral("type_name"), grade.second)
            .close(QStringLiteral("dataItem"));
    }
    return xml.finish();
}

QByteArray WsapiService::getUserSubject(const WsapiCall &call)
{
    const CloudUser *user = CloudData::instance().userById(call.text(1));
    XmlText xml;
    xml.plain(QStringLiteral("code"), Ok);
    for (const TextPair &subject : user ? user->subjects : QList<TextPair>()) {
        // Same shape as in getUserGrade, but with other element names, and the id goes through
        // plain() while the name goes through coded().
        xml.open(QStringLiteral("dataItem"))
            .plain(QStringLiteral("subject"), subject.first)
            .coded(QStringLiteral("subjectName"), subject.second)
            .close(QStringLiteral("dataItem"));
    }
    return xml.finish();
}

QByteArray WsapiService::getUnreadableMsgCount(const WsapiCall &call)
{
    const CloudUser *user = CloudData::instance().userById(call.text(1));
    // An unknown user is answered with 0, not with an error.
    return XmlText()
        .plain(QStringLiteral("code"), Ok)
        .plain(QStringLiteral("number"), QString::number(user ? user->unread : 0))
        .finish();
}

// --- addresses and tokens -------------------------------------------------------------

QByteArray WsapiService::getHttpAddr(const WsapiCall &call)
{
    // Name and port in separate elements, both cut from the Host header of this call. getHttpAddr1
    // instead gives one complete address, with the upload path in it.
    return XmlText()
        .plain(QStringLiteral("code"), Ok)
        .coded(QStringLiteral("ip"), hostName(call.host))
        .plain(QStringLiteral("port"), hostPort(call.host))
        .finish();
}

QByteArray WsapiService::getHttpAddr1(const WsapiCall &call)
{
    return XmlText()
        .plain(QStringLiteral("code"), Ok)
        .coded(QStringLiteral("addr"), url(call.host, QStringLiteral("/upload")))
        .finish();
}

QByteArray WsapiService::getWebLinks(const WsapiCall &call)
{
    // The links are paths without a host. Placeholders are sent as they stand: width,height here
    // and %1, %2, %3 below are for the receiver to fill in.
    XmlText xml;
    xml.plain(QStringLiteral("code"), Ok)
        .coded(QStringLiteral("pre_res"), QStringLiteral("/resource/preview.php?id="))
        .coded(QStringLiteral("play_res"), QStringLiteral("/resource/play.php?id="))
        .coded(QStringLiteral("pre_lab"), QStringLiteral("/lab/preview.php?id="))
        .coded(QStringLiteral("play_lab"), QStringLiteral("/lab/play.php?id="))
        .coded(QStringLiteral("pre_video"), QStringLiteral("/video/preview.php?id="))
        .coded(QStringLiteral("play_video"), QStringLiteral("/video/play.php?size=width,height&vid="))
        .coded(QStringLiteral("pre_app"), QStringLiteral("/app/detail.php?id="));
    xml.open(QStringLiteral("headmaster"));
    for (const char *page : {"news", "archival", "quality", "level", "resource_ana", "info", "inte"}) {
        const QString name = QStringLiteral("manage_") + QLatin1String(page);
        // Joined with + and not with arg(), which would replace the %1 that has to stay in the
        // text. The page news becomes manage_news with the path /school/manage/news.php.
        xml.coded(name, QStringLiteral("%1/school/manage/") + QLatin1String(page)
                            + QStringLiteral(".php?user_id=%2&password=%3"));
    }
    Q_UNUSED(call);
    return xml.close(QStringLiteral("headmaster")).finish();
}

QByteArray WsapiService::tokenPeriod(const WsapiCall &)
{
    return XmlText()
        .plain(QStringLiteral("code"), Ok)
        .plain(QStringLiteral("period"), QString::number(TokenPeriodSeconds))
        .finish();
}

QByteArray WsapiService::refreshToken(const WsapiCall &call)
{
    // Held from the check to the insertion, so two refreshes with the same token cannot both
    // succeed.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (call.token.isEmpty() || !m_tokens.contains(call.token))
        return codeOnly(QStringLiteral("1018"));
    // take() removes the old token, which makes it good for a single refresh; using it again gives
    // 1018. The new token stands for the same user.
    const QString user = m_tokens.take(call.token);
    // The old token and the counter go into the hash, so the new token differs from the one it
    // replaces.
    const QByteArray seed = call.token.toUtf8() + QByteArray::number(++m_tokenCounter);
    const QString token =
        QString::fromLatin1(QCryptographicHash::hash(seed, QCryptographicHash::Sha1).toHex());
    m_tokens.insert(token, user);
    return XmlText().plain(QStringLiteral("code"), Ok).plain(QStringLiteral("token"), token).finish();
}

QByteArray WsapiService::plainSuccess(const WsapiCall &)
{
    return codeOnly(Ok);
}

// --- resources ------------------------------------------------------------------------

void WsapiService::writeResource(XmlText &xml, const CloudResource &r, const QString &host) const
{
    // For a video, main_url is a page under /video/ and main_size is 0, so the real size and file
    // address have to be asked for with getVideoURL. Other resources carry their file address and
    // size right here.
    const bool video = r.isVideo == QLatin1String("1");
    xml.open(QStringLiteral("dataItem"))
        .coded(QStringLiteral("id"), r.id)
        .coded(QStringLiteral("property"), r.property)
        .coded(QStringLiteral("main_title"), r.title)
        .coded(QStringLiteral("main_suffix"), r.suffix)
        .coded(QStringLiteral("main_tag"), r.tag)
        .coded(QStringLiteral("main_content"), r.content)
        .coded(QStringLiteral("thumbnail"), r.thumbPath.isEmpty() ? QString() : url(host, r.thumbPath))
        // A video's own address is its portal page; its file comes from getVideoURL.
        .coded(QStringLiteral("main_url"), video ? url(host, QStringLiteral("/video/") + r.vId)
                                                 : url(host, r.filePath))
        .coded(QStringLiteral("main_size"), video ? QStringLiteral("0") : QString::number(r.size))
        .coded(QStringLiteral("main_integral_value"), r.payValue)
        .coded(QStringLiteral("view_value"), r.viewValue)
        .coded(QStringLiteral("isLab"), r.isLab)
        .coded(QStringLiteral("isVideo"), r.isVideo)
        .coded(QStringLiteral("main_integral_classify"), r.payClassify)
        .coded(QStringLiteral("view_type"), r.viewType);
    if (video) {
        // The element name property occurs at three depths: in the dataItem, in baseinfo and in
        // group. Only the nesting tells them apart, so the order of open and close matters.
        xml.coded(QStringLiteral("v_id"), r.vId)
            .coded(QStringLiteral("is_download"), r.isDownload)
            .open(QStringLiteral("baseinfo"))
            .coded(QStringLiteral("property"), r.baseinfoProperty)
            .open(QStringLiteral("group"))
            .coded(QStringLiteral("property"), r.groupProperty)
            .close(QStringLiteral("group"))
            .close(QStringLiteral("baseinfo"));
    }
    // Tested apart from isVideo, so a resource marked as both gets both sets of extra elements.
    if (r.isLab == QLatin1String("1"))
        xml.coded(QStringLiteral("LabType"), r.labType);
    xml.close(QStringLiteral("dataItem"));
}

// Filters first and pages afterwards, so total counts all matches and not just the rows sent. The
// order of the incoming list is kept, which keeps pages consistent from one call to the next.
QByteArray WsapiService::resourcePage(const WsapiCall &call, const QList<const CloudResource *> &all)
{
    const QString keyword = call.value(QStringLiteral("keyword")).trimmed();
    const QString type = call.value(QStringLiteral("type"));
    const QString channel = call.value(QStringLiteral("res_channel"));
    const QString stage = call.value(QStringLiteral("stage"));
    const QString grade = call.value(QStringLiteral("grade"));
    const QString subject = call.value(QStringLiteral("subject"));
    const QString field = call.value(QStringLiteral("field"));
    QList<const CloudResource *> found;
    for (const CloudResource *r : all) {
        // subject and field are both compared with the resource's subject; when both are given,
        // both must match.
        if (!matches(type, r->type) || !matches(channel, r->channel) || !matches(stage, r->stage)
            || !matches(grade, r->grade) || !matches(subject, r->subject) || !matches(field, r->subject))
            continue;
        // The keyword may be in the title or in the tag, in any letter case. It was trimmed above,
        // so one made of blanks filters nothing.
        if (!keyword.isEmpty() && !r->title.contains(keyword, Qt::CaseInsensitive)
            && !r->tag.contains(keyword, Qt::CaseInsensitive))
            continue;
        found << r;
    }
    // A page size that is absent, unreadable or not positive puts every match into one reply. Page
    // numbers start at 1, and lower ones count as 1.
    const int size = call.value(QStringLiteral("pagesize")).toInt();
    const int page = qMax(1, call.value(QStringLiteral("currentpage")).toInt());
    // With 45 matches and 20 per page, page 3 runs from 40 to min(45, 60) = 45 and sends five
    // rows. Page 4 starts at 60, past the end, so the loop does not run and only the total is
    // sent.
    const int from = size > 0 ? (page - 1) * size : 0;
    const int to = size > 0 ? qMin(found.size(), from + size) : found.size();

    XmlText xml;
    xml.plain(QStringLiteral("code"), Ok).plain(QStringLiteral("total"), QString::number(found.size()));
    for (int i = from; i < to; ++i)
        writeResource(xml, *found.at(i), call.host);
    return xml.finish();
}

QByteArray WsapiService::getUserAllRes(const WsapiCall &call)
{
    QList<const CloudResource *> all;
    // Looped by reference because the addresses are kept: they must point into the data's own
    // list, not at a loop copy that is gone before resourcePage reads it.
    for (const CloudResource &r : CloudData::instance().resources) {
        if (r.listed)
            all << &r;
    }
    return resourcePage(call, all);
}

QByteArray WsapiService::getUserRecommandRes(const WsapiCall &call)
{
    QList<const CloudResource *> all;
    for (const CloudResource &r : CloudData::instance().resources) {
        // Being recommended is not enough; an unlisted resource stays out here too.
        if (r.recommended && r.listed)
            all << &r;
    }
    return resourcePage(call, all);
}

QByteArray WsapiService::getUserCollectedRes(const WsapiCall &call)
{
    QStringList ids;
    {
        // The ids are copied under the lock and looked up after it is released, so a collectRes
        // running meanwhile cannot change the list being walked.
        std::lock_guard<std::mutex> lock(m_mutex);
        ids = m_collections.value(call.value(QStringLiteral("userid")));
    }
    QList<const CloudResource *> all;
    for (const QString &id : ids) {
        // Ids without a record are skipped. The listed flag is not asked for here, so a collected
        // resource shows up even when the general list leaves it out.
        if (const CloudResource *r = CloudData::instance().resource(id))
            all << r;
    }
    return resourcePage(call, all);
}

QByteArray WsapiService::getVideoURL(const WsapiCall &call)
{
    const CloudResource *r = CloudData::instance().resource(call.value(QStringLiteral("id")));
    // 1007 covers both an unknown id and a resource that is not a video.
    if (!r || r->isVideo != QLatin1String("1"))
        return codeOnly(QStringLiteral("1007"));
    XmlText xml;
    xml.plain(QStringLiteral("code"), Ok);
    // A video that cannot be resolved is answered with success and no dataItem, which differs from
    // the 1007 above.
    if (r->videoResolvable) {
        xml.open(QStringLiteral("dataItem"))
            .coded(QStringLiteral("flv_size"), QString::number(r->size))
            .coded(QStringLiteral("flv_url"), url(call.host, r->filePath))
            .close(QStringLiteral("dataItem"));
    }
    return xml.finish();
}

// Gives the kind of payment and the amount as text. Applications are looked up first, so an id
// that exists as both gets the application's price. The action matters for resources only, where
// viewing and downloading are priced separately.
TextPair WsapiService::price(const QString &action, const QString &id) const
{
    const CloudData &data = CloudData::instance();
    if (const CloudApp *app = data.app(id))
        return qMakePair(app->classify, app->integralValue);
    if (const CloudResource *r = data.resource(id)) {
        return isViewAction(action) ? qMakePair(r->viewType, r->viewValue)
                                    : qMakePair(r->payClassify, r->payValue);
    }
    // A null first part means an unknown id, which is what the callers test with isNull(). A
    // record's own payment kind therefore must not be a null string.
    return TextPair();
}

QString WsapiService::paidKey(const QString &user, const QString &action, const QString &id) const
{
    // All view actions share one mark and all others another, so paying to view does not pay for
    // the download: u1|view|7 and u1|download|7 are separate entries.
    return user + QLatin1Char('|') + (isViewAction(action) ? QStringLiteral("view") : QStringLiteral("download"))
        + QLatin1Char('|') + id;
}

QByteArray WsapiService::updateScore(const WsapiCall &call)
{
    const QString user = call.value(QStringLiteral("user_id"));
    const QString action = call.value(QStringLiteral("action"));
    const QString id = call.value(QStringLiteral("id"));
    const TextPair cost = price(action, id);
    // Both must exist before anything is charged; an unknown user or id gets 1007 and leaves no
    // trace.
    if (cost.first.isNull() || !CloudData::instance().userById(user))
        return codeOnly(QStringLiteral("1007"));
    const int value = cost.second.toInt();
    // Held from the look at m_paid to the insertion, so two equal requests at the same moment are
    // charged once.
    std::lock_guard<std::mutex> lock(m_mutex);
    const QString key = paidKey(user, action, id);
    // Nothing to charge: the item is free, already paid for, or has a payment kind other than pay
    // and integral. All of these count as success, so repeating a request is harmless.
    if (value <= 0 || m_paid.contains(key)
        || (cost.first != QLatin1String("pay") && cost.first != QLatin1String("integral")))
        return codeOnly(Ok);
    // A reference to the member map, so the subtraction below changes the stored balance. The kind
    // pay draws on wealth, integral on the other one.
    QMap<QString, int> &balance = cost.first == QLatin1String("pay") ? m_wealth : m_integral;
    // A balance equal to the price is enough. With 10 and a price of 3 the call leaves 7, and a
    // repeat still leaves 7. The error code tells which balance was short: 1004 for pay, 1005 for
    // integral.
    if (balance.value(user) < value)
        return codeOnly(cost.first == QLatin1String("pay") ? QStringLiteral("1004") : QStringLiteral("1005"));
    balance[user] -= value;
    // Marked only after the deduction, so a refused payment is not remembered as paid.
    m_paid.insert(key);
    return codeOnly(Ok);
}

QByteArray WsapiService::checkResDownloaded(const WsapiCall &call)
{
    const QString user = call.value(QStringLiteral("user_id"));
    const QString action = call.value(QStringLiteral("action"));
    const QString id = call.value(QStringLiteral("id"));
    const TextPair cost = price(action, id);
    if (cost.first.isNull())
        return codeOnly(QStringLiteral("1007"));
    // Must agree with the test in updateScore for what costs something. If this were stricter, an
    // item that updateScore lets through without a mark would be answered with 1009 for good.
    const bool priced = cost.second.toInt() > 0
        && (cost.first == QLatin1String("pay") || cost.first == QLatin1String("integral"));
    std::lock_guard<std::mutex> lock(m_mutex);
    // Only looks and charges nothing. The user is not checked for existence; an unknown one simply
    // has no paid mark, so a priced item gives 1009.
    if (priced && !m_paid.contains(paidKey(user, action, id)))
        return codeOnly(QStringLiteral("1009"));
    return codeOnly(Ok);
}

QByteArray WsapiService::collectRes(const WsapiCall &call)
{
    const QString user = call.value(QStringLiteral("user_id"));
    const QString id = call.value(QStringLiteral("res_id"));
    const CloudResource *r = CloudData::instance().resource(id);
    if (!r || !CloudData::instance().userById(user))
        return codeOnly(QStringLiteral("1017"));
    // Users cannot collect their own resources; this has its own code, apart from the 1011 for one
    // already collected.
    if (r->ownerId == user)
        return codeOnly(QStringLiteral("1010"));
    std::lock_guard<std::mutex> lock(m_mutex);
    // operator[] creates an empty list at a user's first collection. The reference is into the
    // map, so it is used only while the lock is held.
    QStringList &mine = m_collections[user];
    // A list may hold a resource under either form of its id, so both are tested to avoid a second
    // entry. New entries are stored under the plain id.
    if (mine.contains(r->id) || mine.contains(r->listedId()))
        return codeOnly(QStringLiteral("1011"));
    mine << r->id;
    return codeOnly(Ok);
}

QByteArray WsapiService::selectChapter(const WsapiCall &call)
{
    const QString subject = call.value(QStringLiteral("subject"));
    XmlText xml;
    xml.plain(QStringLiteral("code"), Ok);
    for (const CloudChapter &c : CloudData::instance().chapters) {
        // An exact comparison, unlike matches(): an empty subject or * is no wildcard here. The
        // chapters are sent as a flat list, each with its cid and pid.
        if (c.subject != subject)
            continue;
        xml.open(QStringLiteral("dataItem"))
            .plain(QStringLiteral("cid"), c.cid)
            .plain(QStringLiteral("pid"), c.pid)
            .coded(QStringLiteral("name"), c.name)
            .close(QStringLiteral("dataItem"));
    }
    return xml.finish();
}

// --- synchronisation ------------------------------------------------------------------

QByteArray WsapiService::checkSyncRes(const WsapiCall &call)
{
    // Lists id and type only; the two values are what getSyncRes takes as res_id and res_type to
    // return the details.
    const QString user = call.value(QStringLiteral("user_id"));
    XmlText xml;
    xml.plain(QStringLiteral("code"), Ok);
    for (const SyncEntry &entry : CloudData::instance().sync) {
        if (entry.userId != user)
            continue;
        xml.open(QStringLiteral("dataItem"))
            .coded(QStringLiteral("res_id"), entry.resId)
            .coded(QStringLiteral("res_type"), entry.resType)
            .close(QStringLiteral("dataItem"));
    }
    return xml.finish();
}

QByteArray WsapiService::getSyncRes(const WsapiCall &call)
{
    const CloudData &data = CloudData::instance();
    const QString id = call.value(QStringLiteral("res_id"));
    const QString type = call.value(QStringLiteral("res_type"));
    XmlText xml;
    xml.plain(QStringLiteral("code"), Ok);
    // Only the type app leads to the applications; any other type, even an empty one, is looked up
    // among the resources. An id that is not found gives the success code without a dataItem.
    if (type == QLatin1String("app")) {
        if (const CloudApp *app = data.app(id))
            writeApp(xml, *app, call.host);
        return xml.finish();
    }
    const CloudResource *r = data.resource(id);
    if (!r)
        return xml.finish();
    // Uses shorter element names than writeResource, such as title for main_title, so the two are
    // not interchangeable. Videos get no special treatment: their file address and real size are
    // sent directly.
    xml.open(QStringLiteral("dataItem"))
        .coded(QStringLiteral("property"), r->property)
        .coded(QStringLiteral("title"), r->title)
        .coded(QStringLiteral("suffix"), r->suffix)
        .coded(QStringLiteral("thumbnail"), r->thumbPath.isEmpty() ? QString() : url(call.host, r->thumbPath))
        .coded(QStringLiteral("url"), url(call.host, r->filePath))
        .coded(QStringLiteral("size"), QString::number(r->size))
        .close(QStringLiteral("dataItem"));
    return xml.finish();
}

// --- applications ---------------------------------------------------------------------

void WsapiService::writeApp(XmlText &xml, const CloudApp &app, const QString &host) const
{
    // The pictures go out as bare file names, with their folder in application_picUrl. Receivers
    // look elements up by name, so the spellings are part of the format and must stay exactly as
    // they are.
    xml.open(QStringLiteral("dataItem"))
        .coded(QStringLiteral("application_id"), app.id)
        .coded(QStringLiteral("application_name"), app.name)
        .coded(QStringLiteral("application_info"), app.info)
        .coded(QStringLiteral("application_zip"), url(host, app.zipPath))
        .coded(QStringLiteral("application_pic1"), QStringLiteral("icon.png"))
        .coded(QStringLiteral("application_pic2"), QStringLiteral("shot.png"))
        .coded(QStringLiteral("application_number"), app.version)
        .coded(QStringLiteral("application_pararneters"), app.parameters)
        .coded(QStringLiteral("application_encryption"), app.encryption)
        .coded(QStringLiteral("application_stage"), app.stage)
        .coded(QStringLiteral("subject"), app.subject)
        .coded(QStringLiteral("main_program"), app.mainProgram)
        .coded(QStringLiteral("application_anzhuangbao_size"), QString::number(app.packageSize))
        .coded(QStringLiteral("application_picUrl"), url(host, app.picFolder))
        .coded(QStringLiteral("application_anzhuangbao_name"), app.packageName)
        .coded(QStringLiteral("application_anzhuangbao_url"), url(host, app.packagePath))
        .coded(QStringLiteral("main_integral_classify"), app.classify)
        .coded(QStringLiteral("main_integral_value"), app.integralValue)
        .coded(QStringLiteral("application_update_part"), app.updatePart)
        .coded(QStringLiteral("application_Installation_package"), app.packageKind)
        .close(QStringLiteral("dataItem"));
}

void WsapiService::writeUpdate(XmlText &xml, const CloudApp &app, const QString &host) const
{
    // Describes the same application as writeApp but under partly different names, such as
    // application_software_id for the id and application_beizhu for the info. It gives the size of
    // the zip, where writeApp gives that of the package.
    xml.open(QStringLiteral("dataItem"))
        .coded(QStringLiteral("application_software_id"), app.id)
        .coded(QStringLiteral("application_name"), app.name)
        .coded(QStringLiteral("application_beizhu"), app.info)
        .coded(QStringLiteral("application_number"), app.version)
        .coded(QStringLiteral("application_zip_size"), QString::number(app.zipSize))
        .coded(QStringLiteral("application_picUrl"), url(host, app.picFolder))
        .coded(QStringLiteral("application_pic1"), QStringLiteral("icon.png"))
        .coded(QStringLiteral("application_encryption"), app.encryption)
        .coded(QStringLiteral("main_program"), app.mainProgram)
        .coded(QStringLiteral("application_must_update"), app.mustUpdate)
        .coded(QStringLiteral("application_update_part"), app.updatePart)
        .coded(QStringLiteral("application_zip"), url(host, app.zipPath))
        .coded(QStringLiteral("application_anzhuangbao_name"), app.packageName)
        .coded(QStringLiteral("application_Installation_package"), app.packageKind)
        .coded(QStringLiteral("application_anzhuangbao_url"), url(host, app.packagePath));
    // An application without an upgrade path gets no such element, which keeps the bare host from
    // being sent as an address. The files group below is likewise left out when it would be empty.
    if (!app.upgradePath.isEmpty())
        xml.coded(QStringLiteral("application_shengjibao_url"), url(host, app.upgradePath));
    if (!app.updateFiles.isEmpty()) {
        xml.open(QStringLiteral("files"));
        // Each entry needs at least three strings: the path on this server, the files_path value
        // and the number. at() does not allow for a shorter list.
        for (const QStringList &file : app.updateFiles) {
            xml.open(QStringLiteral("dataItem"))
                .coded(QStringLiteral("files_path_url"), url(host, file.at(0)))
                .coded(QStringLiteral("files_path"), file.at(1))
                .coded(QStringLiteral("file_number"), file.at(2))
                .close(QStringLiteral("dataItem"));
        }
        xml.close(QStringLiteral("files"));
    }
    xml.close(QStringLiteral("dataItem"));
}

QByteArray WsapiService::checkUpdate(const WsapiCall &call)
{
    XmlText xml;
    xml.plain(QStringLiteral("code"), Ok);
    // Here the named values are not fixed argument names: each name is an application id and its
    // value the installed version.
    for (const TextPair &installed : call.named) {
        const CloudApp *app = CloudData::instance().app(installed.first);
        // Only an installed version that compares lower is reported. Equal or newer versions and
        // unknown ids add nothing, so an empty success reply means there is nothing to update.
        if (app && CloudData::compareVersions(installed.second, app->version) < 0)
            writeUpdate(xml, *app, call.host);
    }
    return xml.finish();
}

namespace {

// "pagecount" (despite its name the number of applications the list holds: the store
// divides it into pages of 20), then the applications of rows start … start+size-1; no
// rows for size 0.
QByteArray writeAppRows(const QList<const CloudApp *> &apps, int start, int size,
                        const std::function<void(XmlText &, const CloudApp &)> &write)
{
    // The rows are written through a callback because this is a free function, while writeApp is a
    // member that also needs the call's host.
    XmlText xml;
    xml.plain(QStringLiteral("code"), Ok).plain(QStringLiteral("pagecount"), QString::number(apps.size()));
    // A negative start counts as 0. With 45 applications, start 40 and size 20 give rows 40 to 44;
    // a start of 60 lies past the end and gives none, though pagecount still says 45.
    const int from = qMax(0, start);
    const int to = size > 0 ? qMin(apps.size(), from + size) : from;
    for (int i = from; i < to; ++i)
        write(xml, *apps.at(i));
    return xml.finish();
}

}

QByteArray WsapiService::getAppList(const WsapiCall &call)
{
    const QString stage = call.value(QStringLiteral("stage"));
    const QString subject = call.value(QStringLiteral("subject"));
    const QString keyword = call.value(QStringLiteral("keyword")).trimmed();
    QList<const CloudApp *> found;
    for (const CloudApp &app : CloudData::instance().apps) {
        // Common applications are left out here and have getCommonAppList for themselves; an
        // unlisted one appears in neither.
        if (!app.listed || app.common || !matches(stage, app.stage) || !matches(subject, app.subject))
            continue;
        // The keyword is looked for in the name only, without regard to case.
        if (!keyword.isEmpty() && !app.name.contains(keyword, Qt::CaseInsensitive))
            continue;
        found << &app;
    }
    // start is a row index, not a page number. The lambda holds call by reference, which is fine
    // because it is used only until writeAppRows returns.
    return writeAppRows(found, call.value(QStringLiteral("start")).toInt(),
                        call.value(QStringLiteral("size")).toInt(),
                        [&](XmlText &xml, const CloudApp &app) { writeApp(xml, app, call.host); });
}

QByteArray WsapiService::getSubjectAppList(const WsapiCall &call)
{
    QList<const CloudApp *> found;
    for (const CloudApp &app : CloudData::instance().apps) {
        // The same selection as in getAppList but without a keyword, and with stage and subject
        // taken from the positional texts a1 and a2.
        if (app.listed && !app.common && matches(call.text(1), app.stage)
            && matches(call.text(2), app.subject))
            found << &app;
    }
    // The form's page value is handed over as the row to start at, without being multiplied by the
    // size: page 20 with size 20 gives rows 20 to 39.
    return writeAppRows(found, call.page(), call.pageSize(),
                        [&](XmlText &xml, const CloudApp &app) { writeApp(xml, app, call.host); });
}

QByteArray WsapiService::getCommonAppList(const WsapiCall &call)
{
    QList<const CloudApp *> found;
    for (const CloudApp &app : CloudData::instance().apps) {
        // No stage or subject filter applies to common applications.
        if (app.listed && app.common)
            found << &app;
    }
    return writeAppRows(found, call.page(), call.pageSize(),
                        [&](XmlText &xml, const CloudApp &app) { writeApp(xml, app, call.host); });
}

QByteArray WsapiService::getAppDetail(const WsapiCall &call)
{
    XmlText xml;
    xml.plain(QStringLiteral("code"), Ok);
    // The listed flag is not tested, so an application missing from the lists can still be fetched
    // by its id. An unknown id gives the success code alone.
    if (const CloudApp *app = CloudData::instance().app(call.text(1)))
        writeApp(xml, *app, call.host);
    return xml.finish();
}
