/*
 * Replaces capture hardware for the preview tests. While a FakeCatalog lives it is the system's
 * device list, and the cameras it opens work on states it owns, one for each path. A test fills a
 * state before the build and reads afterwards what was set on it. Cameras only borrow their state,
 * so it outlives them and is shared by cameras opened on the same path, but the catalog must
 * outlive its cameras.
 */
#ifndef FAKECAMERA_H
#define FAKECAMERA_H

#include "camerapreview/CaptureDevice.h"
#include "camerapreview/DeviceCatalog.h"

#include <QMap>

// A camera without hardware: its capabilities are set by the test, and what the input
// sets did to it is recorded.
class FakeCamera : public quadrivo::CaptureDevice
{
public:
    struct State
    {
        QList<quint32> formats;
        quint32 currentFourcc = 0;
        int currentWidth = 640;
        int currentHeight = 480;
        QList<V4l2Input> inputs {V4l2Input {0, QStringLiteral("Camera 1"), false, 0}};
        bool decoder = false;
        quint32 standards = 0;
        quint32 standard = 0;
        // what was set
        quint32 setFourcc = 0;
        int setWidth = 0;
        int setHeight = 0;
        qint64 period = 0;
        // -1 means that no input was chosen, which keeps it distinct from choosing input 0.
        int input = -1;
        // what readFrame answers, one entry a call; a timeout once the list is used up
        QList<Read> reads;
    };

    explicit FakeCamera(State *state) : s(state) {}

    QList<quint32> formats() const override { return s->formats; }
    bool currentFormat(quint32 *fourcc, int *width, int *height) const override
    {
        *fourcc = s->currentFourcc;
        *width = s->currentWidth;
        *height = s->currentHeight;
        return true;
    }
    bool setFormat(quint32 fourcc, int width, int height) override
    {
        s->setFourcc = fourcc;
        s->setWidth = width;
        s->setHeight = height;
        return true;
    }
    bool setFramePeriod(qint64 period) override
    {
        s->period = period;
        return true;
    }
    QList<V4l2Input> inputs() const override { return s->inputs; }
    bool setInput(int index) override
    {
        s->input = index;
        return true;
    }
    bool hasDecoder() const override { return s->decoder; }
    quint32 availableStandards() const override { return s->standards; }
    quint32 currentStandard() const override { return s->standard; }
    bool setStandard(quint32 code) override
    {
        // Unlike setFormat, this overwrites the value the getter reads, so currentStandard answers
        // the new code.
        s->standard = code;
        return true;
    }
    bool startStreaming() override { return true; }
    Read readFrame(QImage *image, int) override
    {
        if (s->reads.isEmpty())
            return Read::Timeout;
        const Read read = s->reads.takeFirst();
        // For a result other than Frame the caller's image stays as it was.
        if (read == Read::Frame) {
            *image = QImage(s->currentWidth, s->currentHeight, QImage::Format_RGB888);
            image->fill(Qt::red);
        }
        return read;
    }
    void stopStreaming() override {}

private:
    State *s;
};

// A device category the test fills; opening a record gives a FakeCamera over the state
// kept for its path.
class FakeCatalog : public quadrivo::DeviceCatalog
{
public:
    FakeCatalog() { setSystem(this); }
    // Clears the slot without looking who holds it, so two catalogs must not overlap in life.
    ~FakeCatalog() override { setSystem(nullptr); }

    QList<quadrivo::DeviceRecord> video;
    QMap<QString, FakeCamera::State> states;
    // Only the answer of available(); devices() lists the video records even when this is false.
    bool enumerator = true;

    bool available() const override { return enumerator; }
    QList<quadrivo::DeviceRecord> devices(quadrivo::DeviceCategory category) const override
    {
        return category == quadrivo::DeviceCategory::VideoInput ? video
                                                                : QList<quadrivo::DeviceRecord>();
    }
    std::unique_ptr<quadrivo::CaptureDevice> open(quadrivo::DeviceCategory,
                                                  const quadrivo::DeviceRecord &record) const override
    {
        // The interface makes open const, but operator[] may have to insert a default state for a
        // path the test did not prepare. The address stays good while other paths are added, as
        // long as the map is not copied.
        auto *self = const_cast<FakeCatalog *>(this);
        return std::make_unique<FakeCamera>(&self->states[record.devicePath]);
    }
};

#endif
