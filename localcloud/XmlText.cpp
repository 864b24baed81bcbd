/*
 * Builds an XML document by appending to one string: the constructor writes the declaration and
 * opens the root, the calls in between add elements, and finish() closes the root and converts to
 * UTF-8. Nothing tracks nesting, so callers must close tags in the reverse order of opening them.
 */
#include "localcloud/XmlText.h"

XmlText::XmlText(const QString &root)
    : m_root(root)
{
    m_text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<%1>").arg(root);
}

XmlText &XmlText::open(const QString &tag)
{
    m_text += QLatin1Char('<') + tag + QLatin1Char('>');
    return *this;
}

XmlText &XmlText::close(const QString &tag)
{
    m_text += QLatin1String("</") + tag + QLatin1Char('>');
    return *this;
}

XmlText &XmlText::plain(const QString &tag, const QString &text)
{
    open(tag);
    m_text += escape(text);
    return close(tag);
}

XmlText &XmlText::coded(const QString &tag, const QString &text)
{
    open(tag);
    // The encoded bytes are plain ASCII without '<' or '&', so Latin-1 loses nothing and no XML
    // escaping is needed.
    m_text += QString::fromLatin1(encodeField(text));
    return close(tag);
}

QByteArray XmlText::finish()
{
    // This appends to the stored text, so a second finish() would add a second closing root tag.
    close(m_root);
    return m_text.toUtf8();
}

QByteArray XmlText::encodeField(const QString &text)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    for (const char ch : text.toUtf8()) {
        // Where char is signed, bytes from 0x80 up are negative, and c >> 4 would index before the
        // hex table.
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')
            || c == '-' || c == '_' || c == '.') {
            out += char(c);
        } else if (c == ' ') {
            // A real plus sign takes the branch below and becomes %2B, so the two stay distinct.
            out += '+';
        } else {
            out += '%';
            // High half first: "é" is the bytes C3 A9 in UTF-8; C3 gives 12 and 3, hence %C3, and
            // the whole letter %C3%A9.
            out += hex[c >> 4];
            out += hex[c & 0x0f];
        }
    }
    return out;
}

QString XmlText::escape(const QString &text)
{
    return text.toHtmlEscaped();
}
