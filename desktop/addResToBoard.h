#ifndef ADDRESTOBOARD_H
#define ADDRESTOBOARD_H

#include <QString>

class BoardManage;
class QWidget;

// Which board item a downloaded file becomes, by its suffix.
enum class BoardInsertKind { None, Flash, Media, Gif, Image, Office, System };
BoardInsertKind boardInsertKind(const QString &path);

// Puts a downloaded file on the board at (100, 100): Flash, media, animated picture,
// picture or office item by its kind; any other file opens through the system. Whatever
// was being drawn is dropped first. A folder, or no board, inserts nothing.
BoardInsertKind addResToBoard(BoardManage *board, QWidget *boardWindow, const QString &path);

#endif
