#ifndef X11ERRORTRAP_H
#define X11ERRORTRAP_H

// Xlib's default error handler ends the process, and a window of another program may
// vanish between two requests. Errors on the connections registered here are recorded
// per connection; errors on other connections go to whoever handled them before.
// The type is Xlib's Display; callers include Xlib themselves.
struct _XDisplay;

namespace X11ErrorTrap {
void watch(_XDisplay *display);
void forget(_XDisplay *display);
// The last error code recorded on the connection since the last clear, 0 for none.
int lastError(_XDisplay *display);
void clear(_XDisplay *display);
}

#endif
