/*
 * Drives one graph from settings to running video, for the controller held in s_current.
 * buildAndRun creates the graph first, since the inputs, renderers and connections that follow
 * need it, and then hands it to the window. Messages from the graph come back through
 * ReceiveMessage and can stop it. teardown undoes the work in one fixed order and serves both the
 * destructor and a rebuild.
 */
#include "camerapreview/CGraphController.h"

#include "camerapreview/CDSDevice.h"
#include "camerapreview/CDVInputFilters.h"
#include "camerapreview/CDXFilter.h"
#include "camerapreview/CDXGraph.h"
#include "camerapreview/CLiveCapture.h"
#include "camerapreview/CTVInputFilters.h"

namespace quadrivo {

namespace {
CGraphController *s_current = nullptr;
}

CGraphController *currentController()
{
    return s_current;
}

void setCurrentController(CGraphController *controller)
{
    s_current = controller;
}

CGraphController::CGraphController(CVideoWindow *window, CLiveCapture *settings)
    : m_window(window), m_settings(settings)
{
}

CGraphController::~CGraphController()
{
    teardown(this);
    // Clears the slot so that buildAndRun cannot reach a deleted controller.
    if (s_current == this)
        s_current = nullptr;
}

void CGraphController::StopGraph()
{
    if (m_graph && m_graph->state == CDXGraph::Running) {
        m_graph->Stop();
        m_graph->state = CDXGraph::Stopped;
    }
}

bool CGraphController::ReceiveMessage(long kind, quintptr first, quintptr second)
{
    switch (kind) {
    case MSG_STATION_GONE:
    case MSG_RECORD:
        return CMsgReceiver::ReceiveMessage(kind, first, second);
    case MSG_GRAPH_ENDED:
        StopGraph();
        return true;
    case MSG_DEVICE_LOST: {
        // first carries the address of a filter pointer, not the filter itself, so it is read
        // through once; 0 stands for no filter.
        const void *filter = first ? *reinterpret_cast<void *const *>(first) : nullptr;
        if (IsInputDeviceFilter(filter))
            StopGraph();
        return true;
    }
    default:
        return false;
    }
}

bool CGraphController::IsInputDeviceFilter(const void *filter) const
{
    return m_inputs && m_inputs->IsDeviceFilter(filter);
}

bool CGraphController::ConnectStreams()
{
    // The base class connects nothing, so buildAndRun can succeed only for a subclass that
    // overrides this.
    return false;
}

bool CGraphController::CreateGraph()
{
    // A graph built before is dismantled first: its filters must not outlive it.
    if (m_graph)
        teardown(this);
    m_graph = std::make_unique<CDXGraph>();
    if (!m_graph->Create()) {
        m_graph.reset();
        return false;
    }
    AddMsgReceiver(m_graph.get(), this);
    return true;
}

bool CGraphController::CreateInputs()
{
    if (!m_settings)
        return false;
    // The old filters leave the graph before new ones are added.
    DeleteInputs();
    if (m_settings->deviceKind == KindDV)
        m_inputs = std::make_unique<CDVInputFilters>(m_graph.get(), m_settings);
    else
        m_inputs = std::make_unique<CTVInputFilters>(m_graph.get(), m_settings);
    return m_inputs->Build();
}

void CGraphController::DeleteInputs()
{
    m_inputs.reset();
}

bool CGraphController::CreateRenderers()
{
    ReleaseRenderers();
    FilterGraph *builder = m_graph ? m_graph->builder() : nullptr;
    m_videoRenderer = std::make_unique<CVideoRendererFilter>(
        builder, m_settings ? m_settings->rendererPreference : 0);
    m_videoRenderer->Create();
    m_audioRenderer = std::make_unique<CAudioRendererFilter>(builder);
    return m_audioRenderer->Create();
}

void CGraphController::ReleaseRenderers()
{
    m_videoRenderer.reset();
    m_audioRenderer.reset();
}

bool buildAndRun()
{
    CGraphController *c = s_current;
    if (!c)
        return false;
    // The chain stops at the first failure and leaves the parts made so far in place; the next
    // CreateGraph or teardown removes them.
    c->m_built = c->CreateGraph() && c->CreateInputs() && c->CreateRenderers()
                 && c->ConnectStreams();
    if (c->m_built && c->m_window) {
        CDXGraph *graph = c->m_graph.get();
        c->m_window->SetGraph(graph);
        if (graph->builder() && graph->state != CDXGraph::Running && graph->Run())
            graph->state = CDXGraph::Running;
    }
    return c->m_built;
}

void teardown(CGraphController *c)
{
    if (!c)
        return;
    // Inputs and renderers go while the graph still exists, because their wrappers remove their
    // filters from it.
    c->StopGraph();
    c->DeleteInputs();
    c->ReleaseRenderers();
    // The window must let go of the graph before it is deleted below.
    if (c->m_window && c->m_window->graph())
        c->m_window->SetGraph(nullptr);
    if (c->m_graph) {
        RemoveMsgReceiver(c->m_graph.get(), c);
        c->m_graph.reset();
    }
    c->m_built = false;
}

} // namespace quadrivo
