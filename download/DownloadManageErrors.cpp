// Failed items and the one failure box.
#include "download/DownloadManage.h"

#include "cloud/CloudApi.h"
#include "desktop/deskMsgBar.h"
#include "download/DownloadPanel.h"
#include "download/DownloadRules.h"
#include "download/NetDLFiles.h"
#include "main/ProgramGlobals.h"
#include "platform/PromptService.h"

#include <QWidget>

// Takes a failed item out of the maps that hold it, tells the listeners and shows a failure box.
// The update map and the running map are checked one after the other, so both kinds of transfer
// end here. The item's place is freed and the next waiting item started before the box opens,
// because the box holds this slot until it is closed.
void DownloadManage::sltDownloadError(QString id, QString error)
{
    Q_UNUSED(error)
    const QString name = itemName(id);
    if (id == ClientAppId) {
        if (QWidget *bar = updateBars.take(id)) {
            bar->close();
            bar->deleteLater();
        }
    }
    if (NetDLFiles *update = updatingDownloads.take(id)) {
        update->abortTransfer();
        update->deleteLater();
        appRecords.remove(id);
        emit sigStopCurDownload(id, QString());
        emit sigUpdateStop(id);
        if (id == ClientAppId)
            emit sigClientUpdateFailed();
    }
    if (runningDownloads.contains(id)) {
        QString kind;
        // The map that holds the id decides the kind: an application record gives "app", otherwise
        // the kind comes from the resource record, which is therefore kept until the end of the
        // slot.
        if (appRecords.contains(id)) {
            appRecords.remove(id);
            kind = QStringLiteral("app");
        } else {
            kind = resourceKind(resRecords.value(id));
        }
        CloudApi::updateSyncRes(currentUserId(), id, kind);
        emit sigDownload_Stop(id);
        if (deskWidget->isSyncWindowOpen()) {
            if (deskWidget->syncWindowAppRecords().contains(id))
                emit sigRemoveAppDownList(id, true);
        } else {
            deskWidget->removeSyncApp(id);
            if (deskWidget->syncAppMap().isEmpty())
                deskWidget->setAppsSettled();
        }
        dropRunning(id);
        startNextWaiting();
    } else {
        emit sigDownload_Stop(id);
    }
    // A failure that arrives while a box is open gets no box of its own, but its clean-up below
    // still runs.
    if (!failureBox) {
        showFailureBox(DownloadRules::failureText(id, name));
        if (updateFlag)
            deskWidget->closeBoardWindow();
    }
    // The box ran a nested event loop: what follows reads the maps as they are now.
    resRecords.remove(id);
    if (deskWidget->isSyncWindowOpen()) {
        if (deskWidget->syncWindowIsSyncingRes(id))
            deskWidget->syncWindowResFinished(id, true);
    } else if (deskWidget->syncResMap().contains(id)) {
        emit sigRemoveRes(id);
    }
}

void DownloadManage::showFailureBox(const QString &text)
{
    QWidget *parent = deskWidget->downloadPanelWidget();
    auto *box = new deskMsgBar(parent, 0, deskWidget->messageBoxPicture(), text, false);
    // Set before the box runs, so that failures delivered by its event loop find it open.
    failureBox = box;
    box->move((ScreenWidth - box->width()) / 2, (ScreenHeight - box->height()) / 2);
    PromptService::exec(box, text);
    box->deleteLater();
    failureBox = nullptr;
}
