#ifndef REGISTRYSTORE_H
#define REGISTRYSTORE_H

#include <QString>
#include <QStringList>
#include <QVariant>

// Stands in for the Windows registry. A key such as "HKEY_LOCAL_MACHINE\SOFTWARE\TZDesk"
// is a folder under the registry root; its values live in that folder's "values.ini"
// and its child keys are the sub-folders. Value names are exact and case-sensitive.
class RegistryStore
{
public:
    explicit RegistryStore(const QString &keyPath);

    // The key's unnamed value is stored under this name, as the registry editor shows it.
    static QString defaultValueName() { return QStringLiteral("(Default)"); }

    QString keyPath() const { return m_keyPath; }
    QString folder() const;
    bool exists() const;

    QStringList childKeys() const;      // value names, as QSettings::childKeys on the registry
    QStringList childGroups() const;    // child keys
    bool contains(const QString &name) const;
    QVariant value(const QString &name, const QVariant &defaultValue = QVariant()) const;
    bool setValue(const QString &name, const QVariant &value);
    bool remove(const QString &name);
    bool removeKey();                   // removes the key with its values and children

    // Root folder of the whole store: KOVA_REGISTRY_ROOT, else the installation
    // setting "RegistryRoot", else a folder in the user's data location.
    static QString root();
    static void setRoot(const QString &folder);   // tests; empty restores the default

private:
    QString valuesFile() const;

    QString m_keyPath;
};

#endif
