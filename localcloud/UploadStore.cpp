#include "localcloud/UploadStore.h"

#include "localcloud/XmlText.h"

#include <QFileInfo>

namespace {
const QString ServerId = QStringLiteral("1");
}

QByteArray UploadStore::handle(const HeaderReader &header, const QByteArray &body)
{
    const QString operation = header("operate_type");
    std::lock_guard<std::mutex> lock(m_mutex);
    if (operation == QLatin1String("init"))
        return init(header);
    if (operation == QLatin1String("get_offset"))
        return offsetOf(header);
    if (operation == QLatin1String("upload"))
        return append(header, body);
    if (operation == QLatin1String("cancel"))
        return cancel(header);
    return reply(QStringLiteral("3001"), QStringLiteral("unknown operate_type"), nullptr, QString());
}

QByteArray UploadStore::init(const HeaderReader &header)
{
    bool sizeOk = false;
    const qint64 size = header("filesize").toLongLong(&sizeOk);
    const QString fileName = header("filename");
    if (!sizeOk || size < 0 || fileName.isEmpty() || header("user_id").isEmpty())
        return reply(QStringLiteral("3003"), QStringLiteral("bad request"), nullptr, QString());
    Session session;
    session.fileName = fileName;
    session.userId = header("user_id");
    session.size = size;
    const QString suffix = QFileInfo(fileName).suffix();
    const int number = ++m_counter;
    const QString serverName = QStringLiteral("M00/00/%1/u%2%3")
        .arg(number % 100, 2, 10, QLatin1Char('0'))
        .arg(number, 6, 10, QLatin1Char('0'))
        .arg(suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
    m_sessions.insert(serverName, session);
    const bool complete = size == 0;
    return reply(complete ? QStringLiteral("4002") : QStringLiteral("4001"),
                 QStringLiteral("ready"), &m_sessions[serverName], serverName);
}

QByteArray UploadStore::offsetOf(const HeaderReader &header)
{
    const QString serverName = header("new_filename");
    auto it = m_sessions.find(serverName);
    if (it == m_sessions.end())
        return reply(QStringLiteral("3004"), QStringLiteral("no such file"), nullptr, QString());
    const bool complete = it->offset == it->size;
    return reply(complete ? QStringLiteral("4002") : QStringLiteral("4001"),
                 QStringLiteral("offset"), &*it, serverName);
}

QByteArray UploadStore::append(const HeaderReader &header, const QByteArray &body)
{
    const QString serverName = header("new_filename");
    auto it = m_sessions.find(serverName);
    if (it == m_sessions.end())
        return reply(QStringLiteral("3004"), QStringLiteral("no such file"), nullptr, QString());
    if (it->offset + body.size() > it->size)
        return reply(QStringLiteral("3005"), QStringLiteral("more bytes than announced"), &*it, serverName);
    if (it->kept && m_keptBytes + body.size() <= MaxKeptBytes) {
        it->bytes += body;
        m_keptBytes += body.size();
    } else {
        it->kept = false;
        m_keptBytes -= it->bytes.size();
        it->bytes.clear();
    }
    it->offset += body.size();
    const bool complete = it->offset == it->size;
    return reply(complete ? QStringLiteral("4002") : QStringLiteral("4001"),
                 complete ? QStringLiteral("complete") : QStringLiteral("continue"), &*it, serverName);
}

QByteArray UploadStore::cancel(const HeaderReader &header)
{
    const QString serverName = header("new_filename");
    auto it = m_sessions.find(serverName);
    if (it != m_sessions.end()) {
        m_keptBytes -= it->bytes.size();
        m_sessions.erase(it);
    }
    return reply(QStringLiteral("4004"), QStringLiteral("cancelled"), nullptr, serverName);
}

QByteArray UploadStore::reply(const QString &code, const QString &msg, const Session *session,
                              const QString &serverName)
{
    XmlText xml(QStringLiteral("root"));
    xml.plain(QStringLiteral("code"), code).plain(QStringLiteral("msg"), msg);
    if (session)
        xml.plain(QStringLiteral("offset"), QString::number(session->offset));
    if (!serverName.isEmpty())
        xml.plain(QStringLiteral("new_filename"), serverName);
    xml.plain(QStringLiteral("server_id"), ServerId);
    return xml.finish();
}

bool UploadStore::received(const QString &serverName, QByteArray *bytes) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_sessions.constFind(serverName);
    if (it == m_sessions.constEnd() || !it->kept)
        return false;
    *bytes = it->bytes;
    return true;
}

void UploadStore::reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sessions.clear();
    m_keptBytes = 0;
}
