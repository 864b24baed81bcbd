#include "updater/copyThread.h"

#include "updater/UpdateApplier.h"
#include "updater/deskMsgBar.h"

copyThread::copyThread(deskMsgBar *owner)
    : m_updateFolder(owner->updateFolder())
{
    connect(this, &copyThread::copyFinish, owner, &deskMsgBar::runDesktop, Qt::QueuedConnection);
    start(QThread::InheritPriority);
}

void copyThread::run()
{
    copyFiles();
}

void copyThread::copyFiles()
{
    // Whatever happened, the desktop program is started again: either the new files or
    // the untouched old ones.
    UpdateApplier(m_updateFolder).apply();
    emit copyFinish(m_updateFolder);
}
