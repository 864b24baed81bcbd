/*
 * Passes the calls of the store rows' download controls on to the desktop panel, and the few that
 * need no panel to the desktop services or to free functions. It keeps no state but the panel
 * pointer, which is used without a test and so must be valid.
 */
#include "store/StoreDeskPanel.h"

#include "desktop/AppLaunch.h"
#include "desktop/DeskTopWidget.h"

#include <QDesktopServices>
#include <QUrl>

StoreDeskPanel::StoreDeskPanel(DeskTopWidget *panel)
    : m_panel(panel)
{
}

QWidget *StoreDeskPanel::tilePanelWidget()
{
    return m_panel;
}

bool StoreDeskPanel::isLoggedIn() const
{
    return m_panel->isLoggedIn();
}

USERINFO StoreDeskPanel::currentUserInfo() const
{
    return m_panel->currentUserInfo();
}

QString StoreDeskPanel::messageBoxPicture() const
{
    return m_panel->messageBoxPicture();
}

bool StoreDeskPanel::chargeScore(const QString &userId, const QString &action, const QString &id)
{
    return m_panel->chargeScore(userId, action, id);
}

void StoreDeskPanel::hint_and_show_login()
{
    m_panel->hint_and_show_login();
}

void StoreDeskPanel::sltGetUpdateInfo(QString appId)
{
    m_panel->sltGetUpdateInfo(appId);
}

void StoreDeskPanel::openLocalResource(QString path)
{
    // fromLocalFile() builds a file URL, so a drive letter is not read as a scheme.
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void StoreDeskPanel::makeLaunchTicket(const QString &appId, const QString &program, const QString &folder)
{
    ::makeLaunchTicket(appId, program, folder);
}

QString StoreDeskPanel::readAppCommandFile(const QString &folder)
{
    // The leading :: selects the free function; without it the method would call itself without
    // end.
    return ::readAppCommandFile(folder);
}
