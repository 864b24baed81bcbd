#ifndef CLOUDCALLS_H
#define CLOUDCALLS_H

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <functional>

// Helpers for tests of the cloud wrappers against localcloud: canned replies, what the
// request log says went out, and results written as short texts for table rows.
namespace CloudCalls {

// A whole reply document with the root "data" around inner.
QByteArray dataReply(const QByteArray &inner);
// The same with the success code first.
QByteArray okReply(const QByteArray &inner = QByteArray());

// The named values of one logged call as "name=value", in the order sent.
QStringList named(const QJsonObject &call);
// The form pairs of one logged call (a1, a2, page, size, …) as "key=value".
QStringList form(const QJsonObject &call);
// The functions of a log, oldest first.
QStringList functions(const QJsonArray &log);

QString text(const QStringList &texts);
QString text(const QList<QStringList> &rows);
QString text(const QMap<QString, QString> &map);

// The replies a faulty cloud gives; codeOnly marks those that differ only in the code.
struct ReplyFault
{
    const char *row;
    QString kind;
    QString extra;
    bool codeOnly;
};
QList<ReplyFault> replyFaults();

// One wrapper call, its result written as text.
using Call = std::function<QString()>;

}

Q_DECLARE_METATYPE(CloudCalls::Call)

#endif
