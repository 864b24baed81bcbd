#include "desktop/InstallProcessManage.h"

InstallProcessManage::InstallProcessManage(QObject *parent)
    : QObject(parent)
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
