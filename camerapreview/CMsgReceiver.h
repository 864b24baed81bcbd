#ifndef QUADRIVO_CMSGRECEIVER_H
#define QUADRIVO_CMSGRECEIVER_H

#include "camerapreview/CMsgStation.h"

namespace quadrivo {

// Listens to stations. Destroying it detaches it from every station it is attached to.
class CMsgReceiver
{
public:
    CMsgReceiver() = default;
    virtual ~CMsgReceiver();
    CMsgReceiver(const CMsgReceiver &) = delete;
    CMsgReceiver &operator=(const CMsgReceiver &) = delete;

    // MSG_STATION_GONE drops the station (true); MSG_RECORD goes to OnMessage; other
    // kinds are not handled here.
    virtual bool ReceiveMessage(long kind, quintptr first, quintptr second);
    virtual bool OnMessage(quint32 code, quintptr sender, quintptr word1, quintptr word2);

    CObjectList m_stations;
};

} // namespace quadrivo

#endif
