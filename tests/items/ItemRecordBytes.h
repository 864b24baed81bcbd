#ifndef ITEMRECORDBYTES_H
#define ITEMRECORDBYTES_H

#include "board/ezPaint.h"

#include <QBuffer>
#include <QDataStream>
#include <QImage>

// Building item records by hand, big-endian as a version-10 stream lays them down, and
// writing and reading items the way page files do.
struct RecordBytes
{
    QByteArray b;

    RecordBytes &u8(int v) { b.append(char(v)); return *this; }
    RecordBytes &i16(int v) { return u8(v >> 8).u8(v); }
    RecordBytes &i32(qint64 v) { return i16(int(v >> 16)).i16(int(v)); }
    RecordBytes &point(int x, int y) { return i32(x).i32(y); }
    RecordBytes &raw(const QByteArray &bytes) { b.append(bytes); return *this; }
    // A picture is Qt's own form: a marker, then a PNG.
    RecordBytes &image(const QImage &picture)
    {
        QByteArray out;
        QDataStream s(&out, QIODevice::WriteOnly);
        s.setVersion(QDataStream::Qt_4_4);
        s << picture;
        return raw(out);
    }
    // The base record, as the base writes it for this item.
    RecordBytes &base(const ezPaint &item)
    {
        QByteArray out;
        QDataStream s(&out, QIODevice::WriteOnly);
        s.setVersion(QDataStream::Qt_4_4);
        item.ezPaint::writeTo(s);
        return raw(out);
    }
};

inline QByteArray writtenRecord(const ezPaint &item)
{
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s.setVersion(QDataStream::Qt_4_4);
    item.writeTo(s);
    return out;
}

// Reads bytes into an item of that record format; the stream status, and the bytes left.
inline QDataStream::Status readRecord(ezPaint &item, const QByteArray &bytes, int format = 1024,
                                      qint64 *left = nullptr)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream s(&buffer);
    s.setVersion(QDataStream::Qt_4_4);
    item.setRecordFormat(format);
    item.readFrom(s);
    if (left)
        *left = buffer.bytesAvailable();
    return s.status();
}

#endif
