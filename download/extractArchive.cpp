#include "download/extractArchive.h"

#include "main/ProgramGlobals.h"
#include "platform/ProgramLauncher.h"

#include <QDir>
#include <QFileInfo>

int extractArchive(const QString &archivePath, const QString &targetFolder)
{
    const QFileInfo archive(archivePath);
    if (!archive.exists())
        return -1;
    // 7-Zip runs from the application's "temp" folder, set on the process only.
    const QString tempFolder = AppDirPath + QStringLiteral("/temp");
    QDir().mkpath(tempFolder);
    return ProgramLauncher::run(QStringLiteral("7z.exe"),
                                {QStringLiteral("x"), archive.absoluteFilePath(), QStringLiteral("-y"),
                                 QStringLiteral("-o") + targetFolder},
                                tempFolder);
}
