// Updates of applications and of the client itself, and the client's hand-over to its
// updater programs.
#include "download/DownloadManage.h"

#include "cloud/dataBaseConn.h"
#include "desktop/AppFolders.h"
#include "desktop/ProcessManage.h"
#include "desktop/downloadMsgBar.h"
#include "download/DownloadPanel.h"
#include "download/DownloadRules.h"
#include "download/ExtractThread.h"
#include "download/NetDLFiles.h"
#include "download/extractArchive.h"
#include "main/ProgramGlobals.h"
#include "platform/ProgramLauncher.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

namespace {

// Runs updates from the request to the finished files, for ordinary applications and for the
// client itself. checkAppUpdate works out a list of address and target pairs, and
// startUpdateTransfer fetches the first one. Each arrival then comes back through a queued signal
// to sltUpdateOver or sltUpdateAllOver, which starts the next pair on the same downloader or
// completes the update. The downloader, the record and the remaining pairs are kept in maps under
// the application id, and the downloader's entry being gone means the update was stopped. The
// client's own update ends by starting a separate updater program.
QString updateFolder()
{
    return AppDirPath + QStringLiteral("/updatedesktopDir/");
}

QString clientUpgradeProgram()
{
    return AppDirPath + QLatin1Char('/') + ProgramLauncher::fileName(QStringLiteral("updateTZClient.exe"));
}

QString iconPathOf(const APPLICATION &app)
{
    return app.application_name + QLatin1Char('/') + app.application_pic1;
}

// The file under base that a target path names; base ends with '/'.
QString updateTargetFile(const QString &base, const QString &target)
{
    return QDir::cleanPath(base + QString(target).replace(QLatin1Char('\\'), QLatin1Char('/')));
}

// Programs fetched from the cloud arrive without their execute bit.
bool startFetchedProgram(const QString &path)
{
    QFile program(path);
    if (!program.exists()) {
        qWarning() << "[update] program to hand over to is missing:" << path;
        return false;
    }
    // The execute bit is added to the permissions already there, so the others stay as they are.
    program.setPermissions(program.permissions() | QFile::ExeOwner);
    return ProgramLauncher::startDetached(path, {}, AppDirPath);
}

}

// Each pair holds the download address at 0 and the target path, relative to the update's base
// folder, at 1.
QList<QStringList> DownloadManage::updatePairs(const APPLICATION &app)
{
    return dataBaseConn::updateFileList(app);
}

// One bad pair rejects the whole list, so an update is never fetched in part because of it. An
// empty list passes; callers deal with that case themselves.
bool DownloadManage::updateTargetsInside(const QList<QStringList> &pairs)
{
    for (const QStringList &pair : pairs) {
        if (pair.size() < 2 || !DownloadRules::staysInside(pair.at(1)))
            return false;
    }
    return true;
}

void DownloadManage::openUpdateBar(const QString &id, bool hideClose)
{
    // An id has one bar at most: the earlier one is taken out of the map before the new one is
    // entered.
    if (QWidget *old = updateBars.take(id))
        old->deleteLater();
    auto *bar = new downloadMsgBar(id, deskWidget->downloadPanelWidget());
    if (hideClose)
        bar->hideCloseButton();
    updateBars.insert(id, bar);
    connect(bar, &downloadMsgBar::sigCloseBar, this, &DownloadManage::sltStopCurUpdate);
}

// Null when the id has no bar or its bar has already been destroyed, so callers test the result.
downloadMsgBar *DownloadManage::updateBar(const QString &id) const
{
    return qobject_cast<downloadMsgBar *>(updateBars.value(id).data());
}

void DownloadManage::closeUpdateBar(const QString &id)
{
    // The entry leaves the map before the bar closes, so a call arriving during the close finds
    // nothing to close twice.
    if (QWidget *bar = updateBars.take(id)) {
        bar->close();
        bar->deleteLater();
    }
}

// The downloader must already be in updatingDownloads, because its progress is connected to the
// bar here. checkAppUpdate sees to that by calling addUpdateDownloader first.
void DownloadManage::showClientUpdateBar(const APPLICATION &app, const QString &text, bool forced)
{
    const QString id = app.application_id;
    openUpdateBar(id, forced);
    downloadMsgBar *bar = updateBar(id);
    bar->setMessageText(app.application_name);
    bar->setDownloadText(text);
    // On a screen of 1920 by 1080 this gives 825, 450.
    bar->move((ScreenWidth - 270) / 2, (ScreenHeight - 180) / 2);
    // Only a forced update shows its bar at once. Otherwise the bar exists hidden, and its text
    // and progress are still kept current.
    if (forced) {
        updateFlag = true;
        bar->show();
    } else {
        bar->hide();
    }
    connect(updatingDownloads.value(id), &NetDLFiles::sigUpdateProgress, bar, &downloadMsgBar::setProgressBar);
}

QString DownloadManage::clientProgressText(int current) const
{
    return tr("Being updated %1 file,total %2 files.").arg(current).arg(updateFileCount);
}

// Ends an update that has nothing to fetch. It undoes what checkAppUpdate set up before the file
// list was known, above all the downloader.
void DownloadManage::endEmptyUpdate(const QString &id)
{
    // The store tiles listen to this signal and put their main button back.
    emit sigStopCurDownload(id, QString());
    emit sigUpdateStop(id);
    if (NetDLFiles *files = updatingDownloads.take(id))
        files->deleteLater();
    appRecords.remove(id);
}

void DownloadManage::refuseUpdate(const APPLICATION &app, const char *why)
{
    qWarning() << "[update] refused update of" << app.application_id << why;
    // The refusal can come before startUpdateTransfer has stored the record, so it is stored here
    // for the error path to find.
    rememberApp(app);
    sltDownloadError(app.application_id, QString::fromLatin1(why));
}

// Entry point of an update. Part "1" means whole packages and goes to beginClientUpdate; anything
// else is an update file by file, into updateFolder() for the client and into the application's
// own folder for the rest.
void DownloadManage::checkAppUpdate(const APPLICATION &app, bool show, bool forced)
{
    const QString id = app.application_id;
    m_updateRequests.append({id, int(show), int(forced)});
    // Comes before every branch below: the bar, the transfer and the early endings all expect the
    // downloader in the map.
    addUpdateDownloader(id);
    const bool client = id == ClientAppId;
    if (!client && GlobalProcessManage) {
        QProcess *running = GlobalProcessManage->process(id);
        // A running program can keep its files open, and on Windows that blocks replacing them.
        // The client is left out, since it is the program doing the update.
        if (running && running->state() == QProcess::Running)
            running->close();
    }
    if (app.application_update_part == QLatin1String("1")) {
        beginClientUpdate(app, show, forced);
        return;
    }
    QList<QStringList> pairs = updatePairs(app);
    // Checked before any folder is made or any address is fetched.
    if (!updateTargetsInside(pairs)) {
        refuseUpdate(app, "target path outside its folder");
        return;
    }
    QString base;
    if (client) {
        base = updateFolder();
        QDir().mkpath(base);
        // Kept as the fixed total for the progress text, while the list of pairs shrinks with each
        // arrival.
        updateFileCount = pairs.size();
        if (pairs.isEmpty()) {
            endEmptyUpdate(id);
            return;
        }
        if (show)
            showClientUpdateBar(app, clientProgressText(1), forced);
    } else {
        // Both the name and the id become folder names under AppDirPath, here and in
        // sltUpdateOver, so neither may carry a path.
        if (!DownloadRules::isPlainName(app.application_name) || !DownloadRules::isPlainName(id)) {
            refuseUpdate(app, "unusable application name");
            return;
        }
        const QString icon = iconPathOf(app);
        // A changed icon is fetched as one more file. With no stored row the path is empty and
        // differs too, since the new one contains at least a slash.
        if (storedIconPath(id) != icon) {
            if (!DownloadRules::isPlainName(app.application_pic1)) {
                refuseUpdate(app, "unusable icon name");
                return;
            }
            pairs << QStringList{app.application_picUrl + app.application_pic1, app.application_pic1};
        }
        base = AppDirPath + QLatin1Char('/') + app.application_name + QLatin1Char('/');
        QDir().mkpath(base);
        // Tested after the icon was added, so an update that brings only a new icon still runs.
        if (pairs.isEmpty()) {
            endEmptyUpdate(id);
            return;
        }
    }
    startUpdateTransfer(app, pairs, updateTargetFile(base, pairs.first().at(1)), false, show);
}

// Prepares an update by whole packages. The client needs one file, its upgrade program; an
// application needs two, first the archive and then its package.
void DownloadManage::beginClientUpdate(const APPLICATION &app, bool show, bool forced)
{
    const QString id = app.application_id;
    if (!DownloadRules::usableAddress(app.application_zip)) {
        endEmptyUpdate(id);
        return;
    }
    QString path;
    QList<QStringList> pairs;
    if (id == ClientAppId) {
        path = clientUpgradeProgram();
        if (show)
            showClientUpdateBar(app, tr("Being updated client...."), forced);
        // The second entry is just the id: in this mode the targets come from the record, so the
        // pairs need no path check.
        pairs << QStringList{app.application_anzhuangbao_url.trimmed(), id};
    } else {
        if (!DownloadRules::appNamesPlain(app)) {
            refuseUpdate(app, "unusable application names");
            return;
        }
        path = DownloadRules::appPackagePath(app);
        QDir().mkpath(AppDirPath + QLatin1Char('/') + app.application_name + QLatin1Char('/'));
        pairs << QStringList{app.application_zip, id} << QStringList{app.application_anzhuangbao_url.trimmed(), id};
    }
    startUpdateTransfer(app, pairs, path, true, show);
}

// The rows are read in order of ID and each overwrites the last, so the newest row wins. Without a
// row the result is empty.
QString DownloadManage::storedIconPath(const QString &id)
{
    QSqlQuery query(records().database());
    query.prepare(QStringLiteral("select ICON_PATH from MNG_APPS_LIST where APP_ID=? and USER_NAME=? order by ID"));
    query.addBindValue(id);
    query.addBindValue(currentUserId());
    QString icon;
    if (query.exec()) {
        while (query.next())
            icon = query.value(0).toString();
    }
    return icon;
}

// Starts the first pair; the arrival handlers start the others. The list must not be empty, and
// the downloader must exist. The flag whole chooses which handler gets the arrivals.
void DownloadManage::startUpdateTransfer(const APPLICATION &app, const QList<QStringList> &pairs,
                                         const QString &path, bool whole, bool show)
{
    const QString id = app.application_id;
    bool hasRow = false;
    QString storedVersion;
    {
        QSqlQuery query(records().database());
        query.prepare(QStringLiteral("select FILE_VERSION from INTERRUPT_FILE where FILE_ID=? order by ID"));
        query.addBindValue(id);
        if (query.exec()) {
            while (query.next()) {
                hasRow = true;
                storedVersion = query.value(0).toString();
            }
        }
    }
    rememberApp(app);
    // The list still includes the pair about to be fetched; takeArrivedPair drops it once it has
    // arrived.
    rememberUpdateFiles(id, pairs);
    NetDLFiles *files = updatingDownloads.value(id);
    // Both before the start: a start refused at once ends the update through the error.
    connect(files, &NetDLFiles::sigDownloadOver, files,
            [this, whole](QString file, QString itemId, QString) {
                // The downloader is the context object, so deleting it also ends this connection.
                // Being queued, the handler runs after the emitting call has returned, and may
                // start the next transfer on the same object.
                if (whole)
                    sltUpdateAllOver(file, itemId);
                else
                    sltUpdateOver(file, itemId);
            },
            Qt::QueuedConnection);
    connect(files, &NetDLFiles::sigDownloadError, files,
            [this](QString itemId, QString error) { sltDownloadError(itemId, error); }, Qt::QueuedConnection);
    bool resume = true;
    // Part of a file from another version must not be continued: with "1.2" stored and "1.3"
    // offered, resume is false. Without a row there is no such conflict, so resume stays true and
    // the version is recorded.
    if (hasRow)
        resume = storedVersion == app.application_number;
    else
        records().addInterruptedDownload(id, app.application_number);
    files->startDownload(pairs.first().at(0), resume, path, id, QString(), true);
    emit sigBeginUpdate(id);
    emit sigUpdateInfo(id, app.application_name, pairs.size());
    if (show)
        emit sigSetNetmanageType(2);
}

// Drops everything kept for the id, the record included. Callers must have their own copy of the
// record first, as takeArrivedPair gives them.
void DownloadManage::finishUpdateTransfer(const QString &id)
{
    if (NetDLFiles *files = updatingDownloads.take(id))
        files->deleteLater();
    appRecords.remove(id);
    updateFileLists.remove(id);
}

// Removes the pair that has just arrived and returns those still to fetch, copying the record into
// app. Three pairs give two, then one, then an empty list, which tells the caller that the update
// is complete.
QList<QStringList> DownloadManage::takeArrivedPair(const QString &id, APPLICATION *app)
{
    *app = appRecords.value(id);
    if (!appRecords.contains(id))
        app->clear();
    QList<QStringList> pairs = updateFileLists.value(id);
    if (!pairs.isEmpty())
        pairs.removeFirst();
    // An emptied list is not written back; finishUpdateTransfer removes the stored one.
    if (!pairs.isEmpty()) {
        emit sigUpdateAppPage(app->application_id);
        updateFileLists.insert(id, pairs);
    }
    return pairs;
}

// Handles one arrived file of an update file by file: it either fetches the next one or completes
// the update.
void DownloadManage::sltUpdateOver(QString file, QString id)
{
    Q_UNUSED(file)
    NetDLFiles *files = updatingDownloads.value(id);
    if (!files)
        return;   // stopped while the report was on its way
    APPLICATION app;
    const QList<QStringList> pairs = takeArrivedPair(id, &app);
    const bool client = id == ClientAppId;
    if (!pairs.isEmpty()) {
        QString next;
        if (client) {
            next = updateTargetFile(updateFolder(), pairs.first().at(1));
            // Of 5 files with 4 still to come, this shows 5 - 4 + 1 = 2, the number of the file
            // now starting.
            if (downloadMsgBar *bar = updateBar(id))
                bar->setDownloadText(clientProgressText(updateFileCount - pairs.size() + 1));
        } else {
            next = updateTargetFile(AppDirPath + QLatin1Char('/') + app.application_name + QLatin1Char('/'),
                                    pairs.first().at(1));
        }
        files->startDownload(pairs.first().at(0), true, next, id, QString(), true);
        return;
    }
    finishUpdateTransfer(id);
    if (client) {
        closeUpdateBar(id);
        // The values come from the local copy, as finishUpdateTransfer has already removed the
        // stored record.
        records().resetUpdatedApp(id, app.application_number, iconPathOf(app), app.files);
        // The updater must be in place before it is started below, since a program that is running
        // cannot be replaced on Windows.
        const bool moved = copyDeskUpdateFiles();
        // Without the new updater in place the old one still hands over what arrived.
        if (!moved)
            qInfo() << "[update] no new updater among the client's files";
        startFetchedProgram(AppDirPath + QLatin1Char('/') + ProgramLauncher::fileName(QStringLiteral("updateTZDesk.exe")));
    } else {
        const QString folder = AppDirPath + QLatin1Char('/') + app.application_name;
        copyFolderFiles(AppDirPath + QLatin1Char('/') + id + QLatin1Char('/'), folder);
        if (app.application_encryption == QLatin1String("1")) {
            copyFolderFiles(AppDirPath + QLatin1Char('/') + id + QLatin1Char('/'), folder);
            const QString program = app.main_program;
            // The last four characters are cut off to name the folder: "tool.jar" unpacks into
            // "tool". A name of four characters or fewer would leave nothing, and the path would
            // be AppDirPath itself.
            if (program.size() > 4 && DownloadRules::isPlainName(program)) {
                const QString unpacked = AppDirPath + QLatin1Char('/') + program.left(program.size() - 4) + QLatin1Char('/');
                // The old folder goes first, so files that the new archive no longer has do not
                // stay behind.
                removeDirRecursively(unpacked);
                const int result = extractArchive(AppDirPath + QLatin1Char('/') + program, unpacked);
                if (result != 0)
                    qWarning() << "[update] unpacking" << program << "gave" << result;
            }
        }
    }
    emit sigUpdateOver(id, app.application_number, iconPathOf(app), app.files);
    emit sigUpdateFinished(id);
    deskWidget->decrementUpdateCount();
}

// Handles one arrived package. For an application, the first arrival is unpacked and the second
// handed to extractThread; the client's single file goes straight to the last part.
void DownloadManage::sltUpdateAllOver(QString file, QString id)
{
    NetDLFiles *files = updatingDownloads.value(id);
    if (!files)
        return;
    APPLICATION app;
    const QList<QStringList> pairs = takeArrivedPair(id, &app);
    if (!pairs.isEmpty()) {
        // The archive must be unpacked before the second transfer starts, and a failure ends the
        // update without fetching the package.
        if (!unpackIntoAppFolder(file, app)) {
            sltDownloadError(id, QStringLiteral("the archive could not be unpacked"));
            return;
        }
        files->startDownload(pairs.first().at(0), true,
                             AppDirPath + QLatin1Char('/') + app.application_anzhuangbao_name, id, QString(), true);
        return;
    }
    if (id == ClientAppId) {
        // Only a whole upgrade program may run: one of another size is not started.
        bool sized = false;
        const qint64 expected = app.application_anzhuangbao_size.toLongLong(&sized);
        const QString program = clientUpgradeProgram();
        if (sized && QFileInfo(program).size() != expected) {
            qWarning() << "[update] upgrade program has" << QFileInfo(program).size() << "bytes, expected" << expected;
            // The bar and the records are still in place here, so the error goes through the same
            // path as a failed transfer.
            sltDownloadError(id, QStringLiteral("the upgrade program is not whole"));
            return;
        }
        finishUpdateTransfer(id);
        closeUpdateBar(id);
        records().resetUpdatedApp(id, app.application_number, iconPathOf(app), app.files);
        startFetchedProgram(program);
        return;
    }
    finishUpdateTransfer(id);
    // The task carries the local copy of the record, and is added before the worker starts so that
    // the worker has something to find.
    extractThread->addTask(app);
    extractThread->startWorker();
    emit sigUpdateOver(id, app.application_number, iconPathOf(app), app.files);
    emit sigUpdateFinished(id);
    deskWidget->decrementUpdateCount();
}

// Reached from the bar's close signal and from a tile's cancel button. The bar may be the sender,
// so it is deleted later and not while its signal is being delivered.
void DownloadManage::sltStopCurUpdate(QString id)
{
    if (QWidget *bar = updateBars.take(id)) {
        bar->close();
        bar->deleteLater();
    }
    // Taking the downloader out first makes any arrival already queued find no entry and return.
    // Without a downloader no stop is signalled.
    if (NetDLFiles *files = updatingDownloads.take(id)) {
        files->abortTransfer();
        files->deleteLater();
        appRecords.remove(id);
        updateFileLists.remove(id);
        emit sigStopCurDownload(id, QString());
        emit sigUpdateStop(id);
    }
}

// Moves the updater from the update folder to AppDirPath. Returns true only when the new one is in
// place, and false when none was delivered or a step failed.
bool DownloadManage::copyDeskUpdateFiles()
{
    const QString updater = ProgramLauncher::fileName(QStringLiteral("updateTZDesk.exe"));
    const QFileInfoList entries = QDir(updateFolder()).entryInfoList(
        QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (!entry.isFile() || entry.fileName() != updater)
            continue;
        const QString target = AppDirPath + QLatin1Char('/') + updater;
        const QString fresh = target + QStringLiteral(".new");
        // The old updater goes only once the new copy is complete beside it.
        QFile::remove(fresh);
        // QFile::copy does not overwrite, so a ".new" file left from an earlier try had to be
        // removed first.
        if (!QFile::copy(entry.absoluteFilePath(), fresh)) {
            qWarning() << "[update] cannot copy the new updater";
            return false;
        }
        // QFile::rename does not overwrite either, so the old file has to give way.
        QFile::remove(target);
        if (!QFile::rename(fresh, target)) {
            qWarning() << "[update] cannot put the new updater in place";
            return false;
        }
        // The delivered file is deleted last; after a failure above it is still there for another
        // try.
        QFile::remove(entry.absoluteFilePath());
        return true;
    }
    return false;
}
