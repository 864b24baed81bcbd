/*
 * Provides Nettle's three DES functions as a table of pointers obtained at run time. entries() and
 * failure() both go through one function-local static object, so they answer from the same load.
 */
#include "cloud/NettleLibrary.h"

#include "platform/LoadedEntries.h"

namespace {

// The && chain accepts the library only when all three symbols are found.
const LoadedEntries<NettleLibrary::Entries> &nettleLibraryLoad()
{
    static const LoadedEntries<NettleLibrary::Entries> library(
        [](SharedModule &module) {
            return module.loadSystemLibrary(QStringLiteral("Libraries/nettle"), QStringLiteral("libnettle.so.8"));
        },
        [](const SharedModule &module, NettleLibrary::Entries &t) {
            // The header's names are macros for these.
            return module.resolve("nettle_des_set_key", t.setKey) && module.resolve("nettle_des_encrypt", t.encrypt)
                && module.resolve("nettle_des_decrypt", t.decrypt);
        },
        "[cipher] nothing enciphered or deciphered:");
    return library;
}

}

namespace NettleLibrary {

const Entries *entries()
{
    return nettleLibraryLoad().entries();
}

QString failure()
{
    return nettleLibraryLoad().failure();
}

}
