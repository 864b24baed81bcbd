/*
 * Wraps the image grabber for a graph; one process-wide flag decides whether makeFilter supplies a
 * filter or null.
 */
#include "camerapreview/CImageGrabberFilter.h"

namespace quadrivo {

namespace {
bool s_available = true;
}

CImageGrabberFilter::CImageGrabberFilter(FilterGraph *graph)
    : CDXFilter(graph, FilterClass::ImageGrabber, QStringLiteral("Image Grabber"))
{
}

void CImageGrabberFilter::setAvailable(bool available)
{
    s_available = available;
}

bool CImageGrabberFilter::isAvailable()
{
    return s_available;
}

std::shared_ptr<BaseFilter> CImageGrabberFilter::makeFilter()
{
    return s_available ? BaseFilter::create(FilterClass::ImageGrabber) : nullptr;
}

void CImageGrabberFilter::SetDVSource(int dvSource)
{
    if (m_filter)
        m_filter->dvSource = dvSource;
}

QImage CImageGrabberFilter::lastFrame() const
{
    // Until a filter exists the caller gets a null QImage, so test isNull() before using the
    // result.
    return m_filter ? m_filter->lastFrame : QImage();
}

} // namespace quadrivo
