#ifndef FAULTTABLE_H
#define FAULTTABLE_H

#include <QByteArray>
#include <QMap>
#include <QString>

#include <condition_variable>
#include <mutex>

// A fault switched on for one function (a wsapi name without "wsapi_", "upload" or
// "files"); it stays until switched off or reset.
struct Fault
{
    QString kind;       // wrong-root, wrong-code, malformed, empty, no-answer, reply
    QString root;       // wrong-root: the root used instead of the right one
    QString code;       // wrong-code: the code sent instead
    QByteArray body;    // reply: the whole reply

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
