#include "desktop/ProcessManage.h"

ProcessManage::ProcessManage(QObject *parent)
    : QObject(parent)
{
}

ProcessManage::~ProcessManage()
{
    killAll();
}

QProcess *ProcessManage::addProcess(const QString &appId)
{
    auto *process = new QProcess(this);
    m_processes.insert(appId, process);
    return process;
}

void ProcessManage::addProcess(const QString &appId, QProcess *process)
{
    m_processes.insert(appId, process);
}

QProcess *ProcessManage::process(const QString &appId) const
{
    return m_processes.value(appId);
}

QStringList ProcessManage::processIds() const
{
    QStringList ids;
    for (auto it = m_processes.cbegin(); it != m_processes.cend(); ++it) {
        if (it.value())
            ids << it.key();
    }
    return ids;
}

QString ProcessManage::idOf(const QProcess *process) const
{
    for (auto it = m_processes.cbegin(); it != m_processes.cend(); ++it) {
        if (process && it.value() == process)
            return it.key();
    }
    return QString();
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
