#ifndef SCREENCAPWID_H
#define SCREENCAPWID_H

#include "recording/CameraLibraries.h"
#include "recording/ScreenKeyBoardThread.h"

#include <QDateTime>
#include <QRect>
#include <QWidget>

#include <functional>
#include <memory>

class QuadrivoCapture;
class QuadrivoPreview;

// The lesson recorder the rest of the program talks to: a request to record the screen
// into a file becomes a fresh frame source, the microphone and the capture engine, and,
// when asked for, the camera into a file of its own. One lives for the whole run.
class ScreenCapWid : public QWidget
{
    Q_OBJECT
public:
    // Asks for the camera the first time one is needed (loading the camera libraries).
    explicit ScreenCapWid(QWidget *parent = nullptr);
    // Takes a preview object whose two members say which camera there is.
    explicit ScreenCapWid(QuadrivoPreview *preview, QWidget *parent = nullptr);
    ~ScreenCapWid() override;

    void setCaptureRect(int left, int top, int width, int height);
    QRect captureRect() const;
    bool isCapturing() const { return m_capturing; }

    // The proposal of the save dialog: "./Media/Output" and the time as "d_hh_mm_ss".
    static QString proposedFileName(const QDateTime &time);
    // The camera file of a recording: every ".flv" removed, then "_.avi".
    static QString cameraFileName(const QString &recording);
    // A name typed without a suffix gets ".flv".
    static QString withRecordingSuffix(const QString &chosen);

    // Tests: the clock of the proposal, the frame source's preparation and the
    // engine's start (file in UTF-8, width, height) where no screen or encoder exists.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    void setScreenSourceProbe(std::function<bool()> probe) { m_prepare = std::move(probe); }
    void setEngineStarter(std::function<bool(const QByteArray &, int, int)> starter)
    {
        m_startEngine = std::move(starter);
    }
    // These three ask for the camera first when nobody has.
    QuadrivoCapture *cameraCapture();
    QuadrivoPreview *preview();
    bool devicePresent();
    QString cameraFile() const { return m_cameraFile; }

    bool closeWinFlag = false;
    bool useCamera = false;

signals:
    void noVNCDriver();
    void startCapSignal();

public slots:
    void cameraCapPreview();
    // Interactive start with the save dialog; flvName receives the chosen file.
    bool startCapture(QString &flvName);
    // Pauses (true) or resumes (false). False when the encoder or the microphone did
    // not answer: the recording was then stopped with its file closed.
    bool PauseOrContinueCapture(bool isPause);
    void stopCapture();
    void closeWin();
    // Start into the given file, no dialog; the area is the current capture rectangle.
    bool StartCaptureSlot(QString mediaFileName);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void setUp();
    void checkCamera();
    bool prepareScreen();
    void failNoDriver();
    void startCamera(const QString &file);
    bool startEngine(const QString &file);
    void stopRecording(bool videoStopFirst);
    void abortAfterTimeout();

    ScreenKeyBoardThread m_keyboard;
    QuadrivoPreview *m_preview = nullptr;   // kept to the end of the process
    std::unique_ptr<QuadrivoCapture, CameraCaptureDelete> m_capture;
    bool m_cameraChecked = false;
    bool m_devicePresent = false;
    bool m_capturing = false;
    QString m_cameraFile;
    std::function<QDateTime()> m_clock;
    std::function<bool()> m_prepare;
    std::function<bool(const QByteArray &, int, int)> m_startEngine;
};

#endif
