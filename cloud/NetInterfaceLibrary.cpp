/*
 * Forwards each wsapi_ call to the web-service library, which is opened at run time on first use.
 * Macro lists grouped by signature generate the table of function pointers, the symbol lookups and
 * most of the forwarding functions. Each forwarder except the domain setter asks
 * netInterfaceEntries() for the table, which loads the library the first time, and gives an empty
 * text, 0, false or no action when that load failed. The domain setter keeps its value under a
 * mutex until the loader hands it over, so it never starts a load.
 */
#include "cloud/NetInterfaceLibrary.h"

#include "netinterface/Tessaron_NetInterface.h"
#include "platform/ResidentSymbol.h"
#include "platform/SharedModule.h"

#include <QByteArray>
#include <QDebug>
#include <QMutex>
#include <QMutexLocker>

#include <atomic>

// Every entry point by its form; the table's types come from the library's own header,
// so a changed signature fails the build here.
#define NET_INTERFACE_NAMED(X)                                                                     \
    X(countResAndApp) X(getUserAllRes) X(getUserRecommandRes) X(getUserCollectedRes)               \
    X(webexUploadInfo) X(updateScore) X(checkResDownloaded) X(getUserWealth) X(updateSyncRes)      \
    X(collectRes) X(setUploadVideoInfo) X(uploadLesson) X(selectChapter) X(checkSyncRes)           \
    X(getSyncRes) X(getVideoURL) X(checkUpdate) X(getAppList)
#define NET_INTERFACE_TWO_TEXTS(X) X(userLogin) X(userLoginMD5) X(getUserAdvanceInfo) X(getAppDetail)
#define NET_INTERFACE_ONE_TEXT(X)                                                                  \
    X(getUnreadableMsgCount) X(getSchoolInfo) X(getUserGradeAndSubject) X(getStageByGrade)         \
    X(getChildrenInfoByParentID) X(getUserGrade) X(getUserSubject)
#define NET_INTERFACE_NO_TEXT(X) X(getHttpAddr) X(getWebLinks) X(getHttpAddr1)
// Signatures that fit none of the groups above: this list feeds only the table and the lookups, so
// a name added here also needs a forwarder written by hand below.
#define NET_INTERFACE_OTHERS(X)                                                                    \
    X(setDomainName) X(getSubjectAppList) X(getCommonAppList) X(setThreadCancelFlag)               \
    X(tokenPeriod) X(refreshToken)
// Drives both the field declarations and the lookups, so a pointer cannot stand in the table
// without being resolved.
#define NET_INTERFACE_ALL(X)                                                                       \
    NET_INTERFACE_NAMED(X) NET_INTERFACE_TWO_TEXTS(X) NET_INTERFACE_ONE_TEXT(X)                    \
    NET_INTERFACE_NO_TEXT(X) NET_INTERFACE_OTHERS(X)

namespace {

struct NetInterfaceEntries
{
// decltype does not evaluate its operand, so naming the library's function here creates no link
// dependency. The leading :: picks the global declaration, not the forwarder of the same name in
// NetInterface.
#define NET_INTERFACE_FIELD(name) decltype(&::wsapi_##name) name = nullptr;
    NET_INTERFACE_ALL(NET_INTERFACE_FIELD)
#undef NET_INTERFACE_FIELD
    bool loaded = false;
};

// The domain set before the library was loaded, handed over when it is; the lock also
// orders a setting against the hand-over.
QMutex netInterfaceDomainLock;
// A copy of the text, because the caller's pointer need not stay valid until the library is
// loaded.
QByteArray netInterfaceDomain;
// Kept apart from the text, since a null domain is stored as an empty array and still has to be
// handed over.
bool netInterfaceDomainSet = false;
// Becomes true only when every entry point was found. After a failed load it stays false, and
// further domains are merely stored.
std::atomic<bool> netInterfaceLoaded {false};
// Written only while the table below is being initialised, so whoever has been through
// netInterfaceEntries() may read it without a lock.
QString netInterfaceFailure;

// The initialiser of a function-local static runs once, and other threads wait for it, so no
// caller sees a half-filled table. A failed load is kept as well: it is not tried again while the
// program runs.
const NetInterfaceEntries &netInterfaceEntries()
{
    static const NetInterfaceEntries table = [] {
        NetInterfaceEntries t;
        // Static, so that the module object outlives the initialiser while the table keeps
        // pointers obtained from it.
        static SharedModule module;
        // The first call may come from a worker, even while the application ends.
        if (!module.loadProgramModule(QStringLiteral("Libraries/Tessaron_NetInterface"),
                                      QStringLiteral("libTessaron_NetInterface.so"))) {
            netInterfaceFailure = module.errorString();
            qWarning().noquote() << "[wsapi] no cloud calls: the web-service library cannot be loaded:"
                                 << netInterfaceFailure;
            return t;
        }
        // One missing symbol turns this false for good, though the remaining lookups still run.
        bool all = true;
#define NET_INTERFACE_RESOLVE(name)                                                                \
    t.name = reinterpret_cast<decltype(t.name)>(module.resolve("wsapi_" #name));                   \
    all = all && t.name;
        NET_INTERFACE_ALL(NET_INTERFACE_RESOLVE)
#undef NET_INTERFACE_RESOLVE
        if (!all) {
            netInterfaceFailure = module.fileName() + QStringLiteral(" lacks entry points");
            qWarning().noquote() << "[wsapi] no cloud calls:" << netInterfaceFailure;
            // Drops the partly filled table. Forwarders test only loaded, so no pointer may be
            // null once that is true.
            return NetInterfaceEntries();
        }
        t.loaded = true;
        // The lock covers the hand-over and the flag together. A setter that got in earlier has
        // its domain delivered here; one that comes later sees the flag and calls the library
        // itself. Setting the flag after releasing the lock could leave a stored domain that
        // nobody delivers.
        QMutexLocker lock(&netInterfaceDomainLock);
        if (netInterfaceDomainSet)
            t.setDomainName(netInterfaceDomain.constData());
        netInterfaceLoaded = true;
        return t;
    }();
    return table;
}

}

namespace NetInterface {

bool available()
{
    return netInterfaceEntries().loaded;
}

// Asking for the reason goes through available(), so it loads the library if nothing has yet, and
// the text is read only after the initialiser has finished with it.
QString failure()
{
    return available() ? QString() : netInterfaceFailure;
}

// The arguments pass through untouched. The fallback is a string literal, so the caller gets a
// non-null pointer that it must neither free nor write to.
#define NET_INTERFACE_DEFINE_NAMED(name)                                                           \
    const char *wsapi_##name(int count, const char *const *names, const char *const *values)       \
    {                                                                                              \
        const NetInterfaceEntries &e = netInterfaceEntries();                                      \
        return e.loaded ? e.name(count, names, values) : "";                                       \
    }
// Gives one function for each name in the list: checkUpdate becomes wsapi_checkUpdate, which calls
// e.checkUpdate.
NET_INTERFACE_NAMED(NET_INTERFACE_DEFINE_NAMED)
#undef NET_INTERFACE_DEFINE_NAMED

#define NET_INTERFACE_DEFINE_TWO_TEXTS(name)                                                       \
    const char *wsapi_##name(const char *first, const char *second)                                \
    {                                                                                              \
        const NetInterfaceEntries &e = netInterfaceEntries();                                      \
        return e.loaded ? e.name(first, second) : "";                                              \
    }
NET_INTERFACE_TWO_TEXTS(NET_INTERFACE_DEFINE_TWO_TEXTS)
#undef NET_INTERFACE_DEFINE_TWO_TEXTS

#define NET_INTERFACE_DEFINE_ONE_TEXT(name)                                                        \
    const char *wsapi_##name(const char *text)                                                     \
    {                                                                                              \
        const NetInterfaceEntries &e = netInterfaceEntries();                                      \
        return e.loaded ? e.name(text) : "";                                                       \
    }
NET_INTERFACE_ONE_TEXT(NET_INTERFACE_DEFINE_ONE_TEXT)
#undef NET_INTERFACE_DEFINE_ONE_TEXT

#define NET_INTERFACE_DEFINE_NO_TEXT(name)                                                         \
    const char *wsapi_##name()                                                                     \
    {                                                                                              \
        const NetInterfaceEntries &e = netInterfaceEntries();                                      \
        return e.loaded ? e.name() : "";                                                           \
    }
NET_INTERFACE_NO_TEXT(NET_INTERFACE_DEFINE_NO_TEXT)
#undef NET_INTERFACE_DEFINE_NO_TEXT

void wsapi_setDomainName(const char *domain)
{
    {
        // Never call netInterfaceEntries() with this lock held: its initialiser takes the same
        // lock, and the two would wait for each other.
        QMutexLocker lock(&netInterfaceDomainLock);
        if (!netInterfaceLoaded) {
            netInterfaceDomain = domain ? QByteArray(domain) : QByteArray();
            netInterfaceDomainSet = true;
            // A program that links the library itself calls it directly too: the
            // domain holds for those calls at once.
            if (void *linked = residentSymbol("wsapi_setDomainName"))
                reinterpret_cast<decltype(&::wsapi_setDomainName)>(linked)(domain);
            return;
        }
    }
    // Reached only with the flag set, which happens just before the initialiser returns. This may
    // wait briefly for the table but starts no load, and the pointer is not null.
    netInterfaceEntries().setDomainName(domain);
}

const char *wsapi_getSubjectAppList(int page, int pageSize, const char *stage, const char *subject)
{
    const NetInterfaceEntries &e = netInterfaceEntries();
    return e.loaded ? e.getSubjectAppList(page, pageSize, stage, subject) : "";
}

const char *wsapi_getCommonAppList(int page, int pageSize, const char *text)
{
    const NetInterfaceEntries &e = netInterfaceEntries();
    return e.loaded ? e.getCommonAppList(page, pageSize, text) : "";
}

// Only the pointer is handed on, so the int must stay alive while it is registered;
// RefreshTokenThread passes null once its calls are over.
void wsapi_setThreadCancelFlag(const int *flag)
{
    const NetInterfaceEntries &e = netInterfaceEntries();
    if (e.loaded)
        e.setThreadCancelFlag(flag);
}

int wsapi_tokenPeriod()
{
    const NetInterfaceEntries &e = netInterfaceEntries();
    return e.loaded ? e.tokenPeriod() : 0;
}

bool wsapi_refreshToken()
{
    const NetInterfaceEntries &e = netInterfaceEntries();
    // The && also keeps a null pointer from being called when the load failed.
    return e.loaded && e.refreshToken();
}

}
