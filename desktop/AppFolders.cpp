/*
 * Moves files between folders and deletes folder trees, checking for symbolic links so that work
 * stays inside the named folder. A move is a copy, a rename and then a removal of the source, in
 * that order, so a failure at one step leaves the source in place. Uninstalling first proves where
 * the folder really lies, then hands its resolved path to the recursive removal.
 */
#include "desktop/AppFolders.h"

#include "download/DownloadRules.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

// Copies beside the target first, so a half-written copy never takes the target's place.
bool appFoldersReplaceWithCopy(const QString &source, const QString &target)
{
    const QString part = target + QStringLiteral(".part");
    // QFile::copy refuses to overwrite, so a part file left by an interrupted run would block this
    // copy.
    QFile::remove(part);
    if (!QFile::copy(source, part)) {
        QFile::remove(part);
        return false;
    }
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(part);
        return false;
    }
    return true;
}

}

void copyFolderFiles(const QString &from, const QString &to)
{
    QDir source(from);
    if (!source.exists())
        return;
    const QString target = QString(to).replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QFileInfoList files = source.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo &file : files) {
        if (file.isSymLink() || !file.isFile())
            continue;
        const QString into = target + QLatin1Char('/') + file.fileName();
        // When both folders are the same, the source is its own target, and the removal after the
        // copy would delete the only file.
        if (QFileInfo(into).canonicalFilePath() == file.canonicalFilePath())
            continue;
        if (appFoldersReplaceWithCopy(file.filePath(), into))
            QFile::remove(file.filePath());
        else
            qWarning() << "[folders] could not move" << file.fileName();
    }
    QDir().rmdir(source.absolutePath());
}

bool removeDirRecursively(const QString &path)
{
    const QFileInfo top(path);
    // Links are tested first because isDir follows them and would answer true for a link to a
    // folder.
    if (top.isSymLink())
        return QFile::remove(top.absoluteFilePath());
    if (!top.isDir())
        return false;
    bool all = true;
    const QFileInfoList entries = QDir(path).entryInfoList(
        QDir::Dirs | QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        // The removal stands before "&& all", so it runs even after an earlier failure and as much
        // as possible is deleted.
        if (entry.isDir() && !entry.isSymLink())
            all = removeDirRecursively(entry.absoluteFilePath()) && all;
        else
            all = QFile::remove(entry.absoluteFilePath()) && all;
    }
    return QDir().rmdir(top.absoluteFilePath()) && all;
}

bool removeAppFolder(const QString &appDir, const QString &name)
{
    if (!DownloadRules::isPlainName(name))
        return false;
    const QFileInfo folder(appDir + QLatin1Char('/') + name);
    if (folder.isSymLink())
        return QFile::remove(folder.absoluteFilePath());
    if (!folder.isDir())
        return false;
    // Both paths are resolved before comparing: with root "/srv/apps", "/srv/apps/x" passes, but
    // "/srv/x" and "/srv/apps/x/y" do not.
    const QString root = QFileInfo(appDir).canonicalFilePath();
    const QString real = folder.canonicalFilePath();
    if (root.isEmpty() || real.isEmpty() || QFileInfo(real).absolutePath() != root)
        return false;
    return removeDirRecursively(real);
}
