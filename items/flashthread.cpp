/*
 * Launches a program detached from run() and records the outcome; the destructor blocks until
 * run() has returned.
 */
#include "items/flashthread.h"

#include "platform/ProgramLauncher.h"

flashthread::flashthread(QObject *parent)
    : QThread(parent)
{
}

flashthread::~flashthread()
{
    wait();
}

void flashthread::run()
{
    m_started = ProgramLauncher::startDetached(program, arguments);
    if (!m_started)
        qWarning("%s did not start", qPrintable(program));
}
