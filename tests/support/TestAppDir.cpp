/*
 * Redirects process-wide state to a temporary folder in the constructor and undoes it in the
 * destructor, whose body finishes before m_dir deletes that folder. Because the whole process
 * shares this state, two live instances would overwrite each other's paths.
 */
#include "tests/support/TestAppDir.h"

#include "main/ProgramGlobals.h"
#include "platform/InstallSettings.h"
#include "platform/ProgramLauncher.h"
#include "platform/RegistryStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TestAppDir::TestAppDir()
    : m_previousCurrent(QDir::currentPath())
{
    // The reset precedes the two assignments so that it cannot undo them.
    resetProgramGlobals();
    AppDirPath = path();
    WorkDirPath = path() + QLatin1Char('/');
    QDir::setCurrent(path());
    RegistryStore::setRoot(file(QStringLiteral("registry")));
    InstallSettings::setFilePath(file(QStringLiteral("TZDesk.conf")));
    ProgramLauncher::setProgramFolder(path());
    // The desktop panel registers its autostart entry under the XDG configuration.
    m_previousConfigHome = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", file(QStringLiteral("config")).toLocal8Bit());
}

TestAppDir::~TestAppDir()
{
    QDir::setCurrent(m_previousCurrent);
    RegistryStore::setRoot(QString());
    InstallSettings::setFilePath(QString());
    ProgramLauncher::setProgramFolder(QString());
    // A null value means the variable was not set, which differs from set but empty.
    if (m_previousConfigHome.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", m_previousConfigHome);
    resetProgramGlobals();
}

QString TestAppDir::path() const
{
    // Symbolic links are resolved, so paths compare equal to those the system reports for the
    // current folder.
    return QFileInfo(m_dir.path()).canonicalFilePath();
}

QString TestAppDir::file(const QString &name) const
{
    return path() + QLatin1Char('/') + name;
}

bool TestAppDir::write(const QString &name, const QByteArray &content) const
{
    const QString target = file(name);
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile f(target);
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

QByteArray TestAppDir::read(const QString &name) const
{
    QFile f(file(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool TestAppDir::exists(const QString &name) const
{
    return QFileInfo::exists(file(name));
}
