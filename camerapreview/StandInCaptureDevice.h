#ifndef QUADRIVO_STANDINCAPTUREDEVICE_H
#define QUADRIVO_STANDINCAPTUREDEVICE_H

#include "camerapreview/CaptureDevice.h"

#include <QString>

#include <memory>

namespace quadrivo {

// A camera played by an FFmpeg input: "lavfi:testsrc=size=640x480:rate=25" (an input
// format, a colon, the input) or a video file. Frames come at the input's own rate, as
// a camera's would, scaled to the size asked for; the end of the input ends the capture.
class StandInCaptureDevice : public CaptureDevice
{
public:
    StandInCaptureDevice();
    ~StandInCaptureDevice() override;

    bool open(const QString &input);
    // Off: frames as fast as they decode (measuring the cost of a frame).
    void setPaced(bool paced);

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

    // The input format named before the colon, or empty for a plain file.
    static QString inputFormatOf(const QString &input, QString *rest = nullptr);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace quadrivo

#endif
