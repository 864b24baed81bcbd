/*
 * Decodes one plain kind of PNG, 8-bit RGBA without interlacing, into an ARGB32 image, and answers
 * a null image for anything else so that the caller can fall back on another decoder. The chunks
 * are walked and checked first, which yields the size and the places of the compressed data. That
 * data is inflated in one go into a buffer kept per thread; then each row is unfiltered in place,
 * top to bottom, and converted into the image. The order matters because a row's filter may refer
 * to the finished row above it.
 */
#include "items/StrokePngDecoder.h"

#include <QtEndian>

#include <cstdlib>
#include <cstring>
#include <vector>

#include <libdeflate.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
const uchar StrokePngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
const int StrokePngChannels = 4;
// Larger pictures are left to Qt, which knows its own limits; strokes are far smaller.
const quint32 StrokePngMaxSide = 16384;
// 16,777,216 pixels: 16384 by 1024 just passes, 16384 by 1025 does not.
const quint64 StrokePngMaxPixels = quint64(1) << 24;
const size_t StrokePngKeptScratch = size_t(1) << 20;

quint32 strokePngWord(const uchar *at)
{
    return qFromBigEndian<quint32>(at);
}

// Per thread, so pool threads reuse their buffers from picture to picture.
struct StrokePngScratch
{
    libdeflate_decompressor *inflater = nullptr;
    std::vector<uchar> joined;
    std::vector<uchar> rows;
    // Holds nothing but zeros and stands in for the row above the first one.
    std::vector<uchar> zeroRow;

    ~StrokePngScratch()
    {
        if (inflater)
            libdeflate_free_decompressor(inflater);
    }
};

StrokePngScratch &strokePngScratch()
{
    static thread_local StrokePngScratch scratch;
    // A failed allocation is tried again at the next picture; until then strokePngInflate refuses.
    if (!scratch.inflater)
        scratch.inflater = libdeflate_alloc_decompressor();
    return scratch;
}

// The data pieces point into the caller's PNG bytes, so a layout must not outlive them.
struct StrokePngLayout
{
    quint32 width = 0;
    quint32 height = 0;
    bool hasResolution = false;
    int dotsPerMeterX = 0;
    int dotsPerMeterY = 0;
    // IDAT data, in order; usually one piece.
    std::vector<std::pair<const uchar *, size_t>> data;
};

bool strokePngHeader(const uchar *d, quint32 length, StrokePngLayout &layout)
{
    if (length != 13)
        return false;
    layout.width = strokePngWord(d);
    layout.height = strokePngWord(d + 4);
    // In order: 8 bits per channel, colour type RGBA, the standard compression and filter methods,
    // and no interlacing. The row arithmetic below relies on all five.
    const bool plainRgba = d[8] == 8 && d[9] == 6 && d[10] == 0 && d[11] == 0 && d[12] == 0;
    return plainRgba && layout.width > 0 && layout.height > 0
           && layout.width <= StrokePngMaxSide && layout.height <= StrokePngMaxSide
           && quint64(layout.width) * layout.height <= StrokePngMaxPixels;
}

// Only a resolution in metres that Qt takes as it stands.
bool strokePngResolution(const uchar *d, quint32 length, StrokePngLayout &layout)
{
    // The ninth byte is the unit, 1 meaning per metre. A second resolution chunk is refused rather
    // than choosing between the two.
    if (length != 9 || d[8] != 1 || layout.hasResolution)
        return false;
    const quint32 x = strokePngWord(d);
    const quint32 y = strokePngWord(d + 4);
    // The image takes its resolution as a signed int, so larger values would not fit.
    if (x == 0 || y == 0 || x > 0x7fffffffu || y > 0x7fffffffu)
        return false;
    layout.hasResolution = true;
    layout.dotsPerMeterX = int(x);
    layout.dotsPerMeterY = int(y);
    return true;
}

// Walks the chunks; false for any chunk, order or check word off the plain kind.
bool strokePngChunks(const uchar *png, size_t size, StrokePngLayout &layout)
{
    if (size < 8 || memcmp(png, StrokePngSignature, 8) != 0)
        return false;
    size_t at = 8;
    bool first = true;
    // Twelve bytes are the length, type and check word of a chunk without data. The position never
    // passes the size, so the unsigned subtraction cannot wrap.
    while (size - at >= 12) {
        const quint32 length = strokePngWord(png + at);
        // Comparing with what remains, instead of adding the length to the position, avoids
        // overflow.
        if (length > 0x7fffffffu || size - at - 12 < length)
            return false;
        const uchar *type = png + at + 4;
        const uchar *data = type + 4;
        const quint32 crc = strokePngWord(data + length);
        // The check word covers the type and the data but not the length field, hence the extra 4.
        if (libdeflate_crc32(0, type, length + 4) != crc)
            return false;
        at += 12 + size_t(length);
        const bool isHeader = memcmp(type, "IHDR", 4) == 0;
        // Refuses both a first chunk that is not the header and a second header later on.
        if (first != isHeader)
            return false;
        first = false;
        if (isHeader) {
            if (!strokePngHeader(data, length, layout))
                return false;
        } else if (memcmp(type, "IDAT", 4) == 0) {
            layout.data.emplace_back(data, length);
        } else if (!layout.data.empty()) {
            // The data is one run, and the end chunk the last bytes.
            return memcmp(type, "IEND", 4) == 0 && length == 0 && at == size;
        } else if (memcmp(type, "pHYs", 4) == 0) {
            if (!strokePngResolution(data, length, layout))
                return false;
        } else {
            return false;
        }
    }
    // The bytes ran out before an end chunk.
    return false;
}

#if defined(__SSE2__)
// One pixel of four bytes, widened to 16-bit lanes.
__m128i strokePngLoadPixel(const uchar *at)
{
    quint32 v;
    memcpy(&v, at, 4);
    return _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(v)), _mm_setzero_si128());
}

// The lanes must already be within 0 to 255, since packing saturates instead of wrapping.
void strokePngStorePixel(uchar *at, __m128i widened)
{
    const quint32 v = quint32(_mm_cvtsi128_si32(_mm_packus_epi16(widened, widened)));
    memcpy(at, &v, 4);
}

__m128i strokePngAbs16(__m128i x)
{
    // The shift gives -1 for negative lanes and 0 for others; flipping the bits and subtracting -1
    // then negates, so -5 becomes 4 and then 5.
    const __m128i negative = _mm_srai_epi16(x, 15);
    return _mm_sub_epi16(_mm_xor_si128(x, negative), negative);
}

__m128i strokePngPick(__m128i mask, __m128i yes, __m128i no)
{
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

// A pixel at a time, its four bytes at once: each pixel needs the one before it undone.
void strokePngPaethRow(uchar *row, const uchar *prior, size_t bytes)
{
    // a is the pixel to the left and c the one above it; both are zero before the first pixel of a
    // row.
    __m128i a = _mm_setzero_si128();
    __m128i c = _mm_setzero_si128();
    for (size_t i = 0; i < bytes; i += StrokePngChannels) {
        const __m128i b = strokePngLoadPixel(prior + i);
        const __m128i x = strokePngLoadPixel(row + i);
        const __m128i bc = _mm_sub_epi16(b, c);
        const __m128i ac = _mm_sub_epi16(a, c);
        // The distances of a, b and c from the estimate a + b - c, found without computing it.
        // With a = 10, b = 20 and c = 12 they are 8, 2 and 6, so b is the predictor. The sums can
        // reach 510 either way, which is why the lanes are 16 bits wide.
        const __m128i pa = strokePngAbs16(bc);
        const __m128i pb = strokePngAbs16(ac);
        const __m128i pc = strokePngAbs16(_mm_add_epi16(bc, ac));
        const __m128i least = _mm_min_epi16(pc, _mm_min_epi16(pa, pb));
        // Ties go to a, then b, then c.
        const __m128i predictor = strokePngPick(_mm_cmpeq_epi16(least, pa), a,
                                                strokePngPick(_mm_cmpeq_epi16(least, pb), b, c));
        // Filters work modulo 256, so the byte-wise addition is meant to wrap.
        a = _mm_and_si128(_mm_add_epi8(x, predictor), _mm_set1_epi16(0xff));
        strokePngStorePixel(row + i, a);
        c = b;
    }
}

void strokePngAverageRow(uchar *row, const uchar *prior, size_t bytes)
{
    __m128i a = _mm_setzero_si128();
    for (size_t i = 0; i < bytes; i += StrokePngChannels) {
        const __m128i b = strokePngLoadPixel(prior + i);
        const __m128i x = strokePngLoadPixel(row + i);
        // The sum of a and b may reach 510 and needs the wide lanes. The half is rounded down, 3
        // and 4 giving 3, whereas the SSE2 byte average would round up.
        a = _mm_and_si128(_mm_add_epi16(x, _mm_srli_epi16(_mm_add_epi16(a, b), 1)),
                          _mm_set1_epi16(0xff));
        strokePngStorePixel(row + i, a);
    }
}
#else
uchar strokePngPaeth(int a, int b, int c)
{
    const int pa = std::abs(b - c);
    const int pb = std::abs(a - c);
    const int pc = std::abs(a + b - 2 * c);
    if (pa <= pb && pa <= pc)
        return uchar(a);
    return uchar(pb <= pc ? b : c);
}

void strokePngPaethRow(uchar *row, const uchar *prior, size_t bytes)
{
    const size_t bpp = StrokePngChannels;
    // With nothing to the left, the predictor reduces to the byte above.
    for (size_t i = 0; i < bpp; ++i)
        row[i] = uchar(row[i] + prior[i]);
    for (size_t i = bpp; i < bytes; ++i)
        row[i] = uchar(row[i] + strokePngPaeth(row[i - bpp], prior[i], prior[i - bpp]));
}

void strokePngAverageRow(uchar *row, const uchar *prior, size_t bytes)
{
    const size_t bpp = StrokePngChannels;
    // The missing left neighbour counts as zero, leaving half of the byte above.
    for (size_t i = 0; i < bpp; ++i)
        row[i] = uchar(row[i] + (prior[i] >> 1));
    for (size_t i = bpp; i < bytes; ++i)
        row[i] = uchar(row[i] + ((row[i - bpp] + prior[i]) >> 1));
}
#endif

// Undoes one row's filter in place; `prior` is the row above, already undone (zeros for
// the first row).
bool strokePngUnfilterRow(int filter, uchar *row, const uchar *prior, size_t bytes)
{
    const size_t bpp = StrokePngChannels;
    switch (filter) {
    case 0:
        return true;
    case 1:
        // The first pixel has no left neighbour and stays as stored. Running forward matters, as
        // each byte adds one already undone.
        for (size_t i = bpp; i < bytes; ++i)
            row[i] = uchar(row[i] + row[i - bpp]);
        return true;
    case 2:
        for (size_t i = 0; i < bytes; ++i)
            row[i] = uchar(row[i] + prior[i]);
        return true;
    case 3:
        strokePngAverageRow(row, prior, bytes);
        return true;
    case 4:
        strokePngPaethRow(row, prior, bytes);
        return true;
    // An unknown filter byte makes the whole picture refused.
    default:
        return false;
    }
}

// RGBA bytes to ARGB32 words: red and blue change places in each little-endian word.
void strokePngToArgb(const uchar *from, QRgb *to, quint32 width)
{
    for (quint32 x = 0; x < width; ++x) {
        quint32 v;
        memcpy(&v, from + size_t(x) * StrokePngChannels, 4);
        // Reading as little-endian makes the result the same on any machine: bytes 11 22 33 44
        // become 0x44332211 and leave as 0x44112233.
        v = qFromLittleEndian(v);
        to[x] = (v & 0xff00ff00u) | ((v >> 16) & 0xffu) | ((v & 0xffu) << 16);
    }
}

bool strokePngInflate(StrokePngScratch &scratch, const StrokePngLayout &layout, size_t expected)
{
    // There is at least one piece, because strokePngChunks succeeds only after it has met image
    // data.
    const uchar *in = layout.data.front().first;
    size_t inSize = layout.data.front().second;
    // The pieces form a single zlib stream that may be cut anywhere, so several must be joined
    // before inflating; a single piece is read where it lies.
    if (layout.data.size() > 1) {
        scratch.joined.clear();
        for (const auto &piece : layout.data)
            scratch.joined.insert(scratch.joined.end(), piece.first, piece.first + piece.second);
        in = scratch.joined.data();
        inSize = scratch.joined.size();
    }
    if (!scratch.inflater)
        return false;
    scratch.rows.resize(expected);
    size_t used = 0;
    // Exactly the rows, from exactly the data: anything short, long or trailing is Qt's.
    const libdeflate_result result = libdeflate_zlib_decompress_ex(
        scratch.inflater, in, inSize, scratch.rows.data(), expected, &used, nullptr);
    // With no place given for the output size, the library itself fails unless the rows are filled
    // exactly; the second test refuses bytes left after the stream.
    return result == LIBDEFLATE_SUCCESS && used == inSize;
}
}

QImage StrokePngDecoder::decode(const char *png, size_t size)
{
    StrokePngLayout layout;
    if (!strokePngChunks(reinterpret_cast<const uchar *>(png), size, layout))
        return QImage();
    const size_t rowBytes = size_t(layout.width) * StrokePngChannels;
    StrokePngScratch &scratch = strokePngScratch();
    struct ShrinkAfter
    {
        StrokePngScratch &scratch;
        ~ShrinkAfter()
        {
            // A rare large picture leaves no large buffers behind on the pool's threads.
            if (scratch.rows.capacity() > StrokePngKeptScratch)
                std::vector<uchar>().swap(scratch.rows);
            if (scratch.joined.capacity() > StrokePngKeptScratch)
                std::vector<uchar>().swap(scratch.joined);
        }
    } shrinkAfter{scratch};
    // Each row has one filter byte before its pixels: 10 by 3 pixels take (40 + 1) * 3 = 123
    // bytes. The size limits in the header check keep this product small.
    if (!strokePngInflate(scratch, layout, (rowBytes + 1) * layout.height))
        return QImage();
    QImage image(int(layout.width), int(layout.height), QImage::Format_ARGB32);
    if (image.isNull())
        return QImage();
    // Grows only when a wider picture comes; a longer row of zeros serves narrower ones as well.
    if (scratch.zeroRow.size() < rowBytes)
        scratch.zeroRow.assign(rowBytes, 0);
    const uchar *prior = scratch.zeroRow.data();
    for (quint32 y = 0; y < layout.height; ++y) {
        uchar *row = scratch.rows.data() + y * (rowBytes + 1);
        if (!strokePngUnfilterRow(row[0], row + 1, prior, rowBytes))
            return QImage();
        strokePngToArgb(row + 1, reinterpret_cast<QRgb *>(image.scanLine(int(y))), layout.width);
        // The scratch row keeps its undone RGBA bytes, which the next row's filter needs; the
        // converted pixels would have the wrong channel order.
        prior = row + 1;
    }
    if (layout.hasResolution) {
        image.setDotsPerMeterX(layout.dotsPerMeterX);
        image.setDotsPerMeterY(layout.dotsPerMeterY);
    }
    return image;
}
