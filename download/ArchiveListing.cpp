/*
 * Reads 7-Zip's technical listing of an archive and judges the entries before unpacking. check
 * calls list, which runs 7-Zip, has parse turn the printed fields into entries, and fetches
 * targets still missing for symbolic links with one more run each. The entries then go to refusal,
 * which returns the first objection it meets or an empty string. Where links are allowed, refusal
 * turns down a symbolic link without a target, so the targets must be filled in first.
 */
#include "download/ArchiveListing.h"

#include "platform/ProgramLauncher.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace {

// Archives made on Windows may carry either separator.
QStringList segmentsOf(const QString &path)
{
    // Empty parts are dropped, so "a//b\c/" gives a, b and c.
    return path.split(QRegularExpression(QStringLiteral("[/\\\\]")), Qt::SkipEmptyParts);
}

bool isAbsolute(const QString &path)
{
    if (path.startsWith(QLatin1Char('/')) || path.startsWith(QLatin1Char('\\')))
        return true;
    // A letter and a colon are enough, so the drive-relative "C:x" counts as absolute just like
    // "C:\x".
    return path.size() >= 2 && path.at(1) == QLatin1Char(':') && path.at(0).isLetter();
}

// "drwxr-xr-x", "lrwxrwxrwx", "crw-rw-rw-": the Unix mode 7-Zip prints.
bool isUnixMode(const QString &token)
{
    // One type character and nine permission characters, ten in all, so a short group of Windows
    // letters such as "A" or "D" is not taken for a mode.
    static const QRegularExpression mode(QStringLiteral("^[-dlcbps][-rwxsStT]{9}$"));
    return mode.match(token).hasMatch();
}

void applyType(ArchiveListing::Entry &entry, QChar type)
{
    // Flags are only switched on, so the fields that set them may come in any order; a plain
    // file's '-' changes nothing.
    if (type == QLatin1Char('d'))
        entry.folder = true;
    else if (type == QLatin1Char('l'))
        entry.symbolicLink = true;
    else if (type == QLatin1Char('c') || type == QLatin1Char('b') || type == QLatin1Char('p')
             || type == QLatin1Char('s'))
        entry.device = true;
}

// "A -rw-r--r--" (7z), "D drwxr-xr-x"; the Windows letters come first. 'L' is a
// reparse point, which is how a link made on Windows shows.
void applyAttributes(ArchiveListing::Entry &entry, const QString &value)
{
    const QStringList tokens = value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &token : tokens) {
        if (isUnixMode(token)) {
            applyType(entry, token.at(0));
            continue;
        }
        if (token.contains(QLatin1Char('D')))
            entry.folder = true;
        if (token.contains(QLatin1Char('L')))
            entry.symbolicLink = true;
    }
}

void applyField(ArchiveListing::Entry &entry, const QString &key, const QString &value)
{
    // The link and device fields count only with a value, since they may be printed empty for a
    // plain file. Folder keeps what Attributes may already have set, so a later "-" does not clear
    // it.
    if (key == QLatin1String("Path"))
        entry.path = value;
    else if (key == QLatin1String("Folder"))
        entry.folder = entry.folder || value == QLatin1String("+");
    else if (key == QLatin1String("Attributes"))
        applyAttributes(entry, value);
    else if (key == QLatin1String("Mode") && isUnixMode(value))
        applyType(entry, value.at(0));
    else if (key == QLatin1String("Symbolic Link") && !value.isEmpty()) {
        entry.symbolicLink = true;
        entry.linkTarget = value;
    } else if (key == QLatin1String("Hard Link") && !value.isEmpty())
        entry.hardLinkTarget = value;
    else if ((key == QLatin1String("Device Major") || key == QLatin1String("Device Minor"))
             && !value.isEmpty())
        entry.device = true;
}

// Follows a link target from the link's folder, segment by segment. It leaves when a
// ".." climbs above the target folder, or follows another link of the archive (whose
// own target, not its name, decides where ".." then goes).
bool linkLeaves(const QString &linkPath, const QString &target, const QSet<QString> &links)
{
    if (target.isEmpty())
        return false;
    if (isAbsolute(target))
        return true;
    // The walk starts in the folder that holds the link. For "a/b/ln" that is a/b, so "../../x"
    // ends at x, inside, while "../../../x" meets its third ".." with nothing left to climb and
    // leaves.
    QStringList at = segmentsOf(linkPath);
    if (!at.isEmpty())
        at.removeLast();
    for (const QString &segment : segmentsOf(target)) {
        if (segment == QLatin1String("."))
            continue;
        if (segment == QLatin1String("..")) {
            if (at.isEmpty() || links.contains(at.join(QLatin1Char('/'))))
                return true;
            at.removeLast();
            continue;
        }
        at.append(segment);
    }
    return false;
}

// Runs 7-Zip to the end and hands back what it printed. False when it could not
// start, failed or outlived timeoutMs.
bool run7z(const QStringList &arguments, int timeoutMs, QByteArray *output, QString *error)
{
    QProcess process;
    ProgramLauncher::prepare(process, QStringLiteral("7z.exe"), arguments);
    // Entry names travel in UTF-8 whatever the caller's locale.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(env);
    process.start();
    if (!process.waitForStarted()) {
        *error = QStringLiteral("7-Zip could not start");
        return false;
    }
    // An encrypted archive would wait for a password: it gets none.
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutMs)) {
        // After the kill, the second wait lets the process end before the QProcess is destroyed.
        process.kill();
        process.waitForFinished();
        *error = QStringLiteral("7-Zip did not finish");
        return false;
    }
    *output = process.readAllStandardOutput();
    // Any exit code but 0 is a failure, so an archive that 7-Zip lists with a mere warning, code
    // 1, is turned down too.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *error = QString::fromUtf8(process.readAllStandardError()).trimmed();
        return false;
    }
    return true;
}

// 7z archives keep a link's target as the entry's content.
QString storedLinkTarget(const QString &archive, const QString &entryPath, int timeoutMs)
{
    QByteArray target;
    QString ignored;
    // "-so" sends the content to standard output, "-spd" takes the name literally and not as a
    // wildcard, and "--" keeps a name starting with '-' from being read as a switch. A failed run
    // gives an empty target.
    if (!run7z({QStringLiteral("x"), QStringLiteral("-so"), QStringLiteral("-spd"),
                QStringLiteral("--"), archive, entryPath},
               timeoutMs, &target, &ignored))
        return QString();
    return QString::fromUtf8(target.left(4096));
}

QString normalised(const QString &path)
{
    // Gives one spelling for the set of links: "./a\b" and "a/b" both become "a/b".
    QStringList kept;
    for (const QString &segment : segmentsOf(path)) {
        if (segment != QLatin1String("."))
            kept.append(segment);
    }
    return kept.join(QLatin1Char('/'));
}

} // namespace

bool ArchiveListing::pathLeaves(const QString &path)
{
    if (isAbsolute(path))
        return true;
    // Any ".." counts, even one that would resolve inside: "a/../b" is reported as leaving.
    return segmentsOf(path).contains(QStringLiteral(".."));
}

QList<ArchiveListing::Entry> ArchiveListing::parse(const QString &listingOutput)
{
    QList<Entry> entries;
    const QStringList lines = listingOutput.split(QLatin1Char('\n'));
    int i = 0;
    // The part above the dashes describes the archive itself, and its Path would otherwise become
    // an entry. Without a dashed line the result is an empty list.
    while (i < lines.size() && !lines.at(i).startsWith(QLatin1String("----------")))
        ++i;
    Entry current;
    bool open = false;
    for (++i; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Only the first " = " splits, so "Path = a = b" gives the path "a = b". A line ending in
        // " =" is a field with an empty value.
        const int sep = line.indexOf(QLatin1String(" = "));
        const bool fieldLine = sep > 0 || line.endsWith(QLatin1String(" ="));
        if (!fieldLine) {
            if (open)
                entries.append(current);
            current = Entry();
            open = false;
            continue;
        }
        const QString key = sep > 0 ? line.left(sep) : line.left(line.size() - 2);
        const QString value = sep > 0 ? line.mid(sep + 3) : QString();
        // A new Path closes the entry before it even without a separating line. An entry already
        // closed by such a line has left open false, so it is not added twice.
        if (key == QLatin1String("Path")) {
            if (open)
                entries.append(current);
            current = Entry();
            open = true;
        }
        if (open)
            applyField(current, key, value);
    }
    if (open)
        entries.append(current);
    return entries;
}

QString ArchiveListing::refusal(const QList<Entry> &entries, LinkRule rule)
{
    // The links are collected in a pass of their own, because a target can lead through a link
    // that is listed later.
    QSet<QString> links;
    for (const Entry &entry : entries) {
        if (entry.symbolicLink)
            links.insert(normalised(entry.path));
    }
    for (const Entry &entry : entries) {
        if (pathLeaves(entry.path))
            return QStringLiteral("entry outside the target folder: %1").arg(entry.path);
        if (entry.device)
            return QStringLiteral("device or special file: %1").arg(entry.path);
        const bool link = entry.symbolicLink || !entry.hardLinkTarget.isEmpty();
        if (!link)
            continue;
        if (rule == LinkRule::RefuseLinks)
            return QStringLiteral("link: %1").arg(entry.path);
        // A hard link names another entry by its path from the archive's root, so it is tested
        // like an entry path and not walked from the link's folder.
        if (!entry.hardLinkTarget.isEmpty() && pathLeaves(entry.hardLinkTarget))
            return QStringLiteral("link leading outside the target folder: %1").arg(entry.path);
        // A link whose target the format does not show cannot be judged.
        if (entry.symbolicLink && entry.linkTarget.isEmpty())
            return QStringLiteral("link with unknown target: %1").arg(entry.path);
        if (entry.symbolicLink && linkLeaves(entry.path, entry.linkTarget, links))
            return QStringLiteral("link leading outside the target folder: %1").arg(entry.path);
    }
    return QString();
}

bool ArchiveListing::list(const QString &archivePath, QList<Entry> *entries, QString *error,
                          int timeoutMs)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    const QFileInfo archive(archivePath);
    if (!archive.isFile())
        return fail(QStringLiteral("no archive: %1").arg(archivePath));

    QByteArray output;
    QString why;
    if (!run7z({QStringLiteral("l"), QStringLiteral("-slt"), QStringLiteral("--"),
                archive.absoluteFilePath()},
               timeoutMs, &output, &why))
        return fail(QStringLiteral("7-Zip cannot list %1: %2").arg(archivePath, why));
    if (entries) {
        *entries = parse(QString::fromUtf8(output));
        // Each fetch is a run with its own timeoutMs, so an archive with three such links may take
        // about four times the limit.
        for (Entry &entry : *entries) {
            if (entry.symbolicLink && entry.linkTarget.isEmpty())
                entry.linkTarget = storedLinkTarget(archive.absoluteFilePath(), entry.path, timeoutMs);
        }
    }
    return true;
}

bool ArchiveListing::check(const QString &archivePath, LinkRule rule, QString *error,
                           int timeoutMs)
{
    QList<Entry> entries;
    if (!list(archivePath, &entries, error, timeoutMs))
        return false;
    const QString why = refusal(entries, rule);
    // On acceptance error keeps whatever the caller had in it.
    if (why.isEmpty())
        return true;
    if (error)
        *error = why;
    return false;
}
