/*
 * Decides, without touching the network or any widget, where a synchronisation page starts, what
 * differs between cloud and computer, and which transfers start at once. Each function works only
 * on its arguments and keeps no state.
 */
#include "store/SyncRules.h"

#include <algorithm>

int syncResourcePageStart(int start, int count)
{
    // True once start reaches count: start 20 with 20 items left goes back to 0.
    if (start + 1 > count)
        start -= SyncPageSize;
    return std::max(start, 0);
}

int syncApplicationPageStart(int start, int count)
{
    if (start + 1 > count) {
        // Rounds up the pages to go back: start 60 with 25 items gives 55 / 20 = 2, so the page
        // starts at 20.
        const int pagesBack = (start - count + 1 + SyncPageSize - 1) / SyncPageSize;
        start -= SyncPageSize * pagesBack;
    }
    return std::max(start, 0);
}

QList<SyncCheckItem> syncAppDifferences(const std::optional<QMap<QString, QString>> &cloud,
                                        const QStringList &installed, const QString &clientId)
{
    QList<SyncCheckItem> items;
    // A list that could not be read says nothing about removals.
    if (!cloud)
        return items;
    const QString app = QStringLiteral("app");
    for (auto it = cloud->cbegin(); it != cloud->cend(); ++it) {
        if (it.value() == app && it.key() != clientId && !installed.contains(it.key()))
            items.append({it.key(), app, false});
    }
    for (const QString &id : installed) {
        // An id missing from the cloud map reads as an empty kind, so it counts as a removal, as
        // does one listed under another kind.
        if (id == clientId || cloud->value(id) == app)
            continue;
        items.append({id, app, true});
    }
    return items;
}

QList<SyncCheckItem> syncResDifferences(const std::optional<QMap<QString, QString>> &cloud,
                                        const QMap<QString, QString> &stored)
{
    QList<SyncCheckItem> items;
    if (!cloud)
        return items;
    const QString app = QStringLiteral("app");
    for (auto it = cloud->cbegin(); it != cloud->cend(); ++it) {
        if (it.value() != app && !stored.contains(it.key()))
            items.append({it.key(), it.value(), false});
    }
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        const auto listed = cloud->constFind(it.key());
        // A stored id the cloud lists as an application is not a listed resource, so it is still
        // reported for removal, under its stored kind.
        if (listed != cloud->cend() && listed.value() != app)
            continue;
        items.append({it.key(), it.value(), true});
    }
    return items;
}

OnekeyPlan onekeyPlan(const QStringList &ids, const QStringList &removalMarks, const QSet<QString> &skip,
                      int running)
{
    OnekeyPlan plan;
    // With 3 running, the first 2 eligible items start and the rest queue; at 5 or more all of
    // them queue.
    const int free = SyncMaxTransfers - running;
    int k = 0;
    for (int i = 0; i < ids.size(); ++i) {
        // A mark list shorter than the ids reads as unmarked. Skipped items use up no free place.
        if (skip.contains(ids.at(i)) || removalMarks.value(i) == QLatin1String("1"))
            continue;
        ++k;
        if (k > free)
            plan.queued.append(i);
        else
            plan.started.append(i);
    }
    return plan;
}
