/*
 * Builds reply documents and flattens request log entries and results into strings that a test can
 * compare in one step. The named and form readers share one pair formatter, and the text overloads
 * use different separators for each level of nesting.
 */
#include "tests/support/CloudCalls.h"

namespace CloudCalls {

namespace {

// Each pair is an array, so ["page","2"] becomes page=2. A missing key gives an empty list, and a
// value that is not a string comes out empty.
QStringList pairs(const QJsonObject &call, const char *key)
{
    QStringList texts;
    for (const QJsonValue &pair : call.value(QLatin1String(key)).toArray()) {
        const QJsonArray both = pair.toArray();
        texts << both.at(0).toString() + QLatin1Char('=') + both.at(1).toString();
    }
    return texts;
}

}

QByteArray dataReply(const QByteArray &inner)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<data>" + inner + "</data>";
}

QByteArray okReply(const QByteArray &inner)
{
    return dataReply("<code>2002</code>" + inner);
}

QStringList named(const QJsonObject &call)
{
    return pairs(call, "named");
}

QStringList form(const QJsonObject &call)
{
    return pairs(call, "form");
}

QStringList functions(const QJsonArray &log)
{
    QStringList names;
    for (const QJsonValue &entry : log)
        names << entry.toObject().value(QStringLiteral("function")).toString();
    return names;
}

QString text(const QStringList &texts)
{
    return texts.join(QLatin1Char('|'));
}

QString text(const QList<QStringList> &rows)
{
    QStringList lines;
    for (const QStringList &row : rows)
        lines << text(row);
    return lines.join(QLatin1Char(';'));
}

// QMap iterates in key order, so the text does not depend on insertion: adding b=2 and then a=1
// still gives a:1|b:2.
QString text(const QMap<QString, QString> &map)
{
    QStringList entries;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        entries << it.key() + QLatin1Char(':') + it.value();
    return entries.join(QLatin1Char('|'));
}

// In the last row, %20 is a percent-encoded blank on each side of 2002.
QList<ReplyFault> replyFaults()
{
    return {
        {"root result", QStringLiteral("wrong-root"), QStringLiteral("root=result"), false},
        {"root Data", QStringLiteral("wrong-root"), QStringLiteral("root=Data"), false},
        {"malformed", QStringLiteral("malformed"), QString(), false},
        {"empty reply", QStringLiteral("empty"), QString(), false},
        {"refusal code", QStringLiteral("wrong-code"), QStringLiteral("code=1017"), true},
        {"code with blanks", QStringLiteral("wrong-code"), QStringLiteral("code=%202002%20"), true},
    };
}

}
