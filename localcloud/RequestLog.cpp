/*
 * Keeps request records in a queue under one mutex, numbers them as they arrive, drops the oldest
 * once the limit is passed, and renders the rest as a compact JSON array.
 */
#include "localcloud/RequestLog.h"

#include <QJsonDocument>

void RequestLog::append(QJsonObject entry)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Numbered under the same lock as the insertion, so queue order and seq order agree.
    entry.insert(QStringLiteral("seq"), double(m_next++));
    m_entries.push_back(entry);
    while (m_entries.size() > size_t(MaxEntries))
        m_entries.pop_front();
}

QByteArray RequestLog::toJson() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QJsonArray entries;
    for (const QJsonObject &entry : m_entries)
        entries.append(entry);
    return QJsonDocument(entries).toJson(QJsonDocument::Compact);
}

void RequestLog::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_entries.clear();
}
