// Synchronisation hand-offs and the desktop's application page.
#include "download/DownloadManage.h"

#include "cloud/CloudApi.h"
#include "download/DownloadPanel.h"
#include "download/DownloadRules.h"

#include <QThread>

// Puts applications and resources from a synchronisation run into the download queue, and settles
// the run's books as each one finishes or stops. Queueing stores the record, queues the id and
// lists the item in the panel. Settling takes one of two ways: an open sync window is told the
// result, otherwise the desktop's own pending lists are shortened, and an empty map marks that
// kind as settled. The other two methods report a stopped item to the cloud and announce a
// finished application for the desktop's page.
void DownloadManage::queueSyncApp(APPLICATION app)
{
    // The one-button synchronisation calls from its own thread; the maps live here.
    if (QThread::currentThread() != thread()) {
        // The lambda holds its own copy of app, so the calling thread may drop its record before
        // this runs.
        QMetaObject::invokeMethod(this, [this, app] { queueSyncApp(app); }, Qt::QueuedConnection);
        return;
    }
    if (runningDownloads.contains(app.application_id))
        return;
    // The record is stored before the id is queued, so it is there for whoever picks the id up.
    rememberApp(app);
    queueItem(app.application_id, false);
    listItem(QStringLiteral("APPLICATION"), app.application_id, app.application_name, app.size);
}

void DownloadManage::queueSyncResource(RESOURCES_INFO res)
{
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, [this, res] { queueSyncResource(res); }, Qt::QueuedConnection);
        return;
    }
    rememberResource(res);
    queueItem(res.id, true);
    listItem(QStringLiteral("RESOURCES_INFO"), res.id, res.main_title, res.main_size);
}

// Only an application found in the desktop's sync list counts; for one that is not in it nothing
// is changed or emitted.
void DownloadManage::finishSyncApp(const APPLICATION &app, bool done)
{
    const QList<APPLICATION> list = deskWidget->syncAppList();
    int index = -1;
    for (int i = 0; i < list.size() && index < 0; ++i) {
        if (list.at(i).application_id == app.application_id)
            index = i;
    }
    if (deskWidget->isSyncWindowOpen()) {
        // The record is added before the signal, so a receiver that looks the id up in the window
        // finds it.
        if (index >= 0 && !deskWidget->syncWindowAppRecords().contains(app.application_id))
            deskWidget->syncWindowAddAppRecord(app);
        if (index >= 0)
            emit sigRemoveAppDownList(app.application_id, done);
        return;
    }
    if (index < 0)
        return;
    // The index belongs to the list read above, so it must be used before anything else changes
    // that list.
    deskWidget->removeSyncAppListEntry(index);
    deskWidget->removeSyncApp(app.application_id);
    if (deskWidget->syncAppMap().isEmpty())
        deskWidget->setAppsSettled();
}

void DownloadManage::settleSyncResource(const RESOURCES_INFO &res, bool done)
{
    const QList<RESOURCES_INFO> list = deskWidget->syncResList();
    int index = -1;
    for (int i = 0; i < list.size() && index < 0; ++i) {
        if (list.at(i).id == res.id)
            index = i;
    }
    if (deskWidget->isSyncWindowOpen()) {
        if (index >= 0 && !deskWidget->syncWindowIsSyncingRes(res.id))
            deskWidget->syncWindowTakeResource(res);
        if (index >= 0)
            deskWidget->syncWindowResFinished(res.id, done);
        return;
    }
    if (index < 0)
        return;
    deskWidget->sltmoveOneResSysnc(index);
    if (deskWidget->syncResMap().contains(res.id))
        emit sigRemoveRes(res.id);
    // The map is asked again after the signal, so a removal made by a directly connected receiver
    // already counts here.
    if (deskWidget->syncResMap().isEmpty())
        deskWidget->setResourcesSettled();
}

// Call this while the item's record is still held: the kind is worked out from appRecords or
// resRecords.
void DownloadManage::reportStoppedToCloud(const QString &id)
{
    if (deskWidget->pendingSyncIds().contains(id))
        return;
    const QString kind = appRecords.contains(id) ? QStringLiteral("app") : resourceKind(resRecords.value(id));
    CloudApi::updateSyncRes(currentUserId(), id, kind);
}

void DownloadManage::settleStoppedItem(const QString &id)
{
    if (deskWidget->isSyncWindowOpen()) {
        // A stopped item is passed on with true, the same flag a finished one gets.
        if (resRecords.contains(id) && deskWidget->syncWindowIsSyncingRes(id))
            deskWidget->syncWindowResFinished(id, true);
        if (appRecords.contains(id) && deskWidget->syncWindowAppRecords().contains(id))
            emit sigRemoveAppDownList(id, true);
        return;
    }
    deskWidget->removeSyncApp(id);
    if (deskWidget->syncAppMap().isEmpty())
        deskWidget->setAppsSettled();
    if (deskWidget->syncResMap().contains(id)) {
        emit sigRemoveRes(id);
        // The window's run ended with this stop: the next window opens idle.
        if (deskWidget->syncResMap().isEmpty())
            deskWidget->setResourcesSettled();
    }
}

// Emits only for the modes "0" and "1". Pictures are given relative to the application's folder:
// name "Chem" with picture "a.png" gives "Chem/a.png".
void DownloadManage::emitDownloadOver(const APPLICATION &app)
{
    const QString mode = app.application_encryption;
    if (mode != QLatin1String("0") && mode != QLatin1String("1"))
        return;
    const bool jar = mode == QLatin1String("1");
    emit downldOver(app.application_id, app.application_name, app.application_info, app.application_number,
                    app.application_name + QLatin1Char('/') + app.application_pic1,
                    app.application_name + QLatin1Char('/') + app.application_pic2,
                    jar ? DownloadRules::jarProgramPath(app) : app.main_program, app.application_pararneters, 1,
                    jar ? 1 : 0, app.files);
}
