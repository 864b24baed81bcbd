/*
 * Holds the fixed texts and small rules that the other cloud wrappers share, from reading reply
 * rows to checking the pairs a caller names. The functions keep no state, so they can be called in
 * any order.
 */
#include "cloud/CloudApiFrame.h"

#include "cloud/decodeServiceReply.h"

namespace CloudApi {

const QString SuccessCode = QStringLiteral("2002");
const QString PlatformName = QStringLiteral("WindXP/Win7");

QList<QStringList> decodedRows(const ServiceReply &reply, const QStringList &fields)
{
    QList<QStringList> rows;
    if (!reply.succeeded(SuccessCode))
        return rows;
    for (const QDomElement &item : reply.items()) {
        QStringList row;
        row.reserve(fields.size());
        // Each row gets one text per requested field, in the order asked, so callers may index a
        // row by position.
        for (const QString &field : fields)
            row << ServiceReply::decodedField(item, field);
        rows << row;
    }
    return rows;
}

bool callerPairs(const QStringList &names, const QStringList &values, int max, NamedValues *pairs)
{
    if (names.isEmpty() || values.isEmpty() || names.size() != values.size())
        return false;
    // With 15 names and a max of 13, the last two are dropped and the result is still true.
    const int n = qMin(names.size(), max);
    for (int i = 0; i < n; ++i)
        pairs->add(names.at(i).toUtf8(), values.at(i).toUtf8());
    return true;
}

QString pointsClass(const QString &classify, const QString &value)
{
    if (classify.isEmpty() || value == QLatin1String("0"))
        return QStringLiteral("basis");
    return classify;
}

QString startProgram(const QString &raw)
{
    return decodeServiceReply(decodeServiceReply(raw).simplified());
}

QDomElement nestedElement(const QDomElement &from, const QStringList &path)
{
    QDomElement at = from;
    for (const QString &name : path) {
        // A missing step ends the walk with a null element; an empty path returns the starting
        // element.
        if (at.isNull())
            break;
        at = at.firstChildElement(name);
    }
    return at;
}

}
