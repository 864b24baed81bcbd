#ifndef SERVICEREPLY_H
#define SERVICEREPLY_H

#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QString>

// One reply of the web-service library, read the way every wrapper reads it: UTF-8 text,
// an XML document (namespace processing on) whose root must be exactly "data", a "code"
// child compared exactly and untrimmed, records as "dataItem" children.
class ServiceReply
{
public:
    enum Status {
        NotWellFormed,   // also the missing or empty reply
        OtherRoot,       // no document element, or one not named "data"
        DataRoot,
    };

    explicit ServiceReply(const QString &text);
    // The library's NUL-terminated UTF-8 text; a null pointer reads as the empty text.
    static ServiceReply fromLibrary(const char *reply);

    Status status() const { return m_status; }
    bool hasDataRoot() const { return m_status == DataRoot; }
    // Root "data" and a code equal to successCode, character for character.
    bool succeeded(const QString &successCode = QStringLiteral("2002")) const;
    // Text of the root's first "code" child; empty when there is none or no data root.
    QString code() const;

    QDomElement root() const { return m_root; }
    // Text of the root's first child element of that name, unchanged; empty when missing.
    QString value(const QString &name) const;
    // The root's "dataItem" children in document order.
    QList<QDomElement> items() const;
    // The "dataItem" children of any element, such as a named group.
    static QList<QDomElement> itemsOf(const QDomElement &parent);

    // A field of a record: the text of its first child element of that name, or empty.
    static QString field(const QDomElement &item, const QString &name);
    static QString decodedField(const QDomElement &item, const QString &name);
    // Decimal integer value; 0 for anything else.
    static int integer(const QString &text);

private:
    QDomDocument m_document;
    QDomElement m_root;
    Status m_status = NotWellFormed;
};

#endif
