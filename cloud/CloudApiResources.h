#ifndef CLOUDAPIRESOURCES_H
#define CLOUDAPIRESOURCES_H

#include "cloud/NamedValues.h"
#include "cloud/RESOURCES_INFO.h"

#include <QDomElement>
#include <QList>
#include <QString>
#include <QStringList>

// The resource lists, one page at a time. Every video entry of a page costs one more
// exchange: its play address and size are resolved before the list is returned.
namespace CloudApi {

QList<RESOURCES_INFO> getUserAllRes(const QString &res_channel, const QString &stage,
                                    const QString &grade, const QString &subject,
                                    const QString &type, const QString &classify,
                                    const QString &keyword, int pagesize, int currentpage);
QList<RESOURCES_INFO> getUserRecommandRes(const QString &userid, const QString &res_channel,
                                          const QString &type, const QString &classify,
                                          const QString &keyword, int pagesize, int currentpage);
QList<RESOURCES_INFO> getUserCollectedRes(const QString &userid, const QString &res_channel,
                                          const QString &type, const QString &classify,
                                          const QString &keyword, int pagesize, int currentpage);
// [size, play address] of one video; two empty texts when the cloud knows none, the
// empty list when the reply cannot be read.
QStringList getVideoURL(const QString &id);

// The query of the all-resources list and its count after the stage and type rules:
// the kindergarten stage asks by field, some types ask without stage or grade.
struct AllResQuery
{
    QString stage;
    QString grade;
    QString subject;
    QString field;
};
AllResQuery allResQuery(const QString &stage, const QString &grade, const QString &subject,
                        const QString &type);

// The eight values of the recommended and collected lists and their counts.
NamedValues userResValues(const QString &userid, const QString &res_channel, const QString &type,
                          const QString &classify, const QString &keyword, int pagesize,
                          int currentpage);

// One list entry without its video resolution. listType is the type asked for, or the
// channel when none was; propertyPath leads to a video's own property.
RESOURCES_INFO resourceFromItem(const QDomElement &item, const QString &listType,
                                const QStringList &propertyPath);
// Puts a resolved video's size and address into its entry; an empty answer keeps the
// entry's own.
void applyVideoURL(RESOURCES_INFO *resource, const QStringList &video);

}

#endif
