/*
 * Builds the chain from DV capture to splitter to decoder, with a smart tee behind the decoder
 * when the settings ask for one. Each wrapper owns its filter and takes it out of the graph when
 * destroyed. The pin methods look their pins up in the current filters at each call; once
 * ReleaseFilters has dropped the wrappers they answer null.
 */
#include "camerapreview/CDVInputFilters.h"

#include "camerapreview/CDXGraph.h"
#include "camerapreview/CLiveCapture.h"
#include "camerapreview/CVideoCaptureFilter.h"
#include "camerapreview/InputChoices.h"
#include "camerapreview/PinFunctions.h"

namespace quadrivo {

CDVInputFilters::CDVInputFilters(CDXGraph *graph, CLiveCapture *settings)
    : CLiveInputFilters(graph, settings)
{
}

CDVInputFilters::~CDVInputFilters()
{
    CDVInputFilters::ReleaseFilters();
}

bool CDVInputFilters::Build()
{
    FilterGraph *graph = builder();
    if (!m_settings || !graph)
        return false;
    // The wrappers are empty until Create; when Build fails part way they are kept, and
    // ReleaseFilters or the destructor clears them.
    m_capture = std::make_unique<CDVCaptureFilter>(graph, m_settings->videoDevice);
    m_tee = std::make_unique<CSmartTeeFilter>(graph);
    m_splitter = MakePlainFilter(graph, FilterClass::DVSplitter);
    m_decoder = MakePlainFilter(graph, FilterClass::DVVideoCodec);
    if (!m_capture->Create())
        return false;
    m_splitter->Create();
    if (!m_decoder->Create())
        return false;
    CDXPin *avOut = FindPin(m_capture->filter(), QStringLiteral("DV A/V Out"), PinDirection::Output);
    CDXPin *splitIn = FindPin(m_splitter->filter(), QString(), PinDirection::Input);
    if (avOut && splitIn)
        graph->Connect(avOut, splitIn);
    CDXPin *vidOut = FindPin(m_splitter->filter(), QStringLiteral("DVVidOut0"), PinDirection::Output);
    CDXPin *decIn = FindPin(m_decoder->filter(), QString(), PinDirection::Input);
    // The answer of Build rests on this link; resolution and tee follow only once it stands.
    const bool connected = vidOut && decIn && graph->Connect(vidOut, decIn);
    if (connected) {
        SetDVResolution();
        if (m_settings->teeSwitch == 1 && m_tee->Create())
            graph->Connect(FindPin(m_decoder->filter(), QString(), PinDirection::Output),
                           FindPin(m_tee->filter(), QString(), PinDirection::Input));
    }
    return connected;
}

void CDVInputFilters::SetDVResolution()
{
    if (m_settings)
        m_dvResolution = DVResolutionForWidth(m_settings->width);
}

CDXPin *CDVInputFilters::CapturePin()
{
    // The tee wrapper exists even when teeSwitch is not 1, so its filter is tested too. Without a
    // tee filter, capture and preview share the decoder's output pin.
    if (m_tee && m_tee->filter())
        return FindPin(m_tee->filter(), QStringLiteral("Capture"), PinDirection::Output);
    return m_decoder ? FindPin(m_decoder->filter(), QString(), PinDirection::Output) : nullptr;
}

CDXPin *CDVInputFilters::PreviewPin()
{
    if (m_tee && m_tee->filter())
        return FindPin(m_tee->filter(), QStringLiteral("Preview"), PinDirection::Output);
    return m_decoder ? FindPin(m_decoder->filter(), QString(), PinDirection::Output) : nullptr;
}

CDXPin *CDVInputFilters::AudioPin()
{
    return m_splitter ? FindPin(m_splitter->filter(), QStringLiteral("AudOut00"), PinDirection::Output)
                      : nullptr;
}

void CDVInputFilters::ShowDevicePages()
{
    if (m_capture)
        ShowPropertyPages(m_capture->filter());
}

bool CDVInputFilters::IsDeviceFilter(const void *filter) const
{
    return m_capture && m_capture->filter() && SameObject(filter, m_capture->filter());
}

void CDVInputFilters::ReleaseFilters()
{
    m_tee.reset();
    m_splitter.reset();
    m_decoder.reset();
    m_capture.reset();
}

} // namespace quadrivo
