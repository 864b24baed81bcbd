#include "cloud/isNetworkReachable.h"

#include <QTcpSocket>
#include <QUrl>

namespace {

int defaultPort(const QString &scheme)
{
    if (scheme == QLatin1String("https"))
        return 443;
    if (scheme == QLatin1String("ftp"))
        return 21;
    return 80;
}

}

bool isNetworkReachable(const QString &address, int timeoutMs)
{
    const QUrl url = QUrl::fromUserInput(address.trimmed());
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const int port = url.port(defaultPort(url.scheme().toLower()));
    QTcpSocket socket;
    socket.connectToHost(url.host(), quint16(port));
    const bool connected = socket.waitForConnected(timeoutMs);
    socket.abort();
    return connected;
}
