// The recorder's construction and its two starts.
#include "recording/ScreenCapWid.h"

#include "board/MessageBoxCount.h"
#include "camerapreview/QuadrivoPreview.h"
#include "main/ProgramGlobals.h"
#include "platform/PromptService.h"
#include "recording/MirrorDriverControl.h"
#include "recording/ScreenCaptureEngine.h"

#include <QApplication>
#include <QDebug>
#include <QDesktopWidget>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

// The null preview postpones the camera until checkCamera() is first called.
ScreenCapWid::ScreenCapWid(QWidget *parent)
    : ScreenCapWid(nullptr, parent)
{
}

ScreenCapWid::ScreenCapWid(QuadrivoPreview *preview, QWidget *parent)
    : QWidget(parent)
    , m_keyboard(this)
    , m_preview(preview)
    , m_clock([] { return QDateTime::currentDateTime(); })
{
    setUp();
}

ScreenCapWid::~ScreenCapWid()
{
    // The body of the destructor runs before m_capture is destroyed, so the library stops an
    // object that still exists.
    if (m_capture)
        cameraCaptureLibrary().stop(m_capture.get());
    // The preview object and its name buffer live to the end of the process.
}

void ScreenCapWid::setUp()
{
    CaptureFrameRate = 10;
    // Text and number must stay in step: encoderParams() takes the rate from the text and the
    // frame period from the number.
    qsnprintf(CaptureFrameRateText, sizeof CaptureFrameRateText, "%d", CaptureFrameRate);
    const QScreen *screen = QGuiApplication::primaryScreen();
    // The virtual geometry spans all monitors of the desktop; without a screen the size becomes 0
    // by 0.
    const QRect desktop = screen ? screen->virtualGeometry() : QRect();
    CaptureRect.width = desktop.width();
    CaptureRect.height = desktop.height();
    closeWinFlag = false;
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
    useCamera = false;
    // A preview handed in says now; otherwise the camera is asked for when first needed.
    if (m_preview)
        checkCamera();
}

void ScreenCapWid::checkCamera()
{
    if (m_cameraChecked)
        return;
    // Set before the outcome is known, so the search runs once per recorder: a camera plugged in
    // later does not change the answer.
    m_cameraChecked = true;
    const CameraPreviewLibrary &preview = cameraPreviewLibrary();
    if (!m_preview && preview.loaded())
        m_preview = preview.create();
    m_devicePresent = m_preview && m_preview->devExist;
    if (!m_devicePresent)
        return;
    if (preview.loaded())
        preview.initVideoWin(m_preview, winId());
    const CameraCaptureLibrary &capture = cameraCaptureLibrary();
    // Leaves m_capture null although a device is present, which is why users of the capture object
    // test it separately.
    if (!capture.loaded())
        return;
    m_capture.reset(capture.create());
    capture.initVideoWin(m_capture.get(), QApplication::desktop()->effectiveWinId());
    capture.setDevice(m_capture.get(), m_devicePresent, m_preview->devName);
}

QuadrivoCapture *ScreenCapWid::cameraCapture()
{
    checkCamera();
    return m_capture.get();
}

QuadrivoPreview *ScreenCapWid::preview()
{
    checkCamera();
    return m_preview;
}

bool ScreenCapWid::devicePresent()
{
    checkCamera();
    return m_devicePresent;
}

void ScreenCapWid::setCaptureRect(int left, int top, int width, int height)
{
    CaptureRect = CaptureRectangle{left, top, width, height};
}

QRect ScreenCapWid::captureRect() const
{
    return QRect(CaptureRect.left, CaptureRect.top, CaptureRect.width, CaptureRect.height);
}

// On the 5th at 14:07:09 the untranslated proposal is "./Media/Output5_14_07_09". The month is not
// part of it, so names can recur.
QString ScreenCapWid::proposedFileName(const QDateTime &time)
{
    return QStringLiteral("%1%2").arg(tr("./Media/Output"), time.toString(QStringLiteral("d_hh_mm_ss")));
}

// "./Media/Output5_14_07_09.flv" becomes "./Media/Output5_14_07_09_.avi". The copy is needed
// because remove() changes the string in place.
QString ScreenCapWid::cameraFileName(const QString &recording)
{
    return QString(recording).remove(QStringLiteral(".flv")) + QStringLiteral("_.avi");
}

// "lesson" becomes "lesson.flv", while "lesson.mp4" stays. Any text after the last dot counts as a
// suffix, so "part1.2" stays too. An empty name remains empty, which startCapture() takes as
// giving up.
QString ScreenCapWid::withRecordingSuffix(const QString &chosen)
{
    // The upload queue tells the server's name of a video by its "flv".
    if (chosen.isEmpty() || !QFileInfo(chosen).suffix().isEmpty())
        return chosen;
    return chosen + QStringLiteral(".flv");
}

bool ScreenCapWid::prepareScreen()
{
    // Each start drops the former driver control before making its own. The probe replaces the
    // preparation alone, so failures release the control the same way with or without it.
    releaseMirrorDriver();
    currentMirrorDriver = new MirrorDriverControl;
    if (m_prepare)
        return m_prepare();
    return prepareMirrorDriver() != 0;
}

void ScreenCapWid::failNoDriver()
{
    releaseMirrorDriver();
    closeWinFlag = true;
    emit noVNCDriver();
}

// The screen source is prepared before the save dialog, so nobody picks a name for a recording
// that cannot begin. flvName is empty on every false return.
bool ScreenCapWid::startCapture(QString &flvName)
{
    flvName.clear();
    // Read before any dialog opens, so the proposed name carries the moment of the request.
    const QDateTime now = m_clock();
    closeWinFlag = false;
    // Stays raised across the preparation and the dialogs; both ways on from here have to lower it
    // again.
    setMessageBoxActive(true);
    if (!prepareScreen()) {
        PromptService::message(this, QMessageBox::Information, tr("Tips"),
                               tr("Please install driver and restart your computer!"));
        setMessageBoxActive(false);
        failNoDriver();
        return false;
    }
    const QString chosen = withRecordingSuffix(PromptService::saveFileName(
        this, tr("Save the file"), proposedFileName(now), tr("FLV Files (*.flv)")));
    // Set before the engine runs; closeEvent() takes a non-empty name as a recording to stop, so a
    // failed start clears it again.
    currentRecordingFile = chosen;
    flvName = chosen;
    setMessageBoxActive(false);
    if (chosen.isEmpty()) {
        releaseMirrorDriver();
        closeWinFlag = true;
        return false;
    }
    startCamera(chosen);
    emit startCapSignal();
    if (!startEngine(chosen)) {
        currentRecordingFile.clear();
        flvName.clear();
        return false;
    }
    // Clears an acknowledgement left by an earlier recording, so that the first pause waits for a
    // new 1.
    ScreenCaptureEngine::setPauseAck(0, 0);
    return true;
}

// Takes the name as given, without adding a suffix, and leaves currentRecordingFile alone;
// closeEvent() then relies on m_capturing.
bool ScreenCapWid::StartCaptureSlot(QString mediaFileName)
{
    closeWinFlag = false;
    if (mediaFileName.isEmpty()) {
        closeWinFlag = true;
        return false;
    }
    if (!prepareScreen()) {
        PromptService::message(this, QMessageBox::Information, tr("Tips"),
                               tr("Please install driver and restart your computer!"));
        failNoDriver();
        return false;
    }
    startCamera(mediaFileName);
    emit startCapSignal();
    return startEngine(mediaFileName);
}

void ScreenCapWid::startCamera(const QString &file)
{
    // Emptied first, so a recording without a camera does not report the camera file of the one
    // before.
    m_cameraFile.clear();
    if (!useCamera)
        return;
    // Comes after the useCamera test, so a recording without camera does not load the libraries
    // from here.
    checkCamera();
    if (!m_devicePresent || !m_capture) {
        qWarning() << "[record] no camera: the recording goes on without a camera file";
        return;
    }
    // A camera that fails leaves the screen recording alone.
    m_cameraFile = cameraFileName(file);
    // The camera library gets its name in the local 8-bit encoding, whereas the engine below gets
    // UTF-8.
    if (!cameraCaptureLibrary().start(m_capture.get(), m_cameraFile.toLocal8Bit().constData()))
        qWarning() << "[record] the camera did not start:" << m_cameraFile;
}

bool ScreenCapWid::startEngine(const QString &file)
{
    // A named variable keeps the bytes alive for the whole call that receives the pointer.
    const QByteArray name = file.toUtf8();
    const bool started = m_startEngine
                             ? m_startEngine(name, CaptureRect.width, CaptureRect.height)
                             : ScreenCaptureEngine::start(1, name.constData(), CaptureRect.width,
                                                          CaptureRect.height, CaptureRect.width,
                                                          CaptureRect.height);
    if (started) {
        // Set only on success: PauseOrContinueCapture() does nothing while it is false.
        m_capturing = true;
        return true;
    }
    // A recording that writes nothing must not show as running.
    qWarning() << "[record] the encoder did not start for" << file;
    // Undoes what the callers began before the engine: the camera first, then the mirror driver.
    if (m_capture)
        cameraCaptureLibrary().stop(m_capture.get());
    releaseMirrorDriver();
    closeWinFlag = true;
    setMessageBoxActive(true);
    PromptService::message(this, QMessageBox::Warning, tr("Tips"), tr("The recording could not be started."));
    setMessageBoxActive(false);
    return false;
}
