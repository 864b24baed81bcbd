#ifndef LOADTHREAD_H
#define LOADTHREAD_H

#include "cloud/APPLICATION.h"
#include "cloud/RESOURCES_INFO.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QThread>

#include <functional>

// The store list loader: one run fetches one list of the cloud store (selectors 0 to 5,
// 2 being the update list) or every list of the loader's kind (selector 6). The request
// is set on the GUI thread and copied when a run begins; a run reports by signals that
// are delivered on the GUI thread unless the run has been abandoned by then.
class LoadThread : public QThread
{
    Q_OBJECT
public:
    enum Selector {
        UsualApps = 0,
        SubjectApps = 1,
        UpdateList = 2,
        RecommendedRes = 3,
        CollectedRes = 4,
        AllRes = 5,
        FirstLoad = 6,
    };
    static const int PageRows = 20;

    // owner: a store window or the desktop panel, through which the logged-in user is
    // read; kind: "app" or "res". Without a Qt parent: the loader outlives its owner
    // when a run is still waiting for the cloud.
    LoadThread(QObject *owner, const QString &kind);
    ~LoadThread() override;

    void setRecommendQuery(const QString &channel, const QString &type, const QString &classify,
                           const QString &keyword, int page, int selector);
    void setCollectQuery(const QString &channel, const QString &type, const QString &classify,
                         const QString &keyword, int page, int selector);
    void setAllResQuery(const QString &channel, const QString &stage, const QString &grade,
                        const QString &subject, const QString &type, const QString &classify,
                        const QString &keyword, int page, int selector);
    void setAppQuery(int startRow, int selector, const QString &stage, const QString &subject,
                     const QString &keyword, const QString &type);
    // The installed-application text loses its trailing separator.
    void setRequest(const QString &installedApps, int selector);

    // Shadows QThread::start: nothing while a live run is under way; asked during an
    // abandoned run's last call, the start waits for that run to return.
    void start(QThread::Priority priority = QThread::InheritPriority);
    // No further web call and no further signal of the run under way.
    void abandon();
    // For an owner that closes: abandon, and go once the run has returned.
    void release();
    bool isStartPending() const { return m_startPending; }

    // The list's result as if the cloud had answered with nothing, on the calling thread.
    void emitEmptyResult(const QString &listKey);

    QString kind() const { return m_kind; }
    QObject *owner() const { return m_owner; }

signals:
    void loadNetResFinish(QString channel, QString type, QString classify, int total, QList<RESOURCES_INFO> page);
    void loadStowResFinish(QString channel, QString type, QString classify, int total, QList<RESOURCES_INFO> page);
    void loadNetAllResFinish(QString channel, QString type, QString classify, int total, QList<RESOURCES_INFO> page);
    void loadAppFinish(QList<APPLICATION> apps);
    void loadSubAppFinish(QList<APPLICATION> apps);
    void countAppNumFinish(int count);
    void countSubAppNumFinish(int count);
    void loadUpdateAppFinish(QList<APPLICATION> apps);

protected:
    void run() override;

public:
    // One request; a run works on its own copy.
    struct ResQuery
    {
        QString channel;
        QString type;
        QString classify;
        QString keyword;
        QString stage;
        QString grade;
        QString subject;
        int page = 0;
    };
    struct Request
    {
        int selector = 0;
        QString userId;
        ResQuery recommended;
        ResQuery collected;
        ResQuery allRes;
        int appStart = 0;
        QString appStage;
        QString appSubject;
        QString appKeyword;
        QString appType;
        QString installedApps;
    };
    Request request() const;

private:
    QString ownerUserId() const;
    bool isLive(int run) const;
    void deliver(int run, std::function<void()> emitter);
    void runFinished();
    bool loadUsualApps(const Request &request, int run);
    bool loadSubjectPage(const Request &request, int run);
    bool loadSubjectApps(const Request &request, int run);
    bool loadUpdates(const Request &request, int run);
    bool loadResources(const Request &request, int run, int selector, bool emitNow,
                       std::function<void()> *emitter);
    void firstLoad(const Request &request, int run);

    QObject *m_owner = nullptr;
    QString m_kind;
    mutable QMutex m_lock;
    Request m_request;
    int m_liveRun = 0;      // the run whose signals still count
    int m_startedRun = 0;   // the number the next run takes
    bool m_startPending = false;
    QThread::Priority m_pendingPriority = QThread::InheritPriority;
    bool m_released = false;
};

// A double quote of a keyword is sent with a backslash before it.
QString escapeKeywordQuotes(const QString &keyword);

#endif
