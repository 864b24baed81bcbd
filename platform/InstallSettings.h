#ifndef INSTALLSETTINGS_H
#define INSTALLSETTINGS_H

#include <QString>
#include <QVariant>

// Installation values and secrets (database password, cipher key, default portal,
// servers, program names, devices, player options) live in one settings file beside
// the program. Built-in defaults apply when a value is absent. Never log a value.
class InstallSettings
{
public:
    // "TZDesk.conf" beside the program, or the file named by KOVA_SETTINGS_FILE.
    static QString filePath();
    static void setFilePath(const QString &path);   // tests; empty restores the default
    // The program's folder, taken on the application's thread when it started (empty
    // before): workers may ask, even while the application ends.
    static QString programFolder();

    static QVariant value(const QString &key, const QVariant &defaultValue = QVariant());
    static QString text(const QString &key);        // the value or its built-in default
    static QString builtInDefault(const QString &key);
};

#endif
