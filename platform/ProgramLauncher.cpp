/*
 * Turns Windows-style program and library names into files on this system and starts programs
 * through QProcess. programFile() makes the choice for programs, and prepare() applies it for both
 * startDetached() and run(), so the two launch the same file in the same way. A folder set with
 * setProgramFolder() takes precedence over the installation's in lookups that use programFolder().
 */
#include "platform/ProgramLauncher.h"

#include "platform/InstallSettings.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {
QString s_folderOverride;

QString stemOf(const QString &name)
{
    // Only "/" separates folders for QFileInfo on Linux, so backslashes are turned first:
    // "C:\Tools\7z.exe" gives "7z".
    QString base = QFileInfo(QString(name).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
    if (base.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        base.chop(4);
    return base;
}
}

QString ProgramLauncher::programFolder()
{
    if (!s_folderOverride.isEmpty())
        return s_folderOverride;
    // Taken when the application started: workers ask too, even while it ends.
    const QString folder = InstallSettings::programFolder();
    return folder.isEmpty() ? QStringLiteral(".") : folder;
}

void ProgramLauncher::setProgramFolder(const QString &folder)
{
    s_folderOverride = folder;
}

QString ProgramLauncher::fileName(const QString &originalName)
{
    return stemOf(originalName);
}

QString ProgramLauncher::libraryFile(const QString &originalName)
{
    // "bin\mplayer.dll" looks up "Libraries/mplayer" and otherwise gives "libmplayer.so" in the
    // program folder. The result is not checked for existence.
    QString stem = QFileInfo(QString(originalName).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
    if (stem.endsWith(QLatin1String(".dll"), Qt::CaseInsensitive))
        stem.chop(4);
    const QString configured = InstallSettings::value(QStringLiteral("Libraries/") + stem).toString();
    if (!configured.isEmpty())
        return configured;
    return programFolder() + QStringLiteral("/lib") + stem + QStringLiteral(".so");
}

QString ProgramLauncher::programFile(const QString &originalName)
{
    const QString name = QString(originalName).replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A program of the Windows system folders ("C:\Windows\system32\osk_xp.exe") is
    // named by its stem, like a bare name: its setting or the Debian program standing in.
    const bool windowsSystemPath = name.size() > 2 && name.at(0).isLetter() && name.at(1) == QLatin1Char(':')
                                   && name.at(2) == QLatin1Char('/');
    // Such a path bypasses the settings and the PATH search.
    if (name.contains(QLatin1Char('/')) && !windowsSystemPath) {
        // A path names its file; only the ".exe" the code still carries is dropped.
        const QFileInfo info(name);
        // An existing file wins: "/opt/a/tool.exe" is kept when present and otherwise becomes
        // "/opt/a/tool", whether or not that exists.
        if (!info.exists() && name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
            return name.left(name.size() - 4);
        return name;
    }
    const QString configured =
        InstallSettings::value(QStringLiteral("Programs/") + stemOf(originalName)).toString();
    if (!configured.isEmpty())
        return configured;
    const QString stem = stemOf(originalName);
    const QString local = programFolder() + QLatin1Char('/') + stem;
    // A folder of the same name does not count, so it cannot hide a program on PATH.
    if (QFileInfo(local).isFile())
        return local;
    const QString onPath = QStandardPaths::findExecutable(stem);
    if (!onPath.isEmpty())
        return onPath;
    // Nothing was found, but a path is still returned; the failure then shows when the program is
    // started.
    return local;
}

void ProgramLauncher::prepare(QProcess &process, const QString &originalName,
                              const QStringList &arguments, const QString &workingFolder)
{
    process.setProgram(programFile(originalName));
    process.setArguments(arguments);
    // With no folder given, the program inherits the caller's current one.
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
}

bool ProgramLauncher::startDetached(const QString &originalName, const QStringList &arguments,
                                    const QString &workingFolder, qint64 *pid)
{
    QProcess process;
    prepare(process, originalName, arguments, workingFolder);
    // The detached program outlives this local QProcess.
    return process.startDetached(pid);
}

int ProgramLauncher::run(const QString &originalName, const QStringList &arguments,
                         const QString &workingFolder, int timeoutMs)
{
    QProcess process;
    prepare(process, originalName, arguments, workingFolder);
    process.start();
    // start() returns before the outcome is known, so a missing or unusable file shows up here.
    if (!process.waitForStarted())
        return -1;
    // A timeout of -1 waits without limit. After the kill, the second wait collects the ended
    // process before the QProcess is destroyed.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    // A crashed program has no meaningful exit code. A normal exit gives 0 to 255 on Linux, so -1
    // stays distinct from the program's own results.
    if (process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}
