#ifndef ONEKEYSYNCTHREAD_H
#define ONEKEYSYNCTHREAD_H

#include "cloud/APPLICATION.h"
#include "cloud/RESOURCES_INFO.h"
#include "store/SyncRules.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QThread>

class Sysnc;

// The one-button hand-over of the synchronisation window: of the eligible items, the
// window's slot starts as many as the engine has free transfers; this thread queues the
// rest. Both decide on the state taken when the mode is set at the click, before the
// slot starts anything; what is queued is applied on the GUI thread, in order.
class OnekeySyncThread : public QThread
{
    Q_OBJECT
public:
    enum Mode { Resources = 0, Applications = 1 };

    explicit OnekeySyncThread(Sysnc *owner);
    ~OnekeySyncThread() override;

    // Sets the mode and takes the state the run decides on.
    void setMode(int mode);
    int mode() const { return m_mode; }
    // The items the run walks, in order, and its decision on them.
    QList<RESOURCES_INFO> sourceResources() const { return m_resources; }
    QList<APPLICATION> sourceApps() const { return m_apps; }
    OnekeyPlan plan() const;
    // Hands what is still to be queued to the engine now (the window closes, or a new
    // run begins); GUI thread.
    void flush();
    // Items handed to the engine in one turn of the event loop: a long queue goes over
    // several turns, so the click never freezes the window.
    static const int QueueChunk = 8;

protected:
    void run() override;

private:
    void applyQueued(const QList<int> &positions, int mode, const QList<APPLICATION> &apps,
                     const QList<RESOURCES_INFO> &resources);
    void applyNextChunk();
    void applyOne(int position);

    QPointer<Sysnc> m_owner;
    int m_mode = -1;
    int m_running = 0;
    QSet<QString> m_skip;
    QList<RESOURCES_INFO> m_resources;
    QList<APPLICATION> m_apps;
    // The decision being applied on the GUI thread.
    QList<int> m_rest;
    int m_restMode = -1;
    QList<APPLICATION> m_restApps;
    QList<RESOURCES_INFO> m_restResources;
};

#endif
