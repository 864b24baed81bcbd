// The controller's recording steps: the record and stop button, the region overlay, the
// start in the chosen area and the marker other recording programs look at.
#include "recording/CloudUpLoad.h"

#include "platform/PromptService.h"
#include "platform/SharedSegment.h"
#include "recording/ClassRecordWin.h"
#include "recording/ModalBoxScope.h"
#include "recording/RecordingBoard.h"
#include "tools/ActionBar.h"
#include "tools/frmMain.h"

#include <QDebug>
#include <QWidget>

#include <cstring>

namespace {
const char CloudUpLoadBoardTag[] = "Vantrel";

QByteArray cloudUpLoadMarkerText(const QSharedMemory &segment)
{
    const char *data = static_cast<const char *>(segment.constData());
    const int size = qMin(segment.size(), int(CloudUpLoad::MarkerBytes));
    return QByteArray(data, int(strnlen(data, size_t(size))));
}

void cloudUpLoadWriteTag(QSharedMemory &segment)
{
    const size_t size = size_t(qMin(segment.size(), int(CloudUpLoad::MarkerBytes)));
    memset(segment.data(), 0, size);
    memcpy(segment.data(), CloudUpLoadBoardTag, qMin(sizeof CloudUpLoadBoardTag - 1, size));
}
}

void CloudUpLoad::respond_AVIRecord()
{
    if (recording) {
        // The board window stops the recorder and deletes the overlay on this signal.
        emit mStopScreenCapSig();
        endRecording();
        if (ClassRecordWin *details = lessonDetails.ifMade())
            details->accepted = false;
        if (ActionBar *bar = boardWindow->recordingBar())
            bar->slotStopRecord();
        releaseScreenRecMarker();
        return;
    }
    // Only a press that goes on to the overlay takes the marker: a stray tag would keep
    // the desktop's recordings off for the rest of the run.
    const bool opensOverlay = recordCommand == 0 || recordCommand == 1;
    if (isCaptureBusy(opensOverlay) || !opensOverlay)
        return;
    boardWindow->stepAsideForRegion();
    sltSelectRegion();
}

void CloudUpLoad::sltSelectRegion()
{
    ModalBoxScope modal;
    if (selecting)
        return;
    selecting = true;
    if (!regionOverlay) {
        // The overlay grabs the screen and shows itself while it is made.
        regionOverlay = new frmMain(boardWindow->recordingWindow());
        connect(this, &CloudUpLoad::sigEscFrm, regionOverlay.data(), &frmMain::exitFrmMain);
    } else {
        regionOverlay->grabScreen();
    }
    selecting = false;
}

void CloudUpLoad::startCaptureInRect()
{
    if (recording)
        return;
    recording = true;
    pendingUpload = false;
    emit mStartScreenCap();
    QWidget *board = boardWindow->recordingWindow();
    if (board && !board->isHidden())
        board->showFullScreen();
}

void CloudUpLoad::cancelCaptureStart()
{
    endRecording();
    releaseScreenRecMarker();
}

void CloudUpLoad::stopCaptureOnClose()
{
    if (!recording)
        return;
    emit mStopScreenCapSig();
    endRecording();
    releaseScreenRecMarker();
    if (!pendingUpload || !checkTeacherLogin())
        return;
    pendingUpload = false;
    // The dialog never showed for this recording: its texts are made for it now, or the
    // previous lesson's would go up.
    lessonDetails->prepare(recordFile);
    queueUpload();
}

bool CloudUpLoad::isCaptureBusy(bool claim)
{
    if (claimScreenRecMarker(claim) == -1)
        return false;
    ModalBoxScope modal;
    PromptService::message(nullptr, QMessageBox::Information, tr("Tips"),
                           tr("sorry,the Screen Capture function is running \nso you can't use it."),
                           QMessageBox::Ok);
    return true;
}

int CloudUpLoad::claimScreenRecMarker(bool write)
{
    return claimScreenRecSegment(screenRecMemory, write);
}

void CloudUpLoad::releaseScreenRecMarker()
{
    releaseScreenRecSegment(screenRecMemory);
}

int claimScreenRecSegment(QSharedMemory &segment, bool write)
{
    const bool wasAttached = segment.isAttached();
    if (!wasAttached) {
        if (write && SharedSegment::create(segment, CloudUpLoad::MarkerBytes)) {
            if (segment.lock()) {
                cloudUpLoadWriteTag(segment);
                segment.unlock();
            }
            return -1;
        }
        if (!segment.attach(QSharedMemory::ReadWrite))
            return -1;
    }
    int answer = -1;
    if (segment.lock()) {
        const QByteArray text = cloudUpLoadMarkerText(segment);
        if (text == "Mirrolantis")
            answer = 0;
        else if (text == "Tessaron")
            answer = 1;
        else if (write)
            cloudUpLoadWriteTag(segment);
        segment.unlock();
    }
    // A look leaves the attachments as it found them.
    if (!write && !wasAttached)
        segment.detach();
    return answer;
}

void releaseScreenRecSegment(QSharedMemory &segment)
{
    if (!segment.isAttached())
        segment.attach(QSharedMemory::ReadWrite);
    if (segment.isAttached() && segment.lock()) {
        if (cloudUpLoadMarkerText(segment) == CloudUpLoadBoardTag)
            memset(segment.data(), 0, size_t(qMin(segment.size(), int(CloudUpLoad::MarkerBytes))));
        segment.unlock();
    }
    segment.detach();
}
