/*
 * Asks the cloud service about applications and turns its XML replies into APPLICATION records. A
 * query sends its arguments, wraps the answer in a ServiceReply and has appFromItem fill one
 * record per item. Element names differ between the replies, so the AppFields value must match the
 * call that produced the reply. The record queries go on only when the reply reports success;
 * otherwise they return an empty list or a cleared record.
 */
#include "cloud/CloudApiApps.h"

#include "cloud/CloudApi.h"
#include "cloud/CloudApiFrame.h"
#include "cloud/NamedValues.h"
#include "cloud/NetInterfaceLibrary.h"
#include "main/ProgramGlobals.h"

#include <QDebug>

namespace CloudApi {

namespace {

// Fetches one page of the given kind. Only the xueke call uses first and second; an unknown kind
// asks nothing and gives null, which the callers hand to ServiceReply::fromLibrary like a reply.
const char *appPageReply(int page, int pageSize, const QString &kind, const QString &first,
                         const QString &second)
{
    if (kind == QLatin1String("xueke"))
        return NetInterface::wsapi_getSubjectAppList(page, pageSize, localText(first).constData(),
                                       localText(second).constData());
    if (kind == QLatin1String("tongyong"))
        return NetInterface::wsapi_getCommonAppList(page, pageSize, "");
    return nullptr;
}

QList<APPLICATION> appsOf(const ServiceReply &reply, AppFields fields)
{
    QList<APPLICATION> apps;
    for (const QDomElement &item : reply.items())
        apps << appFromItem(item, fields);
    return apps;
}

QList<QStringList> updateFilesOf(const QDomElement &item)
{
    QList<QStringList> files;
    const QDomElement group = item.firstChildElement(QStringLiteral("files"));
    // An item without a files element has no update files; that is not an error.
    if (group.isNull())
        return files;
    for (const QDomElement &file : ServiceReply::itemsOf(group)) {
        files << QStringList{ServiceReply::decodedField(file, QStringLiteral("files_path_url")),
                             ServiceReply::decodedField(file, QStringLiteral("files_path")),
                             ServiceReply::decodedField(file, QStringLiteral("file_number"))};
    }
    return files;
}

}

APPLICATION appFromItem(const QDomElement &item, AppFields fields)
{
    const auto decoded = [&item](const char *name) {
        return ServiceReply::decodedField(item, QLatin1String(name));
    };
    const bool update = fields == AppFields::Update;
    APPLICATION app;
    app.clear();
    // The update reply has its own names for some fields: the id comes from
    // application_software_id and the info text from application_beizhu.
    app.application_id = decoded(update ? "application_software_id" : "application_id");
    app.application_name = decoded("application_name");
    app.application_info = decoded(update ? "application_beizhu" : "application_info");
    app.application_zip = decoded("application_zip");
    app.application_pic1 = decoded("application_pic1");
    app.application_number = decoded("application_number");
    app.application_encryption = decoded("application_encryption");
    app.application_picUrl = decoded("application_picUrl");
    app.application_anzhuangbao_name = decoded("application_anzhuangbao_name");
    app.application_Installation_package = decoded("application_Installation_package");

    if (update) {
        app.main_program = decoded("main_program");
        // size means application_zip_size in an update, but application_anzhuangbao_size in the
        // other field sets.
        app.size = decoded("application_zip_size");
        // The client itself updates from its upgrade package.
        app.application_anzhuangbao_url = decoded(app.application_id == ClientAppId
                                                      ? "application_shengjibao_url"
                                                      : "application_anzhuangbao_url");
        app.application_must_update = decoded("application_must_update");
        app.application_update_part = decoded("application_update_part");
        app.files = updateFilesOf(item);
        return app;
    }

    app.application_pic2 = decoded("application_pic2");
    app.application_pararneters = decoded("application_pararneters");
    // startProgram gets the field as it stands in the reply, without decoding, whereas an update
    // stores the decoded text.
    app.main_program = startProgram(ServiceReply::field(item, QStringLiteral("main_program")));
    app.size = decoded("application_anzhuangbao_size");
    app.application_anzhuangbao_url = decoded("application_anzhuangbao_url");
    app.main_integral_value = decoded("main_integral_value");
    // main_integral_value must be filled before this line, because pointsClass takes it as its
    // second argument.
    app.main_integral_classify = pointsClass(decoded("main_integral_classify"), app.main_integral_value);
    // These fields are filled for list entries only; in a detail record they stay empty.
    if (fields == AppFields::Listed) {
        app.application_stage = decoded("application_stage");
        app.subject = decoded("subject");
        app.application_anzhuangbao_size = app.size;
        app.application_update_part = decoded("application_update_part");
    }
    return app;
}

APPLICATION getAppDetail(const QString &id)
{
    const ServiceReply reply =
        ServiceReply::fromLibrary(NetInterface::wsapi_getAppDetail(localText(id).constData(), "1"));
    if (!reply.succeeded(SuccessCode)) {
        // The cleared record stands for the failure, so its application_id is empty.
        APPLICATION app;
        app.clear();
        return app;
    }
    return appFromItem(reply.root().firstChildElement(QStringLiteral("dataItem")), AppFields::Detail);
}

QList<APPLICATION> getAppPage(int page, int pageSize, const QString &kind, const QString &first,
                              const QString &second)
{
    const ServiceReply reply =
        ServiceReply::fromLibrary(appPageReply(page, pageSize, kind, first, second));
    if (!reply.succeeded(SuccessCode))
        return QList<APPLICATION>();
    return appsOf(reply, AppFields::Listed);
}

int countAppPages(const QString &kind, const QString &first, const QString &second)
{
    // Asks with page 0 and page size 0 and takes nothing but pagecount from the reply; no records
    // are built.
    const ServiceReply reply = ServiceReply::fromLibrary(appPageReply(0, 0, kind, first, second));
    return ServiceReply::integer(reply.value(QStringLiteral("pagecount")));
}

QList<APPLICATION> getAppList(const QString &stage, const QString &subject, const QString &keyword,
                              const QString &type, int start, int size)
{
    NamedValues values;
    values.add("stage", stage);
    values.add("subject", subject);
    values.add("system", PlatformName);
    values.add("keyword", keyword);
    values.add("type", type);
    values.add("start", qint64(start));
    values.add("size", qint64(size));
    const ServiceReply reply =
        ServiceReply::fromLibrary(NetInterface::wsapi_getAppList(values.count(), values.names(), values.values()));
    QList<APPLICATION> apps;
    if (!reply.succeeded(SuccessCode))
        return apps;
    // The first entry is no application: its application_id carries the page count as text. Three
    // applications therefore give a list of four, and callers must skip the first. After a failure
    // this entry is missing too, so an empty list means failure and a list of one means nothing
    // found.
    APPLICATION head;
    head.clear();
    head.application_id = reply.value(QStringLiteral("pagecount"));
    apps << head << appsOf(reply, AppFields::Listed);
    return apps;
}

// Splits text such as 12-1.0=15-2.3= into the ids 12 and 15 and the versions 1.0 and 2.3. Both
// lists grow together, so the same index belongs to the same application.
UpdateQuery updateQuery(const QString &updateText)
{
    UpdateQuery query;
    QString text = updateText;
    // A closing separator would otherwise produce an empty last entry, which would be counted as
    // not sent.
    if (text.endsWith(QLatin1Char('=')))
        text.chop(1);
    // Splitting an empty text still gives one empty entry, so it has to be caught before the loop.
    if (text.isEmpty())
        return query;
    for (const QString &entry : text.split(QLatin1Char('='))) {
        const QStringList parts = entry.split(QLatin1Char('-'));
        // Entries without a dash, and those that come after MaxUpdateEntries ids have been taken,
        // are collected so that checkUpdate can name them in its warning.
        if (parts.size() < 2 || query.ids.size() >= MaxUpdateEntries) {
            query.notSent << entry;
            continue;
        }
        query.ids << parts.at(0);
        query.versions << parts.at(1);
    }
    return query;
}

QList<APPLICATION> checkUpdate(const QString &updateText)
{
    if (updateText.isEmpty())
        return QList<APPLICATION>();
    const UpdateQuery query = updateQuery(updateText);
    if (!query.notSent.isEmpty()) {
        qWarning().noquote() << QStringLiteral("[checkUpdate] %1 entries not asked about:")
                                    .arg(query.notSent.size())
                             << query.notSent.join(QLatin1Char('='));
    }
    // Nothing is left to ask when every entry was refused or the text was a lone separator, so the
    // service is not called.
    if (query.ids.isEmpty())
        return QList<APPLICATION>();
    NamedValues entries;
    // Each pair goes out with the id as the name and the version as the value, in UTF-8 and not in
    // the local code page that localText gives.
    for (int i = 0; i < query.ids.size(); ++i)
        entries.add(query.ids.at(i).toUtf8(), query.versions.at(i).toUtf8());
    const ServiceReply reply = ServiceReply::fromLibrary(
        NetInterface::wsapi_checkUpdate(entries.count(), entries.names(), entries.values()));
    if (!reply.succeeded(SuccessCode))
        return QList<APPLICATION>();
    return appsOf(reply, AppFields::Update);
}

}
