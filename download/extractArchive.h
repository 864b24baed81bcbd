#ifndef EXTRACTARCHIVE_H
#define EXTRACTARCHIVE_H

#include <QString>

// Unpacks an archive with 7-Zip into the target folder and blocks the caller until it
// ends. -1: no archive at that path, or 7-Zip crashed; -2: 7-Zip could not start;
// otherwise 7-Zip's exit code (0 success). An archive whose entries would land outside
// the target (absolute paths, "..", devices, links leading out) is refused with
// ExtractRefused before anything is written. An empty target unpacks into the tool
// folder; a relative one below it. The process's current folder is never used.
int extractArchive(const QString &archivePath, const QString &targetFolder);

// 7-Zip's own code for a fatal error, also given to an archive refused by its listing.
constexpr int ExtractRefused = 2;

// Makes sure the tool folder ("temp" of the application folder) holds the stored 7-Zip
// files; a file already there is kept as it is.
void ensureSevenZipTools();
// The tool folder: "temp" of the application folder, or the application folder itself
// when "temp" cannot be made.
QString sevenZipToolFolder();

#endif
