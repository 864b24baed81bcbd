#ifndef APPLAUNCH_H
#define APPLAUNCH_H

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

// Starting the applications of the application desktop. Programs are given by the local
// database or by an application's "cmd.txt"; each is started through the launcher with
// a program path, its arguments and a working folder, never as a command string.

// Today's launch ticket: 12 Base64 characters ending in "=" and a number 0..32767,
// both from the date through HMAC-SHA256 under the installation's ticket key.
struct LaunchTicket
{
    QString ticket;
    int number = 0;
};
LaunchTicket launchTicket(const QDate &day, const QByteArray &key);
// The setting "LaunchTicketKey" (see the README); never logged.
QByteArray launchTicketKey();

// What one tile or command asks to start, as the database holds it.
struct AppLaunchRequest
{
    QString appDir;        // the application folder, no trailing '/'
    QString name;          // the application's own folder below it
    QString program;       // DLL_NAME; "Call.exe" runs the command of "cmd.txt"
    QString arguments;     // DLL_FUNC, parts separated by ','
    int launchKind = 0;    // ISCODE; 1 starts with today's launch ticket
    QString commandFile;   // the text of "cmd.txt" (Call.exe only)
    LaunchTicket ticket;   // kind 1 only
    bool fromCommand = false;   // a mailbox command: a kind-1 start runs in the application folder
};

// The command line of the start, as text for tests and the log.
QString appCommandLine(const AppLaunchRequest &request);

// The start itself: the command line split the way a process splits one, the program
// resolved to a file, and the folder it runs in. `refusal` is set, and nothing may run,
// when the program would lie outside the application folder.
struct AppLaunchPlan
{
    QString commandLine;
    QString program;
    QStringList arguments;
    QString workingFolder;
    QString refusal;
    bool isRefused() const { return !refusal.isEmpty(); }
};
AppLaunchPlan planAppLaunch(const AppLaunchRequest &request);

// The contents of "cmd.txt" in the application's own folder, '\' turned into '/';
// empty when the file is missing or unreadable.
QString readAppCommandFile(const QString &folderName);

// Starts the process the process manager holds for the id with today's ticket on its
// command line; nothing when the manager holds none or it runs already.
void makeLaunchTicket(const QString &appId, const QString &program, const QString &workingFolder = QString());

// Starts `plan` on the manager's process for the id; false when there is none, it is not
// idle, or the plan is refused (logged).
bool startAppProcess(const QString &appId, const AppLaunchPlan &plan);

#endif
