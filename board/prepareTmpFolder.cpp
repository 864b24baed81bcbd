#include "board/prepareTmpFolder.h"

#include <QDir>
#include <QFile>

void prepareTmpFolder(const QString &workDir)
{
    QDir dir;
    const QString tmp = workDir + QStringLiteral("tmp");
    if (!dir.exists(tmp))
        dir.mkpath(tmp);
    dir.setPath(tmp);
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QString &name : files) {
        const QString path = QStringLiteral("%1tmp/%2").arg(workDir, name);
        // A read-only page file would otherwise survive into the next board.
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner
                                        | QFileDevice::WriteOther);
        QFile::remove(path);
    }
}
