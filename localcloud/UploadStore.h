#ifndef UPLOADSTORE_H
#define UPLOADSTORE_H

#include <QByteArray>
#include <QMap>
#include <QString>

#include <functional>
#include <mutex>

// The upload server's side of the chunked upload: a file is announced ("init"), asked
// for its offset ("get_offset"), sent chunk by chunk at the offset the server names
// ("upload") or dropped ("cancel"). Replies are XML with the root "root".
class UploadStore
{
public:
    using HeaderReader = std::function<QString(const char *name)>;

    // A server that answers slightly wrong: short-offset takes `back` bytes back and still
    // says 4002; no-complete says 4001 when the size is reached; other-name names another
    // server file; no-code leaves the code out.
    struct Twist
    {
        QString kind;
        qint64 back = 0;
    };
    static bool isTwist(const QString &kind);

    QByteArray handle(const HeaderReader &header, const QByteArray &body, const Twist &twist);
    static QByteArray errorReply(const QString &code, const QString &msg);
    // The bytes received for a server file name; false when unknown or not kept.
    bool received(const QString &serverName, QByteArray *bytes) const;
    void reset();

    // Uploads beyond this many kept bytes are acknowledged but not kept for inspection.
    static constexpr qint64 MaxKeptBytes = 256 * 1024 * 1024;

private:
    struct Session
    {
        QString fileName;
        QString userId;
        qint64 size = 0;
        qint64 offset = 0;
        QByteArray bytes;
        bool kept = true;
    };

    QByteArray init(const HeaderReader &header, const Twist &twist);
    QByteArray offsetOf(const HeaderReader &header, const Twist &twist);
    QByteArray append(const HeaderReader &header, const QByteArray &body, const Twist &twist);
    QByteArray cancel(const HeaderReader &header);
    static QByteArray reply(const QString &code, const QString &msg, const Session *session,
                            const QString &serverName, const Twist &twist);

    mutable std::mutex m_mutex;
    QMap<QString, Session> m_sessions;
    qint64 m_keptBytes = 0;
    int m_counter = 0;
};

#endif
