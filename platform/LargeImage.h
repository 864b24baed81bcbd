#ifndef LARGEIMAGE_H
#define LARGEIMAGE_H

#include <QImage>
#include <QSize>

// Screen-size pictures in memory the kernel may back with huge pages. Fresh memory is
// mapped a page at a time as it is first written; for an 8 MB picture that is two
// thousand page faults, which on a virtual machine cost more than the drawing itself.
// Smaller pictures, and any allocation that fails, come out as plain QImages.
namespace LargeImage {

// An uninitialised picture, as QImage(size, format) would be.
QImage make(const QSize &size, QImage::Format format);

}

#endif
