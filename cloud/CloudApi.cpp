/*
 * Converts the server name to the local 8-bit code page and hands it to the library.
 */
#include "cloud/CloudApi.h"

#include "cloud/NetInterfaceLibrary.h"

namespace CloudApi {

void setDomainName(const QString &domain)
{
    NetInterface::wsapi_setDomainName(localText(domain).constData());
}

QByteArray localText(const QString &text)
{
    return text.toLocal8Bit();
}

}
