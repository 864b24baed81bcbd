#include "board/DictThread.h"

DictThread::DictThread(QObject *parent)
    : QThread(parent)
{
}

DictThread::~DictThread()
{
    wait();
}

void DictThread::run()
{
}
