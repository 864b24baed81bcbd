/*
 * Keeps the list of video input devices current and passes device news on. The constructor
 * attaches to the observer and fills the list; after that, ReceiveMessage edits the list before it
 * broadcasts, so receivers find it already updated. Arrivals and removals are matched by display
 * name, while FindDevice goes by device path.
 */
#include "camerapreview/CVideoDevices.h"

#include "camerapreview/CDeviceObserver.h"
#include "camerapreview/DeviceFunctions.h"

#include <QThread>

#include <new>

namespace quadrivo {

namespace {
std::unique_ptr<CVideoDevices> s_instance;
int s_removalDelayMs = 100;
constexpr int MaxPathChars = 260;
}

CVideoDevices::CVideoDevices() : m_observer(new CDeviceObserver)
{
    AddMsgReceiver(m_observer.get(), this);
    m_devices.clear();
    EnumerateDevices(DeviceCategory::VideoInput, m_devices);
}

CVideoDevices::~CVideoDevices()
{
    // Destroying the observer broadcasts MSG_STATION_GONE to this object, so it must go while the
    // list and the receiver base are still intact.
    m_observer.reset();
    m_devices.clear();
}

CVideoDevices *CVideoDevices::Instance()
{
    // A failed allocation leaves the pointer null: callers must test the result, and the next call
    // tries again.
    if (!s_instance)
        s_instance.reset(new (std::nothrow) CVideoDevices);
    return s_instance.get();
}

void CVideoDevices::resetInstance()
{
    s_instance.reset();
}

void CVideoDevices::setRemovalDelayMs(int ms)
{
    s_removalDelayMs = ms;
}

bool CVideoDevices::FindDevice(const char *path, CDSDevice *device) const
{
    if (!path)
        return false;
    // CLiveCapture::setVideoDevice converts and cuts its path the same way, so both compare the
    // same text. A listed path longer than 260 characters cannot match.
    const QString wanted = QString::fromLocal8Bit(path).left(MaxPathChars);
    for (const CDSDevice &d : m_devices) {
        if (d.devicePath == wanted) {
            if (device)
                *device = d;
            return true;
        }
    }
    return false;
}

bool CVideoDevices::ReceiveMessage(long kind, quintptr first, quintptr second)
{
    // For kinds other than arrival and removal this word need not point to a QString, so do not
    // dereference it outside those branches.
    const QString *path = reinterpret_cast<const QString *>(first);
    if (kind == MSG_DEVICE_ARRIVAL) {
        // An arrival whose filter cannot be found is not listed, and the receivers are not told of
        // it.
        if (!path || !AddDevice(*path))
            return true;
    } else if (kind == MSG_DEVICE_REMOVAL) {
        // This blocks the calling thread. A removal without a path waits too, changes nothing in
        // the list and is still broadcast.
        if (s_removalDelayMs > 0)
            QThread::msleep(ulong(s_removalDelayMs));
        if (path)
            RemoveDevice(*path);
    } else if (kind == MSG_STATION_GONE) {
        CMsgReceiver::ReceiveMessage(kind, first, second);
    }
    return Broadcast(this, kind, first, second);
}

bool CVideoDevices::AddDevice(const QString &path)
{
    QString friendlyName;
    std::shared_ptr<BaseFilter> filter =
        FindDeviceByDisplayName(DeviceCategory::VideoInput, path, &friendlyName);
    if (!filter)
        return false;
    // devicePath stays empty when no catalog record matches; if several match, the last one wins.
    CDSDevice device;
    device.displayName = path;
    device.friendlyName = friendlyName;
    // The device's own path, so that a chosen arrival can be opened again.
    for (const DeviceRecord &r : DeviceCatalog::system()->devices(DeviceCategory::VideoInput))
        if (SameDevicePath(r.displayName, path))
            device.devicePath = r.devicePath;
    device.kind = GetDeviceKind(filter.get());
    m_devices.append(device);
    return true;
}

void CVideoDevices::RemoveDevice(const QString &path)
{
    for (int i = 0; i < m_devices.size(); ++i) {
        // Leave right after the removal, since it shifts the later indexes; a second entry with
        // the same name would stay.
        if (SameDevicePath(m_devices.at(i).displayName, path)) {
            m_devices.removeAt(i);
            return;
        }
    }
}

} // namespace quadrivo
