/*
 * Loads libXtst on first use and hands out two of its functions through a table of pointers. Both
 * public functions go through the same static loader, so whichever is called first triggers the
 * load.
 */
#include "platform/XTestLibrary.h"

#include "platform/LoadedEntries.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <type_traits>

namespace {

// The header spells these types out by hand; a mismatch with XTest.h stops the build here.
// decltype does not evaluate its operand, so no link dependency arises.
static_assert(std::is_same<decltype(XTestLibrary::Entries::queryExtension), decltype(&::XTestQueryExtension)>::value,
              "XTestQueryExtension's type");
static_assert(std::is_same<decltype(XTestLibrary::Entries::fakeKeyEvent), decltype(&::XTestFakeKeyEvent)>::value,
              "XTestFakeKeyEvent's type");

const LoadedEntries<XTestLibrary::Entries> &xTestLibraryLoad()
{
    static const LoadedEntries<XTestLibrary::Entries> library(
        [](SharedModule &module) {
            return module.loadSystemLibrary(QStringLiteral("Libraries/Xtst"), QStringLiteral("libXtst.so.6"));
        },
        [](const SharedModule &module, XTestLibrary::Entries &t) {
            // Both symbols must resolve for the load to count.
            return module.resolve("XTestQueryExtension", t.queryExtension)
                && module.resolve("XTestFakeKeyEvent", t.fakeKeyEvent);
        },
        "[keys] no keys sent:");
    return library;
}

}

namespace XTestLibrary {

const Entries *entries()
{
    return xTestLibraryLoad().entries();
}

QString failure()
{
    return xTestLibraryLoad().failure();
}

}
