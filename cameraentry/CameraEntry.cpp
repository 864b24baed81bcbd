// The camera libraries' plain entry points, in a small module of their own: the desktop
// loads this module (and with it the two camera libraries and FFmpeg) the first time a
// camera is asked about, and the libraries keep the interface their other callers link.
#include "camerapreview/QuadrivoPreview.h"
#include "encoder/QuadrivoCapture.h"

#define CAMERAENTRY_EXPORT extern "C" __attribute__((visibility("default")))

CAMERAENTRY_EXPORT QuadrivoPreview *quadrivoPreviewCreate()
{
    return new QuadrivoPreview;
}

CAMERAENTRY_EXPORT void quadrivoPreviewInitVideoWin(QuadrivoPreview *preview, WId window)
{
    preview->initVideoWin(window);
}

CAMERAENTRY_EXPORT void quadrivoPreviewChoose(QuadrivoPreview *preview)
{
    preview->cameraPreview();
}

CAMERAENTRY_EXPORT QuadrivoCapture *quadrivoCaptureCreate()
{
    return new QuadrivoCapture;
}

CAMERAENTRY_EXPORT void quadrivoCaptureDestroy(QuadrivoCapture *capture)
{
    delete capture;
}

CAMERAENTRY_EXPORT void quadrivoCaptureInitVideoWin(QuadrivoCapture *capture, WId window)
{
    capture->initVideoWin(window);
}

CAMERAENTRY_EXPORT void quadrivoCaptureSetDevice(QuadrivoCapture *capture, bool exist, const char *name)
{
    capture->setDevExist(exist);
    capture->setDevName(name);
}

CAMERAENTRY_EXPORT bool quadrivoCaptureStart(QuadrivoCapture *capture, const char *fileName)
{
    capture->initLiveCap(fileName);
    return capture->cameraCapture();
}

CAMERAENTRY_EXPORT void quadrivoCaptureStop(QuadrivoCapture *capture)
{
    capture->stopCameraCapture();
}
