#include "platform/XTestLibrary.h"

#include "platform/SharedModule.h"

#include <QDebug>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <type_traits>

namespace {

static_assert(std::is_same<decltype(XTestLibrary::Entries::queryExtension), decltype(&::XTestQueryExtension)>::value,
              "XTestQueryExtension's type");
static_assert(std::is_same<decltype(XTestLibrary::Entries::fakeKeyEvent), decltype(&::XTestFakeKeyEvent)>::value,
              "XTestFakeKeyEvent's type");

QString xTestLibraryFailure;

const XTestLibrary::Entries *xTestLibraryLoad()
{
    static XTestLibrary::Entries t;
    static SharedModule module;
    if (!module.loadSystemLibrary(QStringLiteral("Libraries/Xtst"), QStringLiteral("libXtst.so.6"))) {
        xTestLibraryFailure = module.errorString();
        qWarning().noquote() << "[keys] no keys sent:" << xTestLibraryFailure;
        return nullptr;
    }
    const bool all = module.resolve("XTestQueryExtension", t.queryExtension)
        && module.resolve("XTestFakeKeyEvent", t.fakeKeyEvent);
    if (!all) {
        xTestLibraryFailure = module.fileName() + QStringLiteral(" lacks entry points");
        qWarning().noquote() << "[keys] no keys sent:" << xTestLibraryFailure;
        return nullptr;
    }
    return &t;
}

}

namespace XTestLibrary {

const Entries *entries()
{
    static const Entries *const loaded = xTestLibraryLoad();
    return loaded;
}

QString failure()
{
    return entries() ? QString() : xTestLibraryFailure;
}

}
