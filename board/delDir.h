#ifndef DELDIR_H
#define DELDIR_H

#include <QString>

// Removes every file below a folder, in every sub-folder; the folders themselves stay.
// A linked folder is not followed: only the link goes.
void delDir(QString &folder);

#endif
