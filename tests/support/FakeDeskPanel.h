#ifndef FAKEDESKPANEL_H
#define FAKEDESKPANEL_H

#include "cloud/DeskPanel.h"

#include <QStringList>
#include <QWidget>

// The panel as the user card, its pop-up and the web windows see it: it records the
// panel calls they make and carries the panel's refresh signal.
class FakeDeskPanel : public QWidget, public DeskPanel
{
    Q_OBJECT
public:
    QWidget *panelWidget() override { return this; }
    USERINFO currentUserInfo() const override { return user; }
    void setCurrentUser(const USERINFO &u) override { user = u; }
    bool isNetworkOnline() const override { return online; }
    void setNetworkOnline(bool o) override { online = o; }
    bool isLocalLogin() const override { return false; }
    void setLocalLogin(bool) override {}
    void checkLogonState() override {}
    void sltCenterNetState(bool) override {}
    void showTrayMessage(const QString &, const QString &, int) override {}
    void UserLogout() override { calls << QStringLiteral("UserLogout"); }
    void LookUserInfo() override { calls << QStringLiteral("LookUserInfo"); }
    void openPersonalRoom() override { calls << QStringLiteral("openPersonalRoom"); }
    void openHomepage() override { calls << QStringLiteral("openHomepage"); }
    void openMyschool() override { calls << QStringLiteral("openMyschool"); }

    USERINFO user;
    bool online = true;
    QStringList calls;

signals:
    void sigRefreshIntegral();
};

#endif
