/*
 * Names the copies of pictures kept in the page folder and decodes picture files within fixed
 * limits. A new name starts from the folder's picture count and is then tested against the disk,
 * while reading checks the size the file declares before decoding any pixels.
 */
#include "items/PageFolderFiles.h"

#include "board/MessageBoxCount.h"
#include "main/ProgramGlobals.h"
#include "platform/PromptService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace {
const qint64 MaxPictureSide = 16384;
// 16384 x 4096 meets both limits exactly; one more row exceeds this one.
const qint64 MaxPicturePixels = qint64(8192) * 8192;
}

QString pageFolderPath()
{
    return WorkDirPath + QStringLiteral("tmp/");
}

int pageFolderPictureCount(const QString &folder)
{
    static const QStringList patterns = {
        QStringLiteral("*.BMP"), QStringLiteral("*.bmp"), QStringLiteral("*.PNG"),
        QStringLiteral("*.png"), QStringLiteral("*.JPG"), QStringLiteral("*.jpg"),
        QStringLiteral("*.TIF"), QStringLiteral("*.tif"), QStringLiteral("*.GIF"),
        QStringLiteral("*.gif")};
    QDir dir(folder);
    dir.setNameFilters(patterns);
    dir.setSorting(QDir::NoSort);
    // A missing folder lists nothing and counts as 0.
    return int(dir.entryList().size());
}

QString freePageFolderName(const QString &folder, const QString &name)
{
    int n = pageFolderPictureCount(folder);
    QString path = QStringLiteral("%1%2%3").arg(folder).arg(n).arg(name);
    // The count can fall behind the numbers in use once a copy is deleted: with 3 pictures and
    // "3a.png" present, "4a.png" is tried next.
    while (QFileInfo::exists(path))
        path = QStringLiteral("%1%2%3").arg(folder).arg(++n).arg(name);
    return path;
}

QString nameAfterLastSlash(const QString &path)
{
    // Without a slash lastIndexOf gives -1, so the cut starts at 0.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

bool pictureSizeAllowed(const QSize &size)
{
    const qint64 w = size.width();
    const qint64 h = size.height();
    return w > 0 && h > 0 && w <= MaxPictureSide && h <= MaxPictureSide
           && w * h <= MaxPicturePixels;
}

QImage readBoundedPicture(const QString &path, const QSize &size)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return QImage();
    QImageReader reader(path);
    // A format that cannot tell its size beforehand reports an invalid one and is refused here
    // too.
    if (!pictureSizeAllowed(reader.size()))
        return QImage();
    // The default QSize is invalid and means full size; a zero side is valid but empty, and gives
    // a null image.
    if (size.isValid()) {
        if (size.isEmpty())
            return QImage();
        reader.setScaledSize(size);
    }
    return reader.read();
}

void reportPageFolderCopyFailure(const QString &copy)
{
    qWarning("picture copy not written: %s", qPrintable(copy));
    setMessageBoxActive(true);
    PromptService::message(
        nullptr, QMessageBox::Warning, QCoreApplication::translate("PageFolderFiles", "error"),
        QCoreApplication::translate(
            "PageFolderFiles",
            "The picture could not be copied into the board's folder.\n"
            "It is shown now, but it will be missing when the page is opened again."));
    setMessageBoxActive(false);
}
