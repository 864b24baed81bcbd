#include "cloud/isNetworkReachable.h"

#include <QDeadlineTimer>
#include <QTcpSocket>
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
    socket.connectToHost(url.host(), quint16(port));
    const QDeadlineTimer deadline(timeoutMs);
    bool connected = false;
    // A refused connection leaves the socket unconnected at once.
    while (!connected && socket.state() != QAbstractSocket::UnconnectedState
           && !deadline.hasExpired() && !(cancelled && cancelled()))
        connected = socket.waitForConnected(int(qMin<qint64>(CancelPollMs, deadline.remainingTime())));
    socket.abort();
    return connected;
}
