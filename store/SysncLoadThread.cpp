#include "store/SysncLoadThread.h"

SysncLoadThread::SysncLoadThread(const QString &kind, QObject *parent)
    : QThread(parent)
    , m_kind(kind)
{
}

SysncLoadThread::~SysncLoadThread()
{
    wait();
}

void SysncLoadThread::run()
{
}
