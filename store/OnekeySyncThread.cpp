/*
 * Takes a snapshot of the items on the GUI thread, decides on a worker thread which ones to queue,
 * and hands those to the download engine back on the GUI thread. setMode() has to finish before
 * the thread starts, because run() and plan() read the snapshot without a lock. run() posts its
 * decision with copies of the lists to applyQueued(), which works through them in chunks. flush()
 * hands over at once whatever the chunks have not reached yet.
 */
#include "store/OnekeySyncThread.h"

#include "desktop/DeskTopWidget.h"
#include "download/DownloadManage.h"
#include "main/ProgramGlobals.h"
#include "store/Sysnc.h"

OnekeySyncThread::OnekeySyncThread(Sysnc *owner)
    : m_owner(owner)
{
}

OnekeySyncThread::~OnekeySyncThread()
{
    // run() reads the members, and destroying a QThread that is still running is fatal. Waiting
    // does not apply the remainder; only flush() does that.
    wait();
}

void OnekeySyncThread::setMode(int mode)
{
    // The remainder of an earlier run goes out first, from its own copies in m_restApps and
    // m_restResources.
    flush();
    m_mode = mode;
    m_resources.clear();
    m_apps.clear();
    const QStringList running = GlobalDownloadManage ? GlobalDownloadManage->runningIds() : QStringList();
    m_running = running.size();
    m_skip = QSet<QString>(running.cbegin(), running.cend());
    DeskTopWidget *panel = m_owner ? m_owner->panel() : nullptr;
    if (mode == Applications) {
        if (panel)
            m_apps = panel->syncAppList();
        if (m_owner) {
            for (const QString &id : m_owner->appRecordMap().keys())
                m_skip.insert(id);
        }
    } else if (mode == Resources) {
        const QMap<QString, RESOURCES_INFO> checked = m_owner ? m_owner->checkedResMap() : QMap<QString, RESOURCES_INFO>();
        // Ticked resources take precedence, in the order of their map keys; the panel's full list
        // is used only when nothing is ticked.
        m_resources = !checked.isEmpty() ? checked.values() : (panel ? panel->syncResList() : QList<RESOURCES_INFO>());
        if (m_owner) {
            for (const QString &id : m_owner->runResMap().keys())
                m_skip.insert(id);
        }
    }
}

OnekeyPlan OnekeySyncThread::plan() const
{
    QStringList ids;
    QStringList marks;
    if (m_mode == Applications) {
        for (const APPLICATION &app : m_apps) {
            ids << app.application_id;
            marks << app.syncMark;
        }
    } else if (m_mode == Resources) {
        for (const RESOURCES_INFO &res : m_resources) {
            ids << res.id;
            marks << res.syncMark;
        }
    }
    return onekeyPlan(ids, marks, m_skip, m_running);
}

void OnekeySyncThread::run()
{
    if (m_mode != Applications && m_mode != Resources)
        return;
    const QList<int> queued = plan().queued;
    // The window and the engine belong to the GUI thread; the decision goes there with
    // the items it was made on.
    QMetaObject::invokeMethod(
        this, [this, queued, mode = m_mode, apps = m_apps, resources = m_resources] {
            applyQueued(queued, mode, apps, resources);
        },
        Qt::QueuedConnection);
}

void OnekeySyncThread::applyQueued(const QList<int> &positions, int mode, const QList<APPLICATION> &apps,
                                   const QList<RESOURCES_INFO> &resources)
{
    flush();
    // Positions are indexes into the lists copied with them. Reading m_apps or m_resources instead
    // would pick wrong items once setMode() has replaced those.
    m_rest = positions;
    m_restMode = mode;
    m_restApps = apps;
    m_restResources = resources;
    applyNextChunk();
}

void OnekeySyncThread::applyNextChunk()
{
    // With 20 positions, three turns of the event loop take 8, 8 and 4. If flush() empties the
    // list between turns, the call already posted finds nothing and ends.
    for (int n = 0; n < QueueChunk && !m_rest.isEmpty(); ++n)
        applyOne(m_rest.takeFirst());
    if (!m_rest.isEmpty())
        QMetaObject::invokeMethod(this, &OnekeySyncThread::applyNextChunk, Qt::QueuedConnection);
}

void OnekeySyncThread::flush()
{
    while (!m_rest.isEmpty())
        applyOne(m_rest.takeFirst());
}

void OnekeySyncThread::applyOne(int position)
{
    if (m_restMode == Applications) {
        const APPLICATION &app = m_restApps.at(position);
        // The window may be gone by now, which clears the QPointer; the engine still gets the
        // application.
        if (m_owner) {
            m_owner->addAppRecord(app);
            m_owner->addPendingApp(app);
        }
        if (GlobalDownloadManage)
            GlobalDownloadManage->queueSyncApp(app);
    } else if (GlobalDownloadManage) {
        GlobalDownloadManage->queueSyncResource(m_restResources.at(position));
    }
}
