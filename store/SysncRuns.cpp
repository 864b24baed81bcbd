// The synchronisation window's runs: the checked run and its cancel, the one-button runs
// for resources and applications, deletions and removals, and how each run ends.
#include "store/Sysnc.h"

#include "cloud/dataBaseConn.h"
#include "desktop/DeskTopWidget.h"
#include "desktop/MenuButton.h"
#include "desktop/MyAppWin.h"
#include "download/DownloadManage.h"
#include "main/ProgramGlobals.h"
#include "store/OnekeySyncThread.h"
#include "store/SysncDownloadManageWidget.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSet>
#include <QSqlQuery>
#include <QVariant>

void Sysnc::setResSelectionEnabled(bool enabled)
{
    // The lower button is left out on purpose: during a checked run it must stay usable as the
    // cancel button.
    resoneKeySysncBtn->setEnabled(enabled);
    m_resMainCheckBox->setEnabled(enabled);
    for (QCheckBox *box : qAsConst(m_resCheckBoxMap))
        box->setEnabled(enabled);
}

void Sysnc::sltSysncRes()
{
    if (m_checkedResMap.isEmpty())
        return;
    // Starting and cancelling both lock the selection. After a cancel it opens again in
    // endResRun(), once m_pendingResMap is empty.
    setResSelectionEnabled(false);
    if (!m_resSyncBtnCancels) {
        m_resSysncBottomBtn->setText(tr("cancel"));
        m_resSyncBtnCancels = true;
        startResRun(ResRun::Checked);
        return;
    }
    // Cancel: the button is a synchronise button again at once; the rest waits for the
    // last stopped transfer to report.
    m_resSysncBottomBtn->setText(tr("synchronization"));
    m_resSyncBtnCancels = false;
    if (DownloadManage *engine = GlobalDownloadManage) {
        // Works on a copy of the keys, since a stopped download may report back through
        // resSyncFinished(), which removes entries from m_checkedResMap.
        const QStringList ids = m_checkedResMap.keys();
        for (const QString &id : ids)
            engine->sltStopCurDownload(id);
    }
}

void Sysnc::sltOneKeySysnc()
{
    if (!m_deskTop || m_deskTop->syncResList().isEmpty())
        return;
    // A one-button run offers no cancel, so the lower button goes off together with the selection.
    m_resSysncBottomBtn->setEnabled(false);
    setResSelectionEnabled(false);
    m_checkedResMap.clear();
    startResRun(ResRun::OneKey);
}

void Sysnc::startResRun(ResRun run)
{
    // The thread only decides, in microseconds; it takes the run's state before
    // anything starts, and both go by the same decision.
    m_onekeyThread->wait();
    m_onekeyThread->setMode(OnekeySyncThread::Resources);
    const OnekeyPlan plan = m_onekeyThread->plan();
    // The plan holds positions in this list. Keeping our own copy lets them stay valid while the
    // desktop's list changes.
    const QList<RESOURCES_INFO> source = m_onekeyThread->sourceResources();
    m_onekeyThread->start();
    m_resRun = run;

    // Every item of the run belongs to it before the first transfer starts: a transfer
    // the engine refuses at once must not end the run under the loop.
    for (const QList<int> &positions : {plan.started, plan.queued}) {
        // Queued items are entered like started ones, so the run stays open until they have
        // reported too. m_pendingResMap shrinks with each report, while m_runResMap keeps what
        // endResRun() has to take off the desktop's list.
        for (int i : positions) {
            const RESOURCES_INFO &res = source.at(i);
            m_pendingResMap.insert(res.id, res);
            m_runResMap.insert(res.id, res);
        }
    }
    // Entries marked "1" are deleted locally and not transferred. This comes after the maps are
    // filled because deleteMarkedResource() passes over ids that already belong to the run.
    for (const RESOURCES_INFO &res : source) {
        if (res.syncMark == QLatin1String("1"))
            deleteMarkedResource(res);
    }
    if (DownloadManage *engine = GlobalDownloadManage) {
        for (int i : plan.started)
            engine->beginResourceDownload(source.at(i), DownloadManage::resourceKind(source.at(i)));
    }
    // With nothing to transfer no report would ever come, so the run is closed here. The empty id
    // matches no item and just triggers the check for an empty pending map.
    if (plan.started.isEmpty() && plan.queued.isEmpty())
        resSyncFinished(QString(), false);
}

void Sysnc::deleteMarkedResource(const RESOURCES_INFO &res)
{
    if (m_runResMap.contains(res.id) || m_resLocalStateMap.contains(res.id))
        return;
    // Entered in the run but not held as pending: a deletion is not waited for, yet endResRun()
    // must still take the item off the desktop's list.
    m_runResMap.insert(res.id, res);
    deleteLocalResource(res.id);
    if (SysncDownloadManageWidget *row = m_resRowWidgetMap.value(res.id))
        row->showDone(SysncDownloadManageWidget::State::Deleted, tr("Deleted"));
}

void Sysnc::deleteLocalResource(QString id)
{
    m_resLocalStateMap.insert(id, false);
    const QString user = m_deskTop ? m_deskTop->currentUserInfo().UserID : m_userId;
    QString resourcePath;
    QString imagePath;
    {
        // The query and the connection end with this block, the query first, so neither is open
        // any more when the delete signal goes out.
        dataBaseConn conn;
        QSqlQuery query(conn.database());
        query.prepare(QStringLiteral(
            "select resource_path, image_path from LOCAL_RESOURCES where resource_id=? and user_name=?"));
        query.addBindValue(id);
        query.addBindValue(user);
        if (query.exec()) {
            // If several rows match, the paths of the last one are used. With no row or a failed
            // query they stay empty, and the signal is sent all the same.
            while (query.next()) {
                resourcePath = query.value(0).toString();
                imagePath = query.value(1).toString();
            }
        }
    }
    m_pendingResMap.remove(id);
    emit sigClickDeleteBtn(id, resourcePath, imagePath);
}

void Sysnc::sltGetResSysnc(RESOURCES_INFO res)
{
    // Adds a single resource to the run, which then cannot end before resSyncFinished() is called
    // for this id.
    m_pendingResMap.insert(res.id, res);
    m_runResMap.insert(res.id, res);
}

void Sysnc::resSyncFinished(QString id, bool transferEnded)
{
    m_pendingResMap.remove(id);
    m_checkedResMap.remove(id);
    if (transferEnded) {
        // Leaving m_runResMap keeps the item on the desktop's list when the run ends. Without
        // transferEnded it stays in the map and is taken off.
        m_runResMap.remove(id);
        QCheckBox *box = m_resCheckBoxMap.value(id);
        // The box is null when the item's row is not on the page shown, and it is touched only if
        // the table still has that row.
        if (box && hasResourceRow(id)) {
            // Both buttons are enabled together only outside a run, so a box is not unlocked while
            // others are still being transferred.
            if (m_resSysncBottomBtn->isEnabled() && resoneKeySysncBtn->isEnabled())
                box->setEnabled(true);
            box->setChecked(false);
        }
    } else if (!id.isEmpty() && !m_resLocalStateMap.contains(id)) {
        m_resLocalStateMap.insert(id, false);
    }
    // With three pending items the first two reports change only their own item; the third ends
    // the run.
    if (m_pendingResMap.isEmpty())
        endResRun();
}

void Sysnc::endResRun()
{
    // Deleted and stored items leave the desktop's pending list; stopped ones stay offered.
    const QStringList ids = m_runResMap.keys();
    if (m_deskTop) {
        for (const QString &id : ids) {
            // Read again for each id, because the positions have moved after earlier removals.
            QList<RESOURCES_INFO> pending = m_deskTop->syncResList();
            for (int i = 0; i < pending.size();) {
                if (pending.at(i).id == id) {
                    emit sigmoveOneResSysncList(i);
                    // The local copy follows the desktop's list, which relies on the signal's
                    // receiver removing the entry at once. The index stays put since the next
                    // entry has moved into its place: matches at 2 and 3 are both sent as 2.
                    pending.removeAt(i);
                } else {
                    ++i;
                }
            }
        }
    }
    m_runResMap.clear();
    restoreResSyncButtons();
    // Set before the reload, so that the fill it causes leaves the buttons just restored
    // untouched.
    m_skipRestoreAfterRun = true;
    sltReloadResSysnc();
}

void Sysnc::sltSysncToLoalResource(QString id)
{
    // An item of the current run is left to that run, which reports and removes it itself.
    if (m_runResMap.contains(id))
        return;
    if (SysncDownloadManageWidget *row = m_resRowWidgetMap.value(id))
        row->showFinal(SysncDownloadManageWidget::State::Deleted, tr("Deleted"), false);
    if (QCheckBox *box = m_resCheckBoxMap.value(id)) {
        box->setEnabled(false);
        box->setChecked(false);
    }
    if (!m_deskTop)
        return;
    const QList<RESOURCES_INFO> pending = m_deskTop->syncResList();
    for (int i = 0; i < pending.size(); ++i) {
        if (pending.at(i).id == id) {
            // The row's widgets are forgotten before resSyncFinished(), which may end the run and
            // reload the page. An id that is not on the pending list only changes its row.
            sltmoveResMap(id);
            emit sigmoveOneResSysncList(i);
            resSyncFinished(id, false);
            return;
        }
    }
}

void Sysnc::sltAppOneKeySyn()
{
    m_appOneKeySysncBtn->setEnabled(false);
    m_appRunActive = true;
    // Kept on the desktop as well, so that a window opened during the run shows its button
    // disabled.
    if (m_deskTop)
        m_deskTop->setAppOneKeyEnabled(false);
    m_onekeyThread->wait();
    m_onekeyThread->setMode(OnekeySyncThread::Applications);
    const OnekeyPlan plan = m_onekeyThread->plan();
    const QList<APPLICATION> source = m_onekeyThread->sourceApps();
    m_onekeyThread->start();

    for (const QList<int> &positions : {plan.started, plan.queued}) {
        // Filled before any download starts, as for resources: an early refusal must not find the
        // pending map empty and end the run.
        for (int i : positions) {
            const APPLICATION &app = source.at(i);
            m_pendingAppMap.insert(app.application_id, app);
            m_runAppMap.insert(app.application_id, app);
        }
    }
    for (const APPLICATION &app : source) {
        const QString id = app.application_id;
        if (app.syncMark != QLatin1String("1") || m_runAppMap.contains(id) || m_doneAppMap.contains(id))
            continue;
        // Entered before the removal is tried; removeInstalledApp() takes the entry out again if
        // the removal is refused.
        m_doneAppMap.insert(id, id);
        if (!removeInstalledApp(app))
            continue;
        if (SysncDownloadManageWidget *row = m_appRowWidgetMap.value(id))
            row->showDone(SysncDownloadManageWidget::State::Uninstalled, tr("Has been uninstalled"));
    }
    if (DownloadManage *engine = GlobalDownloadManage) {
        for (int i : plan.started)
            engine->beginAppDownload(source.at(i), false);
    }
    // Without downloads no report will come, so this call removes the uninstalled applications
    // from the waiting list and ends the run.
    if (plan.started.isEmpty() && plan.queued.isEmpty())
        sltRemoveAppDownList(QString(), false);
}

bool Sysnc::removeInstalledApp(const APPLICATION &app)
{
    const QString id = app.application_id;
    // Remembered before addAppRecord(), so that a refusal drops only a run entry that was not
    // there earlier.
    const bool wasInRun = m_runAppMap.contains(id);
    // In the run first: the application page's removal then leaves the pending list to us.
    addAppRecord(app);
    MyAppWin *apps = m_deskTop ? m_deskTop->appWin() : nullptr;
    MenuButton *tile = apps ? apps->appEntryMap().value(id) : nullptr;
    if (!tile)
        return true;
    tile->sltDelThisApp();
    // The removal gives no result, so success is read from the entry having gone. The lookup uses
    // the id because the tile may no longer exist after the call.
    if (!apps->appEntryMap().contains(id))
        return true;
    // Refused: not done, so the removal is offered again instead of silently dropped.
    if (!wasInRun)
        m_runAppMap.remove(id);
    m_doneAppMap.remove(id);
    return false;
}

void Sysnc::sltRemoveAppDownList(QString id, bool stopped)
{
    // A stopped application leaves the run as well and so stays on the waiting list; one that
    // ended otherwise is noted as done, which the next page fill shows in its row.
    m_pendingAppMap.remove(id);
    if (stopped)
        m_runAppMap.remove(id);
    else if (!id.isEmpty())
        m_doneAppMap.insert(id, id);
    // The waiting list is cleaned only when the last pending application has reported. Until then
    // m_runAppMap is not empty, and the run goes on.
    if (m_pendingAppMap.isEmpty()) {
        const QStringList ids = m_runAppMap.keys();
        if (m_deskTop) {
            for (const QString &runId : ids) {
                // Read anew for each id, as each removal shifts the positions behind it; only the
                // first match is removed.
                const QList<APPLICATION> pending = m_deskTop->syncAppList();
                for (int i = 0; i < pending.size(); ++i) {
                    if (pending.at(i).application_id == runId) {
                        m_deskTop->removeSyncAppListEntry(i);
                        break;
                    }
                }
            }
        }
        m_runAppMap.clear();
    }
    if (m_runAppMap.isEmpty())
        endAppRun();
}

void Sysnc::endAppRun()
{
    // Also reached when no run was active, for example after removeAppFromSyncList(), where it
    // serves to reload the page.
    m_appOneKeySysncBtn->setEnabled(true);
    m_appRunActive = false;
    if (m_deskTop)
        m_deskTop->setAppOneKeyEnabled(true);
    // The page reloads when the loader is free: a running load keeps it as its next request.
    turnAppPage(m_appCurPage);
}
