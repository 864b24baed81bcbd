#ifndef QUADRIVO_PREVIEWRESOURCES_H
#define QUADRIVO_PREVIEWRESOURCES_H

namespace quadrivo {

// Registers the chooser's pictures, which the library carries itself; once is enough.
void InitPreviewResources();

} // namespace quadrivo

#endif
