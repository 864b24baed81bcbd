#ifndef REALSCREEN_H
#define REALSCREEN_H

#include "main/ProgramGlobals.h"

#include <QGuiApplication>
#include <QScreen>

// The program-wide screen values, as the program sets them at start, from the test's screen.
inline void takeRealScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    ScreenWidth = screen->geometry().width();
    ScreenHeight = screen->geometry().height();
    ScreenAvailableHeight = screen->availableGeometry().height();
}

#endif
