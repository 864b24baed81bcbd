#ifndef QUADRIVO_BASEFILTER_H
#define QUADRIVO_BASEFILTER_H

#include "camerapreview/CaptureDevice.h"

#include <QImage>
#include <QString>

#include <memory>
#include <vector>

namespace quadrivo {

class BaseFilter;
class FilterGraph;

enum class PinDirection { Input, Output };
enum class PinCategory { None, Capture, Preview, VideoPort, AnalogVideoIn };
enum class MediaKind { Video, Audio };

// A pin of a filter; the filter keeps it alive.
struct CDXPin
{
    QString name;
    PinDirection direction = PinDirection::Input;
    MediaKind media = MediaKind::Video;
    PinCategory category = PinCategory::None;
    BaseFilter *filter = nullptr;
    CDXPin *peer = nullptr;
};

// The stages a capture pipeline knows: what each filter is to the frames.
enum class FilterClass {
    VideoCapture, AudioCapture, DVCapture, SmartTee, OverlayMixer, VideoRenderer,
    AudioRenderer, ImageGrabber, DVSplitter, DVVideoCodec, AVIDec, NullRenderer,
};

// One filter instance inside a graph: its pins and, for a capture filter, the opened
// device. Frames pass through it on the GUI thread while its graph runs.
class BaseFilter : public std::enable_shared_from_this<BaseFilter>
{
public:
    explicit BaseFilter(FilterClass filterClass);
    BaseFilter(const BaseFilter &) = delete;
    BaseFilter &operator=(const BaseFilter &) = delete;

    // A filter of that class with its pins; a capture filter still needs its device.
    static std::shared_ptr<BaseFilter> create(FilterClass filterClass);

    FilterClass filterClass() const { return m_class; }
    CDXPin *addPin(const QString &name, PinDirection direction, MediaKind media = MediaKind::Video,
                   PinCategory category = PinCategory::None);
    const std::vector<std::unique_ptr<CDXPin>> &pins() const { return m_pins; }

    // Capture filters: the device they read, owned.
    void setDevice(std::unique_ptr<CaptureDevice> device, int kind);
    CaptureDevice *device() const { return m_device.get(); }
    int deviceKind() const { return m_kind; }

    QString name;                   // the name in its graph
    FilterGraph *graph = nullptr;   // the graph it was added to
    QImage lastFrame;               // the grabber's snapshot
    int dvSource = 0;               // told to the grabber after creation

private:
    FilterClass m_class;
    std::vector<std::unique_ptr<CDXPin>> m_pins;
    std::unique_ptr<CaptureDevice> m_device;
    int m_kind = 4;
};

} // namespace quadrivo

#endif
