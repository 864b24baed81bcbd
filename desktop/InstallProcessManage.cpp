#include "desktop/InstallProcessManage.h"

InstallProcessManage::InstallProcessManage(QObject *parent)
    : ProcessManage(parent)
{
}

void InstallProcessManage::addInstallingApp(const APPLICATION &app)
{
    if (!isInstalling(app.application_id))
        m_installing << app;
}

void InstallProcessManage::addInstalling(const QString &appId)
{
    APPLICATION app;
    app.clear();
    app.application_id = appId;
    addInstallingApp(app);
}

bool InstallProcessManage::isInstalling(const QString &appId) const
{
    for (const APPLICATION &app : m_installing) {
        if (app.application_id == appId)
            return true;
    }
    return false;
}

void InstallProcessManage::sltInstallAppOver(QString id)
{
    removeProcess(id);
    for (int i = m_installing.size() - 1; i >= 0; --i) {
        if (m_installing.at(i).application_id == id)
            m_installing.removeAt(i);
    }
}
