#include "platform/MessageBus.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QLocalServer>
#include <QLocalSocket>

namespace {
constexpr int FrameSize = 4 + 8 + 8;
}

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
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    const QString name = serverName(windowTitle);
    if (!m_server->listen(name)) {
        // A socket file left by a crashed receiver blocks the name until removed.
        QLocalServer::removeServer(name);
        if (!m_server->listen(name)) {
            delete m_server;
            m_server = nullptr;
            return false;
        }
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::readyRead, this, &MessageBus::readClient);
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            if (socket->bytesAvailable() > 0)
                QMetaObject::invokeMethod(this, &MessageBus::readClient, Qt::QueuedConnection);
        }
    });
    return true;
}

void MessageBus::close()
{
    if (m_server) {
        m_server->close();
        delete m_server;
        m_server = nullptr;
    }
}

bool MessageBus::isListening() const
{
    return m_server && m_server->isListening();
}

void MessageBus::readClient()
{
    if (!m_server)
        return;
    const auto sockets = m_server->findChildren<QLocalSocket *>();
    for (QLocalSocket *socket : sockets) {
        while (socket->bytesAvailable() >= FrameSize) {
            QDataStream in(socket->read(FrameSize));
            quint32 message = 0;
            qint64 wParam = 0;
            qint64 lParam = 0;
            in >> message >> wParam >> lParam;
            if (m_handler)
                m_handler(message, wParam, lParam);
        }
    }
}

bool MessageBus::post(const QString &windowTitle, quint32 message, qint64 wParam,
                      qint64 lParam, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(serverName(windowTitle));
    if (!socket.waitForConnected(timeoutMs))
        return false;
    QByteArray frame;
    QDataStream out(&frame, QIODevice::WriteOnly);
    out << message << wParam << lParam;
    socket.write(frame);
    const bool written = socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    return written;
}
