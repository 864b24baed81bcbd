#ifndef DOWNLOADPANEL_H
#define DOWNLOADPANEL_H

#include "cloud/APPLICATION.h"
#include "cloud/RESOURCES_INFO.h"
#include "cloud/USERINFO.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class QWidget;

// What the download engine needs of the desktop panel that owns it: the user, the
// synchronisation lists and window, the local resource list and the board window.
class DownloadPanel
{
public:
    virtual ~DownloadPanel() = default;

    // Parent of the engine's message boxes and pop-ups.
    virtual QWidget *downloadPanelWidget() = 0;
    virtual USERINFO currentUserInfo() const = 0;
    virtual QString messageBoxPicture() const = 0;

    // What the synchronisation check left to fetch.
    virtual QList<APPLICATION> syncAppList() const = 0;
    virtual void removeSyncAppListEntry(int index) = 0;
    virtual QList<RESOURCES_INFO> syncResList() const = 0;
    virtual void sltmoveOneResSysnc(int index) = 0;
    virtual QStringList pendingSyncIds() const = 0;
    virtual QMap<QString, APPLICATION> syncAppMap() const = 0;
    virtual QMap<QString, RESOURCES_INFO> syncResMap() const = 0;
    virtual void removeSyncApp(const QString &id) = 0;
    virtual void setAppsSettled() = 0;
    virtual void setResourcesSettled() = 0;
    virtual void sltRemoveRes(QString id) = 0;

    // The synchronisation window, while it is open.
    virtual bool isSyncWindowOpen() const = 0;
    virtual QMap<QString, APPLICATION> syncWindowAppRecords() const = 0;
    virtual void syncWindowAddAppRecord(const APPLICATION &app) = 0;
    virtual bool syncWindowIsSyncingRes(const QString &id) const = 0;
    virtual void syncWindowTakeResource(const RESOURCES_INFO &res) = 0;
    virtual void syncWindowResFinished(const QString &id, bool done) = 0;

    // The local resource list.
    virtual QString currentResourceListKind() const = 0;
    virtual void refreshResourceList(const QString &kind) = 0;

    virtual void sltSetNetmanageType(int page) = 0;
    // The board window: closing it ends the program.
    virtual void closeBoardWindow() = 0;
    // The handwriting package has been unpacked (or failed): the board may ask again.
    virtual void handwritingPackageSettled() = 0;
    // One application update is done: the panel's count of pending updates drops.
    virtual void decrementUpdateCount() = 0;
};

#endif
