/*
 * Unpacks archives by running 7-Zip as a child process and blocks until it ends. extractArchive
 * makes sure the stored tool files are in place, prepares the command, lets ArchiveListing check
 * the entries and only then starts the process. ensureSevenZipTools copies under one lock shared
 * by its callers, since extractions may overlap.
 */
#include "download/extractArchive.h"

#include "download/ArchiveListing.h"
#include "main/ProgramGlobals.h"
#include "platform/ProgramLauncher.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QProcessEnvironment>

namespace {
const QString SevenZip = QStringLiteral("7z.exe");

QMutex &toolsLock()
{
    static QMutex lock;
    return lock;
}

// Used for the warning text only: "out" with the tool folder "/app/temp" is shown as
// "/app/temp/out".
QString unpackFolder(const QString &toolFolder, const QString &targetFolder)
{
    if (targetFolder.isEmpty())
        return toolFolder;
    if (QDir::isAbsolutePath(targetFolder))
        return targetFolder;
    return toolFolder + QLatin1Char('/') + targetFolder;
}
}

QString sevenZipToolFolder()
{
    const QString temp = AppDirPath + QStringLiteral("/temp");
    // If a plain file is called "temp", mkdir fails too and AppDirPath is used.
    if (QFileInfo(temp).isDir() || QDir(AppDirPath).mkdir(QStringLiteral("temp")))
        return temp;
    return AppDirPath;
}

void ensureSevenZipTools()
{
    // Two extractions at once must never find a file half copied by the other.
    QMutexLocker locker(&toolsLock());
    const QString folder = sevenZipToolFolder();
    for (const QString &name : {QStringLiteral("7z.exe"), QStringLiteral("7z.dll"), QStringLiteral("7-zip.dll")}) {
        const QString copy = folder + QLatin1Char('/') + name;
        if (QFileInfo::exists(copy))
            continue;
        const bool copied = QFile::copy(QStringLiteral(":/7z/") + name, copy);
        qDebug() << "[extract] copy" << name << copied;
    }
}

int extractArchive(const QString &archivePath, const QString &targetFolder)
{
    const QFileInfo archive(archivePath);
    if (!archive.exists())
        return -1;
    // Made absolute because the tool is given another folder to work in.
    const QString absoluteArchive = archive.absoluteFilePath();
    ensureSevenZipTools();
    const QString toolFolder = sevenZipToolFolder();

    // The stored copies in the tool folder are never run: Debian's 7z does the work.
    QProcess process;
    // "-y" answers 7-Zip's questions with yes; with standard input on the null device nobody else
    // could.
    QStringList arguments = {QStringLiteral("x"), QStringLiteral("-y"), absoluteArchive};
    if (!targetFolder.isEmpty())
        arguments << QStringLiteral("-o") + targetFolder;
    ProgramLauncher::prepare(process, SevenZip, arguments, toolFolder);
    // Tested before the listing, so a missing tool gives -2 even for an archive that would be
    // refused.
    if (!QFileInfo(process.program()).isExecutable())
        return -2;

    QString why;
    if (!ArchiveListing::check(absoluteArchive, ArchiveListing::LinkRule::RefuseLinksLeaving, &why)) {
        qWarning() << "[extract] refused" << absoluteArchive << "into"
                   << unpackFolder(toolFolder, targetFolder) << ":" << why;
        return ExtractRefused;
    }

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));   // entry names in UTF-8
    process.setProcessEnvironment(env);
    process.setStandardInputFile(QProcess::nullDevice());
    // Only standard error is kept, for the warning about a failing exit code.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(-1))
        return -2;
    process.waitForFinished(-1);
    // A crashed process has no meaningful exit code, so it is sorted out before exitCode() is
    // read.
    if (process.exitStatus() != QProcess::NormalExit)
        return -1;
    const int code = process.exitCode();
    if (code != 0)
        qWarning() << "[extract]" << absoluteArchive << "exit" << code << ":"
                   << QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    return code;
}
