#include "cloud/NettleLibrary.h"

#include "platform/SharedModule.h"

#include <QDebug>

namespace {

QString nettleLibraryFailure;

const NettleLibrary::Entries *nettleLibraryLoad()
{
    static NettleLibrary::Entries t;
    static SharedModule module;
    if (!module.loadSystemLibrary(QStringLiteral("Libraries/nettle"), QStringLiteral("libnettle.so.8"))) {
        nettleLibraryFailure = module.errorString();
        qWarning().noquote() << "[cipher] nothing enciphered or deciphered:" << nettleLibraryFailure;
        return nullptr;
    }
    // The header's names are macros for these.
    const bool all = module.resolve("nettle_des_set_key", t.setKey)
        && module.resolve("nettle_des_encrypt", t.encrypt)
        && module.resolve("nettle_des_decrypt", t.decrypt);
    if (!all) {
        nettleLibraryFailure = module.fileName() + QStringLiteral(" lacks entry points");
        qWarning().noquote() << "[cipher] nothing enciphered or deciphered:" << nettleLibraryFailure;
        return nullptr;
    }
    return &t;
}

}

namespace NettleLibrary {

const Entries *entries()
{
    static const Entries *const loaded = nettleLibraryLoad();
    return loaded;
}

QString failure()
{
    return entries() ? QString() : nettleLibraryFailure;
}

}
