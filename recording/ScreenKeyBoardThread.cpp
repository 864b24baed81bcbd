#include "recording/ScreenKeyBoardThread.h"

#include "platform/ProgramLauncher.h"

ScreenKeyBoardThread::ScreenKeyBoardThread(QObject *parent)
    : QThread(parent)
{
}

ScreenKeyBoardThread::~ScreenKeyBoardThread()
{
    // The keyboard process goes first, then the thread, as for every thread that owns one.
    m_process.close();
    quit();
    wait();
}

void ScreenKeyBoardThread::run()
{
    m_process.close();
    m_process.start(ProgramLauncher::programFile(QStringLiteral("osk.exe")), QStringList(),
                    QIODevice::ReadWrite);
}
