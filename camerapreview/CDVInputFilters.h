#ifndef QUADRIVO_CDVINPUTFILTERS_H
#define QUADRIVO_CDVINPUTFILTERS_H

#include "camerapreview/CLiveInputFilters.h"

#include <memory>

namespace quadrivo {

class CDXFilter;
class CDVCaptureFilter;
class CSmartTeeFilter;

// The input set of a DV camera: capture, splitter, decoder. No device of this system is
// a DV camera; the set is kept for the kind code that asks for it.
class CDVInputFilters : public CLiveInputFilters
{
public:
    CDVInputFilters(CDXGraph *graph, CLiveCapture *settings);
    ~CDVInputFilters() override;

    bool Build() override;
    int IsDVSource() const override { return 1; }
    CDXPin *CapturePin() override;
    CDXPin *PreviewPin() override;
    CDXPin *AudioPin() override;
    void ShowDevicePages() override;
    bool IsDeviceFilter(const void *filter) const override;
    void ReleaseFilters() override;

    void SetDVResolution();
    int dvResolution() const { return m_dvResolution; }

private:
    std::unique_ptr<CSmartTeeFilter> m_tee;
    std::unique_ptr<CDVCaptureFilter> m_capture;
    std::unique_ptr<CDXFilter> m_splitter;
    std::unique_ptr<CDXFilter> m_decoder;
    int m_dvResolution = 0;
};

} // namespace quadrivo

#endif
