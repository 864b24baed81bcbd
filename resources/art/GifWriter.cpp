/*
 * Builds the GIF in memory: header, one colour table shared by the frames, the looping block, then
 * each frame with its control block, position and pixel data. palette and cubeIndex must number
 * the colours alike, since the pixel data holds just the indexes. pixelCodes gives one run of
 * bytes per frame, which animatedGif cuts into the short blocks the format wants.
 */
#include "GifWriter.h"

#include <QVector>

namespace {

const int Transparent = 0;

// GIF stores numbers low byte first: 300 becomes 0x2c, 0x01. Bits above the sixteenth are dropped.
void put16(QByteArray &out, int value)
{
    out.append(char(value & 0xff));
    out.append(char((value >> 8) & 0xff));
}

QVector<QRgb> palette()
{
    QVector<QRgb> colours(256, qRgb(0, 0, 0));
    // Index 0 is kept for transparency; the 216 cube colours take 1 to 216 and the rest stay
    // black.
    int i = 1;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                colours[i++] = qRgb(r * 51, g * 51, b * 51);
    return colours;
}

int cubeIndex(QRgb c)
{
    if (qAlpha(c) < 128)
        return Transparent;
    // Rounds to the nearest of the six steps of 51: 76 gives 1 and 77 gives 2. White is then 1 +
    // 180 + 30 + 5 = 216.
    const auto level = [](int v) { return (v + 25) / 51; };
    return 1 + level(qRed(c)) * 36 + level(qGreen(c)) * 6 + level(qBlue(c));
}

// LZW data that only ever sends single pixels, clearing the table before the code
// size would grow: larger than real compression, but valid for every reader.
QByteArray pixelCodes(const QImage &frame)
{
    const int clear = 256, end = 257, bits = 9;
    QByteArray bytes;
    quint32 buffer = 0;
    int filled = 0;
    const auto emitCode = [&](int code) {
        // Codes are packed from the lowest bit up; what does not fill a byte waits in buffer for
        // the next code.
        buffer |= quint32(code) << filled;
        filled += bits;
        while (filled >= 8) {
            bytes.append(char(buffer & 0xff));
            buffer >>= 8;
            filled -= 8;
        }
    };
    int sinceClear = 0;
    emitCode(clear);
    const QImage argb = frame.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            // A reader adds a table entry for each code after the first. From 258, 250 pixels
            // bring it to 507, still below the 512 at which codes would widen to 10 bits.
            if (sinceClear == 250) {
                emitCode(clear);
                sinceClear = 0;
            }
            emitCode(cubeIndex(row[x]));
            ++sinceClear;
        }
    }
    emitCode(end);
    if (filled > 0)
        bytes.append(char(buffer & 0xff));
    return bytes;
}

}

QByteArray animatedGif(const QList<QImage> &frames, int delayCentiseconds)
{
    QByteArray out("GIF89a");
    // Without frames the result is a 1 x 1 GIF holding no picture.
    const QSize size = frames.isEmpty() ? QSize(1, 1) : frames.first().size();
    put16(out, size.width());
    put16(out, size.height());
    out.append(char(0xf7)).append(char(0)).append(char(0));
    for (QRgb c : palette())
        out.append(char(qRed(c))).append(char(qGreen(c))).append(char(qBlue(c)));
    // The length is given because the block contains zero bytes, at which a plain C string would
    // end.
    out.append("\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    for (const QImage &frame : frames) {
        out.append("\x21\xf9\x04", 3);
        // Without the restore, an earlier frame would show through the transparent pixels of the
        // next.
        out.append(char((2 << 2) | 1));   // restore to background, transparent index
        put16(out, delayCentiseconds);
        out.append(char(Transparent)).append(char(0));
        out.append(char(0x2c));
        put16(out, 0);
        put16(out, 0);
        // The first frame's size is written for each frame while pixelCodes follows the frame's
        // own, so the frames must be equally large.
        put16(out, size.width());
        put16(out, size.height());
        out.append(char(0));
        // Eight bits per pixel fixes the clear code 256, the end code 257 and the 9-bit start that
        // pixelCodes uses.
        out.append(char(8));
        const QByteArray data = pixelCodes(frame);
        // A block's length is a single byte, hence at most 255 bytes each; the zero length after
        // the loop ends the frame's data.
        for (int at = 0; at < data.size(); at += 255) {
            const QByteArray block = data.mid(at, 255);
            out.append(char(block.size())).append(block);
        }
        out.append(char(0));
    }
    out.append(char(0x3b));
    return out;
}
