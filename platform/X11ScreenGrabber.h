#ifndef X11SCREENGRABBER_H
#define X11SCREENGRABBER_H

#include <QPoint>
#include <QRect>

#include <memory>

// Grabs an area of the X screen into a buffer of 32-bit pixels (blue, green, red, one
// unused byte; rows top first, no padding), through a shared-memory image when the
// server offers one. It keeps its own display connection, so it may be used from any
// one thread at a time.
class X11ScreenGrabber
{
public:
    X11ScreenGrabber();
    ~X11ScreenGrabber();

    // Opens $DISPLAY; false when no server answers.
    bool openDisplay();
    bool isOpen() const;
    // The root window in its own coordinates; empty without a display.
    QRect rootRect() const;

    // Prepares grabs of area, which must lie on the root window and the root must
    // hold 24 or 32 bits a pixel in blue-green-red order.
    bool mapArea(const QRect &area);
    void unmap();
    bool isMapped() const;
    // Refreshes the buffer from the screen; false when the grab failed (the buffer
    // then keeps the previous frame).
    bool grab();
    // width × height × 4 bytes, valid while mapped.
    uchar *pixels() const;
    QRect area() const;

    // The pointer in root coordinates; false when it cannot be read.
    bool pointerPosition(QPoint *position);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

#endif
