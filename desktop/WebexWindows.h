#ifndef WEBEXWINDOWS_H
#define WEBEXWINDOWS_H

#include <QtGlobal>

class TopLevelWindow;

// Set by findWebexWindow: the last window it looked at is a conference window.
extern bool WebexFound;

// The visitor of a window enumeration that looks for a conference window: an unowned,
// shown top-level window that is no tool window, titled with one of the conference
// products. Returns false (stop) on the first such window.
bool findWebexWindow(const TopLevelWindow &window, qintptr unused = 0);

#endif
