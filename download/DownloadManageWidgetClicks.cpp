// The store tile's clicks: resources, updates and the application road.
#include "download/DownloadManageWidget.h"

#include "cloud/CloudApi.h"
#include "cloud/dataBaseConn.h"
#include "desktop/ProcessManage.h"
#include "desktop/deskMsgBar.h"
#include "download/DownloadManage.h"
#include "download/StoreTilePanel.h"
#include "main/ProgramGlobals.h"
#include "platform/ProgramLauncher.h"
#include "platform/PromptService.h"
#include "tools/waitAppBar.h"

#include <QCheckBox>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTimer>

namespace {
const QString TilePricePictureApp = QStringLiteral("border-image:url(:/images/wealthorscoreApp.png)");
const QString TilePricePictureRes = QStringLiteral("border-image:url(:/images/wealthorscoreright.png)");
const QString TileRestAddPicture = QStringLiteral("border-image:url(:/images/addApp.png)");
const QString TileRestDownPicture = QStringLiteral("border-image:url(:/images/down_load.png)");
const int TilePollMs = 500;

// A program the tile starts must lie inside the program's folder.
bool tileInsideAppDir(const QString &path)
{
    const QString base = QDir::cleanPath(AppDirPath) + QLatin1Char('/');
    return QDir::cleanPath(path).startsWith(base);
}
}

DownloadManageWidget::ResourceActions DownloadManageWidget::resourceActions(const RESOURCES_INFO &res,
                                                                            const QString &check,
                                                                            const QString &charge)
{
    if (res.isLab == QLatin1String("1")) {
        if (res.LabType == tr("The virtual"))
            return {QStringLiteral("lab"), QStringLiteral("download_software"), QStringLiteral("download_virtual_lab")};
        if (res.LabType == tr("The simulation"))
            return {QStringLiteral("lab"), QStringLiteral("download_realy"), QStringLiteral("download_simulate_lab")};
        return {QStringLiteral("lab"), check, charge};
    }
    if (res.isVideo == QLatin1String("1"))
        return {QStringLiteral("video"), QStringLiteral("download_video"), QStringLiteral("download_video")};
    return {QStringLiteral("resource"), QStringLiteral("download_res"), QStringLiteral("download_res")};
}

DownloadManageWidget::LaunchPlan DownloadManageWidget::launchPlan(const APPLICATION &app, const QString &commandFile)
{
    LaunchPlan plan;
    const QString appFolder = AppDirPath + QLatin1Char('/') + app.application_name;
    const QString program = app.main_program;
    if (app.application_encryption == QLatin1String("0")) {
        if (program == QLatin1String("Call.exe")) {
            // "cmd.txt" names a program under the program's folder and its arguments.
            const QStringList parts = QProcess::splitCommand(commandFile);
            if (parts.isEmpty())
                return plan;
            plan.program = AppDirPath + QLatin1Char('/') + parts.first();
            plan.arguments = parts.mid(1);
            plan.folder = appFolder;
        } else if (!app.application_pararneters.isEmpty()) {
            plan.program = AppDirPath + QLatin1Char('/') + program;
            plan.arguments = app.application_pararneters.split(QLatin1Char(','), Qt::KeepEmptyParts);
            plan.folder = AppDirPath;
        } else {
            plan.program = appFolder + QLatin1Char('/') + program;
            plan.folder = appFolder;
        }
        plan.way = LaunchPlan::Plain;
    } else if (app.application_encryption == QLatin1String("1")) {
        const QString stem = program.left(program.size() - 4);
        plan.program = QString(appFolder + QLatin1Char('/') + stem + QLatin1Char('/') + stem + QStringLiteral(".exe"))
                           .replace(QLatin1Char('\\'), QLatin1Char('/'));
        plan.folder = appFolder;
        plan.way = LaunchPlan::Ticket;
    }
    if (plan.way != LaunchPlan::Nothing && (program.isEmpty() || !tileInsideAppDir(plan.program))) {
        qWarning() << "[tile] program outside the program's folder refused:" << plan.program;
        return LaunchPlan();
    }
    return plan;
}

int DownloadManageWidget::ask(int kind, const QString &text, bool withCheckBox, bool *ticked, const QString &picture)
{
    StoreTilePanel *panel = m_store ? m_store->tilePanel() : nullptr;
    QWidget *parent = panel ? panel->tilePanelWidget() : this;
    const QString background = picture.isEmpty() && panel ? panel->messageBoxPicture() : picture;
    auto *box = new deskMsgBar(parent, kind, background, text, withCheckBox);
    box->move((ScreenWidth - box->width()) / 2, (ScreenHeight - box->height()) / 2);
    PromptService::exec(box, text);
    const int result = box->result;
    if (ticked)
        *ticked = box->checkBox && box->checkBox->isChecked();
    box->deleteLater();
    return result;
}

void DownloadManageWidget::beginDownload()
{
    StoreTilePanel *panel = m_store ? m_store->tilePanel() : nullptr;
    if (!panel || !panel->isLoggedIn()) {
        emit hint_user_login();
        return;
    }
    QString kindWord;
    if (m_kind >= 2) {
        const ResourceActions actions = resourceActions(m_res, m_checkAction, m_chargeAction);
        kindWord = actions.kindWord;
        m_checkAction = actions.checkAction;
        m_chargeAction = actions.chargeAction;
    }
    if (m_kind == 0)
        beginAppAction();
    else if (m_kind == 1)
        beginUpdate();
    else
        beginResourceAction(kindWord);
}

void DownloadManageWidget::beginUpdate()
{
    if (!GlobalDownloadManage)
        return;
    showTransferState(true);
    GlobalDownloadManage->checkAppUpdate(APPLICATION(m_app), false, false);
    connectAppProgress();
}

bool DownloadManageWidget::paidCheckStops(bool application)
{
    const QString classify = application ? m_app.main_integral_classify : m_res.main_integral_classify;
    if (classify == QLatin1String("basis"))
        return false;
    const QString id = application ? m_app.application_id
                                    : (m_res.isVideo == QLatin1String("1") ? m_res.v_id : m_res.id);
    const QString action = application ? QStringLiteral("download_realy") : m_checkAction;
    const QString code = CloudApi::checkResDownloaded(m_userId, action, id);
    const QString rest = application ? tr("add") : tr("download");
    if (code != QLatin1String("1009") || m_downBtn->text() != rest)
        return false;
    const QString value = application ? m_app.main_integral_value : m_res.main_integral_value;
    const QString picture = application || isSimulationLab() ? TilePricePictureApp : TilePricePictureRes;
    if (classify == QLatin1String("integral"))
        setLook(value + tr("integral"), picture);
    else if (classify == QLatin1String("pay"))
        setLook(value + tr("Cloud currency"), picture);
    return true;
}

void DownloadManageWidget::beginResourceAction(const QString &kindWord)
{
    StoreTilePanel *panel = m_store->tilePanel();
    const QString restPicture = isSimulationLab() ? TileRestAddPicture : TileRestDownPicture;
    if (m_downBtn->text() == tr("Open the resource")) {
        dataBaseConn conn;
        QSqlQuery rows(conn.database());
        rows.prepare(QStringLiteral("select resource_path from LOCAL_RESOURCES where resource_id=? and user_name=? order by ID"));
        rows.addBindValue(m_res.id);
        rows.addBindValue(panel->currentUserInfo().UserID);
        int found = 0;
        if (rows.exec()) {
            while (rows.next()) {
                ++found;
                emit sigOpenRes(rows.value(0).toString());
            }
        }
        if (found > 0)
            return;
        if (ask(1, tr("\n\nResource has been deleted, whether or not to download.\n")) != 0) {
            setLook(tr("download"), restPicture);
            return;
        }
    }
    const QString charged = m_res.isVideo == QLatin1String("1") ? m_res.v_id : m_res.id;
    if (paidCheckStops(false))
        return;
    if (!panel->chargeScore(m_userId, m_chargeAction, charged))
        return;
    setLook(tr("download"), restPicture);
    if (GlobalDownloadManage)
        GlobalDownloadManage->beginResourceDownload(RESOURCES_INFO(m_res), kindWord);
}

void DownloadManageWidget::beginAppAction()
{
    const QString text = m_downBtn->text();
    if (text == tr("installing"))
        return;
    if (text == tr("Open the application")) {
        openApplication();
        return;
    }
    if (text == tr("The installation program")) {
        const QString path = dataBaseConn().failedInstallPath(m_app.application_id);
        m_downBtn->setEnabled(false);
        if (QFileInfo(path).isFile() && GlobalDownloadManage) {
            GlobalDownloadManage->startInstaller(m_app.application_id, QLatin1Char('"') + path + QLatin1Char('"'));
            return;
        }
        m_downBtn->setText(tr("add"));
    }
    if (paidCheckStops(true))
        return;
    if (!m_store->tilePanel()->chargeScore(m_userId, QStringLiteral("download_software"), m_app.application_id))
        return;
    setLook(tr("add"), TileRestAddPicture);
    downloadApplication();
}

void DownloadManageWidget::downloadApplication()
{
    m_downBtn->setEnabled(false);
    if (!GlobalDownloadManage)
        return;
    if (GlobalDownloadManage->beginAppDownload(APPLICATION(m_app), false)) {
        connectAppProgress();
        showTransferState(true);
    }
}

void DownloadManageWidget::openApplication()
{
    const QString id = m_app.application_id;
    if (GlobalDownloadManage && GlobalDownloadManage->isUpdating(id)) {
        ask(0, tr("\n\nApplication is under upgrading.\n"));
        return;
    }
    if (checkAppUpdate())
        return;
    QProcess *process = GlobalProcessManage ? GlobalProcessManage->process(id) : nullptr;
    if (!process) {
        if (ask(1, tr("\n\nApplication has been deleted, whether or not to download.\n")) == 0) {
            downloadApplication();
        } else {
            setLook(tr("add"), TileRestAddPicture);
        }
        return;
    }
    if (process->state() != QProcess::NotRunning)
        return;
    StoreTilePanel *panel = m_store->tilePanel();
    const LaunchPlan plan = launchPlan(
        m_app, m_app.main_program == QLatin1String("Call.exe") ? panel->readAppCommandFile(m_app.application_name) : QString());
    if (plan.way != LaunchPlan::Nothing) {
        const QString file = ProgramLauncher::programFile(plan.program);
        // Programs from the cloud arrive without their execute bit.
        QFile::setPermissions(file, QFile::permissions(file) | QFile::ExeOwner);
        process->setWorkingDirectory(plan.folder);
        if (plan.way == LaunchPlan::Ticket) {
            panel->makeLaunchTicket(id, plan.program, plan.folder);
        } else {
            process->setProgram(file);
            process->setArguments(plan.arguments);
            process->start(QIODevice::ReadWrite);
        }
    }
    m_pollTimer->start(TilePollMs);
    if (!m_waitBar)
        m_waitBar = new waitAppBar(this);
    m_waitBar->move((ScreenWidth - m_waitBar->width()) / 2, (ScreenHeight - m_waitBar->height()) / 2);
    m_waitBar->show();
}

void DownloadManageWidget::sltCheckWaitAppState()
{
    QProcess *process = GlobalProcessManage ? GlobalProcessManage->process(m_app.application_id) : nullptr;
    if (!process) {
        // The application went with its process (a logout): nothing is left to watch.
        m_pollTimer->stop();
        if (m_waitBar)
            m_waitBar->hide();
        return;
    }
    if (process->state() == QProcess::Starting)
        return;
    m_pollTimer->stop();
    if (m_waitBar)
        m_waitBar->hide();
    if (process->state() == QProcess::NotRunning)
        ask(0, tr("\n\nProgram cannot be started, to determine whether the application is.\n"), false, nullptr,
            QStringLiteral(":/images/MsgBar.png"));
}

bool DownloadManageWidget::checkAppUpdate()
{
    if (!m_store || !GlobalDownloadManage)
        return false;
    const QList<APPLICATION> updates = m_store->availableUpdates();
    for (const APPLICATION &update : updates) {
        if (update.application_id != m_app.application_id)
            continue;
        bool start = update.application_must_update == QLatin1String("1");
        if (!start) {
            bool ticked = false;
            start = ask(1, tr("\n“%1”Detected a new version, whether to upgrade now?\n").arg(update.application_name),
                        true, &ticked) == 0;
            if (!start && ticked) {
                dataBaseConn().resetUpdatedApp(update.application_id, update.application_number,
                                               update.application_name + QLatin1Char('/') + update.application_pic1,
                                               update.files);
                emit sigUpdateVersion(update.application_id);
            }
        }
        if (start) {
            GlobalDownloadManage->checkAppUpdate(APPLICATION(update), false, false);
            if (QTabWidget *tabs = m_store->storeTabWidget())
                tabs->setCurrentIndex(1);
            return true;
        }
    }
    return false;
}
