#ifndef EXTRACTARCHIVE_H
#define EXTRACTARCHIVE_H

#include <QString>

// Unpacks an archive with 7-Zip into the target folder and answers 7-Zip's exit code;
// -1 when the archive does not exist or 7-Zip could not run. Blocks the caller.
int extractArchive(const QString &archivePath, const QString &targetFolder);

#endif
