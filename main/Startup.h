#ifndef STARTUP_H
#define STARTUP_H

#include <QList>
#include <QString>
#include <QStringList>

class QObject;

// The steps of the program's start-up, in functions the entry function calls in order.

int ensureSingleInstance();          // 1: this process must end
void unpackPendingArchive();
bool checkClientUpdate();            // false: the client updater took over
void applyAppStyleSheet();
// The hidden widgets are polished when they are first shown, not in the event loop's
// first turn: the board window keeps most of what it built at start hidden, and
// polishing it under the program's style sheet is a large part of the start.
void deferPolishOfHiddenWidgets();

// Working folder from the command line: the first argument's folder, or the second's
// when the first holds no '\'; the current folder when that leaves nothing.
QString workDirFromArguments(const QStringList &arguments, const QString &currentFolder);

// "languageConf.ini" in the current folder: its LANGUAGESET, or 1 written when missing.
int readLanguageSetting(const QString &fileName = QStringLiteral("languageConf.ini"));

enum class InterruptRows { None, Present, QueryFailed };
enum class ClientUpdateStep { ClearMarker, GoOn, StartUpdater };
ClientUpdateStep clientUpdateDecision(bool updateValuePresent, bool updaterPresent,
                                      InterruptRows interruptRows);

// The file name of a pending archive read from "extract.ini", or empty when the text
// names nothing usable (a path, "..", an absolute name).
QString pendingArchiveName(const QString &firstWord);

// Objects released when the event loop ends, in the order they are released.
struct ProgramObjects
{
    QObject *processManage = nullptr;
    QObject *installProcessManage = nullptr;
    QObject *uploadManage = nullptr;
    QObject *monitorThread = nullptr;
    QObject *boardWindow = nullptr;
    QObject *keeperLabel = nullptr;
};
QList<QObject *> programReleaseOrder(const ProgramObjects &objects);
void releaseProgramObjects(const ProgramObjects &objects);

#endif
