/*
 * Wraps two capture filters that are both looked up among the video input devices by the path
 * stored at construction; they differ in the filter class they ask for.
 */
#include "camerapreview/CVideoCaptureFilter.h"

#include "camerapreview/DeviceFunctions.h"

namespace quadrivo {

CVideoCaptureFilter::CVideoCaptureFilter(FilterGraph *graph, const QString &devicePath)
    : CDXFilter(graph, FilterClass::VideoCapture, QStringLiteral("Video Capture")),
      m_path(devicePath)
{
}

std::shared_ptr<BaseFilter> CVideoCaptureFilter::makeFilter()
{
    // The lookup waits until the filter is wanted, so constructing the wrapper searches for
    // nothing.
    return FindDeviceFilter(DeviceCategory::VideoInput, m_path, FilterClass::VideoCapture);
}

CDVCaptureFilter::CDVCaptureFilter(FilterGraph *graph, const QString &devicePath)
    : CDXFilter(graph, FilterClass::DVCapture, QStringLiteral("DV Capture")), m_path(devicePath)
{
}

std::shared_ptr<BaseFilter> CDVCaptureFilter::makeFilter()
{
    return FindDeviceFilter(DeviceCategory::VideoInput, m_path, FilterClass::DVCapture);
}

} // namespace quadrivo
