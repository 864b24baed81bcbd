#include "desktop/AppFolders.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

void copyFolderFiles(const QString &from, const QString &to)
{
    QDir source(from);
    if (!source.exists())
        return;
    const QFileInfoList files = source.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::System);
    for (const QFileInfo &file : files) {
        if (file.isSymLink())
            continue;
        const QString target = to + QLatin1Char('/') + file.fileName();
        if (QFileInfo(target).canonicalFilePath() == file.canonicalFilePath())
            continue;
        QFile::remove(target);
        if (QFile::copy(file.filePath(), target))
            QFile::remove(file.filePath());
        else
            qWarning() << "[folders] could not move" << file.fileName() << "up";
    }
    if (source.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        QDir().rmdir(source.absolutePath());
}

bool removeDirRecursively(const QString &path)
{
    return QDir(path).removeRecursively();
}
