#ifndef INSTALLPROCESSMANAGE_H
#define INSTALLPROCESSMANAGE_H

#include "cloud/APPLICATION.h"
#include "desktop/ProcessManage.h"

#include <QList>

// The program-wide registry of the installers the download engine starts, and the
// records of the applications being installed.
class InstallProcessManage : public ProcessManage
{
    Q_OBJECT
public:
    explicit InstallProcessManage(QObject *parent = nullptr);

    // Appends a copy unless a record of that id is listed already.
    void addInstallingApp(const APPLICATION &app);

    QList<APPLICATION> installingApps;

public slots:
    // The installation is confirmed: the id leaves the map (its process object stays
    // with the registry) and its first record leaves the list.
    void sltInstallAppOver(QString appId);
};

#endif
