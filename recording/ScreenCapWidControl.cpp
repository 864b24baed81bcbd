// The recorder's stop, pause and resume, its close and the camera chooser.
#include "recording/ScreenCapWid.h"

#include "board/MessageBoxCount.h"
#include "camerapreview/QuadrivoPreview.h"
#include "main/ProgramGlobals.h"
#include "platform/PromptService.h"
#include "recording/PcmCapture.h"
#include "recording/ScreenCaptureEngine.h"

#include <QCloseEvent>
#include <QDebug>

void ScreenCapWid::stopCapture()
{
    ScreenCaptureEngine::setState(CaptureVideoStop);
    PcmCapture::requestStop();
    ScreenCaptureEngine::stop();
    currentRecordingFile.clear();
    if (m_devicePresent && m_capture)
        cameraCaptureLibrary().stop(m_capture.get());
    m_capturing = false;
}

bool ScreenCapWid::PauseOrContinueCapture(bool isPause)
{
    if (!m_capturing)
        return true;
    if (isPause) {
        // Video first, so no frame is taken after the sound stopped.
        ScreenCaptureEngine::setState(CaptureVideoPause);
        if (!ScreenCaptureEngine::waitForPauseAck(1)
            || (audioPresentFlag && !PcmCapture::requestPause())) {
            abortAfterTimeout();
            return false;
        }
        return true;
    }
    // Set first, so the wait below cannot pass on the 0 of an earlier resume.
    ScreenCaptureEngine::setPauseAck(0, 1);
    ScreenCaptureEngine::setState(CaptureVideoResume);
    if (!ScreenCaptureEngine::waitForPauseAck(0)
        || (audioPresentFlag && !PcmCapture::requestContinue())) {
        abortAfterTimeout();
        return false;
    }
    ScreenCaptureEngine::setState(CaptureVideoRun);
    return true;
}

void ScreenCapWid::abortAfterTimeout()
{
    // A side that stopped answering must not hold the board: the recording ends here
    // with its file closed, and the teacher hears of it.
    qWarning() << "[record] the encoder or the microphone did not answer; recording stopped";
    stopCapture();
    setMessageBoxActive(true);
    PromptService::message(this, QMessageBox::Warning, tr("Tips"),
                           tr("The recording stopped answering and has been ended. "
                              "What was recorded so far is kept."));
    setMessageBoxActive(false);
}

void ScreenCapWid::closeWin()
{
    closeWinFlag = true;
}

void ScreenCapWid::closeEvent(QCloseEvent *event)
{
    // Stopped whole, so the file ends properly.
    if (!currentRecordingFile.isEmpty() || m_capturing)
        stopCapture();
    event->accept();
    if (!closeWinFlag)
        QWidget::close();
}

void ScreenCapWid::cameraCapPreview()
{
    checkCamera();
    const CameraPreviewLibrary &preview = cameraPreviewLibrary();
    if (!m_devicePresent || !preview.loaded())
        return;
    setMessageBoxActive(true);
    preview.choose(m_preview);
    setMessageBoxActive(false);
    if (m_capture)
        cameraCaptureLibrary().setDevice(m_capture.get(), m_devicePresent, m_preview->devName);
}
