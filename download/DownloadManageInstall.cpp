// Completion of an application: unpacking, the package kinds and the installers.
#include "download/DownloadManage.h"

#include "cloud/CloudApi.h"
#include "cloud/dataBaseConn.h"
#include "desktop/AppFolders.h"
#include "desktop/InstallProcessManage.h"
#include "download/DownloadPanel.h"
#include "download/DownloadRules.h"
#include "download/ExtractThread.h"
#include "download/NetDLFiles.h"
#include "download/extractArchive.h"
#include "main/ProgramGlobals.h"
#include "platform/ProgramLauncher.h"
#include "platform/RegistryStore.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QSqlQuery>

namespace {

// Turns a received package into an installed application. When the last address has arrived, kind
// "3" goes to the extract worker and kind "2" to an installer process; their results return
// through sltExtractEnd and sltInstallOver. Success is announced with sigDownloadAppOver and
// failure through failInstall. releaseApp gives the transfer place back and deletes the record, so
// the slots work on a copy of the APPLICATION taken beforehand.
QStringList subFolders(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    names.sort();
    return names;
}

// The package's path in the program folder, with forward slashes. Download, installer row and
// removal after success all build it here, so they name the same file.
QString packageFile(const APPLICATION &app)
{
    return QString(AppDirPath + QLatin1Char('/') + app.application_anzhuangbao_name)
        .replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// A query that fails counts as no row, so runInstaller then tries to add one.
bool hasFailedInstallRow(const QSqlDatabase &db, const QString &id, const QString &userId)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("select FILE_ID from INSTALL_FAILED_PATH where FILE_ID=? and USER_ID=?"));
    query.addBindValue(id);
    query.addBindValue(userId);
    return query.exec() && query.next();
}

// The installer finds the registry tool on its PATH and the registry where we read it.
QProcessEnvironment installerEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KOVA_REGISTRY_ROOT"), RegistryStore::root());
    const QString tool = ProgramLauncher::programFile(QStringLiteral("kova-reg"));
    const QString toolFolder = QFileInfo(tool).absolutePath();
    env.insert(QStringLiteral("PATH"), toolFolder + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
    return env;
}

// The name becomes part of a key path, so one that is not plain is refused first. For "Foo" the
// key SOFTWARE\Foo is opened and must list "Foo" among its child keys.
bool registryHoldsName(const QString &name)
{
    if (!DownloadRules::isPlainName(name))
        return false;
    const RegistryStore key(QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\") + name);
    return key.childKeys().contains(name);
}

}

// Unpacks into a folder named after the application beside the archive: "/data/a.zip" with the
// name "Foo" goes to "/data/Foo/". Returns false when unpacking fails and then leaves the archive
// in place.
bool DownloadManage::unpackIntoAppFolder(const QString &file, const APPLICATION &app)
{
    const QString received = QString(file).replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString target = received.left(received.lastIndexOf(QLatin1Char('/')) + 1) + app.application_name
        + QLatin1Char('/');
    // Listed before unpacking, because the folder the archive made is found by comparing the
    // listings from before and after.
    const QStringList before = subFolders(target);
    const int result = extractArchive(received, target);
    if (result != 0) {
        qWarning() << "[download] unpacking" << received << "failed with" << result;
        return false;
    }
    const QString top = DownloadRules::createdFolder(before, subFolders(target));
    QFile::remove(received);
    // Only the one folder this archive made moves up; with none, nothing moves.
    if (!top.isEmpty())
        copyFolderFiles(target + top + QLatin1Char('/'), target);
    return true;
}

// Only sends the signal. The caller still has to free the transfer place if the item holds one.
void DownloadManage::failInstall(const QString &id)
{
    emit sigInstallAppError(id);
}

// The application leaves the transfers; the next waiting item may start.
void DownloadManage::releaseApp(const QString &id)
{
    dropRunning(id);
    appRecords.remove(id);
    downloadUrls.remove(id);
    startNextWaiting();
}

void DownloadManage::sltDownloadAppOver(QString file, QString id)
{
    APPLICATION app = appRecords.value(id);
    if (!appRecords.contains(id))
        app.clear();
    // The head of the list is the address that has just arrived. With [a, b], the first call
    // leaves [b], unpacks a and fetches b; the second call leaves an empty list and goes on to the
    // package kind.
    QStringList urls = downloadUrls.value(id);
    if (!urls.isEmpty())
        urls.removeFirst();
    if (!urls.isEmpty()) {
        downloadUrls.insert(id, urls);
        if (!unpackIntoAppFolder(file, app)) {
            // The package kept: a later start resumes it and unpacks again.
            failInstall(id);
            emit sigDownloadFinished(id);
            finishSyncApp(app, false);
            releaseApp(id);
            return;
        }
        if (NetDLFiles *files = runningDownloads.value(id)) {
            // The item keeps its running place for the next file, but its target changes. The new
            // target is entered before the transfer starts, so the map already names the file
            // being written.
            runningTargets.insert(id, packageFile(app));
            files->startDownload(urls.first(), true, packageFile(app), id, QString(), true);
        }
        // The archive's file is free again: an item waiting for it may start.
        startNextWaiting();
        return;
    }
    emit sigBeginExtract(app.application_id);
    const QString kind = app.application_Installation_package;
    if (kind == QLatin1String("3")) {
        // The item keeps its transfer place while the worker unpacks; sltExtractEnd releases it.
        extractThread->addTask(app);
        extractThread->startWorker();
    } else if (kind == QLatin1String("2")) {
        runInstaller(app, file);
    } else {
        // No other kind can be finished: the item ends as an installation failure
        // instead of holding a transfer place for ever.
        qWarning() << "[download] unknown package kind" << kind << "of" << id;
        failInstall(id);
        emit sigDownloadFinished(id);
        releaseApp(id);
    }
    // The record may already be gone here, since runInstaller and the unknown-kind branch release
    // it, so the copy from the top is passed.
    finishSyncApp(app, false);
}

// For an application whose archive is the whole delivery: it is unpacked within this call, with no
// further address, worker or installer. Success and failure both end in releaseApp.
void DownloadManage::sltDownloadAppOver2(QString file, QString id)
{
    APPLICATION app = appRecords.value(id);
    if (!appRecords.contains(id))
        app.clear();
    if (unpackIntoAppFolder(file, app)) {
        emitDownloadOver(app);
        countInCloud(app.application_id, QStringLiteral("app"));
        emit sigBeginExtract(app.application_id);
        emit sigDownloadAppOver(app.application_id);
        emit sigDownloadFinished(app.application_id);
    } else {
        failInstall(id);
        emit sigDownloadFinished(id);
    }
    releaseApp(id);
    finishSyncApp(app, false);
}

// The transfer place is given back before the installer starts, so an installer that runs for a
// long time does not keep waiting downloads from starting.
void DownloadManage::runInstaller(const APPLICATION &app, const QString &file)
{
    const QString id = app.application_id;
    countInCloud(id, QStringLiteral("app"));
    emit sigDownloadFinished(id);
    releaseApp(id);
    if (!GlobalInstallProcessManage) {
        qWarning() << "[download] no installer manager for" << id;
        failInstall(id);
        return;
    }
    GlobalInstallProcessManage->addProcess(id);
    GlobalInstallProcessManage->addInstallingApp(app);
    const QString userId = currentUserId();
    // The row is written before the installer starts and removed by installerEnded after success,
    // so it remains when the installer fails or the program ends in between. The check avoids a
    // second row on a repeated attempt.
    if (!hasFailedInstallRow(records().database(), id, userId))
        records().addFailedInstall(id, packageFile(app), userId);
    startInstaller(id, QLatin1Char('"') + file + QLatin1Char('"'));
}

// Starts the installer for an id, reusing its process object if there is one. The file is checked
// first, and a missing manager or an unusable file ends in failInstall without a start.
void DownloadManage::startInstaller(const QString &id, const QString &command)
{
    if (!GlobalInstallProcessManage) {
        failInstall(id);
        return;
    }
    // A second connect would make the manager's slot run twice for each signal, so the flag allows
    // only one.
    if (!installerOverConnected) {
        connect(this, &DownloadManage::sigDownloadAppOver, GlobalInstallProcessManage,
                &InstallProcessManage::sltInstallAppOver);
        installerOverConnected = true;
    }
    QProcess *process = GlobalInstallProcessManage->process(id);
    if (!process)
        process = GlobalInstallProcessManage->addProcess(id);
    // An installer that is still starting or running is left alone, and the new request is
    // dropped.
    if (process->state() != QProcess::NotRunning)
        return;
    // The property marks a process whose handlers are connected, so starting it again does not
    // connect them twice.
    if (!process->property("kovaInstaller").toBool()) {
        process->setProperty("kovaInstaller", true);
        connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
                &DownloadManage::sltInstallOver);
        connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
            // QProcess does not emit finished when a program fails to start, so that case is
            // reported here. A crash does emit finished and is left to installerEnded; handling it
            // here too would report it twice.
            if (error != QProcess::FailedToStart || !GlobalInstallProcessManage)
                return;
            const QString owner = GlobalInstallProcessManage->idOf(process);
            qWarning() << "[download] installer of" << owner << "could not start";
            failInstall(owner);
        });
    }
    // The command is the quoted installer path: it runs by its path, without a shell.
    QString path = command.trimmed();
    // The length check matters for a lone quote, which both starts and ends the text but is not a
    // pair.
    if (path.startsWith(QLatin1Char('"')) && path.endsWith(QLatin1Char('"')) && path.size() >= 2)
        path = path.mid(1, path.size() - 2);
    QString expectedSize;
    for (const APPLICATION &app : GlobalInstallProcessManage->installingApps) {
        if (app.application_id == id)
            expectedSize = app.application_anzhuangbao_size.trimmed();
    }
    bool counted = false;
    const qint64 size = expectedSize.toLongLong(&counted);
    const QFileInfo installer(path);
    // The size is compared only when the record holds a plain number: "1048576" demands exactly
    // that many bytes, while "12MB" or an empty text does not parse and leaves only the check that
    // the file exists.
    if (!installer.isFile() || (counted && installer.size() != size)) {
        qWarning() << "[download] installer of" << id << "is missing or not whole";
        failInstall(id);
        return;
    }
    // Adds the owner's execute right to the existing ones; a downloaded file usually lacks it and
    // could not be started.
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
    ProgramLauncher::prepare(*process, path, {}, AppDirPath);
    process->setProcessEnvironment(installerEnvironment());
    process->setStandardInputFile(QProcess::nullDevice());
    process->start(QIODevice::ReadWrite);
}

void DownloadManage::sltInstallOver(int exitCode, QProcess::ExitStatus exitStatus)
{
    Q_UNUSED(exitCode)
    auto *process = qobject_cast<QProcess *>(sender());
    if (!process || !GlobalInstallProcessManage)
        return;
    // The id comes from the manager, so a process it no longer knows yields an empty id and is
    // ignored.
    const QString id = GlobalInstallProcessManage->idOf(process);
    if (id.isEmpty())
        return;
    installerEnded(id, exitStatus);
}

// Decides whether an installation succeeded. A crash is a failure; after a normal end the registry
// entry decides, not the exit code, so an installer that returns 0 without leaving its entry still
// fails.
void DownloadManage::installerEnded(const QString &id, QProcess::ExitStatus status)
{
    if (status == QProcess::CrashExit) {
        failInstall(id);
        return;
    }
    QProcess *process = GlobalInstallProcessManage->process(id);
    for (const APPLICATION &app : GlobalInstallProcessManage->installingApps) {
        if (app.application_id != id || !registryHoldsName(app.application_name))
            continue;
        emitDownloadOver(app);
        emit sigDownloadAppOver(id);
        QFile::remove(packageFile(app));
        records().removeFailedInstall(id, currentUserId());
        // This runs inside the process's own finished signal, so the object must not be deleted
        // until control is back in the event loop.
        if (process)
            process->deleteLater();
        return;
    }
    failInstall(id);
}

void DownloadManage::sltExtractEnd(APPLICATION app)
{
    int result = 0;
    extractThread->takeResult(app.application_id, &result);
    const QString id = app.application_id;
    // The handwriting package shares the worker and is told apart by this mark, set in
    // sltDownloadChineseOver. That slot already freed the transfer place, so no releaseApp is
    // needed, but starting the next waiting item was left to this branch.
    if (app.application_encryption == QLatin1String("chinese")) {
        if (result == 0) {
            QFile::remove(AppDirPath + QStringLiteral("/teachchinese.zip"));
        } else if (!failureBox) {
            showFailureBox(DownloadRules::failureText(id, QCoreApplication::translate("Form", "手写识别数据包")));
        }
        startNextWaiting();
        deskWidget->handwritingPackageSettled();
        return;
    }
    if (result == 0) {
        // The package is deleted only after it was unpacked; on failure it stays on disk.
        QFile::remove(packageFile(app));
        emitDownloadOver(app);
        countInCloud(id, QStringLiteral("app"));
        emit sigDownloadAppOver(id);
    } else {
        qWarning() << "[download] package of" << id << "could not be unpacked:" << result;
        failInstall(id);
    }
    emit sigDownloadFinished(id);
    releaseApp(id);
}
