/*
 * Runs the life of one filter in a graph: make it, add it, let the subclass finish it, and take it
 * out again. Construction only stores the graph, class and name; the work waits for Create because
 * makeFilter and afterAdd are virtual and a base constructor would not reach the overrides. After
 * a failed Create the wrapper is empty and Create may be tried again.
 */
#include "camerapreview/CDXFilter.h"

#include "camerapreview/FilterGraph.h"

namespace quadrivo {

CDXFilter::CDXFilter(FilterGraph *graph, FilterClass filterClass, const QString &name)
    : m_graph(graph), m_class(filterClass), m_name(name)
{
}

CDXFilter::~CDXFilter()
{
    // Subclasses release their own parts in their destructors; the filter goes here.
    if (m_filter && m_graph && m_filter->graph == m_graph)
        m_graph->RemoveFilter(m_filter.get());
}

std::shared_ptr<BaseFilter> CDXFilter::makeFilter()
{
    return BaseFilter::create(m_class);
}

bool CDXFilter::Create()
{
    if (m_filter)
        return true;
    if (!m_graph)
        return false;
    m_filter = makeFilter();
    // The order matters: afterAdd runs with the filter already in the graph, so its failure must
    // go through Release to take the filter out again.
    if (!m_filter || !m_graph->AddFilter(m_filter, m_name) || !afterAdd()) {
        Release();
        return false;
    }
    return true;
}

void CDXFilter::Release()
{
    if (!m_filter)
        return;
    // A filter that no longer belongs to this graph is just let go.
    if (m_graph && m_filter->graph == m_graph)
        m_graph->RemoveFilter(m_filter.get());
    m_filter.reset();
}

CSmartTeeFilter::CSmartTeeFilter(FilterGraph *graph)
    : CDXFilter(graph, FilterClass::SmartTee, QStringLiteral("Smart Tee"))
{
}

COverlayMixerFilter::COverlayMixerFilter(FilterGraph *graph)
    : CDXFilter(graph, FilterClass::OverlayMixer, QStringLiteral("Overlay Mixer"))
{
}

CVideoRendererFilter::CVideoRendererFilter(FilterGraph *graph, int preference)
    : CDXFilter(graph, FilterClass::VideoRenderer, QStringLiteral("Video Renderer")),
      m_preference(preference)
{
}

CAudioRendererFilter::CAudioRendererFilter(FilterGraph *graph)
    : CDXFilter(graph, FilterClass::AudioRenderer, QStringLiteral("Audio Renderer"))
{
}

std::unique_ptr<CDXFilter> MakePlainFilter(FilterGraph *graph, FilterClass filterClass)
{
    QString name;
    switch (filterClass) {
    case FilterClass::DVSplitter: name = QStringLiteral("DV Splitter"); break;
    case FilterClass::DVVideoCodec: name = QStringLiteral("DV Video Decoder"); break;
    case FilterClass::AVIDec: name = QStringLiteral("AVI Decompressor"); break;
    case FilterClass::NullRenderer: name = QStringLiteral("Null Renderer"); break;
    // Any other class gives null, so a caller passes one of the four above or tests the result.
    default: return nullptr;
    }
    return std::make_unique<CDXFilter>(graph, filterClass, name);
}

} // namespace quadrivo
