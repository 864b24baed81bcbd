/*
 * Turns a server answer into an UploadReply and builds two texts for the uploader, the domain and
 * the log record. Parsing passes three gates, well-formed XML, a non-null document and a "root"
 * with children; the first that fails fills problem and returns with valid still false. After that
 * each known child tag fills its field, and unknown tags are skipped.
 */
#include "recording/UploadReply.h"

#include <QDomDocument>

UploadReply UploadReply::parse(const QByteArray &body)
{
    UploadReply reply;
    QDomDocument document;
    QString error;
    int line = 0;
    int column = 0;
    if (!document.setContent(QString::fromUtf8(body), false, &error, &line, &column)) {
        reply.problem = QStringLiteral("parse file failed at line %1 column %2 , error: \"%3\" !\n")
                            .arg(line).arg(column).arg(error);
        return reply;
    }
    if (document.isNull()) {
        reply.problem = QStringLiteral("document is null !\n");
        return reply;
    }
    const QDomElement root = document.documentElement();
    if (root.tagName() != QLatin1String("root") || !root.hasChildNodes()) {
        reply.problem = QStringLiteral("no root with children\n");
        return reply;
    }
    // Set before the children are read, so a root holding just text or unknown tags is valid with
    // no field filled.
    reply.valid = true;
    // Direct child elements are visited in document order, so of two equal tags the later one
    // wins.
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString tag = e.tagName();
        const QString text = e.text();
        if (tag == QLatin1String("code")) {
            // Unlike msg or offset, this has no flag: a missing tag and an empty one both leave an
            // empty text. The same goes for filepath.
            reply.code = text;
        } else if (tag == QLatin1String("msg")) {
            reply.msg = text;
            reply.hasMsg = true;
        } else if (tag == QLatin1String("offset")) {
            bool ok = false;
            const qint64 offset = text.trimmed().toLongLong(&ok);
            // An unreadable number still counts as an offset, of 0; " 1024 " is trimmed and gives
            // 1024.
            reply.offset = ok ? offset : 0;
            reply.hasOffset = true;
        } else if (tag == QLatin1String("filepath")) {
            reply.filePath = text;
        } else if (tag == QLatin1String("server_id")) {
            reply.serverId = text;
            reply.hasServerId = true;
        } else if (tag == QLatin1String("new_filename")) {
            reply.newFilename = text;
            reply.hasNewFilename = true;
        }
    }
    return reply;
}

QString uploadDomain(const QString &webAddress, const QString &defaultDomain)
{
    if (webAddress.isEmpty())
        return defaultDomain;
    if (webAddress.contains(QLatin1String("http://")))
        return webAddress;
    return QStringLiteral("http://") + webAddress;
}

QByteArray uploadLogRecord(const QString &stamp, const QString &localPath, const QString &text)
{
    return (stamp + localPath + QStringLiteral(":\n") + text + QStringLiteral("\r\n")).toUtf8();
}
