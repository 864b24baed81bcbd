// Starting the program at log-in: the registry's two values and the XDG autostart entry.
#include "desktop/DeskTopWidget.h"

#include "main/ProgramGlobals.h"
#include "platform/ProgramLauncher.h"
#include "platform/RegistryStore.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {
// Value name used under both registry keys, for the existence check as well as for writing.
const QString AutostartValue = QStringLiteral("TZCLOUDDESK");
bool s_wow64ForTest = false;

// One argument of an Exec line, quoted as the desktop-entry rules ask, then escaped
// as a string value ('\' doubled) with '%' doubled for the field codes.
QString execArgument(const QString &argument)
{
    // Worked example: /opt/50%$x becomes "/opt/50%\$x" after quoting, then "/opt/50%%\\$x" after
    // the two replacements. A single backslash in the path ends up as four.
    QString quoted;
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    // The outer quotes are added after the loop, which would otherwise have escaped them too.
    quoted = QLatin1Char('"') + quoted + QLatin1Char('"');
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return quoted;
}
}

bool runsUnderWow64()
{
    // A 32-bit program under a 64-bit system exists only where the original ran.
    return s_wow64ForTest;
}

void setRunsUnderWow64ForTest(bool wow64)
{
    s_wow64ForTest = wow64;
}

// The quotes keep a directory with spaces together as one program path: C:\My Apps gives "C:/My
// Apps/TZDesk.exe".
QString autostartProgramText(const QString &appDir)
{
    QString text = QLatin1Char('"') + appDir + QStringLiteral("/") + QStringLiteral("TZDesk")
                   + QStringLiteral(".exe") + QLatin1Char('"');
    return text.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// The whole path is passed as a single Exec argument, so spaces do not split it. The text is
// encoded as UTF-8, which desktop entries require.
QByteArray autostartDesktopEntry(const QString &programPath)
{
    const QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=TZDesk\nExec=")
                         + execArgument(programPath)
                         + QStringLiteral("\nTerminal=false\nX-GNOME-Autostart-enabled=true\n");
    return text.toUtf8();
}

QString DeskTopWidget::runKeyPath()
{
    return runsUnderWow64()
               ? QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Run")
               : QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run");
}

QString DeskTopWidget::deskKeyPath()
{
    return QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\TZDesk");
}

QString DeskTopWidget::autostartFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/autostart/TZDesk.desktop");
}

// Fills in whatever is missing among three independent places: the two registry values and the
// desktop entry. Anything already present is left as it is, even if it names another path, so
// repeated calls change nothing once all three exist.
bool DeskTopWidget::setAutoStart()
{
    if (!RegistryStore(runKeyPath()).childKeys().contains(AutostartValue))
        writeRunKeyValue();
    if (!RegistryStore(deskKeyPath()).childKeys().contains(AutostartValue))
        writeDeskKeyValue();

    const QString entry = autostartFile();
    if (QFileInfo::exists(entry))
        return true;
    // QSaveFile does not create directories, so the autostart folder has to exist before open.
    QDir().mkpath(QFileInfo(entry).absolutePath());
    QSaveFile file(entry);
    const QString program = QDir(AppDirPath).absoluteFilePath(ProgramLauncher::fileName(QStringLiteral("TZDesk.exe")));
    // The steps run in this order and stop at the first failure. The entry appears under its final
    // name only on commit, so a failed write leaves no half-written file; the failure is logged.
    if (!file.open(QIODevice::WriteOnly) || file.write(autostartDesktopEntry(program)) < 0 || !file.commit())
        qWarning() << "[autostart] could not write" << entry << ":" << file.errorString();
    return true;
}

// Overwrites without looking; setAutoStart does the check for an existing value beforehand. The
// same holds for writeDeskKeyValue.
void DeskTopWidget::writeRunKeyValue()
{
    RegistryStore(runKeyPath()).setValue(AutostartValue, autostartProgramText(AppDirPath));
}

void DeskTopWidget::writeDeskKeyValue()
{
    RegistryStore(deskKeyPath()).setValue(AutostartValue, autostartProgramText(AppDirPath));
}
