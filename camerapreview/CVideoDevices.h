#ifndef QUADRIVO_CVIDEODEVICES_H
#define QUADRIVO_CVIDEODEVICES_H

#include "camerapreview/CDSDevice.h"
#include "camerapreview/CMsgReceiver.h"
#include "camerapreview/CMsgStation.h"

#include <QList>

#include <memory>

namespace quadrivo {

class CDeviceObserver;

// The process-wide list of video capture devices, built once on first use.
class CVideoDevices : public CMsgStation, public CMsgReceiver
{
public:
    CVideoDevices();
    ~CVideoDevices() override;

    static CVideoDevices *Instance();
    static void resetInstance();   // tests: the next Instance() builds the list again

    const QList<CDSDevice> &devices() const { return m_devices; }
    // The first entry whose device path equals path exactly.
    bool FindDevice(const char *path, CDSDevice *device) const;

    bool ReceiveMessage(long kind, quintptr first, quintptr second) override;
    CDeviceObserver *observer() const { return m_observer.get(); }

    static void setRemovalDelayMs(int ms);   // tests; the program waits 100 ms

private:
    bool AddDevice(const QString &path);
    void RemoveDevice(const QString &path);

    QList<CDSDevice> m_devices;
    std::unique_ptr<CDeviceObserver> m_observer;
};

} // namespace quadrivo

#endif
