// The panel's side of applications: running one for a mailbox command, booking paid
// actions with the cloud, and fetching an application again for the download engine.
#include "desktop/DeskTopWidget.h"

#include "cloud/CloudApiApps.h"
#include "cloud/CloudApiCounting.h"
#include "cloud/dataBaseConn.h"
#include "desktop/CloudCallThread.h"
#include "desktop/MenuButton.h"
#include "desktop/MyAppWin.h"
#include "desktop/ProcessManage.h"
#include "desktop/deskMsgBar.h"
#include "download/DownloadManage.h"
#include "download/DownloadRules.h"
#include "download/NetDLFiles.h"
#include "main/ProgramGlobals.h"
#include "platform/PromptService.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QSqlQuery>
#include <QUrl>

namespace {

// An information box of the cloud side, centred on the desktop.
void deskAppsInfoBox(QWidget *parent, const QString &text)
{
    // The parent may be null, as it is when applyChargeCode calls, so no owner would free the box;
    // it is deleted by hand once the prompt returns.
    auto *box = new deskMsgBar(parent, 0, QStringLiteral(":/images/MsgBar.png"), text, false);
    // Half of the leftover space goes on each side: a 400 wide box on a 1920 wide screen lands at
    // x = 760.
    box->move((ScreenWidth - box->width()) / 2, (ScreenHeight - box->height()) / 2);
    PromptService::exec(box, box->text());
    delete box;
}

}

// Turns the cloud's answer to a booking into a verdict with the text for the user. An empty code
// stands for no answer at all and is reported as a network failure; "1004", for example, sets the
// currency message and leaves charged untouched.
ChargeVerdict chargeVerdict(const QString &code)
{
    ChargeVerdict verdict;
    if (code.isEmpty())
        verdict.message = DeskTopWidget::tr("\n\nNetwork connection failed, please check the network status!\n");
    else if (code == QLatin1String("1004"))
        verdict.message = DeskTopWidget::tr("\n\nI'm sorry, your cloud currency shortage!\n");
    else if (code == QLatin1String("1005"))
        verdict.message = DeskTopWidget::tr("\n\nSorry, your integral value!\n");
    else if (code == QLatin1String("1007"))
        verdict.message = DeskTopWidget::tr("\n\nI'm sorry, this resource does not exist!\n");
    else
        verdict.charged = true;
    return verdict;
}

// Shared end of the blocking and the asynchronous booking. A refusal is shown to the user here, so
// callers need only stop on false; the refresh signal goes out only after a booking that counted.
bool DeskTopWidget::applyChargeCode(const QString &code)
{
    const ChargeVerdict verdict = chargeVerdict(code);
    if (!verdict.charged) {
        deskAppsInfoBox(nullptr, verdict.message);
        return false;
    }
    emit sigRefreshIntegral();
    return true;
}

// Calls the cloud directly, so the caller waits for the answer; chargeScoreAsync does the same
// booking without that wait.
bool DeskTopWidget::chargeScore(QString userId, QString action, QString itemId)
{
    return applyChargeCode(CloudApi::updateScore(userId, action, itemId));
}

void DeskTopWidget::chargeScoreAsync(const QString &userId, const QString &action, const QString &itemId,
                                     QObject *context, std::function<void(bool)> done)
{
    // The context may be destroyed while the call is under way. The guard then turns null and done
    // is skipped, since it may capture that object.
    QPointer<QObject> guard(context);
    // The strings are captured by value because the references passed in may be gone by the time
    // the call runs.
    runCloudCall<QString>(
        this, [userId, action, itemId] { return CloudApi::updateScore(userId, action, itemId); },
        [this, guard, done](const QString &code) {
            // Runs before the guard is looked at, so the message or the refresh signal appears
            // even if the context has gone.
            const bool charged = applyChargeCode(code);
            if (guard)
                done(charged);
        });
}

void DeskTopWidget::RunAppSLot()
{
    // Keeps Qt from ending the program when a window opened for the command is the last one to
    // close.
    QApplication::setQuitOnLastWindowClosed(false);
    // The size is checked first, which makes reading fields 0 and 1 valid; a shorter or different
    // command is dropped without a message.
    if (m_cmdFields.size() < 4 || m_cmdFields.at(0) != QLatin1String("CALLDESKTOP"))
        return;
    // A fetch for the command is still waiting for the cloud.
    if (m_runAppBusy)
        return;
    const QString id = m_cmdFields.at(1);
    // An id missing from the map gives a null tile, which here means the application is not on the
    // desktop and has to be fetched.
    MenuButton *tile = m_appWin->appEntryMap().value(id);
    if (!tile) {
        fetchCommandApp(id);
        return;
    }
    if (m_downloadManage->isUpdating(id)) {
        deskAppsInfoBox(this, tr("\n\nApplication is under upgrading.\n"));
        return;
    }
    // A true result ends the command, so the application is not started in the same pass.
    if (tile->checkForUpdate())
        return;
    QProcess *process = GlobalProcessManage ? GlobalProcessManage->process(id) : nullptr;
    // Without a process of its own the application is fetched as one not on the desktop.
    if (!process) {
        fetchCommandApp(id);
        return;
    }
    // An application whose process is starting or running is left alone, so a repeated command
    // does not launch it twice.
    if (process->state() == QProcess::NotRunning)
        runCommandApp(id);
}

// Looks the tile up again by id instead of taking a pointer, and copes with one that is no longer
// in the map. The wait display is shown only after a successful start.
void DeskTopWidget::runCommandApp(const QString &id)
{
    MenuButton *tile = m_appWin->appEntryMap().value(id);
    if (!tile || !tile->startProgram(true))
        return;
    if (tile->launchKind() != 1)
        tile->showStartWait();
}

void DeskTopWidget::fetchCommandApp(const QString &id)
{
    // Set before the cloud call, so that a second command cannot replace m_cmdApp while this one
    // is pending. Each way out of chargeAndFetchCommandApp has to clear it, or RunAppSLot would
    // ignore later commands.
    m_runAppBusy = true;
    runCloudCall<APPLICATION>(this, [id] { return CloudApi::getAppDetail(id); },
                              [this](const APPLICATION &app) {
                                  // Kept in a member because the charge that follows is
                                  // asynchronous too and its callback still needs the record.
                                  m_cmdApp = app;
                                  chargeAndFetchCommandApp();
                              });
}

// Second stage of fetchCommandApp: checks the record, books the download, and starts it only if
// the booking counted.
void DeskTopWidget::chargeAndFetchCommandApp()
{
    const QString id = m_cmdApp.application_id;
    if (id.isEmpty() || id == ClientAppId) {
        if (id.isEmpty())
            qWarning() << "[apps] the cloud gave no record for the command's application";
        m_runAppBusy = false;
        return;
    }
    // Tested before the charge, so an application already being downloaded is not booked again;
    // the command only switches the page.
    if (m_downloadManage->isDownloading(id)) {
        m_runAppBusy = false;
        sltSetNetmanageType(1);
        return;
    }
    // The busy flag stays set until this callback runs, which covers the second cloud call as
    // well.
    chargeScoreAsync(m_userInfo.UserID, QStringLiteral("download_software"), id, this, [this](bool charged) {
        m_runAppBusy = false;
        if (!charged)
            return;
        m_downloadManage->beginAppDownload(m_cmdApp, true);
        // The fields are cleared only once the download has been handed over; after a refused
        // charge they remain, so RunAppSLot can act on them again.
        m_cmdFields.clear();
    });
}

// Decides whether an application on record needs fetching at all. If the stored version and icon
// path both match, it is reported as finished without a transfer; otherwise refetchApp takes over.
void DeskTopWidget::sltChangeAppState(APPLICATION app, bool showPage)
{
    const QString id = app.application_id;
    if (!dataBaseConn().findAppRecord(id, QString()))
        return;
    QString version;
    QString iconPath;
    {
        // The block ends the query and then the connection object before the calls below, as
        // locals are destroyed in reverse order.
        dataBaseConn conn;
        QSqlQuery query(conn.database());
        query.prepare(QStringLiteral("select VERSION, ICON_PATH from MNG_APPS_LIST where APP_ID = ?"));
        query.addBindValue(id);
        if (query.exec()) {
            while (query.next()) {
                version = query.value(0).toString();
                iconPath = query.value(1).toString();
            }
        }
    }
    // For name "Paint" and picture "a.png" the stored path must be "Paint/a.png". The expected
    // path always holds a slash, so a failed query, which leaves both strings empty, never counts
    // as a match.
    if (version == app.application_number
        && iconPath == app.application_name + QLatin1Char('/') + app.application_pic1) {
        m_downloadManage->emitDownloadOver(app);
        // The count is sent for its own sake: the result is ignored and the steps below do not
        // wait for it.
        runCloudCall<bool>(this, [id] {
            CloudApi::countResAndApp(id, QStringLiteral("app"));
            return true;
        }, [](bool) {});
        m_downloadManage->finishSyncApp(app, false);
        m_downloadManage->startNextWaiting();
        return;
    }
    // The last argument is true when only the icon path differs, for instance after a renamed
    // picture under an unchanged version.
    refetchApp(app, showPage, version == app.application_number);
}

void DeskTopWidget::refetchApp(const APPLICATION &app, bool showPage, bool sameVersion)
{
    const QString id = app.application_id;
    const QUrl url(app.application_zip);
    if (!url.isValid() || url.path().isEmpty())
        return;
    // Must come before the path steps below, because application_name becomes a folder name under
    // AppDirPath.
    if (!DownloadRules::appNamesPlain(app)) {
        qWarning() << "[apps] refused to fetch an application with unusable names" << id;
        return;
    }
    // Done ahead of the limit check so that the record is also known for an application that has
    // to wait.
    m_downloadManage->rememberApp(app);
    // With MaxRunning downloads already active, this one is announced with false and no transfer
    // is started here.
    if (m_downloadManage->runningIds().size() >= DownloadManage::MaxRunning) {
        m_downloadManage->downloaderFor(id);
        emit m_downloadManage->sigBeginDownload(id, false);
        emit m_downloadManage->sigDownloadInfo(QStringLiteral("APPLICATION"), id, app.application_name, app.size);
        return;
    }
    QDir().mkpath(AppDirPath + QLatin1Char('/') + app.application_name + QLatin1Char('/'));
    const QString target = DownloadRules::appPackagePath(app);
    dataBaseConn().addInterruptedDownload(id, app.application_number);
    // An unchanged version needs one package; a new version also lists the installer address,
    // trimmed of stray spaces. Only the first address is passed to startDownload below.
    m_downloadUrls = sameVersion ? QStringList{app.application_zip}
                                 : QStringList{app.application_zip, app.application_anzhuangbao_url.trimmed()};
    m_downloadManage->addRunningDownloader(id);
    m_downloadManage->rememberApp(app);
    m_downloadManage->rememberDownloadUrls(id, m_downloadUrls);
    // Valid only after addRunningDownloader has been called for this id.
    NetDLFiles *files = m_downloadManage->runningDownloader(id);
    DownloadManage *engine = m_downloadManage;
    // The two cases end in different slots of the engine. Both are connected before startDownload
    // so that no early signal is missed, and the engine as context drops the connection if it is
    // destroyed.
    if (sameVersion)
        connect(files, &NetDLFiles::sigDownloadOver, engine,
                [engine](QString file, QString itemId, QString) { engine->sltDownloadAppOver2(file, itemId); },
                Qt::QueuedConnection);
    else
        connect(files, &NetDLFiles::sigDownloadOver, engine,
                [engine](QString file, QString itemId, QString) { engine->sltDownloadAppOver(file, itemId); },
                Qt::QueuedConnection);
    connect(files, &NetDLFiles::sigDownloadError, engine, &DownloadManage::sltDownloadError, Qt::QueuedConnection);
    files->startDownload(app.application_zip, true, target, id, QString(), true);
    emit m_downloadManage->sigDownloadInfo(QStringLiteral("APPLICATION"), id, app.application_name, app.size);
    // A same-version fetch skips both the page switch and the begin signal.
    if (!sameVersion) {
        if (showPage)
            emit m_downloadManage->sigSetNetmanageType(1);
        emit m_downloadManage->sigBeginDownload(id, true);
    }
}
