#ifndef PREPARETMPFOLDER_H
#define PREPARETMPFOLDER_H

#include <QString>

// Makes sure "tmp" exists under workDir and holds no files; sub-folders stay.
void prepareTmpFolder(const QString &workDir);

#endif
