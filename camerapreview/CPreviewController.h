#ifndef QUADRIVO_CPREVIEWCONTROLLER_H
#define QUADRIVO_CPREVIEWCONTROLLER_H

#include "camerapreview/CGraphController.h"

namespace quadrivo {

class CDXFilter;
class CImageGrabberFilter;
struct CDXPin;

// The chooser's controller: the input's preview through the image grabber (when the
// settings ask for it) to the video renderer.
class CPreviewController : public CGraphController
{
public:
    CPreviewController(CVideoWindow *window, CLiveCapture *settings);
    ~CPreviewController() override;

    bool ConnectStreams() override;
    // Without the grabber, while the settings ask for it, no preview is built.
    bool CreateRenderers() override;
    void ReleaseRenderers() override;

    CImageGrabberFilter *grabber() const { return m_grabber.get(); }
    CDXFilter *aviDecompressor() const { return m_aviDecompressor.get(); }
    CDXFilter *nullRenderer() const { return m_nullRenderer.get(); }

private:
    bool ConnectToGrabber(CDXPin *pin);

    std::unique_ptr<CImageGrabberFilter> m_grabber;
    std::unique_ptr<CDXFilter> m_aviDecompressor;
    std::unique_ptr<CDXFilter> m_nullRenderer;
};

} // namespace quadrivo

#endif
