#ifndef PROCESSMANAGE_H
#define PROCESSMANAGE_H

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QStringList>

// The program-wide map from application id to the process that runs that application.
class ProcessManage : public QObject
{
    Q_OBJECT
public:
    explicit ProcessManage(QObject *parent = nullptr);
    ~ProcessManage() override;

    // A new process owned by the manager for the id, replacing an earlier entry.
    QProcess *addProcess(const QString &appId);
    // Takes a process that lives elsewhere under the id.
    void addProcess(const QString &appId, QProcess *process);
    // None when the id has none.
    QProcess *process(const QString &appId) const;
    QStringList processIds() const;
    // The id whose entry is this process; empty when none is.
    QString idOf(const QProcess *process) const;
    void removeProcess(const QString &appId);
    void killAll();

private:
    QMap<QString, QPointer<QProcess>> m_processes;
};

#endif
