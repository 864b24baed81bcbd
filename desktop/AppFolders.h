#ifndef APPFOLDERS_H
#define APPFOLDERS_H

#include <QString>

// Moves every plain file directly inside `from` (hidden ones too, links not) into `to`,
// replacing a file of the same name there. Each file is copied beside its target and
// renamed over it, and its source goes only then: a failed copy keeps both. Sub-folders
// are not entered; `from` is removed when it is left empty.
void copyFolderFiles(const QString &from, const QString &to);
// Removes the folder and everything below it without following any link (a link is
// removed, never what it points to). False when the folder is missing or anything stayed.
bool removeDirRecursively(const QString &path);
// Uninstalls the folder of an application: `appDir`/`name` with everything below it, only
// when `name` is a plain name and the folder really lies directly inside `appDir`. A
// name that is a symbolic link is unlinked, never followed. False when nothing went.
bool removeAppFolder(const QString &appDir, const QString &name);

#endif
