/*
 * Builds small books in memory as one byte array with little-endian fields: a fixed header, a page
 * table, an area table, then pictures and sounds. book() lays this out, and the two offset
 * functions repeat its arithmetic so that a caller can overwrite a single field with putInt. A
 * change to the layout must be made in all three.
 */
#include "BookFixture.h"

#include <QBuffer>
#include <QImage>
#include <QtEndian>

namespace BookFixture {

namespace {
void appendInt(QByteArray &bytes, qint32 value)
{
    char raw[4];
    qToLittleEndian(value, raw);
    bytes.append(raw, 4);
}
} // namespace

// Writes in place and never grows the array, so offset + 4 must not pass its end.
void putInt(QByteArray &bytes, int offset, qint32 value)
{
    qToLittleEndian(value, bytes.data() + offset);
}

// 170 is 22 + 128 + five 4-byte fields. Page 1 of 2 starts at 170 + 8 + 28 = 206.
int pageEntryOffset(int pageCount, int page)
{
    return 170 + 4 * pageCount + 28 * page;
}

// areaIndex runs on across pages and does not restart at 0 for each.
int areaEntryOffset(int pageCount, int areaIndex)
{
    return 170 + 32 * pageCount + 28 * areaIndex;
}

QByteArray book(const QList<Page> &pages)
{
    const int n = pages.size();
    int areaCount = 0;
    for (const Page &p : pages)
        areaCount += p.areas.size();
    QByteArray tables(22, 'H');
    tables.append(QByteArray(128, 'B'));
    appendInt(tables, 7);
    appendInt(tables, 8);
    appendInt(tables, n);
    appendInt(tables, 11);
    appendInt(tables, 12);
    for (int k = 0; k < n; ++k)
        appendInt(tables, 100 + k);

    // Pictures and sounds follow the tables in page order.
    qint64 next = 170 + 32 * n + 28 * areaCount;
    QByteArray blobs;
    QByteArray areaTable;
    for (const Page &p : pages) {
        appendInt(tables, p.areas.size());
        appendInt(tables, 0);
        appendInt(tables, 3);
        appendInt(tables, p.size.width());
        appendInt(tables, p.size.height());
        // Taken before the picture is appended, so it points at its first byte; sounds work the
        // same way.
        appendInt(tables, qint32(next + blobs.size()));
        appendInt(tables, p.picture.size());
        blobs.append(p.picture);
        for (const Area &a : p.areas) {
            appendInt(areaTable, 0);
            appendInt(areaTable, a.inclusive.left());
            appendInt(areaTable, a.inclusive.top());
            appendInt(areaTable, a.inclusive.right());
            appendInt(areaTable, a.inclusive.bottom());
            appendInt(areaTable, qint32(next + blobs.size()));
            appendInt(areaTable, a.sound.size());
            blobs.append(a.sound);
        }
    }
    return tables + areaTable + blobs;
}

QByteArray silentFrames(int count, bool mono)
{
    QByteArray frame(417, '\0');
    frame[0] = char(0xFF);
    frame[1] = char(0xFB);
    frame[2] = char(0x90);
    frame[3] = char(mono ? 0xC4 : 0x04);
    QByteArray frames;
    frames.reserve(417 * count);
    for (int i = 0; i < count; ++i)
        frames.append(frame);
    return frames;
}

QByteArray picture(const QSize &size, const QColor &colour, const char *format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The first page's areas overlap from (150, 150) to (299, 199). Each sound has its own length, so
// it identifies its area: 10 frames give 4170, 4587 and 5004 bytes.
QList<Page> twoPageBook(int frames)
{
    Page first{QSize(1000, 1400), picture(QSize(100, 140), QColor(200, 40, 40)),
               {{QRect(QPoint(100, 100), QPoint(299, 199)), silentFrames(frames)},
                {QRect(QPoint(150, 150), QPoint(399, 249)), silentFrames(frames + 1)}}};
    Page second{QSize(1000, 1400), picture(QSize(100, 140), QColor(40, 40, 200)),
                {{QRect(QPoint(0, 0), QPoint(499, 699)), silentFrames(frames + 2)}}};
    return {first, second};
}

} // namespace BookFixture
