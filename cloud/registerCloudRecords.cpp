/*
 * Makes the records and lists of them known to Qt by name, each list on its own, since registering
 * an element type leaves its QList unregistered.
 */
#include "cloud/registerCloudRecords.h"

#include "cloud/APPLICATION.h"
#include "cloud/RESOURCES_INFO.h"
#include "cloud/USERINFO.h"

#include <QList>
#include <QMetaType>

void registerCloudRecords()
{
    qRegisterMetaType<USERINFO>("USERINFO");
    qRegisterMetaType<APPLICATION>("APPLICATION");
    qRegisterMetaType<QList<APPLICATION>>("QList<APPLICATION>");
    qRegisterMetaType<RESOURCES_INFO>("RESOURCES_INFO");
    qRegisterMetaType<QList<RESOURCES_INFO>>("QList<RESOURCES_INFO>");
}
