#ifndef WINDOWRAISER_H
#define WINDOWRAISER_H

#include <QString>

// Brings another program's top-level window with exactly this title to the top of the
// window order and shows it, without giving it the focus. False when there is no X11
// display (offscreen) or no such window.
bool raiseWindowByTitle(const QString &title);

#endif
