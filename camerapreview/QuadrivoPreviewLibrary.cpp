// What the shared library does when it is loaded.
#include "camerapreview/CLiveCapture.h"

namespace {
// The settings object lives from the library's load to its unload.
const bool settingsReady = (quadrivo::theLiveCapture(), true);
}
