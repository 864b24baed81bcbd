#include "tools/lProcessBarThread.h"

lProcessBarThread::lProcessBarThread(QObject *parent)
    : QThread(parent)
{
}

lProcessBarThread::~lProcessBarThread()
{
    wait();
}

void lProcessBarThread::run()
{
}
