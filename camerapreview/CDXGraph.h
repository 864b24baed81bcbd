#ifndef QUADRIVO_CDXGRAPH_H
#define QUADRIVO_CDXGRAPH_H

#include "camerapreview/CMsgStation.h"
#include "camerapreview/FilterGraph.h"

#include <memory>

class QWidget;

namespace quadrivo {

// Owns one filter graph; its controller is its receiver.
class CDXGraph : public CMsgStation
{
public:
    enum State { Stopped = 0, Running = 2 };

    CDXGraph() = default;
    ~CDXGraph() override;

    virtual bool Create();                    // false when a graph exists already
    virtual void Release();
    virtual bool Attach(const std::shared_ptr<FilterGraph> &graph);

    // Takes every waiting event; completion and aborts become MSG_GRAPH_ENDED.
    void HandleEvents();

    bool Run();                               // false without a graph
    void Stop();

    FilterGraph *builder() const { return m_graph.get(); }
    std::shared_ptr<FilterGraph> sharedBuilder() const { return m_graph; }
    int state = Stopped;

private:
    std::shared_ptr<FilterGraph> m_graph;
};

// Shows graph's video in window (null: hides it and gives up the owner). False without
// a graph.
bool AttachVideoWindow(CDXGraph *graph, QWidget *window);

} // namespace quadrivo

#endif
