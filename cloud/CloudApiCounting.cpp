/*
 * Sends named values to the web-service library and reduces each reply to what the caller needs: a
 * total, a service code, raw bytes, or only the fact that the call was made. The functions gather
 * their values in a NamedValues, and the private helpers carry it on: total and codeOf go through
 * ask, and ask goes through send. The counts take their values from the rules the resource lists
 * use, so a total belongs to the same query as the pages shown. Calls with caller-named pairs are
 * checked by callerPairs before anything is sent.
 */
#include "cloud/CloudApiCounting.h"

#include "cloud/CloudApiFrame.h"
#include "cloud/CloudApiResources.h"
#include "cloud/NetInterfaceLibrary.h"
#include "main/ProgramGlobals.h"

namespace CloudApi {

namespace {

using NamedCall = const char *(*)(int, const char *const *, const char *const *);

// The name and value arrays are asked from the NamedValues, which the caller keeps alive by
// reference until the library returns. The returned text may be null and is not freed here.
const char *send(NamedCall call, const NamedValues &values)
{
    return call(values.count(), values.names(), values.values());
}

// Reads the library's text into a ServiceReply at once, so that total and codeOf never handle the
// raw pointer.
ServiceReply ask(NamedCall call, const NamedValues &values)
{
    return ServiceReply::fromLibrary(send(call, values));
}

// The service code is not looked at: whatever stands under "total" is turned into a number.
int total(NamedCall call, const NamedValues &values)
{
    return ServiceReply::integer(ask(call, values).value(QStringLiteral("total")));
}

QString codeOf(NamedCall call, const NamedValues &values)
{
    return ask(call, values).code();
}

// The score update and the download check take the same three values under the same names, so both
// build them here.
NamedValues actionValues(const QString &user_id, const QString &action, const QString &id)
{
    NamedValues values;
    values.add("user_id", user_id);
    values.add("action", action);
    values.add("id", id);
    return values;
}

}

// The reply is dropped, so a caller cannot learn whether the service counted the item.
void countResAndApp(const QString &id, const QString &type)
{
    NamedValues values;
    values.add("id", id);
    values.add("type", type);
    send(NetInterface::wsapi_countResAndApp, values);
}

// Asks the same library call as getUserAllRes but reads the total instead of the items. Both must
// pass their arguments through allResQuery, or the pager would count another set than the list
// shows.
int countUserAllRes(const QString &res_channel, const QString &stage, const QString &grade,
                    const QString &subject, const QString &type, const QString &classify,
                    const QString &keyword, int pagesize, int currentpage)
{
    // For stage "HAI002", subject "S" and type "3" this gives an empty stage and subject, the
    // grade as passed and field "S". The type itself is still sent unchanged below.
    const AllResQuery query = allResQuery(stage, grade, subject, type);
    NamedValues values;
    values.add("type", type);
    values.add("classify", classify);
    values.add("keyword", keyword);
    values.add("pagesize", qint64(pagesize));
    values.add("currentpage", qint64(currentpage));
    values.add("res_channel", res_channel);
    values.add("stage", query.stage);
    values.add("grade", query.grade);
    values.add("subject", query.subject);
    values.add("field", query.field);
    return total(NetInterface::wsapi_getUserAllRes, values);
}

// Shares userResValues with getUserRecommandRes, so a change to the values reaches the list and
// its total together.
int countUserRecommandRes(const QString &userid, const QString &res_channel, const QString &type,
                          const QString &classify, const QString &keyword, int pagesize,
                          int currentpage)
{
    return total(NetInterface::wsapi_getUserRecommandRes,
                 userResValues(userid, res_channel, type, classify, keyword, pagesize, currentpage));
}

int countUserCollectedRes(const QString &userid, const QString &res_channel, const QString &type,
                          const QString &classify, const QString &keyword, int pagesize,
                          int currentpage)
{
    return total(NetInterface::wsapi_getUserCollectedRes,
                 userResValues(userid, res_channel, type, classify, keyword, pagesize, currentpage));
}

QString updateScore(const QString &user_id, const QString &action, const QString &id)
{
    return codeOf(NetInterface::wsapi_updateScore, actionValues(user_id, action, id));
}

QString checkResDownloaded(const QString &user_id, const QString &action, const QString &id)
{
    return codeOf(NetInterface::wsapi_checkResDownloaded, actionValues(user_id, action, id));
}

// Returns the service's code as text; the comparison with a success code is left to the caller.
QString collectRes(const QString &user_id, const QString &res_id, const QString &res_type)
{
    NamedValues values;
    values.add("res_id", res_id);
    values.add("res_type", res_type);
    values.add("user_id", user_id);
    return codeOf(NetInterface::wsapi_collectRes, values);
}

// Reports under the same PlatformName that getSyncRes and getSyncApp ask with. The reply is not
// read.
void updateSyncRes(const QString &user_id, const QString &res_id, const QString &res_type)
{
    NamedValues values;
    values.add("res_id", res_id);
    values.add("res_type", res_type);
    values.add("res_platform", PlatformName);
    values.add("user_id", user_id);
    values.add("res_resolution", QStringLiteral("1024*768"));
    send(NetInterface::wsapi_updateSyncRes, values);
}

bool webexUploadInfo(const QString &lessonID, const QString &filepath, const QString &filesize,
                     const QString &server_id)
{
    // The file size is not among the required values: an empty one is still sent.
    if (lessonID.isEmpty() || filepath.isEmpty() || server_id.isEmpty())
        return false;
    NamedValues values;
    values.add("lessonID", lessonID);
    values.add("filepath", filepath);
    values.add("filesize", filesize);
    // The reported video size is that of the screen constants, not one measured from the file.
    values.add("video_width", qint64(ScreenWidth));
    values.add("video_height", qint64(ScreenHeight));
    values.add("server_id", server_id);
    send(NetInterface::wsapi_webexUploadInfo, values);
    // Without the web-service library nothing was sent: the recording stays to resume.
    return NetInterface::available();
}

bool setUploadVideoInfo(const QStringList &names, const QStringList &values)
{
    NamedValues pairs;
    // A list that is too long is cut rather than refused: of 30 pairs the first 28 go out.
    if (!callerPairs(names, values, UploadVideoInfoPairs, &pairs))
        return false;
    // With 5 pairs given, the rest is filled up to 28, because this call is always sent with its
    // full number of pairs.
    pairs.padTo(UploadVideoInfoPairs);
    send(NetInterface::wsapi_setUploadVideoInfo, pairs);
    // True means that the library was there to take the call, not that the service accepted the
    // data, since the reply is not read.
    return NetInterface::available();
}

// Unlike the video registration, this sends the pairs without padding: 5 pairs go out as 5, and 15
// are cut to 13.
bool uploadLesson(const QStringList &names, const QStringList &values)
{
    NamedValues pairs;
    if (!callerPairs(names, values, UploadLessonPairs, &pairs))
        return false;
    send(NetInterface::wsapi_uploadLesson, pairs);
    return NetInterface::available();
}

QByteArray selectChapter(const QStringList &names, const QStringList &values)
{
    NamedValues pairs;
    if (!callerPairs(names, values, ChapterQueryPairs, &pairs))
        return QByteArray();
    // The pointer is kept until availability is known, then its text is copied into the returned
    // array, so the result does not depend on the library's buffer.
    const char *reply = send(NetInterface::wsapi_selectChapter, pairs);
    if (!NetInterface::available())
        return QByteArray();
    // Not null even when the library gave nothing: the call was made.
    return reply ? QByteArray(reply) : QByteArray("");
}

}
