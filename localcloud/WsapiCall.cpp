/*
 * Turns a form-encoded request body into a call whose arguments can be looked up. parseForm splits
 * and decodes the pairs in order, parse adds the named values when the body starts with count, and
 * the accessors search one list or the other.
 */
#include "localcloud/WsapiCall.h"

WsapiCall WsapiCall::parse(const QString &function, const QByteArray &body)
{
    // Only function, form and named are filled here; host and token stay empty until the caller
    // sets them.
    WsapiCall call;
    call.function = function;
    call.form = parseForm(body);
    // count=N then n0, v0, n1, v1, … : taken by position, so empty and repeated names
    // arrive as sent.
    if (!call.form.isEmpty() && call.form.first().first == QLatin1String("count")) {
        // An unreadable count is 0 and gives no named values. A count larger than the body is
        // filled up with empty pairs.
        const int count = call.form.first().second.toInt();
        for (int i = 0; i < count; ++i) {
            // Pair 0 is count itself, so i = 1 reads its name at 3 and its value at 4.
            const int at = 1 + 2 * i;
            const QString name = at < call.form.size() ? call.form.at(at).second : QString();
            const QString value = at + 1 < call.form.size() ? call.form.at(at + 1).second : QString();
            call.named << qMakePair(name, value);
        }
    }
    return call;
}

// Splits before decoding, so an encoded & or = stays inside its value. Only the first = divides:
// a=b=c gives the value b=c.
QList<TextPair> WsapiCall::parseForm(const QByteArray &body)
{
    QList<TextPair> pairs;
    if (body.isEmpty())
        return pairs;
    for (const QByteArray &part : body.split('&')) {
        const int eq = part.indexOf('=');
        const QByteArray key = eq < 0 ? part : part.left(eq);
        const QByteArray value = eq < 0 ? QByteArray() : part.mid(eq + 1);
        pairs << qMakePair(formDecode(key), formDecode(value));
    }
    return pairs;
}

QString WsapiCall::formDecode(const QByteArray &text)
{
    QByteArray spaced = text;
    // Must come before percent-decoding, or a plus sent as %2B would turn into a space.
    spaced.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(spaced));
}

QString WsapiCall::value(const QString &name) const
{
    for (const TextPair &pair : named) {
        if (pair.first == name)
            return pair.second;
    }
    return QString();
}

QString WsapiCall::text(int index) const
{
    return formValue(QStringLiteral("a%1").arg(index));
}

// 0 when the field is absent or not a number.
int WsapiCall::page() const
{
    return formValue(QStringLiteral("page")).toInt();
}

int WsapiCall::pageSize() const
{
    return formValue(QStringLiteral("size")).toInt();
}

QString WsapiCall::formValue(const QString &key) const
{
    for (const TextPair &pair : form) {
        if (pair.first == key)
            return pair.second;
    }
    return QString();
}
