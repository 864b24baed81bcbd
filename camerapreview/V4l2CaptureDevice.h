#ifndef QUADRIVO_V4L2CAPTUREDEVICE_H
#define QUADRIVO_V4L2CAPTUREDEVICE_H

#include "camerapreview/CaptureDevice.h"

namespace quadrivo {

// A camera node of this machine.
class V4l2CaptureDevice : public CaptureDevice
{
public:
    // Comes before the other calls, which all go to the device opened here; false when it cannot
    // be opened.
    bool open(const QString &path);

    QList<quint32> formats() const override;
    bool currentFormat(quint32 *fourcc, int *width, int *height) const override;
    bool setFormat(quint32 fourcc, int width, int height) override;
    bool setFramePeriod(qint64 period100ns) override;
    QList<V4l2Input> inputs() const override;
    bool setInput(int index) override;
    bool hasDecoder() const override;
    quint32 availableStandards() const override;
    quint32 currentStandard() const override;
    bool setStandard(quint32 analogVideo) override;
    bool startStreaming() override;
    Read readFrame(QImage *image, int timeoutMs) override;
    void stopStreaming() override;

private:
    // Held by value, so the device object lives exactly as long as this one.
    V4l2Device m_device;
};

} // namespace quadrivo

#endif
