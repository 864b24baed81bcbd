#ifndef QUADRIVO_CIMAGEGRABBERFILTER_H
#define QUADRIVO_CIMAGEGRABBERFILTER_H

#include "camerapreview/CDXFilter.h"

namespace quadrivo {

// "Image Grabber": passes frames on and keeps the newest. It is part of this library;
// tests can take it away to reach the path of a machine without it.
class CImageGrabberFilter : public CDXFilter
{
public:
    explicit CImageGrabberFilter(FilterGraph *graph);

    void SetDVSource(int dvSource);
    QImage lastFrame() const;

    static void setAvailable(bool available);   // tests
    static bool isAvailable();

protected:
    std::shared_ptr<BaseFilter> makeFilter() override;
};

} // namespace quadrivo

#endif
