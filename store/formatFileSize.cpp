/*
 * Chooses the unit by size, bytes below 1024, K below 1048576 and M from there on, and leaves the
 * cutting to one decimal to inUnit().
 */
#include "store/formatFileSize.h"

#include <QCoreApplication>

namespace {

// Whole units, then one decimal digit when it is not 0.
QString inUnit(qint64 bytes, qint64 unit, qint64 tenth, QChar letter)
{
    // 1536 bytes in K leave 512, and 512 / 102 gives 5, so "1.5K". 2047 bytes leave 1023, which
    // would give 10; the cap makes it "1.9K".
    const qint64 digit = qMin<qint64>((bytes % unit) / tenth, 9);
    QString text = QString::number(bytes / unit);
    if (digit != 0)
        text += QLatin1Char('.') + QString::number(digit);
    return text + letter;
}

}

QString formatFileSize(int bytes)
{
    // The cast selects the qint64 overload; without it the function would call itself endlessly.
    return formatFileSize(qint64(bytes));
}

QString formatFileSize(qint64 bytes)
{
    if (bytes == 0)
        return QCoreApplication::translate("CloudStore", "The unknown");
    if (bytes < 1024)
        return QString::number(bytes) + QLatin1Char('B');
    if (bytes < 1048576)
        return inUnit(bytes, 1024, 102, QLatin1Char('K'));
    return inUnit(bytes, 1048576, 104858, QLatin1Char('M'));
}
