#include "download/DownloadManage.h"

#include <QDebug>

DownloadManage *GlobalDownloadManage = nullptr;

DownloadManage::DownloadManage(QObject *parent)
    : QObject(parent)
{
}

DownloadManage::~DownloadManage()
{
    if (GlobalDownloadManage == this)
        GlobalDownloadManage = nullptr;
}

void DownloadManage::checkAppUpdate(const APPLICATION &app, int first, int second)
{
    qInfo() << "[download] update asked for" << app.application_id << first << second;
    m_updateRequests.append({app.application_id, first, second});
}
