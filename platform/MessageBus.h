#ifndef MESSAGEBUS_H
#define MESSAGEBUS_H

#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;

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
    void readClient();

    QLocalServer *m_server = nullptr;
    Handler m_handler;
};

#endif
