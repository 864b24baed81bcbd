#ifndef REFRESHTOKENTHREAD_H
#define REFRESHTOKENTHREAD_H

#include <QMutex>
#include <QString>
#include <QThread>
#include <QWaitCondition>

// Keeps the cloud library's login token alive, renewing it some time before it runs
// out, and reports once when a renewal fails, with whether the address was reachable
// then (a refused token rather than a lost network).
class RefreshTokenThread : public QThread
{
    Q_OBJECT
public:
    RefreshTokenThread();
    ~RefreshTokenThread() override;

    // Before start.
    void setUrl(const QString &address);

    // Ends the run without a further signal, abandoning a library call under way;
    // the destructor stops and waits for it.
    void stop();

    // Before start; tests shorten the waits. How long one second of the token's
    // lifetime lasts here.
    void setSecondMs(int ms) { m_secondMs = ms; }

    // Seconds between renewals for a token lifetime: the margin before the end, or,
    // when the lifetime leaves no room for it, half the lifetime and never under one
    // second; an unknown lifetime (0) renews at the margin.
    static int renewalWaitSeconds(int tokenPeriod);
    static const int RenewalMarginSeconds = 30;

signals:
    void sigRefreshFalure(bool reachable);

protected:
    void run() override;

private:
    bool pause(qint64 ms);
    bool stopping();

    QString url;

    int m_secondMs = 1000;
    QMutex m_stopMutex;
    QWaitCondition m_stopWake;
    bool m_stopping = false;
    // The library's cancel flag for this thread's calls.
    int m_cancelCalls = 0;
};

#endif
