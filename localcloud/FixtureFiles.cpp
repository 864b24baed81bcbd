/*
 * Produces the bytes that get served: a seeded byte pattern, striped PNG pictures, and zip
 * archives with stored entries and their checksums. Each result depends on the arguments alone, so
 * equal arguments give equal bytes. A FixtureFile either holds its bytes or has them computed by
 * pattern when slice is called. The one piece of shared state is the checksum table, which is
 * filled on first use.
 */
#include "localcloud/FixtureFiles.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QtEndian>

// A held file is clipped at its end by mid(), but a generated one is not: pattern() computes as
// many bytes as it is asked for, even past generatedSize. Callers keep from + length within
// size().
QByteArray FixtureFile::slice(qint64 from, qint64 length) const
{
    if (generatedSize >= 0)
        return FixtureFiles::pattern(seed, from, length);
    return bytes.mid(int(from), int(length));
}

namespace FixtureFiles {

// Each byte depends on the seed and its absolute position only, so a range that starts at 1000
// matches the same stretch of the whole file.
QByteArray pattern(quint32 seed, qint64 from, qint64 length)
{
    QByteArray out(int(length), Qt::Uninitialized);
    for (qint64 i = 0; i < length; ++i) {
        const quint64 at = quint64(from + i);
        // at * 131 alone repeats every 256 bytes; the at >> 9 term shifts the values once per 512.
        // With seed 1, position 0 gives 7 and position 512 gives 7 + 17 = 24, so a block put in
        // the wrong place can show.
        out[int(i)] = char((at * 131u + seed * 7u + (at >> 9) * 17u) & 0xffu);
    }
    return out;
}

QByteArray picture(int width, int height, quint32 seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    // The hue wraps at 360: seed 1 gives 47, seed 8 gives 376 % 360 = 16.
    const QColor base = QColor::fromHsv(int(seed * 47u % 360u), 140, 220);
    const QRgb light = base.rgb();
    const QRgb dark = base.darker(130).rgb();
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        // Pixels with the same x + y share a colour, which makes diagonal stripes 12 steps wide;
        // the seed also shifts where they begin.
        for (int x = 0; x < width; ++x)
            line[x] = ((x + y + int(seed)) / 12) % 2 == 0 ? light : dark;
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG", 90);   // light compression: the set is built at every start
    return png;
}

// The CRC-32 that zip uses, one table lookup per byte. Empty input gives 0.
quint32 crc32(const QByteArray &bytes)
{
    static quint32 table[256];
    // A local static is initialised once, even with several threads calling, so the table is
    // complete before the loop below reads it. The bool exists just to trigger that.
    static const bool ready = [] {
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
        return true;
    }();
    Q_UNUSED(ready);
    quint32 crc = 0xffffffffu;
    for (const char b : bytes)
        crc = table[(crc ^ quint8(b)) & 0xffu] ^ (crc >> 8);
    return crc ^ 0xffffffffu;
}

namespace {

// Zip fields are little-endian whatever the host's byte order is.
void put16(QByteArray &out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void put32(QByteArray &out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

}

// Local headers and data go straight to out while the matching central records collect in
// directory, which must follow the last entry. Sizes and offsets are 32 bits and the entry count
// 16, so the archive has to stay within those.
QByteArray zip(const QList<QPair<QString, QByteArray>> &entries)
{
    QByteArray out;
    QByteArray directory;
    for (const auto &entry : entries) {
        const QByteArray name = entry.first.toUtf8();
        const QByteArray &data = entry.second;
        const quint32 crc = crc32(data);
        // Taken before the local header is written, because the central record must point at that
        // header's first byte.
        const quint32 offset = quint32(out.size());
        const quint16 utf8Names = 0x0800;

        put32(out, 0x04034b50);
        put16(out, 20);
        put16(out, utf8Names);
        put16(out, 0);           // stored
        put16(out, 0);           // time
        put16(out, 0x21);        // 1980-01-01
        put32(out, crc);
        // Compressed and uncompressed size, equal because the entry is stored.
        put32(out, quint32(data.size()));
        put32(out, quint32(data.size()));
        put16(out, quint16(name.size()));
        put16(out, 0);
        out += name;
        out += data;

        put32(directory, 0x02014b50);
        put16(directory, 20);
        put16(directory, 20);
        put16(directory, utf8Names);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0x21);
        put32(directory, crc);
        put32(directory, quint32(data.size()));
        put32(directory, quint32(data.size()));
        put16(directory, quint16(name.size()));
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put32(directory, 0);
        put32(directory, offset);
        directory += name;
    }
    // Read before the directory is appended; afterwards out.size() would be the directory's end.
    const quint32 directoryOffset = quint32(out.size());
    out += directory;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, quint16(entries.size()));
    put16(out, quint16(entries.size()));
    put32(out, quint32(directory.size()));
    put32(out, directoryOffset);
    put16(out, 0);
    return out;
}

}
