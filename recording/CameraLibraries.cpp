/*
 * Loads the camera module on demand and hands out its functions as two tables of pointers, one for
 * preview and one for capture. Both tables come from the same module handle, and each is filled
 * once, at the first call of its accessor. A failed load leaves the pointers null, which callers
 * see through loaded().
 */
#include "recording/CameraLibraries.h"

#include "platform/ProgramLauncher.h"

#include <QDebug>
#include <QLibrary>

namespace {
// The entry module beside the program (or where the installation says), else by its name
// the way the system finds libraries. It stays loaded to the end: objects it made live on.
QLibrary *cameraEntryModule()
{
    static QLibrary module;
    // The static initialiser runs once, so a failure is remembered too: later calls return null
    // without trying again.
    static const bool loaded = [] {
        module.setFileName(ProgramLauncher::libraryFile(QStringLiteral("CameraEntry.dll")));
        if (module.load())
            return true;
        // The first error is kept here because the second load replaces errorString(), and the
        // warning names both attempts.
        const QString besideError = module.errorString();
        module.setFileName(QStringLiteral("CameraEntry"));
        if (module.load())
            return true;
        qWarning().noquote() << "[camera] no camera libraries:" << besideError << "/" << module.errorString();
        return false;
    }();
    return loaded ? &module : nullptr;
}

// Function is deduced from the table field, so the cast follows the signature declared there.
// Nothing verifies it against the module: a changed export needs the same change in the header. A
// missing symbol stores null, and the table's loaded() turns false.
template<typename Function>
void resolveCameraEntry(QLibrary *module, const char *symbol, Function *entry)
{
    *entry = reinterpret_cast<Function>(module->resolve(symbol));
    if (!*entry)
        qWarning() << "[camera] no entry point" << symbol << "in" << module->fileName();
}
}

const CameraPreviewLibrary &cameraPreviewLibrary()
{
    static const CameraPreviewLibrary table = [] {
        CameraPreviewLibrary t;
        if (QLibrary *module = cameraEntryModule()) {
            resolveCameraEntry(module, "quadrivoPreviewCreate", &t.create);
            resolveCameraEntry(module, "quadrivoPreviewInitVideoWin", &t.initVideoWin);
            resolveCameraEntry(module, "quadrivoPreviewChoose", &t.choose);
        }
        return t;
    }();
    return table;
}

const CameraCaptureLibrary &cameraCaptureLibrary()
{
    // A static local is initialised once even if threads race to it, and the table is const from
    // then on.
    static const CameraCaptureLibrary table = [] {
        CameraCaptureLibrary t;
        if (QLibrary *module = cameraEntryModule()) {
            resolveCameraEntry(module, "quadrivoCaptureCreate", &t.create);
            resolveCameraEntry(module, "quadrivoCaptureDestroy", &t.destroy);
            resolveCameraEntry(module, "quadrivoCaptureInitVideoWin", &t.initVideoWin);
            resolveCameraEntry(module, "quadrivoCaptureSetDevice", &t.setDevice);
            resolveCameraEntry(module, "quadrivoCaptureStart", &t.start);
            resolveCameraEntry(module, "quadrivoCaptureStop", &t.stop);
        }
        return t;
    }();
    return table;
}

void CameraCaptureDelete::operator()(QuadrivoCapture *capture) const
{
    // destroy is called without a test of its own, so a capture object must come from a table
    // whose loaded() was true.
    if (capture)
        cameraCaptureLibrary().destroy(capture);
}
