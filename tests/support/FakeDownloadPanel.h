/*
 * Stands in for the panel with lists, maps and flags that a test fills beforehand and reads
 * afterwards. Queries return the current members, removals change them, and notifications are kept
 * as flags, counters or lists. Calls for the sync window go to a real Sysnc, which exists only
 * once openSyncWindow has run.
 */
#ifndef FAKEDOWNLOADPANEL_H
#define FAKEDOWNLOADPANEL_H

#include "download/DownloadPanel.h"
#include "store/Sysnc.h"

#include <QWidget>

#include <memory>

// The desktop panel as the download engine sees it, with its state in plain members.
class FakeDownloadPanel : public DownloadPanel
{
public:
    // The record is cleared first, so fields other than the two ids start from what clear()
    // leaves.
    FakeDownloadPanel()
    {
        user.clear();
        user.UserID = QStringLiteral("10002");
        user.UserCode = QStringLiteral("T10002");
    }

    QWidget *downloadPanelWidget() override { return &widget; }
    USERINFO currentUserInfo() const override { return user; }
    QString messageBoxPicture() const override { return QStringLiteral(":/images/MsgBar.png"); }

    QList<APPLICATION> syncAppList() const override { return syncApps; }
    // The index must lie within the list, because removeAt does not accept one outside it.
    void removeSyncAppListEntry(int index) override { syncApps.removeAt(index); }
    QList<RESOURCES_INFO> syncResList() const override { return syncRes; }
    void sltmoveOneResSysnc(int index) override { syncRes.removeAt(index); }
    QStringList pendingSyncIds() const override { return pendingIds; }
    QMap<QString, APPLICATION> syncAppMap() const override { return appMap; }
    QMap<QString, RESOURCES_INFO> syncResMap() const override { return resMap; }
    void removeSyncApp(const QString &id) override { appMap.remove(id); }
    void setAppsSettled() override { appsSettled = true; }
    void setResourcesSettled() override { resSettled = true; }
    void sltRemoveRes(QString id) override { resMap.remove(id); }

    bool isSyncWindowOpen() const override { return syncWindow != nullptr; }
    // This and the other forwarding calls use the pointer directly, so isSyncWindowOpen must be
    // true first.
    QMap<QString, APPLICATION> syncWindowAppRecords() const override { return syncWindow->appRecordMap(); }
    void syncWindowAddAppRecord(const APPLICATION &app) override { syncWindow->addAppRecord(app); }
    bool syncWindowIsSyncingRes(const QString &id) const override { return syncWindow->isSyncingRes(id); }
    void syncWindowTakeResource(const RESOURCES_INFO &res) override { syncWindow->sltGetResSysnc(res); }
    // The result is recorded before it is forwarded, for example as s1:true, so a test can read
    // the finished ids in order.
    void syncWindowResFinished(const QString &id, bool done) override
    {
        finishedRes << id + (done ? QStringLiteral(":true") : QStringLiteral(":false"));
        syncWindow->resSyncFinished(id, done);
    }

    QString currentResourceListKind() const override { return listKind; }
    void refreshResourceList(const QString &kind) override { refreshed << kind; }
    void sltSetNetmanageType(int page) override { pages << page; }
    void closeBoardWindow() override { ++boardCloses; }
    void handwritingPackageSettled() override { ++handwritingSettled; }
    void decrementUpdateCount() override { ++updateCountDrops; }

    // A second call builds the new window first and then destroys the old one.
    void openSyncWindow() { syncWindow = std::make_unique<Sysnc>(); }

    QWidget widget;
    USERINFO user;
    QList<APPLICATION> syncApps;
    QList<RESOURCES_INFO> syncRes;
    QStringList pendingIds;
    QMap<QString, APPLICATION> appMap;
    QMap<QString, RESOURCES_INFO> resMap;
    bool appsSettled = false;
    bool resSettled = false;
    // Members are destroyed in reverse order, so the window goes before the maps, lists and widget
    // above it.
    std::unique_ptr<Sysnc> syncWindow;
    QStringList finishedRes;
    QString listKind = QStringLiteral("allRes");
    QStringList refreshed;
    QList<int> pages;
    int boardCloses = 0;
    int handwritingSettled = 0;
    int updateCountDrops = 0;
};

#endif
