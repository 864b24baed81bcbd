#ifndef CLOUDAPIFRAME_H
#define CLOUDAPIFRAME_H

#include "cloud/NamedValues.h"
#include "cloud/ServiceReply.h"

#include <QDomElement>
#include <QList>
#include <QString>
#include <QStringList>

// What the wrappers of every area share: the fixed texts, the caller-named pairs and the
// rules several calls apply to the same fields.
namespace CloudApi {

extern const QString SuccessCode;   // "2002"
extern const QString PlatformName;  // "WindXP/Win7"

// The decoded texts of the named fields, one row per "dataItem", in reply order; the
// empty list unless the reply succeeded.
QList<QStringList> decodedRows(const ServiceReply &reply, const QStringList &fields);

// The pairs of a call whose names the caller gives: nothing when either list is empty or
// their lengths differ; otherwise the first pairs, at most max of them.
bool callerPairs(const QStringList &names, const QStringList &values, int max, NamedValues *pairs);

// A points class: "basis" when the reply gives none or the price is "0".
QString pointsClass(const QString &classify, const QString &value);

// A start program as the list and detail calls keep it: decoded, white space simplified,
// then decoded again (so an escaped plus ends as a space).
QString startProgram(const QString &raw);

// The element at the end of a path of first children, or a null element.
QDomElement nestedElement(const QDomElement &from, const QStringList &path);

}

#endif
