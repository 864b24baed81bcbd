/*
 * Gives CPreviewController one interface to a capture source, whatever its concrete type. A source
 * overrides what it has, and the defaults stand for a missing pin, input or audio line, so callers
 * must test the pins for null. Graph and settings are plain pointers that are not deleted here;
 * both must stay alive while the source uses them.
 */
#ifndef QUADRIVO_CLIVEINPUTFILTERS_H
#define QUADRIVO_CLIVEINPUTFILTERS_H

#include "camerapreview/BaseFilter.h"

#include <QString>

namespace quadrivo {

class CDXGraph;
class CLiveCapture;
class FilterGraph;

// Puts the filters of one capture source into a graph and prepares them; answers the
// pins to connect. The base answers as a source with nothing.
class CLiveInputFilters
{
public:
    CLiveInputFilters(CDXGraph *graph, CLiveCapture *settings);
    virtual ~CLiveInputFilters();
    CLiveInputFilters(const CLiveInputFilters &) = delete;
    CLiveInputFilters &operator=(const CLiveInputFilters &) = delete;

    virtual bool Build() { return true; }
    // With a grabber in use, true sends CapturePin to the grabber and PreviewPin straight to the
    // video renderer; false puts the grabber between PreviewPin and the renderer.
    virtual bool HasVideoPortPin() const { return false; }
    // CPreviewController::CreateRenderers hands this value to the grabber unchanged.
    virtual int IsDVSource() const { return 0; }
    virtual CDXPin *CapturePin() { return nullptr; }
    virtual CDXPin *PreviewPin() { return nullptr; }
    virtual CDXPin *AudioPin() { return nullptr; }
    virtual int InputCount() const { return 0; }
    virtual QString InputName(int index) const { return QString(); }
    virtual int InputType(int index) const { return 0; }
    virtual void SelectInputByType(int type) {}
    virtual int VideoStandard() const { return 1; }
    virtual void SetVideoStandard(int kind) {}
    virtual quint32 AvailableStandards() const { return 0; }
    virtual int AudioLineCount() const { return 0; }
    virtual QString AudioLineName(int index) const { return QString(); }
    virtual void SelectAudioLine(int index) {}
    virtual void SetAudioMixLevel(double level) {}
    virtual void ShowDevicePages() {}
    virtual void Reserved() {}
    virtual void ShowTunerPages() {}
    virtual bool IsDeviceFilter(const void *filter) const { return false; }
    virtual void ReleaseFilters() {}

protected:
    FilterGraph *builder() const;

    CDXGraph *m_graph;
    CLiveCapture *m_settings;
};

} // namespace quadrivo

#endif
