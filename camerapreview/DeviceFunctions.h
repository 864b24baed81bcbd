#ifndef QUADRIVO_DEVICEFUNCTIONS_H
#define QUADRIVO_DEVICEFUNCTIONS_H

#include "camerapreview/BaseFilter.h"
#include "camerapreview/CDSDevice.h"
#include "camerapreview/DeviceCatalog.h"

#include <QList>

#include <memory>

namespace quadrivo {

// The longest device path the exported name buffer takes: 100 bytes with the NUL.
constexpr int MaxDevicePathBytes = 99;
constexpr int NameBufferBytes = MaxDevicePathBytes + 1;

// Copies path into a name buffer of NameBufferBytes: at most MaxDevicePathBytes bytes
// and the NUL, whatever the path's length.
void CopyDeviceName(char *buffer, const QByteArray &path);

// Appends every device of the category; false only when there is no catalog.
bool EnumerateDevices(DeviceCategory category, QList<CDSDevice> &list);
int GetDeviceKind(const BaseFilter *filter);
// The filter of the first device named exactly so: by DevicePath for video inputs, by
// friendly name otherwise. Null when none matches or it cannot be opened.
std::shared_ptr<BaseFilter> FindDeviceFilter(DeviceCategory category, const QString &name,
                                             FilterClass filterClass = FilterClass::VideoCapture);
// The filter of the first device whose display name matches path (SameDevicePath);
// friendlyName, when given, is emptied and then receives that device's friendly name.
std::shared_ptr<BaseFilter> FindDeviceByDisplayName(DeviceCategory category, const QString &path,
                                                    QString *friendlyName);
// From the first double backslash on when both have one, else whole; case ignored.
bool SameDevicePath(const QString &a, const QString &b);

} // namespace quadrivo

#endif
