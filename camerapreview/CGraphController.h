#ifndef QUADRIVO_CGRAPHCONTROLLER_H
#define QUADRIVO_CGRAPHCONTROLLER_H

#include "camerapreview/CMsgReceiver.h"
#include "camerapreview/CVideoWindow.h"

#include <QPointer>

#include <memory>

namespace quadrivo {

class CAudioRendererFilter;
class CDXGraph;
class CLiveCapture;
class CLiveInputFilters;
class CVideoRendererFilter;

// Builds, runs and dismantles one graph from the capture settings.
class CGraphController : public CMsgReceiver
{
public:
    CGraphController(CVideoWindow *window, CLiveCapture *settings);
    ~CGraphController() override;

    // Graph ended: stops it. Device lost: stops it when the lost filter is the input's.
    bool ReceiveMessage(long kind, quintptr first, quintptr second) override;
    virtual bool IsInputDeviceFilter(const void *filter) const;
    virtual bool ConnectStreams();
    // A DV set for device kind 0, the TV set for every other kind.
    virtual bool CreateInputs();
    virtual void DeleteInputs();
    virtual bool CreateRenderers();
    virtual void ReleaseRenderers();
    bool CreateGraph();

    void setSettings(CLiveCapture *settings) { m_settings = settings; }
    CLiveCapture *settings() const { return m_settings; }
    CVideoWindow *videoWindow() const { return m_window; }
    CDXGraph *graph() const { return m_graph.get(); }
    bool isBuilt() const { return m_built; }
    CLiveInputFilters *inputs() const { return m_inputs.get(); }
    CVideoRendererFilter *videoRenderer() const { return m_videoRenderer.get(); }
    CAudioRendererFilter *audioRenderer() const { return m_audioRenderer.get(); }

protected:
    void StopGraph();

    std::unique_ptr<CDXGraph> m_graph;
    QPointer<CVideoWindow> m_window;
    CLiveCapture *m_settings;
    bool m_built = false;
    std::unique_ptr<CLiveInputFilters> m_inputs;
    std::unique_ptr<CVideoRendererFilter> m_videoRenderer;
    std::unique_ptr<CAudioRendererFilter> m_audioRenderer;

    friend bool buildAndRun();
    friend void teardown(CGraphController *controller);
};

// The library-wide slot of the controller the chooser drives; not owned.
CGraphController *currentController();
void setCurrentController(CGraphController *controller);

// On the current controller: graph, inputs, renderers, connections, up to the first
// step that fails; when all succeed the graph is shown in the window and run. Answers
// whether all succeeded.
bool buildAndRun();
// Stops the graph (joining its capture thread), takes inputs and renderers out, hides
// the video and deletes the graph.
void teardown(CGraphController *controller);

} // namespace quadrivo

#endif
