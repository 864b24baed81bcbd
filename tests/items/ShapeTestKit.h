#ifndef SHAPETESTKIT_H
#define SHAPETESTKIT_H

#include "board/ItemClassTable.h"
#include "board/ToolContext.h"
#include "board/ezPaint.h"
#include "tests/board/ItemProbe.h"

#include <QDataStream>
#include <QImage>
#include <QPainter>

#include <cstring>
#include <functional>
#include <memory>

// What the shape item tests share: hand-built record bytes, pointer gestures, the tool
// factory and offscreen rendering.

// Big-endian bytes as a version-10 stream lays them down, written out by hand.
struct Bytes
{
    QByteArray b;

    Bytes &u8(int v) { b.append(char(v)); return *this; }
    Bytes &i16(int v) { return u8(v >> 8).u8(v); }
    Bytes &i32(qint64 v) { return i16(int(v >> 16)).i16(int(v)); }
    Bytes &f32(float f)
    {
        quint32 bits;
        std::memcpy(&bits, &f, 4);
        return i32(bits);
    }
    Bytes &f64(double d)
    {
        quint64 bits;
        std::memcpy(&bits, &d, 8);
        return i32(qint64(bits >> 32)).i32(qint64(bits & 0xffffffff));
    }
    Bytes &point(int x, int y) { return i32(x).i32(y); }
    Bytes &pointF(double x, double y) { return f64(x).f64(y); }
    Bytes &rect(int l, int t, int r, int bottom) { return i32(l).i32(t).i32(r).i32(bottom); }
    Bytes &raw(const QByteArray &bytes) { b.append(bytes); return *this; }
};

inline QByteArray recordOf(const ezPaint &item)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_4_4);
    item.writeTo(out);
    return bytes;
}

// The base part alone, which follows every class's own fields.
inline QByteArray baseRecordOf(const ezPaint &item)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_4_4);
    item.ezPaint::writeTo(out);
    return bytes;
}

// A fresh item of the type, made as the page reader makes one, read from the bytes.
inline std::unique_ptr<ezPaint> readItem(int type, const QByteArray &bytes,
                                         QDataStream::Status *status = nullptr)
{
    std::unique_ptr<ezPaint> item = ItemClassTable::create(type, ItemClassTable::StoreCreates);
    if (!item)
        return nullptr;
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_4_4);
    item->readFrom(in);
    if (status)
        *status = in.status();
    return item;
}

// The item the tool factory makes for a pen press at (x, y).
inline std::unique_ptr<ezPaint> pressTool(int tool, int x, int y, int penWidth = 2)
{
    ToolContext context;
    context.pressX = x;
    context.pressY = y;
    PenStyle style;
    style.penWidth = penWidth;
    return ItemClassTable::createForTool(tool, context, style, false);
}

inline bool feed(ezPaint &item, QEvent::Type type, int x, int y)
{
    QMouseEvent event = mouse(type, x, y);
    return item.creationInput(&event);
}

inline bool feed(ezPaint &item, QEvent::Type type, const QPoint &p)
{
    return feed(item, type, p.x(), p.y());
}

// Press at from, move to to, release there; the release's answer.
inline bool dragOut(ezPaint &item, const QPoint &from, const QPoint &to)
{
    feed(item, QEvent::MouseButtonPress, from);
    feed(item, QEvent::MouseMove, to);
    return feed(item, QEvent::MouseButtonRelease, to);
}

// A whole resize gesture by a handle: press, the moves, release at the last one.
inline bool resizeBy(ezPaint &item, bool corner, int handle, const QVector<QPoint> &moves)
{
    auto send = [&](QEvent::Type type, const QPoint &p) {
        QMouseEvent event = mouse(type, p.x(), p.y());
        return corner ? item.cornerResizeEvent(&event, handle) : item.edgeResizeEvent(&event, handle);
    };
    send(QEvent::MouseButtonPress, QPoint());
    for (const QPoint &p : moves)
        send(QEvent::MouseMove, p);
    return send(QEvent::MouseButtonRelease, moves.isEmpty() ? QPoint() : moves.last());
}

inline bool moveHandle(ezPaint &item, bool corner, int handle, const QPoint &p)
{
    QMouseEvent event = mouse(QEvent::MouseMove, p.x(), p.y());
    return corner ? item.cornerResizeEvent(&event, handle) : item.edgeResizeEvent(&event, handle);
}

inline void pressHandle(ezPaint &item, bool corner, int handle)
{
    QMouseEvent event = mouse(QEvent::MouseButtonPress, 0, 0);
    corner ? item.cornerResizeEvent(&event, handle) : item.edgeResizeEvent(&event, handle);
}

// The item painted on white, unshifted.
inline QImage render(ezPaint &item, int width = 800, int height = 600)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    item.paint(&painter, 0, 0);
    return image;
}

inline bool isRed(QRgb c)
{
    return qRed(c) > 180 && qGreen(c) < 110 && qBlue(c) < 110;
}

inline bool isWhite(QRgb c)
{
    return c == qRgb(255, 255, 255);
}

inline bool isInk(QRgb c)
{
    return qRed(c) < 100 && qGreen(c) < 100 && qBlue(c) < 100;
}

// Bounding rectangle of the pixels that pass the test; null when none does.
inline QRect pixelsWhere(const QImage &image, const std::function<bool(QRgb)> &test,
                         const QRect &within = QRect())
{
    const QRect area = within.isNull() ? image.rect() : within & image.rect();
    QRect found;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (test(image.pixel(x, y)))
                found |= QRect(x, y, 1, 1);
        }
    }
    return found;
}

inline int countWhere(const QImage &image, const std::function<bool(QRgb)> &test,
                      const QRect &within)
{
    int n = 0;
    const QRect area = within & image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            n += test(image.pixel(x, y)) ? 1 : 0;
    }
    return n;
}

// Kinds of the records after the root, in order.
inline QVector<int> recordKindsOf(const ezPaint &item)
{
    QVector<int> kinds;
    for (int i = 1; i < item.history().count(); ++i)
        kinds << item.history().record(i)->kind;
    return kinds;
}

#endif
