#ifndef MESSAGEBUS_H
#define MESSAGEBUS_H

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QSocketNotifier;

// Private window messages between programs. A receiving window listens under its own
// window title; a sender posts (message, wParam, lParam) to that title. Every message
// reaches the receiver's one dispatch function, which tests call directly.
class MessageBus : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<void(quint32 message, qint64 wParam, qint64 lParam)>;

    explicit MessageBus(QObject *parent = nullptr);
    ~MessageBus() override;

    bool listen(const QString &windowTitle, Handler handler);
    void close();
    bool isListening() const;

    // Fire and forget, like PostMessage: false when no window of that title listens.
    static bool post(const QString &windowTitle, quint32 message, qint64 wParam = 0,
                     qint64 lParam = 0, int timeoutMs = 1000);
    static QString serverName(const QString &windowTitle);

private:
    struct Peer;

    void acceptPeers();
    void readPeers();
    void deliver(const QByteArray &frames);

    int m_listenFd = -1;
    QSocketNotifier *m_listenNotifier = nullptr;
    QString m_socketPath;
    std::vector<std::unique_ptr<Peer>> m_peers;   // in the order they connected
    Handler m_handler;
    quint64 m_generation = 0;   // counts close(): what was read before is not delivered after
};

#endif
