#ifndef CLOUDAPIAPPS_H
#define CLOUDAPIAPPS_H

#include "cloud/APPLICATION.h"

#include <QDomElement>
#include <QList>
#include <QString>
#include <QStringList>

// Application details, the store's application lists and the update check.
namespace CloudApi {

APPLICATION getAppDetail(const QString &id);
// kind "xueke" (subject list, asked by the two query texts) or "tongyong" (usual list);
// any other kind asks nothing and gives the empty list.
QList<APPLICATION> getAppPage(int page, int pageSize, const QString &kind, const QString &first,
                              const QString &second);
int countAppPages(const QString &kind, const QString &first, const QString &second);
// A head record whose application_id is the page count, then the applications.
QList<APPLICATION> getAppList(const QString &stage, const QString &subject, const QString &keyword,
                              const QString &type, int start, int size);
// updateText: "id-version=" per installed application. The applications with an update.
QList<APPLICATION> checkUpdate(const QString &updateText);

static const int MaxUpdateEntries = 200;

// The entries of an update-check text that are sent, and those that are not: past the
// first MaxUpdateEntries, or without a "-" between id and version.
struct UpdateQuery
{
    QStringList ids;
    QStringList versions;
    QStringList notSent;
};
UpdateQuery updateQuery(const QString &updateText);

// Which members a reply item fills: the detail call, the lists (and the synchronised
// application), or the update check.
enum class AppFields { Detail, Listed, Update };
APPLICATION appFromItem(const QDomElement &item, AppFields fields);

}

#endif
