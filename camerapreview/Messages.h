#ifndef QUADRIVO_MESSAGES_H
#define QUADRIVO_MESSAGES_H

#include <QtGlobal>

namespace quadrivo {

// Kinds passed to CMsgReceiver::ReceiveMessage.
enum MessageKind : long {
    MSG_STATION_GONE = 0,        // first word: the station being destroyed
    MSG_RECORD = 1,              // first word: a MsgRecord
    MSG_DEVICE_ARRIVAL = 88888,  // first word: the device path (const QString *)
    MSG_DEVICE_REMOVAL = 88889,  // first word: the device path (const QString *)
    MSG_GRAPH_ENDED = 88890,     // the capture ended: end of stream, stop or device error
    MSG_DEVICE_LOST = 88891,     // first word: points at the lost device filter's identity
};

// Codes carried by a MSG_RECORD.
enum MessageCode : quint32 {
    MSG_VIDEO_DEVICE_CHANGED = 0x6C636171,
    MSG_AUDIO_INPUT_CHANGED = 0x6C636174,
};

// A coded message: code, sender and two payload words. The words are pointer-sized so a
// sender's address survives on 64-bit.
struct MsgRecord
{
    quint32 code = 0;
    quintptr sender = 0;
    quintptr word1 = 0;
    quintptr word2 = 0;
};

} // namespace quadrivo

#endif
