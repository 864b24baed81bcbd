/*
 * Rounds large pictures up to whole huge pages and hands the memory to a QImage, which owns it
 * from then on.
 */
#include "platform/LargeImage.h"

#include <cstdlib>
#include <limits>

#include <sys/mman.h>

namespace {
const size_t LargeImageHugePage = size_t(2) << 20;

void largeImageFree(void *pixels)
{
    std::free(pixels);
}
}

namespace LargeImage {

QImage make(const QSize &size, QImage::Format format)
{
    if (size.isEmpty() || format == QImage::Format_Invalid)
        return QImage(size, format);
    const int depth = QImage(1, 1, format).depth();
    // Lines are padded to 32 bits: 5 pixels of 24 bits are 120 bits, giving 16 bytes.
    const qint64 bytesPerLine = ((qint64(size.width()) * depth + 31) / 32) * 4;
    const qint64 bytes = bytesPerLine * size.height();
    if (bytes < qint64(LargeImageHugePage) || bytesPerLine > std::numeric_limits<int>::max())
        return QImage(size, format);
    const size_t length = (size_t(bytes) + LargeImageHugePage - 1) & ~(LargeImageHugePage - 1);
    void *pixels = nullptr;
    if (posix_memalign(&pixels, LargeImageHugePage, length) != 0)
        return QImage(size, format);
    // Only advice: without huge pages the memory is mapped as usual.
    madvise(pixels, length, MADV_HUGEPAGE);
    // QImage calls largeImageFree() with pixels when the last copy sharing them goes.
    return QImage(static_cast<uchar *>(pixels), size.width(), size.height(), int(bytesPerLine), format,
                  largeImageFree, pixels);
}

}
