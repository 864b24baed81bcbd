// The row control's clicks and what it does with the download engine's reports.
#include "store/SysncDownloadManageWidget.h"

#include "cloud/dataBaseConn.h"
#include "desktop/DeskTopWidget.h"
#include "download/DownloadManage.h"
#include "download/NetDLFiles.h"
#include "store/Sysnc.h"

#include <QCheckBox>
#include <QProgressBar>
#include <QPushButton>

QString SysncDownloadManageWidget::itemId() const
{
    // Both resource kinds use m_resource. The report slots reject an empty id before comparing,
    // since a row without an item would otherwise match an empty report.
    return m_kind == Application ? m_application.application_id : m_resource.id;
}

void SysncDownloadManageWidget::beginDownload()
{
    DeskTopWidget *panel = m_window ? m_window->panel() : nullptr;
    // Login is checked before anything else, so no kind of click changes the row, the window or
    // the engine for a user who is not logged in. A missing window or panel counts as not logged
    // in.
    if (!panel || !panel->isLoggedIn()) {
        emit hint_user_login();
        return;
    }
    if (m_kind != Application && m_resource.id.isEmpty())
        return;
    switch (m_kind) {
    case Application:
        installOrUninstall();
        break;
    case Download:
        downloadResource(DownloadManage::resourceKind(m_resource));
        break;
    default:
        deleteResource();
        break;
    }
}

void SysncDownloadManageWidget::installOrUninstall()
{
    const QString id = m_application.application_id;
    // Nothing in this class sets Unloading; it arrives through showFinal or showDone. That makes
    // the same button an uninstall button, so it has to be handled before the Install check below,
    // which would turn it away.
    if (m_state == State::Unloading) {
        // A removal the tile refuses (its program runs) leaves the row offered.
        if (!m_window || !m_window->removeInstalledApp(m_application))
            return;
        showDone(State::Uninstalled, tr("Has been uninstalled"));
        m_window->sltRemoveAppDownList(id, false);
        return;
    }
    if (m_state != State::Install || m_transfer != Transfer::None)
        return;   // installing, reinstall and the final captions
    // Disabled before the engine is asked, so a second click cannot start the same installation.
    // Only a true result switches the look here; otherwise a later start report can do it through
    // sltShowDownloadPlan.
    m_downBtn->setEnabled(false);
    if (m_window) {
        m_window->addAppRecord(m_application);
        m_window->addPendingApp(m_application);
    }
    DownloadManage *engine = GlobalDownloadManage;
    if (engine && engine->beginAppDownload(m_application, false)) {
        connectAppTransfer();
        showTransferState(true);
    }
}

void SysncDownloadManageWidget::downloadResource(const QString &kindWord)
{
    // The look does not change in this method: sltShowDownloadResPlan switches it when the engine
    // reports the start. From then on m_transfer is no longer None and further requests end here.
    if (m_state != State::Download || m_transfer != Transfer::None)
        return;
    emit sigInsertResSysnc(m_resource);
    if (DownloadManage *engine = GlobalDownloadManage)
        engine->beginResourceDownload(m_resource, kindWord);
}

void SysncDownloadManageWidget::deleteResource()
{
    if (m_state != State::Delete)
        return;
    // Moves the state to Deleted before the window does its work, so a repeated call finds a state
    // other than Delete and returns.
    showDone(State::Deleted, tr("Deleted"));
    emit sigInsertResSysnc(m_resource);
    if (m_window) {
        m_window->deleteLocalResource(m_resource.id);
        m_window->resSyncFinished(m_resource.id, false);
    }
}

void SysncDownloadManageWidget::stopDownload()
{
    DownloadManage *engine = GlobalDownloadManage;
    if (!engine)
        return;
    if (m_kind == Application) {
        // The row changes when the engine reports the stop.
        engine->sltStopCurDownload(m_application.application_id);
    } else if (m_kind == Download) {
        // Unlike an application row, a resource row goes back to its button at once. A stop report
        // arriving afterwards only repeats showButtonState, which changes nothing more.
        engine->sltStopCurDownload(m_resource.id);
        showButtonState();
    }
}

void SysncDownloadManageWidget::connectTransfer(const QString &id)
{
    DownloadManage *engine = GlobalDownloadManage;
    NetDLFiles *files = engine && !id.isEmpty() ? engine->runningDownloader(id) : nullptr;
    if (!files)
        return;   // a queued item has no transfer yet
    // The same downloader can be connected twice, first from installOrUninstall and then from
    // sltShowDownloadPlan. The unique connection keeps each progress or error report from being
    // handled twice.
    connect(files, &NetDLFiles::sigUpdateProgress, this, &SysncDownloadManageWidget::setProgressBar,
            Qt::UniqueConnection);
    connect(files, &NetDLFiles::sigDownloadError, this, &SysncDownloadManageWidget::sltDownloadError,
            Qt::UniqueConnection);
}

void SysncDownloadManageWidget::connectAppTransfer()
{
    connectTransfer(m_application.application_id);
}

void SysncDownloadManageWidget::connectResTransfer()
{
    connectTransfer(m_resource.id);
}

bool SysncDownloadManageWidget::takesStartReport(const QString &id, bool started) const
{
    DownloadManage *engine = GlobalDownloadManage;
    if (!engine || id.isEmpty() || id != itemId())
        return false;
    // The engine's present state outweighs the report. Running with started false is a late queue
    // report and is dropped; running with started true is taken; not running but waiting is taken;
    // neither is dropped.
    const bool running = engine->isDownloading(id);
    if (running && !started)
        return false;
    return running || engine->isWaiting(id);
}

void SysncDownloadManageWidget::sltShowDownloadPlan(QString id, bool started)
{
    if (m_kind != Application || !takesStartReport(id, started))
        return;
    showTransferState(started);
    if (m_window) {
        m_window->addAppRecord(m_application);
        m_window->addPendingApp(m_application);
    }
    connectAppTransfer();
}

void SysncDownloadManageWidget::sltShowDownloadResPlan(QString id, bool started)
{
    if (m_kind != Download || !takesStartReport(id, started))
        return;
    showTransferState(started);
    emit sigInsertResSysnc(m_resource);
    connectResTransfer();
}

void SysncDownloadManageWidget::sltBeginExtract(QString id)
{
    if (m_kind != Application || id.isEmpty() || id != itemId())
        return;
    // Has to come first: it enables the button, which must end up disabled while the installation
    // runs.
    showButtonState();
    setState(State::Installing, tr("installing"));
    m_downBtn->setEnabled(false);
}

void SysncDownloadManageWidget::sltOverDownloadApp(QString id)
{
    if (m_kind != Application || id.isEmpty() || id != itemId())
        return;
    showFinal(State::Installed, tr("Has been installed"), false);
}

void SysncDownloadManageWidget::sltAppInstallError(QString id)
{
    if (m_kind != Application || id.isEmpty() || id != itemId())
        return;
    setState(State::Reinstall, tr("Reinstall"));
    m_downBtn->setEnabled(true);
}

void SysncDownloadManageWidget::sltChangeAppState(APPLICATION app, bool flag)
{
    Q_UNUSED(flag)
    const QString id = app.application_id;
    if (m_kind != Application || id.isEmpty() || id != itemId())
        return;
    DeskTopWidget *panel = m_window ? m_window->panel() : nullptr;
    const QString user = panel ? panel->currentUserInfo().UserID : QString();
    // The report alone is not enough: the row turns to installed only if the database holds a
    // record of this application for the current user. Without a panel the lookup uses an empty
    // user id. The inner block closes the connection object before the row changes and the engine
    // moves on.
    bool held = false;
    {
        dataBaseConn conn;
        held = conn.findAppRecord(id, user);
    }
    if (!held)
        return;
    showButtonState();
    showFinal(State::Installed, tr("Has been installed"), false);
    if (DownloadManage *engine = GlobalDownloadManage)
        engine->startNextWaiting();
}

// Serves both the engine's sigStopCurDownload and the downloader's sigDownloadError. As m_state is
// kept, the button offers the same action again.
void SysncDownloadManageWidget::sltDownloadError(QString id, QString error)
{
    Q_UNUSED(error)
    if (m_kind == Removal || id.isEmpty() || id != itemId())
        return;
    showButtonState();
}

void SysncDownloadManageWidget::sltOverDownloadResource(QString id)
{
    if (m_kind == Application || id.isEmpty() || id != itemId())
        return;
    showButtonState();
    if (m_window) {
        // The finished resource is unticked and its box locked, so it cannot be ticked again by
        // hand. An id missing from the map gives a null pointer and is skipped.
        if (QCheckBox *box = m_window->resCheckBoxMap().value(id)) {
            box->setChecked(false);
            box->setEnabled(false);
        }
        // The final look goes to the row the window has registered for this id, which need not be
        // this object.
        if (SysncDownloadManageWidget *row = m_window->resRowWidgetMap().value(id))
            row->showFinal(State::Downloaded, tr("Have downloaded"), false);
    }
    // Sent last, once the lookups by id above are done.
    emit sigmoveResMap(id);
}
