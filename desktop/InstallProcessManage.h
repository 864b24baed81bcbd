#ifndef INSTALLPROCESSMANAGE_H
#define INSTALLPROCESSMANAGE_H

#include "cloud/APPLICATION.h"
#include "desktop/ProcessManage.h"

#include <QList>

// The program-wide installer manager: the process of each application whose installer
// was started, and the records of those applications.
class InstallProcessManage : public ProcessManage
{
    Q_OBJECT
public:
    explicit InstallProcessManage(QObject *parent = nullptr);

    // Appended unless a record of that id is there.
    void addInstallingApp(const APPLICATION &app);
    QList<APPLICATION> installingApps() const { return m_installing; }
    // An installation left unconfirmed by an earlier run, known by its id only.
    void addInstalling(const QString &appId);
    bool isInstalling(const QString &appId) const;

public slots:
    // The installation is confirmed: the id leaves the map and the list; the process
    // object itself stays with its owner.
    void sltInstallAppOver(QString id);

private:
    QList<APPLICATION> m_installing;
};

#endif
