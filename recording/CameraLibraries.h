#ifndef CAMERALIBRARIES_H
#define CAMERALIBRARIES_H

#include <qwindowdefs.h>

class QuadrivoCapture;
class QuadrivoPreview;

// The camera preview and camera capture libraries bring FFmpeg and the two hundred
// libraries it needs with them. The program does not link them: the module CameraEntry,
// which does, is loaded the first time a camera is asked about and stays loaded (the
// preview object lives to the end of the process). A missing module or entry point
// leaves its table empty: no camera.
struct CameraPreviewLibrary
{
    QuadrivoPreview *(*create)() = nullptr;
    void (*initVideoWin)(QuadrivoPreview *, WId) = nullptr;
    void (*choose)(QuadrivoPreview *) = nullptr;
    bool loaded() const { return create && initVideoWin && choose; }
};

struct CameraCaptureLibrary
{
    QuadrivoCapture *(*create)() = nullptr;
    void (*destroy)(QuadrivoCapture *) = nullptr;
    void (*initVideoWin)(QuadrivoCapture *, WId) = nullptr;
    void (*setDevice)(QuadrivoCapture *, bool, const char *) = nullptr;
    bool (*start)(QuadrivoCapture *, const char *) = nullptr;
    void (*stop)(QuadrivoCapture *) = nullptr;
    bool loaded() const { return create && destroy && initVideoWin && setDevice && start && stop; }
};

// Loaded on the first call (GUI thread), the same tables afterwards.
const CameraPreviewLibrary &cameraPreviewLibrary();
const CameraCaptureLibrary &cameraCaptureLibrary();

// Ends a capture object through the library that made it.
struct CameraCaptureDelete
{
    void operator()(QuadrivoCapture *capture) const;
};

#endif
