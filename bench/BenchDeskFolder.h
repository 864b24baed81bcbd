#ifndef BENCHDESKFOLDER_H
#define BENCHDESKFOLDER_H

#include "main/ProgramGlobals.h"
#include "platform/InstallSettings.h"
#include "platform/RegistryStore.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

// The program folder of a desktop panel in `dir`: registry, settings and autostart entry
// kept inside it, and "DOMAINNAME.ini" naming `portal` (host:port) as the default portal.
inline void benchDeskFolder(const QTemporaryDir &dir, const QByteArray &portal)
{
    AppDirPath = dir.path();
    WorkDirPath = dir.path() + QLatin1Char('/');
    RegistryStore::setRoot(dir.filePath(QStringLiteral("registry")));
    InstallSettings::setFilePath(dir.filePath(QStringLiteral("TZDesk.conf")));
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toLocal8Bit());
    QFile domain(dir.filePath(QStringLiteral("DOMAINNAME.ini")));
    if (domain.open(QIODevice::WriteOnly))
        domain.write(portal);
    domain.close();
    loadPortalBaseUrl();
}

#endif
