#ifndef REQUESTLOG_H
#define REQUESTLOG_H

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>

#include <deque>
#include <mutex>

// Every request the cloud saw, in arrival order, for tests to read back (GET /__log).
class RequestLog
{
public:
    // Adds "seq" (1, 2, …, not restarted by clear) and keeps the newest MaxEntries.
    void append(QJsonObject entry);
    QByteArray toJson() const;
    void clear();

    static constexpr int MaxEntries = 20000;

private:
    mutable std::mutex m_mutex;
    std::deque<QJsonObject> m_entries;
    qint64 m_next = 1;
};

#endif
