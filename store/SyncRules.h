#ifndef SYNCRULES_H
#define SYNCRULES_H

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// Items per synchronisation page, and the transfers the download engine runs at once.
constexpr int SyncPageSize = 20;
constexpr int SyncMaxTransfers = 5;

// The first index of the page cut from `count` pending items for a requested start:
// resources step back one page once, applications to their last page with items.
int syncResourcePageStart(int start, int count);
int syncApplicationPageStart(int start, int count);

// One item the check asks the cloud about: its id, the kind it is asked under, and
// whether it is a removal (on this computer, not on the user's list).
struct SyncCheckItem
{
    QString id;
    QString type;
    bool removal = false;

    bool operator==(const SyncCheckItem &other) const
    {
        return id == other.id && type == other.type && removal == other.removal;
    }
};

// What differs between the cloud's list (id to kind; no value when the cloud could not
// be read) and the installed applications, in asking order; the client is never among them.
QList<SyncCheckItem> syncAppDifferences(const std::optional<QMap<QString, QString>> &cloud,
                                        const QStringList &installed, const QString &clientId);
// The same for the stored resources (id to kind).
QList<SyncCheckItem> syncResDifferences(const std::optional<QMap<QString, QString>> &cloud,
                                        const QMap<QString, QString> &stored);

// The one-button run: positions of the source that the click starts itself and those
// handed to the engine's queue, with `running` transfers at the click.
struct OnekeyPlan
{
    QList<int> started;
    QList<int> queued;
};
// Skipped: ids in `skip` (running or already handled) and items marked for removal.
OnekeyPlan onekeyPlan(const QStringList &ids, const QStringList &removalMarks, const QSet<QString> &skip,
                      int running);

#endif
