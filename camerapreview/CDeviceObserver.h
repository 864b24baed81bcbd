#ifndef QUADRIVO_CDEVICEOBSERVER_H
#define QUADRIVO_CDEVICEOBSERVER_H

#include "camerapreview/CMsgStation.h"

#include <QString>

namespace quadrivo {

// Tells its receivers of capture devices arriving and going. Nothing watches the system
// for it: the device list keeps the devices found when it was built.
class CDeviceObserver : public CMsgStation
{
public:
    // Broadcasts MSG_DEVICE_ARRIVAL or MSG_DEVICE_REMOVAL with the device's path.
    void notifyArrival(const QString &path);
    void notifyRemoval(const QString &path);

private:
    QString m_lastPath;
};

} // namespace quadrivo

#endif
