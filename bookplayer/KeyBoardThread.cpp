/*
 * Runs the keyboard program as a child process that lives entirely inside run(). The thread starts
 * it, then sleeps in short steps until the program ends or closeKeyboard sets m_closeAsked and
 * wakes it. On such a request, run() ends the process before it returns, and closeKeyboard waits
 * for that.
 */
#include "bookplayer/KeyBoardThread.h"

#include "platform/ProgramLauncher.h"

#include <QProcess>

namespace {
// A keyboard that ignores the request to end is ended by force after this.
constexpr int KeyBoardEndWaitMs = 3000;
}

KeyBoardThread::KeyBoardThread(QObject *parent)
    : QThread(parent)
{
}

KeyBoardThread::~KeyBoardThread()
{
    closeKeyboard();
}

void KeyBoardThread::setProgramPath(const QString &path)
{
    m_programPath = path;
}

void KeyBoardThread::startKeyboard(QThread::Priority priority)
{
    {
        QMutexLocker locker(&m_lock);
        // Reset before start, so that a close request made after this call is not lost.
        m_closeAsked = false;
    }
    start(priority);
}

void KeyBoardThread::run()
{
    QProcess keyboard;
    ProgramLauncher::prepare(keyboard, m_programPath, {});
    keyboard.setStandardOutputFile(QProcess::nullDevice());
    keyboard.setStandardErrorFile(QProcess::nullDevice());
    keyboard.start(QIODevice::ReadOnly);
    if (!keyboard.waitForStarted())
        return;
    running = true;
    {
        QMutexLocker locker(&m_lock);
        // The flag is tested under the lock that closeKeyboard sets it with, so no wake-up slips
        // in between test and wait. waitForFinished(0) updates the process state, as this thread
        // runs no event loop.
        while (!m_closeAsked && keyboard.state() != QProcess::NotRunning
               && !keyboard.waitForFinished(0))
            m_wake.wait(&m_lock, m_checkMs);
    }
    running = false;
    if (keyboard.state() == QProcess::NotRunning)
        return;
    keyboard.terminate();
    if (!keyboard.waitForFinished(KeyBoardEndWaitMs)) {
        keyboard.kill();
        keyboard.waitForFinished(KeyBoardEndWaitMs);
    }
}

void KeyBoardThread::closeKeyboard()
{
    {
        QMutexLocker locker(&m_lock);
        m_closeAsked = true;
        m_wake.wakeAll();
    }
    wait();
    running = false;
}
