#include "board/prepareTmpFolder.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QRunnable>
#include <QSet>
#include <QThreadPool>

namespace {
const QString DiscardPrefix = QStringLiteral(".tmp-discarded-");

// Folders of files set aside by an emptying of "tmp", a crashed program's too: removing
// them frees every byte of the old board, so it runs off the caller's thread.
void removeDiscardedFolders(const QString &workDir)
{
    const QStringList folders = QDir(workDir).entryList({DiscardPrefix + QLatin1Char('*')},
                                                        QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    // One remover per folder: two walking the same tree fail on each other's deletions
    // and can leave it behind.
    static QMutex lock;
    static QSet<QString> removing;
    for (const QString &name : folders) {
        const QString path = QDir(workDir).filePath(name);
        {
            QMutexLocker locked(&lock);
            if (removing.contains(path))
                continue;
            removing.insert(path);
        }
        QThreadPool::globalInstance()->start(QRunnable::create([path] {
            QDir(path).removeRecursively();
            QMutexLocker locked(&lock);
            removing.remove(path);
        }));
    }
}
}

void removeDiscardedTmpFiles(const QString &workDir)
{
    if (!workDir.isEmpty())
        removeDiscardedFolders(workDir);
}

void prepareTmpFolder(const QString &workDir, bool removeLater)
{
    static QAtomicInt discards;
    QDir dir;
    const QString tmp = workDir + QStringLiteral("tmp");
    if (!dir.exists(tmp))
        dir.mkpath(tmp);
    dir.setPath(tmp);
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    // The files leave "tmp" at once, renamed into a folder beside it that is removed in
    // the background; a file that cannot be moved is removed where it is.
    const QString discard = QStringLiteral("%1%2%3-%4")
                                .arg(workDir, DiscardPrefix)
                                .arg(QCoreApplication::applicationPid())
                                .arg(discards.fetchAndAddRelaxed(1));
    const bool aside = !files.isEmpty() && QDir().mkpath(discard);
    for (const QString &name : files) {
        const QString path = QStringLiteral("%1tmp/%2").arg(workDir, name);
        // A read-only page file would otherwise survive into the next board.
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner
                                        | QFileDevice::WriteOther);
        if (!aside || !QFile::rename(path, discard + QLatin1Char('/') + name))
            QFile::remove(path);
    }
    if (!removeLater)
        removeDiscardedTmpFiles(workDir);
}
