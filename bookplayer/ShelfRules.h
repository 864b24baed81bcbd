#ifndef SHELFRULES_H
#define SHELFRULES_H

#include <QString>
#include <QStringList>

// The bookshelf's decisions that need no window: where its settings lie, the two forms
// of its "list", book names as folder names, captions and pages of 15.
namespace ShelfRules {

constexpr int PageSize = 15;
constexpr int CaptionLength = 13;

// "info.ini" beside the data folder, in the data folder's parent.
QString infoIniPath(const QString &dataPath);

// A name the shelf may use as a folder and file name: not empty, no separator, no
// "..", no "*" (the list's separator), not ".".
bool isPlainBookName(const QString &name);

// "list" as readers take it: split on "*", the first of duplicates kept, empty parts and
// names that are no plain folder names left out.
QStringList splitList(const QString &list);
// The form built from the subfolders ("A*B*") and the form every other write uses ("*A*B*").
QString folderList(const QStringList &names);
QString savedList(const QStringList &names);

// The cover view's caption: the first 13 characters and "." for a longer name.
QString caption(const QString &name);
QString coverPath(const QString &folder, const QString &name);
QString bookFile(const QString &folder, const QString &name);

// Pages of the cover view count from 1; a row of -1 (none current) gives 0.
int pageOfRow(int row);
int pageCount(int itemCount);
// Wheel steps one page forward or back takes from the current row (-1: none).
int nextSteps(int row);
int preSteps(int row);

}

#endif
