#ifndef DESKPANEL_H
#define DESKPANEL_H

#include "cloud/USERINFO.h"

#include <QString>

class QWidget;

// What the login dialog and the user card need of the desktop panel that holds them.
// The panel's widget also carries the signal sigRefreshIntegral().
class DeskPanel
{
public:
    virtual ~DeskPanel() = default;

    virtual QWidget *panelWidget() = 0;

    virtual USERINFO currentUserInfo() const = 0;
    virtual void setCurrentUser(const USERINFO &user) = 0;
    // Whether the cloud answered; set by the login and the reachability reports.
    virtual bool isNetworkOnline() const = 0;
    virtual void setNetworkOnline(bool online) = 0;
    // The current login was made from the local store.
    virtual bool isLocalLogin() const = 0;
    virtual void setLocalLogin(bool local) = 0;

    virtual void checkLogonState() = 0;
    virtual void sltCenterNetState(bool reachable) = 0;
    // The tray balloon; logged where there is no tray.
    virtual void showTrayMessage(const QString &title, const QString &text, int ms) = 0;

    virtual void UserLogout() = 0;
    virtual void LookUserInfo() = 0;
    virtual void openPersonalRoom() = 0;
    virtual void openHomepage() = 0;
    virtual void openMyschool() = 0;
};

#endif
