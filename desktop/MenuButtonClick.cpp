// The tile's click: the store for the add tile, the paid download of a recommended
// application, the update offer and the start of an installed one with its start check.
#include "desktop/MenuButton.h"

#include "cloud/CloudApiCounting.h"
#include "cloud/dataBaseConn.h"
#include "desktop/AppLaunch.h"
#include "desktop/CloudCallThread.h"
#include "desktop/DeskTopWidget.h"
#include "desktop/MyAppWin.h"
#include "desktop/ProcessManage.h"
#include "download/DownloadManage.h"
#include "main/ProgramGlobals.h"
#include "tools/waitAppBar.h"

#include <QDebug>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

QString tileCostText(const QString &classify, const QString &value)
{
    // "integral" with "10" gives "10" followed by the translated unit; a class that is neither of
    // the two gives an empty text.
    if (classify == QLatin1String("integral"))
        return value + MenuButton::tr("integral");
    if (classify == QLatin1String("pay"))
        return value + MenuButton::tr("cloud currency");
    return QString();
}

void MenuButton::mouseReleaseEvent(QMouseEvent *event)
{
    // The order of the tests matters: a finished drag is never a click, and the add tile opens the
    // store even in delete mode.
    if (m_dragging) {
        m_dragging = false;
        return;
    }
    if (m_appId == AddTileId) {
        if (m_appWin)
            m_appWin->OpenAppPage();
        return;
    }
    if (m_appWin && m_appWin->isDeleteMode()) {
        // Ignored, so that the event travels on to the parent widget.
        event->ignore();
        return;
    }
    // Compares the whole set of buttons held at the press: left alone is 1, left with right is 3
    // and does not count as a click.
    if (m_pressedButtons != int(Qt::LeftButton))
        return;
    event->accept();
    // The cloud has not answered this tile's last click yet: no second charge.
    if (m_cloudBusy)
        return;
    if (!m_installed) {
        // The child widgets exist here, since a tile that is not installed was built with them. A
        // click during the download or before the picture has settled does nothing.
        if (m_progressFrame->isVisibleTo(this) || m_loadingLabel->isVisibleTo(this))
            return;
        if (m_recommendLabel->isVisibleTo(this)) {
            downloadRecommended();
            return;
        }
    }
    if (GlobalDownloadManage && GlobalDownloadManage->isUpdating(m_appId)) {
        showInfo(tr("\n\n application is under upgrading!\n"));
        return;
    }
    // True means that an update has taken over the click, so the old version is not started.
    if (checkForUpdate())
        return;
    launchApp();
}

void MenuButton::downloadRecommended()
{
    if (!m_appWin)
        return;
    const QMap<QString, APPLICATION> records = m_appWin->recommendedApps();
    for (const APPLICATION &app : records) {
        if (app.application_id != m_appId)
            continue;
        // Set before the first request and only once a record is found. Each way out has to clear
        // it again, or the tile would ignore clicks for good: the refused cost question, the
        // missing panel and the end of the charge.
        m_cloudBusy = true;
        if (app.main_integral_classify == QLatin1String("basis")) {
            chargeThenDownload(app);
        } else {
            // The request captures copies and not the tile, so it touches none of the tile's
            // members wherever it runs.
            const QString user = userId();
            const QString id = m_appId;
            runCloudCall<QString>(
                this, [user, id] { return CloudApi::checkResDownloaded(user, QStringLiteral("download_realy"), id); },
                [this, app](const QString &code) { afterCostCheck(app, code); });
        }
        return;
    }
}

void MenuButton::afterCostCheck(const APPLICATION &app, const QString &code)
{
    // Only this answer brings up the cost question. Consent leads on to the charge with the tile
    // still marked busy.
    if (code == QLatin1String("1009")) {
        const QString cost = tileCostText(app.main_integral_classify, app.main_integral_value);
        if (askQuestion(tr("\n\ndownload the need to %1.\n").arg(cost), false, nullptr) != 0) {
            m_cloudBusy = false;
            return;
        }
    }
    chargeThenDownload(app);
}

void MenuButton::chargeThenDownload(const APPLICATION &app)
{
    DeskTopWidget *owner = panel();
    if (!owner) {
        m_cloudBusy = false;
        return;
    }
    owner->chargeScoreAsync(userId(), QStringLiteral("download_software"), app.application_id, this,
                            [this, app](bool charged) {
                                // Cleared whether or not the charge went through, so a refused one
                                // can be tried again; the download begins only after a successful
                                // charge.
                                m_cloudBusy = false;
                                if (charged && GlobalDownloadManage)
                                    GlobalDownloadManage->beginAppDownload(app, false);
                            });
}

bool MenuButton::checkForUpdate()
{
    if (!panel())
        return false;
    // A copy of the list, so the loop stays valid even if the panel's own list changes while the
    // question is open.
    const QList<APPLICATION> pending = panel()->pendingUpdateList();
    for (const APPLICATION &app : pending) {
        if (app.application_id != m_appId)
            continue;
        m_updateApp = app;
        // A mandatory update starts without asking, and the click ends there.
        if (app.application_must_update == QLatin1String("1")) {
            if (GlobalDownloadManage)
                GlobalDownloadManage->checkAppUpdate(app, 1, 0);
            return true;
        }
        bool ticked = false;
        const int answer = askQuestion(tr("\n“%1”Detected a new version, whether to upgrade now?\n").arg(m_name),
                                       true, &ticked);
        if (answer == 0) {
            if (GlobalDownloadManage)
                GlobalDownloadManage->checkAppUpdate(app, 1, 0);
            return true;
        }
        // The tick counts only with a refusal: the update is then marked for this user and
        // announced by id. Ticked or not, a refusal lets the function return false, and the
        // present version starts.
        if (ticked) {
            dataBaseConn().markAppUpdate(app.application_id, userId());
            emit sigUpdateVersion(app.application_id);
        }
    }
    return false;
}

void MenuButton::launchApp()
{
    // When nothing was tried, because the process is missing or busy, no wait bar appears.
    if (startProgram(false))
        showStartWait();
}

bool MenuButton::startProgram(bool fromCommand)
{
    // Done before the name is compared or planned, so both separators give one form: "a\b.exe"
    // becomes "a/b.exe".
    m_program.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QProcess *process = GlobalProcessManage ? GlobalProcessManage->process(m_appId) : nullptr;
    // One process per application: a start or a run in progress is left alone.
    if (!process || process->state() != QProcess::NotRunning)
        return false;
    if (m_launchKind == 1) {
        // This kind starts through a ticket and not through startAppProcess(). A click names the
        // application's own folder below AppDirPath, a mailbox command AppDirPath itself.
        makeLaunchTicket(m_appId, m_program, fromCommand ? AppDirPath : AppDirPath + QLatin1Char('/') + m_name);
        return true;
    }
    AppLaunchRequest request;
    request.appDir = AppDirPath;
    request.name = m_name;
    request.program = m_program;
    request.arguments = m_arguments;
    request.fromCommand = fromCommand;
    // The whole program text has to match, so a path that merely ends in this name reads no
    // command file.
    if (m_program == QLatin1String("Call.exe"))
        request.commandFile = readAppCommandFile(m_name);
    const AppLaunchPlan plan = planAppLaunch(request);
    qDebug().noquote() << "[apps] start" << m_appId << plan.commandLine;
    startAppProcess(m_appId, plan);
    return true;
}

void MenuButton::showStartWait()
{
    // Passing the interval again applies a setting changed since the tile was built, and restarts
    // a check that is still running.
    m_checkTimer->start(startCheckMs());
    if (!m_waitBar)
        m_waitBar = new waitAppBar(this);
    m_waitBar->move((ScreenWidth - m_waitBar->width()) / 2, (ScreenHeight - m_waitBar->height()) / 2);
    m_waitBar->show();
}

void MenuButton::dropWaitBar()
{
    if (!m_waitBar)
        return;
    m_waitBar->hide();
    delete m_waitBar;
    // Reset so that the next start builds a new bar and the destructor does not delete this one
    // twice.
    m_waitBar = nullptr;
}

void MenuButton::sltCheckAppState()
{
    QProcess *process = GlobalProcessManage ? GlobalProcessManage->process(m_appId) : nullptr;
    if (!process) {
        // Its process went (a logout ended them all): nothing left to check or tell.
        m_checkTimer->stop();
        dropWaitBar();
        return;
    }
    switch (process->state()) {
    case QProcess::Running:
        m_checkTimer->stop();
        dropWaitBar();
        break;
    case QProcess::NotRunning:
        if (m_waitBar)
            m_waitBar->hide();
        // Stopped before the message opens, so no further tick can bring up a second one while the
        // first is still showing.
        m_checkTimer->stop();
        showInfo(tr("\n\nProgram cannot be started, to determine whether the application is!\n"),
                 QStringLiteral(":/images/MsgBar.png"));
        dropWaitBar();
        break;
    // Neither success nor failure yet: the timer and the bar stay, and the next tick looks again.
    case QProcess::Starting:
        break;
    }
}
