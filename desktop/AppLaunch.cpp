/*
 * Turns a request to start an application into a checked plan and runs it on a process object
 * obtained from the process manager. The command line is composed as text, split into program and
 * arguments, and the program resolved to a file that must lie below the application folder. A plan
 * that fails this carries a refusal text, which the starting function logs and obeys. Ticket
 * starts take the same path, with a value derived from the day and a key added to the command
 * line.
 */
#include "desktop/AppLaunch.h"

#include "desktop/ProcessManage.h"
#include "main/ProgramGlobals.h"
#include "platform/InstallSettings.h"
#include "platform/ProgramLauncher.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QProcess>

namespace {

QString appLaunchSlashes(QString text)
{
    return text.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QString appLaunchQuoted(const QString &folder)
{
    return QLatin1Char('"') + folder + QLatin1Char('"');
}

// The folder a start runs in, as the desktop has always started each form.
QString appLaunchFolder(const AppLaunchRequest &r)
{
    const QString own = r.appDir + QLatin1Char('/') + r.name;
    // A kind-1 start runs in the application's own folder unless it came as a command. Other kinds
    // use the shared folder only when they have arguments and are not "Call.exe".
    if (r.launchKind == 1)
        return r.fromCommand ? r.appDir : own;
    if (r.program == QLatin1String("Call.exe") || r.arguments.isEmpty())
        return own;
    return r.appDir;
}

// A relative program is looked for in the application folder first, then in the folder
// the start runs in; a ".exe" the database still carries goes through the launcher.
QString appLaunchProgramFile(const QString &token, const QString &appDir, const QString &folder)
{
    if (QDir::isAbsolutePath(token))
        return ProgramLauncher::programFile(token);
    const QString inAppDir = ProgramLauncher::programFile(appDir + QLatin1Char('/') + token);
    if (QFileInfo(inAppDir).isFile())
        return inAppDir;
    return ProgramLauncher::programFile(folder + QLatin1Char('/') + token);
}

// The added '/' makes the match end at a folder boundary: below "/opt/app", "/opt/app/run" counts,
// while "/opt/application/run" and the folder itself do not. For a file that does not exist, ".."
// parts are resolved in the text alone.
bool appLaunchInside(const QString &file, const QString &appDir)
{
    const QFileInfo dirInfo(appDir);
    const QString root = dirInfo.exists() ? dirInfo.canonicalFilePath() : QDir::cleanPath(dirInfo.absoluteFilePath());
    const QFileInfo info(file);
    // An existing file is judged where its links really lead.
    const QString where = info.exists() ? info.canonicalFilePath() : QDir::cleanPath(info.absoluteFilePath());
    return !root.isEmpty() && where.startsWith(root + QLatin1Char('/'));
}

}

// The same day and key give the same ticket. SHA-256 yields 32 bytes, so the fixed positions read
// below are in range.
LaunchTicket launchTicket(const QDate &day, const QByteArray &key)
{
    const QByteArray mac = QMessageAuthenticationCode::hash(day.toString(Qt::ISODate).toLatin1(), key,
                                                            QCryptographicHash::Sha256);
    LaunchTicket t;
    // Eight bytes give twelve Base64 characters, the last one the "=" of the padding.
    t.ticket = QString::fromLatin1(mac.left(8).toBase64());
    // The number takes the two bytes after those used for the text, and the mask drops the top
    // bit: 0xFF and 0x01 give 0xFF01, then 0x7F01, which is 32513.
    t.number = ((quint8(mac.at(8)) << 8) | quint8(mac.at(9))) & 0x7fff;
    return t;
}

QByteArray launchTicketKey()
{
    return InstallSettings::text(QStringLiteral("LaunchTicketKey")).toUtf8();
}

QString appCommandLine(const AppLaunchRequest &r)
{
    const QString program = appLaunchSlashes(r.program);
    if (r.launchKind == 1)
        return appLaunchSlashes(program + QLatin1Char(' ') + r.ticket.ticket + QLatin1Char(' ')
                                + QString::number(r.ticket.number));
    // Only the folder is quoted, so its blanks survive the later split while the command's own
    // blanks still separate arguments: "/opt/my apps" with "tool/run -x" gives the program
    // "/opt/my apps/tool/run" and the argument "-x".
    if (program == QLatin1String("Call.exe"))
        return appLaunchQuoted(r.appDir) + QLatin1Char('/') + appLaunchSlashes(r.commandFile);
    if (r.arguments.isEmpty())
        return program;
    QString line = appLaunchQuoted(r.appDir) + QLatin1Char('/') + program;
    // Empty parts stay: each still adds its blank.
    for (const QString &part : r.arguments.split(QLatin1Char(',')))
        line += QLatin1Char(' ') + part;
    // For "a,,b" the line ends in " a  b", but splitting treats the double blank as one, so the
    // plan gets two arguments. A part that contains a blank becomes several.
    return line;
}

AppLaunchPlan planAppLaunch(const AppLaunchRequest &request)
{
    AppLaunchPlan plan;
    plan.commandLine = appCommandLine(request);
    plan.workingFolder = appLaunchFolder(request);
    QStringList parts = QProcess::splitCommand(plan.commandLine);
    // An empty program without arguments ends here, before takeFirst would be called on an empty
    // list.
    if (parts.isEmpty()) {
        plan.refusal = QStringLiteral("no program");
        return plan;
    }
    plan.program = appLaunchProgramFile(parts.takeFirst(), request.appDir, plan.workingFolder);
    plan.arguments = parts;
    if (!appLaunchInside(plan.program, request.appDir))
        plan.refusal = QStringLiteral("program outside the application folder");
    return plan;
}

QString readAppCommandFile(const QString &folderName)
{
    // Line breaks in the file count as blanks when the command line is split, so several lines
    // join into one command.
    QFile file(appLaunchSlashes(AppDirPath + QLatin1Char('/') + folderName + QStringLiteral("/cmd.txt")));
    if (!file.exists() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    return appLaunchSlashes(QString::fromLocal8Bit(file.readAll()));
}

bool startAppProcess(const QString &appId, const AppLaunchPlan &plan)
{
    QProcess *process = GlobalProcessManage ? GlobalProcessManage->process(appId) : nullptr;
    // The state is tested before anything is prepared, so a running process keeps its settings.
    if (!process || process->state() != QProcess::NotRunning)
        return false;
    if (plan.isRefused()) {
        qWarning().noquote() << "[apps] not started:" << plan.refusal << '-' << plan.program;
        return false;
    }
    ProgramLauncher::prepare(*process, plan.program, plan.arguments, plan.workingFolder);
    process->start(QIODevice::ReadWrite);
    // True means the start was requested. QProcess starts asynchronously, so a failure to launch
    // shows up later on the process object.
    return true;
}

void makeLaunchTicket(const QString &appId, const QString &program, const QString &workingFolder)
{
    AppLaunchRequest request;
    request.appDir = AppDirPath;
    request.program = program;
    request.launchKind = 1;
    request.fromCommand = true;
    request.ticket = launchTicket(QDate::currentDate(), launchTicketKey());
    AppLaunchPlan plan = planAppLaunch(request);
    // The folder is replaced after planning, so it changes where the program runs but not where it
    // was looked for or whether it was refused.
    if (!workingFolder.isEmpty())
        plan.workingFolder = workingFolder;
    // The ticket itself stays out of the log.
    startAppProcess(appId, plan);
}
