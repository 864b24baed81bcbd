/*
 * Packs four characters into the 32-bit codes by which V4L2 names pixel formats, as compile-time
 * constants that can serve as case labels.
 */
#ifndef QUADRIVO_FOURCC_H
#define QUADRIVO_FOURCC_H

#include <QtGlobal>

namespace quadrivo {
namespace FourCC {

// The first character goes into the lowest byte: 'R', 'G', 'B', '4' gives 0x34424752. The quint8
// casts keep a negative char from spreading its sign into the higher bytes.
constexpr quint32 make(char a, char b, char c, char d)
{
    return quint32(quint8(a)) | (quint32(quint8(b)) << 8) | (quint32(quint8(c)) << 16)
           | (quint32(quint8(d)) << 24);
}

// V4L2 pixel formats the format choice tells apart.
constexpr quint32 RGB32 = make('R', 'G', 'B', '4');
constexpr quint32 BGR32 = make('B', 'G', 'R', '4');
constexpr quint32 XRGB32 = make('X', 'R', '2', '4');
constexpr quint32 XBGR32 = make('X', 'B', '2', '4');
constexpr quint32 ARGB32 = make('A', 'R', '2', '4');
constexpr quint32 ABGR32 = make('A', 'B', '2', '4');
constexpr quint32 RGB24 = make('R', 'G', 'B', '3');
constexpr quint32 BGR24 = make('B', 'G', 'R', '3');
constexpr quint32 RGB565 = make('R', 'G', 'B', 'P');
constexpr quint32 RGB555 = make('R', 'G', 'B', 'O');
constexpr quint32 YUYV = make('Y', 'U', 'Y', 'V');
constexpr quint32 UYVY = make('U', 'Y', 'V', 'Y');
constexpr quint32 MJPG = make('M', 'J', 'P', 'G');

} // namespace FourCC
} // namespace quadrivo

#endif
