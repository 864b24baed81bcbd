#ifndef TESSARON_NETINTERFACE_H
#define TESSARON_NETINTERFACE_H

/*
 * The cloud service's web-service client library.
 *
 * Every call blocks until the service has answered (or the library's time-out has
 * passed) and returns a NUL-terminated UTF-8 XML text owned by the library: it stays
 * valid on the calling thread until that thread's next call. A call that reached no
 * answer returns the empty text, never a null pointer.
 *
 * Call forms:
 *   named values: a count n, then n names and n values (NUL-terminated; values UTF-8)
 *   texts:        one or two NUL-terminated 8-bit texts
 *   page:         page and page size, then one or two texts
 *   none:         no arguments
 *
 * The library keeps the server domain and the login token for the whole process;
 * calls may come from any thread at the same time.
 */

#ifndef __cplusplus
#include <stdbool.h>
#endif

#if defined(TESSARON_NETINTERFACE_BUILD)
#define WSAPI_EXPORT __attribute__((visibility("default")))
#else
#define WSAPI_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* named values */
WSAPI_EXPORT const char *wsapi_countResAndApp(int count, const char *const *names, const char *const *values);
WSAPI_EXPORT const char *wsapi_getUserAllRes(int count, const char *const *names, const char *const *values);
WSAPI_EXPORT const char *wsapi_getUserRecommandRes(int count, const char *const *names, const char *const *values);
WSAPI_EXPORT const char *wsapi_getUserCollectedRes(int count, const char *const *names, const char *const *values);
WSAPI_EXPORT const char *wsapi_webexUploadInfo(int count, const char *const *names, const char *const *values);
WSAPI_EXPORT const char *wsapi_updateScore(int count, const char *const *names, const char *const *values);
WSAPI_EXPORT const char *wsapi_checkResDownloaded(int count, const char *const *names, const char *const *values);
WSAPI_EXPORT const char *wsapi_getUserWealth(int count, const char *const *names, const char *const *values);
WSAPI_EXPORT const char *wsapi_updateSyncRes(int count, const char *const *names, const char *const *values);
WSAPI_EXPORT const char *wsapi_collectRes(int count, const char *const *names, const char *const *values);
WSAPI_EXPORT const char *wsapi_setUploadVideoInfo(int count, const char *const *names, const char *const *values);
WSAPI_EXPORT const char *wsapi_uploadLesson(int count, const char *const *names, const char *const *values);
WSAPI_EXPORT const char *wsapi_selectChapter(int count, const char *const *names, const char *const *values);
WSAPI_EXPORT const char *wsapi_checkSyncRes(int count, const char *const *names, const char *const *values);
WSAPI_EXPORT const char *wsapi_getSyncRes(int count, const char *const *names, const char *const *values);
WSAPI_EXPORT const char *wsapi_getVideoURL(int count, const char *const *names, const char *const *values);
WSAPI_EXPORT const char *wsapi_checkUpdate(int count, const char *const *names, const char *const *values);
WSAPI_EXPORT const char *wsapi_getAppList(int count, const char *const *names, const char *const *values);

/* two texts */
WSAPI_EXPORT const char *wsapi_userLogin(const char *name, const char *password);
WSAPI_EXPORT const char *wsapi_userLoginMD5(const char *name, const char *passwordHash);
WSAPI_EXPORT const char *wsapi_getUserAdvanceInfo(const char *name, const char *passwordHash);
WSAPI_EXPORT const char *wsapi_getAppDetail(const char *appId, const char *flag);

/* one text */
WSAPI_EXPORT void wsapi_setDomainName(const char *domain);
WSAPI_EXPORT const char *wsapi_getUnreadableMsgCount(const char *userId);
WSAPI_EXPORT const char *wsapi_getSchoolInfo(const char *userId);
WSAPI_EXPORT const char *wsapi_getUserGradeAndSubject(const char *userId);
WSAPI_EXPORT const char *wsapi_getStageByGrade(const char *grade);
WSAPI_EXPORT const char *wsapi_getChildrenInfoByParentID(const char *parentId);
WSAPI_EXPORT const char *wsapi_getUserGrade(const char *userId);
WSAPI_EXPORT const char *wsapi_getUserSubject(const char *userId);

/* page */
WSAPI_EXPORT const char *wsapi_getSubjectAppList(int page, int pageSize, const char *stage, const char *subject);
WSAPI_EXPORT const char *wsapi_getCommonAppList(int page, int pageSize, const char *text);

/*
 * Calls made on the calling thread from now on give up, as soon as *flag is non-zero,
 * returning the empty reply (false, 0): another thread sets the flag to abandon a call
 * that waits on a silent server. The flag is read atomically (__atomic_load_n) and must
 * outlive the thread's calls; null removes it.
 */
WSAPI_EXPORT void wsapi_setThreadCancelFlag(const int *flag);

/* none */
WSAPI_EXPORT int wsapi_tokenPeriod(void);
WSAPI_EXPORT bool wsapi_refreshToken(void);
WSAPI_EXPORT const char *wsapi_getHttpAddr(void);
WSAPI_EXPORT const char *wsapi_getWebLinks(void);
WSAPI_EXPORT const char *wsapi_getHttpAddr1(void);

#ifdef __cplusplus
}
#endif

/* Signatures for a library bound at run time. */
typedef void (*wsapi_setDomainName_t)(const char *domain);
typedef const char *(*wsapi_getHttpAddr1_t)(void);

#endif
