#include "desktop/ProcessManage.h"

#include <QSet>

ProcessManage::ProcessManage(QObject *parent)
    : QObject(parent)
{
}

QProcess *ProcessManage::addProcess(const QString &appId)
{
    auto *process = new QProcess(this);
    m_lastProcess = process;
    processes.insert(appId, process);
    return process;
}

void ProcessManage::killAll()
{
    // Over a copy of the keys: deleting an object may run code that touches the map.
    // One object entered under two ids is deleted once.
    QSet<QProcess *> deleted;
    const QStringList ids = processes.keys();
    for (const QString &id : ids) {
        QProcess *process = processes.value(id);
        if (!process || deleted.contains(process))
            continue;
        deleted.insert(process);
        // Deleting a running process kills it and waits for its end.
        delete process;
    }
    processes.clear();
}

QString ProcessManage::idOf(const QProcess *process) const
{
    if (!process)
        return QString();
    for (auto it = processes.cbegin(); it != processes.cend(); ++it) {
        if (it.value() == process)
            return it.key();
    }
    return QString();
}
