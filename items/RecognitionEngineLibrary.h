#ifndef RECOGNITIONENGINELIBRARY_H
#define RECOGNITIONENGINELIBRARY_H

#include "recognition/MyScriptEngine.h"

#include <QString>

// The recognition engine (with zinnia under it) serves only the shape pen and the
// equation panel, never the first window. The program does not link it: the first
// recognition loads libMyScriptEngine.so and it stays loaded. Where it cannot be loaded,
// entries() is null, the reason is logged once, and recognitions do not start.
namespace RecognitionEngineLibrary {

struct Entries
{
    decltype(&::voCreateEngine) createEngine = nullptr;
    decltype(&::voDestroyEngine) destroyEngine = nullptr;
    decltype(&::voCreateObject) createObject = nullptr;
    decltype(&::voCreateObjectEx) createObjectEx = nullptr;
    decltype(&::voLoadObject) loadObject = nullptr;
    decltype(&::voGetInterface) getInterface = nullptr;
    decltype(&::voGetType) getType = nullptr;
    decltype(&::voAcquireObject) acquireObject = nullptr;
    decltype(&::voReleaseObject) releaseObject = nullptr;
    decltype(&::voGetError) getError = nullptr;
};

// The entry points, loading the engine on the first call: the file the setting
// "Libraries/MyScriptEngine" names, else the one beside the program, else the system's.
// Null where it is missing.
const Entries *entries();
QString failure();
// What the teacher is told where the engine is missing.
QString missingText();

}

#endif
