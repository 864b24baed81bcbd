#include "localcloud/RequestLog.h"

#include <QJsonDocument>

void RequestLog::append(QJsonObject entry)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    entry.insert(QStringLiteral("seq"), double(m_next++));
    m_entries.append(entry);
    while (m_entries.size() > MaxEntries)
        m_entries.removeFirst();
}

QByteArray RequestLog::toJson() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return QJsonDocument(m_entries).toJson(QJsonDocument::Compact);
}

void RequestLog::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_entries = QJsonArray();
}
