/*
 * Saves the board under a time-stamped name not yet in use, creating the folder first.
 */
#include "board/RecoveryBoard.h"

#include "board/BoardFile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

QString saveRecoveryBoard(BoardFile &file, const QString &workDir)
{
    // workDir must end in a slash, as the folder name is appended directly.
    const QString folder = workDir + QStringLiteral("recovery/");
    if (!QDir().mkpath(folder))
        return QString();
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString path = folder + QStringLiteral("board-%1.wbb").arg(stamp);
    // Further saves within the same second get -2, -3 and so on.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = folder + QStringLiteral("board-%1-%2.wbb").arg(stamp).arg(n);
    return file.save(path) == 0 ? path : QString();
}
