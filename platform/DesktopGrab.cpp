#include "platform/DesktopGrab.h"

#include "platform/X11ScreenGrabber.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QThread>
#include <QWindow>

#include <cstdlib>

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

QPixmap grabX11(const QRect &area)
{
    X11ScreenGrabber grabber;
    if (!grabber.openDisplay())
        return QPixmap();
    const QRect wanted = area.intersected(grabber.rootRect());
    if (wanted.isEmpty() || !grabber.mapArea(wanted) || !grabber.grab())
        return QPixmap();
    // Blue, green, red, unused: the layout of QImage::Format_RGB32 on this machine.
    const QImage frame(grabber.pixels(), wanted.width(), wanted.height(), wanted.width() * 4,
                       QImage::Format_RGB32);
    return QPixmap::fromImage(frame.copy(), Qt::NoFormatConversion);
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
