/*
 * Finds the recognition engine's functions at run time and hands them out as one table. The first
 * call to entries() or failure() loads the module and resolves its symbols; later calls read the
 * same kept result, be it the table or the reason for its absence.
 */
#include "items/RecognitionEngineLibrary.h"

#include "platform/LoadedEntries.h"

#include <QCoreApplication>

namespace {

// The chain stops at the first symbol not found and returns false, so a library lacking even one
// entry counts as a failed load and its table is not complete.
bool recognitionEngineResolve(const SharedModule &module, RecognitionEngineLibrary::Entries &t)
{
    return module.resolve("voCreateEngine", t.createEngine)
        && module.resolve("voDestroyEngine", t.destroyEngine)
        && module.resolve("voCreateObject", t.createObject)
        && module.resolve("voCreateObjectEx", t.createObjectEx)
        && module.resolve("voLoadObject", t.loadObject)
        && module.resolve("voGetInterface", t.getInterface)
        && module.resolve("voGetType", t.getType)
        && module.resolve("voAcquireObject", t.acquireObject)
        && module.resolve("voReleaseObject", t.releaseObject)
        && module.resolve("voGetError", t.getError);
}

const LoadedEntries<RecognitionEngineLibrary::Entries> &recognitionEngineLoad()
{
    // Initialised once, even when several threads make the first call together.
    static const LoadedEntries<RecognitionEngineLibrary::Entries> library(
        [](SharedModule &module) {
            return module.loadProgramModule(QStringLiteral("Libraries/MyScriptEngine"),
                                            QStringLiteral("libMyScriptEngine.so"));
        },
        recognitionEngineResolve, "[recognition] no shapes or equations recognised:");
    return library;
}

}

namespace RecognitionEngineLibrary {

const Entries *entries()
{
    return recognitionEngineLoad().entries();
}

QString failure()
{
    return recognitionEngineLoad().failure();
}

QString missingText()
{
    // Translated at each call, so the text follows the translator installed at that moment; asking
    // for it loads nothing.
    return QCoreApplication::translate("RecognitionEngineLibrary",
                                       "Handwriting cannot be recognised: the recognition engine "
                                       "(libMyScriptEngine.so) is missing or cannot be loaded.");
}

}
