/*
 * Assembles the source side of a capture graph: camera, audio device, a tee that splits the video,
 * and an overlay mixer made only when needed. Build() creates and configures these in a fixed
 * order, after which the pin methods give the rest of the graph its places to connect. The input,
 * standard and audio line queries go to the routes, the device or the audio filter, and give
 * neutral answers while those are absent. The settings object is shared with the caller, and both
 * Build() and the destructor write to it.
 */
#include "camerapreview/CAnalogInputFilters.h"

#include "camerapreview/CAudioCaptureFilter.h"
#include "camerapreview/CCrossbarRoutes.h"
#include "camerapreview/CDXGraph.h"
#include "camerapreview/CLiveCapture.h"
#include "camerapreview/CVideoCaptureFilter.h"
#include "camerapreview/PinFunctions.h"

namespace quadrivo {

CAnalogInputFilters::CAnalogInputFilters(CDXGraph *graph, CLiveCapture *settings)
    : CLiveInputFilters(graph, settings)
{
}

CAnalogInputFilters::~CAnalogInputFilters()
{
    CAnalogInputFilters::ReleaseFilters();
    // The settings outlive this object, so the renderer and grabber choices are put back for the
    // next user.
    if (m_settings) {
        m_settings->rendererPreference = 0;
        m_settings->imageGrabberSwitch = 1;
    }
}

// Null before Build() and after ReleaseFilters(), which the methods below rely on to detect a
// missing camera.
BaseFilter *CAnalogInputFilters::captureFilter() const
{
    return m_videoCapture ? m_videoCapture->filter() : nullptr;
}

CaptureDevice *CAnalogInputFilters::device() const
{
    BaseFilter *f = captureFilter();
    return f ? f->device() : nullptr;
}

// Fails without settings, graph or camera, or when an existing preview pin cannot be rendered.
// Filters made before a failure stay until ReleaseFilters().
bool CAnalogInputFilters::Build()
{
    if (!m_settings || !builder())
        return false;
    FilterGraph *graph = builder();
    m_videoCapture = std::make_unique<CVideoCaptureFilter>(graph, m_settings->videoDevice);
    m_audioCapture = std::make_unique<CAudioCaptureFilter>(graph, m_settings->audioDevice);
    m_tee = std::make_unique<CSmartTeeFilter>(graph);
    // Only the wrapper is made here; PreviewPin() creates the mixer's filter if the camera has a
    // video port pin.
    m_overlayMixer = std::make_unique<COverlayMixerFilter>(graph);
    if (!m_videoCapture->Create())
        return false;
    m_builderReady = true;
    const long probe = ProbePreview();
    // No preview pin is an ordinary result, not a failure: the build goes on and the preview is
    // taken elsewhere.
    if (probe == VFW_S_NOPREVIEWPIN)
        m_hasPreviewPin = false;
    else if (probe != S_OK)
        return false;
    FindAnalogVideoInput();
    // Removes what the probe may have left behind the camera. It has to run before the tee is
    // connected, because the tee would be downstream too.
    RemoveDownstream(graph, captureFilter());
    SelectInputByType(m_settings->inputConnectorType);
    // Comes before the format, since ApplyCaptureFormat() derives the frame period from the
    // standard the device reports.
    SetVideoStandard(m_settings->videoStandard);
    ApplyCaptureFormat();
    ConnectCaptureToTee();
    // The result is not checked, so a missing audio device does not stop the video.
    m_audioCapture->Create();
    // A negative index means no line was chosen; the line already enabled is then written back to
    // the settings.
    if (m_settings->audioLineIndex >= 0)
        SelectAudioLine(m_settings->audioLineIndex);
    else
        m_settings->audioLineIndex = m_audioCapture->EnabledLineIndex();
    return true;
}

long CAnalogInputFilters::ProbePreview()
{
    // Rendering the preview stream shows whether the device has a preview output; a V4L2
    // camera never has one, so the preview comes from a tee.
    CDXPin *preview = FindPinByCategory(captureFilter(), PinCategory::Preview);
    if (!preview)
        return VFW_S_NOPREVIEWPIN;
    auto renderer = BaseFilter::create(FilterClass::VideoRenderer);
    if (!builder()->AddFilter(renderer, QStringLiteral("Video Renderer")))
        return E_FAIL;
    return builder()->Connect(preview, FindPin(renderer.get(), QString(), PinDirection::Input))
               ? S_OK
               : E_FAIL;
}

// A camera without an analog input pin leaves m_routes null, and InputCount() then gives 0.
void CAnalogInputFilters::FindAnalogVideoInput()
{
    m_routes.reset();
    CDXPin *analogIn = FindPinByCategory(captureFilter(), PinCategory::AnalogVideoIn,
                                         PinDirection::Input);
    if (!analogIn)
        return;
    long result = S_OK;
    m_routes = std::make_unique<CCrossbarRoutes>(analogIn, &result);
}

void CAnalogInputFilters::ConnectCaptureToTee()
{
    // A missing tee is not reported; CapturePin() and PreviewPin() check for it and turn to the
    // camera's own pins.
    if (!m_tee->Create() || !captureFilter())
        return;
    builder()->Connect(FindPinByCategory(captureFilter(), PinCategory::Capture),
                       FindPin(m_tee->filter(), QString(), PinDirection::Input));
}

bool CAnalogInputFilters::HasVideoPortPin() const
{
    return FindPinByCategory(captureFilter(), PinCategory::VideoPort) != nullptr;
}

CDXPin *CAnalogInputFilters::CapturePin()
{
    if (m_tee && m_tee->filter())
        return FindPin(m_tee->filter(), QStringLiteral("Capture"), PinDirection::Output);
    return FindPinByCategory(captureFilter(), PinCategory::Capture);
}

// Tries three sources in order: the video port through the overlay mixer, the tee's preview
// output, then a pin of the camera itself. The first call with a video port also creates and
// connects the mixer, so this lookup can change the graph.
CDXPin *CAnalogInputFilters::PreviewPin()
{
    if (HasVideoPortPin()) {
        if (!m_overlayMixer->filter()) {
            if (!m_overlayMixer->Create()
                || !builder()->Connect(FindPinByCategory(captureFilter(), PinCategory::VideoPort),
                                       FindPin(m_overlayMixer->filter(), QString(), PinDirection::Input)))
                return nullptr;
        }
        return FindPin(m_overlayMixer->filter(), QString(), PinDirection::Output);
    }
    if (m_tee && m_tee->filter())
        return FindPin(m_tee->filter(), QStringLiteral("Preview"), PinDirection::Output);
    return FindPinByCategory(captureFilter(),
                             m_hasPreviewPin ? PinCategory::Preview : PinCategory::Capture);
}

CDXPin *CAnalogInputFilters::AudioPin()
{
    return m_audioCapture ? FindPin(m_audioCapture->filter(), QString(), PinDirection::Output)
                          : nullptr;
}

int CAnalogInputFilters::InputCount() const
{
    return m_routes ? m_routes->RouteCount() : 0;
}

QString CAnalogInputFilters::InputName(int index) const
{
    QString name;
    if (m_routes)
        m_routes->RouteInputName(index, &name);
    return name;
}

int CAnalogInputFilters::InputType(int index) const
{
    int type = 0;
    if (m_routes)
        m_routes->RouteInputType(index, &type);
    return type;
}

// The first input of the wanted type wins; without a match the current route stays. m_routes needs
// no check inside the loop, because without it the count is 0.
void CAnalogInputFilters::SelectInputByType(int type)
{
    for (int i = 0; i < InputCount(); ++i) {
        if (InputType(i) == type) {
            m_routes->SelectRoute(i);
            return;
        }
    }
}

int CAnalogInputFilters::VideoStandard() const
{
    CaptureDevice *d = device();
    if (!d || !d->hasDecoder())
        return StandardOther;
    return StandardKindOf(d->currentStandard());
}

void CAnalogInputFilters::SetVideoStandard(int kind)
{
    CaptureDevice *d = device();
    if (!d || !d->hasDecoder())
        return;
    const quint32 code = PickStandard(kind, AvailableStandards());
    // A code of 0 means nothing suitable was found, and the device keeps its current standard.
    if (code)
        d->setStandard(code);
}

quint32 CAnalogInputFilters::AvailableStandards() const
{
    CaptureDevice *d = device();
    return d && d->hasDecoder() ? d->availableStandards() : 0;
}

int CAnalogInputFilters::AudioLineCount() const
{
    return m_audioCapture ? m_audioCapture->lines().size() : 0;
}

QString CAnalogInputFilters::AudioLineName(int index) const
{
    if (index < 0 || index >= AudioLineCount())
        return QString();
    return m_audioCapture->lines().at(index).name;
}

void CAnalogInputFilters::SelectAudioLine(int index)
{
    if (m_audioCapture)
        m_audioCapture->SelectAudioLine(index);
}

void CAnalogInputFilters::SetAudioMixLevel(double level)
{
    if (m_audioCapture)
        m_audioCapture->SetAudioMixLevel(level);
}

void CAnalogInputFilters::ShowDevicePages()
{
    ShowPropertyPages(captureFilter());
}

bool CAnalogInputFilters::IsDeviceFilter(const void *filter) const
{
    return captureFilter() && SameObject(filter, captureFilter());
}

// The routes go first because they were built from a pin that the camera filter owns. Repeated
// calls do no harm, as the pointers are null after the first.
void CAnalogInputFilters::ReleaseFilters()
{
    m_routes.reset();
    m_tee.reset();
    m_overlayMixer.reset();
    m_videoCapture.reset();
    m_audioCapture.reset();
    m_builderReady = false;
}

// Returns a new MediaType that the caller must release with FreeMediaType(), or null without a
// device or a readable current format. Width and height are the device's current ones.
MediaType *CAnalogInputFilters::ChooseCaptureFormat() const
{
    CaptureDevice *d = device();
    if (!d)
        return nullptr;
    auto *type = new MediaType;
    int width = 0;
    int height = 0;
    quint32 current = 0;
    if (!d->currentFormat(&current, &width, &height)) {
        FreeMediaType(type);
        return nullptr;
    }
    const QList<quint32> formats = d->formats();
    const int chosen = ChooseCaptureFormatIndex(formats);
    // A negative index means none of the offered formats was picked, so the current one is kept.
    type->subtype = chosen >= 0 ? formats.at(chosen) : current;
    type->width = width;
    type->height = height;
    type->bitCount = BitCountOf(type->subtype);
    return type;
}

void CAnalogInputFilters::ApplyCaptureFormat()
{
    MediaType *type = ChooseCaptureFormat();
    // A non-null type also proves there is a device, which is why device() is used unchecked
    // below.
    if (type && type->videoInfo && m_settings) {
        type->framePeriod = FramePeriodFor(VideoStandard());
        type->width = m_settings->width;
        type->height = m_settings->height;
        // Bytes per frame: 320 x 240 at 16 bits gives 320 x 16 x 240 / 8 = 153600. The cast makes
        // the product 64-bit, so large sizes do not overflow an int.
        type->imageSize = qint64(type->width) * type->bitCount * type->height / 8;
        device()->setFormat(type->subtype, type->width, type->height);
        device()->setFramePeriod(type->framePeriod);
    }
    FreeMediaType(type);
}

} // namespace quadrivo
