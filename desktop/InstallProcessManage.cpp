/*
 * Keeps the install list to one record per application id on adding, and takes a confirmed id out
 * of both the process map and the list.
 */
#include "desktop/InstallProcessManage.h"

InstallProcessManage::InstallProcessManage(QObject *parent)
    : ProcessManage(parent)
{
}

void InstallProcessManage::addInstallingApp(const APPLICATION &app)
{
    for (const APPLICATION &listed : qAsConst(installingApps)) {
        if (listed.application_id == app.application_id)
            return;
    }
    installingApps << app;
}

void InstallProcessManage::sltInstallAppOver(QString appId)
{
    processes.remove(appId);
    for (int i = 0; i < installingApps.size(); ++i) {
        if (installingApps.at(i).application_id == appId) {
            installingApps.removeAt(i);
            // Leaves at once, because removeAt() has shifted the later indexes.
            return;
        }
    }
}
