#ifndef QUADRIVO_CDSDEVICE_H
#define QUADRIVO_CDSDEVICE_H

#include <QString>

namespace quadrivo {

// Device kind codes.
enum DeviceKind {
    KindDV = 0,
    KindAnalog = 1,
    KindVfw = 2,
    KindAudio = 3,
    KindOther = 4,   // every V4L2 camera and every stand-in
};

// One capture device, copied by value.
struct CDSDevice
{
    int kind = KindOther;
    QString friendlyName;
    QString displayName;
    QString devicePath;
};

} // namespace quadrivo

#endif
