// The synchronisation window's runs as far as the frame needs them: the items the
// download engine settles, and the run slots of the three buttons.
#include "store/Sysnc.h"

#include "store/SysncLoadThread.h"

void Sysnc::sltGetResSysnc(RESOURCES_INFO res)
{
    m_pendingResMap.insert(res.id, res);
    m_runResMap.insert(res.id, res);
}

void Sysnc::resSyncFinished(QString id, bool transferEnded)
{
    m_pendingResMap.remove(id);
    m_checkedResMap.remove(id);
    if (transferEnded)
        m_runResMap.remove(id);
    else if (!m_resLocalStateMap.contains(id))
        m_resLocalStateMap.insert(id, false);
}

void Sysnc::sltRemoveAppDownList(QString id, bool stopped)
{
    m_pendingAppMap.remove(id);
    if (stopped)
        m_runAppMap.remove(id);
    else if (!id.isEmpty())
        m_doneAppMap.insert(id, id);
}

void Sysnc::sltAppOneKeySyn()
{
}

void Sysnc::sltSysncRes()
{
}

void Sysnc::sltOneKeySysnc()
{
}

void Sysnc::sltSysncToLoalResource(QString id)
{
    Q_UNUSED(id)
}
