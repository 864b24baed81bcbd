#include "main/ZipLibrary.h"

#include "platform/SharedModule.h"

#include <QCoreApplication>
#include <QDebug>

namespace {

// The module where the installation says, else beside the program's own file, else by its
// name the way the system finds libraries. Never unloaded; the export thread may be the
// first to ask.
ZipEntryWrite zipLibraryEntry()
{
    static const ZipEntryWrite entry = [] {
        static SharedModule module;
        if (!module.loadProgramModule(QStringLiteral("Libraries/ZipEntry"), QStringLiteral("libZipEntry.so"))) {
            qWarning().noquote() << "[zip] no zip files:" << module.errorString();
            return ZipEntryWrite(nullptr);
        }
        const auto found = reinterpret_cast<ZipEntryWrite>(module.resolve("zipEntryWrite"));
        if (!found)
            qWarning() << "[zip] no entry point zipEntryWrite in" << module.fileName();
        return found;
    }();
    return entry;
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
