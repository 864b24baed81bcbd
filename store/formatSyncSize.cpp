/*
 * Gives 0 its own word and passes other sizes to formatFileSize(); the text overload parses first
 * and then takes the same path.
 */
#include "store/formatSyncSize.h"

#include "store/formatFileSize.h"

#include <QCoreApplication>

QString formatSyncSize(qint64 bytes)
{
    if (bytes == 0)
        return QCoreApplication::translate("Sysnc", "unknown");
    return formatFileSize(bytes);
}

QString formatSyncSize(const QString &bytes)
{
    bool ok = false;
    const qint64 value = bytes.trimmed().toLongLong(&ok, 10);
    // Parsing also fails for empty text and for numbers beyond the qint64 range, so those read as
    // unknown too.
    return formatSyncSize(ok ? value : qint64(0));
}
