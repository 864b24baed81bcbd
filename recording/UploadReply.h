#ifndef UPLOADREPLY_H
#define UPLOADREPLY_H

#include <QByteArray>
#include <QString>

// What one answer of the upload server says. Fields the answer does not carry are left
// unset (has… false), so the uploader keeps what earlier answers told it.
struct UploadReply
{
    bool valid = false;        // XML with a top-level "root" that has children
    QString problem;           // why it is not valid, for the debug output
    QString code;
    QString msg;
    bool hasMsg = false;
    qint64 offset = 0;
    bool hasOffset = false;
    QString filePath;
    QString serverId;
    bool hasServerId = false;
    QString newFilename;
    bool hasNewFilename = false;

    static UploadReply parse(const QByteArray &body);
};

// The server domain handed to the cloud library: the user's web address, with "http://"
// in front unless it holds it; the default domain when the user has none.
QString uploadDomain(const QString &webAddress, const QString &defaultDomain);

// One record of "httpLog.txt": time stamp, local path, ":\n", text, "\r\n".
QByteArray uploadLogRecord(const QString &stamp, const QString &localPath, const QString &text);

#endif
