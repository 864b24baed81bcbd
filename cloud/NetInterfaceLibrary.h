#ifndef NETINTERFACELIBRARY_H
#define NETINTERFACELIBRARY_H

#include <QString>

// The web-service library (libTessaron_NetInterface.so) with libcurl and its TLS, LDAP and
// Kerberos chain is a fifth of the libraries a start would map. The program does not link
// it: it is loaded by the first call, on whichever thread makes it (the start-up update
// check's thread), and stays loaded. The calls are the library's own, with its rules;
// where it cannot be loaded, each answers as a call that reached no answer does (the
// empty text, false, 0), and the reason is logged once.
namespace NetInterface {

// Loads the library on the first call; whether all its entry points are there.
bool available();
// Why the library could not be loaded; empty while it is loaded or not yet asked for.
QString failure();

/* named values */
const char *wsapi_countResAndApp(int count, const char *const *names, const char *const *values);
const char *wsapi_getUserAllRes(int count, const char *const *names, const char *const *values);
const char *wsapi_getUserRecommandRes(int count, const char *const *names, const char *const *values);
const char *wsapi_getUserCollectedRes(int count, const char *const *names, const char *const *values);
const char *wsapi_webexUploadInfo(int count, const char *const *names, const char *const *values);
const char *wsapi_updateScore(int count, const char *const *names, const char *const *values);
const char *wsapi_checkResDownloaded(int count, const char *const *names, const char *const *values);
const char *wsapi_getUserWealth(int count, const char *const *names, const char *const *values);
const char *wsapi_updateSyncRes(int count, const char *const *names, const char *const *values);
const char *wsapi_collectRes(int count, const char *const *names, const char *const *values);
const char *wsapi_setUploadVideoInfo(int count, const char *const *names, const char *const *values);
const char *wsapi_uploadLesson(int count, const char *const *names, const char *const *values);
const char *wsapi_selectChapter(int count, const char *const *names, const char *const *values);
const char *wsapi_checkSyncRes(int count, const char *const *names, const char *const *values);
const char *wsapi_getSyncRes(int count, const char *const *names, const char *const *values);
const char *wsapi_getVideoURL(int count, const char *const *names, const char *const *values);
const char *wsapi_checkUpdate(int count, const char *const *names, const char *const *values);
const char *wsapi_getAppList(int count, const char *const *names, const char *const *values);

/* two texts */
const char *wsapi_userLogin(const char *name, const char *password);
const char *wsapi_userLoginMD5(const char *name, const char *passwordHash);
const char *wsapi_getUserAdvanceInfo(const char *name, const char *passwordHash);
const char *wsapi_getAppDetail(const char *appId, const char *flag);

/* one text; the domain is kept and handed over when the library loads, so setting it
   loads nothing */
void wsapi_setDomainName(const char *domain);
const char *wsapi_getUnreadableMsgCount(const char *userId);
const char *wsapi_getSchoolInfo(const char *userId);
const char *wsapi_getUserGradeAndSubject(const char *userId);
const char *wsapi_getStageByGrade(const char *grade);
const char *wsapi_getChildrenInfoByParentID(const char *parentId);
const char *wsapi_getUserGrade(const char *userId);
const char *wsapi_getUserSubject(const char *userId);

/* page */
const char *wsapi_getSubjectAppList(int page, int pageSize, const char *stage, const char *subject);
const char *wsapi_getCommonAppList(int page, int pageSize, const char *text);

void wsapi_setThreadCancelFlag(const int *flag);

/* none */
int wsapi_tokenPeriod();
bool wsapi_refreshToken();
const char *wsapi_getHttpAddr();
const char *wsapi_getWebLinks();
const char *wsapi_getHttpAddr1();

}

#endif
