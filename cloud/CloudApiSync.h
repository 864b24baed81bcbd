#ifndef CLOUDAPISYNC_H
#define CLOUDAPISYNC_H

#include "cloud/APPLICATION.h"
#include "cloud/RESOURCES_INFO.h"

#include <QDomElement>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// What the cloud wants synchronised to this computer, and the portal's page addresses.
namespace CloudApi {

// Item identity to item kind ("app", "video", "lab", …). No value when the cloud could
// not be asked or did not answer: that is not an empty list, and the caller must not
// take every synchronised item for removed.
std::optional<QMap<QString, QString>> checkSyncRes(const QString &userId);
// One synchronised resource or application; an empty identity when there is none.
RESOURCES_INFO getSyncRes(const QString &res_id, const QString &res_type, bool mark);
APPLICATION getSyncApp(const QString &res_id, const QString &res_type, bool mark);
// Page name to address: the preview and play pages for the empty user type, the
// management pages for a school manager ("7"), nothing for the others.
QMap<QString, QString> getWebLinks(const QString &userType);

// The page names read for a user type, and the element they sit in (empty: the root).
QStringList webLinkNames(const QString &userType, QString *group);

// The kind flags of a synchronised resource.
void setSyncKind(RESOURCES_INFO *resource, const QString &res_type);

}

#endif
