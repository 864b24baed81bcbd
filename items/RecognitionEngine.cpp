/*
 * Joins the recognisers to the handwriting engine: it loads resources for them, checks their calls
 * and names the engine's errors. A failed check or an unopenable resource leads to endProgram,
 * which prints the message, runs the installed recovery save once and exits without returning. The
 * engine handle is shared by the whole process, so the engine must exist before a check or a load
 * uses it.
 */
#include "items/RecognitionEngine.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

voEngine RecognitionEngineHandle = nullptr;

const RecognitionEngineLibrary::Entries &engineCalls()
{
    return *RecognitionEngineLibrary::entries();
}

namespace {
// One row of error names: the high 16 bits of a code choose the row by its base, the low 16 bits
// are the index into names. The order inside a row therefore matters.
struct ErrorNames
{
    voErrorCode base;
    std::initializer_list<const char *> names;
};

// Index 1 of 0x0102 is a resource the engine could not read as one.
const ErrorNames Names[] = {
    {0x00000000, {"NO_ERROR"}},
    {0x01000000, {"INVALID_ARGUMENT"}},
    {0x01010000, {"NO_SUCH_REFERENCE", "NO_SUCH_ENGINE", "NO_SUCH_OBJECT"}},
    {0x01020000, {"INVALID_VERSION", "INVALID_RESOURCE", "INDEX_OUT_OF_BOUNDS", "INVALID_OBJECT",
                  "INVALID_OPTION", "INVALID_SIZE", "NO_SUCH_ELEMENT"}},
    {0x01030000, {"INVALID_USER_BUFFER", "INVALID_CALLBACK"}},
    {0x01040000, {"NO_SUCH_TYPE", "TYPE_NOT_CONCRETE", "NO_SUCH_CONSTRUCTOR", "NO_SUCH_INTERFACE",
                  "NO_SUCH_PROPERTY", "READ_ONLY_PROPERTY", "UNSUPPORTED_SERIALIZATION"}},
    {0x01050000, {"REGEX_SUBEXP_IMBALANCE", "REGEX_UNMATCHED_OPEN_SET", "REGEX_UNMATCHED_OPEN_REF",
                  "REGEX_TRAILING_ESCAPE", "REGEX_INVALID_CHARACTER", "REGEX_INVALID_REFERENCE",
                  "REGEX_UNMATCHED_CLOSE_SET", "REGEX_UNMATCHED_CLOSE_REF",
                  "REGEX_UNESCAPED_OPERATOR", "INPUT_LIMIT_EXCEEDED"}},
    {0x02000000, {"INVALID_OPERATION"}},
    {0x03000000, {"INVALID_STATE"}},
    {0x03010000, {"LIMIT_EXCEEDED", "NOT_COMPILED", "MODIFICATION_ACCESS_DENIED",
                  "UNMATCHED_INPUT_UNIT"}},
    {0x03020000, {"MISSING_ALPHABET_KNOWLEDGE", "MISSING_SOURCE", "CHAR_STROKE_LIMIT_EXCEEDED"}},
    {0x03030000, {"MISSING_INDEX", "MISSING_QUERY"}},
    {0x03040000, {"MISSING_SHAPE_KNOWLEDGE", "UNMATCHED_SHAPE_SEGMENT"}},
    {0x03050000, {"MISSING_EQUATION_ALPHABET_KNOWLEDGE", "MISSING_EQUATION_GRAMMAR"}},
    {0x04000000, {"RUNTIME_ERROR", "OUT_OF_MEMORY", "IO_FAILURE", "PREMATURE_END_OF_DATA",
                  "INTERNAL_ERROR", "CANCELED"}},
};

// A static inside the function exists from its first use, so the save can be installed whatever
// the order in which other globals are set up.
EngineRecoverySave &recoverySave()
{
    static EngineRecoverySave save;
    return save;
}

// The message as specified first, so that it is out even if keeping the board fails.
[[noreturn]] void endProgram(const QByteArray &message)
{
    std::fputs(message.constData(), stderr);
    std::fflush(stderr);
    if (recoverySave()) {
        // Copied first, because the next line empties the stored function, which would otherwise
        // destroy the one about to be called.
        const EngineRecoverySave save = recoverySave();
        recoverySave() = nullptr;   // a failure while saving must not come back here
        QString kept;
        // A false return means there was no board to keep, and nothing more is printed.
        if (save(kept)) {
            if (!kept.isEmpty())
                std::fprintf(stderr, "the open board was saved to %s\n", qPrintable(kept));
            else
                std::fputs("the open board could not be saved\n", stderr);
        }
        std::fflush(stderr);
    }
    // Nothing else runs: no destructors of a half-finished recognition or of threads.
    std::_Exit(1);
}
}

const char *engineErrorName(voErrorCode code)
{
    // 0x01020001 splits into base 0x01020000 and index 1, giving INVALID_RESOURCE. An index past
    // the end of its row, such as 0x01000005, falls through to the unknown name.
    const voErrorCode base = code & 0xffff0000u;
    const voErrorCode index = code & 0xffffu;
    for (const ErrorNames &row : Names) {
        if (row.base == base && index < row.names.size())
            return row.names.begin()[index];
    }
    return "<<UNKNOWN>>";
}

void checkEngineError(bool success)
{
    if (success)
        return;
    // The engine is asked for its last error, so the check belongs directly after the call it
    // judges, before another engine call.
    const voErrorCode code = engineCalls().getError(RecognitionEngineHandle);
    endProgram(QByteArray("myscript error: ") + engineErrorName(code) + '\n');
}

QByteArray expandOriginPath(const QByteArray &path, const QByteArray &programFile)
{
    static const QByteArray Origin("${origin}");
    if (!path.startsWith(Origin))
        return path;
    // With the program at /opt/board/app, "${origin}/res/a.res" becomes "/opt/board/res/a.res":
    // the folder loses its last separator and the path brings its own. A program name without a
    // separator gives an empty folder.
    const int cut = qMax(programFile.lastIndexOf('/'), programFile.lastIndexOf('\\'));
    const QByteArray folder = cut >= 0 ? programFile.left(cut) : QByteArray();
    return folder + path.mid(Origin.size());
}

QByteArray expandOriginPath(const QByteArray &path)
{
    return expandOriginPath(path, QCoreApplication::applicationFilePath().toLocal8Bit());
}

long readResourceFile(void *buffer, size_t count, void *file)
{
    // A count below the request means the end of the file or a read error; 0 means nothing was
    // read.
    return long(std::fread(buffer, 1, count, static_cast<FILE *>(file)));
}

voReference loadEngineResource(const char *path)
{
    const QByteArray expanded = expandOriginPath(QByteArray(path));
    FILE *file = std::fopen(expanded.constData(), "rb");
    if (!file)
        endProgram(QByteArray("error: cannot load the ") + path + " file \n");
    // The engine pulls the bytes through readResourceFile during this call, so the file has to
    // stay open until it returns.
    voReference resource = engineCalls().loadObject(RecognitionEngineHandle, readResourceFile, file);
    // Closed before the check, which does not return on failure.
    std::fclose(file);
    checkEngineError(resource != nullptr);
    return resource;
}

void setEngineRecoverySave(EngineRecoverySave save)
{
    recoverySave() = std::move(save);
}
