#ifndef XMLTEXT_H
#define XMLTEXT_H

#include <QByteArray>
#include <QString>

// Builds the UTF-8 XML replies of the cloud. Field texts go out percent-encoded the way
// the client decodes them ('+' for a space, %XX for every byte but letters, digits and
// "-_."); values the client reads unchanged go out plain.
class XmlText
{
public:
    explicit XmlText(const QString &root = QStringLiteral("data"));

    XmlText &open(const QString &tag);
    XmlText &close(const QString &tag);
    XmlText &plain(const QString &tag, const QString &text);
    XmlText &coded(const QString &tag, const QString &text);
    QByteArray finish();

    static QByteArray encodeField(const QString &text);
    static QString escape(const QString &text);

private:
    QString m_root;
    QString m_text;
};

#endif
