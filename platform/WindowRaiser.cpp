/*
 * Searches the X window tree for a title over a short-lived connection of its own, then maps and
 * raises the match. Siblings are compared before the search goes deeper, so a match near the root
 * beats a nested one.
 */
#include "platform/WindowRaiser.h"

#include <QGuiApplication>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {
// Window managers put top-level windows a frame or two below the root.
const int MaxDepth = 3;

// Prefers the UTF-8 _NET_WM_NAME and falls back to the older WM_NAME; a window with neither gives
// an empty string. The length 1024 counts 32-bit units, so up to 4096 bytes are read.
QString titleOf(Display *display, Window window)
{
    const Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    QString title;
    if (XGetWindowProperty(display, window, netWmName, 0, 1024, False, utf8, &type, &format,
                           &count, &after, &data) == Success && data) {
        title = QString::fromUtf8(reinterpret_cast<const char *>(data), int(count));
        XFree(data);
        return title;
    }
    char *name = nullptr;
    if (XFetchName(display, window, &name) && name) {
        title = QString::fromLocal8Bit(name);
        XFree(name);
    }
    return title;
}

Window findTitled(Display *display, Window window, const QString &title, int depth)
{
    Window root = 0, parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return 0;
    Window found = 0;
    // Topmost first: the newest window of that title wins.
    for (unsigned int i = count; i-- > 0 && !found;) {
        if (titleOf(display, children[i]) == title)
            found = children[i];
    }
    // The root call has depth 0 and the last one depth 3, so titles are compared down to four
    // levels below the root.
    for (unsigned int i = count; depth < MaxDepth && i-- > 0 && !found;)
        found = findTitled(display, children[i], title, depth + 1);
    if (children)
        XFree(children);
    return found;
}
}

bool raiseWindowByTitle(const QString &title)
{
    // An empty title would match any untitled window.
    if (title.isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const Window window = findTitled(display, DefaultRootWindow(display), title, 0);
    if (window) {
        // Raising alone does not show an unmapped window.
        XMapWindow(display, window);
        XRaiseWindow(display, window);
        XFlush(display);
    }
    XCloseDisplay(display);
    return window != 0;
}
