/*
 * Runs an export off the calling thread, with a signal before and after it.
 */
#include "tools/lProcessBarThread.h"

#include "tools/PageExport.h"

lProcessBarThread::lProcessBarThread(QObject *parent)
    : QThread(parent)
{
}

lProcessBarThread::~lProcessBarThread()
{
    // Destroying a QThread that still runs is fatal.
    wait();
}

void lProcessBarThread::run()
{
    emit startProcessBar(1);
    m_result = -1;
    if (mode == 1)
        m_result = exportPagesToPowerPoint();
    emit startProcessBar(2);
}
