#include "board/CalcThread.h"

CalcThread::CalcThread(QObject *parent)
    : QThread(parent)
{
}

CalcThread::~CalcThread()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(1000);
    }
    wait();
}

void CalcThread::run()
{
}
