#ifndef QUADRIVOPREVIEW_H
#define QUADRIVOPREVIEW_H

// The camera preview library's one class, as the recorder and the library both see it.
// Its two data members are read directly by the recorder: their order and widths are
// fixed. No virtual functions and no destructor: the object and its buffer live until
// the process ends.
#include <qwindowdefs.h>
#include <QtGlobal>

#if defined(QUADRIVOPREVIEW_LIBRARY)
#define QUADRIVOPREVIEW_EXPORT Q_DECL_EXPORT
#else
#define QUADRIVOPREVIEW_EXPORT Q_DECL_IMPORT
#endif

class QUADRIVOPREVIEW_EXPORT QuadrivoPreview
{
public:
    // devName: 100 zero bytes, then the first camera's path when there is one.
    QuadrivoPreview();
    // The first camera's path (at most 99 bytes and the NUL) into name; false, name
    // untouched, without a camera.
    bool setDefaultDevName(char *name);
    // The modal camera chooser; afterwards devName holds the camera chosen last. Nothing
    // without a camera.
    void cameraPreview();
    // window: the native id of a window of this process.
    void initVideoWin(WId window);
    // Shares the other object's buffer.
    QuadrivoPreview &operator=(const QuadrivoPreview &other);

    char *devName;
    bool devExist;
};

#endif
