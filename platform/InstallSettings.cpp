#include "platform/InstallSettings.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSettings>

namespace {
QString s_pathOverride;

// Taken once the application exists, on its thread: asking the application for its
// folder from a worker races with its end.
QMutex installSettingsFolderLock;
QString installSettingsProgramFolder;

void installSettingsKeepProgramFolder()
{
    const QString folder = QCoreApplication::applicationDirPath();
    QMutexLocker lock(&installSettingsFolderLock);
    installSettingsProgramFolder = folder;
}
Q_COREAPP_STARTUP_FUNCTION(installSettingsKeepProgramFolder)

const QHash<QString, QString> &defaults()
{
    static const QHash<QString, QString> d = {
        // The development cloud started by the README's run command.
        {QStringLiteral("DefaultPortalUrl"), QStringLiteral("http://127.0.0.1:8765")},
        // The upload server's domain for a user without a web address of their own.
        {QStringLiteral("UploadDomain"), QStringLiteral("http://127.0.0.1:8765")},
        {QStringLiteral("AudioDevice"), QStringLiteral("default")},
        // The media player ("Programs/mplayer" names another program file) and its
        // "-vo" and "-ao" values; tests set both to "null".
        {QStringLiteral("PlayerVideoOutput"), QStringLiteral("gl")},
        {QStringLiteral("PlayerAudioOutput"), QStringLiteral("pulse")},
        // The talking-book player's on-screen keyboard.
        {QStringLiteral("Programs/osk_xp"), QStringLiteral("onboard")},
        // Shared with the applications that check the launch ticket.
        {QStringLiteral("LaunchTicketKey"), QStringLiteral("kova-launch-ticket-2014")},
    };
    return d;
}
}

QString InstallSettings::filePath()
{
    if (!s_pathOverride.isEmpty())
        return s_pathOverride;
    const QByteArray env = qgetenv("KOVA_SETTINGS_FILE");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    const QString dir = programFolder();
    return (dir.isEmpty() ? QStringLiteral(".") : dir) + QStringLiteral("/TZDesk.conf");
}

QString InstallSettings::programFolder()
{
    QMutexLocker lock(&installSettingsFolderLock);
    return installSettingsProgramFolder;
}

void InstallSettings::setFilePath(const QString &path)
{
    s_pathOverride = path;
}

QVariant InstallSettings::value(const QString &key, const QVariant &defaultValue)
{
    const QString path = filePath();
    if (QFile::exists(path)) {
        QSettings s(path, QSettings::IniFormat);
        if (s.contains(key))
            return s.value(key);
    }
    if (defaultValue.isValid())
        return defaultValue;
    const QString builtIn = builtInDefault(key);
    return builtIn.isNull() ? QVariant() : QVariant(builtIn);
}

QString InstallSettings::text(const QString &key)
{
    return value(key).toString();
}

QString InstallSettings::builtInDefault(const QString &key)
{
    return defaults().value(key);
}
