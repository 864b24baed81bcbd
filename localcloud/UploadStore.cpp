/*
 * Plays the receiving end of a chunked upload, keeping one session per server file name. handle()
 * takes the lock and picks the operation from the operate_type header; init creates the session
 * whose name later calls send back in new_filename. Received bytes are kept up to a budget shared
 * by all sessions, while offsets go on counting beyond it. A twist bends single replies, partly in
 * append and partly in reply.
 */
#include "localcloud/UploadStore.h"

#include "localcloud/XmlText.h"

#include <QFileInfo>

namespace {
const QString ServerId = QStringLiteral("1");
}

bool UploadStore::isTwist(const QString &kind)
{
    return kind == QLatin1String("short-offset") || kind == QLatin1String("no-complete")
        || kind == QLatin1String("other-name") || kind == QLatin1String("no-code");
}

// Touches no session and takes no lock, so it can be called without a store object.
QByteArray UploadStore::errorReply(const QString &code, const QString &msg)
{
    return reply(code, msg, nullptr, QString(), Twist());
}

QByteArray UploadStore::handle(const HeaderReader &header, const QByteArray &body, const Twist &twist)
{
    const QString operation = header("operate_type");
    // Held for the whole operation. The private methods rely on it and take no lock themselves;
    // the mutex is not recursive, so they must not call received() or reset().
    std::lock_guard<std::mutex> lock(m_mutex);
    if (operation == QLatin1String("init"))
        return init(header, twist);
    if (operation == QLatin1String("get_offset"))
        return offsetOf(header, twist);
    if (operation == QLatin1String("upload"))
        return append(header, body, twist);
    if (operation == QLatin1String("cancel"))
        return cancel(header);
    return reply(QStringLiteral("3001"), QStringLiteral("unknown operate_type"), nullptr, QString(), Twist());
}

QByteArray UploadStore::init(const HeaderReader &header, const Twist &twist)
{
    // toLongLong gives 0 for unreadable text too, so the flag is what tells a real size of 0 from
    // a bad header.
    bool sizeOk = false;
    const qint64 size = header("filesize").toLongLong(&sizeOk);
    const QString fileName = header("filename");
    if (!sizeOk || size < 0 || fileName.isEmpty() || header("user_id").isEmpty())
        return reply(QStringLiteral("3003"), QStringLiteral("bad request"), nullptr, QString(), Twist());
    Session session;
    session.fileName = fileName;
    session.userId = header("user_id");
    session.size = size;
    const QString suffix = QFileInfo(fileName).suffix();
    // The counter is never reset, so a name handed out before reset() is not given to a later
    // upload. The third upload, of a.mp4, becomes M00/00/03/u000003.mp4; a name without a suffix
    // gets no dot.
    const int number = ++m_counter;
    const QString serverName = QStringLiteral("M00/00/%1/u%2%3")
        .arg(number % 100, 2, 10, QLatin1Char('0'))
        .arg(number, 6, 10, QLatin1Char('0'))
        .arg(suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
    m_sessions.insert(serverName, session);
    // An empty file has no chunk to send, so it is complete as soon as it is announced.
    const bool complete = size == 0;
    return reply(complete ? QStringLiteral("4002") : QStringLiteral("4001"),
                 QStringLiteral("ready"), &m_sessions[serverName], serverName, twist);
}

QByteArray UploadStore::offsetOf(const HeaderReader &header, const Twist &twist)
{
    const QString serverName = header("new_filename");
    auto it = m_sessions.find(serverName);
    if (it == m_sessions.end())
        return reply(QStringLiteral("3004"), QStringLiteral("no such file"), nullptr, QString(), Twist());
    // Worked out from the offset alone: the no-complete twist does not change this answer.
    const bool complete = it->offset == it->size;
    return reply(complete ? QStringLiteral("4002") : QStringLiteral("4001"),
                 QStringLiteral("offset"), &*it, serverName, twist);
}

QByteArray UploadStore::append(const HeaderReader &header, const QByteArray &body, const Twist &twist)
{
    const QString serverName = header("new_filename");
    auto it = m_sessions.find(serverName);
    if (it == m_sessions.end())
        return reply(QStringLiteral("3004"), QStringLiteral("no such file"), nullptr, QString(), Twist());
    // Refused before anything changes, so the offset in the reply still tells where the next chunk
    // belongs.
    if (it->offset + body.size() > it->size)
        return reply(QStringLiteral("3005"), QStringLiteral("more bytes than announced"), &*it, serverName, Twist());
    // While kept is true, bytes is exactly offset long. The first chunk that would exceed the
    // budget drops all of this session's bytes and returns their size to the budget; kept then
    // stays false, since a later chunk alone would leave a hole at the front.
    if (it->kept && m_keptBytes + body.size() <= MaxKeptBytes) {
        it->bytes += body;
        m_keptBytes += body.size();
    } else {
        it->kept = false;
        m_keptBytes -= it->bytes.size();
        it->bytes.clear();
    }
    it->offset += body.size();
    if (twist.kind == QLatin1String("short-offset")) {
        // At least one byte is taken back, but not more than have arrived. A first chunk of 1000
        // with back 10 leaves the offset at 990, yet the reply says 4002.
        const qint64 back = qMin(qMax<qint64>(twist.back, 1), it->offset);
        it->offset -= back;
        // The kept bytes shrink along with the offset, so a chunk resent from there lands in the
        // right place.
        if (it->kept) {
            it->bytes.chop(int(back));
            m_keptBytes -= back;
        }
        return reply(QStringLiteral("4002"), QStringLiteral("complete"), &*it, serverName, Twist());
    }
    const bool complete = it->offset == it->size && twist.kind != QLatin1String("no-complete");
    return reply(complete ? QStringLiteral("4002") : QStringLiteral("4001"),
                 complete ? QStringLiteral("complete") : QStringLiteral("continue"), &*it, serverName, twist);
}

// An unknown name is answered with 4004 as well, so cancelling twice does no harm. The byte count
// is read before erase, which invalidates the iterator.
QByteArray UploadStore::cancel(const HeaderReader &header)
{
    const QString serverName = header("new_filename");
    auto it = m_sessions.find(serverName);
    if (it != m_sessions.end()) {
        m_keptBytes -= it->bytes.size();
        m_sessions.erase(it);
    }
    return reply(QStringLiteral("4004"), QStringLiteral("cancelled"), nullptr, serverName, Twist());
}

// A null session leaves out the offset and an empty serverName leaves out new_filename. The
// no-code and other-name twists act here; passing an empty Twist gives a straight reply.
QByteArray UploadStore::reply(const QString &code, const QString &msg, const Session *session,
                              const QString &serverName, const Twist &twist)
{
    XmlText xml(QStringLiteral("root"));
    if (twist.kind != QLatin1String("no-code"))
        xml.plain(QStringLiteral("code"), code);
    xml.plain(QStringLiteral("msg"), msg);
    if (session)
        xml.plain(QStringLiteral("offset"), QString::number(session->offset));
    if (!serverName.isEmpty()) {
        const bool other = twist.kind == QLatin1String("other-name");
        xml.plain(QStringLiteral("new_filename"), other ? serverName + QStringLiteral(".other") : serverName);
    }
    xml.plain(QStringLiteral("server_id"), ServerId);
    return xml.finish();
}

// Also hands out the part received so far of an unfinished upload. On false, *bytes is left as it
// was.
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
    // m_keptBytes is the sum of the sessions' bytes, so the two are cleared together.
    m_keptBytes = 0;
}
