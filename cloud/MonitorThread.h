#ifndef MONITORTHREAD_H
#define MONITORTHREAD_H

#include "cloud/USERINFO.h"

#include <QAtomicInt>
#include <QMutex>
#include <QSharedMemory>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QWaitCondition>

#include <functional>

// Owns the segments through which the cloud login state is shared with the other
// programs on this machine (net state, user, command, public data, and the change
// counters beside them), publishes and reads their contents, and watches the counters.
// Signals are emitted on the watcher thread; receivers elsewhere get them queued.
class MonitorThread : public QThread
{
    Q_OBJECT
public:
    MonitorThread();
    ~MonitorThread() override;

    void publishNetState(bool connected);
    bool readNetState();
    // The record holds the password digest: it is never traced.
    void publishUserInfo(const USERINFO &user);
    USERINFO readUserInfo();
    void clearUserInfo();
    QString readCommand();

    bool userInfoChanged();
    bool commandChanged();
    bool publicDataChanged();

    // Ends the poll loop at its next wait; the destructor stops and waits for it.
    void stop();
    // Before start; tests shorten the poll.
    void setPollIntervalMs(int ms) { m_pollIntervalMs = ms; }
    static const int PollIntervalMs = 1000;

    static const int NetStateSize = 100;
    static const int UserInfoSize = 32768;
    static const int CommandSize = 100;
    static const int PublicDataSize = 1024;

    // The data-stream forms read from a segment. Nothing read is trusted: a count or
    // length that the bytes cannot hold, or any other damage, gives an empty list or
    // an empty text.
    static QStringList readTextList(const char *bytes, int size);
    static QString readText(const char *bytes, int size);
    static QByteArray textListBytes(const QStringList &texts);

signals:
    void commandChange(const QString &command);
    void netStateChange(bool connected);
    void userInfoChange();

protected:
    void run() override;

private:
    enum class Access { Skipped, NotLocked, Done };
    using Work = std::function<void(char *bytes, int size)>;
    Access access(QSharedMemory &segment, const Work &work);
    bool readCounter(int offset, qint32 *counter);
    void raiseCounter(int offset);
    bool counterDiffers(int offset, const QAtomicInt &lastSeen);
    bool pause();

    QSharedMemory flagSegment;
    QSharedMemory netStateSegment;
    QSharedMemory userInfoSegment;
    QSharedMemory commandSegment;
    QSharedMemory publicSegment;

    QAtomicInt lastNetCounter;
    QAtomicInt lastUserCounter;
    QAtomicInt lastCommandCounter;
    QAtomicInt lastPublicCounter;

    // The handles are used from the GUI thread and the watcher thread; the segment
    // locks only keep processes apart.
    QMutex m_handleMutex;
    QMutex m_stopMutex;
    QWaitCondition m_stopWake;
    bool m_stopping = false;
    int m_pollIntervalMs = PollIntervalMs;
};

#endif
