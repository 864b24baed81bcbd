#ifndef CLOUDAPI_H
#define CLOUDAPI_H

#include "cloud/CloudApiApps.h"
#include "cloud/CloudApiCounting.h"
#include "cloud/CloudApiResources.h"
#include "cloud/CloudApiSync.h"
#include "cloud/CloudApiUser.h"

#include <QByteArray>
#include <QString>

// The wrappers of the cloud web-service calls: each turns its arguments into the
// library's call form, calls it on the calling thread (blocking for one exchange), and
// turns the reply into a plain result; a failure gives the call's empty result, except
// for the synchronisation list, which tells a failure from an empty list.
namespace CloudApi {

// Points every later call of the process at this server.
void setDomainName(const QString &domain);

// A text argument of the plain-text call forms: the local 8-bit code page.
QByteArray localText(const QString &text);

}

#endif
