/*
 * Empties a folder tree depth first: each call recurses into the real sub-folders, then removes
 * files and links at its own level.
 */
#include "board/delDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void delDir(QString &folder)
{
    QDir dir(folder);
    // QDir reads an empty path as the current directory, whose files would otherwise be removed.
    if (folder.isEmpty() || !dir.exists())
        return;
    const QStringList subFolders =
        dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks);
    for (const QString &name : subFolders) {
        QString path = QStringLiteral("%1/%2").arg(folder, name);
        delDir(path);
    }
    // Links of any kind are removed as entries, never followed.
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries) {
        // Directories are listed only so that links to them turn up; real ones are skipped here.
        if (entry.isSymLink() || !entry.isDir())
            QFile::remove(QStringLiteral("%1/%2").arg(folder, entry.fileName()));
    }
}
