/*
 * Keeps registry-style keys as folders on disk, with the values of each key in one INI file inside
 * its folder. An instance holds nothing but its key path: the methods work out the folder from
 * root() and relativeFolder() on every call, so a changed root takes effect at once for existing
 * objects. Reads check that the INI file exists before opening it, and setValue() creates the
 * folder first.
 */
#include "platform/RegistryStore.h"

#include "platform/InstallSettings.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

namespace {
QString s_rootOverride;

// Registry paths are case-insensitive on their own platform; folders here are not,
// so the key path is used as written and callers keep one spelling per key.
QString relativeFolder(const QString &keyPath)
{
    // Either slash separates levels and empty parts vanish, so "A\B//C\" becomes "A/B/C".
    QStringList parts = QString(keyPath).replace(QLatin1Char('/'), QLatin1Char('\\'))
                            .split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    QStringList clean;
    for (const QString &p : parts) {
        // Dot parts are dropped, not resolved: "A\..\B" gives "A/B", so they cannot lead out of
        // the root folder.
        if (p == QLatin1String(".") || p == QLatin1String(".."))
            continue;
        clean << p;
    }
    return clean.join(QLatin1Char('/'));
}
}

RegistryStore::RegistryStore(const QString &keyPath)
    : m_keyPath(keyPath)
{
}

QString RegistryStore::root()
{
    if (!s_rootOverride.isEmpty())
        return s_rootOverride;
    const QByteArray env = qgetenv("KOVA_REGISTRY_ROOT");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    const QString configured = InstallSettings::value(QStringLiteral("RegistryRoot")).toString();
    if (!configured.isEmpty())
        return configured;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/KOVAClient/registry");
}

void RegistryStore::setRoot(const QString &folder)
{
    s_rootOverride = folder;
}

QString RegistryStore::folder() const
{
    return root() + QLatin1Char('/') + relativeFolder(m_keyPath);
}

QString RegistryStore::valuesFile() const
{
    return folder() + QStringLiteral("/values.ini");
}

bool RegistryStore::exists() const
{
    return QDir(folder()).exists();
}

QStringList RegistryStore::childKeys() const
{
    if (!QFile::exists(valuesFile()))
        return {};
    QSettings s(valuesFile(), QSettings::IniFormat);
    return s.childKeys();
}

QStringList RegistryStore::childGroups() const
{
    return QDir(folder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

bool RegistryStore::contains(const QString &name) const
{
    return childKeys().contains(name);
}

QVariant RegistryStore::value(const QString &name, const QVariant &defaultValue) const
{
    // A key without a values file yields the default.
    if (!QFile::exists(valuesFile()))
        return defaultValue;
    QSettings s(valuesFile(), QSettings::IniFormat);
    return s.value(name, defaultValue);
}

bool RegistryStore::setValue(const QString &name, const QVariant &value)
{
    // mkpath() also succeeds when the folder is already there.
    if (!QDir().mkpath(folder()))
        return false;
    QSettings s(valuesFile(), QSettings::IniFormat);
    s.setValue(name, value);
    // QSettings would otherwise write later, when the result could no longer be reported; syncing
    // first lets status() show a failed write.
    s.sync();
    return s.status() == QSettings::NoError;
}

bool RegistryStore::remove(const QString &name)
{
    // A value that was never stored counts as removed.
    if (!QFile::exists(valuesFile()))
        return true;
    QSettings s(valuesFile(), QSettings::IniFormat);
    s.remove(name);
    s.sync();
    return s.status() == QSettings::NoError;
}

bool RegistryStore::removeKey()
{
    QDir dir(folder());
    // Child keys are sub-folders, so they go too; a missing key is a success.
    return !dir.exists() || dir.removeRecursively();
}
