#ifndef UPDATERFIXTURE_H
#define UPDATERFIXTURE_H

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A program folder for the updater's tests, with its update folder, the stand-in
// desktop program and the helpers to build archives. Stand-ins still running when it
// goes are ended.
class UpdaterFixture
{
public:
    UpdaterFixture();
    ~UpdaterFixture();

    QString path() const;
    QString file(const QString &relative) const;
    QString update(const QString &relative = QString()) const;   // in "updatedesktopDir"
    bool write(const QString &file, const QByteArray &content) const;   // an absolute file
    QByteArray read(const QString &file) const;

    // Copies the stand-in program to file; a marker makes a copy told apart by its size.
    bool installStandIn(const QString &file, const QByteArray &marker = QByteArray()) const;
    qint64 startStandIn(const QString &file, const QStringList &arguments = {}) const;
    struct Start {
        qint64 pid = 0;
        qint64 size = 0;
        QString workingFolder;
    };
    QList<Start> standInStarts(const QString &folder) const;   // from its "standin.log"

    // Runs 7z (or another tool) in a folder; true on exit code 0.
    static bool runTool(const QString &folder, const QString &program, const QStringList &arguments);

    // Makes a folder unchangeable, even for root, until the fixture goes. False when
    // this file system or process cannot.
    bool freeze(const QString &folder);

    static QString binary(const QString &name);   // a program of the build

private:
    QTemporaryDir m_dir;
    QStringList m_frozen;
};

#endif
