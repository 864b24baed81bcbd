/*
 * Replaces Xlib's process-wide error handler once and keeps the latest error code for each
 * registered connection in a map under a mutex. Errors arrive asynchronously, so a caller clears,
 * sends its requests, waits for the server and then reads the code.
 */
#include "platform/X11ErrorTrap.h"

#include <X11/Xlib.h>

#include <map>
#include <mutex>

namespace {
XErrorHandler s_x11TrapPrevious = nullptr;
std::mutex s_x11TrapLock;
std::map<Display *, int> s_x11TrapErrors;

int x11TrapRecord(Display *display, XErrorEvent *event)
{
    {
        std::lock_guard<std::mutex> guard(s_x11TrapLock);
        const auto it = s_x11TrapErrors.find(display);
        if (it != s_x11TrapErrors.end()) {
            // A later error overwrites an earlier one.
            it->second = event->error_code;
            return 0;
        }
    }
    // The lock is already released here, so the previous handler may use this trap itself.
    return s_x11TrapPrevious ? s_x11TrapPrevious(display, event) : 0;
}
}

void X11ErrorTrap::watch(Display *display)
{
    static std::once_flag installed;
    // A second installation would store x11TrapRecord as its own predecessor and recurse without
    // end.
    std::call_once(installed, [] { s_x11TrapPrevious = XSetErrorHandler(x11TrapRecord); });
    std::lock_guard<std::mutex> guard(s_x11TrapLock);
    s_x11TrapErrors[display] = 0;
}

void X11ErrorTrap::forget(Display *display)
{
    std::lock_guard<std::mutex> guard(s_x11TrapLock);
    s_x11TrapErrors.erase(display);
}

int X11ErrorTrap::lastError(Display *display)
{
    std::lock_guard<std::mutex> guard(s_x11TrapLock);
    const auto it = s_x11TrapErrors.find(display);
    return it == s_x11TrapErrors.end() ? 0 : it->second;
}

void X11ErrorTrap::clear(Display *display)
{
    std::lock_guard<std::mutex> guard(s_x11TrapLock);
    const auto it = s_x11TrapErrors.find(display);
    // Plain indexing would register an unknown connection and swallow its errors.
    if (it != s_x11TrapErrors.end())
        it->second = 0;
}
