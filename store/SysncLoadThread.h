#ifndef SYSNCLOADTHREAD_H
#define SYSNCLOADTHREAD_H

#include "cloud/APPLICATION.h"
#include "cloud/RESOURCES_INFO.h"

#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QWaitCondition>

#include <functional>

class Sysnc;

// The synchronisation loader: pages of 20 cut from the panel's pending lists for the
// synchronisation window (modes 0, 1, 2), or the check after a login of what differs
// between the cloud's list and this computer (mode 3). Requests are copied on the GUI
// thread when they are set; a run works on its copy. An abandoned run delivers nothing.
class SysncLoadThread : public QThread
{
    Q_OBJECT
public:
    enum Mode { ResourcePage = 0, ApplicationPage = 1, BothPages = 2, Check = 3 };

    SysncLoadThread(Sysnc *owner, const QString &kind);
    ~SysncLoadThread() override;

    QString kind() const { return m_kind; }
    // The page requests copy the window's panel's pending list of that kind.
    void setResPage(int start, int mode);
    void setAppPage(int start, int mode);
    void setSyncRequest(const QString &key, const QStringList &ids, const QMap<QString, QString> &localRes,
                        int mode);
    // Starts the run; while an abandoned run still waits for its call, it begins right
    // after it.
    void startRequest();
    // The run under way delivers nothing more and makes no further call; a pause under
    // way ends at once.
    void abandon();
    // For an owner that goes: abandons the run and deletes the loader once it returned,
    // without waiting for it.
    void release();

    // Tests shorten the pause every run begins with.
    void setStartDelayMs(int ms) { m_startDelayMs = ms; }
    static const int StartDelayMs = 1000;
    // Tests shorten the pause of the loaders made from then on (the window makes its own).
    static void setDefaultStartDelayMs(int ms);

    static QList<RESOURCES_INFO> resourcePage(const QList<RESOURCES_INFO> &list, int start);
    static QList<APPLICATION> applicationPage(const QList<APPLICATION> &list, int start);
    // The check of one kind against the cloud, on the calling thread; `report` receives
    // the id of every cloud item missing here, as it is found.
    static QList<APPLICATION> checkApplications(const QString &key, const QStringList &installed,
                                                const std::function<void(const QString &)> &report,
                                                const std::function<bool()> &goOn = {});
    static QList<RESOURCES_INFO> checkResources(const QString &key, const QMap<QString, QString> &localRes,
                                                const std::function<void(const QString &)> &report,
                                                const std::function<bool()> &goOn = {});

signals:
    void loadResSysncFinish(QList<RESOURCES_INFO> page);
    void loadAppSysncFinish(QList<APPLICATION> page);
    void countSubAppNumFinish(int count);
    void countResNumFinish(int count);
    void sigJudgeSyncInfo(QList<RESOURCES_INFO> resources, QList<APPLICATION> apps);
    void sigSetSyncInfo(QString fileId);

protected:
    void run() override;

private:
    struct Request
    {
        int mode = -1;
        int resStart = 0;
        int appStart = 0;
        QString key;
        QStringList installedIds;
        QMap<QString, QString> localRes;
        QList<RESOURCES_INFO> pendingRes;
        QList<APPLICATION> pendingApps;
    };
    bool isLive(int run) const;
    void deliver(int run, std::function<void()> emitter);
    void runFinished();
    void pause(int run);
    void runOnce(const Request &request, int run);

    Sysnc *m_owner = nullptr;
    QString m_kind;
    mutable QMutex m_lock;
    Request m_request;
    int m_liveRun = 0;
    int m_startedRun = 0;
    bool m_startPending = false;
    bool m_released = false;
    QWaitCondition m_wake;
    int m_startDelayMs = StartDelayMs;
};

#endif
