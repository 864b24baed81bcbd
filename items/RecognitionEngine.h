#ifndef RECOGNITIONENGINE_H
#define RECOGNITIONENGINE_H

#include "items/RecognitionEngineLibrary.h"
#include "recognition/MyScriptEngine.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <functional>

// The board's glue around the recognition engine. A recognition creates the engine, its
// objects and resources at its start and destroys them all at its end; a failed engine
// call that the recognisers check, or a missing resource, ends the program (exit code 1)
// after writing the open board to a recovery file.

// The one engine handle of the process; null between recognitions.
extern voEngine RecognitionEngineHandle;

// The engine's entry points; only once a recognition has made its engine (which needs
// RecognitionEngineLibrary::entries()).
const RecognitionEngineLibrary::Entries &engineCalls();

// Returns when success is set; otherwise writes "myscript error: <name>\n" for the
// engine's last error to the standard error stream and ends the program.
void checkEngineError(bool success);
// The resource file at path ("${origin}" allowed), loaded by the engine. A file that
// cannot be opened ends the program after "error: cannot load the <path> file \n".
voReference loadEngineResource(const char *path);
// The engine's read function over an open FILE.
long readResourceFile(void *buffer, size_t count, void *file);
// path with a leading "${origin}" replaced by the folder of programFile (cut at its last
// '/' or '\', which is dropped); any other path unchanged.
QByteArray expandOriginPath(const QByteArray &path, const QByteArray &programFile);
// The same for this program.
QByteArray expandOriginPath(const QByteArray &path);
// The name of an engine error code, "<<UNKNOWN>>" for a code the engine does not have.
const char *engineErrorName(voErrorCode code);

// What writes the open board somewhere safe before a fatal engine error ends the program:
// false when there is no board; otherwise path is the file written, empty when the
// writing failed. The board controller installs it.
using EngineRecoverySave = std::function<bool(QString &path)>;
void setEngineRecoverySave(EngineRecoverySave save);

#endif
