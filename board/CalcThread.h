#ifndef CALCTHREAD_H
#define CALCTHREAD_H

#include <QMutex>
#include <QProcess>
#include <QThread>
#include <QWaitCondition>

// Watches the calculator program the tool panel starts, in steps of 30 s, and closes
// its process once it has ended.
class CalcThread : public QThread
{
    Q_OBJECT
public:
    explicit CalcThread(QObject *parent = nullptr);
    // The calculator goes with the thread.
    ~CalcThread() override;

    QProcess &process() { return m_process; }
    // Ends the watch at once; GUI thread.
    void stop();
    void setWatchMs(int ms) { m_watchMs = ms; }

protected:
    void run() override;

private:
    QProcess m_process;
    QMutex m_mutex;
    QWaitCondition m_wake;
    bool m_stop = false;
    bool m_ended = false;
    int m_watchMs = 30000;
};

#endif
