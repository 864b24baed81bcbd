// Resources, their thumbnails and the handwriting package.
#include "download/DownloadManage.h"

#include "cloud/CloudApi.h"
#include "cloud/dataBaseConn.h"
#include "download/DownloadPanel.h"
#include "download/DownloadRules.h"
#include "download/ExtractThread.h"
#include "download/NetDLFiles.h"
#include "main/ProgramGlobals.h"
#include "platform/InstallSettings.h"
#include "store/formatFileSize.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

namespace {

// Downloads resources and the handwriting package. beginResourceDownload refuses, queues or starts
// an item; each file that arrives reaches sltDownloadResOver, which may fetch the thumbnail under
// the same id before recordResource stores the row, frees the place and starts the next item. The
// handwriting package instead goes from sltDownloadChineseOver to the extract worker and writes no
// resource row.
bool hasInterruptRow(const QSqlDatabase &db, const QString &id)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("select FILE_ID from INTERRUPT_FILE where FILE_ID=?"));
    query.addBindValue(id);
    return query.exec() && query.next();
}

QString handwritingName()
{
    return QCoreApplication::translate("Form", "手写识别数据包");
}

}

// Sends a refused resource through the ordinary error path.
void DownloadManage::refuseResource(const RESOURCES_INFO &res)
{
    rememberResource(res);
    settleSyncResource(res, true);
    // Entered as running although nothing is transferred, so that sltDownloadError takes its
    // branch for running items, which reports to the cloud and drops the entry again.
    addRunningDownloader(res.id);
    startNextWaiting();
    emit sigStopCurDownload(res.id, QStringLiteral("address is null"));
    emit sigDownloadFinished(res.id);
    sltDownloadError(res.id, QStringLiteral("address is null"));
}

// Returns true only when a transfer was started by this call; refused, queued and already active
// items return false.
bool DownloadManage::beginResourceDownload(RESOURCES_INFO res, QString kind)
{
    if (isDownloading(res.id) || isWaiting(res.id)) {
        listItem(QStringLiteral("RESOURCES_INFO"), res.id, res.main_title, res.main_size);
        return false;
    }
    // The order matters: the main file comes first and the thumbnail second, because
    // sltDownloadResOver removes the head of the list for each file that arrives.
    QStringList urls = {res.main_url};
    if (!res.thumbnail.isEmpty())
        urls << res.thumbnail;
    const QString userCode = deskWidget->currentUserInfo().UserCode;
    if (!DownloadRules::usableAddress(res.main_url)) {
        refuseResource(res);
        return false;
    }
    // These names become parts of the local path, so they are checked before the path is built and
    // its folder created.
    if (!DownloadRules::resourceNamesPlain(res, userCode, kind)) {
        qWarning() << "[download] refused resource with unusable names" << res.id;
        refuseResource(res);
        return false;
    }
    const QString path = DownloadRules::resourcePath(res, userCode, kind);
    QDir().mkpath(DownloadRules::resourceFolder(userCode, kind));
    // A download counts as continued only when both the file and its interrupt row exist. If
    // either is missing, a new row is added further down.
    const bool continued = QFileInfo::exists(path) && hasInterruptRow(records().database(), res.id);

    rememberResource(res);
    // With five transfers running, a sixth waits. With fewer, an item still waits when its target
    // file is busy. The record was stored just above, so a queued item has one too.
    if (runningDownloads.size() >= MaxRunning || targetBusy(res.id, path)) {
        queueItem(res.id, true);
        listItem(QStringLiteral("RESOURCES_INFO"), res.id, res.main_title, res.main_size);
        return false;
    }
    if (!continued)
        records().addInterruptedDownload(res.id, QStringLiteral("0"));
    addRunningDownloader(res.id);
    rememberDownloadUrls(res.id, urls);
    rememberResourcePath(res.id, path);
    connectTransfer(res.id, [this](QString file, QString id, QString resKind) {
        sltDownloadResOver(file, id, resKind);
    });
    // Entered before the start, so that a later item with the same target is found busy and waits.
    runningTargets.insert(res.id, path);
    runningDownloads.value(res.id)->startDownload(res.main_url, true, path, res.id, kind, true);
    emit sigBeginDownloadRes(res.id, true);
    listItem(QStringLiteral("RESOURCES_INFO"), res.id, res.main_title, res.main_size);
    return true;
}

bool DownloadManage::downloadHandwritingPackage()
{
    emit sigSetNetmanageType(1);
    if (isDownloading(HandwritingId) || isWaiting(HandwritingId)) {
        listItem(HandwritingKind, HandwritingId, handwritingName(), QStringLiteral("130MB"));
        return false;
    }
    // The same two conditions as for resources: a free place and a target file that nothing else
    // is using.
    if (runningDownloads.size() >= MaxRunning
        || targetBusy(HandwritingId, AppDirPath + QStringLiteral("/teachchinese.zip"))) {
        queueItem(HandwritingId, true);
        listItem(HandwritingKind, HandwritingId, handwritingName(), QStringLiteral("130MB"));
        return false;
    }
    return startHandwritingPackage();
}

bool DownloadManage::startHandwritingPackage()
{
    const QString url =
        DownloadRules::handwritingPackageUrl(InstallSettings::value(QStringLiteral("HandwritingPackageServer")).toString());
    const QString path = AppDirPath + QStringLiteral("/teachchinese.zip");
    records().addInterruptedDownload(HandwritingId, QStringLiteral("0"));
    addRunningDownloader(HandwritingId);
    connectTransfer(HandwritingId, [this](QString file, QString id, QString) { sltDownloadChineseOver(file, id); });
    runningTargets.insert(HandwritingId, path);
    // Without a server the address is empty: the transfer refuses it and the error path
    // reports the failure.
    runningDownloads.value(HandwritingId)->startDownload(url, true, path, HandwritingId, HandwritingKind, true);
    listItem(HandwritingKind, HandwritingId, handwritingName(), QStringLiteral("130MB"));
    return true;
}

void DownloadManage::sltDownloadChineseOver(QString file, QString id)
{
    // The worker takes APPLICATION tasks, so the package is dressed up as one. The "chinese" mark
    // leads sltExtractEnd to its own branch, and the file name matches the target set in
    // startHandwritingPackage.
    APPLICATION package;
    package.clear();
    package.application_id = HandwritingId;
    package.application_encryption = QStringLiteral("chinese");
    package.application_anzhuangbao_name = QStringLiteral("teachchinese.zip");
    extractThread->addTask(package);
    extractThread->startWorker();
    // The place is freed while the worker may still be unpacking. Waiting items are not started
    // here but in sltExtractEnd.
    dropRunning(id);
    resTargetPaths.remove(id);
    emit sigDownloadFinished(id);
}

// Runs once for each file. With [main, thumb], the first call leaves [thumb] and starts it; the
// second leaves an empty list and records the resource. Without a thumbnail the first call records
// at once.
void DownloadManage::sltDownloadResOver(QString file, QString id, QString kind)
{
    RESOURCES_INFO res = resRecords.value(id);
    if (!resRecords.contains(id))
        res.clear();
    QStringList urls = downloadUrls.value(id);
    if (!urls.isEmpty())
        urls.removeFirst();
    if (!urls.isEmpty() && !urls.first().isEmpty()) {
        const QString thumb = urls.first();
        downloadUrls.insert(id, urls);
        const QString userCode = deskWidget->currentUserInfo().UserCode;
        // An unusable thumbnail address leaves the resource without one: its file is
        // whole, and refusing it would fail every later start of the same resource.
        const bool usable = DownloadRules::usableAddress(thumb)
            && DownloadRules::isPlainName(id + DownloadRules::urlFileName(thumb))
            && !DownloadRules::urlFileName(thumb).isEmpty();
        if (usable && runningDownloads.contains(id)) {
            // The thumbnail reuses the item's downloader and running place, so the resource counts
            // as one transfer throughout.
            const QString thumbPath = DownloadRules::thumbnailPath(id, thumb, userCode, kind);
            runningTargets.insert(id, thumbPath);
            runningDownloads.value(id)->startDownload(thumb, true, thumbPath, id, kind, false);
            return;
        }
        if (!usable)
            qWarning() << "[download] resource" << id << "kept without its thumbnail";
    }
    downloadUrls.insert(id, urls);
    recordResource(file, id, kind);
}

// Stores a finished resource and ends its transfer. The file passed in is the last one that
// arrived, while the main file's path comes from resTargetPaths.
void DownloadManage::recordResource(const QString &file, const QString &id, const QString &kind)
{
    RESOURCES_INFO res = resRecords.value(id);
    if (!resRecords.contains(id))
        res.clear();
    // The last file serves as the image if it is a picture: normally the thumbnail, or the main
    // file when there is none. Otherwise the image path stays empty.
    const QString picture = DownloadRules::isPicturePath(file) ? file : QString();
    bool sizeOk = false;
    // A size that is not a number or does not fit an int fails to parse and is stored as size 0.
    const int size = res.main_size.toInt(&sizeOk);
    {
        // One transaction: the row and the removal reach the disk together.
        QSqlDatabase db = records().database();
        db.transaction();
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral(
            "insert into LOCAL_RESOURCES(resource_id,resource_title,image_path,resource_path,introduction,"
            "user_name,keyword,resource_size,resource_type) values(?,?,?,?,?,?,?,?,?)"));
        // The values are bound by position, so their order must match the column list above.
        for (const QString &value : {res.id, res.main_title, picture, resTargetPaths.value(id), res.main_content,
                                     currentUserId(), res.main_tag, formatFileSize(sizeOk ? size : 0), kind})
            insert.addBindValue(value);
        insert.exec();
        QSqlQuery remove(db);
        // If this row stayed, a later start of the same resource would find file and row together
        // and count as continued.
        remove.prepare(QStringLiteral("delete from INTERRUPT_FILE where FILE_ID=?"));
        remove.addBindValue(res.id);
        remove.exec();
        db.commit();
    }
    // The list is refreshed only when it shows this kind or all resources, and after the commit,
    // so the new row can be read.
    const QString shown = deskWidget->currentResourceListKind();
    if (shown == kind)
        deskWidget->refreshResourceList(kind);
    else if (shown == QLatin1String("allRes"))
        deskWidget->refreshResourceList(QStringLiteral("allRes"));
    countInCloud(res.id, QStringLiteral("res"));
    dropRunning(id);
    resTargetPaths.remove(id);
    // Works on the copy from the top. The signals follow once the maps no longer hold the item, so
    // their receivers see it as finished.
    settleSyncResource(res, false);
    resRecords.remove(id);
    emit sigDownloadResOver(id);
    emit sigDownloadFinished(id);
    startNextWaiting();
}
