/*
 * Builds the filters of a capture graph as sets of named pins, one fixed set for each filter
 * class. create() makes the filter and its pins, and setDevice() then hands a capture filter its
 * opened device. Other code finds pins by name or by category, so both act as an interface.
 */
#include "camerapreview/BaseFilter.h"

namespace quadrivo {

BaseFilter::BaseFilter(FilterClass filterClass) : m_class(filterClass) {}

std::shared_ptr<BaseFilter> BaseFilter::create(FilterClass filterClass)
{
    auto f = std::make_shared<BaseFilter>(filterClass);
    const auto in = PinDirection::Input;
    const auto out = PinDirection::Output;
    // There is no default branch: a class added to the enum without a case here would get no pins.
    switch (filterClass) {
    case FilterClass::VideoCapture:
        f->addPin(QStringLiteral("Capture"), out, MediaKind::Video, PinCategory::Capture);
        break;
    case FilterClass::AudioCapture:
        f->addPin(QStringLiteral("Capture"), out, MediaKind::Audio, PinCategory::Capture);
        break;
    case FilterClass::DVCapture:
        f->addPin(QStringLiteral("DV A/V Out"), out);
        break;
    case FilterClass::SmartTee:
        // These three pins carry no category, so CAnalogInputFilters asks for "Capture" and
        // "Preview" by name.
        f->addPin(QStringLiteral("Input"), in);
        f->addPin(QStringLiteral("Capture"), out);
        f->addPin(QStringLiteral("Preview"), out);
        break;
    case FilterClass::OverlayMixer:
        f->addPin(QStringLiteral("Input0"), in);
        f->addPin(QStringLiteral("Output"), out);
        break;
    case FilterClass::VideoRenderer:
        f->addPin(QStringLiteral("Input"), in);
        break;
    case FilterClass::AudioRenderer:
        f->addPin(QStringLiteral("Audio Input pin (rendered)"), in, MediaKind::Audio);
        break;
    case FilterClass::ImageGrabber:
        f->addPin(QStringLiteral("Input"), in);
        f->addPin(QStringLiteral("Output"), out);
        break;
    case FilterClass::DVSplitter:
        f->addPin(QStringLiteral("Input"), in);
        f->addPin(QStringLiteral("DVVidOut0"), out);
        f->addPin(QStringLiteral("AudOut00"), out, MediaKind::Audio);
        break;
    case FilterClass::DVVideoCodec:
    case FilterClass::AVIDec:
        f->addPin(QStringLiteral("XForm In"), in);
        f->addPin(QStringLiteral("XForm Out"), out);
        break;
    case FilterClass::NullRenderer:
        f->addPin(QStringLiteral("In"), in);
        break;
    }
    return f;
}

// The returned pointer stays valid while the filter lives, since the vector holds owning pointers
// and its growth does not move the pins.
CDXPin *BaseFilter::addPin(const QString &name, PinDirection direction, MediaKind media,
                           PinCategory category)
{
    auto pin = std::make_unique<CDXPin>();
    pin->name = name;
    pin->direction = direction;
    pin->media = media;
    pin->category = category;
    pin->filter = this;
    m_pins.push_back(std::move(pin));
    return m_pins.back().get();
}

// Takes ownership and destroys a device set before. Call it once per filter, as each call with a
// multi-input device adds another analog pin; a device with one input gets none and so offers no
// routes.
void BaseFilter::setDevice(std::unique_ptr<CaptureDevice> device, int kind)
{
    m_device = std::move(device);
    m_kind = kind;
    // Several inputs make the device its own crossbar: an analog input to route.
    if (m_device && m_class == FilterClass::VideoCapture && m_device->inputs().size() > 1)
        addPin(QStringLiteral("Analog Video In"), PinDirection::Input, MediaKind::Video,
               PinCategory::AnalogVideoIn);
}

} // namespace quadrivo
