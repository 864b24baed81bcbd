#include "camerapreview/PreviewResources.h"

#include <QtGlobal>

// Outside any namespace: the resource's registration function is declared where this
// is written.
static void registerPreviewPictures()
{
    Q_INIT_RESOURCE(quadrivopreview);
}

namespace quadrivo {

void InitPreviewResources()
{
    static const bool registered = (registerPreviewPictures(), true);
    Q_UNUSED(registered)
}

} // namespace quadrivo
