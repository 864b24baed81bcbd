#include "platform/DesktopGrab.h"

#include "platform/LargeImage.h"
#include "platform/X11ScreenGrabber.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QThread>
#include <QWindow>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>

#include <xcb/xcb.h>

namespace {
bool onX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

QRect primaryArea()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

// One grabber kept for the program's life: a fresh shared segment costs the server and
// us a page fault a page on first touch (two thousand for a 1920x1080 screen, hundreds
// of milliseconds on a virtual machine), a kept one costs only the copy. It is never
// deleted: at exit the server and the kernel let go of its connection and segment.
std::mutex s_grabberLock;
X11ScreenGrabber *s_grabber = nullptr;

void dropGrabber()
{
    delete s_grabber;
    s_grabber = nullptr;
}

QPixmap grabX11(const QRect &area)
{
    std::lock_guard<std::mutex> guard(s_grabberLock);
    // A kept connection knows the root's size from when it was opened; a screen that
    // grew since needs a new one.
    if (s_grabber && !s_grabber->rootRect().contains(area))
        dropGrabber();
    if (!s_grabber)
        s_grabber = new X11ScreenGrabber;
    if (!s_grabber->openDisplay()) {
        dropGrabber();
        return QPixmap();
    }
    const QRect wanted = area.intersected(s_grabber->rootRect());
    if (wanted.isEmpty())
        return QPixmap();
    if ((s_grabber->area() != wanted && !s_grabber->mapArea(wanted)) || !s_grabber->grab()) {
        // The next grab starts afresh.
        dropGrabber();
        return QPixmap();
    }
    // Blue, green, red, unused: the layout of QImage::Format_RGB32 on this machine.
    QImage frame = LargeImage::make(wanted.size(), QImage::Format_RGB32);
    const int rowBytes = wanted.width() * 4;
    if (frame.bytesPerLine() == rowBytes)
        std::memcpy(frame.bits(), s_grabber->pixels(), size_t(rowBytes) * wanted.height());
    else
        frame = QImage(s_grabber->pixels(), wanted.width(), wanted.height(), rowBytes, QImage::Format_RGB32).copy();
    return QPixmap::fromImage(std::move(frame), Qt::NoFormatConversion);
}

// xcb reports a window that no longer exists as an error reply, never by ending the
// program as Xlib's default handler would.
bool mapped(xcb_connection_t *connection, xcb_window_t window)
{
    xcb_get_window_attributes_reply_t *reply = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr);
    if (!reply)
        return false;
    const bool shown = reply->map_state != XCB_MAP_STATE_UNMAPPED;
    free(reply);
    return shown;
}
}

namespace DesktopGrab {

QPixmap grab(const QRect &area)
{
    const QRect wanted = area.isEmpty() ? primaryArea() : area;
    if (wanted.isEmpty())
        return QPixmap();
    if (onX11()) {
        const QPixmap picture = grabX11(wanted);
        if (!picture.isNull())
            return picture;
    }
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QPixmap();
    return screen->grabWindow(0, wanted.x(), wanted.y(), wanted.width(), wanted.height());
}

bool waitUntilUnmapped(QWindow *window, int timeoutMs)
{
    if (!window || !onX11())
        return true;
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return true;
    }
    const auto id = xcb_window_t(window->winId());
    QElapsedTimer clock;
    clock.start();
    bool gone = false;
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        gone = !mapped(connection, id);
        if (gone || clock.elapsed() >= timeoutMs)
            break;
        QThread::msleep(5);
    }
    xcb_disconnect(connection);
    return gone;
}

}
