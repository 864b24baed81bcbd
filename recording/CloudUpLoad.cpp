// The controller's life, its two quiet-time timers, the settings step and the reader of
// the shared user.
#include "recording/CloudUpLoad.h"

#include "cloud/MonitorThread.h"
#include "platform/PromptService.h"
#include "platform/SharedSegment.h"
#include "recording/ClassRecordWin.h"
#include "recording/ModalBoxScope.h"
#include "recording/ProgressWindow.h"
#include "recording/RecordSettingDialog.h"
#include "recording/RecordingBoard.h"
#include "recording/ScreenCapWid.h"
#include "recording/recState.h"
#include "tools/ActionBar.h"
#include "tools/frmMain.h"

#include <QWidget>

QSharedMemory screenRecMemory(SharedSegment::key(QStringLiteral("ScreenRecShareMemory")));
USERINFO UploadUser;

// Each failure on the way, whether no segment, no lock or too short a list, returns the cleared
// record, so the caller gets a usable value without an error code.
USERINFO readSharedUserInfo()
{
    USERINFO cleared;
    cleared.clear();
    QSharedMemory segment(SharedSegment::key(QStringLiteral("UserInformation")));
    if (!segment.attach(QSharedMemory::ReadWrite))
        return cleared;
    if (!segment.lock())
        return cleared;
    // Another program writes this list: its counts are checked before anything is read.
    const QStringList texts =
        MonitorThread::readTextList(static_cast<const char *>(segment.constData()), segment.size());
    // Nothing below reads the segment, so the lock is not held while the record is built. The
    // local object detaches when the function returns.
    segment.unlock();
    // 31 texts are refused and 32 are enough; a partial list is not used.
    if (texts.size() < 32)
        return cleared;
    return userRecordFromList(texts, cleared);
}

CloudUpLoad::CloudUpLoad(RecordingBoard *board)
    : QObject(nullptr)
    , boardWindow(board)
    // Both stay hidden until a recording is described or uploaded; made then, they spare
    // the start their pictures and polish.
    , lessonDetails([board] {
        // The recording window is passed as parent and so owns the form, which is why the
        // destructor leaves it alone.
        auto *details = new ClassRecordWin(board->recordingWindow());
        details->hide();
        return details;
    })
    , progressWindow([board] {
        auto *progress = new ProgressWindow(board, nullptr);
        progress->hide();
        return progress;
    })
    , pauseTimer(PauseQuietMs)
    , startTimer(StartQuietMs)
{
    connect(&pauseTimer, &QuietTimer::timeout, this, &CloudUpLoad::PauseAviRecordTimeOut);
    connect(&startTimer, &QuietTimer::timeout, this, &CloudUpLoad::respond_KillStartTimer);
    connect(this, &CloudUpLoad::sigChecLoginAndNetStateSuc, this, &CloudUpLoad::sltSelectRegion);
}

CloudUpLoad::~CloudUpLoad()
{
    // Deleting null does nothing, and ifMade avoids building the progress window just to destroy
    // it.
    delete regionOverlay.data();
    delete progressWindow.ifMade();
}

// Acts on the first press and then ignores further ones while startTimer is active. Each press
// starts the timer again, ignored ones included. Pausing works the other way round and acts after
// the quiet time.
void CloudUpLoad::respond_StartAVIRecord()
{
    // A key held down or pressed twice must not start and stop at once.
    if (!startTimer.isActive()) {
        respond_AVIRecord();
        startTimer.stop();
    }
    startTimer.start(StartQuietMs);
}

void CloudUpLoad::respond_KillStartTimer()
{
    // Once the timer is inactive, the next press counts again.
    startTimer.stop();
}

void CloudUpLoad::respond_PauseAVIRecord()
{
    if (!recording)
        return;
    // Restarting the wait merges a burst: three presses, each within PauseQuietMs of the one
    // before, toggle the pause once, after the last.
    pauseTimer.stop();
    pauseTimer.start(PauseQuietMs);
}

void CloudUpLoad::PauseAviRecordTimeOut()
{
    pauseTimer.stop();
    // The flag flips first, because the indicator, recorder, bar and frame below are set from the
    // new value. The indicator and the frame take its opposite: true means running.
    paused = !paused;
    if (recState *indicator = boardWindow->recordingIndicator())
        indicator->sltSetState(!paused);
    if (ScreenCapWid *recorder = boardWindow->recorder())
        recorder->PauseOrContinueCapture(paused);
    if (ActionBar *bar = boardWindow->recordingBar()) {
        if (paused)
            bar->slotPauseRecordBtn();
        else
            bar->slotContinueRecordBtn();
    }
    if (boardWindow->hasCaptureFrame())
        boardWindow->setCaptureFrameShown(!paused);
}

void CloudUpLoad::endRecording()
{
    recording = false;
    paused = false;
    // A pause still waiting would otherwise fire after the end and flip paused, as the timeout
    // does not look at recording.
    pauseTimer.stop();
}

void CloudUpLoad::stopUpload()
{
    // The flag makes a second call harmless.
    if (!uploadStarted)
        return;
    if (ProgressWindow *progress = progressWindow.ifMade())
        progress->hide();
    uploadStarted = false;
}

void CloudUpLoad::respond_CaptureSet()
{
    {
        // The inner block destroys the dialog and then the modal scope before the recorder is
        // touched.
        ModalBoxScope modal;
        RecordSettingDialog settings;
        PromptService::exec(&settings, settings.windowTitle());
    }
    // The camera choice is read back however the dialog was closed, as the result of exec is not
    // used.
    if (ScreenCapWid *recorder = boardWindow->recorder())
        recorder->useCamera = RecordSettingDialog::readIsOpenCamera();
}
