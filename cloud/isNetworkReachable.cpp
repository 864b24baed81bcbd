#include "cloud/isNetworkReachable.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

namespace {

const qint64 CancelPollMs = 50;

int defaultPort(const QString &scheme)
{
    if (scheme == QLatin1String("https"))
        return 443;
    if (scheme == QLatin1String("ftp"))
        return 21;
    return 80;
}

}

bool isNetworkReachable(const QString &address, int timeoutMs, const std::function<bool()> &cancelled)
{
    const QUrl url = QUrl::fromUserInput(address.trimmed());
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const int port = url.port(defaultPort(url.scheme().toLower()));
    QTcpSocket socket;
    QEventLoop loop;
    bool connected = false;
    QObject::connect(&socket, &QTcpSocket::connected, &loop, [&] {
        connected = true;
        loop.quit();
    });
    QObject::connect(&socket, &QTcpSocket::errorOccurred, &loop, &QEventLoop::quit);
    // Waiting in slices with waitForConnected would not do: a slice that times out
    // drops the attempt, so any server slower than one slice looked unreachable.
    const QDeadlineTimer deadline(timeoutMs);
    QTimer poll;
    poll.setInterval(int(qBound<qint64>(1, timeoutMs, CancelPollMs)));
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (deadline.hasExpired() || (cancelled && cancelled()))
            loop.quit();
    });
    socket.connectToHost(url.host(), quint16(port));
    if (socket.state() != QAbstractSocket::UnconnectedState && !(cancelled && cancelled())) {
        poll.start();
        loop.exec();
    }
    socket.abort();
    return connected;
}
