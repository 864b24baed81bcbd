/*
 * Turns catalog records into the device list and into filters that own an opened device.
 * Enumeration only copies the records' text; the two Find functions walk the catalog afresh, stop
 * at the first match and hand it to bindFilter(), which opens it. A null filter can therefore mean
 * no catalog, no match or a failed open. Path comparison and the size limit of the exported name
 * buffer are kept here too.
 */
#include "camerapreview/DeviceFunctions.h"

#include <QDebug>

namespace quadrivo {

namespace {
// Opens the device before creating the filter, so a failed open leaves nothing to undo. The filter
// takes over the device. Callers have already checked that there is a catalog.
std::shared_ptr<BaseFilter> bindFilter(DeviceCategory category, const DeviceRecord &record,
                                       FilterClass filterClass)
{
    std::unique_ptr<CaptureDevice> device = DeviceCatalog::system()->open(category, record);
    if (!device)
        return nullptr;
    auto filter = BaseFilter::create(filterClass);
    filter->setDevice(std::move(device), KindOther);
    return filter;
}

FilterClass classOf(DeviceCategory category)
{
    return category == DeviceCategory::AudioInput ? FilterClass::AudioCapture
                                                  : FilterClass::VideoCapture;
}
} // namespace

bool EnumerateDevices(DeviceCategory category, QList<CDSDevice> &list)
{
    const DeviceCatalog *catalog = DeviceCatalog::system();
    if (!catalog || !catalog->available())
        return false;
    for (const DeviceRecord &record : catalog->devices(category)) {
        // isNull() and not isEmpty(): a device whose name is an empty but non-null string is still
        // listed.
        if (!record.hasDevicePath || record.friendlyName.isNull())
            continue;
        // The limit counts encoded bytes, not characters, because the name buffer holds bytes. In
        // UTF-8, 60 two-byte characters make 120 bytes and are left out.
        if (record.devicePath.toLocal8Bit().size() > MaxDevicePathBytes) {
            qWarning() << "capture device" << record.friendlyName << "left out: its path"
                       << record.devicePath << "is longer than" << MaxDevicePathBytes << "bytes";
            continue;
        }
        CDSDevice device;
        device.displayName = record.displayName;
        device.friendlyName = record.friendlyName;
        device.devicePath = record.devicePath;
        device.kind = KindOther;
        list.append(device);
    }
    return true;
}

int GetDeviceKind(const BaseFilter *filter)
{
    if (!filter)
        return KindOther;
    // The filter class decides first; the kind stored with the device counts only for the other
    // classes.
    switch (filter->filterClass()) {
    case FilterClass::DVCapture:
        return KindDV;
    case FilterClass::AudioCapture:
        return KindAudio;
    default:
        return filter->deviceKind();
    }
}

std::shared_ptr<BaseFilter> FindDeviceFilter(DeviceCategory category, const QString &name,
                                             FilterClass filterClass)
{
    const DeviceCatalog *catalog = DeviceCatalog::system();
    if (!catalog || !catalog->available())
        return nullptr;
    // Audio inputs get an audio capture filter whatever class the caller asked for.
    if (category == DeviceCategory::AudioInput)
        filterClass = FilterClass::AudioCapture;
    for (const DeviceRecord &record : catalog->devices(category)) {
        const bool byPath = category == DeviceCategory::VideoInput;
        if (byPath && !record.hasDevicePath)
            continue;
        // An exact, case-sensitive match. The search ends here even when the open fails, so a
        // later device of the same name is not tried.
        if ((byPath ? record.devicePath : record.friendlyName) == name)
            return bindFilter(category, record, filterClass);
    }
    return nullptr;
}

std::shared_ptr<BaseFilter> FindDeviceByDisplayName(DeviceCategory category, const QString &path,
                                                    QString *friendlyName)
{
    // Emptied before the first early return, so no stale name survives a failed search. If a
    // device matches but cannot be opened, the name is filled in although the result is null.
    if (friendlyName)
        friendlyName->clear();
    const DeviceCatalog *catalog = DeviceCatalog::system();
    if (!catalog || !catalog->available())
        return nullptr;
    for (const DeviceRecord &record : catalog->devices(category)) {
        if (!SameDevicePath(record.displayName, path))
            continue;
        if (friendlyName)
            *friendlyName = record.friendlyName;
        return bindFilter(category, record, classOf(category));
    }
    return nullptr;
}

void CopyDeviceName(char *buffer, const QByteArray &path)
{
    // qstrncpy() writes at most NameBufferBytes - 1 bytes of text and ends it with a NUL, so a
    // longer path is cut.
    if (buffer)
        qstrncpy(buffer, path.constData(), NameBufferBytes);
}

bool SameDevicePath(const QString &a, const QString &b)
{
    // The literal is two backslashes. Text before them is ignored only when both strings have
    // them; if just one does, the whole strings are compared.
    const QString mark = QStringLiteral("\\\\");
    const int ia = a.indexOf(mark);
    const int ib = b.indexOf(mark);
    if (ia >= 0 && ib >= 0)
        return a.midRef(ia).compare(b.midRef(ib), Qt::CaseInsensitive) == 0;
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace quadrivo
