#ifndef ZIPLIBRARY_H
#define ZIPLIBRARY_H

#include "zipentry/ZipEntry.h"

#include <QByteArray>
#include <QString>
#include <QVector>

// KArchive, with the compression libraries it brings, is needed only when a PowerPoint
// export is written. The program does not link it: the module ZipEntry, which does, is
// loaded the first time a zip is made and stays loaded.
class ZipLibrary
{
public:
    // The files, in order, as the bytes of a zip; empty with error set where the zip
    // cannot be made or the module cannot be loaded.
    static QByteArray zip(const QVector<ZipEntryFile> &files, QString *error = nullptr);

    // Loads the module on the first call; whether its entry point is there.
    static bool available();
    // What the teacher is told where the module is missing.
    static QString missingText();
};

#endif
