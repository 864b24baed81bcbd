#include "main/ZipLibrary.h"

#include "platform/LoadedEntries.h"

#include <QCoreApplication>

namespace {

// The module where the installation says, else beside the program's own file, else by its
// name the way the system finds libraries. Never unloaded; the export thread may be the
// first to ask.
ZipEntryWrite zipLibraryEntry()
{
    struct Entries
    {
        ZipEntryWrite entry = nullptr;
    };
    static const LoadedEntries<Entries> library(
        [](SharedModule &module) {
            return module.loadProgramModule(QStringLiteral("Libraries/ZipEntry"), QStringLiteral("libZipEntry.so"));
        },
        [](const SharedModule &module, Entries &t) { return module.resolve("zipEntryWrite", t.entry); },
        "[zip] no zip files:");
    return library.entries() ? library.entries()->entry : nullptr;
}

}

QByteArray ZipLibrary::zip(const QVector<ZipEntryFile> &files, QString *error)
{
    const ZipEntryWrite entry = zipLibraryEntry();
    if (!entry) {
        if (error)
            *error = missingText();
        return QByteArray();
    }
    QByteArray bytes;
    QString reason;
    if (!entry(&files, &bytes, &reason)) {
        if (error)
            *error = reason;
        return QByteArray();
    }
    return bytes;
}

bool ZipLibrary::available()
{
    return zipLibraryEntry() != nullptr;
}

QString ZipLibrary::missingText()
{
    return QCoreApplication::translate("ZipLibrary",
                                       "PowerPoint files cannot be written: the zip module (libZipEntry.so) is "
                                       "missing or cannot be loaded.");
}
