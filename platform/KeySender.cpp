/*
 * Works on the window in front through a display connection opened for each call and closed before
 * returning, apart from Qt's own. focusFrontWindow() picks the target and focuses it; sendKey()
 * types into whatever holds the focus, so a caller who needs the front window to take the key
 * focuses it first.
 */
#include "platform/KeySender.h"

#include "platform/XTestLibrary.h"

#include <QGuiApplication>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {
bool keySenderOnX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

KeySym keySenderSymbol(int virtualKey)
{
    switch (virtualKey) {
    case KeySender::PageUp:
        return XK_Page_Up;
    case KeySender::PageDown:
        return XK_Page_Down;
    default:
        return NoSymbol;
    }
}

Window keySenderActiveWindow(Display *display)
{
    // True asks only for an existing atom: None means no client ever named it, so the focus window
    // is used.
    const Atom active = XInternAtom(display, "_NET_ACTIVE_WINDOW", True);
    if (active != None) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char *data = nullptr;
        Window window = None;
        if (XGetWindowProperty(display, DefaultRootWindow(display), active, 0, 1, False,
                               XA_WINDOW, &type, &format, &count, &after, &data) == Success
            && data) {
            // Format 32 data comes as an array of longs, the size of a Window, so it can be read
            // directly.
            if (type == XA_WINDOW && format == 32 && count == 1)
                window = *reinterpret_cast<Window *>(data);
            XFree(data);
        }
        if (window != None)
            return window;
    }
    // Without a window manager the focus window is the one in front.
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    if (focus == PointerRoot || focus == DefaultRootWindow(display))
        return None;
    return focus;
}

// A window that went away between the question and the answer is no error of ours.
int keySenderIgnoreErrors(Display *, XErrorEvent *)
{
    return 0;
}
}

namespace KeySender {

bool focusFrontWindow()
{
    if (!keySenderOnX11())
        return false;
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    // The handler is shared by the whole process. XSync() below brings in the errors of these
    // requests before the previous one returns.
    const auto previous = XSetErrorHandler(keySenderIgnoreErrors);
    const Window window = keySenderActiveWindow(display);
    if (window != None) {
        XRaiseWindow(display, window);
        XSetInputFocus(display, window, RevertToParent, CurrentTime);
    }
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return window != None;
}

bool sendKey(int virtualKey)
{
    const KeySym symbol = keySenderSymbol(virtualKey);
    if (symbol == NoSymbol || !keySenderOnX11())
        return false;
    const XTestLibrary::Entries *xTest = XTestLibrary::entries();
    if (!xTest)
        return false;
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    const KeyCode code = XKeysymToKeycode(display, symbol);
    // Each step runs only if the one before succeeded, so no release goes out without a press.
    const bool sent = code != 0
                      && xTest->queryExtension(display, &eventBase, &errorBase, &major, &minor)
                      && xTest->fakeKeyEvent(display, code, True, CurrentTime)
                      && xTest->fakeKeyEvent(display, code, False, CurrentTime);
    // Makes the server take both events before the connection closes.
    XSync(display, False);
    XCloseDisplay(display);
    return sent;
}

}
