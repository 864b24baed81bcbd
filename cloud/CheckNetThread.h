#ifndef CHECKNETTHREAD_H
#define CHECKNETTHREAD_H

#include <QMutex>
#include <QString>
#include <QThread>
#include <QWaitCondition>

#include <functional>

// Tests once a second whether an address can be reached, reports the first result and
// every change, and ends once the address is reachable.
class CheckNetThread : public QThread
{
    Q_OBJECT
public:
    CheckNetThread();
    ~CheckNetThread() override;

    // Before start.
    void setUrl(const QString &address);
    void setReportNow(bool report);

    // Ends the run without a further signal, also during a probe; the destructor stops
    // and waits for it.
    void stop();

    // Before start; tests shorten the wait and script the answers.
    using Probe = std::function<bool(const QString &address)>;
    void setPassIntervalMs(int ms) { m_passIntervalMs = ms; }
    void setProbe(Probe probe) { m_probe = std::move(probe); }
    static const int PassIntervalMs = 1000;

signals:
    void sigCheckNetFinish(bool reachable);
    void sigThreadOver();

protected:
    void run() override;

private:
    bool pause();
    bool stopping();

    QString url;
    bool lastResult = false;
    bool reportNow = false;
    bool firstPass = true;

    Probe m_probe;
    int m_passIntervalMs = PassIntervalMs;
    QMutex m_stopMutex;
    QWaitCondition m_stopWake;
    bool m_stopping = false;
};

#endif
