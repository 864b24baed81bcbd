#ifndef MEDIAITEMKIT_H
#define MEDIAITEMKIT_H

#include "tests/items/ItemRecordBytes.h"
#include "tests/items/ShapeTestKit.h"

#include <QFile>
#include <QImage>
#include <QString>

// What the picture, animated picture and document item tests share: record texts, small
// picture files.

// A QString as a version-10 stream writes it: its byte length, then UTF-16 big-endian;
// a null text is the length 0xffffffff alone.
inline Bytes &text(Bytes &bytes, const QString &s)
{
    if (s.isNull())
        return bytes.i32(0xffffffffLL);
    bytes.i32(s.size() * 2);
    for (QChar c : s)
        bytes.i16(c.unicode());
    return bytes;
}

// A GIF of frames of one colour index each (0 black, 1 red, 2 green, 3 white), written
// out by hand: every pixel a literal code of 3 bits, the table cleared before it grows.
inline QByteArray gifBytes(int width, int height, const QList<int> &frames)
{
    QByteArray b("GIF89a");
    auto u16 = [&b](int v) { b.append(char(v & 0xff)).append(char((v >> 8) & 0xff)); };
    u16(width);
    u16(height);
    b.append(char(0xf1)).append(char(0)).append(char(0));
    b.append(QByteArray::fromHex("000000ff000000ff00ffffff"));
    b.append(QByteArray::fromHex("21ff0b4e45545343415045322e300301000000"));
    for (int colour : frames) {
        b.append(QByteArray::fromHex("21f904"));
        b.append(char(0)).append(char(10)).append(char(0)).append(char(0)).append(char(0));
        b.append(char(0x2c));
        u16(0);
        u16(0);
        u16(width);
        u16(height);
        b.append(char(0)).append(char(2));
        QByteArray data;
        quint32 acc = 0;
        int bits = 0;
        auto put = [&](int code) {
            acc |= quint32(code) << bits;
            bits += 3;
            while (bits >= 8) {
                data.append(char(acc & 0xff));
                acc >>= 8;
                bits -= 8;
            }
        };
        put(4);
        int run = 0;
        for (int i = 0; i < width * height; ++i) {
            if (run == 2) {
                put(4);
                run = 0;
            }
            put(colour);
            ++run;
        }
        put(5);
        if (bits > 0)
            data.append(char(acc & 0xff));
        for (int at = 0; at < data.size(); at += 255) {
            const QByteArray block = data.mid(at, 255);
            b.append(char(block.size())).append(block);
        }
        b.append(char(0));
    }
    b.append(char(0x3b));
    return b;
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A picture file of one colour.
inline bool writePicture(const QString &path, int width, int height,
                         const QColor &colour = QColor(200, 40, 40))
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image.save(path);
}

#endif
