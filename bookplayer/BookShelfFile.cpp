// The shelf's data folder and its settings file "info.ini".
#include "bookplayer/Book.h"

#include "bookplayer/ShelfRules.h"

#include <QDir>
#include <QFile>
#include <QSettings>

namespace {
const QString BookModeKey = QStringLiteral("bookshelfMode");
const QString BookListKey = QStringLiteral("list");
const QString BookEditMode = QStringLiteral("BSMEdtMode");
const QString BookNormalMode = QStringLiteral("BSMNormalMode");
}

// A missing data folder leaves dirNames empty. Names that isPlainBookName refuses are left out,
// and NoSort keeps the order in which the system lists the folders.
void Book::scanBookFolders()
{
    dirNames.clear();
    const QDir folder(m_dataPath);
    if (!folder.exists())
        return;
    for (const QString &name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort)) {
        if (ShelfRules::isPlainBookName(name))
            dirNames << name;
    }
}

// Uses dirNames, so scanBookFolders has to run before it. Without a settings file it writes one in
// normal mode with all the folders found.
void Book::loadShelf()
{
    allBookNames.clear();
    bookNames.clear();
    const QString path = infoFile();
    if (!QFile::exists(path)) {
        QSettings info(path, QSettings::IniFormat);
        info.setValue(BookModeKey, BookNormalMode);
        shelfMode = 0;
        info.setValue(BookListKey, ShelfRules::folderList(dirNames));
        allBookNames = bookNames = dirNames;
        return;
    }
    QSettings info(path, QSettings::IniFormat);
    const QString mode = info.value(BookModeKey).toString();
    // Any other value leaves shelfMode as it was.
    if (mode == BookEditMode)
        shelfMode = 1;
    else if (mode == BookNormalMode)
        shelfMode = 0;
    // A file without the key is taken like an empty list: rebuilt from the folders.
    allBookNames = bookNames = ShelfRules::splitList(info.value(BookListKey).toString());
    if (bookNames.isEmpty()) {
        info.setValue(BookListKey, ShelfRules::folderList(dirNames));
        // Read back through splitList, so the names in memory have the same form as after the next
        // start.
        allBookNames = bookNames = ShelfRules::splitList(info.value(BookListKey).toString());
    }
}

void Book::saveShelfMode()
{
    QSettings info(infoFile(), QSettings::IniFormat);
    info.setValue(BookModeKey, shelfMode == 1 ? BookEditMode : BookNormalMode);
}

void Book::saveShelfList()
{
    const QString path = infoFile();
    // Checked first because writing through QSettings would create the file.
    if (!QFile::exists(path))
        return;
    QSettings info(path, QSettings::IniFormat);
    // During a search bookNames holds only the matches, so the full list is written instead.
    info.setValue(BookListKey, ShelfRules::savedList(searchActive == 1 ? allBookNames : bookNames));
}
