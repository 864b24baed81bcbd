/*
 * Sends receivers the address of m_lastPath, so the path they read lasts until the next
 * notification overwrites it.
 */
#include "camerapreview/CDeviceObserver.h"

namespace quadrivo {

void CDeviceObserver::notifyArrival(const QString &path)
{
    m_lastPath = path;
    Broadcast(this, MSG_DEVICE_ARRIVAL, quintptr(&m_lastPath), 0);
}

void CDeviceObserver::notifyRemoval(const QString &path)
{
    m_lastPath = path;
    Broadcast(this, MSG_DEVICE_REMOVAL, quintptr(&m_lastPath), 0);
}

} // namespace quadrivo
