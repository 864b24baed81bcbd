/*
 * Builds a zip in memory from a list of files and hands over its bytes only after the archive has
 * closed without error.
 */
#include "zipentry/ZipEntry.h"

#include <KZip>

#include <QBuffer>

#include <type_traits>

extern "C" __attribute__((visibility("default"))) bool zipEntryWrite(const QVector<ZipEntryFile> *files,
                                                                      QByteArray *zip, QString *error)
{
    QBuffer buffer;
    KZip archive(&buffer);
    if (!archive.open(QIODevice::WriteOnly)) {
        *error = archive.errorString();
        return false;
    }
    for (const ZipEntryFile &file : *files) {
        // Applies to the files written after it, so it is set anew for each one.
        archive.setCompression(file.deflated ? KZip::DeflateCompression : KZip::NoCompression);
        if (!archive.writeFile(file.name, file.data)) {
            *error = archive.errorString();
            return false;
        }
    }
    // Closing writes the zip's central directory; until then the buffer is not a complete zip.
    if (!archive.close()) {
        *error = archive.errorString();
        return false;
    }
    *zip = buffer.data();
    return true;
}

static_assert(std::is_same<decltype(&zipEntryWrite), ZipEntryWrite>::value,
              "the entry point and its shared type differ");
