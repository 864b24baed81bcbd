/*
 * Reads the tables of a book file front to back: fixed header, one list, page entries, then the
 * areas of each page. The helpers share one stream, so each must leave it exactly where the next
 * begins. Everything goes into a local book that replaces the caller's only after the last check.
 */
#include "bookplayer/AbkBook.h"

#include <QDataStream>
#include <QFile>

#include <climits>

namespace {
bool spanInside(qint32 offset, qint32 length, qint64 size)
{
    // Added in 64 bits, as two large 32-bit values would overflow. An empty span ending exactly at
    // the file's end passes.
    return offset >= 0 && length >= 0 && qint64(offset) + length <= size;
}

QPolygon outline(qint32 left, qint32 top, qint32 right, qint32 bottom)
{
    // Right and bottom are inclusive in the file: left 10 and right 19 give corners at 10 and 20,
    // ten wide. readAreas() refuses INT_MAX beforehand because of the + 1.
    return QPolygon({QPoint(left, top), QPoint(right + 1, top), QPoint(right + 1, bottom + 1),
                     QPoint(left, bottom + 1)});
}

bool readPages(QDataStream &in, quint32 n, QList<BookPage> &pages)
{
    pages.reserve(int(n));
    for (quint32 k = 0; k < n; ++k) {
        BookPage page;
        qint32 discarded = 0;
        in >> page.areaCount >> discarded >> page.storedValue >> page.pageWidth
            >> page.pageHeight >> page.pictureOffset >> page.pictureLength;
        pages.append(page);
    }
    return in.status() == QDataStream::Ok;
}

bool readAreas(QDataStream &in, qint64 size, QList<BookPage> &pages)
{
    // The budget shrinks page by page, so the area counts together can't claim more bytes than the
    // file has left.
    qint64 left = size - in.device()->pos();
    for (BookPage &page : pages) {
        if (page.areaCount < 0 || qint64(page.areaCount) * AbkBook::AreaEntrySize > left)
            return false;
        left -= qint64(page.areaCount) * AbkBook::AreaEntrySize;
        for (qint32 a = 0; a < page.areaCount; ++a) {
            qint32 discarded = 0, l = 0, t = 0, r = 0, b = 0, offset = 0, length = 0;
            in >> discarded >> l >> t >> r >> b >> offset >> length;
            if (r == INT_MAX || b == INT_MAX || !spanInside(offset, length, size))
                return false;
            page.areas.append(outline(l, t, r, b));
            page.soundOffsets.append(offset);
            page.soundLengths.append(length);
        }
        if (in.status() != QDataStream::Ok)
            return false;
    }
    return true;
}
} // namespace

AbkBook::Result AbkBook::load(const QString &path, AbkBook &book)
{
    book = AbkBook();
    QFile file(path);
    if (!file.exists())
        return Result::Missing;
    if (!file.open(QIODevice::ReadOnly))
        return Result::Missing;
    const qint64 size = file.size();
    if (size < HeaderSize)
        return Result::Damaged;
    QDataStream in(&file);
    in.setByteOrder(QDataStream::LittleEndian);

    AbkBook read;
    // 22 bytes here, 128 skipped and five 4-byte integers add up to the 170 of HeaderSize.
    read.headerBytes = file.read(22);
    in.skipRawData(128);
    qint32 discarded = 0, count = 0, a = 0, b = 0;
    in >> discarded >> discarded >> count >> a >> b;
    const quint32 n = quint32(count);
    // A page takes 4 bytes in listC and 28 in the page table, hence 32: a 490-byte file has 320
    // after the header and room for 10 pages at most. A negative count becomes a huge unsigned one
    // and meets the same limit.
    if (in.status() != QDataStream::Ok || n > quint64(size - HeaderSize) / 32)
        return Result::Damaged;
    read.listA = {a};
    read.listB = {b};
    read.listC.reserve(int(n));
    for (quint32 k = 0; k < n; ++k) {
        qint32 value = 0;
        in >> value;
        read.listC.append(value);
    }
    if (in.status() != QDataStream::Ok || !readPages(in, n, read.pages)
        || !readAreas(in, size, read.pages))
        return Result::Damaged;
    for (const BookPage &page : qAsConst(read.pages)) {
        if (!spanInside(page.pictureOffset, page.pictureLength, size))
            return Result::Damaged;
    }
    book = std::move(read);
    return Result::Loaded;
}
