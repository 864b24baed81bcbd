#ifndef APPFOLDERS_H
#define APPFOLDERS_H

#include <QString>

// Moves every plain file directly inside `from` (hidden ones too, links not) into `to`,
// replacing a file of the same name there; a source goes only once its copy is made.
// Sub-folders are not entered; `from` is removed when it is left empty.
void copyFolderFiles(const QString &from, const QString &to);
// Removes the folder and everything below it.
bool removeDirRecursively(const QString &path);

#endif
