/*
 * Holds one shared filter graph, controls its playback and passes its end events on as messages.
 * Run and Stop do not touch the state field, which the caller keeps; Release sets it back to
 * Stopped. Create refuses to replace a graph, while Attach releases the old one first.
 */
#include "camerapreview/CDXGraph.h"

#include <QWidget>

namespace quadrivo {

CDXGraph::~CDXGraph()
{
    Release();
}

bool CDXGraph::Create()
{
    if (m_graph)
        return false;
    m_graph = std::make_shared<FilterGraph>();
    return true;
}

void CDXGraph::Release()
{
    if (!m_graph)
        return;
    // Others may still hold the graph through sharedBuilder, so it is hidden and detached from its
    // windows before this reference goes.
    m_graph->setVisible(false);
    m_graph->setNotifyWindow(nullptr, 0);
    m_graph->setOwner(nullptr);
    m_graph.reset();
    state = Stopped;
}

bool CDXGraph::Attach(const std::shared_ptr<FilterGraph> &graph)
{
    Release();
    m_graph = graph;
    return true;
}

void CDXGraph::HandleEvents()
{
    long code = 0;
    // The graph is tested on each round because a receiver may release it during the broadcast.
    while (m_graph && m_graph->nextEvent(&code)) {
        if (code == EC_COMPLETE || code == EC_USERABORT || code == EC_ERRORABORT)
            Broadcast(this, MSG_GRAPH_ENDED, 0, 0);
    }
}

bool CDXGraph::Run()
{
    return m_graph && m_graph->Run();
}

void CDXGraph::Stop()
{
    if (m_graph)
        m_graph->Stop();
}

bool AttachVideoWindow(CDXGraph *graph, QWidget *window)
{
    FilterGraph *g = graph ? graph->builder() : nullptr;
    if (!g)
        return false;
    g->setVisible(false);
    g->setOwner(window);
    g->setWindowPosition(window ? QRect(QPoint(0, 0), window->rect().size()) : QRect());
    g->setVisible(window != nullptr);
    return true;
}

} // namespace quadrivo
