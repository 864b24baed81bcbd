#include "desktop/ProcessManage.h"

ProcessManage::ProcessManage(QObject *parent)
    : QObject(parent)
{
}

ProcessManage::~ProcessManage()
{
    killAll();
}

void ProcessManage::addProcess(const QString &appId, QProcess *process)
{
    m_processes.insert(appId, process);
}

QProcess *ProcessManage::process(const QString &appId) const
{
    return m_processes.value(appId);
}

void ProcessManage::removeProcess(const QString &appId)
{
    m_processes.remove(appId);
}

void ProcessManage::killAll()
{
    for (const QPointer<QProcess> &p : qAsConst(m_processes)) {
        if (p && p->state() != QProcess::NotRunning) {
            p->kill();
            p->waitForFinished(3000);
        }
    }
    m_processes.clear();
}
