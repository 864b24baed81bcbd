/*
 * Keeps two screen-size buffers as globals, a picture and a byte stencil with its size in front,
 * and remakes either when it no longer matches ScreenWidth x ScreenHeight. Stencil users take the
 * size from eraseMaskBufferSize() and the bytes from eraseMaskBufferBytes().
 */
#include "board/EraseBuffers.h"

#include "main/ProgramGlobals.h"

#include <cstring>
#include <limits>

QImage EraseScratchImage;
QByteArray EraseMaskBuffer;

namespace {
const int HeaderBytes = 4;

bool stencilFits(int width, int height)
{
    if (width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF)
        return false;
    // Counted in 64 bits: 65535 x 65535 is 4294836225, beyond int, and makeStencil() multiplies in
    // int after this check.
    return qint64(width) * height <= std::numeric_limits<int>::max() - 64 - HeaderBytes;
}

void makeStencil(int width, int height)
{
    EraseMaskBuffer.clear();
    if (!stencilFits(width, height))
        return;
    EraseMaskBuffer = QByteArray(HeaderBytes + width * height, char(1));
    const quint16 words[2] = {quint16(width), quint16(height)};
    std::memcpy(EraseMaskBuffer.data(), words, sizeof(words));
}

QSize stencilHeader()
{
    if (EraseMaskBuffer.size() < HeaderBytes)
        return QSize();
    quint16 words[2];
    std::memcpy(words, EraseMaskBuffer.constData(), sizeof(words));
    return QSize(words[0], words[1]);
}

void makeScratch(int width, int height)
{
    EraseScratchImage = QImage();
    if (width > 0 && height > 0) {
        EraseScratchImage = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
        EraseScratchImage.fill(0);
    }
}
}

void makeEraseBuffers(int width, int height)
{
    makeScratch(width, height);
    makeStencil(width, height);
}

QImage &eraseScratchImage()
{
    // A picture that fits comes back with its old pixels; only a remade one is transparent.
    if (EraseScratchImage.size() != QSize(ScreenWidth, ScreenHeight)
        || EraseScratchImage.format() != QImage::Format_ARGB32_Premultiplied)
        makeScratch(ScreenWidth, ScreenHeight);
    return EraseScratchImage;
}

void ensureEraseMaskBuffer()
{
    // A stencil of the right size keeps its erased bytes.
    if (eraseMaskBufferSize() != QSize(ScreenWidth, ScreenHeight))
        makeStencil(ScreenWidth, ScreenHeight);
}

QSize eraseMaskBufferSize()
{
    const QSize size = stencilHeader();
    // A header of 1920 x 1080 needs 2073600 bytes after it.
    if (size.isEmpty()
        || EraseMaskBuffer.size() - HeaderBytes < qint64(size.width()) * size.height())
        return QSize();
    return size;
}

uchar *eraseMaskBufferBytes()
{
    if (eraseMaskBufferSize().isEmpty())
        return nullptr;
    // The pointer holds until the stencil is remade or emptied.
    return reinterpret_cast<uchar *>(EraseMaskBuffer.data()) + HeaderBytes;
}

void resetEraseBuffers()
{
    EraseScratchImage = QImage();
    EraseMaskBuffer.clear();
}
