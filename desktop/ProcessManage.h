#ifndef PROCESSMANAGE_H
#define PROCESSMANAGE_H

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>

// The program-wide registry of the application processes: one process object per
// application tile, so the desktop can tell whether an application runs and end them
// all at logout. The map is read and changed directly by the tiles, the download
// engine and the application page.
class ProcessManage : public QObject
{
    Q_OBJECT
public:
    explicit ProcessManage(QObject *parent = nullptr);

    // A new process object owned by the registry, entered under the id. An object held
    // there before leaves the map but stays alive with the registry, since whoever
    // started it may still hold it.
    QProcess *addProcess(const QString &appId);
    // Deletes every process object of the map, ending the running ones, and empties it.
    void killAll();

    // None when the id has none.
    QProcess *process(const QString &appId) const { return processes.value(appId); }
    // The id whose entry is this process; empty when none is.
    QString idOf(const QProcess *process) const;
    // The object made by the latest addProcess; none once it was deleted.
    QProcess *lastProcess() const { return m_lastProcess; }

    QMap<QString, QProcess *> processes;

private:
    QPointer<QProcess> m_lastProcess;
};

#endif
