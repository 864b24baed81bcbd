#ifndef QUADRIVO_CAPTUREDEVICE_H
#define QUADRIVO_CAPTUREDEVICE_H

#include "platform/V4l2Device.h"

#include <QImage>
#include <QList>

namespace quadrivo {

// An opened capture source: its controls on the GUI thread before the capture runs, its
// frames on the capture thread while it runs. Never both at once.
class CaptureDevice
{
public:
    virtual ~CaptureDevice() = default;

    virtual QList<quint32> formats() const = 0;   // fourccs, the device's order
    virtual bool currentFormat(quint32 *fourcc, int *width, int *height) const = 0;
    virtual bool setFormat(quint32 fourcc, int width, int height) = 0;
    virtual bool setFramePeriod(qint64 period100ns) = 0;

    virtual QList<V4l2Input> inputs() const = 0;
    virtual bool setInput(int index) = 0;

    virtual bool hasDecoder() const = 0;          // takes analog standards
    virtual quint32 availableStandards() const = 0;
    virtual quint32 currentStandard() const = 0;
    virtual bool setStandard(quint32 analogVideo) = 0;

    enum class Read { Frame, Timeout, End, Error };
    virtual bool startStreaming() = 0;
    // Returns within about timeoutMs so the capture thread can notice a stop.
    virtual Read readFrame(QImage *image, int timeoutMs) = 0;
    virtual void stopStreaming() = 0;
};

} // namespace quadrivo

#endif
