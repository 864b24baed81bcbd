/*
 * Binds the curl functions that transfers need at run time and hands them out as one table of
 * pointers. Both public functions go through the same static object, so whichever is called first
 * triggers the load and the other sees the same outcome.
 */
#include "download/CurlLibrary.h"

#include "platform/LoadedEntries.h"

namespace {

bool curlLibraryResolve(const SharedModule &module, CurlLibrary::Entries &t)
{
    using GlobalInit = decltype(&::curl_global_init);
    GlobalInit globalInit = nullptr;
    // The chain stops at the first name that does not resolve, which leaves the entries after it
    // as they were, so the table may be used only when this is true.
    const bool all = module.resolve("curl_global_init", globalInit) && module.resolve("curl_easy_init", t.easy_init)
        && module.resolve("curl_easy_cleanup", t.easy_cleanup) && module.resolve("curl_easy_setopt", t.easy_setopt)
        && module.resolve("curl_easy_getinfo", t.easy_getinfo) && module.resolve("curl_easy_pause", t.easy_pause)
        && module.resolve("curl_slist_append", t.slist_append)
        && module.resolve("curl_slist_free_all", t.slist_free_all)
        && module.resolve("curl_multi_init", t.multi_init) && module.resolve("curl_multi_cleanup", t.multi_cleanup)
        && module.resolve("curl_multi_setopt", t.multi_setopt)
        && module.resolve("curl_multi_add_handle", t.multi_add_handle)
        && module.resolve("curl_multi_remove_handle", t.multi_remove_handle)
        && module.resolve("curl_multi_socket_action", t.multi_socket_action)
        && module.resolve("curl_multi_info_read", t.multi_info_read);
    // Once, before any handle, while no transfer runs.
    if (all)
        globalInit(CURL_GLOBAL_DEFAULT);
    return all;
}

// The installation may name another build of the library; else the system's. Opened
// through the system loader alone, as a download thread may be first.
const LoadedEntries<CurlLibrary::Entries> &curlLibraryLoad()
{
    // C++ initialises a function-local static once, even when several threads arrive together: the
    // others wait here until the first has built it.
    static const LoadedEntries<CurlLibrary::Entries> library(
        [](SharedModule &module) {
            return module.loadSystemLibrary(QStringLiteral("Libraries/curl"), QStringLiteral("libcurl.so.4"));
        },
        curlLibraryResolve, "[download] no transfers:");
    return library;
}

}

namespace CurlLibrary {

const Entries *entries()
{
    return curlLibraryLoad().entries();
}

QString failure()
{
    return curlLibraryLoad().failure();
}

}
