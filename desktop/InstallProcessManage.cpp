#include "desktop/InstallProcessManage.h"

#include "desktop/ProcessManage.h"

InstallProcessManage::InstallProcessManage(QObject *parent)
    : QObject(parent)
    , m_processes(new ProcessManage(this))
{
}

void InstallProcessManage::addInstalling(const QString &appId)
{
    if (!m_appIds.contains(appId))
        m_appIds << appId;
}

void InstallProcessManage::removeInstalling(const QString &appId)
{
    m_appIds.removeAll(appId);
}

bool InstallProcessManage::isInstalling(const QString &appId) const
{
    return m_appIds.contains(appId);
}

void InstallProcessManage::addProcess(const QString &appId, QProcess *process)
{
    m_processes->addProcess(appId, process);
}

void InstallProcessManage::killAll()
{
    m_processes->killAll();
}
