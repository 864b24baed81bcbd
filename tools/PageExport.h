#ifndef PAGEEXPORT_H
#define PAGEEXPORT_H

#include <QString>
#include <QStringList>
#include <QVector>

// The page export's program-wide settings and its PowerPoint writer. The board window
// sets the file (exportFileName, plain), the page ids and the count on the GUI thread
// before the export thread starts; the writer reads only these copies.

// The ids of the board's pages in page order, copied at the moment of the call.
void setExportPageIds(const QVector<int> &ids);
void setExportPageCount(int count);
int exportPageCount();

// "<WorkDirPath>tmp/backgroundView<id>.png" of the first exportPageCount pages that have
// a picture, in page order.
QStringList exportPageImages();

// Writes the presentation to exportFileName: 0 when it was written, 1 when not (the
// reason goes to the log; an old file at the target stays as it was).
int exportPagesToPowerPoint();

#endif
