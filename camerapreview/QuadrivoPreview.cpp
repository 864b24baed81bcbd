/*
 * Passes each call on to the functions of namespace quadrivo and holds only the name buffer and
 * the flag that those calls work with.
 */
#include "camerapreview/QuadrivoPreview.h"

#include "camerapreview/DeviceFunctions.h"
#include "camerapreview/PreviewFront.h"

#include <cstdlib>

QuadrivoPreview::QuadrivoPreview()
    : devName(static_cast<char *>(std::calloc(quadrivo::NameBufferBytes, 1))), devExist(false)
{
    devExist = setDefaultDevName(devName);
}

bool QuadrivoPreview::setDefaultDevName(char *name)
{
    return quadrivo::SetDefaultDevName(name);
}

void QuadrivoPreview::cameraPreview()
{
    quadrivo::RunCameraPreview(devName, devExist);
}

void QuadrivoPreview::initVideoWin(WId window)
{
    quadrivo::InitVideoWin(window);
}

QuadrivoPreview &QuadrivoPreview::operator=(const QuadrivoPreview &other)
{
    // Only the pointer is copied: a path written into the buffer shows in both objects, while each
    // keeps its own devExist.
    devName = other.devName;
    devExist = other.devExist;
    return *this;
}
