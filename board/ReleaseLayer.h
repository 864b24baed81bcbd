#ifndef RELEASELAYER_H
#define RELEASELAYER_H

class QPixmap;

// target = value. When that lets go of the last reference to a large picture, its pixels
// are freed on a worker thread: handing megabytes back to the system stalls the thread
// that does it, and the GUI thread replaces whole screen-size layers on every page show.
void assignLayer(QPixmap &target, const QPixmap &value);

#endif
