/*
 * Copies a rectangle of the root window into a pixel buffer, with two ways of holding it. mapArea
 * first tries a shared-memory image that the server writes directly, then falls back to fetching
 * an image per grab and copying it into plain. A valid area marks the mapped state, and shared
 * tells grab and pixels which buffer is in use. The display must be opened before mapping, and a
 * new mapping releases the old one.
 */
#include "platform/X11ScreenGrabber.h"

#include "platform/X11ErrorTrap.h"

#include <QByteArray>
#include <QDebug>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstring>
#include <vector>

namespace {
// These masks put blue in the lowest byte of a pixel, which comes first in memory in little-endian
// order.
bool isBlueGreenRed(const Visual *visual, int bitsPerPixel)
{
    return bitsPerPixel == 32 && visual->red_mask == 0xff0000 && visual->green_mask == 0xff00
        && visual->blue_mask == 0xff;
}
}

struct X11ScreenGrabber::Private
{
    Display *display = nullptr;
    QRect area;
    // Set only while a shared mapping is active; the fallback leaves it null.
    XImage *image = nullptr;
    XShmSegmentInfo shm{};
    bool shared = false;
    std::vector<uchar> plain;   // the buffer when the server offers no shared memory
};

X11ScreenGrabber::X11ScreenGrabber()
    : d(new Private)
{
}

X11ScreenGrabber::~X11ScreenGrabber()
{
    // The segment is detached through the connection, so it has to go before the display closes.
    unmap();
    if (d->display) {
        X11ErrorTrap::forget(d->display);
        XCloseDisplay(d->display);
    }
}

bool X11ScreenGrabber::openDisplay()
{
    if (d->display)
        return true;
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    d->display = XOpenDisplay(nullptr);
    if (!d->display)
        return false;
    // Registered right away, so that a failed attach or grab shows up as an error code instead of
    // ending the process.
    X11ErrorTrap::watch(d->display);
    return true;
}

bool X11ScreenGrabber::isOpen() const
{
    return d->display != nullptr;
}

QRect X11ScreenGrabber::rootRect() const
{
    if (!d->display)
        return QRect();
    const int screen = DefaultScreen(d->display);
    return QRect(0, 0, DisplayWidth(d->display, screen), DisplayHeight(d->display, screen));
}

bool X11ScreenGrabber::mapArea(const QRect &area)
{
    unmap();
    // The old mapping is already gone here, so a rejected area leaves nothing mapped.
    if (!d->display || area.isEmpty() || !rootRect().contains(area))
        return false;
    const int screen = DefaultScreen(d->display);
    Visual *visual = DefaultVisual(d->display, screen);
    const int depth = DefaultDepth(d->display, screen);
    if (depth != 24 && depth != 32)
        return false;

    // An error left from earlier requests would make a good attach look failed.
    X11ErrorTrap::clear(d->display);
    if (XShmQueryExtension(d->display)) {
        XImage *image = XShmCreateImage(d->display, visual, depth, ZPixmap, nullptr, &d->shm,
                                        area.width(), area.height());
        // Callers rely on unpadded rows: an area 100 pixels wide must give exactly 400 bytes a
        // line, otherwise the fallback is used.
        if (image && isBlueGreenRed(visual, image->bits_per_pixel)
            && image->bytes_per_line == area.width() * 4) {
            d->shm.shmid = shmget(IPC_PRIVATE, size_t(image->bytes_per_line) * area.height(),
                                  IPC_CREAT | 0600);
            if (d->shm.shmid >= 0) {
                d->shm.shmaddr = image->data = static_cast<char *>(shmat(d->shm.shmid, nullptr, 0));
                d->shm.readOnly = False;
                // shmat reports failure as -1, not as null.
                const bool attached = image->data != reinterpret_cast<char *>(-1)
                    && XShmAttach(d->display, &d->shm);
                // XShmAttach merely queues the request. The round trip brings back any error, and
                // the server has attached by the time the segment is marked for removal.
                XSync(d->display, False);
                shmctl(d->shm.shmid, IPC_RMID, nullptr);   // gone once both sides detach
                if (attached && X11ErrorTrap::lastError(d->display) == 0) {
                    d->image = image;
                    d->shared = true;
                    d->area = area;
                    return true;
                }
                if (image->data != reinterpret_cast<char *>(-1))
                    shmdt(image->data);
            }
        }
        if (image) {
            // XDestroyImage frees the data pointer, which here belongs to shared memory and not to
            // the heap.
            image->data = nullptr;
            XDestroyImage(image);
        }
    }
    // A remote or restricted server: plain image requests into our own buffer.
    XImage *probeImage = XGetImage(d->display, RootWindow(d->display, screen), area.x(), area.y(),
                                   1, 1, AllPlanes, ZPixmap);
    // One pixel is enough to learn the pixel layout and whether the root can be read at all.
    const bool usable = probeImage && isBlueGreenRed(visual, probeImage->bits_per_pixel);
    if (probeImage)
        XDestroyImage(probeImage);
    if (!usable)
        return false;
    d->plain.assign(size_t(area.width()) * area.height() * 4, 0);
    d->area = area;
    return true;
}

void X11ScreenGrabber::unmap()
{
    if (d->image) {
        // The server detaches first, and the sync makes sure it has done so before the local
        // mapping goes.
        XShmDetach(d->display, &d->shm);
        XSync(d->display, False);
        shmdt(d->shm.shmaddr);
        d->image->data = nullptr;
        XDestroyImage(d->image);
        d->image = nullptr;
    }
    d->shared = false;
    d->plain.clear();
    d->plain.shrink_to_fit();
    d->area = QRect();
}

bool X11ScreenGrabber::isMapped() const
{
    // A default QRect is invalid, so resetting area is what unmaps as far as callers can tell.
    return d->area.isValid();
}

bool X11ScreenGrabber::grab()
{
    if (!isMapped())
        return false;
    const Window root = RootWindow(d->display, DefaultScreen(d->display));
    X11ErrorTrap::clear(d->display);
    if (d->shared) {
        const bool ok = XShmGetImage(d->display, root, d->image, d->area.x(), d->area.y(), AllPlanes);
        // XShmGetImage waits for its reply, so an error from it is already recorded.
        return ok && X11ErrorTrap::lastError(d->display) == 0;
    }
    XImage *image = XGetImage(d->display, root, d->area.x(), d->area.y(), d->area.width(),
                              d->area.height(), AllPlanes, ZPixmap);
    if (!image)
        return false;
    const int rowBytes = d->area.width() * 4;
    // Copied by row because the fetched image may pad its lines, while plain holds exactly width *
    // 4 bytes for each.
    for (int row = 0; row < d->area.height(); ++row)
        std::memcpy(d->plain.data() + size_t(row) * rowBytes,
                    image->data + size_t(row) * image->bytes_per_line, rowBytes);
    XDestroyImage(image);
    return true;
}

uchar *X11ScreenGrabber::pixels() const
{
    if (d->shared)
        return reinterpret_cast<uchar *>(d->image->data);
    // A grab rewrites the same buffer, so the pointer stays good until unmap or the next mapArea.
    return d->plain.empty() ? nullptr : const_cast<uchar *>(d->plain.data());
}

QRect X11ScreenGrabber::area() const
{
    return d->area;
}

bool X11ScreenGrabber::pointerPosition(QPoint *position)
{
    if (!d->display)
        return false;
    Window rootReturn = 0, child = 0;
    int rootX = 0, rootY = 0, winX = 0, winY = 0;
    unsigned int mask = 0;
    const Window root = RootWindow(d->display, DefaultScreen(d->display));
    // False also when the pointer is on another screen of the display.
    if (!XQueryPointer(d->display, root, &rootReturn, &child, &rootX, &rootY, &winX, &winY, &mask))
        return false;
    *position = QPoint(rootX, rootY);
    return true;
}
