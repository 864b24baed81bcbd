#ifndef CHARACTERTHREAD_H
#define CHARACTERTHREAD_H

#include <QStringList>
#include <QThread>

#include <atomic>

// Runs the Flash player for the stroke-order picker on a thread of its own and tells the
// picker, every 300 ms while the player runs, to stay hidden; when the player ends, to
// come back.
class characterthread : public QThread
{
    Q_OBJECT
public:
    explicit characterthread(QObject *parent = nullptr);
    ~characterthread() override;

    // Starts the player with one movie path an argument; ignored while it still runs.
    void play(const QStringList &arguments);
    QStringList arguments() const { return m_arguments; }
    // Ends the player and the thread; harmless when nothing plays.
    void stopPlayer();
    // How often the running player is looked at, 300 ms; tests shorten it.
    void setPollInterval(int ms) { m_pollMs = ms > 0 ? ms : 300; }

signals:
    void hide_or_show(bool show);

protected:
    void run() override;

private:
    QStringList m_arguments;
    int m_pollMs = 300;
    std::atomic<bool> m_stop{false};
};

#endif
