#ifndef DESKTOPGRAB_H
#define DESKTOPGRAB_H

#include <QPixmap>
#include <QRect>

class QWindow;

// Pictures of the whole desktop as the user sees it: through the X server's shared
// memory when the program runs on X, else from the primary screen.
namespace DesktopGrab {

// The area (the primary screen when empty), or a null picture when nothing could be read.
QPixmap grab(const QRect &area = QRect());

// After hiding a window: waits until the X server has really taken it off the screen,
// at most timeoutMs. True when it is gone (always true off X).
bool waitUntilUnmapped(QWindow *window, int timeoutMs = 500);

}

#endif
