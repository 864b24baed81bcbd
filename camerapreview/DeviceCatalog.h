#ifndef QUADRIVO_DEVICECATALOG_H
#define QUADRIVO_DEVICECATALOG_H

#include "camerapreview/CaptureDevice.h"

#include <QList>
#include <QString>

#include <memory>

namespace quadrivo {

enum class DeviceCategory { VideoInput, AudioInput };

// One device as the system reports it, before the list takes it.
struct DeviceRecord
{
    QString friendlyName;
    QString displayName;
    QString devicePath;
    bool hasDevicePath = true;
};

// Where the devices of a category come from: the V4L2 capture nodes, or, on a machine
// without any, the stand-in cameras of the installation settings. Tests put their own.
class DeviceCatalog
{
public:
    virtual ~DeviceCatalog() = default;

    virtual bool available() const { return true; }
    virtual QList<DeviceRecord> devices(DeviceCategory category) const = 0;
    // Opens the device of a record; null when it cannot be opened.
    virtual std::unique_ptr<CaptureDevice> open(DeviceCategory category,
                                                const DeviceRecord &record) const = 0;

    static DeviceCatalog *system();
    static void setSystem(DeviceCatalog *catalog);   // not owned; null restores the real one
};

// The real catalog.
class SystemDeviceCatalog : public DeviceCatalog
{
public:
    QList<DeviceRecord> devices(DeviceCategory category) const override;
    std::unique_ptr<CaptureDevice> open(DeviceCategory category,
                                        const DeviceRecord &record) const override;

    // The installation setting naming stand-in cameras: an array of name and input.
    static QList<DeviceRecord> standInDevices();
    static QString standInSettingGroup() { return QStringLiteral("CameraStandIns"); }
    static QString v4l2Folder();   // "/dev", or KOVA_V4L2_DIR for tests
};

} // namespace quadrivo

#endif
