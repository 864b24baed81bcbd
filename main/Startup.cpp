/*
 * Holds the start-up steps and the release of the program's main objects at the end. A step that
 * may end the process says so by its result: ensureSingleInstance() with 1, checkClientUpdate()
 * with false. The archive and update steps build their paths from AppDirPath, so it must be set
 * first, and the style sheet is read from a resource, so the resources must be registered before
 * it is applied. Choices that need no disk, registry or window are split into functions of plain
 * values, which tests can call directly.
 */
#include "main/Startup.h"

#include "cloud/dataBaseConn.h"
#include "desktop/deskMsgBar.h"
#include "download/extractArchive.h"
#include "main/ProgramGlobals.h"
#include "platform/ProgramLauncher.h"
#include "platform/PromptService.h"
#include "platform/RegistryStore.h"
#include "platform/SharedSegment.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <QWidget>

namespace {
const QString UpdaterProgram = QStringLiteral("updateTZClient.exe");
const QString UpdateRegistryKey = QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\TZDesk");

// Put together on each call because AppDirPath gets its value only at run time.
QString updaterPath()
{
    return AppDirPath + QLatin1Char('/') + ProgramLauncher::fileName(UpdaterProgram);
}

// Only the existence of a row matters, not its contents. A failed query has its own result so that
// it is not mistaken for "no rows".
InterruptRows clientDownloadInterrupted()
{
    dataBaseConn conn;
    // Declared after conn, so the query is destroyed before the connection object it uses.
    QSqlQuery query(conn.database());
    query.prepare(QStringLiteral("SELECT * FROM INTERRUPT_FILE WHERE FILE_ID = ?"));
    query.addBindValue(ClientAppId);
    if (!query.exec()) {
        qWarning() << "[checkClientUpdate] query failed:" << query.lastError().text();
        return InterruptRows::QueryFailed;
    }
    return query.next() ? InterruptRows::Present : InterruptRows::None;
}
}

// The one-byte segment is only a sign that a copy is running; its contents are not used here. The
// process that creates it holds it through a global object and goes on.
int ensureSingleInstance()
{
    if (SharedSegment::create(DesktopOpenedMemory, 1))
        return 0;
    if (DesktopOpenedMemory.error() == QSharedMemory::AlreadyExists) {
        // The message bar is shown on a path that ends the process, so the sheet is applied here
        // for it.
        applyAppStyleSheet();
        auto *bar = new deskMsgBar(nullptr, 0, QStringLiteral(":/images/MsgBar.png"),
                                   QApplication::translate("main", "\n\n Duvidudoz avovo client is already running!\n"),
                                   0);
        PromptService::exec(bar, bar->text());
        bar->deleteLater();
        return 1;
    }
    // Any other failure also gives 1: without the segment, this process cannot tell whether it is
    // the only one.
    PromptService::message(nullptr, QMessageBox::Warning,
                           QApplication::translate("main", "Warning"),
                           QApplication::translate("main", "\nError,try again!"), QMessageBox::Ok);
    return 1;
}

// Lets through only a bare name, so that AppDirPath + '/' + name is an entry directly in that
// folder: "update.zip" passes, "sub/update.zip" gives an empty text.
QString pendingArchiveName(const QString &firstWord)
{
    if (firstWord.isEmpty() || firstWord == QLatin1String(".") || firstWord == QLatin1String("..")
        || firstWord.contains(QLatin1Char('/')) || firstWord.contains(QLatin1Char('\\')))
        return QString();
    return firstWord;
}

// Both files are removed only after extractArchive() gives 0. Where extract.ini names nothing
// usable, it is left in place and the warning comes again at the next start.
void unpackPendingArchive()
{
    const QString iniPath = AppDirPath + QStringLiteral("/extract.ini");
    QFile ini(iniPath);
    if (!ini.exists() || !ini.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QString word;
    QTextStream(&ini) >> word;
    ini.close();
    const QString name = pendingArchiveName(word);
    if (name.isEmpty()) {
        qWarning() << "[extract] extract.ini names no archive file:" << word;
        return;
    }
    const QString archive = AppDirPath + QLatin1Char('/') + name;
    const int result = extractArchive(archive, AppDirPath);
    if (result != 0) {
        // Kept for the next start: deleting it would lose the pending update.
        qWarning() << "[extract] unpacking" << archive << "failed with" << result;
        return;
    }
    QFile::remove(archive);
    QFile::remove(iniPath);
}

// The marker wins over everything else, then a missing updater ends the matter. For example
// (false, true, None) gives StartUpdater, while (false, true, Present) gives GoOn.
ClientUpdateStep clientUpdateDecision(bool updateValuePresent, bool updaterPresent,
                                      InterruptRows interruptRows)
{
    if (updateValuePresent)
        return ClientUpdateStep::ClearMarker;
    if (!updaterPresent)
        return ClientUpdateStep::GoOn;
    // A failed query proves nothing; starting the updater on it could hand over to a
    // half-downloaded client.
    if (interruptRows != InterruptRows::None)
        return ClientUpdateStep::GoOn;
    return ClientUpdateStep::StartUpdater;
}

bool checkClientUpdate()
{
    RegistryStore key(UpdateRegistryKey);
    const bool marker = key.childKeys().contains(QStringLiteral("UPDATE"));
    const bool updater = QFileInfo::exists(updaterPath());
    // The database is opened only when its answer can matter; in the other cases None is a filler
    // that the decision does not reach.
    const InterruptRows rows = (!marker && updater) ? clientDownloadInterrupted() : InterruptRows::None;
    switch (clientUpdateDecision(marker, updater, rows)) {
    case ClientUpdateStep::ClearMarker:
        // The updater goes before the marker: if the process ends between the two, the next start
        // still finds the marker and finishes. The other way round, it would find an updater
        // without a marker and might start it again.
        QFile::remove(updaterPath());
        key.remove(QStringLiteral("UPDATE"));
        return true;
    case ClientUpdateStep::GoOn:
        return true;
    case ClientUpdateStep::StartUpdater:
        break;
    }
    // If the updater does not start, the result is true, so the user still gets the present
    // program.
    if (!ProgramLauncher::startDetached(updaterPath(), {}, AppDirPath)) {
        qWarning() << "[checkClientUpdate] the client updater could not be started";
        return true;
    }
    return false;
}

// Needs the QApplication object. If the resource cannot be opened, the present sheet stays.
void applyAppStyleSheet()
{
    QFile file(QStringLiteral(":/qss/main.qss"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    const QString sheet = QString::fromUtf8(file.readAll());
    // Setting a sheet polishes every widget again, even when it is the same sheet.
    if (qApp->styleSheet() != sheet)
        qApp->setStyleSheet(sheet);
}

// Removes only requests already posted, so it belongs after the widgets are built and before the
// event loop delivers them. Visible widgets keep theirs.
void deferPolishOfHiddenWidgets()
{
    // Showing a widget polishes it and what it holds; until then nothing needs it, and
    // a widget that asks for its size hint polishes itself.
    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget *widget : widgets) {
        if (!widget->isVisible())
            QCoreApplication::removePostedEvents(widget, QEvent::PolishRequest);
    }
}

// For example "C:\Desk\app.exe" becomes "C:/Desk/app.exe" and is cut after the last '/', giving
// "C:/Desk/". With "app" and no second argument the path is empty, and the current folder is used
// with a '/' added.
QString workDirFromArguments(const QStringList &arguments, const QString &currentFolder)
{
    QString path = arguments.value(0);
    if (!path.contains(QLatin1Char('\\')))
        path = arguments.value(1);
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    path = slash >= 0 ? path.left(slash + 1) : QString();
    if (path.isEmpty()) {
        path = currentFolder;
        if (!path.endsWith(QLatin1Char('/')))
            path += QLatin1Char('/');
    }
    return path;
}

int readLanguageSetting(const QString &fileName)
{
    // Must be asked before the settings are written, since sync() creates the file. A file that
    // exists without a numeric LANGUAGESET gives 0, not 1, and is not changed.
    const bool existed = QFile::exists(fileName);
    QSettings settings(fileName, QSettings::IniFormat);
    if (existed)
        return settings.value(QStringLiteral("LANGUAGESET")).toInt();
    settings.setValue(QStringLiteral("LANGUAGESET"), 1);
    settings.sync();
    return 1;
}

// Null members are skipped, so a start that made only some of the objects can be released the same
// way.
QList<QObject *> programReleaseOrder(const ProgramObjects &objects)
{
    QList<QObject *> order;
    for (QObject *o : {objects.processManage, objects.installProcessManage, objects.uploadManage,
                       objects.monitorThread, objects.boardWindow, objects.keeperLabel}) {
        if (o)
            order << o;
    }
    return order;
}

// deleteLater() posts a request rather than deleting at once; for objects of one thread, the
// requests are delivered in the order posted here.
void releaseProgramObjects(const ProgramObjects &objects)
{
    for (QObject *o : programReleaseOrder(objects))
        o->deleteLater();
}
