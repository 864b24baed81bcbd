/*
 * Asks the cloud which items a user has synchronised, fetches them one by one and reads the
 * portal's page addresses. A caller first gets identities and kinds from checkSyncRes, then passes
 * one pair to getSyncRes or getSyncApp, which send the same request and differ in the record they
 * fill. Failure shows as a missing value in checkSyncRes, but as a cleared record or an empty map
 * in the others.
 */
#include "cloud/CloudApiSync.h"

#include "cloud/CloudApiApps.h"
#include "cloud/CloudApiFrame.h"
#include "cloud/NetInterfaceLibrary.h"

namespace CloudApi {

namespace {

// The platform sent here is the PlatformName that updateSyncRes reports with.
ServiceReply syncRes(const QString &res_id, const QString &res_type)
{
    NamedValues values;
    values.add("res_id", res_id);
    values.add("res_type", res_type);
    values.add("res_platform", PlatformName);
    return ServiceReply::fromLibrary(NetInterface::wsapi_getSyncRes(values.count(), values.names(), values.values()));
}

}

std::optional<QMap<QString, QString>> checkSyncRes(const QString &userId)
{
    NamedValues values;
    values.add("user_id", userId);
    const ServiceReply reply =
        ServiceReply::fromLibrary(NetInterface::wsapi_checkSyncRes(values.count(), values.names(), values.values()));
    // Tested here although decodedRows tests it too: that function gives an empty list both for a
    // failed reply and for one without items, and the two must stay apart.
    if (!reply.succeeded(SuccessCode))
        return std::nullopt;
    QMap<QString, QString> items;
    // Two fields are asked for, so both indexes exist in each row. If an identity comes twice, the
    // later kind replaces the earlier one in the map.
    for (const QStringList &row : decodedRows(reply, {QStringLiteral("res_id"), QStringLiteral("res_type")}))
        items.insert(row.at(0), row.at(1));
    return items;
}

// "video" and "lab" set their own flag and leave the other as it was, so the record should be
// cleared beforehand. Any other kind, such as "app", sets both flags to "0".
void setSyncKind(RESOURCES_INFO *resource, const QString &res_type)
{
    if (res_type == QLatin1String("video")) {
        resource->isVideo = QStringLiteral("1");
    } else if (res_type == QLatin1String("lab")) {
        resource->isLab = QStringLiteral("1");
    } else {
        resource->isVideo = QStringLiteral("0");
        resource->isLab = QStringLiteral("0");
    }
}

RESOURCES_INFO getSyncRes(const QString &res_id, const QString &res_type, bool mark)
{
    RESOURCES_INFO r;
    r.clear();
    const ServiceReply reply = syncRes(res_id, res_type);
    // The identity is filled inside the loop, so a failed reply or one without items returns a
    // record whose id is still cleared.
    if (!reply.succeeded(SuccessCode))
        return r;
    // Every item overwrites the record: the last one wins.
    for (const QDomElement &item : reply.items()) {
        r.property = ServiceReply::decodedField(item, QStringLiteral("property"));
        // Identity and type are the caller's arguments, not texts from the reply, so the record
        // matches the entry it was requested for.
        r.id = res_id;
        r.main_title = ServiceReply::decodedField(item, QStringLiteral("title"));
        r.type = res_type;
        r.main_suffix = ServiceReply::decodedField(item, QStringLiteral("suffix"));
        r.thumbnail = ServiceReply::decodedField(item, QStringLiteral("thumbnail"));
        r.main_url = ServiceReply::decodedField(item, QStringLiteral("url"));
        r.main_size = ServiceReply::decodedField(item, QStringLiteral("size"));
        setSyncKind(&r, res_type);
        if (mark)
            r.syncMark = QStringLiteral("1");
    }
    return r;
}

APPLICATION getSyncApp(const QString &res_id, const QString &res_type, bool mark)
{
    APPLICATION app;
    app.clear();
    const ServiceReply reply = syncRes(res_id, res_type);
    if (!reply.succeeded(SuccessCode))
        return app;
    for (const QDomElement &item : reply.items()) {
        app = appFromItem(item, AppFields::Listed);
        // The mark has to follow appFromItem, because the assignment above replaces the whole
        // record. With several items the last one is returned, as for resources.
        if (mark)
            app.syncMark = QStringLiteral("1");
    }
    return app;
}

QStringList webLinkNames(const QString &userType, QString *group)
{
    // Cleared first, so that a text left in the caller's variable is not taken for an element
    // name.
    group->clear();
    if (userType.isEmpty()) {
        return {QStringLiteral("pre_res"), QStringLiteral("play_res"), QStringLiteral("pre_lab"),
                QStringLiteral("play_lab"), QStringLiteral("pre_video"), QStringLiteral("play_video"),
                QStringLiteral("pre_app")};
    }
    if (userType == QLatin1String("7")) {
        *group = QStringLiteral("headmaster");
        return {QStringLiteral("manage_news"), QStringLiteral("manage_archival"),
                QStringLiteral("manage_quality"), QStringLiteral("manage_level"),
                QStringLiteral("manage_resource_ana"), QStringLiteral("manage_info"),
                QStringLiteral("manage_inte")};
    }
    // For other user types getWebLinks still makes its call but then reads no names and returns an
    // empty map.
    return QStringList();
}

QMap<QString, QString> getWebLinks(const QString &userType)
{
    QMap<QString, QString> links;
    const ServiceReply reply = ServiceReply::fromLibrary(NetInterface::wsapi_getWebLinks());
    if (!reply.succeeded(SuccessCode))
        return links;
    QString group;
    const QStringList names = webLinkNames(userType, &group);
    // The names of the empty user type sit directly under the root; those of type "7" are one
    // level down in "headmaster".
    const QDomElement from = group.isEmpty() ? reply.root() : reply.root().firstChildElement(group);
    // After a successful reply each name asked for gets an entry, so a page may be present in the
    // map with an empty address.
    for (const QString &name : names)
        links.insert(name, ServiceReply::decodedField(from, name));
    return links;
}

}
