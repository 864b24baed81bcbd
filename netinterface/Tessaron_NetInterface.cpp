/*
 * Offers the web service as plain C functions. Each request function has WsapiForm build the body
 * where it takes arguments, posts it through the one WsapiClient and either hands back the reply
 * text or reads a result out of it. Text replies are parked in a buffer of the calling thread,
 * which keeps the returned pointer alive after the function ends. A successful login or token
 * refresh stores its token in the client, so it affects the later calls of all threads.
 */
#include "netinterface/Tessaron_NetInterface.h"

#include "netinterface/WsapiClient.h"
#include "netinterface/WsapiForm.h"

#include <cstdlib>
#include <string>

namespace {

// Each thread's last reply; the pointer handed out stays valid until that thread calls
// again.
const char *keepReply(std::string reply)
{
    // One buffer per thread, so a call on one thread cannot overwrite the text another is still
    // reading. Callers that need two replies at once must copy the first.
    thread_local std::string buffer;
    buffer = std::move(reply);
    return buffer.c_str();
}

std::string post(const char *function, const std::string &body)
{
    return WsapiClient::instance().call(function, body);
}

const char *named(const char *function, int count, const char *const *names,
                  const char *const *values)
{
    return keepReply(post(function, WsapiForm::namedValues(count, names, values)));
}

const char *oneText(const char *function, const char *text)
{
    return keepReply(post(function, WsapiForm::texts(text)));
}

const char *twoTexts(const char *function, const char *first, const char *second)
{
    return keepReply(post(function, WsapiForm::texts(first, second, true)));
}

// A login the service accepts hands over the token that later calls carry.
const char *login(const char *function, const char *name, const char *password)
{
    // The whole reply is returned whether or not the login succeeded, so the caller can read the
    // reason itself. Any code but 2001, or an empty token, leaves the token already stored in the
    // client as it was.
    std::string reply = post(function, WsapiForm::texts(name, password, true));
    if (WsapiForm::elementText(reply, "code") == "2001") {
        const std::string token = WsapiForm::elementText(reply, "token");
        if (!token.empty())
            WsapiClient::instance().setToken(token);
    }
    return keepReply(std::move(reply));
}

}

// The name serves twice: countResAndApp defines wsapi_countResAndApp and, as text, is the function
// name posted to the service. Renaming an entry therefore changes the request too.
#define WSAPI_NAMED(fn)                                                                   \
    const char *wsapi_##fn(int count, const char *const *names, const char *const *values) \
    {                                                                                     \
        return named(#fn, count, names, values);                                          \
    }

#define WSAPI_ONE_TEXT(fn)                                                                \
    const char *wsapi_##fn(const char *text) { return oneText(#fn, text); }

extern "C" {

WSAPI_NAMED(countResAndApp)
WSAPI_NAMED(getUserAllRes)
WSAPI_NAMED(getUserRecommandRes)
WSAPI_NAMED(getUserCollectedRes)
WSAPI_NAMED(webexUploadInfo)
WSAPI_NAMED(updateScore)
WSAPI_NAMED(checkResDownloaded)
WSAPI_NAMED(getUserWealth)
WSAPI_NAMED(updateSyncRes)
WSAPI_NAMED(collectRes)
WSAPI_NAMED(setUploadVideoInfo)
WSAPI_NAMED(uploadLesson)
WSAPI_NAMED(selectChapter)
WSAPI_NAMED(checkSyncRes)
WSAPI_NAMED(getSyncRes)
WSAPI_NAMED(getVideoURL)
WSAPI_NAMED(checkUpdate)
WSAPI_NAMED(getAppList)

const char *wsapi_userLogin(const char *name, const char *password)
{
    return login("userLogin", name, password);
}

const char *wsapi_userLoginMD5(const char *name, const char *passwordHash)
{
    return login("userLoginMD5", name, passwordHash);
}

const char *wsapi_getUserAdvanceInfo(const char *name, const char *passwordHash)
{
    return twoTexts("getUserAdvanceInfo", name, passwordHash);
}

const char *wsapi_getAppDetail(const char *appId, const char *flag)
{
    return twoTexts("getAppDetail", appId, flag);
}

// Applies to the calling thread alone, so it must be called on the thread that will make the
// requests, not on the one that raises the flag.
void wsapi_setThreadCancelFlag(const int *flag)
{
    WsapiClient::setThreadCancelFlag(flag);
}

// Calls already under way keep the domain they copied when they started.
void wsapi_setDomainName(const char *domain)
{
    WsapiClient::instance().setDomain(domain);
}

WSAPI_ONE_TEXT(getUnreadableMsgCount)
WSAPI_ONE_TEXT(getSchoolInfo)
WSAPI_ONE_TEXT(getUserGradeAndSubject)
WSAPI_ONE_TEXT(getStageByGrade)
WSAPI_ONE_TEXT(getChildrenInfoByParentID)
WSAPI_ONE_TEXT(getUserGrade)
WSAPI_ONE_TEXT(getUserSubject)

const char *wsapi_getSubjectAppList(int page, int pageSize, const char *stage, const char *subject)
{
    return keepReply(post("getSubjectAppList", WsapiForm::page(page, pageSize, stage, subject, true)));
}

const char *wsapi_getCommonAppList(int page, int pageSize, const char *text)
{
    return keepReply(post("getCommonAppList", WsapiForm::page(page, pageSize, text, nullptr, false)));
}

// Zero covers every failure: no reply, a code other than 2002, or a period that does not start
// with a number. The reply stays local, so this call leaves the thread's kept text alone.
int wsapi_tokenPeriod(void)
{
    const std::string reply = post("tokenPeriod", std::string());
    if (WsapiForm::elementText(reply, "code") != "2002")
        return 0;
    return std::atoi(WsapiForm::elementText(reply, "period").c_str());
}

bool wsapi_refreshToken(void)
{
    // Success is code 2002 here, where a login answers 2001.
    const std::string reply = post("refreshToken", std::string());
    if (WsapiForm::elementText(reply, "code") != "2002")
        return false;
    const std::string token = WsapiForm::elementText(reply, "token");
    // The old token is replaced only once a new one is in hand; on each false return it stays in
    // use.
    if (token.empty())
        return false;
    WsapiClient::instance().setToken(token);
    return true;
}

const char *wsapi_getHttpAddr(void)
{
    return keepReply(post("getHttpAddr", std::string()));
}

const char *wsapi_getWebLinks(void)
{
    return keepReply(post("getWebLinks", std::string()));
}

const char *wsapi_getHttpAddr1(void)
{
    return keepReply(post("getHttpAddr1", std::string()));
}

}
