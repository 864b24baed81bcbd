#ifndef QUADRIVO_PREVIEWFRONT_H
#define QUADRIVO_PREVIEWFRONT_H

#include <qwindowdefs.h>

namespace quadrivo {

class CVideoWindow;

// What the exported class does, for the library's own callers and tests.
// The first camera's path into buffer; false, buffer untouched, without a camera.
bool SetDefaultDevName(char *buffer);
// The chooser, modal, when a camera is present; returns once its preview has stopped.
void RunCameraPreview(char *devName, bool devExist);
// Keeps a video window for that window of this process in the library-wide slot.
void InitVideoWin(WId window);
CVideoWindow *libraryVideoWindow();

} // namespace quadrivo

#endif
