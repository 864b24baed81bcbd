#ifndef QUADRIVO_CVIDEOCAPTUREFILTER_H
#define QUADRIVO_CVIDEOCAPTUREFILTER_H

#include "camerapreview/CDXFilter.h"

namespace quadrivo {

// "Video Capture": the camera found by its device path.
class CVideoCaptureFilter : public CDXFilter
{
public:
    CVideoCaptureFilter(FilterGraph *graph, const QString &devicePath);
    const QString &devicePath() const { return m_path; }

protected:
    std::shared_ptr<BaseFilter> makeFilter() override;

private:
    QString m_path;
};

// "DV Capture": a DV camera found by its device path.
class CDVCaptureFilter : public CDXFilter
{
public:
    CDVCaptureFilter(FilterGraph *graph, const QString &devicePath);

protected:
    std::shared_ptr<BaseFilter> makeFilter() override;

private:
    QString m_path;
};

} // namespace quadrivo

#endif
