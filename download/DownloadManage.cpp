/*
 * Manages downloads by item id in three maps, for running, waiting and updating items, and owns
 * the transfer objects in them. A request to download an application is refused, settled at once,
 * queued or started; a started one also records its target file, so that another item for the same
 * file has to wait. Stopping or refusing an item gives a waiting one its chance, which is begun
 * again from the record remembered under its id. Rows in INTERRUPT_FILE carry the version of a
 * download across runs and decide whether it may resume. The panel and other listeners follow
 * along through signals.
 */
#include "download/DownloadManage.h"

#include "cloud/CloudApi.h"
#include "cloud/dataBaseConn.h"
#include "desktop/InstallProcessManage.h"
#include "download/DownloadPanel.h"
#include "download/DownloadRules.h"
#include "download/ExtractThread.h"
#include "download/NetDLFiles.h"
#include "main/ProgramGlobals.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QWidget>

DownloadManage *GlobalDownloadManage = nullptr;

const QString DownloadManage::HandwritingId = QStringLiteral("teacherChineseId");
const QString DownloadManage::HandwritingKind = QStringLiteral("TEACHERCHINESE_INFO");

DownloadManage::DownloadManage(DownloadPanel *panel)
    : deskWidget(panel)
    , extractThread(std::make_unique<ExtractThread>())
{
    // One at a time, in the order the items ended.
    m_cloudReports.setMaxThreadCount(1);
    // Queued connections store copies of their arguments, for which Qt has to know these types at
    // run time.
    qRegisterMetaType<APPLICATION>("APPLICATION");
    qRegisterMetaType<RESOURCES_INFO>("RESOURCES_INFO");
    qRegisterMetaType<QList<QStringList>>("QList<QStringList>");
    connect(extractThread.get(), &ExtractThread::extractFinish, this, &DownloadManage::sltExtractEnd,
            Qt::QueuedConnection);
    // With this object as context, the panel is called in this object's thread, even when the
    // signal is emitted from another one.
    connect(this, &DownloadManage::sigSetNetmanageType, this,
            [this](int page) { deskWidget->sltSetNetmanageType(page); });
    connect(this, &DownloadManage::sigRemoveRes, this, [this](QString id) { deskWidget->sltRemoveRes(id); });
}

DownloadManage::~DownloadManage()
{
    // Another instance may have been registered since; its pointer is left alone.
    if (GlobalDownloadManage == this)
        GlobalDownloadManage = nullptr;
    for (NetDLFiles *files : runningDownloads)
        files->abortTransfer();
    // Deleted directly, as deleteLater() would depend on an event loop that still runs.
    qDeleteAll(runningDownloads);
    qDeleteAll(waitingDownloads);
    qDeleteAll(updatingDownloads);
}

bool DownloadManage::isDownloading(const QString &id) const
{
    return runningDownloads.contains(id);
}

bool DownloadManage::isWaiting(const QString &id) const
{
    return waitingDownloads.contains(id);
}

bool DownloadManage::isUpdating(const QString &id) const
{
    return updatingDownloads.contains(id);
}

void DownloadManage::addRunningDownloader(const QString &id)
{
    // Inserting over an existing entry would lose the old object, so it is taken out and aborted
    // first. deleteLater() lets it finish any code of its own that is still on the call stack.
    if (NetDLFiles *old = runningDownloads.take(id)) {
        old->abortTransfer();
        old->deleteLater();
    }
    runningDownloads.insert(id, new NetDLFiles);
}

NetDLFiles *DownloadManage::downloaderFor(const QString &id)
{
    if (NetDLFiles *running = runningDownloads.value(id))
        return running;
    if (NetDLFiles *waiting = waitingDownloads.value(id))
        return waiting;
    // The placeholder transfers nothing: its key in the map is what marks the item as waiting.
    // startNextWaiting() deletes it, and addRunningDownloader() makes a new object for the real
    // transfer.
    auto *placeholder = new NetDLFiles;
    waitingDownloads.insert(id, placeholder);
    return placeholder;
}

void DownloadManage::removeWaiting(const QString &id)
{
    // An unknown id gives null here, and deleting null does nothing, so callers need not check
    // first.
    delete waitingDownloads.take(id);
}

void DownloadManage::addUpdateDownloader(const QString &id)
{
    if (NetDLFiles *old = updatingDownloads.take(id))
        old->deleteLater();
    updatingDownloads.insert(id, new NetDLFiles);
}

void DownloadManage::rememberApp(const APPLICATION &app)
{
    appRecords.insert(app.application_id, app);
}

void DownloadManage::rememberResource(const RESOURCES_INFO &res)
{
    resRecords.insert(res.id, res);
}

void DownloadManage::rememberDownloadUrls(const QString &id, const QStringList &urls)
{
    downloadUrls.insert(id, urls);
}

void DownloadManage::rememberUpdateFiles(const QString &id, const QList<QStringList> &files)
{
    updateFileLists.insert(id, files);
}

void DownloadManage::rememberResourcePath(const QString &id, const QString &path)
{
    resTargetPaths.insert(id, path);
}

QString DownloadManage::itemName(const QString &id) const
{
    // An id known as both an application and a resource is named as the application.
    if (appRecords.contains(id))
        return appRecords.value(id).application_name;
    if (resRecords.contains(id))
        return resRecords.value(id).main_title;
    return QString();
}

QString DownloadManage::resourceKind(const RESOURCES_INFO &res)
{
    return DownloadRules::resourceKind(res);
}

void DownloadManage::showDownloadPage()
{
    emit sigSetNetmanageType(1);
}

QString DownloadManage::currentUserId() const
{
    return deskWidget->currentUserInfo().UserID;
}

void DownloadManage::queueItem(const QString &id, bool resource)
{
    // Called for its side effect, the entry in the waiting map. The false in the signals below
    // tells listeners that the item is queued; beginAppDownload() sends true for one that has
    // started.
    downloaderFor(id);
    if (resource)
        emit sigBeginDownloadRes(id, false);
    else
        emit sigBeginDownload(id, false);
}

void DownloadManage::listItem(const QString &kind, const QString &id, const QString &name, const QString &size)
{
    // An id is announced with sigDownloadInfo once; until it is unlisted, later calls only ask for
    // its progress bar.
    if (listedIds.contains(id)) {
        emit sigEmitSetDownProgressBar(id);
        return;
    }
    emit sigDownloadInfo(kind, id, name, size);
    listedIds << id;
}

void DownloadManage::unlistDownload(const QString &id)
{
    listedIds.removeAll(id);
}

void DownloadManage::clearListedDownloads()
{
    listedIds.clear();
}

void DownloadManage::connectTransfer(const QString &id, const std::function<void(QString, QString, QString)> &over)
{
    // The transfer is the context: a report still queued when it is dropped goes nowhere.
    NetDLFiles *files = runningDownloads.value(id);
    // Queued, so the handler runs after the transfer's own code has returned and can drop it. The
    // entry must already be in the running map, so addRunningDownloader() has to come first.
    connect(files, &NetDLFiles::sigDownloadOver, files, over, Qt::QueuedConnection);
    connect(files, &NetDLFiles::sigDownloadError, files,
            [this](QString itemId, QString error) { sltDownloadError(itemId, error); }, Qt::QueuedConnection);
}

bool DownloadManage::targetBusy(const QString &id, const QString &path) const
{
    for (auto it = runningTargets.cbegin(); it != runningTargets.cend(); ++it) {
        // An entry counts only while its id is still running, so a target left over from an ended
        // transfer blocks nothing. The item's own entry is passed over, or it would block itself.
        if (it.key() != id && it.value() == path && runningDownloads.contains(it.key()))
            return true;
    }
    return false;
}

void DownloadManage::dropRunning(const QString &id)
{
    NetDLFiles *files = runningDownloads.take(id);
    if (files) {
        files->abortTransfer();
        files->deleteLater();
    }
    // Frees the file for a waiting item that has the same target.
    runningTargets.remove(id);
}

void DownloadManage::refuseApp(const APPLICATION &app)
{
    const QString id = app.application_id;
    // Stored before the signals, so that listeners can look up the item's name.
    rememberApp(app);
    finishSyncApp(app, true);
    startNextWaiting();
    emit sigStopCurDownload(id, QStringLiteral("address is null"));
    emit sigDownloadFinished(id);
    sltDownloadError(id, QStringLiteral("address is null"));
}

// True only when a transfer was started by this call. False also covers an item that was queued,
// is already on its way or needs no download, so it does not by itself mean failure.
bool DownloadManage::beginAppDownload(APPLICATION app, bool showPage)
{
    const QString id = app.application_id;
    // A second start of an item on its way only shows its row again.
    if (isDownloading(id) || isWaiting(id)) {
        listItem(QStringLiteral("APPLICATION"), id, app.application_name, app.size);
        return false;
    }
    if (!DownloadRules::usableAddress(app.application_zip)) {
        refuseApp(app);
        return false;
    }
    // Has to come before mkpath(), because application_name becomes part of the directory path.
    if (!DownloadRules::appNamesPlain(app)) {
        qWarning() << "[download] refused application with unusable names" << id;
        refuseApp(app);
        return false;
    }
    QDir().mkpath(AppDirPath + QLatin1Char('/') + app.application_name + QLatin1Char('/'));
    const QString packagePath = DownloadRules::appPackagePath(app);

    bool hasRow = false;
    QString storedVersion;
    {
        QSqlQuery query(records().database());
        query.prepare(QStringLiteral("select FILE_VERSION from INTERRUPT_FILE where FILE_ID=?"));
        query.addBindValue(id);
        // A query that fails looks the same as one without rows: hasRow stays false.
        if (query.exec()) {
            while (query.next()) {
                hasRow = true;
                storedVersion = query.value(0).toString();
            }
        }
    }
    // The application record settles the matter only when there is no interrupted row; with a row,
    // the download goes on even if a record exists. Nothing is transferred in this branch:
    // listeners get the new state and the finish at once.
    if (!hasRow && records().findAppRecord(id, QString())) {
        if (showPage)
            emit sigSetNetmanageType(1);
        rememberApp(app);
        emit sigChangeAppState(app, showPage);
        emit sigDownloadFinished(id);
        records().removeFailedInstall(id, currentUserId());
        if (GlobalInstallProcessManage) {
            if (QProcess *installer = GlobalInstallProcessManage->process(id)) {
                // Taken out of the map before it is deleted, so that the map does not keep a
                // dangling pointer.
                GlobalInstallProcessManage->processes.remove(id);
                installer->deleteLater();
            }
        }
        return false;
    }

    // Needed before queueing: startNextWaiting() finds a waiting application only through this
    // record.
    rememberApp(app);
    // Two reasons to wait: all places are taken, or another running transfer is writing the same
    // package file.
    if (runningDownloads.size() >= MaxRunning || targetBusy(id, packagePath)) {
        queueItem(id, false);
        listItem(QStringLiteral("APPLICATION"), id, app.application_name, app.size);
        return false;
    }
    const QStringList urls = {app.application_zip, app.application_anzhuangbao_url.trimmed()};
    bool resume = true;
    if (hasRow) {
        // A partial file of another version must not be continued. With "3" stored and "4"
        // offered, resume becomes false and the row is set to "4"; if that download is interrupted
        // too, the next start finds equal versions and resumes.
        if (storedVersion != app.application_number) {
            resume = false;
            QSqlQuery update(records().database());
            update.prepare(QStringLiteral("update INTERRUPT_FILE set FILE_VERSION=? where FILE_ID=?"));
            update.addBindValue(app.application_number);
            update.addBindValue(id);
            update.exec();
        }
    } else {
        // Written before the transfer starts, so that an interruption at any point after it leaves
        // a row behind.
        records().addInterruptedDownload(id, app.application_number);
    }
    // The order matters: the next steps look the transfer up in the running map, and its signals
    // are connected and its target recorded before it starts.
    addRunningDownloader(id);
    rememberDownloadUrls(id, urls);
    connectTransfer(id, [this](QString file, QString itemId, QString) { sltDownloadAppOver(file, itemId); });
    runningTargets.insert(id, packagePath);
    runningDownloads.value(id)->startDownload(app.application_zip, resume, packagePath, id, QString(), false);
    listItem(QStringLiteral("APPLICATION"), id, app.application_name, app.size);
    if (showPage)
        emit sigSetNetmanageType(1);
    emit sigBeginDownload(id, true);
    return true;
}

// The file a waiting item would write, found by the same order of cases as in startNextWaiting().
// An empty result means that nothing is known about the id; such an item is passed over and stays
// queued.
QString DownloadManage::waitingTarget(const QString &id) const
{
    if (appRecords.contains(id))
        return DownloadRules::appPackagePath(appRecords.value(id));
    if (resRecords.contains(id)) {
        const RESOURCES_INFO res = resRecords.value(id);
        // A resource's path depends on the user logged in now, not on the one who queued it.
        return DownloadRules::resourcePath(res, deskWidget->currentUserInfo().UserCode,
                                           DownloadRules::resourceKind(res));
    }
    if (id == HandwritingId)
        return AppDirPath + QStringLiteral("/teachchinese.zip");
    return QString();
}

void DownloadManage::startNextWaiting()
{
    // The first waiting item in id order whose file no running transfer writes.
    for (auto it = waitingDownloads.cbegin(); it != waitingDownloads.cend(); ++it) {
        // A copy, because removing the entry below destroys the key it came from.
        const QString id = it.key();
        if (runningDownloads.size() >= MaxRunning)
            return;
        const QString target = waitingTarget(id);
        if (target.isEmpty() || targetBusy(id, target))
            continue;
        if (appRecords.contains(id)) {
            // Must go before the begin call, which would otherwise find the item still waiting and
            // only show its row again.
            removeWaiting(id);
            beginAppDownload(appRecords.value(id), false);
        } else if (resRecords.contains(id)) {
            removeWaiting(id);
            const RESOURCES_INFO res = resRecords.value(id);
            beginResourceDownload(res, resourceKind(res));
        } else {
            removeWaiting(id);
            startHandwritingPackage();
        }
        // Removing the entry has made the iterator invalid, so the loop cannot go on. One call
        // begins at most one item directly; an application refused on the way leads back here
        // through refuseApp().
        return;
    }
}

void DownloadManage::sltStopCurDownload(QString id)
{
    reportStoppedToCloud(id);
    if (runningDownloads.contains(id)) {
        // Frees the place and the target file first, so that startNextWaiting() can also choose an
        // item that waited for this very file.
        dropRunning(id);
        emit sigStopCurDownload(id, QString());
        emit sigDownload_Stop(id);
        startNextWaiting();
    }
    // An item that is neither running nor waiting sends no stop signals, but is still reported and
    // settled.
    if (waitingDownloads.contains(id)) {
        removeWaiting(id);
        emit sigStopCurDownload(id, QString());
        emit sigDownload_Stop(id);
    }
    settleStoppedItem(id);
    // Forgotten last, so that the steps above and their listeners can still look the item up.
    appRecords.remove(id);
    resRecords.remove(id);
}

void DownloadManage::stopRunningDownloads()
{
    // Unlike sltStopCurDownload(), this emits no stop signals itself and starts no waiting item,
    // although every place becomes free.
    for (NetDLFiles *files : qAsConst(runningDownloads)) {
        files->abortTransfer();
        files->deleteLater();
    }
    runningDownloads.clear();
    runningTargets.clear();
}

void DownloadManage::stopAllTransfers()
{
    for (const QPointer<QWidget> &bar : qAsConst(updateBars)) {
        // The pointers turn null by themselves when a bar is deleted elsewhere.
        if (bar) {
            bar->hide();
            bar->deleteLater();
        }
    }
    updateBars.clear();
    stopRunningDownloads();
    // Entries made by queueItem() are placeholders with nothing to abort, so they are deleted at
    // once. The remembered records and the list of announced ids are kept.
    qDeleteAll(waitingDownloads);
    waitingDownloads.clear();
    for (NetDLFiles *files : qAsConst(updatingDownloads)) {
        files->abortTransfer();
        files->deleteLater();
    }
    updatingDownloads.clear();
}
