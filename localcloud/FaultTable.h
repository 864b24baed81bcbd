#ifndef FAULTTABLE_H
#define FAULTTABLE_H

#include <QByteArray>
#include <QMap>
#include <QString>

#include <condition_variable>
#include <mutex>

// A fault switched on for one function (a wsapi name without "wsapi_", "upload" or
// "files") or for the downloads of one file ("files:" + its path); it stays until
// switched off or reset, or for the given number of requests.
struct Fault
{
    QString kind;       // wrong-root, wrong-code, malformed, empty, no-answer, reply, and
                        // for one file: stall, trickle, cut, status, redirect, whole-file,
                        // range-416, type, no-length (chunked, no Content-Length)
    QString root;       // wrong-root: the root used instead of the right one
    QString code;       // wrong-code: the code sent instead
    QByteArray body;    // reply: the whole reply; status, redirect, range-416: the body
    qint64 after = 0;   // stall, cut: body bytes sent first; trickle: bytes per piece
    int interval = 0;   // trickle: milliseconds between pieces
    int status = 0;     // status: the status sent; redirect: 3xx (302 when 0)
    QString location;   // redirect: the Location sent (the same address when empty)
    QString contentType;   // type: the Content-Type sent with the file
    int times = 0;      // > 0: only the next that many requests meet the fault
    // Upload faults: late (interval ms), server-error (code, message), other-name,
    // not-xml, short-offset (after: bytes taken back), no-complete, no-code.
    QString operation;  // only requests of this operate_type meet it (any when empty)
    int skip = 0;       // that many matching requests pass before it applies
    QString message;    // server-error: the "msg" sent

    bool isSet() const { return !kind.isEmpty(); }
    // The reply a faulty server gives in place of the right one (not for no-answer).
    QByteArray apply(const QByteArray &right, const QString &rightRoot) const;
    static bool isKnownKind(const QString &kind);
};

class FaultTable
{
public:
    void set(const QString &function, const Fault &fault);
    void remove(const QString &function);
    void clear();
    Fault find(const QString &function) const;
    // find() that counts one request against a fault limited to a number of requests.
    Fault take(const QString &function);
    // take() for the upload server: a fault of another operate_type, or one still
    // letting requests pass, leaves the request alone.
    Fault takeUpload(const QString &operation);
    // Waits up to ms; true when the server is stopping.
    bool waitForStop(int ms);

    // Keeps a request unanswered while its no-answer fault stands, until a reset or the
    // server stops, and at most MaxHoldSeconds.
    void holdWithoutAnswer();
    void stop();

    static constexpr int MaxHoldSeconds = 120;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    QMap<QString, Fault> m_faults;
    quint64 m_generation = 0;
    bool m_stopping = false;
};

#endif
