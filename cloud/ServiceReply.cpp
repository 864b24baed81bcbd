/*
 * Parses a reply as XML once, in the constructor, and records one of three states that the readers
 * check before using the tree. A bad reply yields empty texts and lists instead of an error, so a
 * caller who needs the difference asks status() or succeeded().
 */
#include "cloud/ServiceReply.h"

#include "cloud/decodeServiceReply.h"

namespace {
const QString DataItem = QStringLiteral("dataItem");
}

ServiceReply::ServiceReply(const QString &text)
{
    // On a parse error m_status keeps its default, NotWellFormed, and m_root stays null.
    if (!m_document.setContent(text, true))
        return;
    const QDomElement root = m_document.documentElement();
    if (root.isNull() || root.tagName() != QLatin1String("data")) {
        m_status = OtherRoot;
        return;
    }
    m_root = root;
    m_status = DataRoot;
}

ServiceReply ServiceReply::fromLibrary(const char *reply)
{
    return ServiceReply(reply ? QString::fromUtf8(reply) : QString());
}

bool ServiceReply::succeeded(const QString &successCode) const
{
    return hasDataRoot() && code() == successCode;
}

QString ServiceReply::code() const
{
    return value(QStringLiteral("code"));
}

QString ServiceReply::value(const QString &name) const
{
    if (!hasDataRoot())
        return QString();
    // A missing child comes back as a null element whose text() is empty, so it needs no test of
    // its own.
    return m_root.firstChildElement(name).text();
}

QList<QDomElement> ServiceReply::items() const
{
    return hasDataRoot() ? itemsOf(m_root) : QList<QDomElement>();
}

QList<QDomElement> ServiceReply::itemsOf(const QDomElement &parent)
{
    QList<QDomElement> found;
    // Only direct children are visited; a "dataItem" nested inside another one is not listed.
    for (QDomElement item = parent.firstChildElement(DataItem); !item.isNull();
         item = item.nextSiblingElement(DataItem))
        found << item;
    return found;
}

QString ServiceReply::field(const QDomElement &item, const QString &name)
{
    return item.firstChildElement(name).text();
}

QString ServiceReply::decodedField(const QDomElement &item, const QString &name)
{
    return decodeServiceReply(field(item, name));
}

int ServiceReply::integer(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    // Overflow fails too: "2147483648" gives 0 just as "12a" does, so a real 0 cannot be told from
    // a bad text.
    return ok ? value : 0;
}
