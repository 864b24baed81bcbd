/*
 * Stores the graph and settings for derived sources and gives them the graph's builder, or null
 * without a graph.
 */
#include "camerapreview/CLiveInputFilters.h"

#include "camerapreview/CDXGraph.h"

namespace quadrivo {

CLiveInputFilters::CLiveInputFilters(CDXGraph *graph, CLiveCapture *settings)
    : m_graph(graph), m_settings(settings)
{
}

CLiveInputFilters::~CLiveInputFilters() = default;

FilterGraph *CLiveInputFilters::builder() const
{
    return m_graph ? m_graph->builder() : nullptr;
}

} // namespace quadrivo
