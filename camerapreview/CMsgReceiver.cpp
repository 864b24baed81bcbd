/*
 * Detaches a dying receiver from its stations and unpacks broadcast records into OnMessage calls.
 */
#include "camerapreview/CMsgReceiver.h"

namespace quadrivo {

CMsgReceiver::~CMsgReceiver()
{
    // RemoveMsgReceiver takes entries out of m_stations, so the loop has to walk a copy.
    const CObjectList stations = m_stations;
    for (void *s : stations)
        RemoveMsgReceiver(static_cast<CMsgStation *>(s), this);
}

bool CMsgReceiver::ReceiveMessage(long kind, quintptr first, quintptr second)
{
    switch (kind) {
    case MSG_STATION_GONE:
        RemovePointer(m_stations, reinterpret_cast<void *>(first));
        return true;
    case MSG_RECORD: {
        // The first word carries the record's address; OnMessage gets its fields as plain values.
        const auto *record = reinterpret_cast<const MsgRecord *>(first);
        return record && OnMessage(record->code, record->sender, record->word1, record->word2);
    }
    default:
        return false;
    }
}

bool CMsgReceiver::OnMessage(quint32, quintptr, quintptr, quintptr)
{
    return false;
}

} // namespace quadrivo
