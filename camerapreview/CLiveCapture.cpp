#include "camerapreview/CLiveCapture.h"

namespace quadrivo {

CLiveCapture &theLiveCapture()
{
    static CLiveCapture settings;
    return settings;
}

} // namespace quadrivo
