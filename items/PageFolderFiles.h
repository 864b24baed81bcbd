#ifndef PAGEFOLDERFILES_H
#define PAGEFOLDERFILES_H

#include <QImage>
#include <QSize>
#include <QString>

// The own copies picture and animated-picture items keep in the board's page folder,
// and the bounded reading of pictures from files.

// WorkDirPath + "tmp/".
QString pageFolderPath();
// How many entries of the folder match the picture patterns (bmp, png, jpg, tif, gif in
// either case).
int pageFolderPictureCount(const QString &folder);
// folder + N + name, N the picture count at first and rising while that file exists, so
// no earlier copy is ever overwritten.
QString freePageFolderName(const QString &folder, const QString &name);
// The part of a path after its last "/", the whole path when it has none.
QString nameAfterLastSlash(const QString &path);

// Pictures larger than this are refused before they are decoded.
bool pictureSizeAllowed(const QSize &size);
// The file's picture, scaled to size when that is given (ignoring the aspect ratio,
// smooth); an empty picture when the file is no picture or too large.
QImage readBoundedPicture(const QString &path, const QSize &size = QSize());

// Tells the user that the picture could not be kept with the board.
void reportPageFolderCopyFailure(const QString &copy);

#endif
