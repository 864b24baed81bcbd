/*
 * Adds an image grabber to the preview path, with a decompressor as fallback when the source does
 * not connect to it directly. CreateRenderers must run first, since ConnectStreams wires the
 * filters it made. With a video port pin, the grabber hangs on the capture pin and ends in a null
 * renderer while the preview pin feeds the video renderer; otherwise the grabber sits between the
 * two. ReleaseRenderers drops the extra filters before the base releases its own.
 */
#include "camerapreview/CPreviewController.h"

#include "camerapreview/CDXGraph.h"
#include "camerapreview/CImageGrabberFilter.h"
#include "camerapreview/CLiveCapture.h"
#include "camerapreview/CLiveInputFilters.h"
#include "camerapreview/PinFunctions.h"

namespace quadrivo {

namespace {
CDXPin *firstPin(const CDXFilter *wrapper, PinDirection direction, const QString &text = QString())
{
    return wrapper ? FindPin(wrapper->filter(), text, direction) : nullptr;
}
} // namespace

CPreviewController::CPreviewController(CVideoWindow *window, CLiveCapture *settings)
    : CGraphController(window, settings)
{
}

CPreviewController::~CPreviewController()
{
    // Virtual dispatch would stop at this class during destruction anyway; the qualified name
    // makes that plain.
    CPreviewController::ReleaseRenderers();
}

bool CPreviewController::CreateRenderers()
{
    bool created = CGraphController::CreateRenderers();
    if (created && m_settings && m_settings->imageGrabberSwitch) {
        m_grabber = std::make_unique<CImageGrabberFilter>(m_graph ? m_graph->builder() : nullptr);
        created = m_grabber->Create();
        // SetDVSource does nothing while the wrapper has no filter, so it has to follow Create.
        m_grabber->SetDVSource(m_inputs ? m_inputs->IsDVSource() : 0);
    }
    return created;
}

void CPreviewController::ReleaseRenderers()
{
    m_grabber.reset();
    m_aviDecompressor.reset();
    m_nullRenderer.reset();
    CGraphController::ReleaseRenderers();
}

bool CPreviewController::ConnectToGrabber(CDXPin *pin)
{
    // Relies on ConnectStreams having checked the builder and the grabber's filter.
    FilterGraph *builder = m_graph->builder();
    CDXPin *grabberIn = firstPin(m_grabber.get(), PinDirection::Input);
    if (builder->Connect(pin, grabberIn))
        return true;
    // Made on the first failed direct connection and kept until ReleaseRenderers, so a later call
    // reuses it.
    if (!m_aviDecompressor) {
        m_aviDecompressor = MakePlainFilter(builder, FilterClass::AVIDec);
        m_aviDecompressor->Create();
    }
    builder->Connect(pin, firstPin(m_aviDecompressor.get(), PinDirection::Input));
    return builder->Connect(firstPin(m_aviDecompressor.get(), PinDirection::Output), grabberIn);
}

bool CPreviewController::ConnectStreams()
{
    FilterGraph *builder = m_graph ? m_graph->builder() : nullptr;
    if (!builder || !m_inputs)
        return false;
    CDXPin *previewSource = nullptr;
    bool connected = false;
    if (m_grabber && m_grabber->filter()) {
        if (m_inputs->HasVideoPortPin()) {
            ConnectToGrabber(m_inputs->CapturePin());
            if (!m_nullRenderer) {
                m_nullRenderer = MakePlainFilter(builder, FilterClass::NullRenderer);
                m_nullRenderer->Create();
            }
            connected = builder->Connect(firstPin(m_grabber.get(), PinDirection::Output),
                                         firstPin(m_nullRenderer.get(), PinDirection::Input));
            previewSource = m_inputs->PreviewPin();
        } else {
            connected = ConnectToGrabber(m_inputs->PreviewPin());
            previewSource = firstPin(m_grabber.get(), PinDirection::Output);
        }
    } else {
        previewSource = m_inputs->PreviewPin();
    }
    // Our renderer is always the plain video renderer: its input is "Input".
    CDXPin *rendererIn = firstPin(m_videoRenderer.get(), PinDirection::Input, QStringLiteral("Input"));
    // When both pins exist, this result replaces the one from the grabber branch; otherwise the
    // earlier result stands.
    if (previewSource && rendererIn)
        connected = builder->Connect(previewSource, rendererIn);
    CDXPin *audio = m_inputs->AudioPin();
    CDXPin *audioIn = firstPin(m_audioRenderer.get(), PinDirection::Input);
    // Audio is tried after the video has connected, and its result then becomes the answer. A
    // source without an audio pin still succeeds on video alone.
    if (connected && audio && audioIn)
        return builder->Connect(audio, audioIn);
    return connected;
}

} // namespace quadrivo
