#ifndef CLOUDAPI_H
#define CLOUDAPI_H

#include <QString>

// The wrappers of the cloud web-service calls.
namespace CloudApi {

// Hands the portal base address to the web-service library.
void setDomainName(const QString &domain);
QString domainName();

}

#endif
