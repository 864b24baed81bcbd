#ifndef DICTTHREAD_H
#define DICTTHREAD_H

#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <atomic>
#include <memory>

class QProcess;

// Starts the dictionary program and watches it while it runs. A program still running
// when the watch ends stays open (it keeps reading the dictionary segment); it is ended
// with the thread at the program's exit.
class DictThread : public QThread
{
    Q_OBJECT
public:
    explicit DictThread(QObject *parent = nullptr);
    // Stops the watch and ends the program.
    ~DictThread() override;

    // Starts the program and its watch unless a watch runs; GUI thread.
    void launch();
    // Ends the watch at once and then the program; GUI thread.
    void stop();
    // Whether the dictionary program runs (GUI thread, between watches).
    bool programRunning() const;
    // The program's process id, 0 when none runs.
    qint64 programId() const;
    // How long one watch lasts (30 s unless a test says otherwise).
    void setWatchMs(int ms) { m_watchMs = ms; }
    // Close the process once the program has ended.
    bool closeWhenEnded = false;

protected:
    void run() override;

private:
    std::unique_ptr<QProcess> m_process;
    std::atomic<bool> m_stop{false};
    QMutex m_mutex;
    QWaitCondition m_wake;
    int m_watchMs = 30000;
};

#endif
