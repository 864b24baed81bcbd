/*
 * Finds the copies of a program by walking /proc and comparing each process's executable link with
 * the wanted file, then ends them in two stages, politely and by force. running() alone decides
 * who is left: endAll() and waitGone() call it afresh at each step and keep no state between
 * calls.
 */
#include "platform/ProcessEnder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QLatin1String DeletedSuffix(" (deleted)");

QString processExecutable(const QString &pid)
{
    // Unreadable for ended (zombie) processes and for other users' ones.
    QString target = QFile::symLinkTarget(QStringLiteral("/proc/") + pid + QStringLiteral("/exe"));
    // Linux adds this suffix once the file was removed or replaced; without the cut, a copy still
    // running the old file would not match.
    if (target.endsWith(DeletedSuffix))
        target.chop(DeletedSuffix.size());
    return target;
}

bool ownedByMe(const QString &pid)
{
    struct stat info;
    const QByteArray path = QByteArrayLiteral("/proc/") + pid.toLatin1();
    // A process that ended since the listing makes stat fail and counts as not owned.
    return ::stat(path.constData(), &info) == 0 && info.st_uid == ::getuid();
}

void signalAll(const QList<qint64> &pids, int signal)
{
    for (qint64 pid : pids)
        ::kill(pid_t(pid), signal);
}

bool waitGone(const QString &programFile, int boundMs)
{
    QElapsedTimer clock;
    clock.start();
    // Checked before the clock, so even a bound of 0 succeeds when nothing is running.
    while (!ProcessEnder::running(programFile).isEmpty()) {
        if (clock.elapsed() >= boundMs)
            return false;
        QThread::msleep(10);
    }
    return true;
}

} // namespace

QList<qint64> ProcessEnder::running(const QString &programFile)
{
    QList<qint64> found;
    const QString wanted = QFileInfo(programFile).absoluteFilePath();
    // The canonical form sees through a program folder reached by a link.
    const QString canonical = QFileInfo(programFile).canonicalFilePath();
    const qint64 self = qint64(::getpid());
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        // The caller's own process is left out, so a program can end its other copies without
        // ending itself.
        if (!numeric || pid == self)
            continue;
        const QString exe = processExecutable(entry);
        // The canonical path is empty when the file no longer exists, and so is the link target of
        // an unreadable process. Rejecting an empty target first keeps those two from matching.
        if (exe.isEmpty() || (exe != wanted && exe != canonical))
            continue;
        if (ownedByMe(entry))
            found.append(pid);
    }
    return found;
}

bool ProcessEnder::endAll(const QString &programFile, int boundMs)
{
    const QList<qint64> first = running(programFile);
    if (first.isEmpty())
        return true;
    signalAll(first, SIGTERM);
    if (waitGone(programFile, boundMs))
        return true;
    // Listed again, so ids that have ended are not signalled and copies started meanwhile are
    // included. With the default bound the two waits come to about four seconds at most.
    signalAll(running(programFile), SIGKILL);
    // The kernel takes a forced end at once; the bound only guards against a hang.
    return waitGone(programFile, 1000);
}
