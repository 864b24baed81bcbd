/*
 * Sorts a file by its suffix and hands it to the matching insert call of the board.
 * boardInsertKind looks at the path text alone, while addResToBoard also asks the file system
 * about folders and returns the kind it acted on.
 */
#include "desktop/addResToBoard.h"

#include "board/BoardManage.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

BoardInsertKind boardInsertKind(const QString &path)
{
    static const QStringList media{"avi", "wav", "mp3", "wma", "qxce", "qxcf", "asf", "vsh", "vid",
                                   "mp4", "wmv", "mov", "dat", "rm", "mkv", "rmvb", "ogg", "ape",
                                   "flac", "swf", "flv", "mpg", "vob", "3gp", "f4v"};
    static const QStringList pictures{"png", "jpg", "jpeg", "bmp", "gif"};
    static const QStringList office{"doc", "docx", "ppt", "pptx", "xlsx", "xls", "pdf"};
    if (path.isEmpty())
        return BoardInsertKind::None;
    // Only the part after the last dot counts, in lower case: "CLIP.SWF" gives "swf" and
    // "a.tar.gz" gives "gz".
    const QString suffix = QFileInfo(path).suffix().toLower();
    // "swf" must stay in the media list, since Flash is told apart only after that list has
    // matched; without it the file would go to the system.
    if (media.contains(suffix))
        return path.endsWith(QLatin1String(".swf"), Qt::CaseInsensitive) ? BoardInsertKind::Flash
                                                                          : BoardInsertKind::Media;
    // The same holds for "gif" in the picture list.
    if (pictures.contains(suffix))
        return path.endsWith(QLatin1String(".gif"), Qt::CaseInsensitive) ? BoardInsertKind::Gif
                                                                          : BoardInsertKind::Image;
    if (office.contains(suffix))
        return BoardInsertKind::Office;
    return BoardInsertKind::System;
}

BoardInsertKind addResToBoard(BoardManage *board, QWidget *boardWindow, const QString &path)
{
    if (!board)
        return BoardInsertKind::None;
    // This comes before the folder check, so a folder also ends the current drawing.
    board->cancelDrawing();
    if (QFileInfo(path).isDir())
        return BoardInsertKind::None;
    const int x = 100;
    const int y = 100;
    const BoardInsertKind kind = boardInsertKind(path);
    switch (kind) {
    case BoardInsertKind::Flash:
        board->insertFlash(path, x, y);
        break;
    case BoardInsertKind::Media:
        board->insertMedia(path, x, y);
        break;
    case BoardInsertKind::Gif:
        board->insertGif(boardWindow, path, x, y);
        break;
    case BoardInsertKind::Image:
        board->insertImage(path, QPoint(x, y));
        break;
    case BoardInsertKind::Office:
        board->insertOffice(path, x, y);
        break;
    case BoardInsertKind::System:
        // fromLocalFile turns the path into a file URL, so a drive letter is not taken for a
        // scheme.
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
        break;
    case BoardInsertKind::None:
        break;
    }
    return kind;
}
