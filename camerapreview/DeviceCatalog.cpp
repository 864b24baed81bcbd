/*
 * Supplies the capture devices and opens them: V4L2 nodes when there are some, otherwise cameras
 * described in the installation settings. Both kinds travel as DeviceRecord, and the prefix on the
 * display name is what later tells open() which device class to build. The catalog in use is one
 * process-wide pointer, which setSystem() replaces without taking ownership.
 */
#include "camerapreview/DeviceCatalog.h"

#include "camerapreview/StandInCaptureDevice.h"
#include "camerapreview/V4l2CaptureDevice.h"
#include "platform/InstallSettings.h"

namespace quadrivo {

namespace {
DeviceCatalog *s_override = nullptr;
const QString StandInDisplayPrefix = QStringLiteral("stand-in:");
}

DeviceCatalog *DeviceCatalog::system()
{
    static SystemDeviceCatalog real;
    return s_override ? s_override : &real;
}

void DeviceCatalog::setSystem(DeviceCatalog *catalog)
{
    s_override = catalog;
}

QString SystemDeviceCatalog::v4l2Folder()
{
    const QByteArray dir = qgetenv("KOVA_V4L2_DIR");
    return dir.isEmpty() ? QStringLiteral("/dev") : QString::fromLocal8Bit(dir);
}

QList<DeviceRecord> SystemDeviceCatalog::standInDevices()
{
    const QString group = standInSettingGroup();
    const int count = InstallSettings::value(group + QStringLiteral("/size"), 0).toInt();
    QList<DeviceRecord> list;
    // Entries are numbered from 1, so a size of 2 reads "CameraStandIns/1/..." and
    // "CameraStandIns/2/...".
    for (int i = 1; i <= count; ++i) {
        const QString prefix = QStringLiteral("%1/%2/").arg(group).arg(i);
        const QString name = InstallSettings::value(prefix + QStringLiteral("name"), QString()).toString();
        const QString input = InstallSettings::value(prefix + QStringLiteral("input"), QString()).toString();
        // A skipped entry still uses up its number: with only 1 and 3 filled in, the display names
        // end in 1 and 3.
        if (input.isEmpty())
            continue;
        list.append({name.isEmpty() ? input : name, StandInDisplayPrefix + QString::number(i),
                     input, true});
    }
    return list;
}

QList<DeviceRecord> SystemDeviceCatalog::devices(DeviceCategory category) const
{
    if (category != DeviceCategory::VideoInput)
        return {};   // no audio capture category on this system
    QList<DeviceRecord> list;
    for (const V4l2CaptureInfo &info : V4l2Device::captureDevices(v4l2Folder()))
        list.append({info.card, info.busInfo, info.path, true});
    return list.isEmpty() ? standInDevices() : list;
}

std::unique_ptr<CaptureDevice> SystemDeviceCatalog::open(DeviceCategory category,
                                                         const DeviceRecord &record) const
{
    if (category != DeviceCategory::VideoInput)
        return nullptr;
    if (record.displayName.startsWith(StandInDisplayPrefix)) {
        auto device = std::make_unique<StandInCaptureDevice>();
        return device->open(record.devicePath) ? std::move(device) : nullptr;
    }
    auto device = std::make_unique<V4l2CaptureDevice>();
    return device->open(record.devicePath) ? std::move(device) : nullptr;
}

} // namespace quadrivo
