/*
 * Fetches pages of resources and turns each reply item into a RESOURCES_INFO. A list function
 * builds its values and hands them to resourceList, which makes the call, converts each item with
 * resourceFromItem and resolves videos through getVideoURL and applyVideoURL. The query rules in
 * allResQuery and userResValues are public because the counting functions need the same ones. The
 * exchanges run one after another, so a page with many videos takes correspondingly longer.
 */
#include "cloud/CloudApiResources.h"

#include "cloud/CloudApiFrame.h"
#include "cloud/NetInterfaceLibrary.h"
#include "cloud/decodeServiceReply.h"

namespace CloudApi {

namespace {

using NamedCall = const char *(*)(int, const char *const *, const char *const *);

// Where a video's own property sits in the all-resources reply. The recommended and collected
// replies have one more level, "group", so the two paths cannot be exchanged.
QStringList allResPropertyPath()
{
    return {QStringLiteral("baseinfo"), QStringLiteral("property")};
}

QStringList groupPropertyPath()
{
    return {QStringLiteral("baseinfo"), QStringLiteral("group"), QStringLiteral("property")};
}

// The common course of the three lists, which differ in the library call, the values, the type
// written into the entries and the property path.
QList<RESOURCES_INFO> resourceList(NamedCall call, const NamedValues &values,
                                   const QString &listType, const QStringList &propertyPath)
{
    QList<RESOURCES_INFO> list;
    const ServiceReply reply =
        ServiceReply::fromLibrary(call(values.count(), values.names(), values.values()));
    // A failed reply and a page without items both give the empty list, so the caller cannot tell
    // them apart.
    if (!reply.succeeded(SuccessCode))
        return list;
    for (const QDomElement &item : reply.items()) {
        RESOURCES_INFO resource = resourceFromItem(item, listType, propertyPath);
        // resourceFromItem fills v_id for videos, so the lookup must come after it. A page of 10
        // entries with 3 videos costs 4 exchanges: one for the page and one for each video.
        if (resource.isVideo == QLatin1String("1"))
            applyVideoURL(&resource, getVideoURL(resource.v_id));
        list << resource;
    }
    return list;
}

// Entries carry the type that was asked for; with an empty type they carry the channel, so that
// they still say which list they came from.
QString listTypeOf(const QString &type, const QString &res_channel)
{
    return type.isEmpty() ? res_channel : type;
}

}

AllResQuery allResQuery(const QString &stage, const QString &grade, const QString &subject,
                        const QString &type)
{
    // The stage rule runs before the type rule, and the order matters: the type rule may clear
    // what the stage rule has just moved into field.
    AllResQuery query{stage, grade, subject, QString()};
    if (stage == QLatin1String("HAI002")) {
        // The subject must be copied before it is cleared, since it travels as the field for this
        // stage.
        query.field = subject;
        query.subject.clear();
    }
    if (type == QLatin1String("3")) {
        // Only the stage is dropped. A subject already moved into field stays there, as the test
        // above looks at the argument and not at query.stage.
        query.stage.clear();
    } else if (type == QLatin1String("26") || type == QLatin1String("31")
               || type == QLatin1String("39")) {
        // Clears all four texts, field included: with type "26", stage "HAI002" and subject "S"
        // nothing of the stage, grade or subject is sent as a filter.
        query = AllResQuery();
    }
    return query;
}

NamedValues userResValues(const QString &userid, const QString &res_channel, const QString &type,
                          const QString &classify, const QString &keyword, int pagesize,
                          int currentpage)
{
    NamedValues values;
    values.add("userid", userid);
    values.add("type", type);
    values.add("classify", classify);
    values.add("keyword", keyword);
    values.add("pagesize", qint64(pagesize));
    values.add("currentpage", qint64(currentpage));
    values.add("res_channel", res_channel);
    // These lists have no field filter, but the name is still sent with an empty value as the
    // eighth pair.
    values.add("field", QString());
    return values;
}

// Converts one item without any exchange of its own. The order inside counts: the points values
// are read before their classes, and isVideo and isLab before the parts that depend on them.
RESOURCES_INFO resourceFromItem(const QDomElement &item, const QString &listType,
                                const QStringList &propertyPath)
{
    const auto decoded = [&item](const char *name) {
        return ServiceReply::decodedField(item, QLatin1String(name));
    };
    RESOURCES_INFO r;
    // Members that the item does not fill, such as v_id for an entry that is not a video, keep
    // their cleared values.
    r.clear();
    r.property = decoded("property");
    r.id = decoded("id");
    r.main_title = decoded("main_title");
    r.main_suffix = decoded("main_suffix");
    r.main_tag = decoded("main_tag");
    r.main_content = decoded("main_content");
    r.thumbnail = decoded("thumbnail");
    r.main_url = decoded("main_url");
    r.main_size = decoded("main_size");
    r.main_integral_value = decoded("main_integral_value");
    r.view_value = decoded("view_value");
    r.isLab = decoded("isLab");
    r.isVideo = decoded("isVideo");
    // The class depends on the value read just above: class "gold" with value "5" stays "gold",
    // but with value "0" it becomes "basis".
    r.main_integral_classify = pointsClass(decoded("main_integral_classify"), r.main_integral_value);
    r.view_type = pointsClass(decoded("view_type"), r.view_value);
    r.type = listType;

    if (r.isVideo == QLatin1String("1")) {
        // A video is known by its video identity from here on.
        r.v_id = decoded("v_id");
        // Replaces the id read above, so code that later looks up a video by its id uses the video
        // identity.
        r.id = r.v_id;
        r.is_download = decoded("is_download");
        // Replaces the property read directly from the item; a video's own one lies deeper, at the
        // path the caller gives.
        r.property = decodeServiceReply(nestedElement(item, propertyPath).text());
    }
    // Tested apart from the video case, so an item flagged as both gets both sets of members.
    if (r.isLab == QLatin1String("1"))
        r.LabType = decoded("LabType");
    return r;
}

void applyVideoURL(RESOURCES_INFO *resource, const QStringList &video)
{
    // Only an empty list keeps the entry's own size and address. An answer of two texts overwrites
    // both, even when the texts are empty.
    if (video.isEmpty())
        return;
    resource->main_size = video.value(0);
    resource->main_url = video.value(1);
}

// Must send the same query as countUserAllRes, which reads the total from the same library call.
// The order in which the values are added differs between the two, but the names are the same.
QList<RESOURCES_INFO> getUserAllRes(const QString &res_channel, const QString &stage,
                                    const QString &grade, const QString &subject,
                                    const QString &type, const QString &classify,
                                    const QString &keyword, int pagesize, int currentpage)
{
    const AllResQuery query = allResQuery(stage, grade, subject, type);
    NamedValues values;
    values.add("type", type);
    values.add("classify", classify);
    values.add("keyword", keyword);
    values.add("pagesize", qint64(pagesize));
    values.add("currentpage", qint64(currentpage));
    values.add("res_channel", res_channel);
    values.add("stage", query.stage);
    values.add("subject", query.subject);
    values.add("grade", query.grade);
    values.add("field", query.field);
    return resourceList(NetInterface::wsapi_getUserAllRes, values, listTypeOf(type, res_channel),
                        allResPropertyPath());
}

// Differs from the collected list in the library call alone; the values, the type rule and the
// property path are shared.
QList<RESOURCES_INFO> getUserRecommandRes(const QString &userid, const QString &res_channel,
                                          const QString &type, const QString &classify,
                                          const QString &keyword, int pagesize, int currentpage)
{
    return resourceList(NetInterface::wsapi_getUserRecommandRes,
                        userResValues(userid, res_channel, type, classify, keyword, pagesize, currentpage),
                        listTypeOf(type, res_channel), groupPropertyPath());
}

QList<RESOURCES_INFO> getUserCollectedRes(const QString &userid, const QString &res_channel,
                                          const QString &type, const QString &classify,
                                          const QString &keyword, int pagesize, int currentpage)
{
    return resourceList(NetInterface::wsapi_getUserCollectedRes,
                        userResValues(userid, res_channel, type, classify, keyword, pagesize, currentpage),
                        listTypeOf(type, res_channel), groupPropertyPath());
}

QStringList getVideoURL(const QString &id)
{
    NamedValues values;
    values.add("id", id);
    values.add("platform", PlatformName);
    const ServiceReply reply =
        ServiceReply::fromLibrary(NetInterface::wsapi_getVideoURL(values.count(), values.names(), values.values()));
    if (!reply.succeeded(SuccessCode))
        return QStringList();
    // Only the first item is read. Size comes before address in the result, the order
    // applyVideoURL relies on.
    const QDomElement item = reply.root().firstChildElement(QStringLiteral("dataItem"));
    return {ServiceReply::decodedField(item, QStringLiteral("flv_size")),
            ServiceReply::decodedField(item, QStringLiteral("flv_url"))};
}

}
