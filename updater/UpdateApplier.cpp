/*
 * Installs the files waiting in the update folder so that a failure part-way can be undone.
 * apply() drives the steps: collect the moves, copy each new file beside its target, swap old for
 * new by renames, then either finish or roll back. The list of Staged items carries the state
 * between steps: its hadOld and placed flags record how far each swap got, and rollBack() and
 * finish() act on them. The order matters: no target is moved aside until every new file has been
 * copied.
 */
#include "updater/UpdateApplier.h"

#include "download/ArchiveListing.h"
#include "platform/FileSync.h"
#include "platform/ProgramLauncher.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>

namespace {

// Both suffixes go after the full target name, so lib/a.so is staged as lib/a.so.updateTZDesk-new
// in the same folder and the swap needs only renames there. With another old suffix,
// restoreInterrupted() would not find backups left by an updater that used this one.
const QLatin1String NewSuffix(".updateTZDesk-new");
const QLatin1String OldSuffix(".updateTZDesk-old");
const int CopyChunk = 1 << 20;
const int UnpackTimeoutMs = 10 * 60 * 1000;

const QFileDevice::Permissions ExecuteBits =
    QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther | QFileDevice::ExeUser;

// Writes source to a new file and puts its bytes on the disk.
bool copyWhole(const QString &source, const QString &target, QString *why)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        *why = QStringLiteral("cannot read %1: %2").arg(source, in.errorString());
        return false;
    }
    QFile::remove(target);   // a piece left by an earlier, broken run
    QFile out(target);
    // NewOnly makes the open fail if the leftover could not be removed, instead of writing over
    // it.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        *why = QStringLiteral("cannot write %1: %2").arg(target, out.errorString());
        return false;
    }
    QByteArray buffer(CopyChunk, Qt::Uninitialized);
    for (;;) {
        const qint64 got = in.read(buffer.data(), buffer.size());
        if (got < 0) {
            *why = QStringLiteral("cannot read %1: %2").arg(source, in.errorString());
            return false;
        }
        if (got == 0)
            break;
        // A short write counts as a failure, so a partial copy is not taken for a whole one.
        if (out.write(buffer.constData(), got) != got) {
            *why = QStringLiteral("cannot write %1: %2").arg(target, out.errorString());
            return false;
        }
    }
    // Flushed before the caller renames the copy into place; otherwise a power cut could leave the
    // final name on incomplete data.
    if (!FileSync::syncFile(out)) {
        *why = QStringLiteral("cannot flush %1: %2").arg(target, out.errorString());
        return false;
    }
    return true;
}

// The new file's permissions; a program that could run before still can, whatever
// the download left on its new copy.
QFileDevice::Permissions permissionsFor(const QString &source, const QString &oldTarget)
{
    QFileDevice::Permissions permissions = QFileInfo(source).permissions();
    // Only the execute bits are carried over: a new file with mode 0644 replacing an old one with
    // 0755 ends up as 0755.
    if (QFileInfo::exists(oldTarget))
        permissions |= QFileInfo(oldTarget).permissions() & ExecuteBits;
    return permissions;
}

} // namespace

void appendUpdateLog(const QString &programFolder, const QString &line)
{
    qWarning().noquote() << "[updateTZDesk]" << line;
    QFile log(programFolder + QStringLiteral("/updateTZDesk.log"));
    // A log that cannot be opened does not stop the update; the line has already gone out as a
    // warning.
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    log.write(QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8() + ' ' + line.toUtf8() + '\n');
}

UpdateApplier::UpdateApplier(const QString &programFolder)
    : m_programFolder(QDir::cleanPath(programFolder))
{
}

QString UpdateApplier::programFolder() const
{
    return m_programFolder;
}

QString UpdateApplier::updateFolder() const
{
    return m_programFolder + QStringLiteral("/updatedesktopDir");
}

// Lies beside the update folder, not in it, so collect() does not meet unpacked files as entries
// of the update.
QString UpdateApplier::stagingFolder() const
{
    return m_programFolder + QStringLiteral("/.updateTZDesk-staging");
}

QStringList UpdateApplier::errors() const
{
    return m_errors;
}

void UpdateApplier::fail(const QString &why)
{
    m_errors.append(why);
    appendUpdateLog(m_programFolder, why);
}

// A failed collect() leaves moves empty, so there are no items and the roll-back has nothing to
// undo. Errors are cleared first, so a repeated call reports only its own.
bool UpdateApplier::apply()
{
    m_errors.clear();
    if (!QFileInfo(updateFolder()).isDir())
        return true;
    QList<Move> moves;
    QStringList consumed;
    bool done = collect(&moves, &consumed);
    QList<Staged> items;
    for (const Move &move : qAsConst(moves)) {
        Staged item;
        item.move = move;
        item.target = m_programFolder + QLatin1Char('/') + move.relativePath;
        item.temporary = item.target + NewSuffix;
        item.backup = item.target + OldSuffix;
        // Must come before stage(), which reads the old file's permissions, and before
        // putInPlace(), which decides from the target whether there is an old file to keep.
        restoreInterrupted(item);
        items.append(item);
    }
    for (int i = 0; done && i < items.size(); ++i)
        done = stage(items[i]);
    if (done)
        done = putInPlace(items);
    if (done)
        finish(items, consumed);
    else
        rollBack(items);
    // Files from archives have their source in here, so it can go only once staging is over; it
    // goes on success and failure alike.
    QDir(stagingFolder()).removeRecursively();
    if (!done)
        fail(QStringLiteral("the update was not applied; the old program files are unchanged "
                            "and the update stays in %1").arg(updateFolder()));
    return done;
}

bool UpdateApplier::collect(QList<Move> *moves, QStringList *consumed)
{
    const QFileInfoList entries = QDir(updateFolder()).entryInfoList(
        QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot,
        QDir::Name | QDir::IgnoreCase);
    // Loose files win over an archive's file of the same path: they name it directly.
    QMap<QString, Move> byPath;
    // Held back until every archive is in the map, because a later insert replaces an earlier one.
    // If a.7z and b.7z both hold TZDesk, the one from b.7z wins by name order, and a loose TZDesk
    // replaces both.
    QList<Move> loose;
    int archives = 0;
    for (const QFileInfo &entry : entries) {
        if (!entry.isFile())
            continue;
        if (entry.suffix().compare(QLatin1String("7z"), Qt::CaseInsensitive) == 0) {
            QList<Move> unpacked;
            if (!unpack(entry.filePath(), archives++, &unpacked))
                return false;
            for (const Move &move : qAsConst(unpacked))
                byPath.insert(move.relativePath, move);
        } else {
            loose.append({entry.filePath(), entry.fileName()});
        }
        // Noted here but deleted only by finish(), so a failed update can be tried again from the
        // same files.
        consumed->append(entry.filePath());
    }
    for (const Move &move : qAsConst(loose))
        byPath.insert(move.relativePath, move);
    *moves = byPath.values();
    return true;
}

bool UpdateApplier::unpack(const QString &archive, int index, QList<Move> *moves)
{
    QString why;
    if (!ArchiveListing::check(archive, ArchiveListing::LinkRule::RefuseLinks, &why)) {
        fail(QStringLiteral("archive refused: %1: %2").arg(archive, why));
        return false;
    }
    const QString into = stagingFolder() + QLatin1Char('/') + QString::number(index);
    // Files left by an earlier run would otherwise be picked up by the walk below as part of this
    // archive.
    QDir(into).removeRecursively();
    if (!QDir().mkpath(into)) {
        fail(QStringLiteral("cannot create %1").arg(into));
        return false;
    }
    // "-p": an encrypted archive fails at once instead of waiting for a password.
    const int code = ProgramLauncher::run(
        QStringLiteral("7z.exe"),
        {QStringLiteral("x"), QStringLiteral("-y"), QStringLiteral("-bd"), QStringLiteral("-p"),
         QStringLiteral("-o") + into,
         QStringLiteral("--"), QFileInfo(archive).absoluteFilePath()},
        into, UnpackTimeoutMs);
    // Any non-zero code rejects the archive, and with it the whole update.
    if (code != 0) {
        fail(QStringLiteral("cannot unpack %1 (7-Zip: %2)").arg(archive).arg(code));
        return false;
    }
    const QDir base(into);
    // On Unix the System filter also lists broken links, sockets and devices, so the check in the
    // loop can refuse them instead of the walk passing over them. Folders are not listed, so an
    // empty one in the archive is not created in the program folder.
    QDirIterator walk(into, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        walk.next();
        const QFileInfo found = walk.fileInfo();
        // The listing was checked; anything but a plain file means it lied.
        if (found.isSymLink() || !found.isFile()) {
            fail(QStringLiteral("archive refused: %1 holds %2, not a plain file").arg(archive, found.filePath()));
            return false;
        }
        // The path inside the archive is kept: lib/a.so unpacked under staging folder 0 goes to
        // lib/a.so in the program folder.
        moves->append({found.filePath(), base.relativeFilePath(found.filePath())});
    }
    return true;
}

// An updater ended while it put files in place leaves an old file only under its
// aside name: it goes back before anything else is tried.
void UpdateApplier::restoreInterrupted(const Staged &item)
{
    const QFileInfo target(item.target);
    // exists() follows links and is false for a dangling one, hence the separate link test. A
    // backup whose target is present stays where it is; putInPlace() clears it.
    if (target.exists() || target.isSymLink() || !QFileInfo::exists(item.backup))
        return;
    if (QFile::rename(item.backup, item.target))
        appendUpdateLog(m_programFolder, QStringLiteral("restored %1 left aside by an interrupted update").arg(item.target));
}

bool UpdateApplier::stage(Staged &item)
{
    const QFileInfo target(item.target);
    // Only a real folder is refused; a link to one is treated as an old file and moved aside.
    if (target.isDir() && !target.isSymLink()) {
        fail(QStringLiteral("cannot replace %1: it is a folder").arg(item.target));
        return false;
    }
    if (!QDir().mkpath(target.path())) {
        fail(QStringLiteral("cannot create the folder %1").arg(target.path()));
        return false;
    }
    QString why;
    if (!copyWhole(item.move.source, item.temporary, &why)) {
        fail(why);
        return false;
    }
    // Set on the temporary copy, so the file already has its final permissions when it appears
    // under its real name.
    if (!QFile::setPermissions(item.temporary, permissionsFor(item.move.source, item.target))) {
        fail(QStringLiteral("cannot set the permissions of %1").arg(item.temporary));
        return false;
    }
    return true;
}

bool UpdateApplier::putInPlace(QList<Staged> &items)
{
    for (Staged &item : items) {
        item.hadOld = QFileInfo::exists(item.target) || QFileInfo(item.target).isSymLink();
        if (item.hadOld) {
            // QFile::rename() does not overwrite, so a stale backup has to go before the old file
            // can take its name. For the same reason the old file is moved aside before the new
            // one comes in.
            QFile::remove(item.backup);
            if (!QFile::rename(item.target, item.backup)) {
                // The old file is still at its target, so rollBack() must not look for it under
                // the backup name.
                item.hadOld = false;
                fail(QStringLiteral("cannot move %1 aside").arg(item.target));
                return false;
            }
        }
        if (!QFile::rename(item.temporary, item.target)) {
            fail(QStringLiteral("cannot put %1 in place").arg(item.target));
            return false;
        }
        item.placed = true;
    }
    // Each folder is synced once, however many files it received, and before finish() deletes the
    // old copies.
    QSet<QString> folders;
    for (const Staged &item : qAsConst(items))
        folders.insert(QFileInfo(item.target).path());
    for (const QString &folder : qAsConst(folders))
        FileSync::syncFolder(folder);
    return true;
}

// Undoes a swap that stopped anywhere. If the second of three items fails after its old file was
// moved aside, the first loses its new file and gets the old one back, the second gets its old one
// back, and the third only loses its temporary copy. The new file is removed first because the
// rename needs the name free.
void UpdateApplier::rollBack(QList<Staged> &items)
{
    for (Staged &item : items) {
        if (item.placed)
            QFile::remove(item.target);
        if (item.hadOld && !QFile::rename(item.backup, item.target))
            appendUpdateLog(m_programFolder, QStringLiteral("cannot restore %1 from %2").arg(item.target, item.backup));
        QFile::remove(item.temporary);
    }
}

// Runs only after every file is in place. A removal that fails here is therefore logged without
// failing the update.
void UpdateApplier::finish(const QList<Staged> &items, const QStringList &consumed)
{
    for (const Staged &item : items) {
        if (item.hadOld)
            QFile::remove(item.backup);
    }
    for (const QString &file : consumed) {
        if (!QFile::remove(file))
            appendUpdateLog(m_programFolder, QStringLiteral("cannot remove %1 from the update folder").arg(file));
    }
    // Only an empty folder goes: sub-folders and anything left wait for the next update.
    QDir().rmdir(updateFolder());
}
