#ifndef STROKEPNGDECODER_H
#define STROKEPNGDECODER_H

#include <QImage>

#include <cstddef>

// A quick decoder for the one kind of PNG stroke pictures are stored as: 8-bit RGBA, not
// interlaced, holding only IHDR, pHYs, IDAT and IEND, every check word right. Anything
// else, damaged or merely unusual, gives a null image, and the caller reads it through
// Qt instead, so every input ends up as Qt reads it. Qt's reader costs more per picture
// than a small stroke picture costs to inflate.
class StrokePngDecoder
{
public:
    // The PNG at `png`, from its signature to the end of its IEND chunk and nothing
    // after, as Qt reads it (ARGB32, same pixels and resolution); null when not that kind.
    static QImage decode(const char *png, size_t size);
};

#endif
