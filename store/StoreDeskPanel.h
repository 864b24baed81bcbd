/*
 * Adapts the desktop panel to the interface the download controls work with, so they need not know
 * the panel's class.
 */
#ifndef STOREDESKPANEL_H
#define STOREDESKPANEL_H

#include "download/StoreTilePanel.h"

class DeskTopWidget;

// The desktop panel as the store rows' download controls see it.
class StoreDeskPanel : public StoreTilePanel
{
public:
    // The panel is neither copied nor taken over.
    explicit StoreDeskPanel(DeskTopWidget *panel);

    QWidget *tilePanelWidget() override;
    bool isLoggedIn() const override;
    USERINFO currentUserInfo() const override;
    QString messageBoxPicture() const override;
    bool chargeScore(const QString &userId, const QString &action, const QString &id) override;
    void hint_and_show_login() override;
    void sltGetUpdateInfo(QString appId) override;
    void openLocalResource(QString path) override;
    void makeLaunchTicket(const QString &appId, const QString &program, const QString &folder) override;
    QString readAppCommandFile(const QString &folder) override;

private:
    // Not owned: there is no destructor to delete it, and the panel must outlive the calls made
    // through this object.
    DeskTopWidget *m_panel = nullptr;
};

#endif
