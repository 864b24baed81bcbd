#include "camerapreview/CMsgStation.h"

#include "camerapreview/CMsgReceiver.h"

namespace quadrivo {

CMsgStation::~CMsgStation()
{
    Broadcast(this, MSG_STATION_GONE, quintptr(this), 0);
    // A receiver that ignored the news must not keep a dangling station.
    for (void *r : qAsConst(m_receivers))
        RemovePointer(static_cast<CMsgReceiver *>(r)->m_stations, this);
    m_receivers.clear();
}

void AddMsgReceiver(CMsgStation *station, CMsgReceiver *receiver)
{
    if (!station || !receiver || station->m_receivers.contains(receiver))
        return;
    station->m_receivers.append(receiver);
    receiver->m_stations.append(station);
}

void RemoveMsgReceiver(CMsgStation *station, CMsgReceiver *receiver)
{
    if (!station || !receiver)
        return;
    RemovePointer(station->m_receivers, receiver);
    RemovePointer(receiver->m_stations, station);
}

bool Broadcast(CMsgStation *station, long kind, quintptr first, quintptr second)
{
    if (!station)
        return true;
    // A receiver may detach itself or others while being called: walk a snapshot and
    // skip whoever has gone meanwhile.
    const CObjectList snapshot = station->m_receivers;
    for (int i = snapshot.size() - 1; i >= 0; --i) {
        if (station->m_receivers.contains(snapshot.at(i)))
            static_cast<CMsgReceiver *>(snapshot.at(i))->ReceiveMessage(kind, first, second);
    }
    return true;
}

void RemovePointer(CObjectList &list, void *pointer)
{
    list.removeOne(pointer);
}

} // namespace quadrivo
