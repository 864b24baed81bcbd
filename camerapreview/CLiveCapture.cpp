/*
 * Owns the shared settings object and turns a chosen device path into a stored path and kind
 * before telling its receivers.
 */
#include "camerapreview/CLiveCapture.h"

#include "camerapreview/CVideoDevices.h"

namespace quadrivo {

namespace {
constexpr int MaxPathChars = 260;
}

CLiveCapture &theLiveCapture()
{
    static CLiveCapture settings;
    return settings;
}

void CLiveCapture::setVideoDevice(const char *path)
{
    const QString wanted = QString::fromLocal8Bit(path ? path : "").left(MaxPathChars);
    if (wanted == videoDevice)
        return;
    videoDevice = wanted;
    CDSDevice device;
    const CVideoDevices *list = CVideoDevices::Instance();
    deviceKind = list && list->FindDevice(path, &device) ? device.kind : KindOther;
    if (notifySwitch) {
        MsgRecord record;
        record.code = MSG_VIDEO_DEVICE_CHANGED;
        record.sender = quintptr(this);
        // Broadcast calls the receivers before it returns, and the record lives on this stack
        // frame, so a receiver must copy what it wants to keep.
        Broadcast(this, MSG_RECORD, quintptr(&record), 0);
    }
}

} // namespace quadrivo
