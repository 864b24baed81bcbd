/*
 * Binds the zinnia entry points at run time and hands them out as one table of function pointers.
 * Both public functions go through the same loader object, so the table and the failure text come
 * from a single load attempt. Callers have to test the table for null before they use it.
 */
#include "recognition/ZinniaLibrary.h"

#include "platform/LoadedEntries.h"

namespace {

// The chain stops at the first name that does not resolve, so a library lacking one function
// counts as failed rather than giving a table with holes.
bool zinniaLibraryResolve(const SharedModule &module, ZinniaLibrary::Entries &t)
{
    return module.resolve("zinnia_recognizer_new", t.recognizer_new)
        && module.resolve("zinnia_recognizer_destroy", t.recognizer_destroy)
        && module.resolve("zinnia_recognizer_open", t.recognizer_open)
        && module.resolve("zinnia_recognizer_classify", t.recognizer_classify)
        && module.resolve("zinnia_character_new", t.character_new)
        && module.resolve("zinnia_character_destroy", t.character_destroy)
        && module.resolve("zinnia_character_set_width", t.character_set_width)
        && module.resolve("zinnia_character_set_height", t.character_set_height)
        && module.resolve("zinnia_character_add", t.character_add)
        && module.resolve("zinnia_result_size", t.result_size)
        && module.resolve("zinnia_result_value", t.result_value)
        && module.resolve("zinnia_result_destroy", t.result_destroy);
}

// The static local is built on the first call, and C++ makes that happen once even when threads
// race for it.
const LoadedEntries<ZinniaLibrary::Entries> &zinniaLibraryLoad()
{
    static const LoadedEntries<ZinniaLibrary::Entries> library(
        [](SharedModule &module) {
            return module.loadSystemLibrary(QStringLiteral("Libraries/zinnia"), QStringLiteral("libzinnia.so.0"));
        },
        zinniaLibraryResolve, "[handwriting] no characters recognised:");
    return library;
}

}

namespace ZinniaLibrary {

const Entries *entries()
{
    return zinniaLibraryLoad().entries();
}

QString failure()
{
    return zinniaLibraryLoad().failure();
}

}
