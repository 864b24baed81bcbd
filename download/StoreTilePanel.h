#ifndef STORETILEPANEL_H
#define STORETILEPANEL_H

#include "cloud/USERINFO.h"

#include <QList>
#include <QString>

struct APPLICATION;
class QTabWidget;
class QWidget;

// What a store tile needs of the desktop panel: the user, the paid actions, the local
// resource page and the start of an application with its launch ticket.
class StoreTilePanel
{
public:
    virtual ~StoreTilePanel() = default;

    virtual QWidget *tilePanelWidget() = 0;
    virtual bool isLoggedIn() const = 0;
    virtual USERINFO currentUserInfo() const = 0;
    virtual QString messageBoxPicture() const = 0;
    // Books a paid action; false when the cloud refused it (the panel said why).
    virtual bool chargeScore(const QString &userId, const QString &action, const QString &id) = 0;
    virtual void hint_and_show_login() = 0;
    virtual void sltGetUpdateInfo(QString appId) = 0;
    // Opens a stored resource file with its player (the local resource page).
    virtual void openLocalResource(QString path) = 0;
    // Starts the id's process with the program and a launch ticket.
    virtual void makeLaunchTicket(const QString &appId, const QString &program, const QString &folder) = 0;
    // The text of "cmd.txt" in that folder of the application folder ('\' made '/').
    virtual QString readAppCommandFile(const QString &folder) = 0;
};

// What a store tile needs of the store window that holds it.
class StoreTileWindow
{
public:
    virtual ~StoreTileWindow() = default;

    virtual StoreTilePanel *tilePanel() = 0;
    virtual QList<APPLICATION> availableUpdates() const = 0;
    virtual QTabWidget *storeTabWidget() const = 0;
    virtual void sltGetAppUpdateInfo(QString appId) = 0;
};

#endif
