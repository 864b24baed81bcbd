#ifndef QUADRIVO_CLIVECAPTURE_H
#define QUADRIVO_CLIVECAPTURE_H

#include "camerapreview/CMsgStation.h"

#include <QString>

namespace quadrivo {

// The capture settings every graph is built from.
class CLiveCapture : public CMsgStation
{
public:
    // Takes the device with that (local 8-bit) path and its kind from the device list,
    // 4 when the list does not have it; tells the receivers when the notify switch is on.
    // The same path again changes nothing.
    void setVideoDevice(const char *path);

    int teeSwitch = 0;
    int notifySwitch = 1;
    int rendererPreference = 0;
    int imageGrabberSwitch = 1;
    QString videoDevice;
    int deviceKind = 4;
    int inputConnectorType = 2;   // composite
    int videoStandard = 1;        // PAL
    QString audioDevice;
    int audioLineIndex = -1;
    int width = 640;
    int height = 480;
};

// The library's one settings object.
CLiveCapture &theLiveCapture();

} // namespace quadrivo

#endif
