// The automatic recording of a web conference that the mailbox armed: waiting for the
// conference window, the teacher's consent, the recording while the window stays, and
// its end and hand-over to the upload.
#include "desktop/DeskTopWidget.h"

#include "board/Widget.h"
#include "desktop/WebexWindows.h"
#include "main/ProgramGlobals.h"
#include "platform/TopLevelWindows.h"
#include "recording/CloudUpLoad.h"
#include "recording/ScreenCapWid.h"

#include <QDir>
#include <QLocale>
#include <QProcess>
#include <QTimer>

QString DeskTopWidget::recordingFileName(const QString &meetingId, const QDateTime &time)
{
    // "A" makes "hh" the 12-hour hour; the C locale keeps "AM" and "PM" whatever the
    // teacher's language.
    return meetingId + QLatin1Char('_') + QLocale::c().toString(time, QStringLiteral("CAS_d_hh_mm_ss"))
        + QStringLiteral(".flv");
}

void DeskTopWidget::setWebexPollMs(int beginMs, int runMs)
{
    m_webexBeginMs = beginMs;
    m_webexRunMs = runMs;
    if (m_webexBeginTimer->isActive())
        m_webexBeginTimer->start(beginMs);
    if (m_webexRunTimer->isActive())
        m_webexRunTimer->start(runMs);
}

bool DeskTopWidget::boardRecordsLesson() const
{
    if (m_boardRecording)
        return m_boardRecording();
    return m_board && m_board->upLoad() && m_board->upLoad()->recording;
}

void DeskTopWidget::setConferenceRecorder(ScreenCapWid *recorder)
{
    m_testRecorder = recorder;
}

ScreenCapWid *DeskTopWidget::conferenceRecorder() const
{
    if (m_testRecorder)
        return m_testRecorder;
    return m_board ? m_board->screenCap() : nullptr;
}

void DeskTopWidget::checkWebexBeginSlot()
{
    // A question of this check or of the mailbox is still up.
    if (m_cmdBoxOpen)
        return;
    WebexFound = false;
    WindowEnumerator::current()->enumWindows(findWebexWindow);
    if (!WebexFound)
        return;
    m_webexBeginTimer->stop();
    if (boardRecordsLesson()) {
        // The board records its own lesson: the command is dropped, and so is its claim.
        WebexFound = false;
        releaseRecOwner();
        return;
    }
    if (m_meetingId.isEmpty())
        return;
    if (cmdBox(1, tr("\nWhether or not this course were recorded?")) != 0) {
        if (!m_otherRecorder) {
            releaseRecOwner();
            m_webexRecording = false;
            m_recAlreadyRunning = false;
        }
        return;
    }
    beginConferenceRecording();
}

void DeskTopWidget::beginConferenceRecording()
{
    m_notifyType = -1;
    showTrayBubble(tr("Are automatically recorded course for you"));
    m_isIdle = false;
    m_recFilePath = AppDirPath + QStringLiteral("/kovaRecFiles/");
    QDir().mkpath(m_recFilePath);
    m_webexRecording = true;
    const QDateTime now = m_recClock ? m_recClock() : QDateTime::currentDateTime();
    m_recFilePath += recordingFileName(m_meetingId, now);
    m_recFilePath.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (ScreenCapWid *recorder = conferenceRecorder())
        recorder->StartCaptureSlot(m_recFilePath);
    emit sigWebexRec(true);
    m_webexRunTimer->start(m_webexRunMs);
    m_notifyType = -1;
    if (!m_autoRecFiles.contains(m_recFilePath))
        m_autoRecFiles.append(m_recFilePath);
}

void DeskTopWidget::checkWebexRunningSlot()
{
    // The flag is cleared first: a window found by the last look must not keep a
    // recording alive once it is gone.
    WebexFound = false;
    WindowEnumerator::current()->enumWindows(findWebexWindow);
    m_isUploading = false;
    if (WebexFound)
        return;
    m_isUploading = true;
    m_webexRunTimer->stop();
    stopRecPress();
}

void DeskTopWidget::stopRecPress()
{
    if (m_otherRecorder)
        return;
    if (ScreenCapWid *recorder = conferenceRecorder())
        recorder->stopCapture();
    emit sigWebexRec(false);
    m_webexRecording = false;
    releaseRecOwner();
    m_recAlreadyRunning = false;
    m_uploadFilePath = m_recFilePath;
    handOverRecording();
}

void DeskTopWidget::sltFramProExit()
{
    if (m_frameProcess) {
        m_frameProcess->kill();
        m_frameProcess->deleteLater();
        m_frameProcess = nullptr;
    }
    handOverRecording();
}
