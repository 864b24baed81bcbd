#include "cloud/CloudApi.h"

#include "netinterface/Tessaron_NetInterface.h"

namespace CloudApi {

void setDomainName(const QString &domain)
{
    wsapi_setDomainName(localText(domain).constData());
}

QByteArray localText(const QString &text)
{
    return text.toLocal8Bit();
}

}
