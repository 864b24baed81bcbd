#ifndef LUMARETRULES_H
#define LUMARETRULES_H

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

class Tb3File;

// The lesson reader's decisions that need no window.
namespace LumaretRules {

// Display modes of the texts: both, English only, Chinese only.
enum DisplayMode { BothTexts = 0, EnglishOnly = 1, ChineseOnly = 2 };

// A sentence's tree label from its plain text 1 (GBK): a span between two '/' and the
// slashes themselves become one space.
QString sentenceLabel(const QByteArray &plainText);

// Bit 0 previous, 1 next, 2 same level, 3 next sibling, 4 parent, 5 lower.
uint16_t navMask(const Tb3File &book, int current);

// Where key "2" … "7" leads from current; -1 when it leads nowhere.
int navigationTarget(const Tb3File &book, int current, int key);

int nextDisplayMode(int mode);

// Recorded bytes for a follow-read of that many seconds, bounded by the buffer.
uint32_t followRecordLength(uint32_t seconds);
constexpr uint32_t RecordBufferBytes = 5898240;
constexpr uint32_t RecordBytesPerSecond = 196608;

// The book folder as given on the command line, with '/' separators.
QString bookFolder(const QString &argument);

// One line of the list file as a book name: trailing CR and LF dropped, read as UTF-8
// when it is valid UTF-8, else as GBK. Empty for a line that names no book or a name
// that could leave the folder.
QString listLineName(const QByteArray &line);

// The existing books the folder's list file names, in file order.
QStringList readBookList(const QString &folder);

// The folder's cover picture: <folder>/<last component>.JPG, or a file of that name in
// another letter case; empty when there is none.
QString coverPicturePath(const QString &folder);

// The name a book shows under: its file name without ".cvs".
QString bookTitle(const QString &path);
}

#endif
