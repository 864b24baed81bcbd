#include "store/Sysnc.h"

#include "download/DownloadManage.h"

Sysnc::Sysnc(QWidget *parent)
    : QWidget(parent)
{
    if (GlobalDownloadManage)
        connect(GlobalDownloadManage, &DownloadManage::sigRemoveAppDownList, this, &Sysnc::sltRemoveAppDownList,
                Qt::DirectConnection);
}

void Sysnc::addAppRecord(const APPLICATION &app)
{
    if (!m_appRecords.contains(app.application_id))
        m_appRecords.insert(app.application_id, app);
}

void Sysnc::sltGetResSysnc(RESOURCES_INFO res)
{
    m_pendingRes.insert(res.id, res);
    m_selectedRes.insert(res.id, res);
}

void Sysnc::resSyncFinished(QString id, bool done)
{
    Q_UNUSED(done)
    m_pendingRes.remove(id);
    m_selectedRes.remove(id);
}

void Sysnc::sltRemoveAppDownList(QString id, bool done)
{
    Q_UNUSED(done)
    m_downloadList.removeAll(id);
}
