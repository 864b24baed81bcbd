#ifndef GUARDEDTEXT_H
#define GUARDEDTEXT_H

#include <QMutex>
#include <QMutexLocker>
#include <QString>

// A program-wide text that one worker thread may write while the GUI thread reads it:
// every read and write is a whole copy under a lock, so nobody sees half an address.
class GuardedText
{
public:
    GuardedText() = default;
    GuardedText(const GuardedText &) = delete;

    GuardedText &operator=(const QString &text)
    {
        QMutexLocker locker(&m_mutex);
        m_text = text;
        return *this;
    }
    GuardedText &operator=(const GuardedText &other)
    {
        const QString copy = other;
        return *this = copy;
    }
    operator QString() const
    {
        QMutexLocker locker(&m_mutex);
        return m_text;
    }
    QString toString() const { return *this; }

private:
    mutable QMutex m_mutex;
    QString m_text;
};

#endif
