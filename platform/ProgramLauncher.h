#ifndef PROGRAMLAUNCHER_H
#define PROGRAMLAUNCHER_H

#include <QString>
#include <QStringList>

class QProcess;

// Starts outside programs. Code names programs as they were always named
// ("TZFlashPlay.exe", "7z.exe", "Call.exe"); this is the one place that maps such a
// name to the file to run. Programs always get an argument list, never a command
// string, and a working folder set on the process.
class ProgramLauncher
{
public:
    // The setting "Programs/<name>" when present; else the name without ".exe" in the
    // program folder, else on PATH; else the program folder's file of that stem.
    static QString programFile(const QString &originalName);
    // The file name a program has here: the name without its ".exe".
    static QString fileName(const QString &originalName);
    // A library by its original name ("mplayer.dll"): the setting "Libraries/<stem>"
    // when present, else "lib<stem>.so" in the program folder.
    static QString libraryFile(const QString &originalName);
    static QString programFolder();
    static void setProgramFolder(const QString &folder);   // tests; empty restores

    static void prepare(QProcess &process, const QString &originalName,
                        const QStringList &arguments, const QString &workingFolder = QString());
    static bool startDetached(const QString &originalName, const QStringList &arguments,
                              const QString &workingFolder = QString(), qint64 *pid = nullptr);
    // Runs to the end; the exit code, or -1 when the program could not start or
    // did not end within timeoutMs (then it is killed).
    static int run(const QString &originalName, const QStringList &arguments,
                   const QString &workingFolder = QString(), int timeoutMs = -1);
};

#endif
