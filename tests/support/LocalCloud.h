#ifndef LOCALCLOUD_H
#define LOCALCLOUD_H

#include <QByteArray>
#include <QJsonArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QUrlQuery>

#include <memory>

// The development cloud started on a free loopback port for one test, stopped when the
// object goes. Reads its request log and switches its faults.
class LocalCloud
{
public:
    LocalCloud();
    ~LocalCloud();

    bool isRunning() const;
    // The cloud goes away as a lost network would take it.
    void stop();
    QString errorText() const { return m_error; }
    int port() const { return m_port; }
    QString host() const;   // "127.0.0.1:port"
    QString url() const;    // "http://127.0.0.1:port"

    // Every request the cloud saw, oldest first; entries of one function ("getAppList",
    // "upload", "files", "portal") when one is named.
    QJsonArray log(const QString &function = QString()) const;
    // Forgets the log, the faults and every change made by earlier calls.
    bool reset();
    // kind: wrong-root, wrong-code, malformed, empty, no-answer, reply or none; extra
    // carries root= or code=; body is the whole reply for "reply".
    bool setFault(const QString &function, const QString &kind,
                  const QUrlQuery &extra = QUrlQuery(), const QByteArray &body = QByteArray());
    bool clearFault(const QString &function);
    // A fault of the downloads of one file path: stall, trickle, cut, status, redirect,
    // whole-file, range-416, type, no-length (see localcloud --help for their values).
    bool setFileFault(const QString &path, const QString &kind, const QUrlQuery &extra = QUrlQuery(),
                      const QByteArray &body = QByteArray());
    // The bytes an upload delivered under its server file name.
    bool uploaded(const QString &serverName, QByteArray *bytes) const;

    struct Reply
    {
        int status = 0;                          // 0: no answer
        QMap<QByteArray, QByteArray> headers;    // names lower-case
        QByteArray body;
    };
    using Headers = QList<QPair<QByteArray, QByteArray>>;
    // One plain HTTP/1.1 exchange with the cloud (the connection is closed after it).
    Reply request(const QByteArray &method, const QString &target,
                  const QByteArray &body = QByteArray(), const Headers &headers = Headers()) const;

    // The localcloud program of this build.
    static QString programPath();
    static const int StartTimeoutMs = 15000;

private:
    std::unique_ptr<QProcess> m_process;
    int m_port = 0;
    QString m_error;
};

#endif
