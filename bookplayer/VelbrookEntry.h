#ifndef VELBROOKENTRY_H
#define VELBROOKENTRY_H

#include <QStringList>

#include <memory>

class Book;
class QCoreApplication;

// The steps of the program's start that tests walk as the program does.
namespace VelbrookEntry {
// Records the screen size and installs the toolkit's and the program's Chinese texts.
void prepare(QCoreApplication &app);
// Creates the shelf on the current folder and opens the first book of the folder named
// by the arguments in its reader, shown. Null, after telling the user, when there is none.
std::unique_ptr<Book> open(const QString &current, const QStringList &arguments);
}

#endif
