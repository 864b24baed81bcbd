#include "download/CurlLibrary.h"

#include "platform/InstallSettings.h"

#include <QDebug>
#include <QLibrary>

namespace {

QString curlLibraryFailure;

template<typename Function>
bool curlLibraryResolve(QLibrary &library, const char *symbol, Function *entry)
{
    *entry = reinterpret_cast<Function>(library.resolve(symbol));
    return *entry != nullptr;
}

const CurlLibrary::Entries *curlLibraryLoad()
{
    static CurlLibrary::Entries t;
    static QLibrary library;
    // The installation may name another build of the library; else the system's.
    const QString configured = InstallSettings::value(QStringLiteral("Libraries/curl")).toString();
    if (configured.isEmpty())
        library.setFileNameAndVersion(QStringLiteral("curl"), 4);
    else
        library.setFileName(configured);
    if (!library.load()) {
        curlLibraryFailure = library.errorString();
        qWarning().noquote() << "[download] no transfers: libcurl cannot be loaded:" << curlLibraryFailure;
        return nullptr;
    }
    using GlobalInit = decltype(&::curl_global_init);
    GlobalInit globalInit = nullptr;
    const bool all = curlLibraryResolve(library, "curl_global_init", &globalInit)
        && curlLibraryResolve(library, "curl_easy_init", &t.easy_init)
        && curlLibraryResolve(library, "curl_easy_cleanup", &t.easy_cleanup)
        && curlLibraryResolve(library, "curl_easy_setopt", &t.easy_setopt)
        && curlLibraryResolve(library, "curl_easy_getinfo", &t.easy_getinfo)
        && curlLibraryResolve(library, "curl_easy_pause", &t.easy_pause)
        && curlLibraryResolve(library, "curl_slist_append", &t.slist_append)
        && curlLibraryResolve(library, "curl_slist_free_all", &t.slist_free_all)
        && curlLibraryResolve(library, "curl_multi_init", &t.multi_init)
        && curlLibraryResolve(library, "curl_multi_cleanup", &t.multi_cleanup)
        && curlLibraryResolve(library, "curl_multi_setopt", &t.multi_setopt)
        && curlLibraryResolve(library, "curl_multi_add_handle", &t.multi_add_handle)
        && curlLibraryResolve(library, "curl_multi_remove_handle", &t.multi_remove_handle)
        && curlLibraryResolve(library, "curl_multi_socket_action", &t.multi_socket_action)
        && curlLibraryResolve(library, "curl_multi_info_read", &t.multi_info_read);
    if (!all) {
        curlLibraryFailure = library.fileName() + QStringLiteral(" lacks entry points");
        qWarning().noquote() << "[download] no transfers:" << curlLibraryFailure;
        return nullptr;
    }
    globalInit(CURL_GLOBAL_DEFAULT);
    return &t;
}

}

namespace CurlLibrary {

const Entries *entries()
{
    static const Entries *const loaded = curlLibraryLoad();
    return loaded;
}

QString failure()
{
    return entries() ? QString() : curlLibraryFailure;
}

}
