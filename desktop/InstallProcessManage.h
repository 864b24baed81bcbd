#ifndef INSTALLPROCESSMANAGE_H
#define INSTALLPROCESSMANAGE_H

#include <QObject>
#include <QStringList>

class ProcessManage;
class QProcess;

// The program-wide list of application ids whose installer runs.
class InstallProcessManage : public QObject
{
    Q_OBJECT
public:
    explicit InstallProcessManage(QObject *parent = nullptr);

    void addInstalling(const QString &appId);
    void removeInstalling(const QString &appId);
    bool isInstalling(const QString &appId) const;

    // The installer processes by application id, ended together at the panel's close.
    void addProcess(const QString &appId, QProcess *process);
    void killAll();

private:
    QStringList m_appIds;
    ProcessManage *m_processes = nullptr;
};

#endif
