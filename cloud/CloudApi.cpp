#include "cloud/CloudApi.h"

#include <QMutex>

namespace {
QMutex s_domainMutex;
QString s_domain;
}

namespace CloudApi {

void setDomainName(const QString &domain)
{
    QMutexLocker locker(&s_domainMutex);
    s_domain = domain;
}

QString domainName()
{
    QMutexLocker locker(&s_domainMutex);
    return s_domain;
}

}
