#ifndef QUADRIVO_CANALOGINPUTFILTERS_H
#define QUADRIVO_CANALOGINPUTFILTERS_H

#include "camerapreview/CLiveInputFilters.h"
#include "camerapreview/InputChoices.h"

#include <memory>

namespace quadrivo {

class CAudioCaptureFilter;
class CCrossbarRoutes;
class COverlayMixerFilter;
class CSmartTeeFilter;
class CVideoCaptureFilter;

// The input set of every camera that is not DV: capture filter, its inputs as routes,
// standard, format, a tee for the preview and the audio device.
class CAnalogInputFilters : public CLiveInputFilters
{
public:
    static constexpr long VFW_S_NOPREVIEWPIN = 0x4027E;

    CAnalogInputFilters(CDXGraph *graph, CLiveCapture *settings);
    ~CAnalogInputFilters() override;

    bool Build() override;
    bool HasVideoPortPin() const override;
    CDXPin *CapturePin() override;
    CDXPin *PreviewPin() override;
    CDXPin *AudioPin() override;
    int InputCount() const override;
    QString InputName(int index) const override;
    int InputType(int index) const override;
    void SelectInputByType(int type) override;
    int VideoStandard() const override;
    void SetVideoStandard(int kind) override;
    quint32 AvailableStandards() const override;
    int AudioLineCount() const override;
    QString AudioLineName(int index) const override;
    void SelectAudioLine(int index) override;
    void SetAudioMixLevel(double level) override;
    void ShowDevicePages() override;
    bool IsDeviceFilter(const void *filter) const override;
    void ReleaseFilters() override;

    // The format to set: the best ranked capability, else the current format. Null
    // without a device. Free it with FreeMediaType.
    MediaType *ChooseCaptureFormat() const;
    void ApplyCaptureFormat();
    bool hasPreviewPin() const { return m_hasPreviewPin; }
    CCrossbarRoutes *routes() const { return m_routes.get(); }
    BaseFilter *captureFilter() const;

protected:
    CaptureDevice *device() const;

private:
    long ProbePreview();
    void FindAnalogVideoInput();
    void ConnectCaptureToTee();

    std::unique_ptr<CSmartTeeFilter> m_tee;
    std::unique_ptr<CVideoCaptureFilter> m_videoCapture;
    std::unique_ptr<CAudioCaptureFilter> m_audioCapture;
    std::unique_ptr<COverlayMixerFilter> m_overlayMixer;
    bool m_hasPreviewPin = true;
    std::unique_ptr<CCrossbarRoutes> m_routes;
    bool m_builderReady = false;
};

} // namespace quadrivo

#endif
