#ifndef UPDATEAPPLIER_H
#define UPDATEAPPLIER_H

#include <QList>
#include <QString>
#include <QStringList>

// Moves a downloaded update of the desktop program into its program folder, all or
// nothing: every new file is first copied whole beside its target, and only then are
// they all put in place. The update folder's files and 7z archives take part; its
// sub-folders are left where they are. Failures go to "updateTZDesk.log".
class UpdateApplier
{
public:
    explicit UpdateApplier(const QString &programFolder);

    QString programFolder() const;
    QString updateFolder() const;   // programFolder + "/updatedesktopDir"

    // True when the update is in place (or there was none); false when nothing of the
    // program changed. In both cases the reasons of trouble are in errors() and the log.
    bool apply();
    QStringList errors() const;

    // One new file and where it goes, relative to the program folder.
    struct Move {
        QString source;
        QString relativePath;
    };

private:
    struct Staged {
        Move move;
        QString target;
        QString temporary;
        QString backup;
        bool hadOld = false;
        bool placed = false;
    };

    bool collect(QList<Move> *moves, QStringList *consumed);
    bool unpack(const QString &archive, int index, QList<Move> *moves);
    void restoreInterrupted(const Staged &item);
    bool stage(Staged &item);
    bool putInPlace(QList<Staged> &items);
    void rollBack(QList<Staged> &items);
    void finish(const QList<Staged> &items, const QStringList &consumed);
    void fail(const QString &why);
    QString stagingFolder() const;

    QString m_programFolder;
    QStringList m_errors;
};

// Appends a dated line to the program folder's "updateTZDesk.log".
void appendUpdateLog(const QString &programFolder, const QString &line);

#endif
