#ifndef SCREENPLACE_H
#define SCREENPLACE_H

#include "board/prepareTmpFolder.h"
#include "main/ProgramGlobals.h"
#include "tests/support/TestAppDir.h"

#include <QGuiApplication>
#include <QScreen>

// A fresh program folder and a board the size of the real screen, for the road tests
// that drive a full-screen board through the X server.
struct ScreenPlace
{
    ScreenPlace()
    {
        const QSize screen = QGuiApplication::primaryScreen()->size();
        ScreenWidth = screen.width();
        ScreenHeight = screen.height();
        prepareTmpFolder(WorkDirPath);
    }
    TestAppDir dir;
};

#endif
