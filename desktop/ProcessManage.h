#ifndef PROCESSMANAGE_H
#define PROCESSMANAGE_H

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QProcess>

// The program-wide map from application id to the process that runs it.
class ProcessManage : public QObject
{
    Q_OBJECT
public:
    explicit ProcessManage(QObject *parent = nullptr);
    ~ProcessManage() override;

    void addProcess(const QString &appId, QProcess *process);
    QProcess *process(const QString &appId) const;
    void removeProcess(const QString &appId);
    void killAll();

private:
    QMap<QString, QPointer<QProcess>> m_processes;
};

#endif
