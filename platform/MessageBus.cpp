#include "platform/MessageBus.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSocketNotifier>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// The sockets are the ones Qt's local sockets make on this system, at the same paths and
// with the same bytes, so senders and receivers of either kind meet.

namespace {

constexpr int FrameSize = 4 + 8 + 8;
constexpr int ListenBacklog = 50;

// A bare name lives in the temporary folder, a path where it says.
QString socketPath(const QString &name)
{
    if (name.startsWith(QLatin1Char('/')))
        return name;
    return QDir::cleanPath(QDir::tempPath()) + QLatin1Char('/') + name;
}

bool unixAddress(const QByteArray &path, sockaddr_un &address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || size_t(path.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()) + 1);
    return true;
}

// Bound in a private folder, made owner-only there, then moved onto the name: the name is
// never open to others, and whatever holds it (a stale file, another receiver) is replaced.
int listenOwnerOnly(const QString &path)
{
    const QByteArray target = QFile::encodeName(path);
    sockaddr_un address;
    if (!unixAddress(target, address))
        return -1;
    QTemporaryDir staging(QFileInfo(path).absolutePath() + QStringLiteral("/kova-msg-XXXXXX"));
    if (!staging.isValid())
        return -1;
    const QByteArray stagingPath = QFile::encodeName(staging.path() + QStringLiteral("/s"));
    if (!unixAddress(stagingPath, address))
        return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0
        || ::listen(fd, ListenBacklog) != 0 || ::chmod(stagingPath.constData(), S_IRWXU) != 0
        || ::rename(stagingPath.constData(), target.constData()) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool connectTo(int fd, const sockaddr_un &address)
{
    // An interrupted wait for room in the receiver's queue leaves nothing connected.
    int result;
    do {
        result = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

bool sendAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t sent = ::send(fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        done += sent;
    }
    return true;
}

}

struct MessageBus::Peer
{
    Peer(int socket, MessageBus *bus)
        : fd(socket)
        , notifier(new QSocketNotifier(socket, QSocketNotifier::Read, bus))
    {
        QObject::connect(notifier, &QSocketNotifier::activated, bus, [bus] { bus->readPeers(); });
    }
    ~Peer()
    {
        // Possibly inside its own signal.
        notifier->setEnabled(false);
        notifier->deleteLater();
        ::close(fd);
    }

    // Moves every whole message read so far to frames; false once the sender has gone.
    bool receive(QByteArray &frames)
    {
        char buffer[4096];
        for (;;) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
            pending.append(buffer, int(got));
            const int whole = pending.size() / FrameSize * FrameSize;
            frames.append(pending.constData(), whole);
            pending.remove(0, whole);
        }
    }

    const int fd;
    QSocketNotifier *const notifier;
    QByteArray pending;   // the start of a message whose rest is still on its way
};

MessageBus::MessageBus(QObject *parent)
    : QObject(parent)
{
}

MessageBus::~MessageBus()
{
    close();
}

QString MessageBus::serverName(const QString &windowTitle)
{
    // Titles may hold any character; socket names may not.
    const QByteArray hash = QCryptographicHash::hash(windowTitle.toUtf8(), QCryptographicHash::Sha1);
    return QString::fromLocal8Bit(qgetenv("KOVA_SHM_PREFIX")) + QStringLiteral("kova-msg-")
           + QString::fromLatin1(hash.toHex().left(16));
}

bool MessageBus::listen(const QString &windowTitle, Handler handler)
{
    close();
    m_handler = std::move(handler);
    const QString path = socketPath(serverName(windowTitle));
    // The new socket is renamed over the path: a file a crashed receiver left is replaced.
    m_listenFd = listenOwnerOnly(path);
    if (m_listenFd < 0)
        return false;
    m_socketPath = path;
    m_listenNotifier = new QSocketNotifier(m_listenFd, QSocketNotifier::Read, this);
    connect(m_listenNotifier, &QSocketNotifier::activated, this, &MessageBus::acceptPeers);
    return true;
}

void MessageBus::close()
{
    ++m_generation;
    m_peers.clear();
    if (m_listenFd < 0)
        return;
    m_listenNotifier->setEnabled(false);
    m_listenNotifier->deleteLater();
    m_listenNotifier = nullptr;
    ::close(m_listenFd);
    m_listenFd = -1;
    // The name goes with the receiver, as a local server leaves it.
    QFile::remove(m_socketPath);
    m_socketPath.clear();
}

bool MessageBus::isListening() const
{
    return m_listenFd >= 0;
}

void MessageBus::acceptPeers()
{
    for (;;) {
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd >= 0)
            m_peers.push_back(std::make_unique<Peer>(fd, this));
        else if (errno != EINTR)
            break;
    }
    // A sender writes at once: its message is often here already.
    readPeers();
}

void MessageBus::readPeers()
{
    // Every sender, oldest first, so that messages posted one after another arrive in order.
    QByteArray frames;
    for (auto it = m_peers.begin(); it != m_peers.end();) {
        if ((*it)->receive(frames))
            ++it;
        else
            it = m_peers.erase(it);
    }
    deliver(frames);
}

void MessageBus::deliver(const QByteArray &frames)
{
    // The handler may close this bus, listen again or delete it.
    const QPointer<MessageBus> alive(this);
    const quint64 generation = m_generation;
    const Handler handler = m_handler;
    QDataStream in(frames);
    for (int i = 0; handler && i < frames.size() / FrameSize; ++i) {
        quint32 message = 0;
        qint64 wParam = 0;
        qint64 lParam = 0;
        in >> message >> wParam >> lParam;
        handler(message, wParam, lParam);
        if (!alive || m_generation != generation)
            return;
    }
}

bool MessageBus::post(const QString &windowTitle, quint32 message, qint64 wParam,
                      qint64 lParam, int timeoutMs)
{
    sockaddr_un address;
    if (!unixAddress(QFile::encodeName(socketPath(serverName(windowTitle))), address))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | (timeoutMs == 0 ? SOCK_NONBLOCK : 0), 0);
    if (fd < 0)
        return false;
    if (timeoutMs > 0) {
        // Bounds both the wait for room in a busy receiver's queue and the write.
        const timeval limit = {timeoutMs / 1000, (timeoutMs % 1000) * 1000};
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    }
    QByteArray frame;
    QDataStream out(&frame, QIODevice::WriteOnly);
    out << message << wParam << lParam;
    const bool sent = connectTo(fd, address) && sendAll(fd, frame);
    ::close(fd);
    return sent;
}
