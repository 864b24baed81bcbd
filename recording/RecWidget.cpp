/*
 * Passes stop, pause and continue on as recording states 1, 2 and 3.
 */
#include "recording/RecWidget.h"

#include "board/RecordingStateWord.h"
#include "recording/PcmCapture.h"

#include <QThread>

RecWidget::RecWidget(QWidget *parent)
    : QWidget(parent)
{
    audioPresentFlag = true;
}

void RecWidget::waitRecorder()
{
    if (m_recorderThread) {
        // The thread must have ended before its object is deleted; the locks are released last,
        // even without a thread.
        m_recorderThread->wait();
        m_recorderThread->deleteLater();
        m_recorderThread = nullptr;
    }
    releaseRecordingLocks();
}

void RecWidget::slotStop()
{
    setRecordingState(1);
}

void RecWidget::slotPause()
{
    setRecordingState(2);
}

void RecWidget::slotContinue()
{
    setRecordingState(3);
}

void RecWidget::detectionDev()
{
}
