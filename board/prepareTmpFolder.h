#ifndef PREPARETMPFOLDER_H
#define PREPARETMPFOLDER_H

#include <QString>

// Makes sure "tmp" exists under workDir and holds no files; sub-folders stay. The files
// are set aside and removed in the background, at once or, with removeLater, when
// removeDiscardedTmpFiles is called (a board being opened does it once its page is up).
void prepareTmpFolder(const QString &workDir, bool removeLater = false);
void removeDiscardedTmpFiles(const QString &workDir);

#endif
