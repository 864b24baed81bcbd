#ifndef QUADRIVO_CMSGSTATION_H
#define QUADRIVO_CMSGSTATION_H

#include "camerapreview/Messages.h"

#include <QList>

namespace quadrivo {

class CMsgReceiver;
class CMsgStation;

using CObjectList = QList<void *>;

// Broadcasts to the receivers attached to it. Destroying it tells each receiver first.
class CMsgStation
{
public:
    CMsgStation() = default;
    virtual ~CMsgStation();
    CMsgStation(const CMsgStation &) = delete;
    CMsgStation &operator=(const CMsgStation &) = delete;

    CObjectList m_receivers;
};

// Attaches receiver to station (both directions); a null or already attached receiver
// is ignored.
void AddMsgReceiver(CMsgStation *station, CMsgReceiver *receiver);
// Detaches receiver from station (both directions).
void RemoveMsgReceiver(CMsgStation *station, CMsgReceiver *receiver);
// Calls every attached receiver, the last attached first. Always true.
bool Broadcast(CMsgStation *station, long kind, quintptr first, quintptr second);
// Removes the first occurrence of pointer, if any.
void RemovePointer(CObjectList &list, void *pointer);

} // namespace quadrivo

#endif
