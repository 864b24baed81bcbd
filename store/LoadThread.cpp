#include "store/LoadThread.h"

#include "cloud/CloudApiApps.h"

#include <QMutexLocker>

LoadThread::LoadThread(const QString &kind, QObject *parent)
    : QThread(parent)
    , m_kind(kind)
{
}

LoadThread::~LoadThread()
{
    // The call in progress ends by its own time-out; nothing is cut off by force.
    wait();
}

void LoadThread::setRequest(int request, const QString &userId, const QString &updateText)
{
    QMutexLocker lock(&m_lock);
    m_request = request;
    m_userId = userId;
    m_updateText = updateText;
}

void LoadThread::run()
{
    int request;
    QString updateText;
    {
        QMutexLocker lock(&m_lock);
        request = m_request;
        updateText = m_updateText;
    }
    if (request == UpdateRequest)
        emit loadUpdateAppFinish(CloudApi::checkUpdate(updateText));
}
