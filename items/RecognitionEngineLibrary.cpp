#include "items/RecognitionEngineLibrary.h"

#include "platform/SharedModule.h"

#include <QCoreApplication>
#include <QDebug>

namespace {

QString recognitionEngineFailure;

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

const RecognitionEngineLibrary::Entries *recognitionEngineLoad()
{
    static RecognitionEngineLibrary::Entries t;
    static SharedModule module;
    if (!module.loadProgramModule(QStringLiteral("Libraries/MyScriptEngine"),
                                  QStringLiteral("libMyScriptEngine.so"))) {
        recognitionEngineFailure = module.errorString();
        qWarning().noquote() << "[recognition] no shapes or equations recognised:" << recognitionEngineFailure;
        return nullptr;
    }
    if (!recognitionEngineResolve(module, t)) {
        recognitionEngineFailure = module.fileName() + QStringLiteral(" lacks entry points");
        qWarning().noquote() << "[recognition] no shapes or equations recognised:" << recognitionEngineFailure;
        return nullptr;
    }
    return &t;
}

}

namespace RecognitionEngineLibrary {

const Entries *entries()
{
    static const Entries *const loaded = recognitionEngineLoad();
    return loaded;
}

QString failure()
{
    return entries() ? QString() : recognitionEngineFailure;
}

QString missingText()
{
    return QCoreApplication::translate("RecognitionEngineLibrary",
                                       "Handwriting cannot be recognised: the recognition engine "
                                       "(libMyScriptEngine.so) is missing or cannot be loaded.");
}

}
